// rozpisky-tool upload: sends the results of the loaded route sheet to head office, one file per company, as
// the upload form's Start does.
#include "ToolCommand.h"

#include "platform/FileRegistry.h"
#include "platform/FormatSettings.h"
#include "store/TableSchemas.h"
#include "store/config/ConfigReader.h"
#include "store/config/LocalConfig.h"
#include "store/config/Predvolby.h"
#include "transfer/ResultsUpload.h"

#include <stdexcept>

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

// Event-log lines of the command go to stderr.
class ConsoleLog : public LogSink {
public:
    explicit ConsoleLog(std::ostream& err) : err_(err) {}
    void ZapisDoLogu(const std::string& message) override { err_ << "log: " << message << '\n'; }

private:
    std::ostream& err_;
};

void openTable(dbf::Table& table, const std::filesystem::path& dir, TableId id) {
    table.setPath((dir / tableSchema(id).fileName).string());
    table.open();
}

int runUpload(ToolContext& context, const std::vector<std::string>& args) {
    if (!args.empty()) {
        context.err << "usage: rozpisky-tool upload\n";
        return kExitUsage;
    }
    const std::filesystem::path& dir = context.programDir;
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error("the program directory " + dir.string() + " does not exist");
    // The configuration in the order of the start-up: presets, Rozpisky.ini, Rozpisky.cfg.
    const TPredvolby predvolby = Predvolby::NaplnitPredvolby(dir);
    TConnectInfo pripojeni;
    LocalConfig::NactiIni(dir, predvolby, pripojeni);
    Konfigurace k;
    FileRegistry registry(dir);
    ConfigReader(k, registry, programFormatSettings(), pripojeni.IDRidice).NactiKonfiguraci(dir);
    FormatSettings fs = programFormatSettings();
    fs.shortDateFormat = "dd/mm/yy";
    fs.dateSeparator = "/";

    dbf::Table rozpiska, doklad, vraceneObaly;
    openTable(rozpiska, dir, TableId::DBRozpiska);
    openTable(doklad, dir, TableId::DBDoklad);
    openTable(vraceneObaly, dir, TableId::DBVraceneObaly);
    doklad.addIndex("Poradi", "Poradi");
    doklad.setIndex("Poradi");
    if (k.SouhrnVracenychObaluPodleIDFirmy) {
        vraceneObaly.addIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod");
        vraceneObaly.setIndex("IDFirmyPoradi");
    } else {
        vraceneObaly.addIndex("Poradi", "Str(Poradi)+';'+Kod");
        vraceneObaly.setIndex("Poradi");
    }

    ConsoleView view(context.out);
    ConsoleLog log(context.err);
    ResultsUpload upload(dir, UploadTables{rozpiska, doklad, vraceneObaly}, k, pripojeni, fs, context.dialogs, log,
                         view);
    const UploadOutcome outcome = upload.Button1Click();
    doklad.flush();
    rozpiska.flush();
    context.out << "files sent: " << outcome.filesSent << '\n';
    return outcome.allSent && !outcome.ended ? kExitOk : kExitFailed;
}

const ToolCommandRegistrar registrar({
    "upload",
    "upload               send the results of the loaded route sheet, one file per company (exit 1 unless all "
    "were sent)",
    &runUpload,
    false,
});

} // namespace

} // namespace rozpisky::tool
