// rozpisky-server under clients that hold connections: the global cap that makes room by closing the
// oldest connection that has not logged in, the cap per peer address, the login time-out, the deadline of
// a transfer, the names it takes, and its status line. Small limits from the command line keep it quick.
#include "RawClient.h"
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TestServer.h"
#include "transfer/ProtocolClient.h"

#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::RawClient;
using Clock = std::chrono::steady_clock;

test::TestServer::Options withArguments(std::vector<std::string> arguments) {
    test::TestServer::Options o;
    o.arguments = std::move(arguments);
    return o;
}

// Starts a plain login (the name "x") and waits for its answer: a connection the server has taken and
// that has not logged in.
void holdUnlogged(RawClient& c) {
    c.send("x");
    ASSERT_EQ(c.receive(), "0\0"s);
}

// Waits (at most 5 seconds) until the server's log holds text.
bool logShows(test::TestServer& server, const std::string& text) {
    for (int i = 0; i < 100; ++i) {
        if (server.log().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

TEST(ServerLimits, SixHundredIdleConnectionsDoNotLockADriverOut) {
    // With the defaults: 600 connections that never log in, 60 from each of ten addresses (under the
    // 256 allowed per address), are all held, and a driver is still served.
    test::TestServer server;
    server.offer("Rozpiska6.xml", "<rozpiska/>");
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 600; ++i)
        idle.push_back(std::make_unique<RawClient>(server.port(), "127.0.4." + std::to_string(i % 10 + 1)));
    RawClient driver(server.port());
    ASSERT_TRUE(driver.login("ridic", "heslo"));
    EXPECT_EQ(driver.download("Rozpiska6"), "<rozpiska/>");
    // None of the idle ones was turned away either.
    int closed = 0;
    for (auto& c : idle)
        closed += c->closedWithin(0ms) ? 1 : 0;
    EXPECT_EQ(closed, 0);
}

TEST(ServerLimits, FullServerClosesTheOldestConnectionNotLoggedInForTheNewOne) {
    test::TestServer server(withArguments({"--max-connections", "3", "--max-per-address", "10"}));
    server.offer("Rozpiska1.xml", "<rozpiska/>");
    RawClient driver1(server.port());
    ASSERT_TRUE(driver1.login("ridic", "heslo"));
    RawClient oldest(server.port());
    holdUnlogged(oldest);
    RawClient younger(server.port());
    holdUnlogged(younger);

    // The fourth connection is taken; the oldest one that has not logged in makes room.
    RawClient driver2(server.port());
    EXPECT_TRUE(oldest.closedWithin(5s));
    ASSERT_TRUE(driver2.login("ridic", "heslo"));
    EXPECT_FALSE(younger.closedWithin(300ms));

    // Logged-in connections are never closed for a newer one; when every open one has logged in, the
    // new connection is the one refused.
    RawClient driver3(server.port());
    EXPECT_TRUE(younger.closedWithin(5s));
    ASSERT_TRUE(driver3.login("ridic", "heslo"));
    RawClient late(server.port());
    EXPECT_TRUE(late.closedWithin(5s));
    for (RawClient* driver : {&driver1, &driver2, &driver3})
        EXPECT_EQ(driver->download("Rozpiska1"), "<rozpiska/>");
    EXPECT_TRUE(logShows(server, "refused: 3 connections open, all logged in")) << server.log();
    EXPECT_TRUE(logShows(server, "login abandoned (plain) (closed for a newer connection)")) << server.log();
}

TEST(ServerLimits, OneAddressCannotHoldMoreThanItsShare) {
    test::TestServer server(withArguments({"--max-per-address", "2"}));
    server.offer("Rozpiska2.xml", "<rozpiska/>");
    auto first = std::make_unique<RawClient>(server.port(), "127.0.0.1");
    holdUnlogged(*first);
    RawClient second(server.port(), "127.0.0.1");
    holdUnlogged(second);
    RawClient third(server.port(), "127.0.0.1");
    EXPECT_TRUE(third.closedWithin(5s));

    // Another address is served as usual.
    RawClient driver(server.port(), "127.0.0.2");
    ASSERT_TRUE(driver.login("ridic", "heslo"));
    EXPECT_EQ(driver.download("Rozpiska2"), "<rozpiska/>");

    // A place that is given up can be taken again.
    first.reset();
    bool taken = false;
    for (int attempt = 0; attempt < 50 && !taken; ++attempt) {
        RawClient retry(server.port(), "127.0.0.1");
        retry.send("x");
        taken = retry.receive(1s) == "0\0"s;
        if (!taken)
            std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(taken);
    EXPECT_TRUE(logShows(server, "refused: 2 connections from 127.0.0.1 already open")) << server.log();
}

TEST(ServerLimits, DeviceTurnedAwayBeforeItsLoginIsToldTheServerDidNotAnswer) {
    test::TestServer server(withArguments({"--max-per-address", "1"}));
    RawClient holder(server.port(), "127.0.0.1");
    holdUnlogged(holder);
    for (bool challenge : {true, false}) {
        SCOPED_TRACE(challenge);
        ProtocolClient client(TransferLimits{5s, 5s});
        test::ScriptedDialogs dialogs;
        test::RecordingLog log;
        EXPECT_EQ(client.PripojitAPrihlasit(server.connectInfo(), challenge, Transfer::OdeslaniDat, dialogs, log),
                  ProtocolFailure::NoAnswer);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].title, "Odesílání dat");
        EXPECT_NE(dialogs.boxes[0].text.find("Server neodpověděl"), std::string::npos) << dialogs.boxes[0].text;
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{"Server neodpovedel na prihlaseni (je pretizeny nebo nedostupny)."});
    }
}

TEST(ServerLimits, LoginMustEndWithinTheLoginTimeOut) {
    // The idle time-out is far away; only the login time-out (1 s) can close these connections.
    test::TestServer server(withArguments({"--login-timeout", "1", "--idle-timeout", "60"}));
    RawClient silent(server.port());
    RawClient trickling(server.port());
    trickling.send("$$$LOGIN$$$");
    std::string challenge = trickling.receive();
    ASSERT_FALSE(challenge.empty());
    const std::string digest = OdpovedNaVyzvu(challenge, "ridic", "heslo");
    // One digest byte every 300 ms would take 4.8 s; the login time-out ends it first.
    auto start = Clock::now();
    bool closed = false;
    for (std::size_t i = 0; i < digest.size() && !closed; ++i) {
        try {
            trickling.send(digest.substr(i, 1));
        } catch (const SocketError&) {
            closed = true;
            break;
        }
        closed = trickling.closedWithin(300ms);
    }
    EXPECT_TRUE(closed);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 4.5);
    EXPECT_TRUE(silent.closedWithin(5s));
    EXPECT_TRUE(logShows(server, "login abandoned (challenge) (login time-out)")) << server.log();
    EXPECT_TRUE(logShows(server, "closed before login (login time-out)")) << server.log();

    // A login in time is not affected, and its request may come later than the login time-out.
    RawClient driver(server.port());
    ASSERT_TRUE(driver.login("ridic", "heslo"));
    std::this_thread::sleep_for(1500ms);
    server.offer("Rozpiska4.xml", "<r/>");
    EXPECT_EQ(driver.download("Rozpiska4"), "<r/>");
}

TEST(ServerLimits, TransferMustEndWithinItsDeadline) {
    // Deadline of a transfer of S bytes: 1 s + S / 1000 s.
    test::TestServer server(withArguments({"--transfer-time", "1", "--min-rate", "1000", "--idle-timeout", "60"}));
    {
        // 1000 bytes: 2 s. One byte every 200 ms never leaves the connection idle but would take 200 s.
        RawClient upload(server.port());
        ASSERT_TRUE(upload.login("ridic", "heslo"));
        upload.send("SENDFILE: \t1000\tRozp7.XPR\t0\0"s);
        ASSERT_EQ(upload.receive(), "0\0"s);
        bool closed = false;
        for (int i = 0; i < 50 && !closed; ++i) {
            try {
                upload.send("a");
            } catch (const SocketError&) {
                break;
            }
            closed = upload.closedWithin(200ms);
        }
        EXPECT_TRUE(closed);
        EXPECT_TRUE(logShows(server, " of 1000 bytes (transfer time-out)")) << server.log();
    }
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{});
    {
        // An upload at the usual pace ends well within its deadline.
        RawClient upload(server.port());
        ASSERT_TRUE(upload.login("ridic", "heslo"));
        const std::string content(3000, 'A'); // 3000 x 65 = 195000; deadline 1 s + 3 s
        upload.send("SENDFILE: \t3000\tRozp8.XPR\t195000\0"s);
        ASSERT_EQ(upload.receive(), "0\0"s);
        upload.send(content);
        EXPECT_EQ(upload.receive(), "0\0"s);
    }
    EXPECT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp8.XPR"});
}

TEST(ServerLimits, RequestAfterTheLoginMustArriveWithinTheTransferTime) {
    // Logged in, then the rest of an upload header one byte every 300 ms (5.1 s for the 17 bytes): the
    // request counts against the transfer time (1 s) from the login, so the header cannot be stretched
    // by a byte now and then.
    test::TestServer server(withArguments({"--transfer-time", "1", "--idle-timeout", "60"}));
    RawClient client(server.port());
    ASSERT_TRUE(client.login("ridic", "heslo"));
    client.send("SENDFILE: ");
    const std::string header = "\t3\tRozp1.XPR\t198";
    bool closed = false;
    for (std::size_t i = 0; i < header.size() && !closed; ++i) {
        try {
            client.send(header.substr(i, 1));
        } catch (const SocketError&) {
            break;
        }
        closed = client.closedWithin(300ms);
    }
    EXPECT_TRUE(closed);
    EXPECT_TRUE(logShows(server, "(transfer time-out)")) << server.log();
}

TEST(ServerLimits, DownloadToAClientThatStopsReadingEndsAtItsDeadline) {
    // Deadline of a download of 32 MiB at 10^7 bytes per second: 1 s + 3 s. Loopback buffers hold far less
    // than 32 MiB, so the server must still be sending when the deadline comes.
    test::TestServer server(withArguments({"--transfer-time", "1", "--min-rate", "10000000", "--idle-timeout", "60"}));
    const std::size_t size = 32u << 20;
    server.offer("Velka.xml", std::string(size, 'v'));
    RawClient reader(server.port());
    ASSERT_TRUE(reader.login("ridic", "heslo"));
    reader.send("GETXMLFILE: Velka");
    EXPECT_TRUE(logShows(server, "(transfer time-out)")) << server.log();
    // What was sent before the deadline can still be read; then the connection ends, short of the size.
    std::size_t received = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string more = reader.receive(2s);
        if (more.empty())
            break;
        received += more.size();
    }
    EXPECT_LT(received, size);
}

TEST(ServerNames, UploadAndRequestNamesNeedALetterOrDigitAndNoLeadingDot) {
    test::TestServer server;
    server.offer(".xml", "hidden");
    server.offer(".skryty", "hidden");
    server.offer("_.xml", "no letter");
    struct Case {
        std::string name;
        bool taken;
    };
    const Case cases[] = {
        {".", false}, {".skryty", false}, {"._", false}, {"-", false},  {"_", false},
        {" ", false}, {"a", true},        {"7", true},   {"x-1", true}, {"Rozp9.XPR", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        ASSERT_TRUE(client.login("ridic", "heslo"));
        client.send("SENDFILE: \t3\t" + c.name + "\t198\0"s);
        std::string reply = client.receive();
        EXPECT_EQ(reply, c.taken ? "0\0"s : "1\0"s);
        if (reply == "0\0"s) {
            client.send("ABC");
            EXPECT_EQ(client.receive(), "0\0"s);
        }
    }
    EXPECT_EQ(server.inboxNames(), (std::vector<std::string>{"7", "Rozp9.XPR", "a", "x-1"}));
    for (std::string name : {".", ".skryty", "_"}) {
        SCOPED_TRACE(name);
        RawClient client(server.port());
        ASSERT_TRUE(client.login("ridic", "heslo"));
        client.send("GETXMLFILE: " + name);
        EXPECT_EQ(client.receive(), "0\0"s);
    }
}

// The last "status:" line of the log.
std::string lastStatus(const std::string& log) {
    auto at = log.rfind("status: ");
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

TEST(ServerStatus, SignalWritesTheCountsAtOnceAndTheIntervalWritesThemAgain) {
    test::TestServer server(withArguments({"--status-interval", "3600"}));
    server.offer("Rozpiska5.xml", "<x/>");
    {
        // In: "$$$LOGIN$$$" 11 + digest 16 + "GETXMLFILE: Rozpiska5" 21 = 48.
        // Out: challenge 32 digits + NUL 33 + "0" NUL 2 + "4" NUL 2 + "<x/>" 4 = 41.
        RawClient c(server.port());
        ASSERT_TRUE(c.login("ridic", "heslo"));
        ASSERT_EQ(c.download("Rozpiska5"), "<x/>");
    }
    {
        // In: "nikdo" 5 + "zle" 3 = 8. Out: "0" NUL 2 + "1" NUL 2 = 4.
        RawClient c(server.port());
        c.send("nikdo");
        ASSERT_EQ(c.receive(), "0\0"s);
        c.send("zle");
        ASSERT_EQ(c.receive(), "1\0"s);
    }
    {
        // In: 11 + 16 + "SENDFILE: " 10 + TAB "3" TAB "Rozp5.XPR" TAB "198" NUL 17 + "ABC" 3 = 57.
        // Out: 33 + 2 + 2 + 2 = 39.
        RawClient c(server.port());
        ASSERT_TRUE(c.login("ridic", "heslo"));
        c.send("SENDFILE: \t3\tRozp5.XPR\t198\0"s);
        ASSERT_EQ(c.receive(), "0\0"s);
        c.send("ABC");
        ASSERT_EQ(c.receive(), "0\0"s);
    }
    // Totals: in 48 + 8 + 57 = 113, out 41 + 4 + 39 = 84. The connections end on the server a moment
    // after their last answer, so ask until none is open.
    const std::string expected = "status: open 0 (logged in 0); connections 3, refused 0 (per address 0, full 0), "
                                 "closed for newer 0, timed out 0 (login 0, idle 0, transfer 0), logins 2 "
                                 "(refused 1), downloads 1, uploads 1 (refused 0), bytes in 113, bytes out 84";
    std::string status;
    for (int i = 0; i < 50 && status != expected; ++i) {
        ::kill(server.pid(), SIGUSR1);
        std::this_thread::sleep_for(100ms);
        status = lastStatus(server.log());
    }
    EXPECT_EQ(status, expected) << server.log();
    EXPECT_TRUE(server.running());

    test::TestServer ticking(withArguments({"--status-interval", "1"}));
    EXPECT_TRUE(logShows(ticking, "status: open 0 (logged in 0); connections 0")) << ticking.log();
}

} // namespace
} // namespace rozpisky
