// rozpisky-tool upload and settings against the real rozpisky-server, on a program directory of real files.
#include "ExpectedUpload.h"
#include "RouteTables.h"
#include "ScriptedPeer.h"
#include "TestServer.h"

#include "platform/ServiceTextHash.h"
#include "store/config/IniFile.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdio>
#include <sys/wait.h>
#include <thread>

namespace rozpisky {
namespace {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs rozpisky-tool --dir DIR with the arguments (each single-quoted for the shell).
ToolRun runTool(const test::TempDir& dir, const std::vector<std::string>& args) {
    // The command runs through the shell via popen, so the binary path, the directory and each
    // argument are wrapped in single quotes.
    std::string command = std::string("'") + ROZPISKY_BIN_DIR + "/rozpisky-tool' --dir '" + dir.path().string() + "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    // popen captures only stdout, so stderr is redirected into a file in the program directory and
    // read back after pclose.
    const auto errFile = dir.file("tool-stderr.txt");
    command += " 2>'" + errFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    char buf[4096];
    std::size_t n;
    // Reads until end of file, which comes when the tool closes its stdout, so the loop waits for
    // the whole output.
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    // pclose waits for the process to end; a tool killed by a signal has no exit status and is
    // reported as -1.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, test::TempDir::read(errFile)};
}

// Settings of two companies, 1 sending with suffix XPR and 2 with XP2, with closing after upload
// off, so the upload must leave every document open.
const std::string kSettings = "<Nastaveni>\n  <Firmy>\n    <Firma>\n      <ID>1</ID>\n"
                              "      <PriponaOdeslaneRozpisky>XPR</PriponaOdeslaneRozpisky>\n    </Firma>\n"
                              "    <Firma>\n      <ID>2</ID>\n"
                              "      <PriponaOdeslaneRozpisky>XP2</PriponaOdeslaneRozpisky>\n    </Firma>\n"
                              "  </Firmy>\n  <PoOdeslaniUzavrit>FALSE</PoOdeslaniUzavrit>\n</Nastaveni>\n";

class TransferCommands : public testing::Test {
protected:
    // Members are built before this body runs, so server.port() is already bound; preset
    // Predvolba1 points at it, and SouborNastaveni=PIVO names the settings file the server must
    // offer.
    TransferCommands() {
        dir.write("Predvolby.ini",
                  "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(server.port()) +
                      "\nUzivatel=ridic\nHeslo=heslo\nSouborNastaveni=PIVO\n[Servis]\nFirma=" +
                      ServiceTextHash::makeWithSalt("Servis", "sul1") +
                      "\nIDRidice=" + ServiceTextHash::makeWithSalt("0000", "sul2") + "\n");
    }
    test::TestServer server;
    test::TempDir dir;
};

// The settings command downloads PIVO.XML into Rozpisky.cfg and stores the driver ID R07 in
// Rozpisky.ini; the upload that follows uses both.
TEST_F(TransferCommands, SettingsThenUploadSendEveryCompanyFile) {
    server.offer("PIVO.XML", kSettings);
    const ToolRun settings = runTool(dir, {"settings", "Pivovar", "R07"});
    ASSERT_EQ(settings.exitCode, 0) << settings.out << settings.err;
    EXPECT_NE(settings.out.find("Nastavení bylo načteno."), std::string::npos) << settings.out;
    EXPECT_NE(test::TempDir::read(dir.file("Rozpisky.cfg")).find("<PoOdeslaniUzavrit>FALSE"), std::string::npos);
    EXPECT_EQ(IniFile(dir.file("Rozpisky.ini")).readString("Connect", "IDRidice", ""), "R07");

    {
        // The block ends the RouteTables object's lifetime before the tool process opens the same
        // table files.
        test::RouteTables route(dir);
        test::fillSampleRoute(route);
    }
    const ToolRun upload = runTool(dir, {"upload"});
    ASSERT_EQ(upload.exitCode, 0) << upload.out << upload.err;
    EXPECT_NE(upload.out.find("Všechny rozpisky byly odeslány."), std::string::npos) << upload.out;
    // One file per configured company, named Rozp, the route number 12345, then that company's
    // suffix.
    ASSERT_EQ(server.inboxNames(), (std::vector<std::string>{"Rozp12345.XP2", "Rozp12345.XPR"}));
    const std::string sent = test::TempDir::read(server.inbox() / "Rozp12345.XPR");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(sent.data(), sent.size()));
    EXPECT_STREQ(
        doc.child("Transfer").child("Rozpisky").child("Rozpiska").child("HlavickaRozpisky").child_value("IDRidice"),
        "R07");

    dbf::Table rozpiska((dir.file("DBRozpiska.dbf")).string());
    rozpiska.open();
    EXPECT_TRUE(rozpiska.asBoolean("Odeslano"));
    dbf::Table doklad((dir.file("DBDoklad.dbf")).string());
    doklad.open();
    EXPECT_FALSE(doklad.asBoolean("Uzavren")); // the settings turned closing off
}

TEST_F(TransferCommands, FailuresGiveExitCodeOne) {
    // The server offers no PIVO.XML here, so the download reads 0 bytes and the command fails with
    // exit 1.
    const ToolRun notFound = runTool(dir, {"settings", "Pivovar", "R07"});
    EXPECT_EQ(notFound.exitCode, 1);
    EXPECT_NE(notFound.out.find("Načteno 0 bytů. (Soubor nenalezen)"), std::string::npos) << notFound.out;

    {
        test::RouteTables route(dir);
        test::fillSampleRoute(route);
    }
    // Writes directly what a successful settings command would leave, but with a password the
    // server refuses.
    dir.write("Rozpisky.cfg", kSettings);
    dir.write("Rozpisky.ini", "[Connect]\nFirma=Pivovar\nIDRidice=R07\nHeslo=spatne\n");
    const ToolRun refused = runTool(dir, {"upload"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Chybné jméno, nebo heslo."), std::string::npos) << refused.err;
    EXPECT_TRUE(server.inboxNames().empty());
    const std::string eventLog = test::TempDir::read(dir.file("Rozpisky.Log"));
    EXPECT_NE(eventLog.find(" - Chybne jmeno nebo heslo."), std::string::npos) << eventLog;
    EXPECT_NE(eventLog.find(" - Odeslani ukonceno."), std::string::npos) << eventLog;
    // The refused password must not reach the event log.
    EXPECT_EQ(eventLog.find("spatne"), std::string::npos) << eventLog;

    // Without the driver ID the arguments are incomplete, so the command ends with the usage exit
    // code 2.
    EXPECT_EQ(runTool(dir, {"settings", "Pivovar"}).exitCode, 2);
}

TEST_F(TransferCommands, IncompleteSettingsFileFailsWithTheReason) {
    // A server that announces 100 bytes, sends 30 and closes the connection.
    using namespace std::string_literals;
    // The first two requests are answered with "0" and the third announces 100 bytes; after 200 ms
    // only 30 bytes follow and the script returns, giving the 30/100 in the expected message.
    test::ScriptedPeer peer([](Socket& s) {
        test::ScriptedPeer::receive(s);
        test::ScriptedPeer::send(s, "0\0"s);
        test::ScriptedPeer::receive(s);
        test::ScriptedPeer::send(s, "0\0"s);
        test::ScriptedPeer::receive(s);
        test::ScriptedPeer::send(s, "100\0"s);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        test::ScriptedPeer::send(s, std::string(30, 'x'));
    });
    // Replaces the fixture's preset so the tool connects to the scripted peer instead of the test
    // server.
    dir.write("Predvolby.ini", "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(peer.port()) +
                                   "\nUzivatel=ridic\nHeslo=heslo\nSouborNastaveni=PIVO\n");
    const ToolRun run = runTool(dir, {"settings", "Pivovar", "R07"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Nastavení nebylo načteno celé. Načteno: 30/100 bajtů."), std::string::npos) << run.err;
    // A partial download must not leave a settings file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Rozpisky.cfg")));
    const std::string eventLog = test::TempDir::read(dir.file("Rozpisky.Log"));
    EXPECT_NE(eventLog.find(" - Nastaveni nebylo nacteno cele."), std::string::npos) << eventLog;
}

} // namespace
} // namespace rozpisky
