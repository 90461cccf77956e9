// The device's protocol client against the real rozpisky-server: both logins, downloads and uploads.
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"
#include "transfer/ProtocolClient.h"

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// Short limits for every client in these tests, so a client left waiting on the server fails
// within seconds instead of stalling the run.
constexpr TransferLimits kQuick{2s, 2s};

// Each test gets its own TestServer with two users, so offered files, uploads and the server log
// never carry over from one test to the next.
class ServerExchange : public testing::Test {
protected:
    static test::TestServer::Options options() {
        test::TestServer::Options o;
        // The colon inside "Tajne:123" is part of the password; the login test checks that its
        // prefix "Tajne" alone is refused and never shows up in the server log.
        o.users = {{"ridic", "Tajne:123"}, {"druhy", "jine"}};
        return o;
    }
    // Connects and logs in; false when either fails.
    bool login(ProtocolClient& client, const TConnectInfo& info, bool challenge = true) {
        // Prihlasit runs only when Pripojit returned no failure (std::nullopt), because && stops
        // at the first false.
        return client.Pripojit(info) == std::nullopt && client.Prihlasit(info, challenge);
    }
    // Downloads by request; the announced size and the file.
    std::pair<std::int64_t, ReceivedFile> download(const std::string& request) {
        // A fresh client for each request, logged in as ridic; the expectation marks a failed
        // login but still goes on to send the request.
        ProtocolClient client(kQuick);
        EXPECT_TRUE(login(client, server.connectInfo("ridic", "Tajne:123")));
        client.PoslatText(request);
        std::int64_t size = client.PrijmoutVelikost();
        ReceivedFile file;
        // The file is received only for a positive announced size. For zero or less it stays
        // default-constructed, which the callers rely on when they expect empty content and
        // complete == false.
        if (size > 0)
            file = client.PrijmoutSoubor(size);
        return {size, file};
    }

    test::TestServer server{options()};
};

TEST_F(ServerExchange, LoginVariantsAcceptOnlyListedUserWithRightPassword) {
    struct Case {
        std::string user, password;
        bool accepted;
    };
    // A prefix of the right password, a wrong one, an unknown user, empty fields and an upper-case
    // name must all be refused; only the exact listed pairs pass.
    const Case cases[] = {
        {"ridic", "Tajne:123", true},  {"druhy", "jine", true}, {"ridic", "Tajne", false},     {"ridic", "jine", false},
        {"nikdo", "Tajne:123", false}, {"", "", false},         {"RIDIC", "Tajne:123", false},
    };
    // Both login variants (challenge and plain) go through every case, each with a new connection.
    for (bool challenge : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((challenge ? "challenge " : "plain ") + c.user + "/" + c.password);
            ProtocolClient client(kQuick);
            ASSERT_EQ(client.Pripojit(server.connectInfo(c.user, c.password)), std::nullopt);
            EXPECT_EQ(client.Prihlasit(server.connectInfo(c.user, c.password), challenge), c.accepted);
        }
    }
    // The password must not leak into the server log, while refused logins must be recorded there.
    EXPECT_EQ(server.log().find("Tajne"), std::string::npos) << server.log();
    EXPECT_NE(server.log().find("login refused"), std::string::npos) << server.log();
}

TEST_F(ServerExchange, ConnectAndLoginReportsOnlyFailures) {
    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    {
        ProtocolClient client(kQuick);
        // The inner block ends this client's connection before the failing login below, and a
        // success must leave no box and no log line.
        EXPECT_EQ(client.PripojitAPrihlasit(server.connectInfo("ridic", "Tajne:123"), true, Transfer::NacteniNastaveni,
                                            dialogs, log),
                  std::nullopt);
        EXPECT_TRUE(client.connected());
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(log.lines.empty());
    ProtocolClient client(kQuick);
    EXPECT_EQ(client.PripojitAPrihlasit(server.connectInfo("ridic", "spatne"), true, Transfer::NacteniNastaveni,
                                        dialogs, log),
              ProtocolFailure::Login);
    // One error box captioned for the settings load and one log line without diacritics.
    const std::vector<test::RecordedBox> expected = {
        {BoxKind::Error, "Načítání nastavení", "Chybné jméno, nebo heslo."}};
    EXPECT_EQ(dialogs.boxes, expected);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Chybne jmeno nebo heslo."});
}

TEST_F(ServerExchange, DownloadFindsNameAsGivenOrWithXmlInAnyCase) {
    std::string sheet;
    // 20000 bytes that cycle through all 256 byte values (7 shares no factor with 256), so zero
    // bytes and other binary content must arrive unchanged.
    for (int i = 0; i < 20000; ++i)
        sheet += static_cast<char>(i * 7 % 256);
    server.offer("Rozpiska77.xml", sheet);
    server.offer("PDA.XML", "<cfg/>\r\n");
    struct Case {
        std::string request, content;
    };
    // The name matches with or without ".xml" in any letter case. An unknown name, a path with
    // "..", or a second space after the colon all give size 0.
    const Case cases[] = {
        {"GETXMLFILE: Rozpiska77", sheet},     {"GETXMLFILE: Rozpiska77.xml", sheet},
        {"GETXMLFILE: ROZPISKA77.XML", sheet}, {"GETXMLFILE: PDA.XML", "<cfg/>\r\n"},
        {"GETXMLFILE: pda", "<cfg/>\r\n"},     {"GETXMLFILE: Rozpiska78", ""},
        {"GETXMLFILE: ../users", ""},          {"GETXMLFILE:  Rozpiska77", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        auto [size, file] = download(c.request);
        EXPECT_EQ(size, static_cast<std::int64_t>(c.content.size()));
        EXPECT_EQ(file.content, c.content);
        EXPECT_EQ(file.complete, !c.content.empty());
    }
    // A download without /DELETE leaves the file in the outbox.
    EXPECT_TRUE(std::filesystem::exists(server.outbox() / "Rozpiska77.xml"));
}

TEST_F(ServerExchange, DeleteFlagRemovesTheFileAfterItWasSent) {
    server.offer("Rozpiska5.xml", "<r/>");
    auto [size, file] = download("GETXMLFILE: Rozpiska5 /DELETE");
    EXPECT_EQ(size, 4);
    EXPECT_EQ(file.content, "<r/>");
    // The server removes it after the send; give it a moment to get there.
    for (int i = 0; i < 100 && std::filesystem::exists(server.outbox() / "Rozpiska5.xml"); ++i)
        std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(std::filesystem::exists(server.outbox() / "Rozpiska5.xml"));
    // Once it is gone, the same request is announced as size 0, like any unknown name.
    EXPECT_EQ(download("GETXMLFILE: Rozpiska5").first, 0);
}

TEST_F(ServerExchange, EmptyFileIsAnnouncedAsSizeZero) {
    server.offer("Prazdna.xml", "");
    // An empty file gets the same zero announcement as a missing one, so download never receives
    // it.
    EXPECT_EQ(download("GETXMLFILE: Prazdna").first, 0);
}

TEST_F(ServerExchange, UploadIsStoredExactlyAndASecondOneKeptBeside) {
    // CR LF, a lone CR and a lone LF must all be stored byte for byte.
    const std::string first = "<?xml version=\"1.0\"?>\r\n<Transfer>\r\n  x\ry\n</Transfer>\r\n";
    const std::string second = "second\r\n";
    for (const std::string& content : {first, second}) {
        ProtocolClient client(kQuick);
        ASSERT_TRUE(login(client, server.connectInfo("druhy", "jine"), false));
        EXPECT_EQ(client.OdeslatSoubor("Rozp12345.XPR", content), UploadResult::Taken);
    }
    // A second upload under a taken name is kept beside the first as Rozp12345-1.XPR rather than
    // overwriting it.
    EXPECT_EQ(server.inboxNames(), (std::vector<std::string>{"Rozp12345-1.XPR", "Rozp12345.XPR"}));
    EXPECT_EQ(test::TempDir::read(server.inbox() / "Rozp12345.XPR"), first);
    EXPECT_EQ(test::TempDir::read(server.inbox() / "Rozp12345-1.XPR"), second);
}

TEST(ServerExchangeLimits, UploadAboveTheLimitIsRefusedByHeader) {
    test::TestServer::Options o;
    o.maxUpload = 10;
    test::TestServer server(o);
    // Exactly 10 bytes meets the limit and is taken; 11 bytes is refused from the header.
    for (const auto& [content, result] :
         {std::pair{"0123456789"s, UploadResult::Taken}, std::pair{"0123456789A"s, UploadResult::HeaderRefused}}) {
        ProtocolClient client(kQuick);
        TConnectInfo info = server.connectInfo();
        ASSERT_EQ(client.Pripojit(info), std::nullopt);
        ASSERT_TRUE(client.Prihlasit(info, true));
        // The name carries the content size, giving Rozp10.XPR and Rozp11.XPR, so the inbox check
        // shows which upload was kept.
        EXPECT_EQ(client.OdeslatSoubor("Rozp" + std::to_string(content.size()) + ".XPR", content), result);
    }
    // Only the accepted upload reaches the inbox.
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp10.XPR"});
}

} // namespace
} // namespace rozpisky
