// rozpisky-tool download NUMBER: downloads a route sheet from the server of the connection in use and
// imports it, as the route-sheet download form does.
#include "RouteSheetToolOutput.h"
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

namespace rozpisky::tool {

namespace {

int runDownload(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: rozpisky-tool download NUMBER\n";
        return kExitUsage;
    }
    TDataModule1& dm = *context.dataModule;
    DataModuleTableStore store(dm);
    ToolLog log(dm, context.err);
    StatusView view(context.err);
    RouteSheetDownloadSettings settings = DataModuleTableStore::nastaveniStazeni(dm);
    settings.ZobrazitSWKBD = false;
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);
    RouteSheetDownload download(store, view, context.dialogs, log, settings);
    return download.Button1Click(args[0]) ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "download",
    "download NUMBER      download route sheet NUMBER from the configured server and import it",
    &runDownload,
    true,
});

} // namespace

} // namespace rozpisky::tool
