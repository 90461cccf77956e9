// Navigation, filters, indexes, bookmarks, the master link and the table events over real table files.
#include "DbfTestTables.h"
#include "TempDir.h"

#include "store/dbf/DbfError.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace rozpisky::dbf {
namespace {

using test::appendRow;
using test::rowFields;
using test::walk;
using Rows = std::vector<std::string>;

// `call` on the open table while it appends in bulk, then on the closed table: refused with DbfError both times.
// Leaves the table closed.
void expectRefusedWhileAppendingInBulkAndWhenClosed(Table& table, const std::function<void(Table&)>& call) {
    table.setBulkAppend(true);
    EXPECT_THROW(call(table), DbfError);
    table.setBulkAppend(false);
    table.close();
    EXPECT_THROW(call(table), DbfError);
}

class TableBehaviour : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.file("DBVraceneObaly.dbf").string();
        Table::create(path, rowFields());
        table.setPath(path);
        table.setAutoFlush(false);
        table.open();
    }

    rozpisky::test::TempDir dir;
    std::string path;
    Table table;
};

TEST_F(TableBehaviour, NavigationSetsEofAndBofAsADatasetDoes) {
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.bof());
    EXPECT_TRUE(table.isEmpty());
    EXPECT_FALSE(table.next());
    EXPECT_THROW(table.edit(), DbfError);
    EXPECT_EQ(table.asString("Kod"), ""); // no record: blank values

    for (int i = 1; i <= 3; ++i)
        appendRow(table, i, 100 + i, 1, "K" + std::to_string(i));
    table.first();
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    EXPECT_EQ(table.asInteger("Poradi"), 1);
    EXPECT_FALSE(table.prior());
    EXPECT_TRUE(table.bof());
    EXPECT_EQ(table.asInteger("Poradi"), 1);
    EXPECT_TRUE(table.next());
    EXPECT_FALSE(table.bof());
    EXPECT_TRUE(table.next());
    EXPECT_FALSE(table.next());
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(table.asInteger("Poradi"), 3); // stays on the last record
    table.last();
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.prior());
    EXPECT_EQ(table.asInteger("Poradi"), 2);
    EXPECT_EQ(walk(table, "Kod"), (Rows{"K1", "K2", "K3"}));
}

TEST_F(TableBehaviour, DeletedRecordsAreSkippedAndPackRemovesThem) {
    for (int i = 1; i <= 4; ++i)
        appendRow(table, i, 100, 1, "K" + std::to_string(i));
    table.first();
    table.next(); // K2
    table.deleteRecord();
    EXPECT_EQ(table.asString("Kod"), "K3"); // moves on to the next record
    table.last();
    table.deleteRecord();
    EXPECT_EQ(table.asString("Kod"), "K3"); // at the end it moves back
    EXPECT_TRUE(table.eof());
    EXPECT_EQ(walk(table, "Kod"), (Rows{"K1", "K3"}));
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(table.physicalCount(), 4);

    EXPECT_THROW(table.pack(), DbfError); // not exclusive
    table.close();
    table.setExclusive(true);
    table.open();
    EXPECT_EQ(walk(table, "Kod"), (Rows{"K1", "K3"})); // the deletion flags were written through
    table.pack();
    EXPECT_EQ(table.physicalCount(), 2);
    EXPECT_EQ(walk(table, "Kod"), (Rows{"K1", "K3"}));
    EXPECT_EQ(table.fileSize(), table.headerLength() + 2u * table.recordLength() + 1);
    EXPECT_EQ(table.headerRecordCount(), 2u);
    table.close();
    EXPECT_EQ(TableFile::probe(path).headerRecordCount, 2u);
}

TEST_F(TableBehaviour, FilterSelectsOneDocumentAndCountsOnlyItsRows) {
    appendRow(table, 1, 1234, 1, "A");
    appendRow(table, 2, 1235, 1, "B");
    appendRow(table, 3, 1234, 1, "C");
    appendRow(table, 4, 1234, 2, "\"quoted\"");
    table.setFilter("(CisloDokl = 1234) and (Rok = 2015) and (TypDokladu = 1) and (Sklad = 2) and (Prijem = 0)");
    EXPECT_EQ(table.recordCount(), 4); // not yet filtered
    table.setFiltered(true);
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(walk(table, "Kod"), (Rows{"A", "C", "\"quoted\""}));

    // A posted change that takes a row out of the filter is reflected at once.
    table.first();
    table.edit();
    table.setInteger("CisloDokl", 9);
    table.post();
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(walk(table, "Kod"), (Rows{"C", "\"quoted\""}));

    table.setFilter("(IDFirmy = 1) and (Kod = \"B\")");
    EXPECT_EQ(walk(table, "Kod"), (Rows{"B"}));
    table.setFilter("Poradi =4");
    EXPECT_EQ(walk(table, "Kod"), (Rows{"\"quoted\""}));
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 4);

    // A filter that does not compile, or is not a condition, is refused and the old one stays.
    EXPECT_THROW(table.setFilter("(Poradi = "), ExpressionError);
    EXPECT_THROW(table.setFilter("NoField = 1"), ExpressionError);
    EXPECT_THROW(table.setFilter("Poradi + 1"), DbfError);
    EXPECT_EQ(table.filter(), "Poradi =4");
}

TEST_F(TableBehaviour, FilterSetBeforeOpenAppliesAtOpen) {
    appendRow(table, 1, 5, 1, "A");
    appendRow(table, 2, 6, 1, "B");
    table.close();
    table.setFilter("CisloDokl = 6");
    table.setFiltered(true);
    table.open();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.asString("Kod"), "B");
}

struct IndexCase {
    const char* name;
    const char* key;
    Rows order; // Kod values in index order
};

TEST_F(TableBehaviour, IndexOrderFollowsKeysThroughAppendsAndEdits) {
    // (Poradi, IDFirmy, Kod) in physical order.
    appendRow(table, 10, 1, 2, "b");
    appendRow(table, 2, 1, 1, "C");
    appendRow(table, 10, 1, 1, "a");
    appendRow(table, 2, 1, 2, "B");
    appendRow(table, 10, 1, 1, "A"); // equal key "A" == "a": record order decides
    const IndexCase cases[] = {
        {"Kod", "Kod", {"a", "A", "b", "B", "C"}},
        {"Poradi", "Poradi", {"C", "B", "b", "a", "A"}},
        {"IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)", {"C", "a", "A", "B", "b"}},
        {"PoradiKod", "Str(Poradi)+';'+Kod", {"B", "C", "a", "A", "b"}},
    };
    for (const auto& c : cases) {
        table.addIndex(c.name, c.key);
        table.setIndex(c.name);
        EXPECT_EQ(table.indexName(), c.name);
        EXPECT_EQ(walk(table, "Kod"), c.order) << c.key;
    }

    // Kept current on append and on an edit that moves a record.
    table.setIndex("Poradi");
    appendRow(table, 5, 1, 1, "new");
    EXPECT_EQ(table.asString("Kod"), "new");
    EXPECT_TRUE(table.next()); // the position follows the index: after 5 comes 10
    EXPECT_EQ(table.asInteger("Poradi"), 10);
    table.first(); // "C", Poradi 2
    table.edit();
    table.setInteger("Poradi", 99);
    table.post();
    EXPECT_FALSE(table.next()); // now the last
    EXPECT_EQ(walk(table, "Kod"), (Rows{"B", "new", "b", "a", "A", "C"}));
    table.setIndex("Kod");
    EXPECT_EQ(walk(table, "Kod"), (Rows{"a", "A", "b", "B", "C", "new"}));
    table.setIndex("");
    EXPECT_EQ(walk(table, "Kod"), (Rows{"b", "C", "a", "B", "A", "new"}));
    EXPECT_THROW(table.setIndex("Missing"), DbfError);
    EXPECT_THROW(table.addIndex("Bad", "Str("), ExpressionError);

    // Indexes live in memory: closing drops them.
    table.close();
    table.open();
    EXPECT_TRUE(table.indexNames().empty());
    EXPECT_EQ(table.indexName(), "");
}

TEST_F(TableBehaviour, NumericKeysSortNumericallyAndFilterWorksWithIndex) {
    for (int poradi : {100, 9, 20, 1000, 3})
        appendRow(table, poradi, poradi % 2, 1, std::to_string(poradi));
    table.addIndex("Poradi", "Poradi");
    table.setIndex("Poradi");
    EXPECT_EQ(walk(table, "Kod"), (Rows{"3", "9", "20", "100", "1000"}));
    table.setFilter("CisloDokl = 0");
    table.setFiltered(true);
    EXPECT_EQ(walk(table, "Kod"), (Rows{"20", "100", "1000"}));
    EXPECT_EQ(table.visibleRecords(), (std::vector<std::uint32_t>{2, 0, 3}));
    table.last();
    EXPECT_EQ(table.asString("Kod"), "1000");
    EXPECT_TRUE(table.prior());
    EXPECT_EQ(table.asString("Kod"), "100");
}

TEST_F(TableBehaviour, BookmarksReturnToTheirRecord) {
    for (int i = 1; i <= 3; ++i)
        appendRow(table, i, 1, 1, "K" + std::to_string(i));
    table.first();
    table.next();
    const Table::Bookmark mark = table.bookmark();
    table.last();
    table.gotoBookmark(mark);
    EXPECT_EQ(table.asString("Kod"), "K2");
    table.addIndex("Kod", "Kod"); // a bookmark survives a change of order
    table.setIndex("Kod");
    table.first();
    table.gotoBookmark(mark);
    EXPECT_EQ(table.asString("Kod"), "K2");
    table.deleteRecord();
    EXPECT_THROW(table.gotoBookmark(mark), DbfError);
    EXPECT_THROW(table.gotoBookmark(Table::Bookmark{}), DbfError);
}

TEST_F(TableBehaviour, DetailShowsOnlyTheRowsOfTheMastersCurrentRow) {
    // Master: packaging types; detail: account rows with the same Kod.
    const std::string masterPath = dir.file("DBObaly.dbf").string();
    Table::create(masterPath, {FieldDef::text("Kod", 32), FieldDef::text("Nazev", 20)});
    Table master(masterPath);
    master.open();
    for (const char* kod : {"KEG", "CRATE", "NONE"}) {
        master.append();
        master.setString("Kod", kod);
        master.post();
    }
    appendRow(table, 1, 1, 1, "CRATE");
    appendRow(table, 2, 1, 1, "KEG");
    appendRow(table, 3, 1, 1, "CRATE");

    table.setMasterLink(&master, "Kod", "Kod");
    master.first();
    EXPECT_EQ(walk(table, "Poradi"), (Rows{"2"}));
    master.next();
    EXPECT_EQ(table.asString("Poradi"), "1"); // the detail moved to its first row by itself
    EXPECT_EQ(table.recordCount(), 2);
    EXPECT_EQ(walk(table, "Poradi"), (Rows{"1", "3"}));
    master.next();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recordCount(), 0);

    // The master's edits move the detail too; clearing the link shows every row again.
    master.first();
    master.edit();
    master.setString("Kod", "CRATE");
    master.post();
    EXPECT_EQ(table.recordCount(), 2);
    table.clearMasterLink();
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_THROW(table.setMasterLink(&master, "NoField", "Kod"), DbfError);
}

// Where the table stands and what it shows, in one line: the current record, state, eof/bof, indexes, visible
// count, the detail's current row, and the Kod values in navigation order.
std::string standing(Table& t, Table& detail) {
    std::string s = "record " + std::to_string(t.recordNumber()) + " state " +
                    std::to_string(static_cast<int>(t.state())) + (t.eof() ? " eof" : "") + (t.bof() ? " bof" : "") +
                    " index '" + t.indexName() + "' of " + std::to_string(t.indexNames().size()) + " visible " +
                    std::to_string(t.recordCount()) + " detail " +
                    (detail.isEmpty() ? std::string("none") : detail.asString("Poradi")) + " walk";
    for (const std::string& kod : walk(t, "Kod"))
        s += " " + kod;
    return s;
}

struct ReopenCase {
    const char* name;
    std::function<void(Table&)> before; // what the table is doing when it is reopened
    const char* reopened;               // standing() afterwards
};

TEST_F(TableBehaviour, ReopeningFromMemoryLeavesTheTableAsClosingAndOpeningDoes) {
    // Physical records (Poradi, IDFirmy, Kod): 0 (10,1,b) deleted, 1 (2,1,C), 2 (10,1,a), 3 (2,2,B), 4 (7,1,A).
    // Reopened, the table stands on record 1 (the first visible one, physical order), in Browse (1), with bof set
    // and no index; the detail (rows whose Kod matches) stands on its row with Kod "C", Poradi 21. Filtered to
    // IDFirmy 2, only record 3 (B) is visible, and the detail has no row with Kod "B".
    appendRow(table, 10, 1, 1, "b");
    appendRow(table, 2, 1, 1, "C");
    appendRow(table, 10, 1, 1, "a");
    appendRow(table, 2, 1, 2, "B");
    appendRow(table, 7, 1, 1, "A");
    table.first();
    table.deleteRecord();
    const std::string detailPath = dir.file("DBOperace.dbf").string();
    Table::create(detailPath, rowFields());
    Table detail(detailPath);
    detail.open();
    appendRow(detail, 20, 1, 1, "A");
    appendRow(detail, 21, 1, 1, "C");
    detail.setMasterLink(&table, "Kod", "Kod");

    const char* opened = "record 1 state 1 bof index '' of 0 visible 4 detail 21 walk C a B A";
    const ReopenCase cases[] = {
        {"browsing in physical order", [](Table& t) { t.last(); }, opened},
        {"an index current, in the middle",
         [](Table& t) {
             t.addIndex("Kod", "Kod");
             t.addIndex("Poradi", "Poradi");
             t.setIndex("Kod");
             t.first();
             t.next();
         },
         opened},
        {"past the end",
         [](Table& t) {
             t.last();
             t.next();
         },
         opened},
        {"an edit in progress",
         [](Table& t) {
             t.last();
             t.edit();
             t.setString("Kod", "edited");
         },
         opened},
        {"an insert in progress",
         [](Table& t) {
             t.append();
             t.setString("Kod", "inserted");
         },
         opened},
        {"filtered",
         [](Table& t) {
             t.setFilter("IDFirmy = 2");
             t.setFiltered(true);
             t.last();
         },
         "record 3 state 1 bof index '' of 0 visible 1 detail none walk B"},
    };
    for (const ReopenCase& c : cases) {
        c.before(table);
        table.reopenFromMemory();
        EXPECT_EQ(standing(table, detail), c.reopened) << c.name;
        c.before(table);
        table.close();
        table.open();
        EXPECT_EQ(standing(table, detail), c.reopened) << c.name << " (closed and opened)";
        table.setFiltered(false);
        EXPECT_EQ(walk(table, "Kod"), (Rows{"C", "a", "B", "A"})) << c.name; // nothing in progress was kept
    }

    expectRefusedWhileAppendingInBulkAndWhenClosed(table, [](Table& t) { t.reopenFromMemory(); });
}

TEST_F(TableBehaviour, RecordsHandedOverAreUsedOnlyWhenTheFileHoldsExactlyThem) {
    // The file holds A, B, C. The records handed over are marked (Kod in lower case) so that the walk shows
    // whether the next open() took them or read the file.
    appendRow(table, 1, 1, 1, "A");
    appendRow(table, 2, 1, 1, "B");
    appendRow(table, 3, 1, 1, "C");
    Table writer(path); // a second object on the same file, as the table that wrote it
    table.close();
    writer.open();
    for (writer.first(); !writer.eof(); writer.next()) {
        writer.edit();
        writer.setString("Kod", writer.asString("Kod") == "A" ? "a" : writer.asString("Kod") == "B" ? "b" : "c");
        writer.post();
    }
    RecordBuffer marked = writer.takeRecords();
    EXPECT_FALSE(writer.isOpen());
    // The file now holds a, b, c as well; restore A, B, C so that the two sources differ.
    table.open();
    for (table.first(); !table.eof(); table.next()) {
        table.edit();
        const std::string kod = table.asString("Kod");
        table.setString("Kod", kod == "a" ? "A" : kod == "b" ? "B" : "C");
        table.post();
    }
    table.close();
    const std::size_t recordLength = marked.size() / 3;

    struct Case {
        const char* name;
        std::function<RecordBuffer()> handed;
        std::function<void()> between; // after expectRecords, before open
        Rows seen;
    };
    const Case cases[] = {
        {"as many records as the file holds", [&] { return marked; }, [] {}, Rows{"a", "b", "c"}},
        {"one record fewer",
         [&] {
             RecordBuffer r = marked;
             r.truncate(2 * recordLength);
             return r;
         },
         [] {}, Rows{"A", "B", "C"}},
        {"one record more",
         [&] {
             RecordBuffer r = marked;
             r.append(marked.data(), recordLength);
             return r;
         },
         [] {}, Rows{"A", "B", "C"}},
        {"not whole records",
         [&] {
             RecordBuffer r = marked;
             r.truncate(marked.size() - 1);
             return r;
         },
         [] {}, Rows{"A", "B", "C"}},
        {"another file set in between", [&] { return marked; },
         [&] {
             table.setPath(dir.file("other.dbf").string());
             table.setPath(path);
         },
         Rows{"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        table.expectRecords(c.handed());
        c.between();
        table.open();
        EXPECT_EQ(walk(table, "Kod"), c.seen) << c.name;
        table.close();
        table.open(); // only the next open uses them
        EXPECT_EQ(walk(table, "Kod"), (Rows{"A", "B", "C"})) << c.name << " (opened again)";
        table.close();
    }

    // A file with a record appended past the header's count (an append whose header update was lost) is read.
    table.open();
    appendRow(table, 4, 1, 1, "D");
    table.close();
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4);
        const char three[4] = {3, 0, 0, 0};
        f.write(three, 4);
    }
    table.expectRecords(marked);
    table.open();
    EXPECT_EQ(walk(table, "Kod"), (Rows{"A", "B", "C", "D"}));

    expectRefusedWhileAppendingInBulkAndWhenClosed(table, [](Table& t) { t.takeRecords(); });
}

TEST_F(TableBehaviour, EventsRunInOrderAndMayRefuse) {
    std::vector<std::string> events;
    table.afterInsert = [&](Table& t) {
        events.push_back("afterInsert");
        t.setString("Kod", "default"); // an insert hook fills defaults
    };
    table.beforeEdit = [&](Table&) { events.push_back("beforeEdit"); };
    table.beforePost = [&](Table& t) { events.push_back("beforePost:" + t.asString("Kod")); };
    table.afterPost = [&](Table& t) { events.push_back("afterPost:" + std::to_string(t.recordNumber())); };

    table.append();
    table.setInteger("Poradi", 1);
    table.post();
    table.edit();
    table.setString("Kod", "changed");
    table.post();
    EXPECT_EQ(events, (Rows{"afterInsert", "beforePost:default", "afterPost:0", "beforeEdit", "beforePost:changed",
                            "afterPost:0"}));

    // A hook that throws refuses the operation: nothing is written.
    table.beforePost = [](Table&) { throw std::runtime_error("refused"); };
    table.edit();
    table.setString("Kod", "never");
    EXPECT_THROW(table.post(), std::runtime_error);
    EXPECT_EQ(table.state(), Table::State::Edit);
    table.cancel();
    EXPECT_EQ(table.asString("Kod"), "changed");
    table.beforeEdit = [](Table&) { throw std::runtime_error("locked"); };
    EXPECT_THROW(table.edit(), std::runtime_error);
    EXPECT_EQ(table.state(), Table::State::Browse);
}

TEST_F(TableBehaviour, SettersCheckStateAndWidth) {
    EXPECT_THROW(table.setString("Kod", "x"), DbfError); // not editing
    table.append();
    EXPECT_THROW(table.setInteger("Poradi", 1234567), DbfError); // N(6)
    EXPECT_THROW(table.setString("Poradi", "12a"), DbfError);
    table.setString("Kod", std::string(40, 'k')); // cut to 32
    table.setInteger("Poradi", -99999);
    table.post();
    EXPECT_EQ(table.asString("Kod"), std::string(32, 'k'));
    EXPECT_EQ(table.asInteger("Poradi"), -99999);

    // Cancel of an insert returns to the record that was current; navigation posts a pending edit.
    table.append();
    table.cancel();
    EXPECT_EQ(table.recordCount(), 1);
    EXPECT_EQ(table.asInteger("Poradi"), -99999);
    table.edit();
    table.setInteger("Poradi", 5);
    table.first();
    EXPECT_EQ(table.state(), Table::State::Browse);
    EXPECT_EQ(table.asInteger("Poradi"), 5);
}

} // namespace
} // namespace rozpisky::dbf
