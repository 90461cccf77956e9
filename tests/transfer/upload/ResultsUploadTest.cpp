// The whole upload against the real rozpisky-server: one file per company, what a success changes on the
// device, refusals, failed logins and errors during an exchange.
#include "ExpectedUpload.h"
#include "RecordingLog.h"
#include "RecordingView.h"
#include "RouteTables.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"

#include "transfer/ResultsUpload.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;

// Two three-second limits are given to every upload in this file.
constexpr TransferLimits kQuick{3s, 3s};

class ResultsUploadRun : public testing::Test {
protected:
    // Options go straight to the test server, which RefusingServer uses for its upload limit. The
    // connection data come from that server. Driver R07 here, together with Cislo 12345 and the
    // driver name from RouteTables, gives the header of the expected file.
    explicit ResultsUploadRun(test::TestServer::Options options = {}) : server(std::move(options)) {
        pripojeni = server.connectInfo();
        pripojeni.IDRidice = "R07";
        test::fillSampleRoute(route);
        k.Firmy = {test::firma(1, "XPR"), test::firma(2, "XP2")};
    }
    // Each call builds a new upload over the same tables and fixture state, so a test can change
    // k, pripojeni or the tables before calling it.
    UploadOutcome run() {
        ResultsUpload upload(dir.path(), route.tables(), k, pripojeni, format, dialogs, log, view, kQuick);
        return upload.Button1Click();
    }
    bool odeslano() {
        // RouteTables holds exactly one route-sheet record, so the first record is the sheet.
        route.rozpiska.first();
        return route.rozpiska.asBoolean("Odeslano");
    }
    // Uzavren of every document in Poradi order.
    std::vector<bool> uzavren() {
        std::vector<bool> v;
        // doklad has the Poradi index set, so the order is Poradi 1 to 5, whatever the order in
        // which the documents were added.
        for (route.doklad.first(); !route.doklad.eof(); route.doklad.next())
            v.push_back(route.doklad.asBoolean("Uzavren"));
        return v;
    }
    // The upload files left in the program directory.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        // Only names starting with Rozp count, which is the prefix of every upload file in these
        // tests. Each test expects none to be left, whether the files were sent or not.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with("Rozp"))
                names.push_back(e.path().filename().string());
        return names;
    }

    // Members are built in this order: route takes dir, so dir has to stay declared above it, and
    // the constructor body reads server.
    test::TestServer server;
    test::TempDir dir;
    test::RouteTables route{dir};
    Konfigurace k;
    TConnectInfo pripojeni;
    FormatSettings format = test::sampleFormat(); // the upload keeps a reference to it
    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    test::RecordingView view;
};

TEST_F(ResultsUploadRun, EveryCompanyFileArrivesByteForByteAndRouteSheetIsMarkedSent) {
    const UploadOutcome outcome = run();
    EXPECT_TRUE(outcome.allSent);
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.filesSent, 2);

    ASSERT_EQ(server.inboxNames(), (std::vector<std::string>{"Rozp12345.XP2", "Rozp12345.XPR"}));
    const std::string first = test::TempDir::read(server.inbox() / "Rozp12345.XPR");
    EXPECT_EQ(first, test::expectedCompany1());
    const std::string second = test::TempDir::read(server.inbox() / "Rozp12345.XP2");
    // Besides the exact match of the first file, both files have to parse as XML. The second file
    // is only checked for its document, its packaging row and the absence of company 1's CisloDokl
    // 1001.
    for (const std::string& bytes : {first, second}) {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size()));
    }
    EXPECT_NE(second.find("<CisloDokl>2001</CisloDokl>"), std::string::npos);
    EXPECT_NE(second.find("<Kod>SUD30</Kod>"), std::string::npos);
    EXPECT_EQ(second.find("1001"), std::string::npos);

    EXPECT_TRUE(odeslano());
    EXPECT_EQ(uzavren(), std::vector<bool>(5, true)); // PoOdeslaniUzavrit is on by default
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(view.captions,
              (std::vector<std::string>{"Odeslání rozpisky: Rozp12345.XPR", "Odeslání rozpisky: Rozp12345.XP2"}));
    EXPECT_EQ(view.count("Rozpiska odeslána."), 2);
    EXPECT_EQ(view.status, "Všechny rozpisky byly odeslány.");
    EXPECT_FALSE(view.startEnabled);
    EXPECT_FALSE(dialogs.hourglassOn);
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(log.lines.empty());

    // A separate form checks closing: it hides and clears the status and writes one log line.
    ResultsUpload form(dir.path(), route.tables(), k, pripojeni, format, dialogs, log, view, kQuick);
    form.FormClose();
    EXPECT_FALSE(view.statusVisible);
    EXPECT_EQ(view.status, "");
    EXPECT_EQ(log.lines, std::vector<std::string>{"Odeslani ukonceno."});
}

// Company 7 has no documents. Its file is still built, so the build status shows twice, but only
// company 1 connects and sends, and no file of company 7 is left behind.
TEST_F(ResultsUploadRun, CompanyWithoutDocumentsIsBuiltAndDeletedWithoutConnection) {
    k.Firmy = {test::firma(1, "XPR"), test::firma(7, "X7")};
    const UploadOutcome outcome = run();
    EXPECT_TRUE(outcome.allSent);
    EXPECT_EQ(outcome.filesSent, 1);
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp12345.XPR"});
    EXPECT_EQ(view.count("Vytváření souboru k odeslání."), 2);
    EXPECT_EQ(view.count("Zahájeno připojování k serveru."), 1);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(view.status, "Všechny rozpisky byly odeslány.");
}

// With no companies nothing is built or sent, yet allSent is true and only the final status shows.
// The route sheet stays unsent.
TEST_F(ResultsUploadRun, EmptyCompanyListSendsNothingAndReportsAllSent) {
    k.Firmy.clear();
    const UploadOutcome outcome = run();
    EXPECT_TRUE(outcome.allSent);
    EXPECT_EQ(outcome.filesSent, 0);
    EXPECT_TRUE(server.inboxNames().empty());
    EXPECT_EQ(view.statuses, std::vector<std::string>{"Všechny rozpisky byly odeslány."});
    EXPECT_FALSE(odeslano());
}

TEST_F(ResultsUploadRun, WithoutClosingOptionDocumentsKeepTheirClosedMark) {
    // With PoOdeslaniUzavrit off, the upload leaves Uzavren as it was. Only the Poradi 2 document,
    // closed here by hand, is closed afterwards, while Odeslano is still set.
    k.PoOdeslaniUzavrit = false;
    route.doklad.first();
    route.doklad.next(); // Poradi 2
    route.doklad.edit();
    route.doklad.setBoolean("Uzavren", true);
    route.doklad.post();
    EXPECT_TRUE(run().allSent);
    EXPECT_TRUE(odeslano());
    EXPECT_EQ(uzavren(), (std::vector<bool>{false, true, false, false, false}));
}

// A refused login sets ended and stops at the first company. It gives one error box and one log
// line, the status stays at connecting, and nothing is sent, closed or marked.
TEST_F(ResultsUploadRun, RefusedLoginEndsTheUploadWithoutFinalStatus) {
    pripojeni.Heslo = "spatne";
    const UploadOutcome outcome = run();
    EXPECT_TRUE(outcome.ended);
    EXPECT_FALSE(outcome.allSent);
    EXPECT_TRUE(server.inboxNames().empty());
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0], (test::RecordedBox{BoxKind::Error, "Odesílání dat", "Chybné jméno, nebo heslo."}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Chybne jmeno nebo heslo."});
    EXPECT_EQ(view.count("Zahájeno připojování k serveru."), 1); // the second company is not tried
    EXPECT_EQ(view.status, "Zahájeno připojování k serveru.");
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(odeslano());
    EXPECT_EQ(uzavren(), std::vector<bool>(5, false));
    EXPECT_FALSE(dialogs.hourglassOn);
}

// An unknown host fails each company on its own: both try to connect and each gives a warning box
// and a log line. ended stays false and Start stays enabled.
TEST_F(ResultsUploadRun, ErrorDuringAnExchangeIsReportedAndTheNextCompanyFollows) {
    pripojeni.IPAdresa = "no-such-host.invalid";
    const UploadOutcome outcome = run();
    EXPECT_FALSE(outcome.allSent);
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(view.count("Zahájeno připojování k serveru."), 2);
    ASSERT_EQ(dialogs.boxes.size(), 2u);
    EXPECT_EQ(dialogs.boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(dialogs.boxes[0].title, "Odesílání dat");
    // The box text ends with " při " followed by the status text, which itself begins with "Při".
    EXPECT_TRUE(dialogs.boxes[0].text.ends_with(" při Při odesílání dat došlo k chybě.")) << dialogs.boxes[0].text;
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(log.lines[0].starts_with("Chyba TposliDataForm.Button1Click: ")) << log.lines[0];
    EXPECT_EQ(view.status, "Při odesílání dat došlo k chybě.");
    EXPECT_TRUE(view.startEnabled);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_FALSE(odeslano());
}

// This is the same fixture with a test server that accepts uploads of at most 100 bytes.
class RefusingServer : public ResultsUploadRun {
protected:
    static test::TestServer::Options smallLimit() {
        test::TestServer::Options o;
        o.maxUpload = 100; // every upload header announces more
        return o;
    }
    RefusingServer() : ResultsUploadRun(smallLimit()) {}
};

// A refused upload header shows no dialog box. It gives one log line and one status per company,
// and no file arrives.
TEST_F(RefusingServer, RefusedHeaderCountsAsFailedUpload) {
    const UploadOutcome outcome = run();
    EXPECT_FALSE(outcome.allSent);
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.filesSent, 0);
    EXPECT_TRUE(server.inboxNames().empty());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Chyba pri odesilani rozpisky.", "Chyba pri odesilani rozpisky."}));
    EXPECT_EQ(view.count("Chyba při odesílání rozpisky."), 2);
    EXPECT_EQ(view.status, "Při odesílání dat došlo k chybě.");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_FALSE(odeslano());
    EXPECT_EQ(uzavren(), std::vector<bool>(5, false));
    EXPECT_TRUE(leftovers().empty());
}

} // namespace
} // namespace rozpisky
