// GUI tests of the packaging account form: the customer's rows, read-only, the filter gone after closing.
#include "EntryFormsFixture.h"
#include "documents/DocumentMenu.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TObaloveKontoForm.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Two packaging types shared by every test. The row checks read kPrep's "Přepravka" in the Název
// column, and kKeg's 1500 shown as "1 500" in the Cena column.
const PackType kPrep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
const PackType kKeg{"KEG", "Sud", 1500, "ks", 21, 0, 2};

// Customers 5 and 6 with account rows; document 1001 belongs to customer 5. The form is opened as the document
// menu opens it: the account filtered to the document's customer.
struct AccountForm {
    // The optional prepare callback goes to EntryForms; the configured-columns test uses it to
    // write Rozpisky.cfg. The steps run in order: account rows, then document 1001 of customer 5,
    // then the menu's openAccount, so the account is filtered to customer 5 when the form is
    // shown.
    explicit AccountForm(std::function<void(const std::filesystem::path&)> prepare = {}) : f(std::move(prepare)) {
        // Row 0 of the grid; the closing check expects account(5, "PREP").sum still to be 2.
        f.addAccountRow(5, kPrep, 10, 2);
        // Customer 6's row, which the filter must hide: only two rows remain.
        f.addAccountRow(6, kPrep, 7, 0);
        f.addAccountRow(5, kKeg, 3, 0);
        f.addDocument({.IDAdresy = 5});
        documents::DocumentMenu(f.app().documents.context).openAccount();
        form = f.app().ObaloveKontoForm;
        form->ZobrazitFormular();
        // Events are processed before DBGrid1 is looked up and read, so the form has finished
        // showing.
        processEvents();
        grid = child<TDBGrid>(form, "DBGrid1");
    }
    EntryForms f;
    TObaloveKontoForm* form = nullptr;
    TDBGrid* grid = nullptr;
};

TEST(PackagingAccountForm, ShowsTheCustomersRowsReadOnlyAndDropsTheFilterOnClose) {
    struct Case {
        const char* name;
        std::function<void(AccountForm&)> leave;
    } cases[] = {
        {"Zpět", [](AccountForm& t) { child<QPushButton>(t.form, "Button1")->click(); }},
        {"key 45", [](AccountForm& t) { QTest::keyClick(t.grid, Qt::Key_Insert); }},
    };
    // Each case builds a fresh AccountForm, so closing the form in one case cannot leave the
    // filter or visibility set for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountForm t;
        const TDbfTableModel& m = t.grid->dataModel();
        ASSERT_EQ(m.rowCount(), 2);
        ASSERT_EQ(m.columnCount(), 4);
        const char* titles[] = {"Vráceno", "Zůstatek", "Název", "Cena"};
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(m.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString(), QString::fromUtf8(titles[col]));
            EXPECT_FALSE(m.flags(m.index(0, col)).testFlag(Qt::ItemIsEditable));
        }
        EXPECT_EQ(m.displayText(0, 0), "2");
        EXPECT_EQ(m.displayText(0, 1), "10");
        EXPECT_EQ(m.displayText(0, 2), QString::fromUtf8("Přepravka"));
        EXPECT_EQ(m.displayText(1, 3), "1 500");
        // AdresaID is no grid column, yet text() reads it by field name; "5" shows the second row
        // also belongs to the filtered customer.
        EXPECT_EQ(m.text(1, "AdresaID"), "5");

        // Whichever way the form is left, the form must be hidden and the account's filter
        // switched off and emptied.
        c.leave(t);
        processEvents();
        EXPECT_FALSE(t.form->isVisible());
        EXPECT_FALSE(t.f.dm().DBObalKonto.filtered());
        EXPECT_EQ(t.f.dm().DBObalKonto.filter(), "");
        EXPECT_EQ(t.f.account(5, "PREP").sum, 2); // nothing written
    }
}

TEST(PackagingAccountForm, TitleClickWidensAColumnAndASecondClickRestoresIt) {
    AccountForm t;
    showActive(t.form);
    QHeaderView* titles = t.grid->horizontalHeader();
    auto clickTitle = [&](int column) {
        // The click point is the middle of the section, taken from its viewport position and size,
        // so it lands on that title.
        const QPoint inside(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                            titles->height() / 2);
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, inside);
        processEvents();
    };
    // The client width is measured before any click and is the width a widened column takes.
    const int client = t.grid->viewport()->width();
    clickTitle(2);
    EXPECT_EQ(t.grid->columnWidth(2), client);
    clickTitle(0);
    EXPECT_EQ(t.grid->columnWidth(0), client); // another column widens on its own
    clickTitle(2);
    // A second click on a widened title returns it to its built-in width, 130 for Název and 40 for
    // Vráceno.
    EXPECT_EQ(t.grid->columnWidth(2), 130);
    clickTitle(0);
    EXPECT_EQ(t.grid->columnWidth(0), 40);
}

TEST(PackagingAccountForm, ConfiguredColumnsReplaceTheBuiltInOnes) {
    AccountForm t([](const std::filesystem::path& dir) {
        std::ofstream(dir / "Rozpisky.cfg")
            << "<Rozpisky><ObalKontoSloupce>"
               "<S><FieldName>Nazev</FieldName><DisplayLabel>Obal</DisplayLabel><Width>90</Width></S>"
               "<S><FieldName>NeniTakove</FieldName><DisplayLabel>X</DisplayLabel></S>"
               "<S><FieldName>Zustatek</FieldName><DisplayLabel>Stav</DisplayLabel><Width>50</Width></S>"
               "</ObalKontoSloupce></Rozpisky>\n";
    });
    const TDbfTableModel& m = t.grid->dataModel();
    // NeniTakove names no field and is dropped, so only two of the three configured columns
    // remain, in configured order.
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Obal");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Stav");
    EXPECT_EQ(t.grid->columnWidth(0), 90);
    // Row 1 is the keg row; its Zustatek, now in column 1 as "Stav", is 3.
    EXPECT_EQ(m.displayText(1, 1), "3");
}

} // namespace
} // namespace rozpisky::test
