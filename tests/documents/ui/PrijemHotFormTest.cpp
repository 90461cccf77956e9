// GUI tests of the cash receipt form: what it shows, what "OK" stores in the document file, the closing question.
#include "EntryFormsFixture.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TPrijemHotForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// A document of 1250.30 with 50 returned in packaging and -0.30 rounding: 1200 is due on the route.
struct CashReceiptForm {
    void openDocument(double zaplSklad) {
        f.addAddress(5, "U Lípy");
        f.addDocument(
            {.Celkem = 1250.30, .Zaplaceno = zaplSklad, .ZaplSklad = zaplSklad, .ZaObaly = 50, .ZaokrNew = -0.30});
        form = f.app().PrijemHotForm;
        form->ZobrazitFormular();
        processEvents();
        edit = child<QLineEdit>(form, "Edit1");
    }
    QString separator() const { return QString::fromStdString(f.gui.dm->formatSettings().decimalSeparator); }

    EntryForms f;
    TPrijemHotForm* form = nullptr;
    QLineEdit* edit = nullptr;
};

TEST(CashReceiptForm, ShowsTheDocumentAndStoresThePaymentInTheFile) {
    struct Case {
        const char* name;
        double zaplSklad;
        const char* typed;
        bool answer; // to the question, when one is asked
        bool asks;
        bool staysOpen;
        double zaplacenoInFile;
        const char* zbyva; // "Zbývá doplatit:"
    } cases[] = {
        {"the amount due closes without a question", 200, "1000", false, false, false, 1200, "1000 Kč"},
        {"another amount asks; No keeps the form open", 0, "1150", false, true, true, 1150, "1200 Kč"},
        {"another amount asks; Yes closes", 0, "1150", true, true, false, 1150, "1200 Kč"},
        {"an empty field stores nothing", 0, "", false, false, false, 0, "1200 Kč"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashReceiptForm t;
        t.openDocument(c.zaplSklad);
        ASSERT_TRUE(t.edit);
        // Proposed: what is still due after the prepayment, total - packaging + rounding - ZaplSklad.
        EXPECT_EQ(t.edit->text(), c.zaplSklad == 0 ? "1200" : "1000");
        EXPECT_EQ(child<QLabel>(t.form, "Label15")->text(), QString::fromUtf8(c.zbyva));
        EXPECT_EQ(child<QLabel>(t.form, "Label5")->text(),
                  QString::fromUtf8("U Lípy, provozovna, Hlavní 1, 60200, Brno"));
        EXPECT_EQ(child<QLabel>(t.form, "Label7")->text(), QString::fromUtf8("Hospoda s.r.o., , Dlouhá 2, Brno"));
        EXPECT_EQ(child<QLabel>(t.form, "Label3")->text(), "1001");
        EXPECT_TRUE(t.f.dm().DBAdresy.filtered());

        t.edit->clear();
        QTest::keyClicks(t.edit, c.typed);
        t.f.gui.dialogs.answer(c.answer);
        child<QPushButton>(t.form, "Button1")->click();
        processEvents();

        EXPECT_EQ(t.form->isVisible(), c.staysOpen);
        ASSERT_EQ(t.f.gui.dialogs.questions.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(t.f.gui.dialogs.questions[0].text,
                      std::string("Částka ") + c.typed +
                          " Kč neodpovídá doplatku za doklad ve výši 1200 Kč.\r\nPokračovat?");
        }
        EXPECT_NEAR(t.f.documentField(1001, "Zaplaceno"), c.zaplacenoInFile, 0.005);
        EXPECT_EQ(t.f.documentField(1001, "DatZaplace") > 0, c.typed[0] != 0);
        EXPECT_TRUE(t.f.gui.dialogs.boxes.empty());
        if (!c.staysOpen) {
            EXPECT_FALSE(t.f.dm().DBAdresy.filtered()); // closing removes the address filter
        }
    }
}

// A document paid partly before the route: Celkem 7586, packaging 50, ZaplSklad 3793. Due 7586 - 50 = 7536, of
// which 7536 - 3793 = 3743 is left for the driver to take. Accepting the proposal as it stands stores
// Zaplaceno 3743 + 3793 = 7536 without a question; the proposal used to be 7536, which stored 11329 paid and
// asked "Částka 7536 Kč neodpovídá doplatku … 7536 Kč".
TEST(CashReceiptForm, AcceptingTheProposalOfAPrepaidDocumentTakesOnlyWhatIsLeft) {
    EntryForms f;
    f.addAddress(5, "U Lípy");
    f.addDocument({.Celkem = 7586, .Zaplaceno = 3793, .ZaplSklad = 3793, .ZaObaly = 50});
    TPrijemHotForm* form = f.app().PrijemHotForm;
    form->ZobrazitFormular();
    processEvents();
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "3743");
    EXPECT_EQ(child<QLabel>(form, "Label15")->text(), QString::fromUtf8("3743 Kč"));
    child<QPushButton>(form, "Button1")->click();
    processEvents();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(f.gui.dialogs.questions.empty());
    EXPECT_NEAR(f.documentField(1001, "Zaplaceno"), 7536, 0.005);
}

TEST(CashReceiptForm, OnlyOkAndEnterStore) {
    struct Case {
        const char* name;
        std::function<void(TPrijemHotForm*)> leave;
        double zaplacenoInFile;
    } cases[] = {
        {"Zpět", [](TPrijemHotForm* form) { child<QPushButton>(form, "Button2")->click(); }, 0},
        {"Escape", [](TPrijemHotForm* form) { QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Escape); }, 0},
        {"key 45", [](TPrijemHotForm* form) { QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Insert); }, 0},
        {"Enter", [](TPrijemHotForm* form) { QTest::keyClick(child<QLineEdit>(form, "Edit1"), Qt::Key_Return); }, 1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashReceiptForm t;
        t.openDocument(0);
        showActive(t.form);
        t.edit->setFocus();
        c.leave(t.form);
        processEvents();
        EXPECT_FALSE(t.form->isVisible());
        EXPECT_NEAR(t.f.documentField(1001, "Zaplaceno"), c.zaplacenoInFile, 0.005);
        EXPECT_TRUE(t.f.gui.dialogs.questions.empty());
        EXPECT_FALSE(t.f.dm().DBAdresy.filtered());
        // ZobrazitSWKBD is on by default: whichever way the form is left, the on-screen keyboard goes with it.
        ASSERT_FALSE(t.f.gui.dialogs.keyboardCalls.empty());
        EXPECT_FALSE(t.f.gui.dialogs.keyboardCalls.back());
    }
}

TEST(CashReceiptForm, CalculatorWritesTheAmountField) {
    CashReceiptForm t;
    t.openDocument(0);
    EntryForms& f = t.f;
    QLineEdit* edit = t.edit;
    TPrijemHotForm* form = t.form;
    auto* calculator = child<QToolButton>(form, "SpeedButton1");
    // Without a calculator (a data module made without a window factory) the button does nothing.
    f.gui.dm->KalkulackaDialog.reset();
    calculator->click();
    EXPECT_EQ(edit->text(), "1200");

    f.useCalculator("25/2=");
    calculator->click();
    EXPECT_EQ(edit->text(), "12" + t.separator() + "5");
    EXPECT_FALSE(f.gui.dialogs.keyboardCalls.empty());
    EXPECT_TRUE(f.gui.dialogs.keyboardCalls.back()); // the soft keyboard comes up with the calculator

    f.useCalculator("99", false); // "Esc" writes nothing
    calculator->click();
    EXPECT_EQ(edit->text(), "12" + t.separator() + "5");

    child<QPushButton>(form, "Button1")->click();
    EXPECT_NEAR(f.documentField(1001, "Zaplaceno"), 12.5, 1e-9);
}

TEST(CashReceiptForm, DocumentMenuOpensTheReceiptOfItsDocument) {
    EntryForms f;
    f.addDocument({.CisloDokl = 1001, .IDAdresy = -1, .Celkem = 100});
    f.addDocument({.CisloDokl = 1002, .IDAdresy = -1, .Celkem = 250, .ZaObaly = 50, .Poradi = 2});
    f.gotoDocument(1002);
    TMenuDokladForm* menu = f.app().MenuDokladForm;
    menu->ZobrazitFormular();
    showActive(menu);
    child<QPushButton>(menu, "Button3")->click(); // "Příjem hotovosti"
    processEvents();
    TPrijemHotForm* form = f.app().PrijemHotForm;
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(child<QLabel>(form, "Label3")->text(), "1002");
    EXPECT_EQ(child<QLabel>(form, "Label5")->text(), QString::fromUtf8("Sklad U Lípy")); // no address: OdberMisto
    EXPECT_EQ(child<QLineEdit>(form, "Edit1")->text(), "200");
    child<QPushButton>(form, "Button1")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_NEAR(f.documentField(1002, "Zaplaceno"), 200, 1e-9);
    EXPECT_NEAR(f.documentField(1001, "Zaplaceno"), 0, 1e-9);
}

} // namespace
} // namespace rozpisky::test
