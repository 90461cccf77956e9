// The data module's start-up and shutdown over a real program directory: log, marker, tables, errors, secrets.
#include "shell/TDataModule1.h"

#include "platform/RunMarker.h"
#include "store/config/LocalConfig.h"
#include "transfer/SettingsDownload.h"

#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace rozpisky;
using rozpisky::test::RecordedBox;
using rozpisky::test::ScriptedDialogs;
using rozpisky::test::TempDir;

namespace {

// A program directory, the person's side and the regional settings of one data module.
struct Program {
    // Each Program owns a fresh directory, so tables, log and marker start from nothing unless a
    // test writes files before start().
    TempDir dir;
    ScriptedDialogs dialogs;
    // The module writes into this object: start-up leaves dd/mm/yy and "/" in it, as checked
    // below.
    FormatSettings fs;
    // start() builds a new module and then replaces the one held here; tests call
    // DataModuleDestroy before starting again.
    std::unique_ptr<TDataModule1> dm;

    // The default 240 x 320 is a small screen, for which the form size stays 0 x 0. The desktop
    // path is set before DataModuleCreate so any shortcut lands in the test directory, and the
    // empty factory leaves KalkulackaDialog null.
    TDataModule1& start(int width = 240, int height = 320) {
        dm = std::make_unique<TDataModule1>(dir.path(), dialogs, width, height, CalculatorWindowFactory{}, fs);
        dm->setDesktopDirectory(dir.path() / "Desktop");
        dm->setProgramFile("/opt/rozpisky/rozpisky");
        dm->DataModuleCreate();
        return *dm;
    }
    // The messages of the event log, without their time stamps.
    std::vector<std::string> logMessages() const {
        // The text is split at CRLF, a last piece without CRLF is still taken, and the text after
        // the first " - " is the message. A line without the dash is kept whole. Worked: "5.3.2015
        // 09:05:33 - Ukonceni programu" gives "Ukonceni programu".
        std::vector<std::string> out;
        const std::string text = TempDir::read(dir.file("Rozpisky.Log"));
        for (size_t pos = 0; pos < text.size();) {
            const size_t end = text.find("\r\n", pos);
            const std::string line = text.substr(pos, end - pos);
            const size_t dash = line.find(" - ");
            out.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
            // With no CRLF left, pos jumps to the end and the loop stops; otherwise it steps over
            // the two bytes.
            pos = end == std::string::npos ? text.size() : end + 2;
        }
        return out;
    }
    // The exact line the file check writes for one table. AdresarProgramu already ends in "/", so
    // the table name follows it directly.
    std::string checkLine(const char* table, int records = 0) const {
        return "Hlavicka souboru " + dm->AdresarProgramu + table +
               ".dbf a jeho velikost souhlasi. Soubor je OK. Obsahuje " + std::to_string(records) + " zaznamu.";
    }
};

// The order in which the start-up check reports the tables; the shutdown check adds DBFormulare
// after them.
const char* const kStartOrder[] = {"DBRozpiska", "DBObalKonto", "DBAdresy",       "DBDoklad",
                                   "DBDoklDPH",  "DBObaly",     "DBVraceneObaly", "DBOperace"};

} // namespace

// A clean start shows no box, creates the marker and opens every table. The log holds the version
// line, one index line and the check header, then one line per table in this order.
TEST(TDataModule1, StartUpAndShutdownInOrder) {
    Program p;
    TDataModule1& dm = p.start();
    EXPECT_TRUE(p.dialogs.boxes.empty());
    EXPECT_TRUE(std::filesystem::exists(p.dir.file("Spusteno.Dat")));
    EXPECT_EQ(dm.AdresarProgramu, p.dir.path().string() + "/");
    EXPECT_EQ(p.fs.shortDateFormat, "dd/mm/yy");
    EXPECT_EQ(p.fs.dateSeparator, "/");
    EXPECT_EQ(dm.AktivniOkno, 0u);
    EXPECT_FALSE(dm.VkladaniObalu);
    EXPECT_EQ(dm.Konfigurace.DelkaRadku, 28);
    EXPECT_EQ(dm.KalkulackaDialog, nullptr); // no window factory here
    EXPECT_FALSE(std::filesystem::exists(p.dir.file("Desktop")));
    for (const TableSchema& s : tableSchemas())
        EXPECT_TRUE(dm.tabulky().tabulka(s.id).isOpen()) << s.name;

    std::vector<std::string> expected = {"Spusteni programu verze: 1.18.",
                                         "Vytvareni indexu DBVraceneObaly.IndexName= >Poradi<", // by the creation
                                         "Kontrola souboru pri spusteni programu."};
    for (const char* t : kStartOrder)
        expected.push_back(p.checkLine(t));
    EXPECT_EQ(p.logMessages(), expected);

    // One posted record must show as 1 in DBDoklad's shutdown check line, while the other tables
    // stay at 0.
    dm.DBDoklad.append();
    dm.DBDoklad.setInteger("Poradi", 1);
    dm.DBDoklad.post();
    dm.DataModuleDestroy();
    for (const TableSchema& s : tableSchemas())
        EXPECT_FALSE(dm.tabulky().tabulka(s.id).isOpen()) << s.name;
    expected.push_back("Kontrola souboru pri ukonceni programu.");
    for (const char* t : kStartOrder)
        expected.push_back(p.checkLine(t, std::string(t) == "DBDoklad" ? 1 : 0));
    expected.push_back(p.checkLine("DBFormulare"));
    expected.push_back("Ukonceni programu");
    EXPECT_EQ(p.logMessages(), expected);
    // DataModuleDestroy closes the log, so later writes throw.
    EXPECT_THROW(dm.ZapisDoLogu("po zavreni"), std::runtime_error);
    EXPECT_TRUE(std::filesystem::exists(p.dir.file("Spusteno.Dat"))); // the main form removes it, not the shutdown
}

// The first destroy leaves the marker, so the second start reports it, once. After atNormalEnd
// removes the marker, the third start adds no box.
TEST(TDataModule1, UncleanEndIsReportedOnce) {
    Program p;
    p.start().DataModuleDestroy(); // the main form did not close: the marker stays
    p.start().DataModuleDestroy();
    EXPECT_EQ(p.dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Information, "Spouštění programu",
                                                          "Program nebyl minule řádně ukončen."}}));
    RunMarker::atNormalEnd(p.dir.path());
    p.start().DataModuleDestroy();
    EXPECT_EQ(p.dialogs.boxes.size(), 1u);
}

// The old log is exactly size bytes, including its CRLF. At 100000 it is kept and the old line
// counts as message 0, so the version line is message 1. At 100001 the file starts afresh and
// stays under 2000 bytes after the whole start-up.
TEST(TDataModule1, ALargeLogIsStartedAfresh) {
    for (std::size_t size : {std::size_t{100000}, std::size_t{100001}}) {
        SCOPED_TRACE(size);
        Program p;
        const std::string old = std::string(size - 2, 'x') + "\r\n";
        p.dir.write("Rozpisky.Log", old);
        p.start();
        const std::string text = TempDir::read(p.dir.file("Rozpisky.Log"));
        if (size <= 100000) {
            EXPECT_TRUE(text.starts_with(old));
            EXPECT_EQ(p.logMessages()[1], "Spusteni programu verze: 1.18.");
        } else {
            EXPECT_EQ(p.logMessages()[0], "Spusteni programu verze: 1.18.");
            EXPECT_LT(text.size(), 2000u);
        }
    }
}

// The sizes match FormSize::forScreen: 0 x 0 on the small screen, 512 x 256 at 1024 x 768.
TEST(TDataModule1, LargeScreenFormSize) {
    struct Case {
        int width, height, sirka, vyska;
    };
    for (const Case& c : {Case{240, 320, 0, 0}, Case{1024, 768, 512, 256}}) {
        Program p;
        TDataModule1& dm = p.start(c.width, c.height);
        EXPECT_EQ(dm.SirkaFormulare, c.sirka);
        EXPECT_EQ(dm.VyskaFormulare, c.vyska);
    }
}

// DBOperace is last in kStartOrder, so its damage stops the creation after every other table is
// open. Only two messages exist because the check never runs. The box text is the log line without
// its "Chyba TDataModule.Create: " prefix.
TEST(TDataModule1, AStartUpErrorIsLoggedAndShownAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        void (*damage)(const TempDir&);
    };
    const Case cases[] = {
        {"table file is a directory",
         [](const TempDir& d) { std::filesystem::create_directory(d.file("DBOperace.dbf")); }},
        {"table file is garbage", [](const TempDir& d) { d.write("DBOperace.dbf", std::string(300, '\x7f')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        c.damage(p.dir);
        TDataModule1& dm = p.start();
        const auto messages = p.logMessages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_TRUE(messages[1].starts_with("Chyba TDataModule.Create: ")) << messages[1];
        ASSERT_EQ(p.dialogs.boxes.size(), 1u);
        EXPECT_EQ(p.dialogs.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(p.dialogs.boxes[0].title, "Vytváření dbf souborů");
        EXPECT_EQ("Chyba TDataModule.Create: " + p.dialogs.boxes[0].text, messages[1]);
        // The state reached stays: the tables before the damaged one are open, the program goes on.
        EXPECT_TRUE(dm.DBVraceneObaly.isOpen());
        EXPECT_FALSE(dm.DBOperace.isOpen());
        // The log stays open after the failure.
        dm.ZapisDoLogu("dal");
        EXPECT_EQ(p.logMessages().back(), "dal");
    }
}

// The ini holds the password in Heslo under [Connect], and start-up reads it into Pripojeni.Heslo.
TEST(TDataModule1, LogLinesAreWrittenAsGivenWhateverThePassword) {
    // The password is never put into a log text, so nothing is masked either: with the one-letter password
    // "a" a replace-everywhere masking would have turned "Kontrola" into "Kontrol***".
    for (const char* heslo : {"a", "TajneHeslo42"}) {
        SCOPED_TRACE(heslo);
        Program p;
        p.dir.write("Rozpisky.ini", std::string("[Connect]\r\nFirma=Abc\r\nUzivatel=ridic\r\nHeslo=") + heslo + "\r\n");
        TDataModule1& dm = p.start();
        EXPECT_EQ(dm.Pripojeni.Heslo, heslo);
        dm.ZapisDoLogu("Nacitani rozpisky 1 ze serveru centraly.");
        dm.DataModuleDestroy();
        const auto messages = p.logMessages();
        // 3 start lines, 8 start checks, the message written here, the shutdown header, 9 shutdown
        // checks (8 tables and DBFormulare) and the end line. The start checks sit at 3..10, so
        // the message is at 11.
        ASSERT_EQ(messages.size(), 3u + 8u + 1u + 1u + 9u + 1u);
        EXPECT_EQ(messages[0], "Spusteni programu verze: 1.18.");
        EXPECT_EQ(messages[2], "Kontrola souboru pri spusteni programu.");
        EXPECT_EQ(messages[3], p.checkLine("DBRozpiska"));
        EXPECT_EQ(messages[11], "Nacitani rozpisky 1 ze serveru centraly.");
        EXPECT_EQ(messages.back(), "Ukonceni programu");
        // A one-letter password occurs in ordinary words, so only the longer one is searched for
        // in the raw file.
        if (std::string(heslo).size() > 1) {
            EXPECT_EQ(TempDir::read(p.dir.file("Rozpisky.Log")).find(heslo), std::string::npos);
        }
    }
}

// Each damaged file must leave every default and open every table, with one error box. Its error
// line is message 1, pushing the check header to 3, and DBOperace's check line is last, so nothing
// follows the check.
TEST(TDataModule1, ABadSettingsFileIsReportedAndTheDayStillOpens) {
    // Each file is refused as a whole: the options it names before the damage are not taken either.
    const char* const files[] = {
        "",                                                                        // empty
        "<Konfigurace><PocetKopiiDokladu>3</PocetKopiiDokladu><Jmeno>X</Jmeno",    // cut short
        "<Konfigurace><PocetKopiiDokladu>3</PocetKopiiDokladu></Konfigurace>x",    // text after the root element
        "<Konfigurace><PocetKopiiDokladu>3</PocetKopiiDokladu></Konfigurace><K/>", // a second root element
        "\xEF\xBB\xBF<Konfigurace><PocetKopiiDokladu>3</PocetKopiiDokladu>",       // byte-order mark, cut short
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Program p;
        p.dir.write("Rozpisky.cfg", file);
        TDataModule1& dm = p.start();
        for (const TableSchema& s : tableSchemas())
            EXPECT_TRUE(dm.tabulky().tabulka(s.id).isOpen()) << s.name;
        // The 3 copies named before the damage are not kept; 0, 28 and true are the defaults.
        EXPECT_EQ(dm.Konfigurace.PocetKopiiDokladu, 0);
        EXPECT_EQ(dm.Konfigurace.DelkaRadku, 28);
        EXPECT_TRUE(dm.Konfigurace.PoOdeslaniUzavrit);
        ASSERT_EQ(p.dialogs.boxes.size(), 1u);
        EXPECT_EQ(p.dialogs.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(p.dialogs.boxes[0].title, "Spouštění programu");
        EXPECT_TRUE(p.dialogs.boxes[0].text.starts_with("Soubor nastavení nelze načíst: Rozpisky.cfg"))
            << p.dialogs.boxes[0].text;
        const auto messages = p.logMessages();
        ASSERT_GE(messages.size(), 3u + 8u);
        EXPECT_TRUE(messages[1].starts_with("Chyba TDataModule.Create: Rozpisky.cfg")) << messages[1];
        EXPECT_TRUE(messages[1].ends_with(" Pouzito vychozi nastaveni.")) << messages[1];
        EXPECT_EQ(messages[3], "Kontrola souboru pri spusteni programu.");
        EXPECT_EQ(messages.back(), p.checkLine("DBOperace"));
    }
}

// The stored password is made unreadable three ways. Each must leave Heslo empty while the other
// connection fields and the cfg options are still read, with one information box, one log line and
// no line starting "Chyba".
TEST(TDataModule1, AStoredPasswordThatNoLongerOpensCountsAsNotSet) {
    struct Case {
        const char* name;
        void (*damage)(const TempDir&);
        bool setAside; // the damaged key file is kept as Rozpisky.key.bak when a new password is stored
    };
    const Case cases[] = {
        {"key file lost", [](const TempDir& d) { std::filesystem::remove(d.file("Rozpisky.key")); }, false},
        {"key file cut short", [](const TempDir& d) { d.write("Rozpisky.key", "12345"); }, true},
        {"key file of another device",
         [](const TempDir& d) { d.write("Rozpisky.key", "0123456789abcdef0123456789abcdef"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        // The password written here depends on Rozpisky.key, which each case then damages.
        LocalConfig::ZapsatPripojeni(p.dir.path(),
                                     TConnectInfo{"Abc", "R7", "10.0.0.5", "4000", "ridic", "Stare1", ""});
        p.dir.write("Rozpisky.cfg", "<Konfigurace><PocetKopiiDokladu>3</PocetKopiiDokladu></Konfigurace>");
        c.damage(p.dir);
        // The key is read before start-up so the set-aside copy can be compared with the damaged
        // bytes; it is empty when the file was removed.
        const std::string damagedKey =
            std::filesystem::exists(p.dir.file("Rozpisky.key")) ? TempDir::read(p.dir.file("Rozpisky.key")) : "";

        TDataModule1& dm = p.start();
        EXPECT_EQ(dm.Pripojeni.Heslo, "");
        EXPECT_EQ(dm.Pripojeni.Uzivatel, "ridic");
        EXPECT_EQ(dm.Pripojeni.IDRidice, "R7");
        EXPECT_EQ(dm.Konfigurace.PocetKopiiDokladu, 3); // the settings file was read
        for (const TableSchema& s : tableSchemas())
            EXPECT_TRUE(dm.tabulky().tabulka(s.id).isOpen()) << s.name;
        EXPECT_EQ(p.dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Information, "Spouštění programu",
                                                              "Uložené heslo pro připojení k serveru nelze přečíst.\r\n"
                                                              "Zadejte ho prosím znovu v Načtení nastavení."}}));
        const auto messages = p.logMessages();
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.starts_with("Ulozene heslo nelze otevrit"); }),
                  1);
        EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                                [](const std::string& m) { return m.starts_with("Chyba"); }),
                  0);

        // The settings form opens with the password empty, and a password entered again is stored and read.
        const SettingsEntries entries = SettingsDownload::entriesFromIni(p.dir.path());
        EXPECT_EQ(entries.firma, "Abc");
        EXPECT_EQ(entries.heslo, "");
        // Storing a password again after the failure must work, and NactiIni must read it back.
        LocalConfig::ZapsatPripojeni(p.dir.path(), TConnectInfo{"Abc", "R7", "", "", "ridic", "Nove2", ""});
        TConnectInfo again;
        EXPECT_TRUE(LocalConfig::NactiIni(p.dir.path(), dm.Predvolby, again));
        EXPECT_EQ(again.Heslo, "Nove2");
        // Only the cut-short key is checked as a .bak copy.
        if (c.setAside) {
            EXPECT_EQ(TempDir::read(p.dir.file("Rozpisky.key.bak")), damagedKey);
        }
        dm.DataModuleDestroy();
    }
}

// With SouhrnVracenychObaluPodleIDFirmy true the returned-packaging table uses index
// IDFirmyPoradi. VytvoritZastupceProgramu writes the shortcut with the program file set in start()
// and the directory without its trailing separator.
TEST(TDataModule1, ConfigurationDecidesIndexAndShortcut) {
    Program p;
    p.dir.write("Rozpisky.cfg", "<Konfigurace><SouhrnVracenychObaluPodleIDFirmy>true</SouhrnVracenychObaluPodleIDFirmy>"
                                "<VytvoritZastupceProgramu>TRUE</VytvoritZastupceProgramu></Konfigurace>");
    // The Desktop folder must exist for the shortcut; with no folder none is made, as the first
    // test checks.
    std::filesystem::create_directory(p.dir.file("Desktop"));
    LocalConfig::NastavitCitacDokladu(p.dir.path(), 4);
    TDataModule1& dm = p.start();
    EXPECT_TRUE(p.dialogs.boxes.empty());
    EXPECT_TRUE(dm.Konfigurace.SouhrnVracenychObaluPodleIDFirmy);
    EXPECT_EQ(dm.DBVraceneObaly.indexName(), "IDFirmyPoradi"); // the rebuild of the creation, kept by the check
    dm.VytvoritIndexy();                                       // the main menu's rebuild
    EXPECT_EQ(dm.DBVraceneObaly.indexName(), "IDFirmyPoradi");
    const std::string entry = TempDir::read(p.dir.file("Desktop/Rozpisky.desktop"));
    EXPECT_NE(entry.find("\nExec=\"/opt/rozpisky/rozpisky\" --dir \"" + p.dir.path().string() + "\"\n"),
              std::string::npos)
        << entry;

    dm.DBRozpiska.append();
    dm.DBRozpiska.setInteger("Cislo", 123456);
    dm.DBRozpiska.post();
    EXPECT_EQ(dm.NavrhnoutCisloDokladu(), "3456005");
    // IPAdresaServeru(true) returns the address set in Pripojeni.IPAdresa.
    dm.Pripojeni.IPAdresa = "10.1.2.3";
    EXPECT_EQ(dm.IPAdresaServeru(true), "10.1.2.3");
}

// The proposal of a new document's number skips numbers already stored, as the storing of a new document does: the
// counter + 1, + 2, ... until a number no document has. Working: route sheet 123456 and counter 4 start at 3456005;
// route sheet 77 and counter 0 at 77001.
TEST(TDataModule1, TheProposedDocumentNumberSkipsStoredNumbers) {
    // The counter is stored before start-up, the route sheet number goes in DBRozpiska.Cislo, and
    // stored documents go in DBDoklad.CisloDokl.
    const struct {
        const char* name;
        long long routeSheet;
        int counter;
        std::vector<long long> stored;
        std::string proposed;
    } cases[] = {
        {"nothing stored", 123456, 4, {}, "3456005"},
        {"the next number stored", 123456, 4, {3456005}, "3456006"},
        {"a run of stored numbers with a gap", 123456, 4, {3456006, 3456005, 3456008}, "3456007"},
        {"numbers below the counter do not count", 123456, 4, {3456004, 3456001}, "3456005"},
        {"a short route-sheet number", 77, 0, {77001, 77002}, "77003"},
    };
    // Worked gap case: 3456005 and 3456006 are taken and 3456007 is free, whatever order the
    // numbers were stored in. Numbers below counter + 1 are never proposed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        LocalConfig::NastavitCitacDokladu(p.dir.path(), c.counter);
        TDataModule1& dm = p.start();
        dm.DBRozpiska.append();
        dm.DBRozpiska.setInteger("Cislo", c.routeSheet);
        dm.DBRozpiska.post();
        for (long long number : c.stored) {
            dm.DBDoklad.append();
            dm.DBDoklad.setInteger("CisloDokl", number);
            dm.DBDoklad.post();
        }
        EXPECT_EQ(dm.NavrhnoutCisloDokladu(), c.proposed);
        // Proposing must not move the stored counter.
        EXPECT_EQ(LocalConfig::CitacDokladu(p.dir.path()), c.counter) << "the proposal only reads the counter";
    }
}

// The factory counts its calls. DataModuleCreate makes the calculator with the "," separator from
// fs without calling the factory, and DataModuleDestroy sets KalkulackaDialog back to null.
TEST(TDataModule1, TheCalculatorLivesFromStartUpToShutdown) {
    TempDir dir;
    ScriptedDialogs dialogs;
    FormatSettings fs;
    fs.decimalSeparator = ",";
    int built = 0;
    TDataModule1 dm(
        dir.path(), dialogs, 240, 320,
        [&](TNumoCalculatorEngine&) -> std::unique_ptr<CalculatorWindow> {
            ++built;
            return nullptr;
        },
        fs);
    dm.DataModuleCreate();
    ASSERT_NE(dm.KalkulackaDialog, nullptr);
    EXPECT_EQ(dm.KalkulackaDialog->decimalSeparator(), ',');
    EXPECT_EQ(built, 0); // the window is built at the first run only
    dm.DataModuleDestroy();
    EXPECT_EQ(dm.KalkulackaDialog, nullptr);
}

// DBDoklad's file is removed or emptied after start-up. DataModuleDestroy must still not throw and
// must close every table and the log. It logs one error naming DBDoklad.dbf, then the DBDoklDPH
// check, the DBFormulare check and the end line.
TEST(TDataModule1, AShutdownErrorIsLoggedAndShownAndTheShutdownEndsInOrder) {
    struct Case {
        const char* name;
        void (*damage)(const TempDir&);
    };
    const Case cases[] = {
        {"table file deleted while running", [](const TempDir& d) { std::filesystem::remove(d.file("DBDoklad.dbf")); }},
        {"table file emptied while running",
         [](const TempDir& d) { std::filesystem::resize_file(d.file("DBDoklad.dbf"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program p;
        TDataModule1& dm = p.start();
        c.damage(p.dir);
        EXPECT_NO_THROW(dm.DataModuleDestroy());
        for (const TableSchema& s : tableSchemas())
            EXPECT_FALSE(dm.tabulky().tabulka(s.id).isOpen()) << s.name;
        EXPECT_THROW(dm.ZapisDoLogu("po zavreni"), std::runtime_error); // the log was closed

        const auto messages = p.logMessages();
        const auto error = std::find_if(messages.begin(), messages.end(), [](const std::string& m) {
            return m.starts_with("Chyba TDataModule.Destroy: ");
        });
        ASSERT_NE(error, messages.end());
        EXPECT_NE(error->find("DBDoklad.dbf"), std::string::npos) << *error;
        // The tables after the damaged one are still tested, and the run ends with its end line.
        EXPECT_EQ(error[1], p.checkLine("DBDoklDPH"));
        // end()[-2] is the second-to-last message, just before the end line.
        EXPECT_EQ(messages.end()[-2], p.checkLine("DBFormulare"));
        EXPECT_EQ(messages.back(), "Ukonceni programu");
        ASSERT_EQ(p.dialogs.boxes.size(), 1u);
        EXPECT_EQ(p.dialogs.boxes[0].kind, BoxKind::Error);
        EXPECT_EQ(p.dialogs.boxes[0].title, "Ukončení programu");
        EXPECT_EQ("Chyba TDataModule.Destroy: " + p.dialogs.boxes[0].text, *error);
    }
}

// Each option out of its range is clamped to the nearest end of the range and gets its own log
// line, before the check header and with no box. Worked: DelkaRadku 2000000000 becomes 200, the
// top of 10..200.
TEST(TDataModule1, OptionsOutsideTheirRangesAreClampedAndLogged) {
    Program p;
    p.dir.write("Rozpisky.cfg", "<Konfigurace><DelkaRadku>2000000000</DelkaRadku>"
                                "<OdsazeniTiskuZlevaZnaku>2000000000</OdsazeniTiskuZlevaZnaku></Konfigurace>");
    TDataModule1& dm = p.start();
    EXPECT_EQ(dm.Konfigurace.DelkaRadku, 200);
    EXPECT_EQ(dm.Konfigurace.OdsazeniTiskuZlevaZnaku, 40);
    const auto messages = p.logMessages();
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[1], "Hodnota nastaveni mimo rozsah: DelkaRadku=2000000000, pouzito 200 (rozsah 10..200).");
    EXPECT_EQ(messages[2], "Hodnota nastaveni mimo rozsah: OdsazeniTiskuZlevaZnaku=2000000000, pouzito 40 (rozsah "
                           "0..40).");
    EXPECT_TRUE(p.dialogs.boxes.empty());
}
