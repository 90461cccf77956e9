// The document menu and the detail: labels, navigation, enabled states, sub-forms, the detail's pages and printing.
#include "documents/ui/TMenuDokladForm.h"
#include "TDokladFormFixture.h"
#include "documents/DocumentMenu.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TDetailDoklForm.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <sstream>

namespace rozpisky::test {
namespace {

// The menu opened from the list on one document, as "Uprav" opens it.
TMenuDokladForm* openMenu(DocumentListApp& a, long long cislo) {
    // Calls the list's Button1Click handler directly after moving the table, then processes
    // events; the returned pointer is the app's one menu form, so every call gives the same
    // object.
    a.gotoDocument(cislo);
    a.app().DokladForm->Button1Click();
    processEvents();
    return a.app().MenuDokladForm;
}

QString labelText(QWidget* form, const char* name) {
    QLabel* l = child<QLabel>(form, name);
    return l ? l->text() : QString("<none>");
}

// Presses and releases a key where the person's key goes: the focused control of the form, or the form.
void pressKey(QWidget* form, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    // The focus widget is used only when it belongs to this form's window; otherwise the key goes
    // to the form, so a focus left in another window never receives it.
    QTest::keyClick(focus && focus->window() == form ? focus : form, key);
}

std::string logText(DocumentListApp& a) {
    // Reads the whole log file as bytes; when the file cannot be opened nothing is read and the
    // result is an empty string, which the find checks treat as not found.
    std::ifstream in(a.gui->dir() / "Rozpisky.Log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(TMenuDokladFormTest, ShowsTheDocumentAndStepsThroughTheList) {
    DocumentListApp a;
    TMenuDokladForm* menu = openMenu(a, 1001);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->windowTitle(), "Menu dokladu");
    EXPECT_EQ(labelText(menu, "DBText1"), "1001");
    // DBText2 shows the plain value 1234.5, unlike the grid's formatted "1 234.5".
    EXPECT_EQ(labelText(menu, "DBText2"), "1234.5");
    // Label7 shows the delivery point in two lines at most; its tool tip holds the whole text.
    EXPECT_EQ(child<QLabel>(menu, "Label7")->toolTip(),
              QString::fromUtf8("Hospoda U Lípy, provozovna, Hlavní 1, Brno"));

    struct Step {
        const char* how;
        std::function<void()> act;
        const char* cislo;
        const char* address; // start of the delivery-point text
    };
    // Each step acts, then checks the menu's number, the start of the address tool tip and the
    // table's own current document; the steps at the end and at the start show that moving past
    // either end keeps 1004 or 1001.
    const Step steps[] = {
        {"navigator next", [&] { child<QToolButton>(menu, "nbNext")->click(); }, "1002", "Bar Na Rohu"},
        {"key right", [&] { pressKey(menu, Qt::Key_Right); }, "1003", "Hospoda U Lípy"},
        {"key right", [&] { pressKey(menu, Qt::Key_Right); }, "1004", "Adresa není přidělena."},
        {"key right at the end", [&] { pressKey(menu, Qt::Key_Right); }, "1004", "Adresa není přidělena."},
        {"navigator previous", [&] { child<QToolButton>(menu, "nbPrior")->click(); }, "1003", "Hospoda U Lípy"},
        {"key left", [&] { pressKey(menu, Qt::Key_Left); }, "1002", "Bar Na Rohu"},
        {"navigator previous", [&] { child<QToolButton>(menu, "nbPrior")->click(); }, "1001", "Hospoda U Lípy"},
        {"navigator previous at the start", [&] { child<QToolButton>(menu, "nbPrior")->click(); }, "1001",
         "Hospoda U Lípy"},
        {"navigator next", [&] { child<QToolButton>(menu, "nbNext")->click(); }, "1002", "Bar Na Rohu"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(labelText(menu, "DBText1"), s.cislo) << s.how;
        EXPECT_TRUE(child<QLabel>(menu, "Label7")->toolTip().startsWith(QString::fromUtf8(s.address)))
            << s.how << ": " << child<QLabel>(menu, "Label7")->toolTip().toStdString();
        EXPECT_EQ(a.dm().DBDoklad.asString("CisloDokl"), s.cislo) << s.how;
    }
    // After the steps the table stands on 1002, so the address filter follows its customer 7.
    EXPECT_EQ(a.dm().DBAdresy.filter(), "ID = 7");
    EXPECT_TRUE(menu->isVisible()) << "the arrow keys are consumed by the menu";

    // Closing the menu leaves the list on the document the menu ended on.
    child<QPushButton>(menu, "Button6")->click();
    TDBGrid* grid = child<TDBGrid>(a.app().DokladForm, "DBGrid1");
    ASSERT_NE(grid, nullptr);
    // Row 1 holds 1002, the document the menu stopped on.
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->dataModel().index(grid->currentIndex().row(), 0).data().toString(), "1002");
}

TEST(TMenuDokladFormTest, CursorKeysMoveTheFocusAndKey45Closes) {
    DocumentListApp a;
    TMenuDokladForm* menu = openMenu(a, 1001);
    menu->activateWindow();
    // The window must be active before the focus checks, since QApplication::focusWidget refers to
    // the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    QPushButton* detail = child<QPushButton>(menu, "Button1");
    ASSERT_EQ(QApplication::focusWidget(), detail) << "the menu focuses Detail dokladu";
    // Up and Down move the focus between the menu's buttons; the CisloDokl check below shows they
    // do not change the document, unlike Left and Right.
    pressKey(menu, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(menu, "Button2"));
    pressKey(menu, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), detail);
    EXPECT_EQ(a.dm().DBDoklad.asInteger("CisloDokl"), 1001);
    pressKey(menu, Qt::Key_Insert);
    processEvents();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(a.dm().DBAdresy.filtered());
    // Closing by Insert both turns the filter off and clears its text.
    EXPECT_TRUE(a.dm().DBAdresy.filter().empty());
}

TEST(TMenuDokladFormTest, ButtonsFollowTheDocumentsState) {
    DocumentListApp a;
    a.addDocument({1005, 5, 5, 1, 100, 0, 0, true});    // closed, nothing paid
    a.addDocument({1006, 6, 5, 1, 100, 0, 0.01, true}); // closed, 0.01 paid
    a.addDocument({1007, 7, -1, 997});                  // universal packaging receipt made on the device
    struct Case {
        long long cislo;
        bool sent;
        // Detail, Vrácené obaly, Příjem hotovosti, Obalové konto, Tisk, Zpět
        std::array<bool, 6> enabled;
        const char* place;
    };
    // Each case is checked on a freshly opened menu. Compared with 1001, the missing address of
    // 1004 turns off Vrácené obaly and Obalové konto. The cash receipt goes off for 1003, for 1006
    // with 0.01 paid, for 1007, and for 1001 once the route sheet is sent. 1005, closed with
    // nothing paid, keeps it.
    const Case cases[] = {
        {1001, false, {true, true, true, true, true, true}, "Hospoda U Lípy"},
        // Without an address the cash receipt stays allowed: its rule does not look at the address.
        {1004, false, {true, false, true, false, true, true}, "Adresa není přidělena."},
        {1003, false, {true, true, false, true, true, true}, "Hospoda U Lípy"},
        {1005, false, {true, true, true, true, true, true}, "Hospoda U Lípy"},
        {1006, false, {true, true, false, true, true, true}, "Hospoda U Lípy"},
        {1007, false, {true, true, false, false, true, true}, "Místo 1007"},
        {1001, true, {true, true, false, true, true, true}, "Hospoda U Lípy"},
    };
    for (const Case& c : cases) {
        // The sent flag is set before the menu opens, so the menu works out its enabled states
        // from the current value.
        a.setOdeslano(c.sent);
        TMenuDokladForm* menu = openMenu(a, c.cislo);
        for (int b = 0; b < 6; ++b) {
            const QString name = QString("Button%1").arg(b + 1);
            QPushButton* button = child<QPushButton>(menu, name);
            ASSERT_NE(button, nullptr);
            // Index b checks Button(b+1), so the order of the enabled array must follow the button
            // numbers.
            EXPECT_EQ(button->isEnabled(), c.enabled[static_cast<std::size_t>(b)])
                << c.cislo << (c.sent ? " sent " : " ") << name.toStdString();
        }
        EXPECT_TRUE(child<QLabel>(menu, "Label7")->toolTip().startsWith(QString::fromUtf8(c.place))) << c.cislo;
        menu->close();
    }
}

TEST(TMenuDokladFormTest, SubFormsOpenWithTheFiltersTheyNeed) {
    DocumentListApp a;
    TMenuDokladForm* menu = openMenu(a, 1003);

    child<QPushButton>(menu, "Button2")->click();
    EXPECT_TRUE(a.app().VraceneObalyForm->isVisible());
    // The filter ties the returned rows to this document and to fixed type, store and direction
    // values, so rows of other documents stay out.
    EXPECT_EQ(a.dm().DBVraceneObaly.filter(),
              "(CisloDokl = 1003) and (Rok = 2026) and (TypDokladu = 1) and (Sklad = 1) and (Prijem = 0)");
    EXPECT_TRUE(a.dm().DBVraceneObaly.filtered());
    a.app().VraceneObalyForm->close();

    child<QPushButton>(menu, "Button4")->click();
    EXPECT_TRUE(a.app().ObaloveKontoForm->isVisible());
    // Document 1003 belongs to customer 5, so the packaging account is filtered to AdresaID 5.
    EXPECT_EQ(a.dm().DBObalKonto.filter(), "AdresaID = 5");
    EXPECT_TRUE(a.dm().DBObalKonto.filtered());
    a.app().ObaloveKontoForm->close();

    // Reopening reuses the same form object, so the menu pointer from the first call stays valid
    // here.
    openMenu(a, 1002);
    child<QPushButton>(menu, "Button3")->click();
    EXPECT_TRUE(a.app().PrijemHotForm->isVisible());
    // The cash receipt for 1002 leaves the address table filtered to that document's customer 7.
    EXPECT_EQ(a.dm().DBAdresy.filter(), "ID = 7");
    EXPECT_TRUE(a.dm().DBAdresy.filtered());
    a.app().PrijemHotForm->close();
    menu->close();
}

TEST(TMenuDokladFormTest, DetailShowsTheDocumentOnTwoPages) {
    DocumentListApp a;
    a.addDocument({1008, 8, 5, 1, 1000.40, 0, 0, false, -0.40});
    TMenuDokladForm* menu = openMenu(a, 1008);
    child<QPushButton>(menu, "Button1")->click();
    processEvents();
    TDetailDoklForm* detail = a.app().DetailDoklForm;
    ASSERT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->windowTitle(), "Detail dokladu");
    // The detail is a two-page tab widget; the labels below are found by name whichever page is
    // shown.
    auto* pages = child<QTabWidget>(detail, "PageControl1");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QString::fromUtf8("Zákl. info"));
    EXPECT_EQ(pages->tabText(1), QString::fromUtf8("Další info"));
    // Pairs of label name and expected text; the address labels join their parts with ", " and
    // keep empty parts, as the ", ," in Label11 shows.
    const std::pair<const char*, const char*> shown[] = {
        {"DBText1", "1008"},
        {"Label10", "Hospoda U Lípy, provozovna, Hlavní 1, 60200, Brno"},
        {"Label11", "Hospoda s.r.o., , Dlouhá 2, 60200, Brno"},
        {"DBText2", "555 111 5"},
        {"DBText3", "1000.4"},
        {"DBText4", "0"},
        {"DBText5", "0"},
        {"Label12", "1000 Kč"},
        {"DBText6", "8"},
        {"DBText7", "Novák"},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(labelText(detail, name), QString::fromUtf8(text)) << name;
    // While the detail is open, addresses are filtered to customer 5 of document 1008.
    EXPECT_EQ(a.dm().DBAdresy.filter(), "ID = 5");

    // Closing the detail removes its address filter; the menu below comes back at once and puts this document's
    // filter on again (not the first customer of the table), without waiting for an activation.
    child<QPushButton>(detail, "Button1")->click();
    EXPECT_FALSE(detail->isVisible());
    // Checked before any events are processed: the menu puts its filter back as soon as the detail
    // closes.
    EXPECT_TRUE(a.dm().DBAdresy.filtered());
    EXPECT_EQ(a.dm().DBAdresy.filter(), "ID = 5");
    processEvents();
    EXPECT_TRUE(a.dm().DBAdresy.filtered());
    // After the events the address table still stands on customer 5 and has not been reset to the
    // table's first customer.
    EXPECT_EQ(a.dm().DBAdresy.asInteger("ID"), 5);
    menu->close();
}

TEST(TMenuDokladFormTest, PrintFillsThePreviewOfAPaidDocument) {
    DocumentListApp a;
    TMenuDokladForm* menu = openMenu(a, 1003);
    child<QPushButton>(menu, "Button5")->click();
    processEvents();
    TTiskForm* tisk = a.app().TiskForm;
    ASSERT_TRUE(tisk->isVisible());
    // The preview's lines are the text to be printed; at least one must name the document.
    const std::vector<std::string>& lines = tisk->preview().Lines();
    ASSERT_FALSE(lines.empty());
    const bool namesTheDocument = std::any_of(lines.begin(), lines.end(),
                                              [](const std::string& l) { return l.find("1003") != std::string::npos; });
    EXPECT_TRUE(namesTheDocument);
    EXPECT_EQ(tisk->preview().DotazPredTiskem, documents::kPrintClosesQuestion);
    EXPECT_TRUE(tisk->preview().ZapsatDatumTisku()) << "never printed before";
    EXPECT_FALSE(a.dm().DBDoklDPH.filtered()) << "the VAT rows' filter is removed after the print";
    EXPECT_NE(logText(a).find("Tisk dokladu 1003"), std::string::npos);
    // A paid document prints without any question.
    EXPECT_TRUE(a.dialogs().questions.empty());
    tisk->close();
    menu->close();
}

TEST(TMenuDokladFormTest, PrintWithNothingToPrintOffersToCloseAnOpenDocument) {
    DocumentListApp a;
    a.addDocument({1005, 5, 5, 1, 100, 0, 0, true}); // closed, nothing paid
    a.addDocument({1009, 9, 7, 300, 100});           // open, nothing paid
    struct Case {
        long long cislo;
        bool answer;
        bool asked;
        bool closedAfter;
    };
    for (const Case& c :
         {Case{1001, true, true, true}, Case{1009, false, true, false}, Case{1005, true, false, true}}) {
        // Recorded questions and queued answers are cleared in each pass, so the count below
        // covers only this case's print.
        a.dialogs().questions.clear();
        a.dialogs().answers.clear();
        a.dialogs().answer(c.answer);
        TMenuDokladForm* menu = openMenu(a, c.cislo);
        child<QPushButton>(menu, "Button5")->click();
        processEvents();
        EXPECT_FALSE(a.app().TiskForm->isVisible()) << c.cislo << ": nothing to print";
        ASSERT_EQ(a.dialogs().questions.size(), c.asked ? 1u : 0u) << c.cislo;
        if (c.asked) {
            EXPECT_EQ(a.dialogs().questions[0].title, "Tisk dokladu");
        }
        // Moves the table onto the document again so Uzavren is read from that record, whatever
        // record the print left current.
        a.gotoDocument(c.cislo);
        EXPECT_EQ(a.dm().DBDoklad.asBoolean("Uzavren"), c.closedAfter) << c.cislo;
        menu->close();
    }
}

} // namespace
} // namespace rozpisky::test
