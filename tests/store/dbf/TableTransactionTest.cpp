// Transactions over several tables in one process: commit, rollback on an exception, and a write error at every
// file operation of a packaging return, checked on disk and in the open tables.
#include "DbfTestTables.h"
#include "ReturnTables.h"
#include "TempDir.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/FaultInjection.h"
#include "store/dbf/RollbackJournal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace rozpisky::dbf {
namespace {

using rozpisky::test::TempDir;
using test::ReturnTables;

class TableTransactionTest : public ::testing::Test {
protected:
    void SetUp() override { FaultInjection::reset(); }
    void TearDown() override { FaultInjection::reset(); }
};

// The file operations of one committed return, counted on a fresh folder.
std::uint64_t operationsOfAReturn() {
    TempDir dir;
    ReturnTables::create(dir.path());
    ReturnTables t(dir.path());
    t.open();
    FaultInjection::reset();
    TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
    t.vratit();
    tx.commit();
    const std::uint64_t n = FaultInjection::count();
    FaultInjection::reset();
    return n;
}

TEST_F(TableTransactionTest, ACommittedReturnIsStoredWholeAndLeavesNoJournal) {
    TempDir dir;
    ReturnTables::create(dir.path());
    ReturnTables t(dir.path());
    t.open();
    t.konto.last(); // a position that the commit must not disturb
    {
        TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
        t.vratit();
        EXPECT_TRUE(std::filesystem::exists(t.journal())); // the originals are on disk while the return runs
        tx.commit();
        EXPECT_FALSE(tx.active());
    }
    EXPECT_FALSE(std::filesystem::exists(t.journal()));
    EXPECT_FALSE(t.doklad.inTransaction());

    ReturnTables reread(dir.path());
    reread.open();
    EXPECT_EQ(reread.disagreement(), "");
    reread.doklad.first();
    EXPECT_DOUBLE_EQ(reread.doklad.asFloat("ZaObaly"), 530.0);
    EXPECT_EQ(reread.doklad.asString("Poznamka"), "vraceno KEG");
    EXPECT_EQ(reread.radky.recordCount(), 2); // PET and KEG; CAN deleted
    EXPECT_EQ(reread.radky.physicalCount(), 3);
    EXPECT_EQ(reread.content(), t.content()); // what the open tables show is what the files hold
}

TEST_F(TableTransactionTest, LeavingWithoutCommitRestoresFilesRecordsAndPositions) {
    TempDir dir;
    ReturnTables::create(dir.path());
    const auto before = ReturnTables::files(dir.path());
    ReturnTables t(dir.path());
    t.open();
    t.radky.addIndex("KOD", "Kod");
    t.radky.setIndex("KOD");
    const std::string shown = t.content();
    t.konto.last();
    const auto kontoAt = t.konto.recordNumber();
    // The document refuses its post half-way through the return: rows and account are already written.
    t.doklad.beforePost = [](Table& table) { throw DbfError(table.path(), "refused"); };
    try {
        TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
        t.vratit();
        tx.commit();
        FAIL() << "the refused post did not throw";
    } catch (const DbfError& e) {
        EXPECT_NE(std::string(e.what()).find("refused"), std::string::npos) << e.what();
    }
    t.doklad.beforePost = nullptr;

    EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), before), "");
    EXPECT_FALSE(std::filesystem::exists(t.journal()));
    EXPECT_EQ(t.konto.recordNumber(), kontoAt);
    EXPECT_EQ(t.doklad.state(), Table::State::Browse); // the refused edit is dropped
    EXPECT_EQ(t.content(), shown);
    EXPECT_EQ(t.radky.indexName(), "KOD");
    EXPECT_EQ(test::walk(t.radky, "Kod"), (std::vector<std::string>{"CAN", "PET"})); // the index was rebuilt

    // The tables go on working: the same return, committed, is stored once.
    TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
    t.vratit();
    tx.commit();
    EXPECT_EQ(t.disagreement(), "");
    t.radky.setIndex(""); // physical order, as the reread tables show it
    ReturnTables reread(dir.path());
    reread.open();
    EXPECT_EQ(reread.content(), t.content());
    EXPECT_EQ(reread.disagreement(), "");
}

TEST_F(TableTransactionTest, AWriteErrorAtAnyOperationFailsTheReturnAndChangesNothing) {
    const std::uint64_t total = operationsOfAReturn();
    ASSERT_GT(total, 10u); // journal header, records, table writes, syncs, removal
    for (std::uint64_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("write error at operation " + std::to_string(n) + " of " + std::to_string(total));
        TempDir dir;
        ReturnTables::create(dir.path());
        const auto before = ReturnTables::files(dir.path());
        ReturnTables t(dir.path());
        t.open();
        const std::string shown = t.content();
        const int error = n % 2 ? ENOSPC : EIO;
        FaultInjection::reset();
        FaultInjection::failAt(n, error);
        bool failed = false;
        try {
            TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
            t.vratit();
            tx.commit();
        } catch (const DbfError& e) {
            failed = true;
            EXPECT_NE(std::string(e.what()).find(std::strerror(error)), std::string::npos) << e.what();
        }
        FaultInjection::reset();
        if (!failed) {
            // Only the directory sync after the journal's removal may fail unnoticed: the return is stored then.
            EXPECT_EQ(n, total);
            EXPECT_EQ(t.disagreement(), "");
            EXPECT_NE(ReturnTables::differences(ReturnTables::files(dir.path()), before), "");
            continue;
        }
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), before), "");
        EXPECT_FALSE(std::filesystem::exists(t.journal()));
        for (Table* table : t.all())
            EXPECT_TRUE(table->isOpen());
        EXPECT_EQ(t.content(), shown);
        // A retry on the same open tables stores the return once.
        TableTransaction retry(t.journal(), {&t.doklad, &t.radky, &t.konto});
        t.vratit();
        retry.commit();
        ReturnTables reread(dir.path());
        reread.open();
        EXPECT_EQ(reread.content(), t.content());
        EXPECT_EQ(reread.disagreement(), "");
    }
}

TEST_F(TableTransactionTest, ADiskThatStaysBrokenLeavesTheJournalForTheStartUp) {
    const std::uint64_t total = operationsOfAReturn();
    int journalsLeft = 0;
    for (std::uint64_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("every operation fails from " + std::to_string(n) + " of " + std::to_string(total));
        TempDir dir;
        ReturnTables::create(dir.path());
        const auto before = ReturnTables::files(dir.path());
        ReturnTables t(dir.path());
        t.open();
        FaultInjection::reset();
        FaultInjection::failAt(n, EIO, true);
        bool failed = false;
        try {
            TableTransaction tx(t.journal(), {&t.doklad, &t.radky, &t.konto});
            t.vratit();
            tx.commit();
        } catch (const DbfError&) {
            failed = true;
        }
        FaultInjection::reset();
        if (!failed) { // as above: only the last directory sync
            EXPECT_EQ(n, total);
            EXPECT_EQ(t.disagreement(), "");
            continue;
        }
        if (std::filesystem::exists(t.journal())) {
            ++journalsLeft;
            // Changed tables are closed rather than showing records their files may not hold.
            EXPECT_FALSE(t.radky.isOpen());
            EXPECT_THROW(TableTransaction(t.journal(), {&t.konto}), DbfError);
        }
        for (Table* table : t.all())
            table->close();
        const RollbackJournal::Recovery r = RollbackJournal::recover(t.journal());
        EXPECT_FALSE(std::filesystem::exists(t.journal()));
        EXPECT_EQ(ReturnTables::differences(ReturnTables::files(dir.path()), before), "")
            << "found journal " << r.found;
    }
    EXPECT_GT(journalsLeft, 0);
}

TEST_F(TableTransactionTest, MisuseIsRefused) {
    TempDir dir;
    ReturnTables::create(dir.path());
    ReturnTables t(dir.path());
    t.radky.setExclusive(true);
    t.open();
    {
        TableTransaction tx(t.journal(), {&t.radky, &t.konto});
        EXPECT_THROW(TableTransaction(dir.file("other.jnl").string(), {&t.konto}), DbfError);
        t.radky.first();
        t.radky.deleteRecord();
        EXPECT_THROW(t.radky.pack(), DbfError); // a rewrite by rename cannot be journaled
        tx.commit();
        EXPECT_THROW(tx.commit(), DbfError);
    }
    t.radky.pack(); // allowed again after the transaction
    EXPECT_EQ(t.radky.physicalCount(), 1);

    // A journal left behind blocks new transactions until the start-up has recovered it.
    TempDir other;
    const std::string journal = other.write("Rozpisky.jnl", "RZJOURNL").string();
    EXPECT_THROW(TableTransaction(journal, {&t.doklad}), DbfError);
    EXPECT_FALSE(t.doklad.inTransaction());
}

TEST_F(TableTransactionTest, FaultsAreReadFromTheEnvironment) {
    struct Case {
        const char* failAt;
        const char* error;
        const char* onward;
        std::vector<bool> outcome; // operations 1..4: true = succeeds
        int expectedErrno;
    };
    const std::vector<Case> cases = {
        {"2", nullptr, nullptr, {true, false, true, true}, EIO},
        {"3", "ENOSPC", nullptr, {true, true, false, true}, ENOSPC},
        {"2", "28", "1", {true, false, false, false}, ENOSPC},
        {"", nullptr, nullptr, {true, true, true, true}, 0},
    };
    TempDir dir;
    const std::string path = dir.file("Konto.dbf").string();
    Table::create(path, {FieldDef::text("Kod", 10)});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ROZPISKY_FAULT_FAIL_AT=") + c.failAt);
        ::setenv("ROZPISKY_FAULT_FAIL_AT", c.failAt, 1);
        c.error ? ::setenv("ROZPISKY_FAULT_ERRNO", c.error, 1) : ::unsetenv("ROZPISKY_FAULT_ERRNO");
        c.onward ? ::setenv("ROZPISKY_FAULT_FAIL_ONWARD", c.onward, 1) : ::unsetenv("ROZPISKY_FAULT_FAIL_ONWARD");
        FaultInjection::reset();
        FaultInjection::configureFromEnvironment();
        Table t(path);
        t.setAutoFlush(false);
        t.open();
        for (std::size_t op = 0; op < c.outcome.size(); ++op) { // a flush is one operation
            try {
                t.flush();
                EXPECT_TRUE(c.outcome[op]) << "operation " << op + 1 << " succeeded";
            } catch (const DbfError& e) {
                EXPECT_FALSE(c.outcome[op]) << "operation " << op + 1 << ": " << e.what();
                EXPECT_NE(std::string(e.what()).find(std::strerror(c.expectedErrno)), std::string::npos);
            }
        }
    }
    ::setenv("ROZPISKY_FAULT_FAIL_AT", "two", 1);
    EXPECT_THROW(FaultInjection::configureFromEnvironment(), std::invalid_argument);
    ::setenv("ROZPISKY_FAULT_FAIL_AT", "1", 1);
    ::setenv("ROZPISKY_FAULT_ERRNO", "EWHAT", 1);
    EXPECT_THROW(FaultInjection::configureFromEnvironment(), std::invalid_argument);
    for (const char* name : {"ROZPISKY_FAULT_FAIL_AT", "ROZPISKY_FAULT_ERRNO", "ROZPISKY_FAULT_FAIL_ONWARD"})
        ::unsetenv(name);
    FaultInjection::configureFromEnvironment();
}

} // namespace
} // namespace rozpisky::dbf
