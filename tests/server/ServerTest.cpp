// rozpisky-server as a process: its command line, the bytes it answers, its refusals, many clients at
// once, garbage, idle clients and a clean stop.
#include "RawClient.h"
#include "TestServer.h"
#include "platform/Socket.h"
#include "transfer/LoginDigest.h"
#include "transfer/ProtocolClient.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <latch>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Clock = std::chrono::steady_clock;

// Runs rozpisky-server as a child process through TestServer and drives it with RawClient for
// exact bytes and ProtocolClient for the two login variants. The tests check exit codes of the
// command line, login replies, refusals of names and upload headers, concurrent load, random
// input, idle disconnects, stops by signal and the log. Each test that needs a running server
// starts its own, so tests share no server state. Leaks are judged by comparing the server's open
// descriptors with a baseline taken after start-up. Many checks poll the log or the count, because
// the server acts a moment after the client's last answer.
constexpr TransferLimits kQuick{5s, 5s};

using test::RawClient;

// Waits (at most 5 seconds) until the server has no more descriptors open than before.
int settledDescriptors(test::TestServer& server, int baseline) {
    // Polls every 50 ms, at most 100 times (about 5 s), and stops early once the count is at or
    // below the baseline; a result above the baseline means descriptors stayed open through the
    // whole wait.
    int now = server.openDescriptors();
    for (int i = 0; i < 100 && now > baseline; ++i) {
        std::this_thread::sleep_for(50ms);
        now = server.openDescriptors();
    }
    return now;
}

// Runs the server program with arguments and returns its exit status and standard output.
std::pair<int, std::string> runServer(const std::string& args) {
    // The path is joined to ROZPISKY_BIN_DIR by literal concatenation, so that macro must expand
    // to a string literal; 2>&1 puts standard error into the captured text, so usage messages are
    // seen wherever they are written.
    std::string command = std::string(ROZPISKY_BIN_DIR "/rozpisky-server ") + args + " 2>&1";
    FILE* p = ::popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    // fread returns 0 at end of file or on error, which ends the loop.
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
        out.append(buffer, n);
    int status = ::pclose(p);
    // An exit that is not normal, such as death by a signal, becomes -1, which matches none of the
    // expected codes 0, 1 and 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ServerCommandLine, HelpAndBadArguments) {
    auto [helpStatus, help] = runServer("--help");
    EXPECT_EQ(helpStatus, 0);
    EXPECT_NE(help.find("usage: rozpisky-server --data DIR"), std::string::npos) << help;
    // Each usage error must exit with 2: no arguments, --data without a value, a port above 65535,
    // a non-numeric port, a zero idle time-out and an unknown option.
    for (std::string bad : {"", "--data", "--data /tmp --port 70000", "--data /tmp --port x",
                            "--data /tmp --idle-timeout 0", "--data /tmp --bogus 1"}) {
        SCOPED_TRACE(bad);
        auto [status, text] = runServer(bad);
        EXPECT_EQ(status, 2);
        EXPECT_NE(text.find("usage:"), std::string::npos) << text;
    }
    // A well-formed command line whose data directory does not exist exits with 1 rather than 2,
    // and the message names the path.
    auto [missingStatus, missing] = runServer("--data /nonexistent/rozpisky --port 0");
    EXPECT_EQ(missingStatus, 1);
    EXPECT_NE(missing.find("/nonexistent/rozpisky"), std::string::npos) << missing;
}

TEST(ServerStart, WarnsWhenOthersCanReadTheUsersFile) {
    test::TestServer::Options open;
    // 0644 leaves the users file readable by group and others; the second server uses the default
    // options and must log no "warning" at all.
    open.usersMode = 0644;
    test::TestServer loose(open);
    test::TestServer tight;
    // The warning is written before the port is reported.
    EXPECT_NE(loose.log().find("can be read by other users"), std::string::npos) << loose.log();
    EXPECT_EQ(tight.log().find("warning"), std::string::npos) << tight.log();
}

TEST(ServerLogin, ChallengeIsFreshPerConnectionNeverTheRefusalAndEndsWithNul) {
    test::TestServer server;
    std::set<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        RawClient c(server.port());
        c.send("$$$LOGIN$$$");
        std::string challenge = c.receive();
        // The challenge must be at least 10 bytes, with its NUL as the last and only one; five
        // connections must give five distinct challenges.
        ASSERT_GE(challenge.size(), 10u);
        EXPECT_EQ(challenge.back(), '\0');
        EXPECT_NE(challenge, kOdmitnutaVyzva);
        EXPECT_EQ(challenge.find('\0'), challenge.size() - 1);
        seen.insert(challenge);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(ServerLogin, RefusalRepliesOneNulAndEndsTheConnection) {
    test::TestServer server;
    {
        RawClient c(server.port());
        // The challenge login fails and the server must then close the connection.
        EXPECT_FALSE(c.login("nikdo", "heslo"));
        EXPECT_TRUE(c.closedWithin(5s));
    }
    {
        // The plain variant answers the name alike for every name, and refuses at the password.
        RawClient c(server.port());
        c.send("nikdo");
        EXPECT_EQ(c.receive(), "0\0"s);
        c.send("heslo");
        EXPECT_EQ(c.receive(), "1\0"s);
        EXPECT_TRUE(c.closedWithin(5s));
    }
}

TEST(ServerLogin, UsersFileIsReadAgainForEveryLogin) {
    test::TestServer server;
    // The file is replaced while the server runs.
    std::ofstream(server.dataDir() / "users", std::ios::trunc)
        << "# drivers\r\nnovy:Heslo:s:dvojteckou\r\nprazdny:\r\n:bezjmena\r\n\r\n";
    struct Case {
        std::string user, password;
        bool accepted;
    };
    const Case cases[] = {
        {"novy", "Heslo:s:dvojteckou", true},
        {"ridic", "heslo", false},
        {"prazdny", "", false},
        {"", "bezjmena", false},
        {"# drivers", "", false},
    };
    // Every case runs with both login variants, each on a fresh connection.
    for (bool challenge : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((challenge ? "challenge " : "plain ") + c.user);
            ProtocolClient client(TransferLimits{1s, 5s});
            TConnectInfo info = server.connectInfo(c.user, c.password);
            // Pripojit yields std::nullopt when the connection succeeds.
            ASSERT_EQ(client.Pripojit(info), std::nullopt);
            EXPECT_EQ(client.Prihlasit(info, challenge), c.accepted);
        }
    }
}

TEST(ServerDownload, NamesReachingOutsideTheOutboxAreRefused) {
    test::TestServer server;
    std::filesystem::create_directories(server.outbox() / "sub");
    server.offer("sub/x.xml", "inner");
    std::ofstream(server.dataDir() / "x") << "secret";
    std::ofstream(server.dataDir() / "x.xml") << "secret";
    // Each name either climbs out with "..", goes into a subdirectory with either separator, or is
    // absolute. Even "sub/x", which points at an offered file, must get the reply "0\0" and a
    // close.
    for (std::string name : {"../x", "..", "../x.xml", "sub/x", "sub\\x", "/etc/passwd", "..\\x"}) {
        SCOPED_TRACE(name);
        RawClient c(server.port());
        ASSERT_TRUE(c.login("ridic", "heslo"));
        c.send("GETXMLFILE: " + name);
        EXPECT_EQ(c.receive(), "0\0"s);
        EXPECT_TRUE(c.closedWithin(5s));
    }
    EXPECT_NE(server.log().find("GETXMLFILE ../x: refused name"), std::string::npos) << server.log();
}

TEST(ServerUpload, RefusesBadHeadersAndWrongChecksumsAndStoresNothing) {
    test::TestServer::Options o;
    // A limit of 100 bytes makes the announced size 101 in the second case too large.
    o.maxUpload = 100;
    test::TestServer server(o);
    struct Case {
        std::string header, content, headerReply, fileReply;
    };
    const Case cases[] = {
        {"SENDFILE: \t3\tRozp1.XPR\t199\0"s, "ABC", "0\0"s, "1\0"s}, // checksum of ABC is 198
        {"SENDFILE: \t101\tRozp1.XPR\t0\0"s, "", "1\0"s, ""},        // above --max-upload
        {"SENDFILE: \t3\t../Rozp1.XPR\t198\0"s, "", "1\0"s, ""},
        {"SENDFILE: \t3\tsub/Rozp1.XPR\t198\0"s, "", "1\0"s, ""},
        {"SENDFILE: \t3\t\t198\0"s, "", "1\0"s, ""},
        {"SENDFILE: \tx\tRozp1.XPR\t198\0"s, "", "1\0"s, ""},
        {"SENDFILE: \t3\tRozp1.XPR\t-198\0"s, "", "1\0"s, ""},
        {"SENDFILE: \t3\tRozp1.XPR\0"s, "", "1\0"s, ""},
        {"SENDFILE: \t3\tRozp1.XPR\t198\tx\0"s, "", "1\0"s, ""},
        {"SENDFILE: 3\tRozp1.XPR\t198\0"s, "", "1\0"s, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.header));
        RawClient client(server.port());
        ASSERT_TRUE(client.login("ridic", "heslo"));
        client.send(c.header);
        EXPECT_EQ(client.receive(), c.headerReply);
        if (c.headerReply == "0\0"s) {
            client.send(c.content);
            EXPECT_EQ(client.receive(), c.fileReply);
        }
        // Whether the header was accepted or not, the server must close the connection after its
        // refusal.
        EXPECT_TRUE(client.closedWithin(5s));
    }
    // Neither a file nor a temporary one is left.
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{});
    {
        RawClient client(server.port());
        ASSERT_TRUE(client.login("ridic", "heslo"));
        client.send("SENDFILE: \t3\tRozp1.XPR\t198\0AB"s); // content may follow the header at once
        EXPECT_EQ(client.receive(), "0\0"s);
        client.send("C");
        EXPECT_EQ(client.receive(), "0\0"s);
    }
    // The file is stored only once all three bytes have arrived and their sum matches 198.
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp1.XPR"});
    EXPECT_EQ(test::TempDir::read(server.inbox() / "Rozp1.XPR"), "ABC");
}

TEST(ServerUpload, ContentCutShortIsDropped) {
    test::TestServer::Options o;
    o.idleTimeoutSeconds = 1;
    test::TestServer server(o);
    {
        RawClient client(server.port());
        ASSERT_TRUE(client.login("ridic", "heslo"));
        // Ten bytes are announced but only five are sent, so the 1 s idle time-out must end the
        // upload.
        client.send("SENDFILE: \t10\tRozp2.XPR\t0\0"s);
        EXPECT_EQ(client.receive(), "0\0"s);
        client.send("12345");
        EXPECT_TRUE(client.closedWithin(5s)); // the server gives up after its idle time-out
    }
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{});
    EXPECT_NE(server.log().find("incomplete, 5 of 10 bytes"), std::string::npos) << server.log();
}

TEST(ServerConnections, IdleClientIsDisconnected) {
    test::TestServer::Options o;
    o.idleTimeoutSeconds = 1;
    test::TestServer server(o);
    RawClient c(server.port());
    auto start = Clock::now();
    EXPECT_TRUE(c.closedWithin(5s));
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 0.9);
}

TEST(ServerConnections, TwoHundredClientsAtOnceLeakNothing) {
    test::TestServer server;
    std::string sheet(50000, 'r');
    server.offer("Rozpiska1.xml", sheet);
    // The baseline is taken after start-up and the offer, so later comparisons count only
    // descriptors for connections.
    const int baseline = server.openDescriptors();
    ASSERT_GT(baseline, 0);

    constexpr int kClients = 200;
    // The latch holds all 200 threads until each has arrived, so their connects overlap.
    std::latch start(kClients);
    std::atomic<int> complete{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            ProtocolClient client(kQuick);
            TConnectInfo info = server.connectInfo();
            start.arrive_and_wait();
            // Even-numbered threads use the challenge login and odd-numbered ones the plain login.
            // A failed connect or login returns without counting, which makes the total check
            // fail.
            if (client.Pripojit(info) || !client.Prihlasit(info, i % 2 == 0))
                return;
            client.PoslatText("GETXMLFILE: Rozpiska1");
            std::int64_t size = client.PrijmoutVelikost();
            if (size > 0 && client.PrijmoutSoubor(size).content == sheet)
                ++complete;
        });
    }
    for (auto& t : clients)
        t.join();
    EXPECT_EQ(complete.load(), kClients);
    EXPECT_TRUE(server.running());
    // Every connection must be gone on the server after the threads end, not just answered.
    EXPECT_EQ(settledDescriptors(server, baseline), baseline);
}

TEST(ServerConnections, GarbageNeverStopsTheServer) {
    test::TestServer server;
    const int baseline = server.openDescriptors();
    // The fixed seed makes the random bytes the same on every run.
    std::mt19937 random(12345);
    auto garbage = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(random() & 0xFF);
        return bytes;
    };
    // The sizes range from one byte to 100000 and include 11 and 16, the lengths of "$$$LOGIN$$$"
    // and of the digest.
    for (std::size_t size : {1u, 11u, 16u, 255u, 4096u, 100000u}) {
        SCOPED_TRACE(size);
        {
            // Garbage as the first message, then as the password.
            RawClient c(server.port());
            c.send(garbage(size));
            c.receive();
            // The server may already have closed after the first garbage, so a SocketError from
            // the second send is ignored.
            try {
                c.send(garbage(size));
            } catch (const SocketError&) {
            }
        }
        {
            // Garbage after the challenge, then as the request after a good login.
            RawClient c(server.port());
            c.send("$$$LOGIN$$$");
            c.receive();
            c.send(garbage(size));
        }
        {
            RawClient c(server.port());
            ASSERT_TRUE(c.login("ridic", "heslo"));
            c.send(garbage(size));
        }
        {
            RawClient c(server.port());
            ASSERT_TRUE(c.login("ridic", "heslo"));
            c.send("SENDFILE: " + garbage(size));
        }
    }
    EXPECT_TRUE(server.running());
    RawClient after(server.port());
    EXPECT_TRUE(after.login("ridic", "heslo"));
    // Closing here lets the server release its side of the connection before descriptors are
    // counted.
    after.socket().close();
    EXPECT_EQ(settledDescriptors(server, baseline), baseline);
    // None of the garbage SENDFILE headers may leave a file behind.
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{});
}

TEST(ServerConnections, TerminationEndsCleanlyWithClientsConnected) {
    // Each signal gets its own server, with one idle client and one that has already received a
    // challenge.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        test::TestServer server;
        RawClient idle(server.port());
        RawClient halfway(server.port());
        halfway.send("$$$LOGIN$$$");
        EXPECT_FALSE(halfway.receive().empty());
        auto start = Clock::now();
        // stop may wait up to 10 s, but the check below requires the exit within 5 s.
        int status = server.stop(10s, signal);
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(idle.closedWithin(2s));
        EXPECT_NE(server.log().find("stopped\n"), std::string::npos) << server.log();
    }
}

TEST(ServerLog, OneLinePerRequestAndNoPassword) {
    test::TestServer::Options o;
    // A password that is easy to spot, so the last check can search the whole log for it.
    o.users = {{"ridic", "Velmi-Tajne"}};
    test::TestServer server(o);
    server.offer("Rozpiska3.xml", "<x/>");
    // One download per login variant, then a refused plain login; the log must show two request
    // lines and one refusal line.
    for (bool challenge : {true, false}) {
        ProtocolClient client(kQuick);
        TConnectInfo info = server.connectInfo("ridic", "Velmi-Tajne");
        ASSERT_EQ(client.Pripojit(info), std::nullopt);
        ASSERT_TRUE(client.Prihlasit(info, challenge));
        client.PoslatText("GETXMLFILE: Rozpiska3");
        ASSERT_EQ(client.PrijmoutVelikost(), 4);
        EXPECT_TRUE(client.PrijmoutSoubor(4).complete);
    }
    {
        ProtocolClient client(kQuick);
        TConnectInfo info = server.connectInfo("ridic", "Velmi-Tajne-spatne");
        ASSERT_EQ(client.Pripojit(info), std::nullopt);
        EXPECT_FALSE(client.Prihlasit(info, false));
    }
    // Lines are written when a connection ends; give the last one a moment.
    std::string log;
    for (int i = 0; i < 100; ++i) {
        log = server.log();
        if (log.find("login refused") != std::string::npos)
            break;
        std::this_thread::sleep_for(20ms);
    }
    std::size_t requests = 0;
    // Advancing one byte past each match counts every occurrence of the line once.
    for (std::size_t at = 0; (at = log.find("ridic GETXMLFILE Rozpiska3: sent 4 bytes\n", at)) != std::string::npos;
         ++at)
        ++requests;
    EXPECT_EQ(requests, 2u) << log;
    EXPECT_NE(log.find("login refused (plain) for user \"ridic\""), std::string::npos) << log;
    // Searching for "Velmi-Tajne" also covers the wrong password "Velmi-Tajne-spatne", which
    // contains it.
    EXPECT_EQ(log.find("Velmi-Tajne"), std::string::npos) << log;
}

} // namespace
} // namespace rozpisky
