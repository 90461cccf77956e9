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
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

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
    eventLog_->ZapisDoLogu(message);
}

void TDataModule1::DataModuleCreate() {
    AdresarProgramu = withTrailingSeparator(programDir_);
    eventLog_ = std::make_unique<EventLog>(programDir_, fs_, logClock_);
    ZapisDoLogu(std::string("Spusteni programu verze: ") + kVerze + ".");
    if (runMarkerTracked_)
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
    bool hesloNeotevreno = false;
    Predvolby = rozpisky::Predvolby::NaplnitPredvolby(programDir_, &hesloNeotevreno);

    fs_.shortDateFormat = "dd/mm/yy";
    fs_.dateSeparator = "/";

    Konfigurace.DelkaRadku = 28;
    Konfigurace.ZebraHorizontalOffset = 0;
    Konfigurace.ZebraTextPrefix.clear();

    // The two configuration files never keep the day's tables closed: a file that cannot be read is
    // reported and the start-up goes on with what it has (the presets, the built-in options).
    try {
        if (!NactiIni())
            hesloNeotevreno = true;
    } catch (const std::exception& e) {
        ZapisDoLogu(std::string("Chyba TDataModule.Create: ") + e.what());
        dialogs_.error(kNadpisSpusteni, std::string(e.what()) + "\r\nProgram pokračuje bez místního nastavení.");
    }
    if (hesloNeotevreno) {
        ZapisDoLogu("Ulozene heslo nelze otevrit (soubor Rozpisky.key chybi nebo je poskozen), heslo se povazuje za "
                    "nezadane.");
        dialogs_.information(kNadpisSpusteni, "Uložené heslo pro připojení k serveru nelze přečíst.\r\n"
                                              "Zadejte ho prosím znovu v Načtení nastavení.");
    }
    const rozpisky::Konfigurace defaults = Konfigurace;
    ChybaKonfigurace.clear();
    try {
        NactiKonfiguraci();
    } catch (const std::exception& e) {
        Konfigurace = defaults;
        ChybaKonfigurace = e.what();
        ZapisDoLogu(std::string("Chyba TDataModule.Create: ") + e.what() + " Pouzito vychozi nastaveni.");
        dialogs_.error(kNadpisSpusteni, std::string("Soubor nastavení nelze načíst: ") + e.what() +
                                            "\r\nProgram pokračuje s výchozím nastavením.");
    }
    VytvoritZastupce();

    VkladaniObalu = false;
    tabulky_.VytvoritDbfSoubory(false);

    ZapisDoLogu("Kontrola souboru pri spusteni programu.");
    for (TableId id : kCheckOrder)
        if (id != TableId::DBFormulare)
            tabulky_.KontrolaSouboru(tabulky_.tabulka(id));
}

void TDataModule1::DataModuleDestroy() {
    // Every step runs even when an earlier one failed: the tables are closed and tested as far as they can
    // be, the end line is written and the log is closed. The failures are logged and shown together.
    std::vector<std::string> errors;
    auto step = [&](const auto& action) {
        try {
            action();
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
            try {
                ZapisDoLogu("Chyba TDataModule.Destroy: " + errors.back());
            } catch (const std::exception&) {
                // The log itself failed: the box below still tells the driver.
            }
        }
    };
    step([&] { KalkulackaDialog.reset(); });
    SeznamZaokrouhleni.clear();
    for (TableId id : kCloseOrder)
        step([&] { tabulky_.tabulka(id).close(); });
    step([&] { ZapisDoLogu("Kontrola souboru pri ukonceni programu."); });
    for (TableId id : kCheckOrder)
        step([&] { tabulky_.KontrolaSouboru(tabulky_.tabulka(id)); });
    step([&] { ZapisDoLogu("Ukonceni programu"); });
    if (eventLog_)
        eventLog_->close();
    if (!errors.empty()) {
        std::string text;
        for (const std::string& e : errors)
            text += (text.empty() ? "" : "\r\n") + e;
        try {
            dialogs_.error(kNadpisUkonceni, text);
        } catch (const std::exception&) {
            // Nothing is left to tell it with; the log has every line it could take.
        }
    }
}

void TDataModule1::VytvoritZastupce() {
    const std::filesystem::path desktop = desktopDir_.empty() ? desktopDirectory() : desktopDir_;
    const std::string program = programFile_.empty() ? (executableDirectory() / kProgram).string() : programFile_;
    ProgramShortcut::VytvoritZastupce(Konfigurace.VytvoritZastupceProgramu, desktop, program, programDir_, *this,
                                      dialogs_);
}

bool TDataModule1::NactiIni() {
    return LocalConfig::NactiIni(programDir_, Predvolby, Pripojeni);
}

bool TDataModule1::NactiKonfiguraci() {
    FileRegistry registry(programDir_);
    ConfigReader reader(Konfigurace, registry, fs_, Pripojeni.IDRidice);
    const bool read = reader.NactiKonfiguraci(programDir_);
    for (const std::string& note : reader.upraveneHodnoty())
        ZapisDoLogu("Hodnota nastaveni mimo rozsah: " + note + ".");
    return read;
}

std::string TDataModule1::IPAdresaServeru(bool resolve) {
    return rozpisky::IPAdresaServeru(Pripojeni.IPAdresa, resolve);
}

std::string TDataModule1::NavrhnoutCisloDokladu() {
    // The stored numbers are read from the file by a second table object: DBDoklad's filter does not hide any.
    std::set<long long> pouzita;
    dbf::Table doklady(DBDoklad.path());
    doklady.open();
    for (doklady.first(); !doklady.eof(); doklady.next())
        pouzita.insert(doklady.asInteger("CisloDokl"));
    doklady.close();
    return LocalConfig::NavrhnoutCisloDokladu(programDir_, DBRozpiska.asString("Cislo"), pouzita);
}

} // namespace rozpisky
