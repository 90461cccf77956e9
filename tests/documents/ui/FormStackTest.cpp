// The open forms as a stack: the form below comes back refreshed and focused when the one above closes (without
// waiting for the window system), a second start's wake-up brings forward only a form that is still open, a print
// preview closes only the document it was prepared for, and the document menu's buttons never move.
#include "TDokladFormFixture.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TFrmMainRozp.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Swallows every activation event of the application while it lives: a handheld without a window manager.
class NoWindowManager : public QObject {
public:
    NoWindowManager() { qApp->installEventFilter(this); }
    ~NoWindowManager() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type t = event->type();
        return t == QEvent::WindowActivate || t == QEvent::WindowDeactivate || t == QEvent::ActivationChange;
    }
};

// The fixture's route sheet plus two open, fully paid documents of customer 5: 1005 (Poradi 5) and 1006 (Poradi 6),
// each with something to print. A configured company keeps the main menu from asking for the settings download.
struct Day {
    Day() {
        a.dm().Pripojeni.Firma = "Pivovar";
        a.addDocument({1005, 5, 5, 1, 100, 0, 100});
        a.addDocument({1006, 6, 5, 1, 200, 0, 200});
    }
    TAplikace& app() { return a.app(); }
    // The list, then the menu on one document, as "Uprav" opens it.
    TMenuDokladForm* openMenu(long long cislo) {
        app().DokladForm->ZobrazitFormular();
        processEvents();
        a.gotoDocument(cislo);
        app().DokladForm->Button1Click();
        processEvents();
        return app().MenuDokladForm;
    }
    // "Tisk dokladu" of the menu: the preview of the menu's document.
    TTiskForm* printPreview() {
        child<QPushButton>(app().MenuDokladForm, "Button5")->click();
        processEvents();
        return app().TiskForm;
    }
    long long current() { return a.dm().DBDoklad.asInteger("CisloDokl"); }
    // Uzavren of a document as the DBDoklad file holds it.
    bool closedOnDisk(long long cislo) {
        dbf::Table reread((a.gui->dir() / "DBDoklad.dbf").string());
        reread.open();
        for (reread.first(); !reread.eof(); reread.next())
            if (reread.asInteger("CisloDokl") == cislo)
                return reread.asBoolean("Uzavren");
        ADD_FAILURE() << "no document " << cislo << " on disk";
        return false;
    }

    DocumentListApp a;
};

TEST(FormStack, PreviewPrintsAndClosesOnlyTheDocumentItWasPreparedFor) {
    Day d;
    TMenuDokladForm* menu = d.openMenu(1005);
    TTiskForm* tisk = d.printPreview();
    ASSERT_TRUE(tisk->isVisible());

    // The preview stays open while the driver steps to the next document in the menu.
    menu->NavigatorNext();
    ASSERT_EQ(d.current(), 1006);
    d.a.dialogs().answer(true);
    child<QPushButton>(tisk, "Button1")->click();
    processEvents();
    EXPECT_TRUE(d.a.dialogs().questions.empty()) << "no closing question for a document that is not previewed";
    ASSERT_FALSE(d.a.dialogs().boxes.empty());
    EXPECT_EQ(d.a.dialogs().boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(d.a.dialogs().boxes[0].title, "Tisk dokladu.");
    EXPECT_NE(d.a.dialogs().boxes[0].text.find("1005"), std::string::npos) << d.a.dialogs().boxes[0].text;
    EXPECT_FALSE(d.closedOnDisk(1005));
    EXPECT_FALSE(d.closedOnDisk(1006));
    EXPECT_EQ(d.a.dm().DBDoklad.asFloat("DatTisku"), 0) << "no print moment on the wrong document";

    // Back on the previewed document the same preview prints and closes it, and only it.
    menu->NavigatorPrior();
    ASSERT_EQ(d.current(), 1005);
    child<QPushButton>(tisk, "Button1")->click();
    processEvents();
    ASSERT_EQ(d.a.dialogs().questions.size(), 1u);
    EXPECT_EQ(d.a.dialogs().questions[0].title, "Tisk dokladu.");
    EXPECT_TRUE(d.closedOnDisk(1005));
    EXPECT_FALSE(d.closedOnDisk(1006));
    tisk->close();
    menu->close();
}

TEST(FormStack, WakeUpBringsForwardTheFormReallyOnTopNeverAClosedOne) {
    Day d;
    TFrmMainRozp* main = d.app().FrmMainRozp;
    main->ZobrazitFormular();
    processEvents();
    TMenuDokladForm* menu = d.openMenu(1005);
    TTiskForm* tisk = d.printPreview();
    ASSERT_TRUE(tisk->isVisible());
    tisk->close();
    menu->NavigatorNext();
    processEvents();

    // The menu is still open over the list: it is what a second start brings forward.
    main->ZobrazOkno();
    processEvents();
    EXPECT_FALSE(tisk->isVisible()) << "the closed preview of 1005 came back";
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
    EXPECT_EQ(d.app().AktivniOkno.data(), menu);

    // Back to the main menu: nothing but the main menu is open.
    menu->close();
    d.app().DokladForm->close();
    processEvents();
    main->ZobrazOkno();
    processEvents();
    EXPECT_FALSE(tisk->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(d.app().DokladForm->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(main));
    EXPECT_EQ(d.app().AktivniOkno.data(), main);
    EXPECT_FALSE(d.closedOnDisk(1005));
    EXPECT_FALSE(d.closedOnDisk(1006));
}

TEST(FormStack, MenuShowsTheNewPaymentAndTakesTheKeysAsSoonAsTheReceiptCloses) {
    Day d;
    TMenuDokladForm* menu = d.openMenu(1001); // 1234.5 due, nothing paid
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    QLabel* zaplaceno = child<QLabel>(menu, "DBText4");
    ASSERT_NE(zaplaceno, nullptr);
    ASSERT_EQ(zaplaceno->text(), "0");
    child<QPushButton>(menu, "Button3")->click(); // "Příjem hotovosti"
    processEvents();
    TPrijemHotForm* receipt = d.app().PrijemHotForm;
    ASSERT_TRUE(receipt->isVisible());
    auto* amount = child<QLineEdit>(receipt, "Edit1");
    amount->setText("1000");
    d.a.dialogs().answer(true); // "1000 Kč neodpovídá doplatku … Pokračovat?"
    {
        NoWindowManager noActivation;
        child<QPushButton>(receipt, "Button1")->click();
        processEvents();
        ASSERT_FALSE(receipt->isVisible());
        EXPECT_EQ(zaplaceno->text(), "1000") << "the menu still shows the figures from before the receipt";
    }
    // The keys go to the menu again without a tap.
    processEvents();
    EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), menu);
    menu->close();
}

TEST(FormStack, DocumentMenuButtonsStayPutWhateverTheAddressLength) {
    Day d;
    dbf::Table& adresy = d.a.dm().DBAdresy;
    adresy.append();
    adresy.setInteger("ID", 9);
    adresy.setString("KJmeno", "Restaurace a pivnice U Zlatého soudku s letní zahrádkou a kuželnou");
    adresy.setString("KJmeno2", "provozovna číslo dvě za nádražím u nákladové rampy");
    adresy.setString("KUlice", "Nádražní třída 1234/56");
    adresy.setString("KMesto", "Frýdlant nad Ostravicí");
    adresy.post();
    d.a.addDocument({1007, 7, 9, 1, 500, 0, 500});

    TMenuDokladForm* menu = d.openMenu(1001);
    menu->resize(240, 320);
    processEvents();
    auto positions = [&] {
        std::vector<int> ys;
        for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"})
            ys.push_back(child<QPushButton>(menu, name)->mapTo(menu, QPoint(0, 0)).y());
        return ys;
    };
    const std::vector<int> shortAddress = positions();
    QLabel* place = child<QLabel>(menu, "Label7");
    const QString shortText = place->toolTip();
    EXPECT_TRUE(shortText.startsWith(QString::fromUtf8("Hospoda U Lípy"))) << shortText.toStdString();

    menu->NavigatorNext(); // 1002, 1003, ... up to the long address of 1007
    while (d.current() != 1007 && menu->isVisible()) {
        const long long before = d.current();
        menu->NavigatorNext();
        if (d.current() == before)
            break;
    }
    ASSERT_EQ(d.current(), 1007);
    processEvents();
    EXPECT_EQ(positions(), shortAddress) << "the buttons moved with the length of the address";
    EXPECT_TRUE(place->toolTip().startsWith(QString::fromUtf8("Restaurace a pivnice U Zlatého soudku")));
    EXPECT_LE(place->text().count(QLatin1Char('\n')), 1) << "at most two lines";
    EXPECT_TRUE(place->text().endsWith(QChar(0x2026))) << "a cut address ends with …";
    EXPECT_LE(place->fontMetrics().boundingRect(place->rect(), Qt::AlignLeft | Qt::AlignTop, place->text()).height(),
              place->height());
    menu->close();
}

} // namespace
} // namespace rozpisky::test
