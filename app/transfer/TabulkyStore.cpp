// A table set of its own for the route-sheet import outside the data module.
#include "transfer/TabulkyStore.h"

namespace rozpisky {

TabulkyStore::TabulkyStore(const std::filesystem::path& dir, Dialogs& dialogs, LogSink& log)
    : dir_(dir), tabulky_(dir, konfigurace_, log, dialogs) {
    tabulky_.DBVraceneObaly.afterInsert = [this](dbf::Table& t) {
        if (!vkladaniObalu_)
            t.cancel();
    };
}

} // namespace rozpisky
