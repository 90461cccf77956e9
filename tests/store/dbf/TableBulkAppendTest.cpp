// Bulk append of a table written from scratch: the same file as posting record by record, written in a few large
// writes, whole after every flush, and a failed block write reported.
#include "DbfTestTables.h"
#include "TempDir.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/FaultInjection.h"
#include "store/dbf/RollbackJournal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace rozpisky::dbf {
namespace {

using rozpisky::test::TempDir;
using test::appendRow;
using test::rowFields;
using test::walk;

class TableBulkAppend : public ::testing::Test {
protected:
    void SetUp() override { FaultInjection::reset(); }
    void TearDown() override { FaultInjection::reset(); }

    // The bytes of a new table of rowFields() after `work`, with or without bulk append, and the file operations
    // the work made (from the end of opening to the end of the bulk append or the last post).
    std::string written(const std::string& name, bool bulk, const std::function<void(Table&)>& work,
                        std::uint64_t* operations = nullptr) {
        const std::string path = dir.file(name).string();
        Table::create(path, rowFields());
        Table t(path);
        t.setAutoFlush(false);
        t.open();
        const std::uint64_t before = FaultInjection::count();
        if (bulk)
            t.setBulkAppend(true);
        work(t);
        if (bulk)
            t.setBulkAppend(false);
        if (operations)
            *operations = FaultInjection::count() - before;
        t.close();
        return TempDir::read(path);
    }

    TempDir dir;
};

void appendRows(Table& t, int from, int to) {
    for (int i = from; i <= to; ++i)
        appendRow(t, i, 1000 + i % 7, 1, "K" + std::to_string(i));
}

// A record of rowFields() is 69 bytes (flag 1 + 6 + 10 + 4 + 3 + 5 + 2 + 6 + 32). A block is written once 1,048,576
// pending bytes are reached: at the 15,197th pending record (15,197 x 69 = 1,048,593). So 40,000 records take two
// block writes (after records 15,197 and 30,394), then one write of the last 9,606 records with the end-of-file
// byte and one of the header's first 12 bytes: 4 writes, no sync.
TEST_F(TableBulkAppend, WritesTheSameFileAsPostingRecordByRecordInAFewWrites) {
    struct Case {
        int records;
        std::uint64_t writes;
    };
    for (const Case c : {Case{0, 0}, Case{1, 2}, Case{15197, 3}, Case{40000, 4}}) {
        const auto work = [&c](Table& t) { appendRows(t, 1, c.records); };
        std::uint64_t writes = 0;
        const std::string bulk = written("bulk.dbf", true, work, &writes);
        const std::string single = written("single.dbf", false, work);
        EXPECT_EQ(bulk, single) << c.records << " records";
        EXPECT_EQ(writes, c.writes) << c.records << " records";
    }
}

// Edits, deletions and flushes in the middle of a bulk append: every flushed state is a whole file another opener
// reads, and the end result is the file posting record by record gives.
TEST_F(TableBulkAppend, EditsDeletionsAndFlushesInBetweenKeepTheFileWhole) {
    std::vector<std::string> seenAtFlush;
    const auto work = [this, &seenAtFlush](Table& t) {
        appendRows(t, 1, 20000); // one block written, 4,803 records pending
        t.flush();
        if (t.bulkAppend()) {
            Table reader(t.path());
            reader.open();
            seenAtFlush.push_back(std::to_string(reader.physicalCount()) + " " + reader.asString("Kod"));
        }
        appendRows(t, 20001, 20010);
        t.first();
        t.edit(); // record 1, long written; the 10 pending records go first
        t.setString("Kod", "PRVNI");
        t.post();
        appendRows(t, 20011, 20012);
        t.last();
        t.deleteRecord(); // record 20012, still pending until the deletion writes it
        appendRows(t, 20013, 20013);
    };
    const std::string bulk = written("bulk.dbf", true, work);
    const std::string single = written("single.dbf", false, work);
    EXPECT_EQ(bulk, single);
    EXPECT_EQ(seenAtFlush, std::vector<std::string>{"20000 K1"});

    Table t(dir.file("bulk.dbf").string());
    t.open();
    EXPECT_EQ(t.physicalCount(), 20013);
    EXPECT_EQ(t.recordCount(), 20012);
    const std::vector<std::string> kody = walk(t, "Kod");
    EXPECT_EQ(kody.front(), "PRVNI");
    EXPECT_EQ(kody[20010], "K20011");
    EXPECT_EQ(kody.back(), "K20013");
}

TEST_F(TableBulkAppend, AFailedBlockWriteIsReportedAndTransactionsAreRefused) {
    const std::string path = dir.file("t.dbf").string();
    Table::create(path, rowFields());
    Table t(path);
    t.open();
    t.setBulkAppend(true);
    appendRows(t, 1, 15196); // one record short of a block: nothing written yet
    FaultInjection::failAt(FaultInjection::count() + 1, ENOSPC);
    EXPECT_THROW(appendRows(t, 15197, 15197), DbfError);
    FaultInjection::reset();

    RollbackJournal journal(dir.file("t.jnl").string());
    EXPECT_THROW(t.joinTransaction(&journal), DbfError);
    t.setBulkAppend(false); // the block and the rest go now
    t.close();
    t.open();
    EXPECT_EQ(t.physicalCount(), 15197);

    Table closed(path);
    EXPECT_THROW(closed.setBulkAppend(true), DbfError);
}

} // namespace
} // namespace rozpisky::dbf
