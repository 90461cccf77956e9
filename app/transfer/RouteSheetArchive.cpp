// The archive of table files kept before a route sheet is replaced.
#include "transfer/RouteSheetArchive.h"

#include <ctime>
#include <vector>

namespace rozpisky {

namespace fs = std::filesystem;

fs::path RouteSheetArchive::archivovat(RouteSheetStore& store) {
    const fs::path dir = store.AdresarProgramu();
    std::vector<fs::path> files;
    bool records = false;
    for (const TableSchema& s : tableSchemas()) {
        dbf::Table& t = store.table(s.id);
        const fs::path dbf = dir / s.fileName;
        if (t.isOpen()) {
            t.flush();
            records = records || t.physicalCount() > 0;
        } else {
            records = records || fs::exists(dbf); // content unknown: kept to be safe
        }
        for (const char* ext : {".dbf", ".dbt", ".mdx"}) {
            fs::path f = dbf;
            f.replace_extension(ext);
            if (fs::exists(f))
                files.push_back(f);
        }
    }
    if (files.empty() || !records)
        return {};

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path target = dir / "Archiv" / stamp;
    for (int n = 2; fs::exists(target); ++n)
        target = dir / "Archiv" / (std::string(stamp) + "-" + std::to_string(n));
    fs::create_directories(target);
    for (const fs::path& f : files)
        fs::copy_file(f, target / f.filename());
    return target;
}

} // namespace rozpisky
