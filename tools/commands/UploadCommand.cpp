// rozpisky-tool upload: sends the results of the loaded route sheet to head office, one file per company, as
// the upload form's Start does (inside the application's start-up and shutdown; log lines go to Rozpisky.Log).
#include "ToolCommand.h"

#include "shell/TDataModule1.h"
#include "transfer/ResultsUpload.h"

namespace rozpisky::tool {

namespace {

// Every status text and caption the form would show, one line each on stdout.
class ConsoleView : public TransferViewState {
public:
    explicit ConsoleView(std::ostream& out) : out_(out) {}
    void showStatus(const std::string& text) override {
        TransferViewState::showStatus(text);
        out_ << text << '\n';
    }
    void setCaption(const std::string& text) override {
        TransferViewState::setCaption(text);
        out_ << text << '\n';
    }

private:
    std::ostream& out_;
};

int runUpload(ToolContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        context.err << "usage: rozpisky-tool upload\n";
        return kExitUsage;
    }
    TDataModule1& dm = *context.dataModule;
    ConsoleView view(context.out);
    ResultsUpload upload(
        dm.programDir(),
        UploadTables{dm.DBRozpiska, dm.DBDoklad, dm.DBVraceneObaly, &dm.DBAdresy, &dm.DBObalKonto, &dm.DBObaly},
        dm.Konfigurace, dm.Pripojeni, dm.formatSettings(), dm.dialogs(), dm, view);
    const UploadOutcome outcome = upload.Button1Click();
    upload.FormClose();
    context.out << "files sent: " << outcome.filesSent << '\n';
    return outcome.allSent && !outcome.ended ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "upload",
    "upload               send the results of the loaded route sheet, one file per company (exit 1 unless all "
    "were sent)",
    &runUpload,
    true,
});

} // namespace

} // namespace rozpisky::tool
