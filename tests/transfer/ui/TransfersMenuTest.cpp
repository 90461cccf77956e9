// The transfers menu: its entries, the upload entry the main menu switches, the keys, and the settings form it
// fills from Rozpisky.ini before showing it modally.
#include "TransferDevice.h"

#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPosliDataForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <fstream>

namespace rozpisky::test {
namespace {

GuiApp device(const std::string& iniExtra = "") {
    return GuiApp([&](const std::filesystem::path& dir) {
        prepareDevice(dir, DeviceSetup{4567, "heslo", "", iniExtra});
    });
}

TEST(TransfersMenu, EntriesInOrderAndTheUploadEntryFollowsTheMainMenu) {
    GuiApp gui = device();
    TPrenosForm* menu = gui.app->PrenosForm;
    menu->ZobrazitFormular();
    processEvents();
    const char* captions[][2] = {{"Button1", "Načíst rozpisku"},
                                 {"Button2", "Odeslat data"},
                                 {"Button3", "Načíst nastavení"},
                                 {"Button4", "Zpět"}};
    int previousTop = -1;
    for (const auto& [name, caption] : captions) {
        auto* button = child<QPushButton>(menu, name);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
        EXPECT_GT(button->y(), previousTop) << name << " is not below the entry before it";
        previousTop = button->y();
    }

    menu->PovolitOdeslani(false);
    auto* upload = child<QPushButton>(menu, "Button2");
    EXPECT_FALSE(upload->isEnabled());
    EXPECT_TRUE(child<QPushButton>(menu, "Button1")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(menu, "Button3")->isEnabled());
    // A tap on the disabled entry opens nothing (a modal upload form would hold this call).
    QTest::mouseClick(upload, Qt::LeftButton);
    EXPECT_FALSE(gui.app->PosliDataForm->isVisible());
    EXPECT_EQ(eventLog(gui).find("Odesilani rozpisky."), std::string::npos);

    menu->PovolitOdeslani(true);
    EXPECT_TRUE(upload->isEnabled());
    menu->close();
}

TEST(TransfersMenu, CursorKeysMoveTheFocusAndKey45Closes) {
    GuiApp gui = device();
    TPrenosForm* menu = gui.app->PrenosForm;
    menu->ZobrazitFormular();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
    auto* first = child<QPushButton>(menu, "Button1");
    auto* second = child<QPushButton>(menu, "Button2");
    EXPECT_TRUE(first->hasFocus()); // the menu shows with its first entry focused

    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClick(second, Qt::Key_Up);
    EXPECT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Insert);
    EXPECT_FALSE(menu->isVisible());
}

// "Načíst nastavení" fills the settings form from section "Connect" of Rozpisky.ini: the address joined with
// the port when a port is stored, the stored login even while the service lock keeps it disabled.
TEST(TransfersMenu, SettingsEntryFillsTheSettingsFormFromRozpiskyIni) {
    struct Case {
        const char* ini;
        const char* address;
    } cases[] = {
        {"IPAdresa=10.1.1.1\nPort=\n", "10.1.1.1"},
        {"IPAdresa=\nPort=5000\n", ":5000"},
        {"IPAdresa=10.1.1.1\nPort=5000\n", "10.1.1.1:5000"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        GuiApp gui = device(std::string(c.ini) + "Uzivatel=jiny\nHeslo=tajne\n");
        ModalWatchdog watchdog;
        TPrenosForm* menu = gui.app->PrenosForm;
        TNactiNastavForm* settings = gui.app->NactiNastavForm;
        // Entries left from an earlier showing are replaced.
        child<QLineEdit>(settings, "Edit3")->setText("stale");
        menu->ZobrazitFormular();
        processEvents();

        bool seen = false;
        whenIdle([&] {
            seen = settings->isVisible();
            EXPECT_TRUE(settings->isModal());
            EXPECT_EQ(child<QLineEdit>(settings, "Edit1")->text(), "Pivovar");
            EXPECT_EQ(child<QLineEdit>(settings, "Edit2")->text(), "R07");
            EXPECT_EQ(child<QLineEdit>(settings, "Edit3")->text(), c.address);
            EXPECT_EQ(child<QLineEdit>(settings, "Edit4")->text(), "jiny");
            EXPECT_EQ(child<QLineEdit>(settings, "Edit5")->text(), "tajne");
            for (const char* locked : {"Edit3", "Edit4", "Edit5"})
                EXPECT_FALSE(child<QLineEdit>(settings, locked)->isEnabled()) << locked;
            EXPECT_TRUE(child<QPushButton>(settings, "Button1")->isEnabled());
            QTest::mouseClick(child<QPushButton>(settings, "Button2"), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(menu, "Button3"), Qt::LeftButton);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(settings->isVisible());
        EXPECT_TRUE(menu->isVisible()); // back in the menu
        const std::string log = eventLog(gui);
        EXPECT_NE(log.find("Nacteni nastaveni."), std::string::npos);
        EXPECT_NE(log.find("Nacitani ukonceno."), std::string::npos);
        menu->close();
    }
}

// A stored password that can no longer be opened (the device key is gone) counts as not set: the settings form
// opens with the other entries and an empty password, no error is raised, and nothing is written until the
// driver stores new entries.
TEST(TransfersMenu, DamagedStoredPasswordCountsAsNotSetAndTheSettingsFormOpens) {
    GuiApp gui = device();
    const std::string ini = "[Connect]\r\nFirma=Pivovar\r\nIDRidice=R07\r\nHeslo=enc:@@@\r\n";
    {
        std::ofstream out(gui.dir() / "Rozpisky.ini", std::ios::binary);
        out << ini;
    }
    ModalWatchdog watchdog;
    TPrenosForm* menu = gui.app->PrenosForm;
    TNactiNastavForm* settings = gui.app->NactiNastavForm;
    menu->ZobrazitFormular();
    processEvents();
    gui.dialogs.boxes.clear();

    bool seen = false;
    whenIdle([&] {
        seen = settings->isVisible();
        EXPECT_EQ(child<QLineEdit>(settings, "Edit1")->text(), "Pivovar");
        EXPECT_EQ(child<QLineEdit>(settings, "Edit2")->text(), "R07");
        EXPECT_EQ(child<QLineEdit>(settings, "Edit5")->text(), "");
        QTest::mouseClick(child<QPushButton>(settings, "Button2"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QPushButton>(menu, "Button3"), Qt::LeftButton);

    EXPECT_TRUE(seen);
    for (const RecordedBox& box : gui.dialogs.boxes)
        EXPECT_NE(box.kind, BoxKind::Error) << box.text;
    EXPECT_FALSE(settings->isVisible());
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(TempDir::read(gui.dir() / "Rozpisky.ini"), ini);
    EXPECT_EQ(eventLog(gui).find("Chyba TPrenosForm.Button3Click: "), std::string::npos);
    menu->close();
}

} // namespace
} // namespace rozpisky::test
