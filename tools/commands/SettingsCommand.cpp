// rozpisky-tool settings: stores the company, driver and server entries in Rozpisky.ini and downloads the
// settings file as Rozpisky.cfg, as the settings form's Start does (inside the application's start-up and
// shutdown; log lines go to Rozpisky.Log).
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/SettingsDownload.h"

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

int runSettings(ToolContext& context, const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 5) {
        context.err << "usage: rozpisky-tool settings COMPANY DRIVER [ADDRESS[:PORT] [USER [PASSWORD]]]\n";
        return kExitUsage;
    }
    TDataModule1& dm = *context.dataModule;
    const std::filesystem::path& dir = dm.programDir();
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
    SettingsDownload form(dm, view);
    form.onGridFormsRecreate = [&context] { context.out << "grid forms re-created\n"; };
    if (!form.applyServiceLock(entries.firma, entries.idRidice) && args.size() > 2)
        context.err << "rozpisky-tool: the server entries are locked for this company and driver; the company's "
                       "preset is used\n";
    const SettingsResult result = form.Button1Click(entries);
    // The form leaves its last byte count on screen; the tool says why the download failed, as the log does.
    if (result == SettingsResult::Incomplete) {
        context.err << "rozpisky-tool: Nastavení nebylo načteno celé.";
        if (view.status.starts_with("Načteno: "))
            context.err << ' ' << view.status << " bajtů.";
        context.err << '\n';
    }
    form.FormClose();
    context.out << "companies: " << dm.Konfigurace.Firmy.size() << '\n';
    return result == SettingsResult::Loaded ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "settings",
    "settings COMPANY DRIVER [ADDRESS[:PORT] [USER [PASSWORD]]]   store the entries in Rozpisky.ini and download "
    "Rozpisky.cfg (server entries only behind the service lock; omitted ones as Rozpisky.ini holds them)",
    &runSettings,
    true,
});

} // namespace

} // namespace rozpisky::tool
