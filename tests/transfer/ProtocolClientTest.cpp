// The device's side of the protocol: against scripted peers that send exactly the bytes of an edge case.
#include "transfer/ProtocolClient.h"
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <unistd.h>

namespace rozpisky {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using test::ScriptedPeer;
using Clock = std::chrono::steady_clock;

// Limits for most cases, as the tests time them: 1 s of silence before a receive or send gives up,
// and 2 s for the connect.
constexpr TransferLimits kQuick{1s, 2s};

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Only decimal text with an optional plus sign is read. Empty, lettered, space-led or too long
// text gives the default 4567. Larger or negative values wrap modulo 65536: 70000 − 65536 = 4464,
// and −1 becomes 65535.
TEST(ProtocolClient, PortTextReadsAsDecimalOr4567) {
    const std::pair<std::string, std::uint16_t> cases[] = {
        {"", 4567},  {"abc", 4567},   {"12a", 4567}, {" 80", 4567},         {"5000", 5000},
        {"+80", 80}, {"70000", 4464}, {"-1", 65535}, {"99999999999", 4567},
    };
    for (const auto& [text, port] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ProtocolClient::portOf(text), port);
    }
}

TEST(ProtocolClient, PortAbcConnectsTo4567) {
    // A loopback address of its own, so port 4567 is free whatever else runs on this machine.
    std::string address = "127.45.67." + std::to_string(2 + ::getpid() % 250);
    std::unique_ptr<ScriptedPeer> peer;
    try {
        peer = std::make_unique<ScriptedPeer>([](Socket& s) { ScriptedPeer::send(s, "ok"); }, address, 4567);
    } catch (const SocketError& e) {
        // Binding 4567 can still fail, for example when another process holds it. The case is then
        // skipped, not failed.
        GTEST_SKIP() << "cannot listen on " << address << ":4567: " << e.what();
    }
    TConnectInfo info = peer->connectInfo();
    // An unreadable port falls back to 4567, which is where the peer listens.
    info.Port = "abc";
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(info), std::nullopt);
    EXPECT_EQ(client.PrijmoutOdpoved(), "ok");
}

TEST(ProtocolClient, HostNameIsResolved) {
    ScriptedPeer peer([](Socket& s) { ScriptedPeer::send(s, "hi"); });
    TConnectInfo info = peer.connectInfo();
    // A name instead of an address must go through name resolution to reach the peer.
    info.IPAdresa = "localhost";
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(info), std::nullopt);
    EXPECT_EQ(client.PrijmoutOdpoved(), "hi");
}

// The .invalid domain never resolves, so this takes the throwing path. Afterwards the client must
// not report a connection.
TEST(ProtocolClient, UnknownHostNameRaisesInsteadOfFailureCode) {
    TConnectInfo info;
    info.IPAdresa = "no-such-host.invalid";
    ProtocolClient client(kQuick);
    EXPECT_THROW(client.Pripojit(info), std::runtime_error);
    EXPECT_FALSE(client.connected());
}

TEST(ProtocolClient, RefusedConnectionIsConnectFailureReportedByTransfer) {
    std::uint16_t closedPort;
    {
        // The listener is closed at the end of this block, leaving a port that was just free and
        // now refuses connections.
        Socket probe = Socket::listenOn("127.0.0.1", 0);
        closedPort = probe.localPort();
    }
    TConnectInfo info;
    info.IPAdresa = "127.0.0.1";
    info.Port = std::to_string(closedPort);
    ProtocolClient client(kQuick);
    EXPECT_EQ(client.Pripojit(info), ProtocolFailure::Connect);
    EXPECT_EQ(client.lastError(), ECONNREFUSED);

    test::ScriptedDialogs dialogs;
    test::RecordingLog log;
    // The combined call reports the same failure and also shows exactly one error box and writes
    // one log line. Both texts are compared exactly.
    EXPECT_EQ(client.PripojitAPrihlasit(info, true, Transfer::NacteniRozpisky, dialogs, log), ProtocolFailure::Connect);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0], (test::RecordedBox{BoxKind::Error, "Načítání dat", "Chyba při připojováni."}));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Chyba pri pripojovavani."});
}

TEST(ProtocolClient, ConnectGivesUpAfterTheConnectLimit) {
    // A listener that never accepts, its queue filled: further handshakes are not answered.
    Socket listener = Socket::listenOn("127.0.0.1", 0, 0);
    std::vector<Socket> fillers;
    for (int i = 0; i < 4; ++i) {
        Socket s = Socket::openStream();
        s.setNonBlocking(true);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(listener.localPort());
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(std::move(s));
    }
    TConnectInfo info;
    info.IPAdresa = "127.0.0.1";
    info.Port = std::to_string(listener.localPort());
    ProtocolClient client(TransferLimits{1s, 500ms});
    auto start = Clock::now();
    EXPECT_EQ(client.Pripojit(info), ProtocolFailure::Connect);
    // The bound is well above 500 ms to tolerate slow machines, yet far below an unbounded wait.
    EXPECT_LT(secondsSince(start), 5.0);
}

// "$$$LOGIN$$$" asks for a challenge, and a challenge of "1\0" is a refusal. The final "0\0" after
// the 16-byte digest must not turn that refusal into acceptance.
TEST(ProtocolClient, ChallengeOneNulRefusesEvenWithStatusZero) {
    ScriptedPeer peer([](Socket& s) {
        EXPECT_EQ(ScriptedPeer::receive(s), "$$$LOGIN$$$");
        ScriptedPeer::send(s, "1\0"s);
        EXPECT_EQ(ScriptedPeer::receiveExactly(s, 16).size(), 16u);
        ScriptedPeer::send(s, "0\0"s);
    });
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
    EXPECT_FALSE(client.Prihlasit(peer.connectInfo(), true));
}

TEST(ProtocolClient, TenByteChallengeDigestLayout) {
    // The digest the server expects, computed here independently of the client's own code.
    const std::string loginString = "ABCD"s + "ridic" + "E" + "Tajne" + "FGHI\0"s;
    unsigned char expected[16];
    unsigned int length = 0;
    // OpenSSL's EVP_Digest gives the 16-byte MD5 of the ten-byte challenge layout: four challenge
    // bytes, user, fifth byte, password, then the last five bytes.
    ASSERT_EQ(EVP_Digest(loginString.data(), loginString.size(), expected, &length, EVP_md5(), nullptr), 1);
    const std::string expectedDigest(reinterpret_cast<char*>(expected), 16);

    std::string received;
    ScriptedPeer peer([&](Socket& s) {
        EXPECT_EQ(ScriptedPeer::receive(s), "$$$LOGIN$$$");
        ScriptedPeer::send(s, "ABCDEFGHI\0"s);
        received = ScriptedPeer::receiveExactly(s, 16);
        // The peer accepts only the exact digest, so Prihlasit returns true only when the client
        // built the same string.
        ScriptedPeer::send(s, received == expectedDigest ? "0\0"s : "1\0"s);
    });
    {
        ProtocolClient client(kQuick);
        ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
        EXPECT_TRUE(client.Prihlasit(peer.connectInfo(), true));
    }
    EXPECT_EQ(received, expectedDigest);
}

// Without the challenge, the name and password go as two messages, each answered by a status. The
// first byte of each status decides, and both must be '0'.
TEST(ProtocolClient, PlainLoginSendsNameThenPasswordAndNeedsTwoZeros) {
    struct Case {
        std::string status1, status2;
        bool accepted;
    };
    const Case cases[] = {
        {"0\0"s, "0\0"s, true},
        {"0 vitejte\0"s, "0\0"s, true}, // only the first byte counts
        {"1\0"s, "0\0"s, false},
        {"0\0"s, "1\0"s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status1 + "/" + c.status2);
        // The password is expected even after a refused name ("1\0"). The client sends it anyway
        // and only then reports the failure.
        ScriptedPeer peer([&](Socket& s) {
            EXPECT_EQ(ScriptedPeer::receive(s), "ridic");
            ScriptedPeer::send(s, c.status1);
            EXPECT_EQ(ScriptedPeer::receive(s), "Tajne");
            ScriptedPeer::send(s, c.status2);
        });
        ProtocolClient client(kQuick);
        ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
        EXPECT_EQ(client.Prihlasit(peer.connectInfo(), false), c.accepted);
    }
}

// Separates a close with no status from a refusal. Only a status byte received before the close
// counts as ProtocolFailure::Login; every other close is NoAnswer, with its own box text and log
// line.
TEST(ProtocolClient, ServerClosingBeforeAnsweringTheLoginIsNoAnswerNotAWrongPassword) {
    struct Case {
        const char* what;
        bool challenge;
        ScriptedPeer::Script script;
        ProtocolFailure failure;
    };
    const Case cases[] = {
        {"closed after the user name", false,
         [](Socket& s) {
             EXPECT_EQ(ScriptedPeer::receive(s), "ridic");
             s.close();
         },
         ProtocolFailure::NoAnswer},
        {"closed at once", true, [](Socket& s) { s.close(); }, ProtocolFailure::NoAnswer},
        {"closed after the digest", true,
         [](Socket& s) {
             EXPECT_EQ(ScriptedPeer::receive(s), "$$$LOGIN$$$");
             ScriptedPeer::send(s, "ABCDEFGHI\0"s);
             EXPECT_EQ(ScriptedPeer::receiveExactly(s, 16).size(), 16u);
             s.close();
         },
         ProtocolFailure::NoAnswer},
        {"closed after the password", false,
         [](Socket& s) {
             EXPECT_EQ(ScriptedPeer::receive(s), "ridic");
             ScriptedPeer::send(s, "0\0"s);
             EXPECT_EQ(ScriptedPeer::receive(s), "Tajne");
             s.close();
         },
         ProtocolFailure::NoAnswer},
        // A refusal that came before the close is a refusal.
        {"refusing challenge, then closed", true,
         [](Socket& s) {
             EXPECT_EQ(ScriptedPeer::receive(s), "$$$LOGIN$$$");
             ScriptedPeer::send(s, "1\0"s);
             EXPECT_EQ(ScriptedPeer::receiveExactly(s, 16).size(), 16u);
             s.close();
         },
         ProtocolFailure::Login},
        {"name refused, then closed", false,
         [](Socket& s) {
             EXPECT_EQ(ScriptedPeer::receive(s), "ridic");
             ScriptedPeer::send(s, "1\0"s);
             EXPECT_EQ(ScriptedPeer::receive(s), "Tajne");
             s.close();
         },
         ProtocolFailure::Login},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer peer(c.script);
        ProtocolClient client(kQuick);
        test::ScriptedDialogs dialogs;
        test::RecordingLog log;
        EXPECT_EQ(client.PripojitAPrihlasit(peer.connectInfo(), c.challenge, Transfer::OdeslaniDat, dialogs, log),
                  c.failure);
        // Every case shows exactly one box, titled for the upload transfer
        // (Transfer::OdeslaniDat).
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].title, "Odesílání dat");
        if (c.failure == ProtocolFailure::NoAnswer) {
            EXPECT_EQ(dialogs.boxes[0].text,
                      "Server neodpověděl na přihlášení (je přetížený nebo nedostupný). Zkuste to znovu později.");
            EXPECT_EQ(log.lines,
                      std::vector<std::string>{"Server neodpovedel na prihlaseni (je pretizeny nebo nedostupny)."});
        } else {
            EXPECT_EQ(log.lines, std::vector<std::string>{"Chybne jmeno nebo heslo."});
        }
    }
}

// The size reply is NUL-terminated decimal and may be negative. Text with letters gives 0, "77"
// without its NUL still gives 77, and no reply at all gives 0.
TEST(ProtocolClient, SizeReplies) {
    const std::pair<std::string, std::int64_t> cases[] = {
        {"123\0"s, 123}, {"0\0"s, 0}, {"abc\0"s, 0}, {"12x\0"s, 0}, {"-5\0"s, -5}, {""s, 0}, {"77"s, 77},
    };
    for (const auto& [reply, size] : cases) {
        SCOPED_TRACE(testing::PrintToString(reply));
        ScriptedPeer peer([&](Socket& s) {
            EXPECT_EQ(ScriptedPeer::receive(s), "GETXMLFILE: Rozpiska1");
            if (!reply.empty())
                ScriptedPeer::send(s, reply);
        });
        ProtocolClient client(kQuick);
        ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
        client.PoslatText("GETXMLFILE: Rozpiska1");
        EXPECT_EQ(client.PrijmoutVelikost(), size);
    }
}

TEST(ProtocolClient, FileBytesArrivingWithTheSizeReplyAreKept) {
    ScriptedPeer peer([](Socket& s) {
        ScriptedPeer::receive(s);
        // The size and the first five content bytes arrive in one segment. The client must keep
        // the bytes after the NUL for the file instead of dropping them with the size reply.
        ScriptedPeer::send(s, "10\0HELLO"s); // size and the first half in one piece
        std::this_thread::sleep_for(100ms);
        ScriptedPeer::send(s, "WORLD");
        ScriptedPeer::waitForClose(s);
    });
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
    client.PoslatText("GETXMLFILE: x");
    ASSERT_EQ(client.PrijmoutVelikost(), 10);
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
    ReceivedFile file = client.PrijmoutSoubor(10, [&](std::int64_t t, std::int64_t s) { progress.emplace_back(t, s); });
    EXPECT_TRUE(file.complete);
    EXPECT_EQ(file.content, "HELLOWORLD");
    // The progress callback gets (received, total) per piece: 5 of 10 from the bytes kept with the
    // size, then 10 of 10.
    EXPECT_EQ(progress, (std::vector<std::pair<std::int64_t, std::int64_t>>{{5, 10}, {10, 10}}));
}

// The content is not cut at the announced size: all five bytes come back for a size of 3, and the
// file counts as complete.
TEST(ProtocolClient, BytesBeyondTheSizeStayInTheContent) {
    ScriptedPeer peer([](Socket& s) {
        ScriptedPeer::receive(s);
        ScriptedPeer::send(s, "3\0"s);
        std::this_thread::sleep_for(100ms);
        ScriptedPeer::send(s, "ABCDE");
        ScriptedPeer::waitForClose(s);
    });
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
    client.PoslatText("GETXMLFILE: x");
    ASSERT_EQ(client.PrijmoutVelikost(), 3);
    ReceivedFile file = client.PrijmoutSoubor(3);
    EXPECT_TRUE(file.complete);
    EXPECT_EQ(file.content, "ABCDE");
}

// Half the bytes arrive, then nothing while the connection stays open. The receive stops after
// about the 1 s limit, keeps what came, reports the file incomplete, and never calls the error
// callback.
TEST(ProtocolClient, HalfAFileThenSilenceGivesUpAfterTheSilenceLimit) {
    ScriptedPeer peer([](Socket& s) {
        ScriptedPeer::receive(s);
        ScriptedPeer::send(s, "10\0"s);
        std::this_thread::sleep_for(50ms);
        ScriptedPeer::send(s, "ABCDE");
        ScriptedPeer::waitForClose(s); // keeps the connection open and silent
    });
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
    client.PoslatText("GETXMLFILE: x");
    ASSERT_EQ(client.PrijmoutVelikost(), 10);
    auto start = Clock::now();
    int errors = 0;
    ReceivedFile file = client.PrijmoutSoubor(10, {}, [&](std::int64_t, std::int64_t, int) { ++errors; });
    double waited = secondsSince(start);
    EXPECT_FALSE(file.complete);
    EXPECT_EQ(file.content, "ABCDE");
    EXPECT_EQ(errors, 0);
    // The lower bound is 0.9 rather than 1.0 to allow for timer granularity.
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 5.0);
    client.Odpojit();
}

// By decision the receive does not poll on until the silence limit once the server has closed: no byte can
// follow a close, so the file is reported incomplete at once (docs/protocol.md). The limit here is 10 s, so a
// receive that waited it out would fail the time check.
TEST(ProtocolClient, ServerClosingEarlyEndsTheReceiveAtOnceInsteadOfWaitingOutTheSilenceLimit) {
    // Three of the ten bytes come with the size, and then the script ends.
    ScriptedPeer peer([](Socket& s) {
        ScriptedPeer::receive(s);
        ScriptedPeer::send(s, "10\0ABC"s);
    });
    ProtocolClient client(TransferLimits{10s, 2s});
    ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
    client.PoslatText("GETXMLFILE: x");
    ASSERT_EQ(client.PrijmoutVelikost(), 10);
    auto start = Clock::now();
    ReceivedFile file = client.PrijmoutSoubor(10);
    EXPECT_FALSE(file.complete);
    EXPECT_EQ(file.content, "ABC");
    EXPECT_LT(secondsSince(start), 5.0);
}

// The peer accepts the connection and then sends nothing, so Prihlasit must fail rather than
// block.
TEST(ProtocolClient, SilentServerGivesEmptyReplyAfterTheSilenceLimit) {
    ScriptedPeer peer([](Socket& s) { ScriptedPeer::waitForClose(s); });
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
    auto start = Clock::now();
    EXPECT_FALSE(client.Prihlasit(peer.connectInfo(), true));
    // Two replies are waited for, each at most the limit.
    EXPECT_GE(secondsSince(start), 1.8);
    EXPECT_LT(secondsSince(start), 6.0);
    client.Odpojit();
}

TEST(ProtocolClient, TextIsSentWholeOrTheSendFails) {
    // 8 << 20 is 8 MiB, more than socket buffers hold, so the text goes out in many partial sends.
    // The peer counts every byte until 5 s of silence or a close.
    const std::string big(8 << 20, 'x');
    std::size_t received = 0;
    {
        ScriptedPeer peer([&](Socket& s) {
            char buffer[65536];
            for (;;) {
                auto r = s.receive(buffer, sizeof buffer, 5s);
                if (r.status != Socket::ReceiveStatus::Data)
                    break;
                received += r.count;
            }
        });
        ProtocolClient client(kQuick);
        ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
        client.PoslatText(big);
        client.Odpojit();
    }
    EXPECT_EQ(received, big.size());

    // A peer that reads nothing: the send fails after the silence limit instead of hanging.
    ScriptedPeer deaf([](Socket& s) { ScriptedPeer::waitForClose(s); });
    ProtocolClient client(kQuick);
    ASSERT_EQ(client.Pripojit(deaf.connectInfo()), std::nullopt);
    auto start = Clock::now();
    // 64 MiB cannot fit into the buffers of a peer that never reads. The send therefore stalls and
    // must end with SocketError after the silence limit.
    EXPECT_THROW(client.PoslatText(std::string(64 << 20, 'y')), SocketError);
    EXPECT_LT(secondsSince(start), 10.0);
    client.Odpojit();
}

// The checksum is the plain sum of unsigned byte values: 65+66+67 = 198 for "ABC", and 255+1 = 256
// for "\xFF\x01". The header is "SENDFILE: ", tab, size, tab, name, tab, checksum, NUL.
TEST(ProtocolClient, UploadHeaderAndChecksum) {
    EXPECT_EQ(ProtocolClient::checksum("ABC"), 198u);
    EXPECT_EQ(ProtocolClient::checksum("\xFF\x01"s), 256u);
    EXPECT_EQ(ProtocolClient::uploadHeader("Rozp1.XPR", "ABC"), "SENDFILE: \t3\tRozp1.XPR\t198\0"s);
    // Names that are empty or "..", or that contain a slash, backslash, tab or NUL, are rejected
    // with invalid_argument.
    for (std::string bad : {""s, "../x"s, "a/b"s, "a\\b"s, "a\tb"s, "a\0b"s, ".."s}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_THROW(ProtocolClient::uploadHeader(bad, "ABC"), std::invalid_argument);
    }
}

// The header is answered first, and only an exact "0\0" lets the content follow. The content is
// then answered in turn; a refused header leaves the content unsent.
TEST(ProtocolClient, UploadExchange) {
    struct Case {
        std::string headerReply, fileReply;
        UploadResult result;
        bool contentSent;
    };
    const Case cases[] = {
        {"0\0"s, "0\0"s, UploadResult::Taken, true},
        {"1\0"s, "0\0"s, UploadResult::HeaderRefused, false},
        {"0"s, "0\0"s, UploadResult::HeaderRefused, false}, // "0" without its NUL is no acceptance
        {"0\0"s, "1\0"s, UploadResult::FileRefused, true},
    };
    // Mixed CR, LF and CRLF endings show whether anything rewrites line breaks on the way.
    const std::string content = "<a>\r\nline\rx\n</a>\r\n"s;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.headerReply) + testing::PrintToString(c.fileReply));
        std::string receivedContent;
        {
            ScriptedPeer peer([&](Socket& s) {
                EXPECT_EQ(ScriptedPeer::receive(s), ProtocolClient::uploadHeader("Rozp1.XPR", content));
                ScriptedPeer::send(s, c.headerReply);
                // Mirrors the client: the content is read only after an accepted header, and
                // exactly as many bytes as announced.
                if (c.headerReply == "0\0"s) {
                    receivedContent = ScriptedPeer::receiveExactly(s, content.size());
                    ScriptedPeer::send(s, c.fileReply);
                }
                ScriptedPeer::waitForClose(s);
            });
            ProtocolClient client(kQuick);
            ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
            EXPECT_EQ(client.OdeslatSoubor("Rozp1.XPR", content), c.result);
        }
        // The content goes out byte for byte as announced, line breaks included.
        EXPECT_EQ(receivedContent, c.contentSent ? content : "");
    }
}

} // namespace
} // namespace rozpisky
