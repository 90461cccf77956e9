// The upload form against the real rozpisky-server: the results of a loaded route sheet arrive in the
// server's inbox and the route sheet is marked sent; a failed connection or login changes nothing.
#include "TransferDevice.h"

#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace rozpisky::test {
namespace {

using namespace std::chrono_literals;

// Counts matches that may overlap, since each search resumes one character after the previous hit.
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(ResultsUploadForm, UploadThroughTheMenuArrivesInTheInboxAndMarksTheRouteSheetSent) {
    TestServer server;
    // The device directory is prepared to reach this server's port before the application starts.
    GuiApp gui([&](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{server.port()}); });
    loadRouteSheet(gui, routeSheet(4321, 5));
    ModalWatchdog watchdog;
    TPrenosForm* menu = gui.app->PrenosForm;
    TPosliDataForm* form = gui.app->PosliDataForm;
    menu->PovolitOdeslani(true);

    std::string caption, status;
    bool startEnabledAfter = true;
    // The outer callback runs inside the menu's modal loop; it queues the inner one before Button2
    // opens the upload form, so the inner callback runs while that form is showing, and Button4
    // then ends the menu so ZobrazitModalne returns.
    whenIdle([&] {
        whenIdle([&] {
            auto* start = child<QPushButton>(form, "Button1");
            EXPECT_EQ(child<QLabel>(form, "Label2")->text().toStdString(), "Odesílání rozpisky:");
            QTest::mouseClick(start, Qt::LeftButton);
            caption = child<QLabel>(form, "Label2")->text().toStdString();
            status = child<QLabel>(form, "Label3")->text().toStdString();
            // Start's state is read right after the upload click and before Button2 closes the
            // form.
            startEnabledAfter = start->isEnabled();
            QTest::mouseClick(child<QPushButton>(form, "Button2"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(menu, "Button2"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(menu, "Button4"), Qt::LeftButton);
    });
    menu->ZobrazitModalne();

    EXPECT_EQ(caption, "Odeslání rozpisky: Rozp4321.XPR");
    EXPECT_EQ(status, "Všechny rozpisky byly odeslány.");
    EXPECT_FALSE(startEnabledAfter);
    // The streamed message reads boxes[0] only when the expectation fails, that is when the list
    // is non-empty.
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;

    ASSERT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp4321.XPR"}) << server.log();
    const std::string arrived = TempDir::read(server.inbox() / "Rozp4321.XPR");
    // rfind at position 0 tests a prefix: the declaration, CRLF line ends and two-space
    // indentation.
    EXPECT_EQ(arrived.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n  <Transfer>\r\n", 0), 0u);
    EXPECT_NE(arrived.find("          <Cislo>4321</Cislo>\r\n          <IDRidice>R07</IDRidice>\r\n"),
              std::string::npos);
    // routeSheet(4321, 5) gives five documents, each opening its element on its own line at this
    // depth.
    EXPECT_EQ(occurrences(arrived, "          <Doklad>\r\n"), 5);
    gui.dm->DBDoklad.first();
    // The first local document's number must appear in what the server received.
    EXPECT_NE(arrived.find("<CisloDokl>" + std::to_string(gui.dm->DBDoklad.asInteger("CisloDokl")) + "</CisloDokl>"),
              std::string::npos);
    EXPECT_TRUE(arrived.ends_with("  </Transfer>\r\n"));
    EXPECT_FALSE(std::filesystem::exists(gui.dir() / "Rozp4321.XPR")); // the upload file does not outlive it

    gui.dm->DBRozpiska.first();
    EXPECT_TRUE(gui.dm->DBRozpiska.asBoolean("Odeslano"));
    EXPECT_FALSE(form->isVisible());
    const std::string log = eventLog(gui);
    EXPECT_NE(log.find("Odesilani rozpisky."), std::string::npos);
    EXPECT_NE(log.find("Odeslani ukonceno."), std::string::npos);

    // The menu enables Start again when it opens the form the next time; the status is cleared.
    whenIdle([&] {
        EXPECT_TRUE(child<QPushButton>(form, "Button1")->isEnabled());
        EXPECT_FALSE(child<QLabel>(form, "Label3")->isVisible());
        form->close();
    });
    // click() reopens the form from the menu; the idle callback above closes it so this call
    // returns.
    child<QPushButton>(menu, "Button2")->click();
}

TEST(ResultsUploadForm, NoConnectionOrLoginLeavesTheRouteSheetUnsent) {
    struct Case {
        const char* name;
        bool serverDown;
        const char* password;
        const char* boxText;
        const char* logLine;
    } cases[] = {
        {"server down", true, "heslo", "Chyba při připojováni.", "Chyba pri pripojovani."},
        {"wrong password", false, "spatne", "Chybné jméno, nebo heslo.", "Chybne jmeno nebo heslo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestServer server;
        if (c.serverDown)
            server.stop();
        GuiApp gui([&](const std::filesystem::path& dir) {
            prepareDevice(dir, DeviceSetup{server.port(), c.password});
        });
        loadRouteSheet(gui, routeSheet(4321, 3));
        TPosliDataForm* form = gui.app->PosliDataForm;
        // Three-second limits keep the failing connection from holding the test for long.
        form->setTransferLimits(TransferLimits{3s, 3s});
        form->ZobrazitFormular();
        // Lets the form finish showing before Start is clicked.
        processEvents();
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);

        ASSERT_EQ(gui.dialogs.boxes.size(), 1u);
        // Exactly one error box with the title "Odesílání dat" and the text for this case.
        EXPECT_EQ(gui.dialogs.boxes[0], (RecordedBox{BoxKind::Error, "Odesílání dat", c.boxText}));
        EXPECT_NE(eventLog(gui).find(c.logLine), std::string::npos);
        EXPECT_FALSE(gui.dialogs.hourglassOn);
        gui.dm->DBRozpiska.first();
        EXPECT_FALSE(gui.dm->DBRozpiska.asBoolean("Odeslano"));
        // All three documents are still in the local table after the failure.
        EXPECT_EQ(gui.dm->DBDoklad.recordCount(), 3);
        EXPECT_FALSE(std::filesystem::exists(gui.dir() / "Rozp4321.XPR"));
        // The inbox is checked only when the server ran; with a wrong password nothing may arrive.
        if (!c.serverDown) {
            EXPECT_TRUE(server.inboxNames().empty());
        }
        // A failure leaves the form open, so each case closes it itself.
        EXPECT_TRUE(form->isVisible());
        form->close();
    }
}

} // namespace
} // namespace rozpisky::test
