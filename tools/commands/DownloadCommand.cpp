// rozpisky-tool download NUMBER: downloads a route sheet from the server of the connection in use and
// imports it, as the route-sheet download form does.
#include "ToolCommand.h"

#include "platform/FileRegistry.h"
#include "platform/FormatSettings.h"
#include "shell/EventLog.h"
#include "store/config/ConfigReader.h"
#include "store/config/LocalConfig.h"
#include "store/config/Predvolby.h"
#include "transfer/DirectoryTableStore.h"
#include "transfer/RouteSheetDownload.h"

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
    void addSecret(const std::string& secret) { log_.addSecret(secret); }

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

int runDownload(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() != 1) {
        context.err << "usage: rozpisky-tool download NUMBER\n";
        return kExitUsage;
    }
    const std::filesystem::path& dir = context.programDir;
    programFormatSettings().shortDateFormat = "dd/mm/yy";
    programFormatSettings().dateSeparator = "/";

    // The connection and options as the start-up builds them.
    const TPredvolby predvolby = Predvolby::NaplnitPredvolby(dir);
    RouteSheetDownloadSettings settings;
    LocalConfig::NactiIni(dir, predvolby, settings.Pripojeni);
    Konfigurace k;
    FileRegistry registry(dir);
    ConfigReader(k, registry, programFormatSettings(), settings.Pripojeni.IDRidice).NactiKonfiguraci(dir);
    settings.KodovanyLogin = k.KodovanyLogin;
    settings.PoNacteniSmazatRozpisku = k.PoNacteniSmazatRozpisku;
    settings.pauseAfterSuccess = std::chrono::milliseconds(0);

    ToolLog log(dir, context.err);
    if (!settings.Pripojeni.Heslo.empty())
        log.addSecret(settings.Pripojeni.Heslo);
    StatusView view(context.err);
    DirectoryTableStore store(dir, context.dialogs, log);
    store.VytvoritDbfSoubory(false);
    store.VytvoritIndexy();
    RouteSheetDownload download(store, view, context.dialogs, log, settings);
    return download.Button1Click(args[0]) ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "download",
    "download NUMBER      download route sheet NUMBER from the configured server and import it",
    &runDownload,
    false,
});

} // namespace

} // namespace rozpisky::tool
