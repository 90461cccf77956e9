// GUI tests of the returned-packaging entry: quantities typed into the grid reach the document, the account and the
// table files through the storing rules; a locked document is read-only; the boxes; "Ostatní obaly"; the calculator.
#include "EntryFormsFixture.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "store/dbf/FaultInjection.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// PREP costs 10 a piece, the price the credit checks rely on: two returned pieces make a credit of
// 20.
const PackType kPrep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
const PackType kKeg{"KEG", "Sud", 1500, "ks", 21, 0, 2};

// Customer 5 with document 1001 (rows PREP and KEG) and document 1002 of the same customer (row PREP 1), whose
// rows the entry of 1001 must neither show nor touch. The account holds PREP 10 and KEG 2; PREP 1 returned on 1002
// and `prepReturned` on 1001.
struct PackagingEntryForm {
    // Records are added in the order the struct comment gives: document 1002 with its PREP 1 row,
    // then the tested document with its PREP and KEG rows. The PREP account's second number is 1 +
    // prepReturned, the amount returned on both documents, so account and rows agree from the
    // start.
    explicit PackagingEntryForm(DocRow doc = {.Celkem = 1000.40}, double prepZustatek = 10, double prepReturned = 0) {
        f.addAddress(5, "U Lípy");
        f.addPackType(kPrep);
        f.addPackType(kKeg);
        f.addDocument({.CisloDokl = 1002, .Celkem = 300, .ZaObaly = 10, .Poradi = 2});
        f.addReturnedRow(kPrep, 1);
        f.addDocument(doc);
        f.addReturnedRow(kPrep, prepReturned);
        f.addReturnedRow(kKeg, 0);
        f.addAccountRow(5, kPrep, prepZustatek, 1 + prepReturned);
        f.addAccountRow(5, kKeg, 2, 0);
        form = f.app().VraceneObalyForm;
    }
    // What the document menu's "Vrácené obaly" does for document 1001.
    void open() {
        // Does what the menu does: move the table to 1001 and call Otevrit; then make the window
        // active so keys reach it, and only then look up the grid.
        f.gotoDocument(1001);
        form->Otevrit();
        showActive(form);
        processEvents();
        grid = child<TDBGrid>(form, "DBGrid1");
    }
    // Types a quantity into the "Vráceno" cell of a row and presses Enter, as the driver does.
    void type(int row, const QString& text) {
        // The first character is typed on the grid itself, which opens the cell editor; the rest
        // goes to the editor and Return stores it. The text must not be empty, since text.at(0) is
        // read first.
        grid->setFocus();
        grid->setCurrentIndex(grid->dataModel().index(row, 0));
        QTest::keyClick(grid, text.at(0).toLatin1());
        QWidget* editor = QApplication::focusWidget();
        // If no editor opened, the focus is still on the grid and the ASSERT leaves this helper,
        // so the caller's later checks see unchanged data.
        ASSERT_NE(editor, grid) << "no editor opened";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        processEvents();
    }
    // Reads the cell by column name, not by position.
    QString shown(int row) const { return grid->dataModel().text(row, "Vraceno"); }

    EntryForms f;
    TVraceneObalyForm* form = nullptr;
    TDBGrid* grid = nullptr;
};

TEST(PackagingEntryForm, LockedDocumentIsReadOnly) {
    struct Case {
        const char* name;
        bool uzavren;
        bool odeslano;
        bool poOdeslaniUzavrit;
        bool locked;
    } cases[] = {
        {"open document", false, false, true, false},
        {"closed document", true, false, true, true},
        {"route sheet sent", false, true, true, true},
        {"route sheet sent, documents stay open after sending", false, true, false, false},
    };
    // Each case builds a fresh fixture. The document counts as locked when it is closed, or when
    // the route sheet is sent and PoOdeslaniUzavrit is on; the fourth case, with it off, stays
    // editable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackagingEntryForm t({.Celkem = 1000, .Uzavren = c.uzavren});
        t.f.addRouteSheet(77, c.odeslano);
        t.f.dm().Konfigurace.PoOdeslaniUzavrit = c.poOdeslaniUzavrit;
        t.open();
        EXPECT_EQ(child<QLabel>(t.form, "Label1")->text(), "Doklad: 1001");
        ASSERT_EQ(t.grid->dataModel().rowCount(), 2); // the rows of document 1001 only
        // Only the first column can be edited, and only on an unlocked document; column 1 never
        // can.
        EXPECT_EQ(t.grid->dataModel().flags(t.grid->dataModel().index(0, 0)).testFlag(Qt::ItemIsEditable), !c.locked);
        EXPECT_FALSE(t.grid->dataModel().flags(t.grid->dataModel().index(0, 1)).testFlag(Qt::ItemIsEditable));
        EXPECT_EQ(child<QPushButton>(t.form, "Button1")->isHidden(), c.locked);      // "Ostatní obaly"
        EXPECT_EQ(child<QToolButton>(t.form, "SpeedButton3")->isHidden(), c.locked); // the calculator

        t.grid->setFocus();
        t.grid->setCurrentIndex(t.grid->dataModel().index(0, 0));
        // On a locked document no editor opens, so Return reaches the grid and nothing is stored:
        // returned stays 0 and the account stays at its starting 1. Unlocked, 4 is stored and the
        // account rises to 1 + 4 = 5.
        QTest::keyClicks(t.grid, "4");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        processEvents();
        EXPECT_EQ(t.f.returned(1001, "PREP").sum, c.locked ? 0 : 4);
        EXPECT_EQ(t.f.account(5, "PREP").sum, c.locked ? 1 : 5);
    }
}

TEST(PackagingEntryForm, QuantityStoredThroughTheGridMovesCreditRoundingAndAccount) {
    PackagingEntryForm t;
    t.open();
    t.type(0, "2");
    EXPECT_EQ(t.grid->currentIndex().row(), 1); // Enter stored the row and moved to the next one
    EXPECT_EQ(t.f.returned(1001, "PREP").sum, 2);
    EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 20, 1e-9);
    EXPECT_NEAR(t.f.documentField(1001, "ZaokrNew"), -0.40, 1e-9); // 1000.40 - 20 rounds to 980
    // The account started at 1 from document 1002; 1 + 2 = 3.
    EXPECT_EQ(t.f.account(5, "PREP").sum, 3);

    t.type(0, "5"); // a change moves everything by the difference only
    EXPECT_EQ(t.shown(0), "5");
    EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 50, 1e-9);
    // Going from 2 to 5 adds 3 to the account, 3 + 3 = 6, and the credit becomes 5 × 10 = 50.
    EXPECT_EQ(t.f.account(5, "PREP").sum, 6);
    EXPECT_EQ(t.f.returned(1002, "PREP").sum, 1); // the other document of the customer is untouched
    EXPECT_TRUE(t.f.gui.dialogs.boxes.empty());

    // Button2 closes the entry, removes the filter on the returned rows and leaves the stored
    // credit as it is.
    child<QPushButton>(t.form, "Button2")->click();
    EXPECT_FALSE(t.form->isVisible());
    EXPECT_FALSE(t.f.dm().DBVraceneObaly.filtered());
    EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 50, 1e-9);
}

TEST(PackagingEntryForm, AccountWarningAndPackagingCreditBlock) {
    const std::string accountText = "Vrácené množství je větší než povoluje stav obalového konta.";
    const std::string creditText = "!!! VRÁTIT PENÍZE ZÁKAZNÍKOVI !!!\r\nČástka za obaly přesahuje hodnotu dokladu.";
    struct Case {
        const char* name;
        DocRow doc;
        double zustatek;
        double before; // PREP already returned on 1001
        bool report;   // NahlasitPrekroceniObalovehoKonta
        bool forbid;   // ZakazatPrekroceniCastkyObaluNaDokladu
        const char* typed;
        std::string box;
        double row;
        double zaObaly;
        double account;
    } cases[] = {
        {"over the account, reported", {.Celkem = 1000}, 4, 1, true, true, "4", accountText, 4, 40, 5},
        {"over the account, not reported", {.Celkem = 1000}, 4, 1, false, true, "4", "", 4, 40, 5},
        {"over the document, forbidden",
         {.Celkem = 500, .Zaplaceno = 480},
         50,
         0,
         false,
         true,
         "3",
         creditText,
         0,
         0,
         1},
        {"over the document, allowed",
         {.Celkem = 500, .Zaplaceno = 480},
         50,
         0,
         false,
         false,
         "3",
         creditText,
         3,
         30,
         4},
        {"a credit note has no document limit",
         {.Celkem = 500, .Zaplaceno = 480, .JeDobropis = true},
         50,
         0,
         false,
         true,
         "3",
         "",
         3,
         30,
         4},
    };
    // On the documents of 500 with 480 paid, typing 3 (credit 30) brings the credit box unless the
    // document is a credit note. With ZakazatPrekroceniCastkyObaluNaDokladu on, the value is
    // refused and row, credit and account (1) stay as they were; with it off, the value is stored
    // and the box still shows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocRow doc = c.doc;
        // The credit is set to match the rows already on 1001, so the only change is the one the
        // case types.
        doc.ZaObaly = c.before * kPrep.Cena;
        PackagingEntryForm t(doc, c.zustatek, c.before);
        t.f.dm().Konfigurace.NahlasitPrekroceniObalovehoKonta = c.report;
        t.f.dm().Konfigurace.ZakazatPrekroceniCastkyObaluNaDokladu = c.forbid;
        t.open();
        t.type(0, c.typed);
        if (c.box.empty()) {
            EXPECT_TRUE(t.f.gui.dialogs.boxes.empty());
        } else {
            ASSERT_EQ(t.f.gui.dialogs.boxes.size(), 1u);
            EXPECT_EQ(t.f.gui.dialogs.boxes[0], (RecordedBox{BoxKind::Warning, "Vrácení obalů", c.box}));
        }
        EXPECT_EQ(t.shown(0).toStdString(), std::to_string(static_cast<int>(c.row)));
        EXPECT_EQ(t.f.returned(1001, "PREP").sum, c.row);
        EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), c.zaObaly, 1e-9);
        EXPECT_EQ(t.f.account(5, "PREP").sum, c.account);
    }
}

TEST(PackagingEntryForm, OstatniObalyAddsTheMissingTypesOfTheCompanyOnce) {
    EntryForms f;
    f.addAddress(5, "U Lípy");
    f.addPackType(kPrep);
    f.addPackType({"LAH", "Láhev", 3, "ks", 21, 0, 3});
    f.addPackType({"CIZI", "Cizí obal", 7, "ks", 21, 9, 4}); // another company's type
    // The document belongs to company 1; CIZI is marked as another company's type, so LAH is the
    // only type missing.
    f.addDocument({.IDFirmy = 1, .Celkem = 100});
    f.addReturnedRow(kPrep, 0);
    f.addAccountRow(5, kPrep, 4, 0);
    TVraceneObalyForm* form = f.app().VraceneObalyForm;
    form->Otevrit();
    auto* grid = child<TDBGrid>(form, "DBGrid1");
    ASSERT_EQ(grid->dataModel().rowCount(), 1);
    // Two clicks check that the addition happens once: the second click finds LAH present and adds
    // no row.
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        child<QPushButton>(form, "Button1")->click();
        processEvents();
        ASSERT_EQ(grid->dataModel().rowCount(), 2);
        EXPECT_EQ(grid->dataModel().text(1, "Kod"), "LAH");
        EXPECT_EQ(f.returned(1001, "LAH").records, 1);
        EXPECT_EQ(f.returned(1001, "CIZI").records, 0);
        EXPECT_EQ(f.account(5, "LAH").records, 1); // the customer's account gets the types it lacks
        EXPECT_EQ(f.account(5, "PREP").records, 1);
    }
    // The flag VkladaniObalu must be false again once the additions are done.
    EXPECT_FALSE(f.dm().VkladaniObalu);
}

TEST(PackagingEntryForm, CalculatorStoresTheQuantityOfTheCurrentRow) {
    PackagingEntryForm t;
    t.open();
    t.grid->setCurrentIndex(t.grid->dataModel().index(0, 0)); // PREP
    auto* calculator = child<QToolButton>(t.form, "SpeedButton3");

    // With false the calculator is left by Esc: its result is dropped and nothing is stored.
    t.f.useCalculator("6/4=", false); // "Esc": nothing changes
    calculator->click();
    EXPECT_EQ(t.f.returned(1001, "PREP").sum, 0);

    t.f.useCalculator("6/4=");
    calculator->click();
    processEvents();
    // 6/4 = 1.5 is shown with the decimal separator from the format settings, so the expectation
    // holds under any locale.
    EXPECT_EQ(t.shown(0), "1" + QString::fromStdString(t.f.dm().formatSettings().decimalSeparator) + "5");
    EXPECT_EQ(t.f.returned(1001, "PREP").sum, 1.5);
    // Credit 1.5 × 10 = 15 and account 1 + 1.5 = 2.5; only the current row, PREP, changes, and the
    // focus returns to the grid.
    EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 15, 1e-9);
    EXPECT_EQ(t.f.account(5, "PREP").sum, 2.5);
    EXPECT_EQ(t.f.returned(1001, "KEG").sum, 0);
    EXPECT_EQ(QApplication::focusWidget(), t.grid);
    EXPECT_TRUE(t.f.gui.dialogs.boxes.empty());
}

// A write that fails while a quantity is stored, typed into the grid or taken from the calculator, at each write of
// the store in turn: the row, the document's credit and the account stay as they were, in the files and on screen,
// and the entry shows its box (the storing rules' own box when the failure comes inside them). With the disk well
// again the same quantity is stored as usual: row 2, credit 20, account 1 + 2.
TEST(PackagingEntryForm, FailedWriteLeavesRowDocumentAndAccountAsTheyWere) {
    // First counts how many fault-injection operations one successful store makes, then repeats
    // the store failing at each of them in turn, from the grid and from the calculator.
    std::uint64_t writes = 0;
    {
        PackagingEntryForm t;
        t.open();
        dbf::FaultInjection::reset();
        t.type(0, "2");
        writes = dbf::FaultInjection::count();
        ASSERT_EQ(t.f.returned(1001, "PREP").sum, 2);
    }
    // A store of more than three counted operations is needed for the loop to exercise failures at
    // several stages.
    ASSERT_GT(writes, 3u);
    int failures = 0;
    for (const bool calculator : {false, true}) {
        for (std::uint64_t n = 1; n <= writes; ++n) {
            SCOPED_TRACE((calculator ? "calculator, failing operation " : "grid, failing operation ") +
                         std::to_string(n));
            PackagingEntryForm t;
            t.open();
            TDataModule1& dm = t.f.dm();
            // Reads the raw bytes of the three table files, so that after a failed store they can
            // be compared byte for byte with the state before it.
            auto files = [&] {
                return std::vector<std::string>{TempDir::read(dm.DBVraceneObaly.path()),
                                                TempDir::read(dm.DBDoklad.path()),
                                                TempDir::read(dm.DBObalKonto.path())};
            };
            const std::vector<std::string> before = files();
            dbf::FaultInjection::reset();
            // The n-th counted operation fails with EIO; the reset after the store lets the checks
            // and the retry below run with the disk well.
            dbf::FaultInjection::failAt(n, EIO);
            if (calculator) {
                t.grid->setCurrentIndex(t.grid->dataModel().index(0, 0));
                t.f.useCalculator("4/2=");
                child<QToolButton>(t.form, "SpeedButton3")->click();
                processEvents();
            } else {
                t.type(0, "2");
            }
            dbf::FaultInjection::reset();
            // A nonzero row sum means the failure came after the commit point; the full result
            // must then be there with no box.
            if (t.f.returned(1001, "PREP").sum != 0) {
                // The failing operation came after the commit point (the folder sync made after it): stored.
                EXPECT_EQ(t.shown(0), "2");
                EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 20, 1e-9);
                EXPECT_EQ(t.f.account(5, "PREP").sum, 3);
                EXPECT_TRUE(t.f.gui.dialogs.boxes.empty());
                continue;
            }
            ++failures;
            EXPECT_TRUE(files() == before) << "a table file changed";
            EXPECT_EQ(t.shown(0), "0");
            ASSERT_EQ(t.f.gui.dialogs.boxes.size(), 1u);
            const RecordedBox& box = t.f.gui.dialogs.boxes[0];
            // The box has two sources: the entry's own warning, carrying the system error text for
            // EIO, or the storing rules' box, whose text begins with its fixed sentence.
            if (box.title == "Vrácení obalů") {
                EXPECT_EQ(box.kind, BoxKind::Warning);
                EXPECT_NE(box.text.find("Input/output error"), std::string::npos) << box.text;
            } else {
                EXPECT_EQ(box.title, "Ukládání dokladu") << box.text;
                EXPECT_EQ(box.text.rfind("Při ukládání došlo k chybě.", 0), 0u) << box.text;
            }

            // Retrying the same quantity on the same form must succeed with the usual result, so a
            // failure leaves nothing behind that blocks the next store.
            t.type(0, "2");
            EXPECT_EQ(t.shown(0), "2");
            EXPECT_EQ(t.f.returned(1001, "PREP").sum, 2);
            EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 20, 1e-9);
            EXPECT_EQ(t.f.account(5, "PREP").sum, 3);
        }
    }
    // More than six points must really fail, so the loop cannot pass through the committed branch
    // alone.
    EXPECT_GT(failures, 6);
}

TEST(PackagingEntryForm, DriverCannotAddRowsAndKey45Closes) {
    PackagingEntryForm t;
    t.open();
    t.grid->setFocus();
    t.grid->setCurrentIndex(t.grid->dataModel().index(1, 0));
    // Starting on the last row, two Downs must not append a row: the count stays 2 and the current
    // row stays 1.
    QTest::keyClick(t.grid, Qt::Key_Down);
    QTest::keyClick(t.grid, Qt::Key_Down);
    EXPECT_EQ(t.grid->dataModel().rowCount(), 2);
    EXPECT_EQ(t.grid->currentIndex().row(), 1);
    QTest::keyClick(t.grid, Qt::Key_Insert);
    processEvents();
    EXPECT_FALSE(t.form->isVisible());
    // Counts every record of the returned table with no filter: 1001's two rows plus 1002's one
    // make 3, so no row was added.
    const EntryForms::Stored all = t.f.stored(
        t.f.dm().DBVraceneObaly, [](const dbf::Table&) { return true; }, "Vraceno");
    EXPECT_EQ(all.records, 3);
}

TEST(PackagingEntryForm, ClosingPutsTheCreditRightWithTheRows) {
    // The rows hold 2 PREP, worth 20, while the document records 99; closing with Insert sets the
    // credit from the rows.
    PackagingEntryForm t({.Celkem = 1000, .ZaObaly = 99}, 10, 2); // the rows are worth 20
    t.open();
    QTest::keyClick(t.grid, Qt::Key_Insert);
    processEvents();
    EXPECT_FALSE(t.form->isVisible());
    EXPECT_NEAR(t.f.documentField(1001, "ZaObaly"), 20, 1e-9);
    EXPECT_FALSE(t.f.dm().DBVraceneObaly.filtered());
}

TEST(PackagingEntryForm, DocumentMenuOpensTheEntryOfItsDocument) {
    PackagingEntryForm t;
    t.f.gotoDocument(1002);
    TMenuDokladForm* menu = t.f.app().MenuDokladForm;
    menu->ZobrazitFormular();
    showActive(menu);
    // Document 1002 has only its PREP row, so the entry opened from the menu shows one row.
    child<QPushButton>(menu, "Button2")->click(); // "Vrácené obaly"
    processEvents();
    ASSERT_TRUE(t.form->isVisible());
    t.grid = child<TDBGrid>(t.form, "DBGrid1");
    EXPECT_EQ(child<QLabel>(t.form, "Label1")->text(), "Doklad: 1002");
    ASSERT_EQ(t.grid->dataModel().rowCount(), 1);
    showActive(t.form);
    t.type(0, "3");
    EXPECT_EQ(t.f.returned(1002, "PREP").sum, 3);
    // The row of 1001 stays at 0; typing on 1002 touches only that document's row and credit (3 ×
    // 10 = 30).
    EXPECT_EQ(t.f.returned(1001, "PREP").sum, 0);
    EXPECT_NEAR(t.f.documentField(1002, "ZaObaly"), 30, 1e-9);

    // Opened again while still on screen, for another document: it follows the new document.
    t.f.gotoDocument(1001);
    // Calling Otevrit on the form while it is still shown reloads it for the table's current
    // document: label and rows switch to 1001 and its two rows.
    t.form->Otevrit();
    processEvents();
    EXPECT_EQ(child<QLabel>(t.form, "Label1")->text(), "Doklad: 1001");
    EXPECT_EQ(t.grid->dataModel().rowCount(), 2);
}

TEST(PackagingEntryForm, WithTheMenuBarOstatniObalyIsAMenuEntryRefusedOnALockedDocument) {
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        // The configuration file is written into the test directory before the app starts and
        // turns the menu bar on.
        EntryForms f([](const std::filesystem::path& dir) {
            std::ofstream(dir / "Rozpisky.cfg") << "<Rozpisky><ZobrazitMenu>TRUE</ZobrazitMenu></Rozpisky>\n";
        });
        f.addPackType(kPrep);
        f.addPackType(kKeg);
        f.addDocument({.Celkem = 100, .Uzavren = locked});
        f.addReturnedRow(kPrep, 0);
        TVraceneObalyForm* form = f.app().VraceneObalyForm;
        form->Otevrit();
        processEvents();
        // With the bar, the Ostatní obaly button is hidden whether locked or not, and its entry is
        // the bar's first action.
        EXPECT_TRUE(child<QPushButton>(form, "Button1")->isHidden());
        QAction* ostatni = form->findChild<QMenuBar*>()->actions().at(0);
        EXPECT_EQ(ostatni->text(), QString::fromUtf8("Ostatní obaly"));
        EXPECT_EQ(ostatni->isEnabled(), !locked);
        // Triggering adds the missing KEG row on an open document; on a closed one no row appears.
        ostatni->trigger();
        EXPECT_EQ(f.returned(1001, "KEG").records, locked ? 0 : 1);
    }
}

} // namespace
} // namespace rozpisky::test
