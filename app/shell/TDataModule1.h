// The data module: the one owner of the tables, the configuration, the event log and the shared values.
#pragma once

#include "calculator/TNumoCalculatorDialog.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "shell/EventLog.h"
#include "store/TConnectInfo.h"
#include "store/Tabulky.h"
#include "store/config/Konfigurace.h"
#include "store/config/Predvolby.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rozpisky {

// Lives from the program entry to the end of the run. DataModuleCreate runs once before any form exists,
// DataModuleDestroy once after the main form closed. Forms and operations reach the tables, options and the
// log through it; the person is reached through the Dialogs given at construction (which must outlive it).
//
// Every line of the event log goes through ZapisDoLogu, which writes the message as it is given: no caller
// ever puts a password into a log text.
class TDataModule1 : public LogSink {
public:
    static constexpr const char* kVerze = "1.18";
    static constexpr const char* kNadpisUkonceni = "Ukončení programu";
    static constexpr const char* kNadpisSpusteni = "Spouštění programu";
    static constexpr const char* kProgram = "rozpisky"; // the program's file name beside the other executables

    // programDir: the directory of every data file (AdresarProgramu). screenWidth/screenHeight: the screen in
    // pixels, for the large-screen form size. calculatorWindowFactory builds the calculator window (from the
    // UI layer); without one (the tool, tests) KalkulackaDialog stays null. fs: the program-wide regional
    // settings, which the start-up and the log change.
    TDataModule1(const std::filesystem::path& programDir, Dialogs& dialogs, int screenWidth, int screenHeight,
                 CalculatorWindowFactory calculatorWindowFactory = {}, FormatSettings& fs = programFormatSettings());
    ~TDataModule1() override;
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // The start-up: opens the event log, reports an unclean previous end (see setRunMarkerTracked), reads the
    // configuration, creates missing table files, opens the tables and tests their files. Errors of the steps after the
    // calculator's creation are logged as "Chyba TDataModule.Create: " + text and shown in an error box "Vytváření dbf
    // souborů"; the program goes on with the state reached. Errors before (the log, the running marker) are
    // passed on. The configuration never keeps the tables closed: an unreadable Rozpisky.ini or Rozpisky.cfg
    // is logged the same way and shown in a box titled kNadpisSpusteni, and the start-up goes on (after a bad
    // Rozpisky.cfg with every option at its default); a stored password that no longer opens counts as not
    // set, with one log line and an information box asking to enter it again.
    void DataModuleCreate();
    // The shutdown: frees the calculator and the rounding list, closes the tables, tests every table file,
    // logs "Ukonceni programu" and closes the log. Never throws: an error of one step (a table file deleted or
    // emptied while the program ran, a log that cannot be written) is logged as "Chyba TDataModule.Destroy: "
    // + text and the remaining steps still run; the errors are shown together in one error box titled
    // kNadpisUkonceni once the log is closed.
    void DataModuleDestroy();

    // One event-log line. Throws std::runtime_error before DataModuleCreate opened the log or after it closed.
    void ZapisDoLogu(const std::string& message) override;
    // The program shortcut on the desktop, when the option VytvoritZastupceProgramu asks for it.
    void VytvoritZastupce();

    // Forwarders to the pieces the data module owns.
    bool NactiIni();                           // Rozpisky.ini over the presets into Pripojeni; false: password lost
    bool NactiKonfiguraci();                   // Rozpisky.cfg into Konfigurace; false when there is none
    std::string IPAdresaServeru(bool resolve); // the address of Pripojeni.IPAdresa
    std::string NavrhnoutCisloDokladu();       // from DBRozpiska.Cislo and the counter in Rozpisky.ini, skipping
                                               // numbers stored in DBDoklad (as a new document's numbering does)
    void VytvoritIndexy() { tabulky_.VytvoritIndexy(); }
    void KontrolaSouboru(dbf::Table& table) { tabulky_.KontrolaSouboru(table); }

    // Shared values.
    std::string AdresarProgramu;    // program directory with a trailing separator
    std::uintptr_t AktivniOkno = 0; // opaque id of the form shown last; 0 = none
    int SirkaFormulare = 0;
    int VyskaFormulare = 0;
    bool VkladaniObalu = false;
    std::unique_ptr<TNumoCalculatorDialog> KalkulackaDialog; // null without a window factory

    // Configuration.
    rozpisky::Konfigurace Konfigurace;
    std::string ChybaKonfigurace; // why the start-up could not read Rozpisky.cfg (empty when it could)
    TConnectInfo Pripojeni;
    TPredvolby Predvolby;
    rozpisky::SeznamZaokrouhleni& SeznamZaokrouhleni = Konfigurace.Zaokrouhleni;
    TAdrInfo& AktualniFirma = Konfigurace.AktualniFirma;

private:
    Tabulky tabulky_; // before the table references below, which name its members

public:
    // Tables.
    Tabulky& tabulky() { return tabulky_; }
    dbf::Table& DBRozpiska;
    dbf::Table& DBObalKonto;
    dbf::Table& DBAdresy;
    dbf::Table& DBDoklad;
    dbf::Table& DBDoklDPH;
    dbf::Table& DBObaly;
    dbf::Table& DBVraceneObaly;
    dbf::Table& DBOperace;
    dbf::Table& DBFormulare;

    const std::filesystem::path& programDir() const { return programDir_; }
    Dialogs& dialogs() { return dialogs_; }
    FormatSettings& formatSettings() { return fs_; }
    EventLog* eventLog() { return eventLog_.get(); }

    // Where VytvoritZastupce writes and what the shortcut starts; the XDG desktop and the executable's
    // directory + kProgram unless set (tests).
    void setDesktopDirectory(std::filesystem::path dir) { desktopDir_ = std::move(dir); }
    void setProgramFile(std::string file) { programFile_ = std::move(file); }
    // The clock of the event log's time stamps (tests); set before DataModuleCreate.
    void setLogClock(EventLog::Clock clock) { logClock_ = std::move(clock); }
    // Whether DataModuleCreate reports and creates the running marker (default true). Off for a process that
    // works on the program directory without being the program's run (rozpisky-tool): the marker of the
    // program's last run is then neither read, reported, created nor removed. Set before DataModuleCreate.
    void setRunMarkerTracked(bool tracked) { runMarkerTracked_ = tracked; }

private:
    void startUpSteps();

    std::filesystem::path programDir_;
    Dialogs& dialogs_;
    int screenWidth_;
    int screenHeight_;
    CalculatorWindowFactory calculatorWindowFactory_;
    FormatSettings& fs_;
    EventLog::Clock logClock_;
    std::unique_ptr<EventLog> eventLog_;
    std::filesystem::path desktopDir_;
    std::string programFile_;
    bool runMarkerTracked_ = true;
};

} // namespace rozpisky
