// rozpisky-tool download NUMBER: downloads a route sheet from the server of the connection in use and
// imports it, as the route-sheet download form does.
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

namespace rozpisky::tool {

namespace {

// Event-log lines go to the data module's log (which masks the password) and to stderr.
class ToolLog : public LogSink {
public:
    ToolLog(LogSink& log, std::ostream& err) : log_(log), err_(err) {}
    void ZapisDoLogu(const std::string& message) override {
        log_.ZapisDoLogu(message);
        err_ << message << '\n';
    }

private:
    LogSink& log_;
    std::ostream& err_;
};

// The status texts of the form go to stderr.
class StatusView : public NullRouteSheetView {
public:
    explicit StatusView(std::ostream& err) : err_(err) {}
    void setStatus(const std::string& text) override { err_ << text << '\n'; }

private:
    std::ostream& err_;
};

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
