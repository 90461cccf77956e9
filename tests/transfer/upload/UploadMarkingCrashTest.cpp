// rozpisky-tool upload killed at every file operation, or failing at one, against the real rozpisky-server: after
// the next start the route sheet is either marked sent with every document closed, or neither.
#include "ExpectedUpload.h"
#include "RouteTables.h"
#include "TestServer.h"
#include "ToolRun.h"

#include "platform/ServiceTextHash.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>

namespace rozpisky {
namespace {

using test::TempDir;
using test::ToolRun;

// Runs rozpisky-tool upload over `dir` with extra environment variables ("NAME=value ..." for the shell).
ToolRun uploadWithEnv(const TempDir& dir, const std::string& env) {
    const auto errFile = dir.path().parent_path() / (dir.path().filename().string() + ".err");
    const std::string command = "env " + env + " '" + ROZPISKY_BIN_DIR + "/rozpisky-tool' --dir '" +
                                dir.path().string() + "' upload >/dev/null 2>'" + errFile.string() + "'";
    const int status = std::system(command.c_str());
    std::string err = TempDir::read(errFile);
    std::filesystem::remove(errFile);
    if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL))
        return {-SIGKILL, "", err};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err};
}

// The marking as the files hold it: Odeslano of the route sheet and how many of the documents are closed.
struct Marking {
    bool odeslano = false;
    int closed = 0;
    int documents = 0;

    explicit Marking(const TempDir& dir) {
        dbf::Table rozpiska(dir.file("DBRozpiska.dbf").string());
        rozpiska.open();
        odeslano = rozpiska.asBoolean("Odeslano");
        dbf::Table doklad(dir.file("DBDoklad.dbf").string());
        doklad.open();
        for (doklad.first(); !doklad.eof(); doklad.next()) {
            ++documents;
            closed += doklad.asBoolean("Uzavren") ? 1 : 0;
        }
    }
    bool all() const { return odeslano && closed == documents; }
    bool none() const { return !odeslano && closed == 0; }
};

const std::string kSettings = "<Nastaveni>\n  <Firmy>\n    <Firma>\n      <ID>1</ID>\n"
                              "      <PriponaOdeslaneRozpisky>XPR</PriponaOdeslaneRozpisky>\n    </Firma>\n"
                              "    <Firma>\n      <ID>2</ID>\n"
                              "      <PriponaOdeslaneRozpisky>XP2</PriponaOdeslaneRozpisky>\n    </Firma>\n"
                              "  </Firmy>\n  <PoOdeslaniUzavrit>TRUE</PoOdeslaniUzavrit>\n</Nastaveni>\n";

// A program folder with settings downloaded from the server (closing after upload on) and the sample route of
// five open documents, none sent.
class UploadMarkingCrash : public testing::Test {
protected:
    UploadMarkingCrash() {
        base.write("Predvolby.ini",
                   "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(server.port()) +
                       "\nUzivatel=ridic\nHeslo=heslo\nSouborNastaveni=PIVO\n[Servis]\nFirma=" +
                       ServiceTextHash::makeWithSalt("Servis", "sul1") +
                       "\nIDRidice=" + ServiceTextHash::makeWithSalt("0000", "sul2") + "\n");
        server.offer("PIVO.XML", kSettings);
        const ToolRun settings = test::runToolIn(base, "settings Pivovar R07");
        EXPECT_EQ(settings.exitCode, 0) << settings.out << settings.err;
        test::RouteTables route(base);
        test::fillSampleRoute(route);
    }

    // The number of file operations of an uninterrupted upload, which must mark everything.
    long long operations() {
        TempDir probe;
        TempDir::copyFiles(base.path(), probe.path());
        const auto countFile = probe.path().parent_path() / (probe.path().filename().string() + ".count");
        const ToolRun run = uploadWithEnv(probe, "ROZPISKY_FAULT_COUNT_FILE='" + countFile.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const Marking marked(probe);
        EXPECT_TRUE(marked.all()) << marked.odeslano << " " << marked.closed << "/" << marked.documents;
        EXPECT_EQ(marked.documents, 5);
        const std::string text = TempDir::read(countFile);
        std::filesystem::remove(countFile);
        return std::stoll(text);
    }

    test::TestServer server;
    TempDir base;
};

TEST_F(UploadMarkingCrash, KilledUploadMarksEverythingOrNothing) {
    const long long total = operations();
    ASSERT_GT(total, 10);
    int killed = 0;
    int killedMarked = 0;
    int killedUnmarked = 0;
    for (long long n = 1; n <= total; ++n) {
        TempDir run;
        TempDir::copyFiles(base.path(), run.path());
        const ToolRun upload = uploadWithEnv(run, "ROZPISKY_FAULT_KILL_AT=" + std::to_string(n));
        const ToolRun start = test::runToolIn(run, "list");
        const std::string where = "killed at " + std::to_string(n) + " of " + std::to_string(total);
        ASSERT_EQ(start.exitCode, 0) << where << ": " << start.err;
        EXPECT_FALSE(std::filesystem::exists(run.file("Rozpisky.jnl"))) << where;
        const Marking after(run);
        EXPECT_TRUE(after.all() || after.none())
            << where << ": Odeslano " << after.odeslano << ", closed " << after.closed << "/" << after.documents;
        if (upload.exitCode == 0) {
            EXPECT_TRUE(after.all()) << where;
        } else {
            EXPECT_EQ(upload.exitCode, -SIGKILL) << where << ": " << upload.err;
            ++killed;
            killedMarked += after.all() ? 1 : 0;
            killedUnmarked += after.none() ? 1 : 0;
        }
    }
    EXPECT_GT(killed, 10);
    EXPECT_GT(killedUnmarked, 0);
    EXPECT_GT(killedMarked, 0); // killed after the marking became permanent (journal removal, shutdown)
}

// A write that fails at any point: exit 0 only with everything marked; a failure report (exit 1) with the files
// exactly as they were for the marking.
TEST_F(UploadMarkingCrash, FailedWriteLeavesTheMarkingUndone) {
    const long long total = operations();
    int failures = 0;
    for (long long n = 1; n <= total; ++n) {
        TempDir run;
        TempDir::copyFiles(base.path(), run.path());
        const ToolRun upload = uploadWithEnv(run, "ROZPISKY_FAULT_FAIL_AT=" + std::to_string(n));
        const std::string where = "failing operation " + std::to_string(n) + " of " + std::to_string(total);
        const Marking after(run);
        if (upload.exitCode == 0) {
            EXPECT_TRUE(after.all()) << where;
            continue;
        }
        ++failures;
        EXPECT_EQ(upload.exitCode, 1) << where << ": " << upload.err;
        EXPECT_TRUE(after.none()) << where << ": Odeslano " << after.odeslano << ", closed " << after.closed;
        EXPECT_FALSE(std::filesystem::exists(run.file("Rozpisky.jnl"))) << where;
    }
    EXPECT_GT(failures, 10);
}

} // namespace
} // namespace rozpisky
