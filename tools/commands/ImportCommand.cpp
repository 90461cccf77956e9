// rozpisky-tool import FILE: imports a route-sheet file into the data module's tables, as the download does
// with the content it received.
#include "RouteSheetToolOutput.h"
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rozpisky::tool {

namespace {

int runImport(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: rozpisky-tool import FILE\n";
        return kExitUsage;
    }
    std::ifstream in(args[0], std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + args[0]);
    std::ostringstream bytes;
    bytes << in.rdbuf();

    TDataModule1& dm = *context.dataModule;
    DataModuleTableStore store(dm);
    ToolLog log(dm, context.err);
    StatusView view(context.err);
    RouteSheetDownloadSettings settings = DataModuleTableStore::nastaveniStazeni(dm);
    settings.ZobrazitSWKBD = false;
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);
    RouteSheetDownload download(store, view, context.dialogs, log, settings);
    return download.importovat(bytes.str()) ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "import",
    "import FILE          import a route-sheet XML file into the tables (the previous ones go to Archiv/)",
    &runImport,
    true,
});

} // namespace

} // namespace rozpisky::tool
