// The settings download form against the real rozpisky-server: the service lock of the connection fields, a
// download through the transfers menu that stores and reads Rozpisky.cfg and re-creates the grid forms, the
// failures, the password field and the soft keyboard.
#include "TransferDevice.h"

#include "documents/ui/TDokladForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "transfer/SettingsDownload.h"
#include "transfer/ui/TFormNactiRozp.h"
#include "transfer/ui/TNactiNastavForm.h"
#include "transfer/ui/TPrenosForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace rozpisky::test {
namespace {

using namespace std::chrono_literals;

// Turns each "\n" into "\r\n" and leaves every other character, a "\r" included, as it is. For
// example "a\nb" becomes "a\r\nb". The stored Rozpisky.cfg is expected with these line ends
// although the server offers plain "\n".
std::string crLf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

QLineEdit* edit(QWidget* form, const char* name) {
    return child<QLineEdit>(form, name);
}

// The service texts "Servis" and "0000" appear in Predvolby.ini only as salted hashes. The
// connection fields open only when both entries match them exactly.
TEST(SettingsDownloadForm, ServiceLockOpensTheConnectionFieldsOnlyForTheServiceTexts) {
    GuiApp gui([](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{4567}); });
    TNactiNastavForm* form = gui.app->NactiNastavForm;
    form->ZobrazitFormular();
    processEvents();
    // Both fields must match for the lock to open. Letter case and a trailing space each make a
    // mismatch.
    struct Case {
        const char* firma;
        const char* ridic;
        bool open;
    } cases[] = {
        {"Servis", "0000", true},   {"Servis", "0001", false}, {"servis", "0000", false}, // compared exactly
        {"Servis ", "0000", false}, {"Pivovar", "R07", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firma) + "/" + c.ridic);
        // Both fields are cleared before each case, so the typed keys do not add to the previous
        // case's text.
        edit(form, "Edit1")->clear();
        edit(form, "Edit2")->clear();
        QTest::keyClicks(edit(form, "Edit1"), c.firma);
        QTest::keyClicks(edit(form, "Edit2"), c.ridic);
        for (const char* name : {"Edit3", "Edit4", "Edit5"})
            EXPECT_EQ(edit(form, name)->isEnabled(), c.open) << name;
        for (const char* name : {"Label3", "Label4", "Label5"})
            EXPECT_EQ(child<QLabel>(form, name)->isEnabled(), c.open) << name;
        // Edit1 and Edit2 stay enabled in every case, so the lock can always be opened again.
        EXPECT_TRUE(edit(form, "Edit1")->isEnabled());
        EXPECT_TRUE(edit(form, "Edit2")->isEnabled());
    }
    form->close();
}

TEST(SettingsDownloadForm, PasswordFieldShowsDots) {
    GuiApp gui([](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{4567}); });
    TNactiNastavForm* form = gui.app->NactiNastavForm;
    QLineEdit* password = edit(form, "Edit5");
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText("tajne");
    EXPECT_EQ(password->text(), "tajne");
    // The display shows one masking character per character typed: five for "tajne".
    EXPECT_EQ(password->displayText().size(), 5);
    EXPECT_FALSE(password->displayText().contains("tajne"));
    EXPECT_EQ(child<QLabel>(form, "Label4")->text(), "Heslo:");
    // Only Edit5 masks its text.
    for (const char* other : {"Edit1", "Edit2", "Edit3", "Edit4"})
        EXPECT_EQ(edit(form, other)->echoMode(), QLineEdit::Normal) << other;
}

// With the lock closed the stored login is shown but not used: Start empties it, takes the server from the
// company's preset, stores the settings file and reads it at once, and the grid forms are made anew.
TEST(SettingsDownloadForm, DownloadThroughTheMenuStoresAndReadsTheSettingsFile) {
    TestServer server;
    // The offered file has three extra bytes before the XML. The stored Rozpisky.cfg is expected
    // to equal crLf(settingsFile()) without them.
    server.offer("PIVO.XML", "\xEF\xBB\xBF" + settingsFile());
    GuiApp gui([&](const std::filesystem::path& dir) {
        prepareDevice(dir, DeviceSetup{server.port(), "heslo", "", "IPAdresa=10.9.9.9\nPort=99\nUzivatel=jiny\n"});
    });
    ModalWatchdog watchdog;
    TPrenosForm* menu = gui.app->PrenosForm;
    TNactiNastavForm* form = gui.app->NactiNastavForm;
    // A QPointer becomes null when its widget is destroyed. Null pointers afterwards therefore
    // show that each old grid form was deleted.
    const QPointer<QWidget> oldForms[] = {gui.app->DokladForm, gui.app->VraceneObalyForm, gui.app->ObaloveKontoForm};

    std::string status, address, user;
    // This starts as true so that a callback that never ran makes the later EXPECT_FALSE fail.
    bool startEnabledAfter = true;
    whenIdle([&] {
        whenIdle([&] {
            EXPECT_EQ(edit(form, "Edit3")->text(), "10.9.9.9:99");
            EXPECT_EQ(edit(form, "Edit4")->text(), "jiny");
            QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);
            // Status, fields and Start are captured right after the click, before Back closes the
            // form.
            status = child<QLabel>(form, "Label6")->text().toStdString();
            address = edit(form, "Edit3")->text().toStdString();
            user = edit(form, "Edit4")->text().toStdString();
            startEnabledAfter = child<QPushButton>(form, "Button1")->isEnabled();
            EXPECT_FALSE(child<QProgressBar>(form, "ProgressBar1")->isVisible());
            processEvents();
            QTest::mouseClick(child<QPushButton>(form, "Button2"), Qt::LeftButton);
        });
        // Button3 opens the settings form, where the inner callback runs. When it returns, Button4
        // closes the menu and ends the modal call.
        QTest::mouseClick(child<QPushButton>(menu, "Button3"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(menu, "Button4"), Qt::LeftButton);
    });
    menu->ZobrazitModalne();

    EXPECT_EQ(status, SettingsDownload::kLoadedText);
    // Start emptied the shown address and user because the lock was closed.
    EXPECT_EQ(address, "");
    EXPECT_EQ(user, "");
    EXPECT_FALSE(startEnabledAfter);
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    // The file is compared byte for byte: CRLF line ends, without the three leading bytes.
    EXPECT_EQ(TempDir::read(gui.dir() / "Rozpisky.cfg"), crLf(settingsFile()));
    ASSERT_FALSE(gui.dm->Konfigurace.Firmy.empty());
    // ID 4 from the downloaded file has replaced company 1 from prepareDevice, so the file was
    // read as soon as it was stored.
    EXPECT_EQ(gui.dm->Konfigurace.Firmy[0].ID, 4);
    EXPECT_EQ(gui.dm->Konfigurace.Firmy[0].Oznaceni, "Pivovar Nový");
    EXPECT_EQ(gui.dm->Pripojeni.SouborNastaveni, "PDA");
    // An empty expected value, rather than "<missing>", means these keys were written with empty
    // values. Firma and IDRidice keep the company and driver.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"Firma", "Pivovar"},
                                     {"IDRidice", "R07"},
                                     {"IPAdresa", ""},
                                     {"Port", ""},
                                     {"Uzivatel", ""}})
        EXPECT_EQ(iniValue(gui, "Connect", key), value) << key;

    for (const auto& old : oldForms)
        EXPECT_TRUE(old.isNull()) << "a grid form was not re-created";
    EXPECT_NE(gui.app->DokladForm, nullptr);
    EXPECT_NE(gui.app->VraceneObalyForm, nullptr);
    EXPECT_NE(gui.app->ObaloveKontoForm, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_NE(eventLog(gui).find("Nacitani ukonceno."), std::string::npos);
}

TEST(SettingsDownloadForm, OpenLockTakesTheServerFromTheConnectionFields) {
    TestServer server;
    server.offer("PIVO.XML", settingsFile());
    // The preset points nowhere: only the fields can reach the server.
    GuiApp gui([&](const std::filesystem::path& dir) { prepareDevice(dir, DeviceSetup{1, "spatne"}); });
    TNactiNastavForm* form = gui.app->NactiNastavForm;
    // Short limits keep a wrong port or password from stalling the test.
    form->setTransferLimits(TransferLimits{3s, 3s});
    form->ZobrazitFormular();
    processEvents();
    // The address is typed as host:port, and the stored entries are expected split into IPAdresa
    // and Port.
    const std::string address = "127.0.0.1:" + std::to_string(server.port());
    // The service texts open the lock, so Edit3 to Edit5 accept typing.
    QTest::keyClicks(edit(form, "Edit1"), "Servis");
    QTest::keyClicks(edit(form, "Edit2"), "0000");
    QTest::keyClicks(edit(form, "Edit3"), address.c_str());
    QTest::keyClicks(edit(form, "Edit4"), "ridic");
    QTest::keyClicks(edit(form, "Edit5"), "heslo");
    QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);

    EXPECT_EQ(child<QLabel>(form, "Label6")->text().toStdString(), SettingsDownload::kLoadedText);
    EXPECT_TRUE(gui.dialogs.boxes.empty()) << gui.dialogs.boxes[0].text;
    EXPECT_EQ(edit(form, "Edit3")->text().toStdString(), address);
    // Pripojeni.Port holds only the port part, as text.
    EXPECT_EQ(gui.dm->Pripojeni.Port, std::to_string(server.port()));
    EXPECT_EQ(iniValue(gui, "Connect", "IPAdresa"), "127.0.0.1");
    EXPECT_EQ(iniValue(gui, "Connect", "Port"), std::to_string(server.port()));
    EXPECT_EQ(iniValue(gui, "Connect", "Uzivatel"), "ridic");
    // The stored password is expected to be non-empty and different from the typed one, and the
    // typed text must not appear in the event log.
    const std::string storedPassword = iniValue(gui, "Connect", "Heslo");
    EXPECT_FALSE(storedPassword.empty());
    EXPECT_NE(storedPassword, "heslo"); // never in clear
    EXPECT_EQ(eventLog(gui).find("heslo"), std::string::npos);
    form->close();
}

// A failed download keeps the previous Rozpisky.cfg, lets the driver try again and still reloads the
// configuration and re-creates the grid forms.
TEST(SettingsDownloadForm, FailuresKeepThePreviousSettingsFile) {
    struct Case {
        const char* name;
        bool serverDown;
        const char* password;
        std::optional<RecordedBox> box;
        const char* status;
        const char* logLine;
    };
    const Case cases[] = {
        {"server down", true, "heslo", RecordedBox{BoxKind::Error, "Načítání dat", "Chyba při připojováni."},
         "Zahájeno připojování k serveru.", "Chyba pri pripojovani."},
        {"wrong password", false, "spatne",
         RecordedBox{BoxKind::Error, "Načítání nastavení", "Chybné jméno, nebo heslo."},
         "Zahájeno připojování k serveru.", "Chybne jmeno nebo heslo."},
        {"no settings file", false, "heslo", std::nullopt, "Načteno 0 bytů. (Soubor nenalezen)",
         "Nacteno 0 bytu. (Soubor nenalezen)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No PIVO.XML is offered, which gives the "no settings file" case with 0 bytes read.
        TestServer server;
        if (c.serverDown)
            server.stop();
        GuiApp gui([&](const std::filesystem::path& dir) {
            // The previous Rozpisky.cfg carries PoOdeslaniUzavrit set to FALSE, so a reload of
            // that file can be told apart from the value set in memory below.
            prepareDevice(dir, DeviceSetup{server.port(), c.password, "<PoOdeslaniUzavrit>FALSE</PoOdeslaniUzavrit>"});
        });
        // The file before the attempt, for the byte-for-byte comparison afterwards.
        const std::string previous = TempDir::read(gui.dir() / "Rozpisky.cfg");
        const QPointer<QWidget> oldList = gui.app->DokladForm;
        gui.dm->Konfigurace.PoOdeslaniUzavrit = true; // the reload must read the kept file again
        TNactiNastavForm* form = gui.app->NactiNastavForm;
        form->setTransferLimits(TransferLimits{3s, 3s});
        // Company and driver of the preset keep the lock closed, so the preset's server and the
        // case password are used.
        QTest::keyClicks(edit(form, "Edit1"), "Pivovar");
        QTest::keyClicks(edit(form, "Edit2"), "R07");
        form->ZobrazitFormular();
        processEvents();
        QTest::mouseClick(child<QPushButton>(form, "Button1"), Qt::LeftButton);

        if (c.box) {
            ASSERT_EQ(gui.dialogs.boxes.size(), 1u);
            // Here the whole box is compared, title and full text included.
            EXPECT_EQ(gui.dialogs.boxes[0], *c.box);
        } else {
            EXPECT_TRUE(gui.dialogs.boxes.empty());
        }
        EXPECT_EQ(child<QLabel>(form, "Label6")->text().toStdString(), c.status);
        EXPECT_NE(eventLog(gui).find(c.logLine), std::string::npos);
        EXPECT_TRUE(child<QPushButton>(form, "Button1")->isEnabled());
        EXPECT_FALSE(gui.dialogs.hourglassOn);
        EXPECT_EQ(TempDir::read(gui.dir() / "Rozpisky.cfg"), previous);
        // False again means the kept file was read back after the failure. Company 1 comes from
        // that same file.
        EXPECT_FALSE(gui.dm->Konfigurace.PoOdeslaniUzavrit);
        EXPECT_EQ(gui.dm->Konfigurace.Firmy.front().ID, 1);
        // Events are processed before the check, so a deferred deletion of the old document list
        // has taken effect.
        processEvents();
        EXPECT_TRUE(oldList.isNull());
        EXPECT_TRUE(form->isVisible());
        form->close();
    }
}

// With ZobrazitSWKBD on, an entry field shows the soft keyboard when it gets the focus and Start and "Zpět"
// hide it.
TEST(SettingsDownloadForm, SoftKeyboardFollowsTheEntryFields) {
    GuiApp gui([](const std::filesystem::path& dir) {
        // The extra element turns the soft keyboard on in the configuration that the app reads at
        // start.
        prepareDevice(dir, DeviceSetup{4567, "heslo", "<ZobrazitSWKBD>TRUE</ZobrazitSWKBD>"});
    });
    ASSERT_TRUE(gui.dm->Konfigurace.ZobrazitSWKBD);
    struct Case {
        TForm* form;
        const char* field;
    } cases[] = {{gui.app->NactiNastavForm, "Edit2"}, {gui.app->FormNactiRozp, "Edit1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form->objectName().toStdString());
        // Cleared for each form, so the last entry reflects only this form's calls: true when the
        // keyboard is shown, false when it is hidden.
        gui.dialogs.keyboardCalls.clear();
        c.form->ZobrazitFormular();
        // Focus reaches the field only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.form));
        edit(c.form, c.field)->setFocus();
        processEvents();
        ASSERT_FALSE(gui.dialogs.keyboardCalls.empty());
        EXPECT_TRUE(gui.dialogs.keyboardCalls.back());
        // Button2 both hides the keyboard and closes the form.
        QTest::mouseClick(child<QPushButton>(c.form, "Button2"), Qt::LeftButton);
        EXPECT_FALSE(gui.dialogs.keyboardCalls.back());
        EXPECT_FALSE(c.form->isVisible());
    }
}

} // namespace
} // namespace rozpisky::test
