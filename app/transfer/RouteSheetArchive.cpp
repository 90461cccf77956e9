// Where the previous route sheet's table files go when a new route sheet replaces them.
#include "transfer/RouteSheetArchive.h"

#include <ctime>
#include <string>

namespace rozpisky {

namespace fs = std::filesystem;

fs::path RouteSheetArchive::cilArchivu(RouteSheetStore& store) {
    const fs::path dir = store.AdresarProgramu();
    bool records = false;
    for (const TableSchema& s : tableSchemas()) {
        dbf::Table& t = store.table(s.id);
        if (t.isOpen())
            records = records || t.physicalCount() > 0;
        else
            records = records || fs::exists(dir / s.fileName); // content unknown: kept to be safe
    }
    if (!records)
        return {};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path target = dir / "Archiv" / stamp;
    for (int n = 2; fs::exists(target); ++n)
        target = dir / "Archiv" / (std::string(stamp) + "-" + std::to_string(n));
    return target;
}

} // namespace rozpisky
