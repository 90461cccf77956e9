// rozpisky-tool's commands that run inside the application's start-up and shutdown, run as a program.
#include "TempDir.h"
#include "TestServer.h"
#include "ToolRun.h"

#include "platform/PasswordProtection.h"
#include "platform/ServiceTextHash.h"
#include "store/config/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/wait.h>

using rozpisky::test::TempDir;
using rozpisky::test::ToolRun;

namespace {

// Every call runs the tool in the test's own folder, so the tool's tables, log and marker files
// land in that folder and each later run in the same test sees what the earlier runs left there.
ToolRun runTool(const TempDir& dir, const std::string& args) { return rozpisky::test::runToolIn(dir, args); }

// Splits the log on CRLF and keeps only what follows the first " - " of each line; a line without
// " - " is kept whole. For example "x - Ukonceni programu\r\n" yields the single entry "Ukonceni
// programu". A missing or empty log gives an empty vector.
std::vector<std::string> logMessages(const TempDir& dir) {
    std::vector<std::string> out;
    const std::string text = TempDir::read(dir.file("Rozpisky.Log"));
    for (size_t pos = 0; pos < text.size();) {
        // When no CRLF is left, end is npos and substr takes the rest of the text as the last
        // line.
        const size_t end = text.find("\r\n", pos);
        const std::string line = text.substr(pos, end - pos);
        const size_t dash = line.find(" - ");
        out.push_back(dash == std::string::npos ? line : line.substr(dash + 3));
        // Skips the two characters of CRLF; a log ending in CRLF therefore gets no empty final
        // entry.
        pos = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

// Counts lines that contain the text anywhere, so a prefix such as "Hlavicka souboru " counts
// every message that starts with it.
long countOf(const std::vector<std::string>& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
}

} // namespace

TEST(ToolStartup, StartCreatesTheTablesAndEndsNormally) {
    TempDir dir;
    const ToolRun run = runTool(dir, "start");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    for (const char* t : {"DBRozpiska", "DBObalKonto", "DBAdresy", "DBDoklad", "DBDoklDPH", "DBObaly", "DBVraceneObaly",
                          "DBOperace", "DBFormulare"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string(t) + ".dbf"))) << t;
    EXPECT_FALSE(std::filesystem::exists(dir.file("Spusteno.Dat"))); // a normal end
    auto messages = logMessages(dir);
    // The first log message is the version line and the last one is the shutdown line.
    EXPECT_EQ(messages.front(), "Spusteni programu verze: 1.18.");
    EXPECT_EQ(messages.back(), "Ukonceni programu");
    EXPECT_EQ(countOf(messages, "Vytvareni indexu DBVraceneObaly"), 2); // by the creation and after the start-up

    // A second start re-creates nothing and rebuilds the indexes once.
    ASSERT_EQ(runTool(dir, "start").exitCode, 0);
    messages = logMessages(dir);
    // The log grows across runs, so this count of 3 is the first run's 2 plus 1 from this start.
    EXPECT_EQ(countOf(messages, "Vytvareni indexu DBVraceneObaly"), 3);
    // No message containing "Program nebyl" may appear after a start that ended normally.
    EXPECT_EQ(countOf(messages, "Program nebyl"), 0);

    // An argument after "start" is refused with exit code 2 rather than 0.
    EXPECT_EQ(runTool(dir, "start extra").exitCode, 2);
}

TEST(ToolStartup, CheckTestsEveryTableAndRepairs) {
    TempDir dir;
    ASSERT_EQ(runTool(dir, "start").exitCode, 0);
    // DBFormulare is not tested at start-up: the check command meets the damage first.
    const auto formulare = dir.file("DBFormulare.dbf");
    // Adding 4 bytes makes the file's size disagree with its header by 4, which the log reports as
    // "4bytu".
    std::filesystem::resize_file(formulare, std::filesystem::file_size(formulare) + 4);
    const ToolRun run = runTool(dir, "check");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // The message uses CRLF inside its text and ends in a plain LF.
    EXPECT_EQ(run.err, "[Kontrola velikosti souboru] Chybná velikost souboru " + formulare.string() +
                           ". \r\nSoubor je POŠKOZEN!\r\nProgram se pokusi o opravu hlavicky.\n");
    const auto messages = logMessages(dir);
    // Exactly once: the check command finds the damage and repairs the header, so the shutdown
    // check no longer reports the mismatch.
    EXPECT_EQ(countOf(messages, "Hlavicka souboru " + formulare.string() +
                                    " a jeho velikost nesouhlasi o 4bytu. Soubor je POSKOZEN! Obsahuje 0 zaznamu."),
              1);
    // Start-up 8, the command 9, the shutdown 9; the repaired file is OK at the shutdown.
    EXPECT_EQ(countOf(messages, "Hlavicka souboru "), 8 + 9 + 9 + 8 + 9);
    // The second-to-last message, just before the shutdown line, is the shutdown check of
    // DBFormulare, which now reports OK.
    EXPECT_EQ(messages.end()[-2], "Hlavicka souboru " + formulare.string() +
                                      " a jeho velikost souhlasi. Soubor je OK. Obsahuje 0 zaznamu.");
}

TEST(ToolStartup, ConfigPrintsWhatTheStartUpRead) {
    TempDir dir;
    dir.write("Rozpisky.ini", "[Connect]\nFirma=Abc\nIDRidice=r7\nHeslo=TajneHeslo42\n");
    dir.write("Rozpisky.cfg", "<Konfigurace><PocetKopiiDokladu>2</PocetKopiiDokladu></Konfigurace>");
    // The locale option comes before the command it applies to.
    const ToolRun run = runTool(dir, "--locale C.utf8 config");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\nPocetKopiiDokladu=2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nPripojeni.IDRidice=r7\n"), std::string::npos);
    // The password is printed only as ***, and its plain text appears neither in the output nor in
    // the log.
    EXPECT_NE(run.out.find("\nPripojeni.Heslo=***\n"), std::string::npos);
    EXPECT_EQ(run.out.find("TajneHeslo42"), std::string::npos);
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.Log")).find("TajneHeslo42"), std::string::npos);
    EXPECT_EQ(logMessages(dir).back(), "Ukonceni programu");

    // A locale that cannot be set ends the run with exit code 2.
    EXPECT_EQ(runTool(dir, "--locale xx_NOWHERE config").exitCode, 2);
}

TEST(ToolStartup, EvalRunsWithoutTheStartUp) {
    TempDir dir;
    const ToolRun run = runTool(dir, "eval '1+1'");
    EXPECT_EQ(run.exitCode, 0);
    // eval prints the value's kind and then the value.
    EXPECT_EQ(run.out, "number 2\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Rozpisky.Log")));
    // Neither a log nor a table exists, which shows that eval skipped the start-up.
    EXPECT_FALSE(std::filesystem::exists(dir.file("DBDoklad.dbf")));
}

TEST(ToolStartup, ABadSettingsFileOnAFreshFolderStillOpensAndEndsTheDay) {
    TempDir dir;
    // The settings file lacks its closing tag, so it cannot be read.
    dir.write("Rozpisky.cfg", "<Konfigurace><PocetKopiiDokladu>2</PocetKopiiDokladu>");
    const ToolRun run = runTool(dir, "start");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The failed read is reported on stderr, yet the run still exits with 0.
    EXPECT_NE(run.err.find("[Spouštění programu] Soubor nastavení nelze načíst: Rozpisky.cfg"), std::string::npos)
        << run.err;
    for (const char* t : {"DBRozpiska", "DBDoklad", "DBFormulare"})
        EXPECT_TRUE(std::filesystem::exists(dir.file(std::string(t) + ".dbf"))) << t;
    EXPECT_FALSE(std::filesystem::exists(dir.file("Spusteno.Dat")));
    const auto messages = logMessages(dir);
    // The failure is logged once under the start-up's name and never again at the shutdown.
    EXPECT_EQ(countOf(messages, "Chyba TDataModule.Create: Rozpisky.cfg"), 1);
    EXPECT_EQ(countOf(messages, "Chyba TDataModule.Destroy"), 0);
    EXPECT_EQ(messages.back(), "Ukonceni programu");
    // The unreadable settings file is left exactly as it was.
    EXPECT_EQ(TempDir::read(dir.file("Rozpisky.cfg")), "<Konfigurace><PocetKopiiDokladu>2</PocetKopiiDokladu>");
}

TEST(ToolStartup, SettingsWorkAfterTheKeyFileWasLost) {
    // The stored password no longer opens: the start-up says so once, the settings command runs on the
    // company's preset login; behind the service lock a password entered again is stored under a new key.
    rozpisky::test::TestServer server;
    // This is the content that the settings command later stores in Rozpisky.cfg.
    server.offer("PIVO.XML", "<Nastaveni><PocetKopiiDokladu>2</PocetKopiiDokladu></Nastaveni>");
    TempDir dir;
    // The [Servis] values are salted hashes of "Servis" and "0000", which are the company and
    // driver passed to the later service call.
    dir.write("Predvolby.ini",
              "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(server.port()) +
                  "\nUzivatel=ridic\nHeslo=heslo\nSouborNastaveni=PIVO\n[Servis]\nFirma=" +
                  rozpisky::ServiceTextHash::makeWithSalt("Servis", "sul1") +
                  "\nIDRidice=" + rozpisky::ServiceTextHash::makeWithSalt("0000", "sul2") + "\n");
    // The password is protected with the folder's key, and that key file is then removed, so the
    // stored value can no longer be revealed.
    const std::string stored = rozpisky::PasswordProtection(dir.path()).protect("stare");
    dir.write("Rozpisky.ini", "[Connect]\nFirma=Pivovar\nIDRidice=R07\nHeslo=" + stored + "\n");
    std::filesystem::remove(dir.file("Rozpisky.key"));

    // The settings command works from the preset login of company Pivovar.
    const ToolRun run = runTool(dir, "settings Pivovar R07");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Nastavení bylo načteno."), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("[Spouštění programu] Uložené heslo pro připojení k serveru nelze přečíst."),
              std::string::npos)
        << run.err;
    const auto messages = logMessages(dir);
    EXPECT_EQ(countOf(messages, "Ulozene heslo nelze otevrit"), 1);
    // The unreadable password is only a note: no message containing "Chyba" is logged.
    EXPECT_EQ(countOf(messages, "Chyba"), 0);
    EXPECT_NE(TempDir::read(dir.file("Rozpisky.cfg")).find("<PocetKopiiDokladu>2"), std::string::npos);

    // The service login passes the server's address, user and password, and the password is stored
    // again.
    const ToolRun service =
        runTool(dir, "settings Servis 0000 127.0.0.1:" + std::to_string(server.port()) + " ridic heslo");
    EXPECT_EQ(service.exitCode, 0) << service.out << service.err;
    const std::string heslo = rozpisky::IniFile(dir.file("Rozpisky.ini")).readString("Connect", "Heslo", "");
    // The new value is protected and reveals "heslo" under the key now in the folder.
    EXPECT_TRUE(rozpisky::PasswordProtection::isProtected(heslo)) << heslo;
    EXPECT_EQ(rozpisky::PasswordProtection(dir.path()).reveal(heslo), "heslo");

    // The next start opens the new password without a word.
    const ToolRun again = runTool(dir, "start");
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, "");
}
