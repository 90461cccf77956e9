// The data-aware grid and its model over a real table file: rows under filter and order, the current record both
// ways, column layouts, editing through post, and the per-cell drawing hook.
#include "documents/ui/TDBGrid.h"
#include "GuiApp.h"
#include "TempDir.h"
#include "store/dbf/Table.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace rozpisky::test {
namespace {

using dbf::FieldDef;
using dbf::Table;

// One record of the test table, in the order the fields are created.
struct Item {
    long long cislo;
    const char* nazev;
    double castka;
    bool zavren;
};

// A table file of four items, opened shared, with an index by name; physical order is the order of `items`.
class GridTable {
public:
    // Records are appended and posted one by one, and the Nazev index is added afterwards. first()
    // then leaves the table on Dub, the first physical record. The separators are set so the
    // expected texts use "." as the decimal point.
    GridTable() : table(dir.file("POLOZKY.DBF").string()) {
        Table::create(table.path(), {FieldDef::integer("CISLO", 6), FieldDef::text("NAZEV", 20),
                                     FieldDef::decimal("CASTKA", 12, 2), FieldDef::logical("ZAVREN")});
        table.open();
        const Item items[] = {
            {1, "Dub", 1234567.5, false}, {2, "Akát", 5, true}, {3, "Cedr", 0.25, false}, {4, "Buk", 80, false}};
        for (const Item& i : items) {
            table.append();
            table.setInteger("CISLO", i.cislo);
            table.setString("NAZEV", i.nazev);
            table.setFloat("CASTKA", i.castka);
            table.setBoolean("ZAVREN", i.zavren);
            table.post();
        }
        table.addIndex("Nazev", "NAZEV");
        table.first();
        fs.decimalSeparator = ".";
        fs.thousandSeparator = ",";
    }

    // What another reader of the file sees now: CASTKA of the item with this number.
    double castkaOnDisk(long long cislo) const {
        Table reader(table.path());
        reader.open();
        for (reader.first(); !reader.eof(); reader.next())
            if (reader.asInteger("CISLO") == cislo)
                return reader.asFloat("CASTKA");
        return -1;
    }

    TempDir dir;
    Table table;
    FormatSettings fs;
};

// Field names are matched regardless of case, as "cislo" here and "castka" and "zavren" in later
// reads show. The last flag makes Číslo read-only. An alignment of -1 leaves numbers right-aligned
// and text left-aligned.
std::vector<TDbfColumn> columns() {
    return {{"cislo", "Číslo", 40, "", -1, true},
            {"NAZEV", "Název", 90, "", -1, false},
            {"CASTKA", "Částka", 80, "# ### ###.##", -1, false}};
}

// The texts of one column, top to bottom.
QStringList columnTexts(const TDBGrid& grid, int column) {
    QStringList out;
    for (int r = 0; r < grid.dataModel().rowCount(); ++r)
        out << grid.dataModel().index(r, column).data().toString();
    return out;
}

QPoint cellCentre(const TDBGrid& grid, int row, int column) {
    return grid.cellRect(row, column).center();
}

// The model is a snapshot, so a new index or filter reaches the rows only through refresh().
TEST(TDBGridTest, RowsFollowTheTablesOrderAndFilterAfterRefresh) {
    GridTable t;
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"Dub", "Akát", "Cedr", "Buk"})); // physical order

    t.table.setIndex("Nazev");
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"Dub", "Akát", "Cedr", "Buk"})) << "no refresh yet";
    grid.refresh();
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"Akát", "Buk", "Cedr", "Dub"}));

    // Under the Nazev order, Akát is dropped as closed and Cedr as 0.25 is not above 1. That
    // leaves Buk (80, number 4) and Dub (1234567.5, number 1).
    t.table.setFilter("CASTKA > 1 and not ZAVREN");
    t.table.setFiltered(true);
    grid.refresh();
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"Buk", "Dub"}));
    EXPECT_EQ(columnTexts(grid, 0), (QStringList{"4", "1"}));

    // The filter stays on but matches no record. The grid then has no rows and no valid current
    // index.
    t.table.setFilter("CISLO > 100");
    grid.refresh();
    EXPECT_EQ(grid.dataModel().rowCount(), 0);
    EXPECT_FALSE(grid.currentIndex().isValid());

    t.table.close();
    grid.refresh();
    EXPECT_EQ(grid.dataModel().rowCount(), 0) << "a closed table shows no rows";
}

// Building the snapshot and refreshing it read every record. The test checks that afterwards the
// table is back on its record with the same eof and bof flags.
TEST(TDBGridTest, TakingTheSnapshotLeavesTheTableWhereItWas) {
    GridTable t;
    t.table.setIndex("Nazev");
    t.table.last(); // Dub, eof set
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    EXPECT_EQ(t.table.asString("NAZEV"), "Dub");
    EXPECT_TRUE(t.table.eof());
    t.table.first();
    t.table.next(); // Buk
    grid.refresh();
    EXPECT_EQ(t.table.asString("NAZEV"), "Buk");
    EXPECT_FALSE(t.table.eof());
    EXPECT_FALSE(t.table.bof());
}

TEST(TDBGridTest, CurrentRecordFollowsBothWays) {
    GridTable t;
    t.table.setIndex("Nazev");
    t.table.first();
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    grid.resize(300, 200);
    grid.show();
    processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // Table -> grid.
    t.table.next();
    t.table.next(); // Cedr
    // The table's move to Cedr, third under the Nazev order, is pushed to the grid by syncCurrent.
    // Exactly that one row becomes selected.
    grid.syncCurrent();
    EXPECT_EQ(grid.currentIndex().row(), 2);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid.selectionModel()->selectedRows().value(0).row(), 2);

    // Grid -> table: a click, then the cursor keys.
    QSignalSpy moved(&grid, &TDBGrid::currentRecordChanged);
    // Row 3 under the Nazev order is Dub. The click moves the table there and emits
    // currentRecordChanged once; the Up and Ctrl+Home moves bring the count to three.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 3, 1));
    EXPECT_EQ(t.table.asString("NAZEV"), "Dub");
    EXPECT_EQ(moved.count(), 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(t.table.asString("NAZEV"), "Cedr");
    QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(t.table.asString("NAZEV"), "Akát");
    EXPECT_EQ(moved.count(), 3);

    // A filter that drops the current record: the table moves to its first visible record and the grid follows.
    t.table.setFilter("NAZEV <> \"Akát\"");
    t.table.setFiltered(true);
    grid.refresh();
    EXPECT_EQ(t.table.asString("NAZEV"), "Buk");
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.currentIndex().data().toString(), "4");
}

TEST(TDBGridTest, MovingTheGridPostsAnEditAndReportsAVanishedRecord) {
    GridTable t;
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    grid.resize(300, 200);
    grid.show();
    processEvents();
    QSignalSpy errors(&grid, &TDBGrid::chyba);

    // An edit in progress on Dub is stored when the grid moves on, as any navigation stores it.
    t.table.edit();
    t.table.setFloat("CASTKA", 42);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 1));
    EXPECT_EQ(t.table.asString("NAZEV"), "Cedr");
    EXPECT_DOUBLE_EQ(t.castkaOnDisk(1), 42);

    // Akát is deleted behind the grid's back: choosing its row reports it and shows the table as it is now.
    t.table.gotoBookmark(Table::Bookmark{1});
    t.table.deleteRecord();
    t.table.gotoBookmark(Table::Bookmark{3});
    grid.syncCurrent();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 1));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_FALSE(errors.at(0).at(0).toString().isEmpty());
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"Dub", "Cedr", "Buk"}));
    EXPECT_EQ(t.table.asString("NAZEV"), "Buk");
    EXPECT_EQ(grid.currentIndex().row(), 2);
}

TEST(TDBGridTest, ColumnsShowFormatAlignmentAndTitles) {
    GridTable t;
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    const TDbfTableModel& m = grid.dataModel();
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Číslo"));
    // The format "# ### ###.##" drops trailing and leading zeros: 5 becomes "5" and 0.25 becomes
    // ".25".
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{"1 234 567.5", "5", ".25", "80"}));
    EXPECT_EQ(m.text(0, "castka"), "1234567.5") << "the plain text ignores the display format";
    // A logical field's plain text is "True"; value() also gives it as a bool.
    EXPECT_EQ(m.text(1, "ZAVREN"), "True");
    EXPECT_TRUE(m.value(1, "zavren").logical);
    // An unknown field name yields an empty text rather than a failure.
    EXPECT_EQ(m.text(0, "NOSUCH"), "");
    EXPECT_EQ(m.alignment(2), Qt::AlignRight | Qt::AlignVCenter) << "numbers default to the right";
    EXPECT_EQ(m.alignment(1), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(grid.columnWidth(1), 90);
}

TEST(TDBGridTest, ConfiguredLayoutReplacesColumnsAndSkipsUnknownFields) {
    GridTable t;
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());

    grid.NastavitSloupce({});
    EXPECT_EQ(grid.dataModel().columnCount(), 3) << "an empty layout keeps the grid's columns";

    // Each entry gives field, title, width, format, alignment and read-only. Unknown CHYBI and the
    // blank entry are skipped, leaving three columns. Width 0 stays 0, and an empty title stays
    // empty. Alignment 2 centres, 1 right-aligns the header too, and 0 left-aligns even numbers.
    // Format "0.00" writes "0.25" and "80.00".
    const TSloupceArr layout = {
        {"nazev", "Jméno", 70, "", 2, true},
        {"CHYBI", "Nic", 50, "", 0, false},
        {"", "", 0, "", 0, false}, // a child that was no column
        {"CASTKA", "Kč", 0, "0.00", 0, false},
        {"CISLO", "", 33, "", 1, false},
    };
    grid.NastavitSloupce(layout);
    const TDbfTableModel& m = grid.dataModel();
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Jméno"));
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8("Kč"));
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "");
    EXPECT_EQ(grid.columnWidth(0), 70);
    EXPECT_EQ(grid.columnWidth(1), 0);
    EXPECT_EQ(grid.columnWidth(2), 33);
    EXPECT_EQ(m.alignment(0), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(m.alignment(1), Qt::AlignLeft | Qt::AlignVCenter) << "a configured alignment 0 is left, also for numbers";
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"1234567.50", "5.00", "0.25", "80.00"}));
    EXPECT_EQ(columnTexts(grid, 0).value(1), QString::fromUtf8("Akát"));
    EXPECT_TRUE(m.column(0).readOnly);
}

TEST(TDBGridTest, EditingGoesThroughPostAndBadValuesLoseNothing) {
    GridTable t;
    int posts = 0;
    // The hook counts every post and rejects any amount above 1,000,000 by throwing, which the
    // model must turn into a chyba.
    t.table.beforePost = [&posts](Table& table) {
        ++posts;
        if (table.asFloat("CASTKA") > 1000000)
            throw std::runtime_error("Částka je příliš vysoká.");
    };
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    TDbfTableModel& m = grid.dataModel();
    QSignalSpy errors(&grid, &TDBGrid::chyba);

    // Cells stay read-only until setEditable(true), and Číslo stays read-only after it.
    EXPECT_FALSE(m.flags(m.index(1, 2)) & Qt::ItemIsEditable) << "read-only until the grid is editable";
    EXPECT_FALSE(m.setData(m.index(1, 2), "7", Qt::EditRole));
    grid.setEditable(true);
    EXPECT_TRUE(m.flags(m.index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(1, 0)) & Qt::ItemIsEditable) << "read-only column";
    EXPECT_FALSE(m.setData(m.index(1, 0), "9", Qt::EditRole));

    // Row 1 in physical order is Akát. One accepted edit means exactly one post, the value on
    // disk, and the table left on record 2.
    ASSERT_TRUE(m.setData(m.index(1, 2), "7.5", Qt::EditRole));
    EXPECT_EQ(posts, 1);
    EXPECT_DOUBLE_EQ(t.castkaOnDisk(2), 7.5);
    EXPECT_EQ(m.index(1, 2).data().toString(), "7.5");
    EXPECT_EQ(t.table.asInteger("CISLO"), 2) << "the table stands on the edited record";

    struct BadCase {
        QVariant value;
        const char* reason;
    };
    // "abc" fails as a number, and 2000000 fails in beforePost. Either way one chyba names the
    // reason, the table is back in Browse, and 7.5 remains in the record, the file and the cell.
    for (const BadCase& bad : {BadCase{"abc", "není platné číslo"}, BadCase{"2000000", "příliš vysoká"}}) {
        errors.clear();
        EXPECT_FALSE(m.setData(m.index(1, 2), bad.value, Qt::EditRole)) << bad.reason;
        ASSERT_EQ(errors.count(), 1) << bad.reason;
        EXPECT_TRUE(errors.at(0).at(0).toString().contains(QString::fromUtf8(bad.reason)))
            << errors.at(0).at(0).toString().toStdString();
        EXPECT_EQ(t.table.state(), Table::State::Browse);
        EXPECT_DOUBLE_EQ(t.table.asFloat("CASTKA"), 7.5);
        EXPECT_DOUBLE_EQ(t.castkaOnDisk(2), 7.5);
        EXPECT_EQ(m.index(1, 2).data().toString(), "7.5");
    }

    // An edit that takes the record out of the filter takes its row out of the grid.
    t.table.setFilter("CASTKA < 100");
    t.table.setFiltered(true);
    grid.refresh();
    ASSERT_EQ(columnTexts(grid, 1), (QStringList{"Akát", "Cedr", "Buk"}));
    ASSERT_TRUE(m.setData(m.index(2, 2), "150", Qt::EditRole));
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"Akát", "Cedr"}));
    EXPECT_DOUBLE_EQ(t.castkaOnDisk(4), 150);
}

TEST(TDBGridTest, EditingACellInTheViewStoresIt) {
    GridTable t;
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    grid.setEditable(true);
    grid.resize(300, 200);
    grid.show();
    processEvents();
    // The first click selects the cell; the double click opens its editor.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 1));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2, 1));
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "a double click opens the cell's editor";
    // Ctrl+A selects the old name so the typed text replaces it; Return then commits it without a
    // chyba.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Jasan");
    QSignalSpy errors(&grid, &TDBGrid::chyba);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(errors.count(), 0) << (errors.isEmpty() ? "" : errors.at(0).at(0).toString().toStdString());
    EXPECT_EQ(editor->text().toStdString(), "Jasan");
    processEvents();
    // A separate reader confirms the name reached the file: record 2 is Cedr's row.
    Table reader(t.table.path());
    reader.open();
    reader.gotoBookmark(Table::Bookmark{2});
    EXPECT_EQ(reader.asString("NAZEV"), "Jasan");
}

TEST(TDBGridTest, DrawingHookPaintsCellsAndSeesTheSelectedRow) {
    GridTable t;
    TDBGrid grid(t.table, t.fs);
    grid.setColumns(columns());
    grid.resize(300, 200);
    std::vector<int> selectedRowsDrawn;
    // The hook records each row drawn as selected and fills only closed items' cells red,
    // returning true only then.
    grid.setDrawColumnCell([&](QPainter& p, const QStyleOptionViewItem& option, int row, int) {
        if (option.state & QStyle::State_Selected) {
            selectedRowsDrawn.push_back(row);
            return false;
        }
        if (!grid.dataModel().value(row, "ZAVREN").logical)
            return false;
        p.fillRect(option.rect, QColor(255, 0, 0));
        return true;
    });
    grid.show();
    processEvents();
    const QImage image = grid.viewport()->grab().toImage();
    // Row 1 is Akát, the only closed item, so its cell is red and Cedr's is not.
    EXPECT_EQ(image.pixelColor(cellCentre(grid, 1, 0)), QColor(255, 0, 0)) << "Akát is closed";
    EXPECT_NE(image.pixelColor(cellCentre(grid, 2, 0)), QColor(255, 0, 0));
    // Only row 0, Dub, where the table stands, is drawn selected.
    ASSERT_FALSE(selectedRowsDrawn.empty());
    for (int row : selectedRowsDrawn)
        EXPECT_EQ(row, 0);
}

} // namespace
} // namespace rozpisky::test
