// The route-sheet download form against the real rozpisky-server: a download through the transfers menu that
// fills the tables and opens the document list, and the failures a driver meets, which lose nothing.
#include "TransferDevice.h"

#include "documents/ui/TDokladForm.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TPrenosForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace rozpisky::test {
namespace {

using namespace std::chrono_literals;

// The menu is shown modally and the test goes on only after it closes, so every step inside it is
// queued beforehand. The outer callback taps the menu's Button1 to open the download form. The
// inner callback, registered earlier in the same outer callback, runs on a later idle turn, once
// that form is showing, and drives the form.
TEST(RouteSheetDownloadForm, DownloadThroughTheMenuFillsTablesAndOpensTheDocumentList) {
    TestServer server;
    server.offer("Rozpiska4321", routeSheet(4321, 6));
    // The preset in Predvolby.ini points at this server's port, so number 4321 reaches the route
    // sheet offered as "Rozpiska4321".
    GuiApp gui([&](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{server.port()}); });
    // If the clicks below leave a form open, the watchdog closes the form and fails the test, so
    // the modal call cannot hang the run.
    ModalWatchdog watchdog;
    TPrenosForm* menu = gui.app->PrenosForm;
    TFormNactiRozp* form = gui.app->FormNactiRozp;
    // With no pause after a success, the test does not wait between the finished load and the
    // switch to the document list.
    form->setPauseAfterSuccess(0ms);

    std::string statusAfter;
    whenIdle([&] {
        whenIdle([&] {
            ASSERT_TRUE(form->isVisible());
            auto* edit = child<QLineEdit>(form, "Edit1");
            QTest::keyClicks(edit, "4321");
            QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            // The status is read right after the click, while the form still exists in that state.
            // The expectations check it only after the modal menu has returned.
            statusAfter = child<QLabel>(form, "Label3")->text().toStdString();
        });
        QTest::mouseClick(child<QPushButton>(menu, "Button1"), Qt::LeftButton);
    });
    menu->ZobrazitModalne();

    EXPECT_EQ(statusAfter, "Hotovo rozpiska byla načtena");
    // routeSheet(4321, 6) makes 6 documents with 2 lines each, so 6 documents and 6 x 2 = 12
    // operations; its 3 customers give the 3 addresses.
    EXPECT_EQ(gui.dm->DBDoklad.recordCount(), 6);
    EXPECT_EQ(gui.dm->DBOperace.recordCount(), 12);
    EXPECT_EQ(gui.dm->DBAdresy.recordCount(), 3);
    // Only the presence of packaging rows is pinned, not their number.
    EXPECT_GT(gui.dm->DBVraceneObaly.recordCount(), 0);
    gui.dm->DBRozpiska.first();
    EXPECT_EQ(gui.dm->DBRozpiska.asInteger("Cislo"), 4321);
    EXPECT_FALSE(gui.dm->VkladaniObalu);
    // The text is streamed only for the failure message, when some box was recorded.
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    EXPECT_FALSE(gui.dialogs.hourglassOn);

    // The driver goes on in the document list; the download form and the menu are closed.
    EXPECT_TRUE(gui.app->DokladForm->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(iniValue(gui, "Doklady", "AutomatickeCislovaniNovychDokladu"), "0");
    const std::string log = eventLog(gui);
    // The event log holds texts without diacritics, unlike the texts on screen.
    EXPECT_NE(log.find("Nacitani rozpisky 4321 ze serveru centraly."), std::string::npos);
    EXPECT_NE(log.find("Nacitani ukonceno."), std::string::npos);

    // Shown again, the form starts clean: Start enabled, status and progress hidden.
    form->ZobrazitFormular();
    // Events are processed so the showing has taken effect before visibility and enabled state are
    // read.
    processEvents();
    EXPECT_TRUE(child<QPushButton>(form, "Button1")->isEnabled());
    EXPECT_FALSE(child<QLabel>(form, "Label3")->isVisible());
    EXPECT_FALSE(child<QProgressBar>(form, "ProgressBar1")->isVisible());
    form->close();
}

// Every failure leaves the previous route sheet in the tables and the form open for another try.
TEST(RouteSheetDownloadForm, FailuresAreReportedAndTheTablesKeepThePreviousRouteSheet) {
    struct Case {
        const char* name;
        const char* number;
        bool serverDown;
        const char* password;
        std::optional<RecordedBox> box; // the text of a warning is its beginning
        const char* status;             // Label3; empty: stays hidden
        const char* logLine;
    };
    const Case cases[] = {
        {"server down", "4321", true, "heslo", RecordedBox{BoxKind::Error, "Načítání dat", "Chyba při připojováni."},
         "Žádná data se nenačetla!!!", "Chyba pri pripojovavani."},
        {"wrong password", "4321", false, "spatne",
         RecordedBox{BoxKind::Error, "Načítání dat", "Chybné jméno, nebo heslo."}, "Žádná data se nenačetla!!!",
         "Chybne jmeno nebo heslo."},
        {"unknown route sheet", "9999", false, "heslo", std::nullopt, "Žádná data se nenačetla!!!",
         "Zadna data se nenacetla."},
        {"damaged route sheet", "5555", false, "heslo", RecordedBox{BoxKind::Warning, "Načtení dat", "Chyba: "},
         "Při načítání rozpisky došlo k chybě.", "Chyba TNactiozpForm.Button1Click 2: "},
        {"no number", "", false, "heslo", RecordedBox{BoxKind::Warning, "Načítání dat", "Chybí číslo rozpisky."}, "",
         "Chybi cislo rozpisky."},
    };
    // Each case builds its own server, directory and app, so no tables, files or boxes carry over
    // from a previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        // The offered "Rozpiska5555" is cut off after its opening tags, which gives the damaged
        // case. 9999 is offered nowhere, which gives the unknown case.
        server.offer("Rozpiska5555", "<Data><Rozpisky><Rozpiska>");
        // The port is still written into the preset after stop(), so the form tries to connect to
        // a server that no longer answers.
        if (c.serverDown)
            server.stop();
        GuiApp gui([&](const std::filesystem::path& dir) {
            // The case password replaces the preset's login; "spatne" gives the wrong-password
            // case.
            prepareDevice(dir, DeviceSetup{server.port(), c.password});
        });
        // Route sheet 1111 with 4 documents is the state that every failure must leave in place.
        loadRouteSheet(gui, routeSheet(1111, 4));
        gui.dialogs.answer(true); // replace the previous route sheet, whose results were not sent
        TFormNactiRozp* form = gui.app->FormNactiRozp;
        // Transfer limits of three seconds each keep the failing connections from stalling the
        // run.
        form->setTransferLimits(TransferLimits{3s, 3s});
        form->ZobrazitFormular();
        processEvents();

        QTest::keyClicks(child<QLineEdit>(form, "Edit1"), c.number);
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);

        if (c.box) {
            ASSERT_EQ(gui.dialogs.boxes.size(), 1u);
            EXPECT_EQ(gui.dialogs.boxes[0].kind, c.box->kind);
            EXPECT_EQ(gui.dialogs.boxes[0].title, c.box->title);
            // rfind(prefix, 0) returns 0 only when the text begins with the prefix. So "Chyba: "
            // matches any detail that follows it.
            EXPECT_EQ(gui.dialogs.boxes[0].text.rfind(c.box->text, 0), 0u) << gui.dialogs.boxes[0].text;
        } else {
            EXPECT_TRUE(gui.dialogs.boxes.empty());
        }
        auto* status = child<QLabel>(form, "Label3");
        // The label must be visible exactly when the case gives a non-empty status. In the "no
        // number" case it stays hidden.
        EXPECT_EQ(status->isVisible(), *c.status != '\0');
        if (*c.status) {
            EXPECT_EQ(status->text().toStdString(), c.status);
        }
        EXPECT_NE(eventLog(gui).find(c.logLine), std::string::npos);

        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(gui.app->DokladForm->isVisible());
        EXPECT_TRUE(child<QPushButton>(form, "Button1")->isEnabled());
        EXPECT_FALSE(gui.dialogs.hourglassOn);
        // 4 documents and number 1111 show that the route sheet loaded before the attempt is still
        // there.
        EXPECT_EQ(gui.dm->DBDoklad.recordCount(), 4);
        gui.dm->DBRozpiska.first();
        EXPECT_EQ(gui.dm->DBRozpiska.asInteger("Cislo"), 1111);
        form->close();
    }
}

// No server runs here: with the number field empty, the only box is the missing-number warning.
TEST(RouteSheetDownloadForm, EnterInTheNumberFieldStartsTheDownload) {
    GuiApp gui([](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{4567}); });
    TFormNactiRozp* form = gui.app->FormNactiRozp;
    form->ZobrazitFormular();
    // Waiting until the window is active makes the focus check meaningful, because focus lands in
    // a widget only when its window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    auto* edit = child<QLineEdit>(form, "Edit1");
    EXPECT_TRUE(edit->hasFocus());
    // Return in the number field acts like Start.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(gui.dialogs.boxes.size(), 1u);
    EXPECT_EQ(gui.dialogs.boxes[0].text, "Chybí číslo rozpisky.");
    QTest::keyClick(edit, Qt::Key_Escape); // the cancel button
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace rozpisky::test
