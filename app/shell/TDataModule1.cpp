// The data module: the one owner of the tables, the configuration, the event log and the shared values.
#include "shell/TDataModule1.h"

#include "platform/FileRegistry.h"
#include "platform/FormSize.h"
#include "platform/ProgramPaths.h"
#include "platform/ProgramShortcut.h"
#include "platform/RunMarker.h"
#include "platform/ServerAddress.h"
#include "store/config/ConfigReader.h"
#include "store/config/LocalConfig.h"

#include <exception>
#include <stdexcept>

namespace rozpisky {

namespace {

// The file checks of the start-up (and of the import) and, with DBFormulare, of the shutdown.
constexpr TableId kCheckOrder[] = {TableId::DBRozpiska,     TableId::DBObalKonto, TableId::DBAdresy,
                                   TableId::DBDoklad,       TableId::DBDoklDPH,   TableId::DBObaly,
                                   TableId::DBVraceneObaly, TableId::DBOperace,   TableId::DBFormulare};
constexpr TableId kCloseOrder[] = {TableId::DBDoklad,    TableId::DBDoklDPH,  TableId::DBVraceneObaly,
                                   TableId::DBObalKonto, TableId::DBObaly,    TableId::DBOperace,
                                   TableId::DBFormulare, TableId::DBRozpiska, TableId::DBAdresy};

} // namespace

TDataModule1::TDataModule1(const std::filesystem::path& programDir, Dialogs& dialogs, int screenWidth, int screenHeight,
                           CalculatorWindowFactory calculatorWindowFactory, FormatSettings& fs)
    : AdresarProgramu(withTrailingSeparator(programDir)), tabulky_(programDir, Konfigurace, *this, dialogs),
      DBRozpiska(tabulky_.DBRozpiska), DBObalKonto(tabulky_.DBObalKonto), DBAdresy(tabulky_.DBAdresy),
      DBDoklad(tabulky_.DBDoklad), DBDoklDPH(tabulky_.DBDoklDPH), DBObaly(tabulky_.DBObaly),
      DBVraceneObaly(tabulky_.DBVraceneObaly), DBOperace(tabulky_.DBOperace), DBFormulare(tabulky_.DBFormulare),
      programDir_(programDir), dialogs_(dialogs), screenWidth_(screenWidth), screenHeight_(screenHeight),
      calculatorWindowFactory_(std::move(calculatorWindowFactory)), fs_(fs) {}

TDataModule1::~TDataModule1() = default;

void TDataModule1::ZapisDoLogu(const std::string& message) {
    if (!eventLog_ || !eventLog_->isOpen())
        throw std::runtime_error("the event log is not open");
    // The password in use may change at any time (settings form, presets): register it before every line.
    if (!Pripojeni.Heslo.empty() && Pripojeni.Heslo != registeredSecret_) {
        eventLog_->addSecret(Pripojeni.Heslo);
        registeredSecret_ = Pripojeni.Heslo;
    }
    eventLog_->ZapisDoLogu(message);
}

void TDataModule1::DataModuleCreate() {
    AdresarProgramu = withTrailingSeparator(programDir_);
    eventLog_ = std::make_unique<EventLog>(programDir_, fs_, logClock_);
    ZapisDoLogu(std::string("Spusteni programu verze: ") + kVerze + ".");
    RunMarker::atStart(programDir_, dialogs_);
    AktivniOkno = 0;
    if (calculatorWindowFactory_) {
        const char separator = fs_.decimalSeparator.size() == 1 ? fs_.decimalSeparator[0] : '.';
        KalkulackaDialog = std::make_unique<TNumoCalculatorDialog>(calculatorWindowFactory_, separator);
    }
    try {
        startUpSteps();
    } catch (const std::exception& e) {
        ZapisDoLogu(std::string("Chyba TDataModule.Create: ") + e.what());
        dialogs_.error("Vytváření dbf souborů", e.what());
    }
}

void TDataModule1::startUpSteps() {
    const FormSize size = FormSize::forScreen(screenWidth_, screenHeight_);
    SirkaFormulare = size.SirkaFormulare;
    VyskaFormulare = size.VyskaFormulare;

    Konfigurace = rozpisky::Konfigurace{}; // every option at its built-in default
    Pripojeni = TConnectInfo{};
    SeznamZaokrouhleni.clear();
    Predvolby = rozpisky::Predvolby::NaplnitPredvolby(programDir_);

    fs_.shortDateFormat = "dd/mm/yy";
    fs_.dateSeparator = "/";

    Konfigurace.DelkaRadku = 28;
    Konfigurace.ZebraHorizontalOffset = 0;
    Konfigurace.ZebraTextPrefix.clear();

    NactiIni();
    NactiKonfiguraci();
    VytvoritZastupce();

    VkladaniObalu = false;
    tabulky_.VytvoritDbfSoubory(false);

    ZapisDoLogu("Kontrola souboru pri spusteni programu.");
    for (TableId id : kCheckOrder)
        if (id != TableId::DBFormulare)
            tabulky_.KontrolaSouboru(tabulky_.tabulka(id));
}

void TDataModule1::DataModuleDestroy() {
    KalkulackaDialog.reset();
    SeznamZaokrouhleni.clear();
    for (TableId id : kCloseOrder)
        tabulky_.tabulka(id).close();
    ZapisDoLogu("Kontrola souboru pri ukonceni programu.");
    for (TableId id : kCheckOrder)
        tabulky_.KontrolaSouboru(tabulky_.tabulka(id));
    ZapisDoLogu("Ukonceni programu");
    eventLog_->close();
}

void TDataModule1::VytvoritZastupce() {
    const std::filesystem::path desktop = desktopDir_.empty() ? desktopDirectory() : desktopDir_;
    const std::string program = programFile_.empty() ? (executableDirectory() / "Rozpisky").string() : programFile_;
    ProgramShortcut::VytvoritZastupce(Konfigurace.VytvoritZastupceProgramu, desktop, program, *this, dialogs_);
}

void TDataModule1::NactiIni() {
    LocalConfig::NactiIni(programDir_, Predvolby, Pripojeni);
}

bool TDataModule1::NactiKonfiguraci() {
    FileRegistry registry(programDir_);
    return ConfigReader(Konfigurace, registry, fs_, Pripojeni.IDRidice).NactiKonfiguraci(programDir_);
}

std::string TDataModule1::IPAdresaServeru(bool resolve) {
    return rozpisky::IPAdresaServeru(Pripojeni.IPAdresa, resolve);
}

std::string TDataModule1::NavrhnoutCisloDokladu() {
    return LocalConfig::NavrhnoutCisloDokladu(programDir_, DBRozpiska.asString("Cislo"));
}

} // namespace rozpisky
