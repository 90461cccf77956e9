// rozpisky-tool settings: stores the company, driver and server entries in Rozpisky.ini and downloads the
// settings file as Rozpisky.cfg, as the settings form's Start does.
#include "ToolCommand.h"

#include "platform/FileRegistry.h"
#include "platform/FormatSettings.h"
#include "store/config/ConfigReader.h"
#include "store/config/LocalConfig.h"
#include "store/config/Predvolby.h"
#include "transfer/SettingsDownload.h"

#include <stdexcept>

namespace rozpisky::tool {

namespace {

// Every status text the form would show on stdout; the byte counts of a download only at its end.
class ConsoleView : public TransferViewState {
public:
    explicit ConsoleView(std::ostream& out) : out_(out) {}
    void showStatus(const std::string& text) override {
        TransferViewState::showStatus(text);
        if (!text.starts_with("Načteno: "))
            out_ << text << '\n';
    }

private:
    std::ostream& out_;
};

class ConsoleLog : public LogSink {
public:
    explicit ConsoleLog(std::ostream& err) : err_(err) {}
    void ZapisDoLogu(const std::string& message) override { err_ << "log: " << message << '\n'; }

private:
    std::ostream& err_;
};

int runSettings(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 5) {
        context.err << "usage: rozpisky-tool settings COMPANY DRIVER [ADDRESS[:PORT] [USER [PASSWORD]]]\n";
        return kExitUsage;
    }
    const std::filesystem::path& dir = context.programDir;
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error("the program directory " + dir.string() + " does not exist");
    // The state the form finds: the configuration as the start-up read it.
    const TPredvolby predvolby = Predvolby::NaplnitPredvolby(dir);
    TConnectInfo pripojeni;
    LocalConfig::NactiIni(dir, predvolby, pripojeni);
    Konfigurace k;
    FileRegistry registry(dir);
    ConfigReader(k, registry, programFormatSettings(), pripojeni.IDRidice).NactiKonfiguraci(dir);

    // The fields as the transfers menu fills them from Rozpisky.ini; the arguments given replace them.
    SettingsEntries entries = SettingsDownload::entriesFromIni(dir);
    entries.firma = args[0];
    entries.idRidice = args[1];
    if (args.size() > 2)
        entries.adresa = args[2];
    if (args.size() > 3)
        entries.uzivatel = args[3];
    if (args.size() > 4)
        entries.heslo = args[4];

    ConsoleView view(context.out);
    ConsoleLog log(context.err);
    SettingsDownload form(dir, k, pripojeni, predvolby, ServiceLock::read(dir), registry, programFormatSettings(),
                          context.dialogs, log, view);
    if (!form.applyServiceLock(entries.firma, entries.idRidice) && args.size() > 2)
        context.err << "rozpisky-tool: the server entries are locked for this company and driver; the company's "
                       "preset is used\n";
    const SettingsResult result = form.Button1Click(entries);
    context.out << "companies: " << k.Firmy.size() << '\n';
    return result == SettingsResult::Loaded ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "settings",
    "settings COMPANY DRIVER [ADDRESS[:PORT] [USER [PASSWORD]]]   store the entries in Rozpisky.ini and download "
    "Rozpisky.cfg (server entries only behind the service lock; omitted ones as Rozpisky.ini holds them)",
    &runSettings,
    false,
});

} // namespace

} // namespace rozpisky::tool
