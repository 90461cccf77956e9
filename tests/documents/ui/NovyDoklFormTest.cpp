// GUI tests of the new-document form: the three kinds, the number and amount fields, storing, print or packaging.
#include "EntryFormsFixture.h"
#include "documents/DocumentMenu.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TNovyDoklForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "printing/ui/TTiskForm.h"
#include "store/config/LocalConfig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Type code handed to Pripravit, the window caption, and the heading shown in Label1.
struct Kind {
    int type;
    const char* caption;
    const char* heading;
};
// Only 997 hides the amount: open() passes kind.type != 997 as the form's last argument.
constexpr Kind kCashReceipt{999, "Příjem hotovosti", "Příjem hotovosti"};
constexpr Kind kCashExpense{998, "Výdaje v hotovosti", "Výdajová hotovostní platba"};
constexpr Kind kPackagingReceipt{997, "Příjem obalů", "Příjem obalů"};

// Route sheet 1234567 with the document counter at 6 (next number 4567007), two companies, two packaging types.
struct NewDocumentForm {
    // The route sheet is left unsent and the counter is set to 6; the tests expect 4567007 as the
    // next proposed number and the counter at 7 after a store.
    NewDocumentForm() {
        f.addRouteSheet(1234567, false);
        LocalConfig::NastavitCitacDokladu(f.gui.dir(), 6);
        // Pivovar has only Oznaceni and Limonády only Jmeno, so the combo shows whichever text
        // each company has.
        TAdrInfo pivovar, limonady;
        pivovar.ID = 11;
        pivovar.Oznaceni = "Pivovar";
        limonady.ID = 42;
        limonady.Jmeno = "Limonády a.s.";
        f.dm().Konfigurace.Firmy = {pivovar, limonady};
        // PREP has no company (IDFirmy 0) and KEG belongs to company 42. The packaging tests rely
        // on this split.
        f.addPackType({"PREP", "Přepravka", 10, "ks", 21, 0, 1});
        f.addPackType({"KEG", "Sud", 1500, "ks", 21, 42, 2});
        form = f.app().NovyDoklForm;
    }
    // What the main-menu entry does: prepare the form for the kind and show it.
    void open(const Kind& kind) {
        form->Pripravit(kind.type, QString::fromUtf8(kind.caption), QString::fromUtf8(kind.heading), kind.type != 997);
        form->ZobrazitFormular();
        // Made active so that QTest key clicks reach the edits.
        showActive(form);
        processEvents();
    }
    QLineEdit* edit(int n) { return child<QLineEdit>(form, QString("Edit%1").arg(n)); }
    // The amount is typed only when Edit3 is visible, so packaging receipts can pass an empty
    // amount.
    void fill(const char* note, const char* amount, const char* varSymbol) {
        QTest::keyClicks(edit(2), QString::fromUtf8(note));
        if (!edit(3)->isHidden())
            QTest::keyClicks(edit(3), amount);
        QTest::keyClicks(edit(4), varSymbol);
    }
    void ok() {
        child<QPushButton>(form, "Button1")->click();
        processEvents();
    }
    // Counts every record in the DBDoklad file through an always-true match; the summed field is
    // irrelevant.
    int documentsInFile() const {
        return f
            .stored(
                f.gui.dm->DBDoklad, [](const dbf::Table&) { return true; }, "Zaplaceno")
            .records;
    }

    EntryForms f;
    TNovyDoklForm* form = nullptr;
};

// A fresh fixture per kind, so no document or counter change leaks between kinds.
TEST(NewDocumentForm, EachKindShowsItsTextsNumberAndCompanies) {
    for (const Kind& kind : {kCashReceipt, kCashExpense, kPackagingReceipt}) {
        SCOPED_TRACE(kind.type);
        NewDocumentForm t;
        t.open(kind);
        const bool amount = kind.type != 997;
        EXPECT_EQ(t.form->windowTitle(), QString::fromUtf8(kind.caption));
        EXPECT_EQ(child<QLabel>(t.form, "Label1")->text(), QString::fromUtf8(kind.heading));
        EXPECT_EQ(!child<QLabel>(t.form, "Label4")->isHidden(), amount);
        EXPECT_EQ(!t.edit(3)->isHidden(), amount);
        EXPECT_EQ(!child<QToolButton>(t.form, "SpeedButton1")->isHidden(), amount);
        EXPECT_EQ(t.edit(1)->text(), "4567007"); // automatic numbering: proposed and not editable
        EXPECT_FALSE(t.edit(1)->isEnabled());
        auto* firmy = child<QComboBox>(t.form, "ComboBox1");
        ASSERT_EQ(firmy->count(), 2);
        EXPECT_EQ(firmy->itemText(0), "Pivovar");
        EXPECT_EQ(firmy->itemText(1), QString::fromUtf8("Limonády a.s.")); // Jmeno when Oznaceni is empty
        // With no route-sheet documents, the second company is preselected.
        EXPECT_EQ(firmy->currentIndex(), 1);

        // Button2 ("Zpět") closes without storing anything.
        child<QPushButton>(t.form, "Button2")->click();
        EXPECT_FALSE(t.form->isVisible());
        // Even after the packaging kind hid it, the amount field is visible again after closing.
        EXPECT_FALSE(t.edit(3)->isHidden()); // every close shows the amount again
        EXPECT_EQ(t.documentsInFile(), 0);
    }
}

// With automatic numbering off, the number field is enabled, empty and focused.
TEST(NewDocumentForm, NumberAndAmountFieldsTakeOnlyTheirCharactersAndEnterMovesOn) {
    NewDocumentForm t;
    t.f.dm().Konfigurace.AutomatickeCislovaniNovychDokladu = false;
    t.open(kCashReceipt);
    EXPECT_TRUE(t.edit(1)->isEnabled());
    EXPECT_EQ(t.edit(1)->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), t.edit(1));

    const QString sep = QString::fromStdString(t.f.dm().formatSettings().decimalSeparator);
    const QString other = sep == "." ? "," : ".";
    // Only the digits survive: letters, minus, space and both decimal marks are dropped, leaving
    // "1234".
    QTest::keyClicks(t.edit(1), "12a-3 " + other + sep + "4");
    EXPECT_EQ(t.edit(1)->text(), "1234");
    QTest::keyClick(t.edit(1), Qt::Key_Backspace);
    EXPECT_EQ(t.edit(1)->text(), "123");
    // The amount takes "," and "." alike as its decimal mark.
    QTest::keyClicks(t.edit(3), "1a2" + other + "5x");
    EXPECT_EQ(t.edit(3)->text(), "12" + other + "5");
    QTest::keyClicks(t.edit(2), "Za fa. c. 7/x");
    EXPECT_EQ(t.edit(2)->text(), "Za fa. c. 7/x"); // the note takes any text

    // Enter moves to the next control and stores nothing.
    t.edit(1)->setFocus();
    // Each Return moves the focus one edit on (1 → 2 → 3 → 4) while the form stays open.
    QTest::keyClick(t.edit(1), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), t.edit(2));
    QTest::keyClick(t.edit(2), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), t.edit(3));
    QTest::keyClick(t.edit(3), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), t.edit(4));
    EXPECT_TRUE(t.form->isVisible());
    EXPECT_EQ(t.documentsInFile(), 0);
}

// Each case gets a fresh fixture holding document 4242, so the counter and the file start the same
// every time.
TEST(NewDocumentForm, RefusedDocumentsKeepTheFormOpenAndStoreNothing) {
    struct Case {
        const char* name;
        const char* number;
        const char* note;
        const char* amount;
        const char* text; // the warning; a text ending in "*" is a prefix
    } cases[] = {
        {"no note", "5001", "", "10", "Nejsou vyplněny všechny položky."},
        {"no amount", "5001", "Za fakturu", "", "Nejsou vyplněny všechny položky."},
        {"number of an existing document", "4242", "Za fakturu", "10",
         "Doklad se zadaným číslem již existuje.\r\nMusíte změnit číslo dokladu,\r\njinak doklad neuložíte."},
        {"amount that is no number", "5001", "Za fakturu", "1..2", "Částka *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocumentForm t;
        t.f.addDocument({.CisloDokl = 4242});
        t.f.dm().DBDoklad.setFilter("CisloDokl = 1"); // a filter on the shared table hides nothing from the check
        t.f.dm().DBDoklad.setFiltered(true);
        t.f.dm().Konfigurace.AutomatickeCislovaniNovychDokladu = false;
        t.open(kCashReceipt);
        QTest::keyClicks(t.edit(1), c.number);
        const QString sep = QString::fromStdString(t.f.dm().formatSettings().decimalSeparator);
        // Dots in the case's amount become the locale separator, so "1..2" is typed as two
        // separators in a row.
        QString amount = QString::fromUtf8(c.amount);
        amount.replace(".", sep);
        QTest::keyClicks(t.edit(2), QString::fromUtf8(c.note));
        QTest::keyClicks(t.edit(3), amount);
        t.ok();

        EXPECT_TRUE(t.form->isVisible());
        ASSERT_EQ(t.f.gui.dialogs.boxes.size(), 1u);
        const RecordedBox& box = t.f.gui.dialogs.boxes[0];
        EXPECT_EQ(box.kind, BoxKind::Warning);
        EXPECT_EQ(box.title, "Vytvoření nového dokladu.");
        const std::string expected = c.text;
        // A trailing "*" means only the text before it must begin the warning.
        if (expected.ends_with("*")) {
            EXPECT_TRUE(box.text.starts_with(expected.substr(0, expected.size() - 1))) << box.text;
        } else {
            EXPECT_EQ(box.text, expected);
        }
        // The file still holds only 4242, the counter stays at 6, and no print preview opens.
        EXPECT_EQ(t.documentsInFile(), 1);
        EXPECT_EQ(LocalConfig::CitacDokladu(t.f.gui.dir()), 6);
        EXPECT_FALSE(t.f.app().TiskForm->isVisible());
    }
}

TEST(NewDocumentForm, CashDocumentIsStoredAndGoesToThePrintPreview) {
    for (const Kind& kind : {kCashReceipt, kCashExpense}) {
        SCOPED_TRACE(kind.type);
        NewDocumentForm t;
        t.open(kind);
        // Index 0 selects Pivovar, so the stored IDFirmy must be 11.
        child<QComboBox>(t.form, "ComboBox1")->setCurrentIndex(0);
        t.fill("Za fakturu 88", "350", "88");
        t.ok();

        EXPECT_FALSE(t.form->isVisible());
        TTiskForm* tisk = t.f.app().TiskForm;
        EXPECT_TRUE(tisk->isVisible());
        // Preview lines are searched by substring, so surrounding layout text does not matter.
        const std::vector<std::string>& lines = tisk->preview().Lines();
        auto has = [&](const std::string& text) {
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.find(text) != std::string::npos; });
        };
        EXPECT_TRUE(has("Doklad č.: 4567007"));
        EXPECT_TRUE(has(kind.type == 998 ? "Výdej hotovosti" : "Příjem hotovosti"));
        EXPECT_TRUE(has("Za fakturu 88"));
        EXPECT_EQ(tisk->preview().DotazPredTiskem, documents::kPrintClosesQuestion);

        EXPECT_EQ(t.f.documentField(4567007, "TypDokladu"), kind.type);
        EXPECT_DOUBLE_EQ(t.f.documentField(4567007, "Zaplaceno"), 350);
        EXPECT_EQ(t.f.documentField(4567007, "IDFirmy"), 11); // the chosen company's configured ID
        // A cash document stores -1 as its address.
        EXPECT_EQ(t.f.documentField(4567007, "IDADRESY"), -1);
        // Storing moves the counter from 6 to 7.
        EXPECT_EQ(LocalConfig::CitacDokladu(t.f.gui.dir()), 7);
        // After a store the note and variable symbol are cleared for the next document.
        EXPECT_EQ(t.edit(2)->text(), "");
        EXPECT_EQ(t.edit(4)->text(), "");
        EXPECT_TRUE(t.f.gui.dialogs.boxes.empty());
    }
}

TEST(NewDocumentForm, PackagingReceiptContinuesToThePackagingEntry) {
    NewDocumentForm t;
    // Document 300 with its own returned row must not show up among the new document's rows.
    t.f.addDocument({.CisloDokl = 300});
    t.f.addReturnedRow({"PREP", "Přepravka", 10, "ks", 21, 0, 1}, 2); // another document's row
    t.open(kPackagingReceipt);
    t.fill("Vratky", "", "");
    t.ok();

    EXPECT_FALSE(t.form->isVisible());
    EXPECT_FALSE(t.f.app().TiskForm->isVisible());
    EXPECT_TRUE(t.f.app().VraceneObalyForm->isVisible());
    EXPECT_EQ(t.f.dm().DBDoklad.asInteger("CisloDokl"), 4567007);
    EXPECT_EQ(t.f.documentField(4567007, "TypDokladu"), 997);
    // Each packaging type gets one returned row with Vraceno 0 and one account row under address
    // -1.
    for (const char* kod : {"PREP", "KEG"}) {
        SCOPED_TRACE(kod);
        const EntryForms::Stored row = t.f.returned(4567007, kod);
        EXPECT_EQ(row.records, 1);
        EXPECT_EQ(row.sum, 0);
        EXPECT_EQ(t.f.account(-1, kod).records, 1);
    }
    // The entry shows the new document's rows only, editable.
    TDBGrid* grid = child<TDBGrid>(t.f.app().VraceneObalyForm, "DBGrid1");
    // Two rows, PREP and KEG, both of 4567007; document 300's row is filtered out.
    ASSERT_EQ(grid->dataModel().rowCount(), 2);
    EXPECT_TRUE(grid->dataModel().flags(grid->dataModel().index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_EQ(grid->dataModel().text(0, "CisloDokl"), "4567007");
    EXPECT_EQ(grid->dataModel().text(1, "CisloDokl"), "4567007");
}

// The route sheet's documents belong mostly to Pivovar (ID 11): "Pro firmu" starts there, and the receipt lists
// Pivovar's and the common packaging (PREP, no company), never Limonády's keg (KEG, company 42), with its code.
TEST(NewDocumentForm, PackagingReceiptOffersTheRouteSheetCompanysPackagingWithCodes) {
    // Two of three documents belong to company 11, so Pivovar is expected as the preselected
    // company.
    NewDocumentForm t;
    t.f.addDocument({.CisloDokl = 301, .IDFirmy = 11});
    t.f.addDocument({.CisloDokl = 302, .IDFirmy = 42});
    t.f.addDocument({.CisloDokl = 303, .IDFirmy = 11});
    t.open(kPackagingReceipt);
    auto* company = child<QComboBox>(t.form, "ComboBox1");
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->currentText(), "Pivovar");
    t.fill("Vratky", "", "");
    t.ok();

    EXPECT_EQ(t.f.documentField(4567007, "IDFirmy"), 11);
    // PREP has no company and is offered; KEG belongs to company 42 and gets neither a returned
    // row nor an account row.
    EXPECT_EQ(t.f.returned(4567007, "PREP").records, 1);
    EXPECT_EQ(t.f.returned(4567007, "KEG").records, 0) << "another company's packaging";
    EXPECT_EQ(t.f.account(-1, "KEG").records, 0);
    TDBGrid* grid = child<TDBGrid>(t.f.app().VraceneObalyForm, "DBGrid1");
    ASSERT_EQ(grid->dataModel().rowCount(), 1);
    bool codeShown = false;
    // Looks for a "Kód" column whose first row shows PREP.
    for (int column = 0; column < grid->dataModel().columnCount(); ++column)
        codeShown |= grid->dataModel().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() ==
                         QString::fromUtf8("Kód") &&
                     grid->dataModel().index(0, column).data().toString() == "PREP";
    EXPECT_TRUE(codeShown) << "the code stands beside the name";
}

} // namespace
} // namespace rozpisky::test
