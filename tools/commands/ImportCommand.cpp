// rozpisky-tool import FILE: imports a route-sheet file into the data module's tables, as the download does
// with the content it received.
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/DataModuleTableStore.h"
#include "transfer/RouteSheetDownload.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Event-log lines go to the data module's log and to stderr.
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
