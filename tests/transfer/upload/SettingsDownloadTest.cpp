// The settings download against the real rozpisky-server: the service lock, the entries in Rozpisky.ini
// and Pripojeni, the stored Rozpisky.cfg and the reset and reload that follow every download.
#include "RecordingLog.h"
#include "RecordingView.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"

#include "platform/FileRegistry.h"
#include "platform/ServiceTextHash.h"
#include "store/config/IniFile.h"
#include "store/config/LocalConfig.h"
#include "transfer/SettingsDownload.h"

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;

// Two three-second limits are given to every download in this file.
constexpr TransferLimits kQuick{3s, 3s};

// A settings file with LF line ends: one company, one option that differs from its default.
const std::string kSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Nastaveni>\n  <Firmy>\n    <Firma>\n"
                              "      <ID>4</ID>\n      <Oznaceni>Pivovar</Oznaceni>\n    </Firma>\n  </Firmy>\n"
                              "  <AutomatickeCislovaniNovychDokladu>FALSE</AutomatickeCislovaniNovychDokladu>\n"
                              "</Nastaveni>\n";

// Turns each LF into CR LF, for example "a\nb" into "a\r\nb"; the stored Rozpisky.cfg is expected
// in this form. Text that already had CR LF would get a second CR, but the inputs here use LF
// only.
std::string crLf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

class SettingsDownloadRun : public testing::Test {
protected:
    SettingsDownloadRun() {
        // Predvolby.ini holds preset Predvolba1, which points at the test server with settings
        // file PIVO, and a Servis section of salted hashes of "Servis" and "0000".
        // ServiceLock::read takes the lock from this file, and the lock opens only for those two
        // texts.
        dir.write("Predvolby.ini",
                  "[Predvolba1]\nFirma=Pivovar\nIPAdresa=127.0.0.1\nPort=" + std::to_string(server.port()) +
                      "\nUzivatel=ridic\nHeslo=heslo\nSouborNastaveni=PIVO\n[Servis]\nFirma=" +
                      ServiceTextHash::makeWithSalt("Servis", "sul1") +
                      "\nIDRidice=" + ServiceTextHash::makeWithSalt("0000", "sul2") + "\n");
        predvolby = Predvolby::NaplnitPredvolby(dir.path());
        k.PoOdeslaniUzavrit = false; // not named by the file: the reset makes it true again
        k.ZobrazitSWKBD = true;
    }
    SettingsResult press(SettingsEntries& entries) {
        // Each press builds a new form, reads the lock from the directory again and counts
        // grid-form recreations. entries is passed by reference so a test can see which entries
        // the form cleared.
        SettingsDownload form(dir.path(), k, pripojeni, predvolby, ServiceLock::read(dir.path()), registry,
                              programFormatSettings(), dialogs, log, view, kQuick);
        form.onGridFormsRecreate = [this] { ++recreated; };
        return form.Button1Click(entries);
    }
    std::string ini(const std::string& key) const {
        // The "<missing>" default keeps an absent key apart from one written as empty.
        return IniFile(dir.file("Rozpisky.ini")).readString("Connect", key, "<missing>");
    }

    test::TestServer server;
    test::TempDir dir;
    FileRegistry registry{dir.path()};
    TPredvolby predvolby;
    Konfigurace k;
    TConnectInfo pripojeni;
    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    test::RecordingView view;
    int recreated = 0;
};

TEST_F(SettingsDownloadRun, ClosedLockTakesServerFromPresetAndStoresFileWithoutByteOrderMark) {
    // The offered file starts with a 3-byte UTF-8 byte order mark, which counts in the reported
    // size but is not stored.
    server.offer("PIVO.XML", "\xEF\xBB\xBF" + kSettings);
    SettingsEntries entries{"Pivovar", "R07", "10.9.9.9:99", "jiny", "tajne"};
    EXPECT_EQ(press(entries), SettingsResult::Loaded);

    // With the lock closed, the address, user and password entries are cleared. Rozpisky.ini keeps
    // Firma and IDRidice and has empty server entries.
    EXPECT_EQ(entries.adresa, "");
    EXPECT_EQ(entries.uzivatel, "");
    EXPECT_EQ(entries.heslo, "");
    EXPECT_EQ(test::TempDir::read(dir.file("Rozpisky.cfg")), crLf(kSettings));
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"Firma", "Pivovar"},
                                     {"IDRidice", "R07"},
                                     {"IPAdresa", ""},
                                     {"Port", ""},
                                     {"Uzivatel", ""},
                                     {"Heslo", ""}})
        EXPECT_EQ(ini(key), value) << key;

    EXPECT_EQ(pripojeni.IPAdresa, "127.0.0.1");
    EXPECT_EQ(pripojeni.Uzivatel, "ridic");
    EXPECT_EQ(pripojeni.IDRidice, "R07");
    EXPECT_EQ(pripojeni.SouborNastaveni, "PDA"); // until the next press of Start
    ASSERT_EQ(k.Firmy.size(), 2u);               // the file's company and the current company (ID 0) the reader adds
    EXPECT_EQ(k.Firmy[0].ID, 4);
    EXPECT_FALSE(k.AutomatickeCislovaniNovychDokladu);
    EXPECT_TRUE(k.PoOdeslaniUzavrit);
    EXPECT_EQ(recreated, 1);

    // The progress counts the bytes received, the mark included, so kSettings.size() + 3 appears
    // twice in "Načteno: N/N" and again as the progress maximum.
    const std::string size = std::to_string(kSettings.size() + 3);
    EXPECT_EQ(view.statuses.front(), "Zahájeno připojování k serveru.");
    EXPECT_EQ(view.count("Odeslán požadavek k načtení nastavení."), 1);
    EXPECT_EQ(view.count("Načteno: " + size + "/" + size), 1);
    EXPECT_EQ(view.status, SettingsDownload::kLoadedText);
    EXPECT_FALSE(view.progressVisible);
    EXPECT_EQ(view.progressPosition, 0);
    EXPECT_EQ(view.progressMaximum, kSettings.size() + 3);
    EXPECT_FALSE(view.startEnabled);
    EXPECT_FALSE(dialogs.hourglassOn);
    EXPECT_EQ(dialogs.keyboardCalls, std::vector<bool>{false});
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(log.lines.empty());
}

// The open lock uses the entries' server, given joined as address:port, and asks for PDA.XML. The
// password is written to the ini in a form other than the plain text, yet it reads back as "heslo"
// through LocalConfig::NactiIni.
TEST_F(SettingsDownloadRun, OpenLockStoresServerEntriesWithProtectedPassword) {
    server.offer("PDA.XML", kSettings);
    SettingsEntries entries{"Servis", "0000", "127.0.0.1:" + std::to_string(server.port()), "ridic", "heslo"};
    EXPECT_EQ(press(entries), SettingsResult::Loaded);
    EXPECT_TRUE(view.connectionFieldsEnabled);
    EXPECT_EQ(pripojeni.IPAdresa, "127.0.0.1");
    EXPECT_EQ(pripojeni.Port, std::to_string(server.port()));
    EXPECT_EQ(ini("IPAdresa"), "127.0.0.1");
    EXPECT_EQ(ini("Port"), std::to_string(server.port()));
    EXPECT_EQ(ini("Uzivatel"), "ridic");
    EXPECT_NE(ini("Heslo"), "heslo");
    EXPECT_EQ(test::TempDir::read(dir.file("Rozpisky.ini")).find("=heslo"), std::string::npos);
    TConnectInfo back;
    LocalConfig::NactiIni(dir.path(), predvolby, back);
    EXPECT_EQ(back.Heslo, "heslo");
    EXPECT_EQ(test::TempDir::read(dir.file("Rozpisky.cfg")), crLf(kSettings));
}

// The lock compares exactly. A different case, a missing digit, a trailing space, another company
// or empty texts all keep it closed, and the view's connection fields follow each result.
TEST_F(SettingsDownloadRun, ServiceLockOpensOnlyForBothExactTexts) {
    SettingsDownload form(dir.path(), k, pripojeni, predvolby, ServiceLock::read(dir.path()), registry,
                          programFormatSettings(), dialogs, log, view, kQuick);
    struct Case {
        std::string firma, ridic;
        bool open;
    };
    const Case cases[] = {{"Servis", "0000", true},   {"servis", "0000", false},  {"Servis", "000", false},
                          {"Servis ", "0000", false}, {"Pivovar", "0000", false}, {"", "", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(form.applyServiceLock(c.firma, c.ridic), c.open) << c.firma << "/" << c.ridic;
        EXPECT_EQ(view.connectionFieldsEnabled, c.open);
    }
}

// An address without a colon gets port 4567 in the connection data but an empty Port in
// Rozpisky.ini.
TEST_F(SettingsDownloadRun, AddressWithoutPortUsesDefaultPortAndStoresEmptyPort) {
    pripojeni.Port.clear();
    SettingsEntries entries{"Servis", "0000", "127.0.0.1", "ridic", "heslo"};
    press(entries); // nothing is expected to answer on port 4567; only the entries matter here
    EXPECT_EQ(pripojeni.IPAdresa, "127.0.0.1");
    EXPECT_EQ(pripojeni.Port, "4567");
    EXPECT_EQ(ini("IPAdresa"), "127.0.0.1");
    EXPECT_EQ(ini("Port"), "");
}

TEST_F(SettingsDownloadRun, MissingOrBadFileKeepsThePreviousSettingsAndReloadsThem) {
    const std::string previous = crLf(kSettings);
    struct Case {
        std::string served; // offered as PDA.XML
        SettingsResult result;
        std::string logLine; // prefix
        std::string status;
    };
    // Each case leaves Rozpisky.cfg unchanged and reads the previous settings again. An empty file
    // gives NotFound with no dialog box. Cut-off XML, text after the root element and a second
    // root are errors, each with a warning box.
    const Case cases[] = {
        {"", SettingsResult::NotFound, "Nacteno 0 bytu. (Soubor nenalezen)", "Načteno 0 bytů. (Soubor nenalezen)"},
        {"<Nastaveni><Firmy>", SettingsResult::Error,
         "Chyba TNactiNastavForm.SpustNacitani: ", "Při načítání nastavení došlo k chybě."},
        // Anything after the root element is damage too, though the XML reader would drop it unseen.
        {"<Nastaveni><PoOdeslaniUzavrit>FALSE</PoOdeslaniUzavrit></Nastaveni>\nzbytek jineho souboru",
         SettingsResult::Error, "Chyba TNactiNastavForm.SpustNacitani: Soubor nastavení není platný XML dokument",
         "Při načítání nastavení došlo k chybě."},
        {"<Nastaveni/>\n<Nastaveni><Firmy/></Nastaveni>", SettingsResult::Error,
         "Chyba TNactiNastavForm.SpustNacitani: Soubor nastavení není platný XML dokument",
         "Při načítání nastavení došlo k chybě."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // Each case starts from the same stored file and an empty company list, so the assertions
        // below show that the file was read again.
        dir.write("Rozpisky.cfg", previous);
        server.offer("PDA.XML", c.served);
        log.lines.clear();
        dialogs.boxes.clear();
        k.Firmy.clear();
        SettingsEntries entries{"Servis", "0000", "127.0.0.1:" + std::to_string(server.port()), "ridic", "heslo"};
        EXPECT_EQ(press(entries), c.result);
        EXPECT_EQ(test::TempDir::read(dir.file("Rozpisky.cfg")), previous);
        ASSERT_FALSE(k.Firmy.empty()); // read again from the previous file
        EXPECT_EQ(k.Firmy[0].ID, 4);
        EXPECT_FALSE(k.AutomatickeCislovaniNovychDokladu);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.lines[0].starts_with(c.logLine)) << log.lines[0];
        EXPECT_EQ(view.status, c.status);
        EXPECT_TRUE(view.startEnabled);
        EXPECT_FALSE(dialogs.hourglassOn);
        if (c.result == SettingsResult::Error) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Warning);
            EXPECT_EQ(dialogs.boxes[0].title, "Načtení dat");
            EXPECT_TRUE(dialogs.boxes[0].text.ends_with(" při Při načítání nastavení došlo k chybě."));
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
        }
    }
}

// A refused login still writes the new entries to Rozpisky.ini and runs the reset and the
// grid-form recreation. It creates no Rozpisky.cfg.
TEST_F(SettingsDownloadRun, RefusedLoginStillLeavesTheNewEntriesInTheFile) {
    SettingsEntries entries{"Servis", "0000", "127.0.0.1:" + std::to_string(server.port()), "ridic", "spatne"};
    EXPECT_EQ(press(entries), SettingsResult::Failed);
    const std::vector<test::RecordedBox> boxes{{BoxKind::Error, "Načítání nastavení", "Chybné jméno, nebo heslo."}};
    EXPECT_EQ(dialogs.boxes, boxes);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Chybne jmeno nebo heslo."});
    EXPECT_TRUE(view.startEnabled);
    EXPECT_EQ(ini("Firma"), "Servis");
    EXPECT_EQ(ini("Uzivatel"), "ridic");
    EXPECT_FALSE(std::filesystem::exists(dir.file("Rozpisky.cfg")));
    EXPECT_TRUE(k.PoOdeslaniUzavrit); // the reset runs all the same
    EXPECT_EQ(pripojeni.SouborNastaveni, "PDA");
    EXPECT_EQ(recreated, 1);
}

TEST_F(SettingsDownloadRun, EntriesFromIniJoinAddressAndPortAndOpenThePassword) {
    struct Case {
        std::string ipAdresa, port, adresa;
    };
    // entriesFromIni joins IPAdresa and Port with a colon only when Port is not empty, so an empty
    // address with port 5000 gives ":5000". The password comes back in plain text.
    const Case cases[] = {
        {"10.0.0.5", "", "10.0.0.5"}, {"", "5000", ":5000"}, {"10.0.0.5", "5000", "10.0.0.5:5000"}, {"", "", ""}};
    for (const Case& c : cases) {
        LocalConfig::ZapsatPripojeni(dir.path(), TConnectInfo{"Firma A", "R1", c.ipAdresa, c.port, "u", "tajne"});
        const SettingsEntries e = SettingsDownload::entriesFromIni(dir.path());
        EXPECT_EQ(e.adresa, c.adresa);
        EXPECT_EQ(e.firma, "Firma A");
        EXPECT_EQ(e.idRidice, "R1");
        EXPECT_EQ(e.uzivatel, "u");
        EXPECT_EQ(e.heslo, "tajne");
    }
    // Without Rozpisky.ini the entries come back empty.
    std::filesystem::remove(dir.file("Rozpisky.ini"));
    EXPECT_EQ(SettingsDownload::entriesFromIni(dir.path()).firma, "");
}

// An unchanged second download keeps the stored server entry (address and port go out joined and come back
// split).
TEST_F(SettingsDownloadRun, UnchangedSecondDownloadKeepsTheStoredServer) {
    server.offer("PDA.XML", kSettings);
    SettingsEntries first{"Servis", "0000", "127.0.0.1:" + std::to_string(server.port()), "ridic", "heslo"};
    ASSERT_EQ(press(first), SettingsResult::Loaded);
    // The second press uses the entries read back from Rozpisky.ini, so the joined address:port
    // has to split again into the same Port entry.
    SettingsEntries again = SettingsDownload::entriesFromIni(dir.path());
    EXPECT_EQ(press(again), SettingsResult::Loaded);
    EXPECT_EQ(ini("Port"), std::to_string(server.port()));
    EXPECT_EQ(SettingsDownload::entriesFromIni(dir.path()).heslo, "heslo");
}

TEST_F(SettingsDownloadRun, SoftKeyboardFollowsTheOptionAndClosingIsLogged) {
    SettingsDownload form(dir.path(), k, pripojeni, predvolby, ServiceLock::read(dir.path()), registry,
                          programFormatSettings(), dialogs, log, view, kQuick);
    // Each EditEnter passes the current ZobrazitSWKBD to the dialogs, so changing the option
    // between the two calls records true and then false.
    form.EditEnter();
    form.Button2Click();
    k.ZobrazitSWKBD = false;
    form.EditEnter();
    form.Button2Click();
    EXPECT_EQ(dialogs.keyboardCalls, (std::vector<bool>{true, false}));
    form.FormClose();
    EXPECT_EQ(log.lines, std::vector<std::string>{"Nacitani ukonceno."});
}

TEST_F(SettingsDownloadRun, AFileAboveTheDownloadLimitIsRefusedAndThePreviousOneKept) {
    const std::string previous = crLf(kSettings);
    dir.write("Rozpisky.cfg", previous);
    k.LimitStahovaniMB = 1;
    // <Nastaveni> and </Nastaveni> add 11 + 12 bytes, so the file is (1 << 20) - 22 + 23 = 1048577
    // bytes, one above the 1 MB limit of 1048576.
    server.offer("PDA.XML", "<Nastaveni>" + std::string((1 << 20) - 22, ' ') + "</Nastaveni>"); // 1 MB + 1 byte
    SettingsEntries entries{"Servis", "0000", "127.0.0.1:" + std::to_string(server.port()), "ridic", "heslo"};
    EXPECT_EQ(press(entries), SettingsResult::Error);
    EXPECT_EQ(test::TempDir::read(dir.file("Rozpisky.cfg")), previous);
    const std::string error = "soubor je příliš velký: server ohlásil 1048577 bajtů, povoleno je nejvýše 1048576 "
                              "bajtů (1 MB); nic nebylo přijato";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Chyba TNactiNastavForm.SpustNacitani: " + error);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The box wraps the error as "Chyba: " + error + " při " + the status text.
    EXPECT_EQ(dialogs.boxes[0].text, "Chyba: " + error + " při Při načítání nastavení došlo k chybě.");
}

} // namespace
} // namespace rozpisky
