// rozpisky-tool import FILE: imports a route-sheet file into the data module's tables, as the download does
// with the content it received.
#include "RouteSheetToolOutput.h"
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string>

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
    // Read straight into the one buffer the import parses in place.
    in.seekg(0, std::ios::end);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0, std::ios::beg);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + args[0]);

    TDataModule1& dm = *context.dataModule;
    DataModuleTableStore store(dm);
    ToolLog log(dm, context.err);
    StatusView view(context.err);
    RouteSheetDownloadSettings settings = DataModuleTableStore::nastaveniStazeni(dm);
    settings.ZobrazitSWKBD = false;
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);
    RouteSheetDownload download(store, view, context.dialogs, log, settings);
    return download.importovat(std::move(bytes)) ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "import",
    "import FILE          import a route-sheet XML file into the tables (the previous ones move to Archiv/)",
    &runImport,
    true,
});

} // namespace

} // namespace rozpisky::tool
