// An announced download size above the limit is refused before anything is received: the protocol client's
// bound and the route-sheet download's message, log line and untouched previous route sheet.
#include "ImportFixture.h"
#include "RouteSheetGenerator.h"
#include "ScriptedPeer.h"
#include "transfer/RouteSheetDownload.h"

#include <gtest/gtest.h>

namespace rozpisky {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::ImportTest;
using test::RecordedBox;
using test::ScriptedPeer;

// Sends the size reply with the first bytes of the file, then streams up to 8 MB (1024 chunks of 8 KB) for as
// long as the client takes them: a server that would fill the device's memory given the chance.
void announceAndStream(Socket& s, const std::string& size) {
    try {
        ScriptedPeer::send(s, size + "\0"s + std::string(1000, 'x'));
        const std::string chunk(8192, 'x');
        for (int i = 0; i < 1024; ++i)
            ScriptedPeer::send(s, chunk);
    } catch (const SocketError&) {
        // The client closed the connection: what the refusal should do.
    }
}

TEST(DownloadSizeLimit, TheClientRefusesASizeAboveItsLimit) {
    struct Case {
        std::string reply;
        std::int64_t limit;
        bool refused;
    };
    const Case cases[] = {
        {"100", 100, false},
        {"101", 100, true},
        {"999999999999", ProtocolClient::kLimitStahovani, true},
        {"268435456", ProtocolClient::kLimitStahovani, false}, // exactly 256 MB
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ScriptedPeer peer([&](Socket& s) {
            ScriptedPeer::receive(s);
            if (c.refused)
                announceAndStream(s, c.reply);
            else
                ScriptedPeer::send(s, c.reply + "\0"s);
        });
        ProtocolClient client(TransferLimits{2s, 2s});
        client.setLimitStahovani(c.limit);
        ASSERT_EQ(client.Pripojit(peer.connectInfo()), std::nullopt);
        client.PoslatText("GETXMLFILE: x");
        if (!c.refused) {
            EXPECT_EQ(client.PrijmoutVelikost(), std::stoll(c.reply));
            client.Odpojit();
            continue;
        }
        try {
            client.PrijmoutVelikost();
            ADD_FAILURE() << "no refusal";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "soubor je příliš velký: server ohlásil " + c.reply +
                                                 " bajtů, povoleno je nejvýše " + std::to_string(c.limit) + " bajtů (" +
                                                 std::to_string(c.limit >> 20) + " MB); nic nebylo přijato");
        }
        // Nothing of the file was kept, and receiving it directly is refused the same way.
        EXPECT_THROW(client.PrijmoutSoubor(std::stoll(c.reply)), std::runtime_error);
        client.Odpojit();
    }
    EXPECT_EQ(ProtocolClient::limitZMegabajtu(256), ProtocolClient::kLimitStahovani);
}

class DownloadSizeLimitRun : public ImportTest {};

TEST_F(DownloadSizeLimitRun, AHugeRouteSheetIsRefusedAndThePreviousOneStays) {
    {
        RouteSheetDownloadSettings s;
        s.pauseAfterSuccess = 0ms;
        s.import = options();
        RouteSheetDownload download(store, view, dialogs, log, s);
        sample::RouteSheetSpec spec;
        spec.number = 55;
        spec.documents = 3;
        ASSERT_TRUE(download.importovat(sample::generateRouteSheet(spec)));
        log.lines.clear();
        view = test::RecordingView{};
    }
    ScriptedPeer peer([&](Socket& s) {
        ScriptedPeer::receive(s);
        ScriptedPeer::send(s, "0\0"s);
        ScriptedPeer::receive(s);
        ScriptedPeer::send(s, "0\0"s);
        ScriptedPeer::receive(s);
        announceAndStream(s, "999999999999");
    });
    RouteSheetDownloadSettings s;
    s.Pripojeni = peer.connectInfo();
    s.limits = TransferLimits{2s, 2s};
    s.pauseAfterSuccess = 0ms;
    s.import = options();
    RouteSheetDownload download(store, view, dialogs, log, s);
    dialogs.answer(true);
    EXPECT_FALSE(download.Button1Click("77"));

    const std::string error = "soubor je příliš velký: server ohlásil 999999999999 bajtů, povoleno je nejvýše "
                              "268435456 bajtů (256 MB); nic nebylo přijato";
    EXPECT_EQ(dialogs.boxes.back(), (RecordedBox{BoxKind::Warning, "Načtení dat",
                                                 "Chyba: " + error + " při Při načítání rozpisky došlo k chybě."}));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Nacitani rozpisky 77"s + RouteSheetDownload::kLogSuffix,
                                        "Chyba TNactiozpForm.Button1Click 1: " + error, "Zadna data se nenacetla."}));
    EXPECT_EQ(column(TableId::DBRozpiska, "Cislo"), (std::vector<std::string>{"55"}));
}

} // namespace
} // namespace rozpisky
