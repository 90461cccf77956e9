// rozpisky-tool import FILE: imports a route-sheet file into the tables of the program directory, as the
// download does with the content it received.
#include "ToolCommand.h"

#include "platform/FormatSettings.h"
#include "shell/EventLog.h"
#include "transfer/DirectoryTableStore.h"
#include "transfer/RouteSheetDownload.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Event-log lines go to Rozpisky.Log and to stderr.
class ToolLog : public LogSink {
public:
    ToolLog(const std::filesystem::path& dir, std::ostream& err) : log_(dir, programFormatSettings()), err_(err) {}
    void ZapisDoLogu(const std::string& message) override {
        log_.ZapisDoLogu(message);
        err_ << message << '\n';
    }

private:
    EventLog log_;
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

    // The application's date format of route-sheet values.
    programFormatSettings().shortDateFormat = "dd/mm/yy";
    programFormatSettings().dateSeparator = "/";
    ToolLog log(context.programDir, context.err);
    StatusView view(context.err);
    DirectoryTableStore store(context.programDir, context.dialogs, log);
    store.VytvoritDbfSoubory(false);
    store.VytvoritIndexy();
    RouteSheetDownloadSettings settings;
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);
    RouteSheetDownload download(store, view, context.dialogs, log, settings);
    return download.importovat(bytes.str()) ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "import",
    "import FILE          import a route-sheet XML file into the tables (the previous ones go to Archiv/)",
    &runImport,
    false,
});

} // namespace

} // namespace rozpisky::tool
