// The document list: order, built-in and configured columns, row colours, the width toggle, opening the menu.
#include "documents/ui/TDokladForm.h"
#include "TDokladFormFixture.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TDetailDoklForm.h"
#include "documents/ui/TMenuDokladForm.h"
#include "shell/TDataModule1.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Reads the display text of one column for every row of the grid's model, top to bottom; a model
// with no rows gives an empty list, which the equality checks then report as a mismatch.
QStringList columnTexts(TDBGrid& grid, int column) {
    QStringList out;
    for (int r = 0; r < grid.dataModel().rowCount(); ++r)
        out << grid.dataModel().index(r, column).data().toString();
    return out;
}

// Collects the horizontal header captions in column order, so a test compares both which columns
// the list shows and their order.
QStringList titles(TDBGrid& grid) {
    QStringList out;
    for (int c = 0; c < grid.dataModel().columnCount(); ++c)
        out << grid.dataModel().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return out;
}

// The list shown at a handheld's size, its grid, and a picture of the grid's rows.
struct ShownList {
    // The form is sized to 240 by 320 before it is shown, so layout and column widths come out as
    // on the handheld; events are processed before the grid is looked up by object name, and each
    // test asserts the pointer is not null before using it.
    explicit ShownList(DocumentListApp& a) : form(a.app().DokladForm) {
        form->resize(240, 320);
        form->ZobrazitFormular();
        processEvents();
        grid = child<TDBGrid>(form, "DBGrid1");
    }
    // Grabs what the viewport actually painted, so row colours are checked as drawn rather than
    // read from the model.
    QImage picture() const { return grid->viewport()->grab().toImage(); }
    // A point in the empty right part of the delivery-point cell (left-aligned text) of a row.
    QPoint background(int row) const {
        // Four pixels inside the right edge of column 1, at the row's vertical centre: with a
        // short left-aligned text this lands on the background, not on a glyph.
        const QRect r = grid->cellRect(row, 1);
        return {r.right() - 4, r.center().y()};
    }
    void clickTitle(int column) const {
        QHeaderView* header = grid->horizontalHeader();
        // The click goes to the middle of the title, for example a section starting at 130 with
        // width 80 gives x = 170, at half the header's height.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    TDokladForm* form;
    TDBGrid* grid = nullptr;
};

TEST(TDokladFormTest, ListsEveryDocumentInRouteOrderWithTheBuiltInColumns) {
    DocumentListApp a;
    ShownList list(a);
    ASSERT_NE(list.grid, nullptr);
    EXPECT_EQ(list.form->windowTitle(), "Doklady");
    // With no configured columns the list shows these five built-in columns in this order.
    EXPECT_EQ(titles(*list.grid), (QStringList{QString::fromUtf8("Číslo"), QString::fromUtf8("Odb. místo"), "Celkem",
                                               "Za obaly", "Zaplaceno"}));
    EXPECT_EQ(columnTexts(*list.grid, 0), (QStringList{"1001", "1002", "1003", "1004"}));
    // The value 1234.5 is shown as "1 234.5" through the display format, which groups thousands
    // with a space.
    EXPECT_EQ(columnTexts(*list.grid, 2).value(0), "1 234.5") << "display format # ### ###.##";
    EXPECT_EQ(list.grid->columnWidth(1), 130);
    EXPECT_EQ(list.grid->currentIndex().row(), 0) << "the table's current document is the current row";
    EXPECT_EQ(list.grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(a.dm().DBDoklad.asInteger("CisloDokl"), 1001) << "showing the list does not move the table";
}

TEST(TDokladFormTest, RowsAreColouredByDocumentState) {
    DocumentListApp a;
    ShownList list(a);
    ASSERT_NE(list.grid, nullptr);
    const QImage image = list.picture();
    const QColor base = list.grid->palette().color(QPalette::Base);
    // The two expected backgrounds; pixels are compared exactly, so any change to these colours or
    // to the painting must be repeated here.
    const QColor green(192, 220, 192), blue(166, 202, 240);

    EXPECT_EQ(image.pixelColor(list.background(1)), green) << "1002: ZaObaly 0.02";
    EXPECT_EQ(image.pixelColor(list.background(2)), blue) << "1003: paid and with packaging shows blue";
    // Together with 1002 at 0.02 this pins the boundary: the packaging amount must be above 0.01,
    // not equal to it, for the row to turn green.
    EXPECT_EQ(image.pixelColor(list.background(3)), base) << "1004: ZaObaly of exactly 0.01 is not coloured";
    EXPECT_TRUE(hasRedPixel(image, list.grid->cellRect(2, 0))) << "1003 is closed: red text";
    for (int row : {1, 3})
        EXPECT_FALSE(hasRedPixel(image, list.grid->cellRect(row, 0))) << "row " << row;
    // The plain text, not the display format: 1003's total reads 300, not "300.".
    EXPECT_EQ(list.grid->dataModel().text(2, "CELKEM"), "300");

    // The selected row is left to the grid's own drawing.
    a.gotoDocument(1003);
    // gotoDocument moves only the table; syncCurrent makes the grid's current row follow it, and
    // the processed events let the repaint happen before the grab.
    list.grid->syncCurrent();
    processEvents();
    const QImage selected = list.picture();
    EXPECT_NE(selected.pixelColor(list.background(2)), blue);
    EXPECT_EQ(selected.pixelColor(list.background(0)), base) << "1001 is an ordinary row again";
}

TEST(TDokladFormTest, TitleClickTogglesTheColumnWidth) {
    DocumentListApp a;
    ShownList list(a);
    ASSERT_NE(list.grid, nullptr);
    // The full width is the viewport width taken before any click; a widened column takes all of
    // it.
    const int full = list.grid->viewport()->width();
    list.clickTitle(1);
    EXPECT_EQ(list.grid->columnWidth(1), full);
    list.clickTitle(3);
    EXPECT_EQ(list.grid->columnWidth(3), full) << "another column widens independently";
    EXPECT_EQ(list.grid->columnWidth(1), full);
    list.clickTitle(1);
    // Each column keeps its own former width: column 1 returns to 130 and, later, column 3 to 80,
    // while the other column stays widened.
    EXPECT_EQ(list.grid->columnWidth(1), 130) << "the second click restores the former width";
    EXPECT_EQ(list.grid->columnWidth(3), full);
    list.clickTitle(3);
    EXPECT_EQ(list.grid->columnWidth(3), 80);
    EXPECT_EQ(columnTexts(*list.grid, 0), (QStringList{"1001", "1002", "1003", "1004"})) << "no sorting";
}

TEST(TDokladFormTest, ConfiguredColumnsReplaceTheBuiltInOnesAndSkipUnknownFields) {
    // Three columns are configured: NENIPOLE names no field and is dropped, and the lower-case
    // "cislodokl" still finds CisloDokl, so the list ends with two columns in the configured
    // order.
    DocumentListApp a("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Rozpisky>\n <DokladySloupce>\n"
                      "  <S><FieldName>ZAPLACENO</FieldName><DisplayLabel>Placeno</DisplayLabel><Width>61</Width>"
                      "<DisplayFormat>0.00</DisplayFormat><Alignment>1</Alignment></S>\n"
                      "  <S><FieldName>NENIPOLE</FieldName><DisplayLabel>Nic</DisplayLabel></S>\n"
                      "  <S><FieldName>cislodokl</FieldName><DisplayLabel>Doklad</DisplayLabel><Width>44</Width></S>\n"
                      " </DokladySloupce>\n</Rozpisky>\n");
    ShownList list(a);
    ASSERT_NE(list.grid, nullptr);
    EXPECT_EQ(titles(*list.grid), (QStringList{"Placeno", "Doklad"}));
    EXPECT_EQ(list.grid->columnWidth(0), 61);
    EXPECT_EQ(list.grid->columnWidth(1), 44);
    // ZAPLACENO now follows its configured format 0.00, so even the zero amounts show two
    // decimals.
    EXPECT_EQ(columnTexts(*list.grid, 0), (QStringList{"0.00", "0.00", "50.00", "0.00"}));
    EXPECT_EQ(columnTexts(*list.grid, 1), (QStringList{"1001", "1002", "1003", "1004"}));
}

TEST(TDokladFormTest, EnterAndACellClickOpenTheMenuOnThatDocument) {
    DocumentListApp a;
    ShownList list(a);
    ASSERT_NE(list.grid, nullptr);
    TMenuDokladForm* menu = a.app().MenuDokladForm;

    // Enter on the second row: customer 7.
    list.grid->setFocus();
    // The list starts on row 0, so one Down reaches row 1, document 1002, whose customer is 7.
    QTest::keyClick(list.grid, Qt::Key_Down);
    QTest::keyClick(list.grid, Qt::Key_Return);
    processEvents();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_TRUE(list.form->isVisible()) << "the menu opens over the list";
    EXPECT_EQ(child<QLabel>(menu, "DBText1")->text(), "1002");
    // The menu narrows the address table to the document's customer with a filter on ID.
    EXPECT_EQ(a.dm().DBAdresy.filter(), "ID = 7");
    EXPECT_TRUE(a.dm().DBAdresy.filtered());
    EXPECT_TRUE(child<QLabel>(menu, "Label7")->toolTip().startsWith("Bar Na Rohu"));
    child<QPushButton>(menu, "Button6")->click();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(a.dm().DBAdresy.filtered()) << "Zpět removes the address filter";

    // A click on a cell of the last row: a document without address.
    QTest::mouseClick(list.grid->viewport(), Qt::LeftButton, {}, list.grid->cellRect(3, 1).center());
    processEvents();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(a.dm().DBDoklad.asInteger("CisloDokl"), 1004);
    EXPECT_EQ(child<QLabel>(menu, "DBText1")->text(), "1004");
    EXPECT_EQ(child<QLabel>(menu, "Label7")->toolTip(), QString::fromUtf8("Adresa není přidělena."));
    menu->close();

    // "Uprav" on the document the table stands on.
    a.gotoDocument(1003);
    list.grid->syncCurrent();
    child<QPushButton>(list.form, "Button1")->click();
    processEvents();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(child<QLabel>(menu, "DBText1")->text(), "1003");
    menu->close();
}

TEST(TDokladFormTest, KeyInsertAndZpetCloseTheList) {
    DocumentListApp a;
    // Both passes use the same app; each pass builds a new ShownList, which shows the list again
    // before it is closed, by the Insert key or by Button2.
    for (bool byKey : {true, false}) {
        ShownList list(a);
        ASSERT_TRUE(list.form->isVisible());
        if (byKey)
            QTest::keyClick(list.grid, Qt::Key_Insert);
        else
            child<QPushButton>(list.form, "Button2")->click();
        processEvents();
        EXPECT_FALSE(list.form->isVisible()) << (byKey ? "key 45" : "Zpět");
    }
}

} // namespace
} // namespace rozpisky::test

namespace rozpisky::test {
namespace {

TEST(TDokladFormTest, FormsFitAHandheldScreenAndMenusMoveButtonsIntoTheBar) {
    for (bool menus : {false, true}) {
        // The first pass runs without a configuration, the second with ZobrazitMenu set, which
        // must give each form a menu bar.
        DocumentListApp a(menus ? "<R><ZobrazitMenu>TRUE</ZobrazitMenu></R>" : "");
        struct Form {
            QWidget* form;
            QStringList barEntries; // with menus on
            QStringList hiddenButtons;
        };
        // For each form: the bar entries expected with menus on, and the buttons those entries
        // replace.
        const Form forms[] = {
            {a.app().DokladForm, {"Uprav", QString::fromUtf8("Zpět")}, {"Button1", "Button2"}},
            {a.app().MenuDokladForm, {QString::fromUtf8("Zpět")}, {"Button6"}},
            {a.app().DetailDoklForm, {QString::fromUtf8("Zpět")}, {"Button1"}},
        };
        for (const Form& f : forms) {
            // The minimum size hint must fit the 240 by 320 screen both with and without the bar.
            const QSize hint = f.form->minimumSizeHint();
            EXPECT_LE(hint.width(), 240) << f.form->objectName().toStdString();
            EXPECT_LE(hint.height(), 320) << f.form->objectName().toStdString();
            // The bar is searched by the name MainMenu1 followed by the form's object name, so
            // renaming a form changes the name searched for.
            auto* bar = f.form->findChild<QMenuBar*>("MainMenu1" + f.form->objectName());
            EXPECT_EQ(bar != nullptr, menus) << f.form->objectName().toStdString();
            if (!bar)
                continue;
            QStringList entries;
            for (QAction* action : bar->actions())
                entries << action->text();
            EXPECT_EQ(entries, f.barEntries) << f.form->objectName().toStdString();
            // The form is shown first because isVisible is false for every child of a hidden
            // window; only on a shown form does false mean the button itself is hidden.
            f.form->show();
            for (const QString& name : f.hiddenButtons)
                EXPECT_FALSE(child<QPushButton>(f.form, name)->isVisible()) << name.toStdString();
            f.form->close();
        }
    }
}

} // namespace
} // namespace rozpisky::test
