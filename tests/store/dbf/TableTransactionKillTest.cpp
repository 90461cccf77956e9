// A packaging return killed at every file operation, then recovered as the start-up does: all three tables are
// either wholly before or wholly after; torn journals and a recovery that is itself killed.
#include "ReturnTables.h"
#include "TempDir.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/FaultInjection.h"
#include "store/dbf/RollbackJournal.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace rozpisky::dbf {
namespace {

namespace fs = std::filesystem;
using rozpisky::test::TempDir;
using test::ReturnTables;
using Files = std::map<std::string, std::string>;

// Runs `work` in a child process that is killed just before its file operation `killAt` (0: never). Returns
// "killed", "exit 0" or "exit N".
std::string runChild(std::uint64_t killAt, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        FaultInjection::reset();
        FaultInjection::killAt(killAt);
        try {
            work();
        } catch (...) {
            ::_exit(3);
        }
        ::_exit(0);
    }
    if (child < 0)
        return "fork failed";
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "wait failed";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGKILL ? "killed" : "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
}

void committedReturn(const fs::path& folder) {
    ReturnTables t(folder);
    t.open();
    TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
    t.vratit();
    tx.commit();
}

// The four files before and after a committed return, and the operations it makes.
struct Outcomes {
    Files before;
    Files after;
    std::uint64_t operations = 0;
};

Outcomes outcomesOfAReturn() {
    TempDir dir;
    ReturnTables::create(dir.path());
    Outcomes o;
    o.before = ReturnTables::files(dir.path());
    FaultInjection::reset();
    committedReturn(dir.path());
    o.operations = FaultInjection::count();
    FaultInjection::reset();
    o.after = ReturnTables::files(dir.path());
    return o;
}

TEST(TableTransactionKill, KilledAtEveryOperationTheTablesAreWhollyBeforeOrWhollyAfter) {
    const Outcomes o = outcomesOfAReturn();
    ASSERT_NE(o.before, o.after);
    // Worked out in docs/crash-safety.md ("a packaging return"): journal creation 3; four write steps on three
    // tables, each a journal append + sync and then the file's writes: delete 2+2, append 2+2, account 2+2,
    // document 2+2 (memo) and 2+2 (record); commit: 4 file syncs, the removal, the folder sync. 3+20+6 = 29.
    // No post inside the transaction flushes its table.
    ASSERT_EQ(o.operations, 29u);
    std::string sequence; // b = before, a = after, one letter per kill point
    for (std::uint64_t n = 1; n <= o.operations; ++n) {
        SCOPED_TRACE("killed before operation " + std::to_string(n) + " of " + std::to_string(o.operations));
        TempDir dir;
        ReturnTables::create(dir.path());
        ASSERT_EQ(runChild(n, [&] { committedReturn(dir.path()); }), "killed");
        // The start-up: recover, then open. Every third folder is moved first (a program folder copied elsewhere
        // is recovered in its new place).
        fs::path folder = dir.path();
        if (n % 3 == 0) {
            fs::rename(dir.path(), dir.path().string() + "-moved");
            folder = dir.path().string() + "-moved";
        }
        RollbackJournal::recover((folder / "Rozpisky.jnl").string());
        EXPECT_FALSE(fs::exists(folder / "Rozpisky.jnl"));
        const Files now = ReturnTables::files(folder);
        if (now == o.before)
            sequence += 'b';
        else if (now == o.after)
            sequence += 'a';
        else
            sequence += '?';
        ReturnTables t(folder);
        t.open();
        EXPECT_EQ(t.disagreement(), "");
        if (folder != dir.path()) {
            for (Table* table : t.all())
                table->close();
            fs::rename(folder, dir.path());
        }
    }
    // Before until the journal's removal, after from then on; never a mixture.
    EXPECT_EQ(sequence.find('?'), std::string::npos) << sequence;
    EXPECT_EQ(sequence.front(), 'b') << sequence;
    EXPECT_EQ(sequence.back(), 'a') << sequence;
    EXPECT_EQ(sequence.find("ab"), std::string::npos) << sequence;
    // A child that is not killed commits.
    TempDir dir;
    ReturnTables::create(dir.path());
    EXPECT_EQ(runChild(0, [&] { committedReturn(dir.path()); }), "exit 0");
    EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), o.after), "");
}

// A folder as a kill just before the commit leaves it: every table written, the complete journal on disk.
// Returns the journal's bytes.
std::string killedBeforeCommit(const fs::path& folder, const Outcomes& o) {
    ReturnTables::create(folder);
    // The last operations of a return are: sync of each of the 4 changed files, the journal's removal, the
    // directory sync. Killed before the first of those syncs, every write has been made.
    const std::uint64_t firstCommitSync = o.operations - 5;
    if (runChild(firstCommitSync, [&] { committedReturn(folder); }) != "killed")
        return {};
    return TempDir::read(folder / "Rozpisky.jnl");
}

TEST(TableTransactionKill, ATornJournalTailIsIgnoredAndTheValidRecordsRollBack) {
    const Outcomes o = outcomesOfAReturn();
    std::string journal;
    {
        TempDir probe;
        journal = killedBeforeCommit(probe.path(), o);
        ASSERT_FALSE(journal.empty());
        // The tables hold every change of the return: the journal is what takes them back.
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(probe.path()), o.after), "");
    }
    // A record starts with its type and a payload length; see docs/crash-safety.md.
    std::string runsPastTheEnd = "I";
    runsPastTheEnd += std::string("\xFF\x00\x00\x00", 4);
    std::string badChecksum = "I";
    badChecksum += std::string("\x0C\x00\x00\x00", 4) + std::string(12, 'x') + "\x01\x02\x03\x04";
    struct Tail {
        const char* name;
        std::string bytes;
    };
    const std::vector<Tail> tails = {
        {"nothing", ""},
        {"half a record head", "I\x10"},
        {"a length running past the end", runsPastTheEnd},
        {"a whole record with a wrong checksum", badChecksum},
        {"a block of zeros", std::string(512, '\0')},
        {"the last record again, cut short", journal.substr(journal.size() - 20, 12)},
    };
    for (const Tail& tail : tails) {
        SCOPED_TRACE(tail.name);
        TempDir dir;
        ASSERT_FALSE(killedBeforeCommit(dir.path(), o).empty());
        std::string torn = TempDir::read(dir.path() / "Rozpisky.jnl") + tail.bytes;
        dir.write("Rozpisky.jnl", torn);
        const RollbackJournal::Recovery r = RollbackJournal::recover((dir.path() / "Rozpisky.jnl").string());
        EXPECT_TRUE(r.headerValid);
        EXPECT_EQ(r.files, 4);
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), o.before), "");
        EXPECT_FALSE(fs::exists(dir.path() / "Rozpisky.jnl"));
    }
}

TEST(TableTransactionKill, AJournalCutAnywhereNeverDamagesTablesItDidNotCover) {
    // A power loss can keep any prefix of the journal's last, unsynced write; the tables then hold only what the
    // synced records cover. With untouched tables, every prefix (header torn included) must leave them as they are.
    const Outcomes o = outcomesOfAReturn();
    TempDir probe;
    const std::string journal = killedBeforeCommit(probe.path(), o);
    ASSERT_GT(journal.size(), 24u);
    for (std::size_t cut = 0; cut <= journal.size(); cut += (cut < 40 ? 1 : 11)) {
        SCOPED_TRACE("journal cut to " + std::to_string(cut) + " bytes");
        TempDir dir;
        ReturnTables::create(dir.path());
        dir.write("Rozpisky.jnl", journal.substr(0, cut));
        const RollbackJournal::Recovery r = RollbackJournal::recover((dir.path() / "Rozpisky.jnl").string());
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.headerValid, cut >= 24);
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), o.before), "");
        EXPECT_FALSE(fs::exists(dir.path() / "Rozpisky.jnl"));
    }
}

TEST(TableTransactionKill, ARecoveryKilledAtEveryOperationIsFinishedByTheNextStart) {
    const Outcomes o = outcomesOfAReturn();
    std::uint64_t recoveryOperations = 0;
    {
        TempDir dir;
        ASSERT_FALSE(killedBeforeCommit(dir.path(), o).empty());
        FaultInjection::reset();
        RollbackJournal::recover((dir.path() / "Rozpisky.jnl").string());
        recoveryOperations = FaultInjection::count();
        FaultInjection::reset();
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), o.before), "");
    }
    // Radky.dbf 3 images + truncate + sync, Konto.dbf 2 + sync, Doklad.dbt 1 + truncate + sync, Doklad.dbf
    // 2 + sync, the removal, the folder sync: 5 + 3 + 3 + 3 + 2 = 16.
    ASSERT_EQ(recoveryOperations, 16u);
    for (std::uint64_t n = 1; n <= recoveryOperations; ++n) {
        SCOPED_TRACE("recovery killed before operation " + std::to_string(n));
        TempDir dir;
        ASSERT_FALSE(killedBeforeCommit(dir.path(), o).empty());
        const std::string journal = (dir.path() / "Rozpisky.jnl").string();
        EXPECT_EQ(runChild(n, [&] { RollbackJournal::recover(journal); }), "killed");
        RollbackJournal::recover(journal);
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), o.before), "");
        EXPECT_FALSE(fs::exists(journal));
    }
}

} // namespace
} // namespace rozpisky::dbf
