// Upload runs against the real rozpisky-server where not every file goes at once: one file refused and then
// retried, and companies whose upload files share one name.
#include "ExpectedUpload.h"
#include "RecordingLog.h"
#include "RecordingView.h"
#include "RouteTables.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"

#include "transfer/ResultsUpload.h"
#include "transfer/RouteSheetImport.h"
#include "transfer/TabulkyStore.h"
#include "transfer/UploadRecord.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;

constexpr TransferLimits kQuick{3s, 3s};

// The sample route (tests/transfer/upload/ExpectedUpload.h): company 1 has three documents, company 2 one,
// company 3 one that no configured company sends.
class UploadRetry : public testing::Test {
protected:
    UploadRetry() {
        pripojeni.IDRidice = "R07";
        test::fillSampleRoute(route);
        k.Firmy = {test::firma(1, "XPR"), test::firma(2, "XP2")};
    }
    UploadOutcome run(const test::TestServer& server) {
        TConnectInfo p = server.connectInfo();
        p.IDRidice = pripojeni.IDRidice;
        ResultsUpload upload(dir.path(), route.tables(), k, p, format, dialogs, log, view, kQuick);
        return upload.Button1Click();
    }
    // The size of the file one company's upload builds.
    std::uint64_t fileSize(int company) {
        ResultsUpload upload(dir.path(), route.tables(), k, pripojeni, format, dialogs, log, view);
        EXPECT_GT(upload.VytvorSouborKOdeslani(k.Firmy[static_cast<std::size_t>(company)]), 0);
        const std::uint64_t size = std::filesystem::file_size(upload.uploadPath());
        std::filesystem::remove(upload.uploadPath());
        return size;
    }
    bool odeslano() {
        route.rozpiska.first();
        return route.rozpiska.asBoolean("Odeslano");
    }
    std::vector<bool> uzavren() {
        std::vector<bool> v;
        for (route.doklad.first(); !route.doklad.eof(); route.doklad.next())
            v.push_back(route.doklad.asBoolean("Uzavren"));
        return v;
    }

    test::TempDir dir;
    test::RouteTables route{dir};
    Konfigurace k;
    TConnectInfo pripojeni;
    FormatSettings format = test::sampleFormat(); // the upload keeps a reference to it
    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    test::RecordingView view;
};

TEST_F(UploadRetry, RefusedFileIsRetriedAloneAndTheRouteSheetCountsAsSentOnlyWhenEveryFileWent) {
    const std::uint64_t company1 = fileSize(0);
    const std::uint64_t company2 = fileSize(1);
    ASSERT_GT(company1, company2);

    {
        // A head office that takes files up to company 2's size: company 1's file is refused.
        test::TestServer::Options limited;
        limited.maxUpload = company2;
        test::TestServer server(limited);
        const UploadOutcome outcome = run(server);
        EXPECT_FALSE(outcome.allSent);
        EXPECT_EQ(outcome.filesSent, 1);
        EXPECT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp12345.XP2"});
        EXPECT_EQ(view.status, "Při odesílání dat došlo k chybě.");
    }
    // Not sent as a whole: the route sheet stays open for entries and a new download asks first.
    EXPECT_FALSE(odeslano());
    EXPECT_EQ(uzavren(), std::vector<bool>(5, false));
    {
        SilentDialogs quiet;
        NullLog none;
        TabulkyStore store(dir.path(), quiet, none);
        store.VytvoritDbfSoubory(false);
        EXPECT_TRUE(RouteSheetImport::neodeslaneVysledky(store));
    }

    test::TestServer server;
    view.statuses.clear();
    const UploadOutcome retry = run(server);
    EXPECT_TRUE(retry.allSent);
    EXPECT_EQ(retry.filesSent, 1);
    ASSERT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp12345.XPR"});
    EXPECT_EQ(test::TempDir::read(server.inbox() / "Rozp12345.XPR"), test::expectedCompany1());
    EXPECT_EQ(view.count("Rozpiska již byla odeslána."), 1);
    EXPECT_TRUE(log.contains("Soubor Rozp12345.XP2 uz byl odeslan."));
    EXPECT_EQ(view.status, "Všechny rozpisky byly odeslány.");
    EXPECT_TRUE(odeslano());
    EXPECT_EQ(uzavren(), std::vector<bool>(5, true)); // PoOdeslaniUzavrit is on by default

    // A file whose content changed since it was taken over goes again; the other one does not.
    UploadRecord::clear(dir.path());
    UploadRecord record(dir.path());
    record.markSent("Rozp12345.XPR", test::expectedCompany1());
    record.markSent("Rozp12345.XP2", "an older content");
    const UploadOutcome again = run(server);
    EXPECT_TRUE(again.allSent);
    EXPECT_EQ(again.filesSent, 1);
    EXPECT_EQ(server.inboxNames(), (std::vector<std::string>{"Rozp12345.XP2", "Rozp12345.XPR"}));
}

// Two companies whose files would both be named Rozp12345.XPR (the appended current company with the
// default suffix and a configured one with the same suffix, here also in another letter case): one file
// with the documents of both, sent once.
TEST_F(UploadRetry, CompaniesSharingAFileNameGoIntoOneFile) {
    k.Firmy = {test::firma(1, "XPR"), test::firma(3, "X3"), test::firma(2, "xpr")};
    test::TestServer server;
    const UploadOutcome outcome = run(server);
    EXPECT_TRUE(outcome.allSent);
    EXPECT_EQ(outcome.filesSent, 2);
    ASSERT_EQ(server.inboxNames(), (std::vector<std::string>{"Rozp12345.X3", "Rozp12345.XPR"}));
    EXPECT_EQ(view.captions,
              (std::vector<std::string>{"Odeslání rozpisky: Rozp12345.XPR", "Odeslání rozpisky: Rozp12345.X3"}));

    const std::string bytes = test::TempDir::read(server.inbox() / "Rozp12345.XPR");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size()));
    std::vector<std::string> cisla;
    for (const pugi::xml_node& d :
         doc.child("Transfer").child("Rozpisky").child("Rozpiska").child("DokladyRozpisky").children("Doklad"))
        cisla.push_back(d.child_value("CisloDokl"));
    // In the table's order (Poradi 1 to 4): company 1's 1001, company 2's 2001, company 1's 1002 and 1003.
    EXPECT_EQ(cisla, (std::vector<std::string>{"1001", "2001", "1002", "1003"}));
    EXPECT_TRUE(odeslano());
}

} // namespace
} // namespace rozpisky
