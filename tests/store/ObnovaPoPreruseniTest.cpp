// The start-up's first step over a real program folder: an operation killed half-way is rolled back before the
// tables open, with one event-log line.
#include "store/Tabulky.h"
#include "store/dbf/TableTransaction.h"

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace rozpisky;
using rozpisky::test::RecordingLog;
using rozpisky::test::ScriptedDialogs;
using rozpisky::test::TempDir;

namespace {

std::string journalLine(const RecordingLog& log) {
    std::string found;
    for (const std::string& line : log.lines)
        if (line.find("zurnal") != std::string::npos)
            found += line + "\n";
    return found;
}

// The day's tables with document 7 (Celkem 100.00) and no returned packaging.
void prepare(const std::filesystem::path& folder) {
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky t(folder, konfigurace, log, dialogs);
    t.VytvoritDbfSoubory(false);
    t.DBDoklad.append();
    t.DBDoklad.setInteger("CisloDokl", 7);
    t.DBDoklad.setFloat("Celkem", 100.0);
    t.DBDoklad.post();
}

// A child changes document 7 (Celkem 250.00) and adds a returned-packaging row inside a transaction, then is
// killed before the commit. Returns how the child ended.
std::string killedInsideATransaction(const std::filesystem::path& folder) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            Konfigurace konfigurace;
            RecordingLog log;
            ScriptedDialogs dialogs;
            Tabulky t(folder, konfigurace, log, dialogs);
            t.VytvoritDbfSoubory(false);
            dbf::TableTransaction tx(t.cestaZurnalu(), {&t.DBDoklad, &t.DBVraceneObaly});
            t.DBVraceneObaly.append();
            t.DBVraceneObaly.setInteger("CisloDokl", 7);
            t.DBVraceneObaly.setString("Kod", "KEG");
            t.DBVraceneObaly.post();
            t.DBDoklad.first();
            t.DBDoklad.edit();
            t.DBDoklad.setFloat("Celkem", 250.0);
            t.DBDoklad.post();
            ::raise(SIGKILL); // inside the transaction's scope: no rollback runs
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        }
        ::_exit(3);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return "no child";
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "killed" : "exit " + std::to_string(status);
}

TEST(ObnovaPoPreruseni, AKilledOperationIsRolledBackBeforeTheTablesOpen) {
    TempDir dir;
    prepare(dir.path());
    ASSERT_EQ(killedInsideATransaction(dir.path()), "killed");
    ASSERT_TRUE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));

    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky t(dir.path(), konfigurace, log, dialogs);
    t.VytvoritDbfSoubory(false);
    EXPECT_EQ(journalLine(log), "Nedokoncena operace vracena zpet podle zurnalu: obnoveno souboru 2, useku 4.\n");
    // Useku: DBVraceneObaly's end-of-file byte and header bytes 0-11; DBDoklad's record and header bytes 0-11.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));
    EXPECT_EQ(t.DBVraceneObaly.physicalCount(), 0);
    t.DBDoklad.first();
    EXPECT_DOUBLE_EQ(t.DBDoklad.asFloat("Celkem"), 100.0);
    EXPECT_EQ(t.DBDoklad.physicalCount(), 1);

    // The next start finds nothing to do and says nothing about it.
    RecordingLog again;
    Tabulky t2(dir.path(), konfigurace, again, dialogs);
    t.DBDoklad.close();
    t.DBVraceneObaly.close();
    t2.ObnovitPoPreruseni();
    EXPECT_EQ(journalLine(again), "");
}

TEST(ObnovaPoPreruseni, AJournalTornBeforeItsFirstRecordIsRemovedWithoutTouchingTables) {
    TempDir dir;
    prepare(dir.path());
    const std::string doklad = TempDir::read(dir.path() / "DBDoklad.dbf");
    dir.write(Tabulky::kZurnal, "RZJOURNL\x01"); // killed while writing the header
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky t(dir.path(), konfigurace, log, dialogs);
    t.VytvoritDbfSoubory(false);
    EXPECT_EQ(journalLine(log), "Nalezen zurnal nedokoncene operace bez zmen v tabulkach, smazan.\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));
    t.DBDoklad.close();
    EXPECT_EQ(TempDir::read(dir.path() / "DBDoklad.dbf"), doklad);
}

// The real program's start-up (rozpisky-tool start) recovers too, and the test hook's environment variables reach a
// child process.
TEST(ObnovaPoPreruseni, TheToolsStartUpRecoversAndTheFaultVariablesReachIt) {
    TempDir dir;
    prepare(dir.path());
    ASSERT_EQ(killedInsideATransaction(dir.path()), "killed");
    const test::ToolRun start = test::runToolIn(dir, "start");
    EXPECT_EQ(start.exitCode, 0) << start.err;
    const std::string log = TempDir::read(dir.path() / "Rozpisky.Log");
    EXPECT_NE(log.find("Nedokoncena operace vracena zpet podle zurnalu: obnoveno souboru 2, useku 4."),
              std::string::npos)
        << log;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / Tabulky::kZurnal));
    const test::ToolRun dump = test::runToolIn(dir, "dump DBDoklad");
    // Document 7's line: CisloDokl 7, then JeDobropis F and Celkem 100 (250 was never committed).
    EXPECT_NE(dump.out.find(",7,,,,,F,100,"), std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.find(",250"), std::string::npos) << dump.out;

    TempDir counted;
    const std::string countFile = (counted.path().parent_path() / (counted.path().filename().string() + ".n")).string();
    ::setenv("ROZPISKY_FAULT_COUNT_FILE", countFile.c_str(), 1);
    const test::ToolRun fresh = test::runToolIn(counted, "start");
    ::unsetenv("ROZPISKY_FAULT_COUNT_FILE");
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    const std::string count = TempDir::read(countFile);
    std::filesystem::remove(countFile);
    EXPECT_GT(std::stoi(count), 9) << count; // nine table files created, each written and synced

    TempDir full;
    ::setenv("ROZPISKY_FAULT_FAIL_AT", "1", 1);
    ::setenv("ROZPISKY_FAULT_ERRNO", "ENOSPC", 1);
    const test::ToolRun failed = test::runToolIn(full, "start");
    ::unsetenv("ROZPISKY_FAULT_FAIL_AT");
    ::unsetenv("ROZPISKY_FAULT_ERRNO");
    EXPECT_NE(failed.err.find(std::strerror(ENOSPC)), std::string::npos) << failed.err;
}

} // namespace
