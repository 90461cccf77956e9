// Button1Click against the real server and scripted peers: every message and log line of a failed download,
// a generated route sheet end to end, incomplete or damaged content, and the question before unsent results
// are replaced.
#include "transfer/RouteSheetDownload.h"
#include "ImportFixture.h"
#include "RouteSheetGenerator.h"
#include "ScriptedPeer.h"
#include "TestServer.h"
#include "store/config/LocalConfig.h"

#include <filesystem>
#include <map>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::ImportTest;
using test::RecordedBox;
using test::ScriptedPeer;
using test::TestServer;

// The first log line of every download of route sheet "77", the number stahni sends unless told
// otherwise; it is built from the download's own suffix, so the tests follow that text wherever it
// changes.
const std::string kStart = "Nacitani rozpisky 77"s + RouteSheetDownload::kLogSuffix;

// The same number, size and seed always give the same XML. With 5 lines per document, 30 documents
// give the 150 DBOperace rows, and 8 customers with 4 account rows each give the 32 DBObalKonto
// rows that the end-to-end test expects.
std::string generated(long long number, int documents, std::uint64_t seed = 1) {
    sample::RouteSheetSpec spec;
    spec.number = number;
    spec.documents = documents;
    spec.linesPerDocument = 5;
    spec.customers = 8;
    spec.accountRowsPerCustomer = 4;
    spec.seed = seed;
    return sample::generateRouteSheet(spec);
}

// Store, view, dialogs and log belong to the fixture and live through every download of a test.
// This is why tests clear boxes or log lines between steps, and why a question answered in one
// step is counted with the earlier ones.
class DownloadTest : public ImportTest {
protected:
    // The 2 s limits keep the failing cases short, and the zero pause after success keeps a
    // successful download from waiting. The import options carry the application formats that the
    // generated XML uses.
    RouteSheetDownloadSettings settings(const TConnectInfo& pripojeni) {
        RouteSheetDownloadSettings s;
        s.Pripojeni = pripojeni;
        s.limits = TransferLimits{2s, 2s};
        s.pauseAfterSuccess = 0ms;
        s.import = options();
        return s;
    }
    // Each call builds a new RouteSheetDownload, so no state carries over from an earlier click
    // except through the store. The archive path is copied out so that a test can open the
    // previous route sheet's archived tables afterwards.
    bool stahni(const RouteSheetDownloadSettings& s, const std::string& cislo = "77") {
        RouteSheetDownload download(store, view, dialogs, log, s);
        const bool ok = download.Button1Click(cislo);
        archiv = download.archiv();
        return ok;
    }
    // A previous route sheet of 3 documents, imported from a file.
    void predchozi() {
        // Empty connection info is enough because importovat takes the XML directly and involves
        // no server. Clearing the log and resetting the view afterwards means the assertions see
        // only the download under test.
        RouteSheetDownload download(store, view, dialogs, log, settings({}));
        ASSERT_TRUE(download.importovat(generated(55, 3)));
        log.lines.clear();
        view = test::RecordingView{};
    }
    // The state predchozi leaves behind: 3 documents and route sheet number 55.
    void predchoziZustala() {
        EXPECT_EQ(table(TableId::DBDoklad).recordCount(), 3);
        EXPECT_EQ(column(TableId::DBRozpiska, "Cislo"), (std::vector<std::string>{"55"}));
    }
    // The end state of a download that received nothing. The last status is the "nothing received"
    // text, Start is enabled again, the hourglass is off, and neither the document list nor the
    // transfers menu was touched.
    void nicNeprislo() {
        EXPECT_EQ(view.statuses.back(), "Žádná data se nenačetla!!!");
        EXPECT_TRUE(view.startEnabled);
        EXPECT_FALSE(dialogs.hourglassOn);
        EXPECT_EQ(view.listOpened, 0);
        EXPECT_EQ(view.menuClosed, 0);
    }
};

// The download stops before any connection is made, so the status line is never shown. The first
// log line carries no number, and the software keyboard is hidden once, because ZobrazitSWKBD is
// set.
TEST_F(DownloadTest, EmptyNumberReceivesNothing) {
    RouteSheetDownloadSettings s = settings({});
    s.ZobrazitSWKBD = true;
    EXPECT_FALSE(stahni(s, ""));
    EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Warning, "Načítání dat", "Chybí číslo rozpisky."}}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Nacitani rozpisky "s + RouteSheetDownload::kLogSuffix,
                                                   "Chybi cislo rozpisky.", "Zadna data se nenacetla."}));
    EXPECT_EQ(dialogs.keyboardCalls, (std::vector<bool>{false}));
    EXPECT_FALSE(view.statusVisible);
    nicNeprislo();
}

TEST_F(DownloadTest, ProtocolFailuresAreReportedThenNothingReceived) {
    TestServer server;
    std::uint16_t closedPort;
    {
        // Port 0 lets the system pick a free port. The listening socket closes when this scope
        // ends, so nothing listens on closedPort when the download connects.
        Socket probe = Socket::listenOn("127.0.0.1", 0);
        closedPort = probe.localPort();
    }
    TConnectInfo closed = server.connectInfo();
    closed.Port = std::to_string(closedPort);
    struct Case {
        TConnectInfo info;
        const char* box;
        const char* logLine;
    };
    // A connection that fails and a login the server rejects. Each case expects an Error box and
    // its own log line between kStart and the "nothing received" line, with both texts exactly as
    // the download writes them.
    const Case cases[] = {
        {closed, "Chyba při připojováni.", "Chyba pri pripojovavani."},
        {server.connectInfo("ridic", "spatne"), "Chybné jméno, nebo heslo.", "Chybne jmeno nebo heslo."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Boxes and log lines are cleared for each case, but the view is not. statuses.front()
        // therefore checks the first status of the first case on both passes, while nicNeprislo
        // checks the latest one.
        dialogs.boxes.clear();
        log.lines.clear();
        EXPECT_FALSE(stahni(settings(c.info)));
        EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Error, "Načítání dat", c.box}}));
        EXPECT_EQ(log.lines, (std::vector<std::string>{kStart, c.logLine, "Zadna data se nenacetla."}));
        EXPECT_TRUE(view.statusVisible);
        EXPECT_EQ(view.statuses.front(), "Zahájeno připojování k serveru.");
        nicNeprislo();
    }
}

// The server offers no file, which counts neither as an error box nor as an error log line. Only
// the three statuses of the attempt appear.
TEST_F(DownloadTest, NoSuchRouteSheetOnTheServer) {
    TestServer server;
    EXPECT_FALSE(stahni(settings(server.connectInfo())));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(log.lines, (std::vector<std::string>{kStart, "Zadna data se nenacetla."}));
    EXPECT_EQ(view.statuses,
              (std::vector<std::string>{"Zahájeno připojování k serveru.", "Odeslán požadavek k načtení rozpisky.",
                                        "Žádná data se nenačetla!!!"}));
    nicNeprislo();
}

TEST_F(DownloadTest, NumberIsSentAsTypedWithDeleteWhenAsked) {
    std::string request;
    {
        // Three exchanges, each answered with "0" and a terminating zero byte. The third message
        // received is the route-sheet request, which the test keeps.
        ScriptedPeer peer([&](Socket& s) {
            ScriptedPeer::receive(s);
            ScriptedPeer::send(s, "0\0"s);
            ScriptedPeer::receive(s);
            ScriptedPeer::send(s, "0\0"s);
            request = ScriptedPeer::receive(s);
            ScriptedPeer::send(s, "0\0"s);
            ScriptedPeer::waitForClose(s);
        });
        RouteSheetDownloadSettings s = settings(peer.connectInfo());
        s.PoNacteniSmazatRozpisku = true;
        EXPECT_FALSE(stahni(s, "  77"));
    }
    // Leading spaces in the number are sent as typed, and PoNacteniSmazatRozpisku adds " /DELETE".
    EXPECT_EQ(request, "GETXMLFILE: Rozpiska  77 /DELETE");
}

TEST_F(DownloadTest, IncompleteRouteSheetIsAnErrorAndKeepsThePreviousOne) {
    predchozi();
    const std::string xml = generated(77, 2);
    {
        // The peer announces the full size but sends only the first 100 bytes and then stops.
        ScriptedPeer peer([&](Socket& s) {
            ScriptedPeer::receive(s);
            ScriptedPeer::send(s, "0\0"s);
            ScriptedPeer::receive(s);
            ScriptedPeer::send(s, "0\0"s);
            ScriptedPeer::receive(s);
            ScriptedPeer::send(s, std::to_string(xml.size()) + "\0"s);
            ScriptedPeer::send(s, xml.substr(0, 100));
        });
        // Answers yes to the question about the unsent results of route sheet 55, so that the
        // download goes on to the transfer.
        dialogs.answer(true);
        EXPECT_FALSE(stahni(settings(peer.connectInfo())));
    }
    // For example, 100 of the announced size. The box joins "Chyba: ", this text, " při " and the
    // error status, and the log line carries the number 1.
    const std::string error = "rozpiska nepřišla celá, přijato 100 z " + std::to_string(xml.size()) + " bajtů";
    EXPECT_EQ(dialogs.boxes,
              (std::vector<RecordedBox>{
                  {BoxKind::Warning, "Načtení dat", "Chyba: " + error + " při Při načítání rozpisky došlo k chybě."}}));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Nacitani rozpisky 77"s + RouteSheetDownload::kLogSuffix,
                                        "Chyba TNactiozpForm.Button1Click 1: " + error, "Zadna data se nenacetla."}));
    // The status just before the final "nothing received" one.
    EXPECT_EQ(view.statuses.end()[-2], "Při načítání rozpisky došlo k chybě.");
    EXPECT_FALSE(view.progressVisible);
    nicNeprislo();
    predchoziZustala();
}

// The Rozpisky element is never closed, so the error comes from XML parsing rather than from the
// transfer. This gives log number 2, a different last log line, and the error status last, which
// is why nicNeprislo is not used here.
TEST_F(DownloadTest, DamagedRouteSheetIsAnImportErrorAndKeepsThePreviousOne) {
    predchozi();
    TestServer server;
    server.offer("Rozpiska77", "<Transfer><Rozpisky></Transfer>");
    dialogs.answer(true);
    EXPECT_FALSE(stahni(settings(server.connectInfo())));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, "Načtení dat");
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Warning);
    EXPECT_TRUE(dialogs.boxes[0].text.starts_with("Chyba: Rozpiska není platný XML dokument: "));
    // The box quotes the error status, as the upload and the settings download do.
    EXPECT_TRUE(dialogs.boxes[0].text.ends_with(" při Při načítání rozpisky došlo k chybě.")) << dialogs.boxes[0].text;
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.lines[1].starts_with("Chyba TNactiozpForm.Button1Click 2: Rozpiska není platný XML dokument"));
    EXPECT_EQ(log.lines[2], "Nacitani rozpisky doslo k chybe.");
    EXPECT_EQ(view.statuses.back(), "Při načítání rozpisky došlo k chybě.");
    EXPECT_TRUE(view.startEnabled);
    EXPECT_EQ(view.listOpened, 0);
    EXPECT_FALSE(dialogs.hourglassOn);
    predchoziZustala();
}

TEST_F(DownloadTest, GeneratedRouteSheetEndToEnd) {
    TestServer server;
    const std::string xml = generated(4321, 30);
    server.offer("Rozpiska4321", xml);
    // A non-zero document counter before the download, so that the 0 checked afterwards shows the
    // download reset it.
    LocalConfig::NastavitCitacDokladu(dir.path(), 6);
    RouteSheetDownloadSettings s = settings(server.connectInfo());
    s.PoNacteniSmazatRozpisku = true;
    ASSERT_TRUE(stahni(s, "4321"));
    // The tables are positioned on their first records.
    EXPECT_EQ(table(TableId::DBDoklad).asInteger("Poradi"), 0);
    EXPECT_FALSE(table(TableId::DBVraceneObaly).isEmpty());

    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(view.statuses,
              (std::vector<std::string>{"Zahájeno připojování k serveru.", "Odeslán požadavek k načtení rozpisky.",
                                        "Načítání rozpisky.", "Zpracování rozpisky.",
                                        "Příprava databáze vrácených obalů.", "Hotovo rozpiska byla načtena"}));
    EXPECT_EQ(view.menuClosed, 1);
    EXPECT_EQ(view.listOpened, 1);
    EXPECT_FALSE(view.startEnabled);
    EXPECT_FALSE(view.progressVisible);
    EXPECT_FALSE(dialogs.hourglassOn);
    EXPECT_EQ(log.lines.front(), "Nacitani rozpisky 4321"s + RouteSheetDownload::kLogSuffix);
    EXPECT_EQ(LocalConfig::CitacDokladu(dir.path()), 0);
    // With PoNacteniSmazatRozpisku the server removes the file from its outbox.
    EXPECT_FALSE(std::filesystem::exists(server.outbox() / "Rozpiska4321"));

    EXPECT_EQ(column(TableId::DBRozpiska, "Cislo"), (std::vector<std::string>{"4321"}));
    EXPECT_EQ(table(TableId::DBDoklad).recordCount(), 30);
    EXPECT_EQ(table(TableId::DBOperace).recordCount(), 150);
    EXPECT_EQ(table(TableId::DBAdresy).recordCount(), 8);
    EXPECT_EQ(table(TableId::DBObalKonto).recordCount(), 32);
    EXPECT_GT(table(TableId::DBObaly).recordCount(), 0);
    EXPECT_GT(table(TableId::DBVraceneObaly).recordCount(), 0);
    // At least one VAT row per document, because a document may carry more than one rate.
    EXPECT_GE(table(TableId::DBDoklDPH).recordCount(), 30);
    // Every document carries its position, and the positions follow the documents of the file.
    std::vector<std::string> expected;
    for (int i = 0; i < 30; ++i)
        expected.push_back(std::to_string(i));
    // Poradi runs 0 to 29 in the order of the documents, and every document has one.
    EXPECT_EQ(column(TableId::DBDoklad, "Poradi"), expected);

    // Each document's VAT rows add up to its stored value (rounding taken out, credit notes negative).
    std::map<std::string, double> vat;
    // These five fields identify a document in both DBDoklad and DBDoklDPH, so VAT rows and
    // documents meet on this key.
    auto key = [](dbf::Table& t) {
        std::string k;
        for (const char* f : {"CisloDokl", "Rok", "TypDokladu", "Sklad", "Prijem"})
            k += t.asString(f) + ";";
        return k;
    };
    dbf::Table& dph = table(TableId::DBDoklDPH);
    for (dph.first(); !dph.eof(); dph.next())
        vat[key(dph)] += dph.asFloat("Zaklad") + dph.asFloat("Dan");
    int creditNotes = 0;
    dbf::Table& d = table(TableId::DBDoklad);
    for (d.first(); !d.eof(); d.next()) {
        SCOPED_TRACE(key(d));
        // The 0.005 tolerance allows for two-decimal rounding of the summed base and tax.
        EXPECT_NEAR(vat[key(d)], d.asFloat("Celkem"), 0.005);
        if (d.asBoolean("JeDobropis")) {
            ++creditNotes;
            EXPECT_LT(d.asFloat("Celkem"), 0);
        }
    }
    // With seed 1 the generated sheet holds two credit notes, and each of them has a negative
    // total.
    EXPECT_EQ(creditNotes, 2);
}

// Three passes against the same server. ScriptedDialogs answers no until answer(true) is called.
// After Odeslano is set, no further question is asked, so the count stays at 2.
TEST_F(DownloadTest, UnsentResultsAreReplacedOnlyWhenTheDriverAgrees) {
    predchozi();
    TestServer server;
    server.offer("Rozpiska77", generated(77, 2));

    // No: nothing is requested or changed.
    EXPECT_FALSE(stahni(settings(server.connectInfo())));
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, "Načítání dat");
    EXPECT_TRUE(dialogs.questions[0].text.starts_with("Výsledky předchozí rozpisky nebyly odeslány."));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{kStart, "Nacitani zruseno, vysledky predchozi rozpisky nebyly odeslany."}));
    // The server log never names the file, which shows no request was sent after the refusal.
    EXPECT_EQ(server.log().find("Rozpiska77"), std::string::npos) << server.log();
    predchoziZustala();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Archiv"));

    // Yes: the new route sheet replaces the old one, whose files are kept in the archive.
    dialogs.answer(true);
    ASSERT_TRUE(stahni(settings(server.connectInfo())));
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(column(TableId::DBRozpiska, "Cislo"), (std::vector<std::string>{"77"}));
    ASSERT_FALSE(archiv.empty());
    // Opens the archived DBRozpiska directly from the archive folder, apart from the store.
    dbf::Table old((archiv / "DBRozpiska.dbf").string());
    old.open();
    EXPECT_EQ(old.asInteger("Cislo"), 55);

    // Sent results: no question.
    dbf::Table& rozpiska = table(TableId::DBRozpiska);
    rozpiska.first();
    rozpiska.edit();
    rozpiska.setBoolean("Odeslano", true);
    rozpiska.post();
    ASSERT_TRUE(stahni(settings(server.connectInfo())));
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(DownloadTest, FormCloseResetsTheForm) {
    RouteSheetDownloadSettings s = settings({});
    s.ZobrazitSWKBD = true;
    RouteSheetDownload download(store, view, dialogs, log, s);
    view.startEnabled = false;
    view.statusVisible = true;
    // FormClose hides the keyboard, re-enables Start, hides the status and logs only its own line.
    download.FormClose();
    EXPECT_TRUE(view.startEnabled);
    EXPECT_FALSE(view.statusVisible);
    EXPECT_EQ(dialogs.keyboardCalls, (std::vector<bool>{false}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Nacitani ukonceno."}));
}

} // namespace
} // namespace rozpisky
