// The Bluetooth printer client over the real chain: TBTPrinterConnect -> libModrotisk.so ->
// libBT_PrinterCore.so stand-in -> a file, a loopback TCP port or a pseudo-terminal.
#include "PrinterTestSupport.h"
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "printing/TBTPrinterConnect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace rozpisky;
using namespace rozpisky::test;

namespace {

// The stand-in's settings in a temporary directory, named by BT_PRINTERCORE_CONFIG.
class BluetoothClient : public ::testing::Test {
protected:
    // Each test starts out printing to a file in the temporary directory; a test that needs
    // another device or a failure script rewrites the settings before it creates its client.
    void SetUp() override { useDevice("file:" + out().string()); }

    // Rewrites the settings file that BT_PRINTERCORE_CONFIG names; `extra` is appended verbatim
    // after the [Printer] keys, so it can add keys there (Baud) or open a new section such as
    // [Fail].
    void useDevice(const std::string& device, const std::string& extra = "") {
        dir.write("BT_PrinterCore.ini", "[Printer]\nDevice=" + device + "\nTrace=" + trace().string() + "\n" + extra);
    }
    // By default the program directory is binDir(), where the real bridge library binds every
    // export; every client reports into the fixture's shared log and dialog recorders.
    std::unique_ptr<TBTPrinterConnect> connect(const std::filesystem::path& programDir = binDir()) {
        auto client = std::make_unique<TBTPrinterConnect>(programDir, log, dialogs);
        client->NastavPauzu(std::chrono::milliseconds(1));
        return client;
    }
    std::filesystem::path out() const { return dir.file("printer.out"); }
    std::filesystem::path trace() const { return dir.file("trace.log"); }
    std::string printed() const { return std::filesystem::exists(out()) ? TempDir::read(out()) : std::string(); }
    // True when any trace line starts with `prefix`; rfind(prefix, 0) == 0 is the starts-with
    // test.
    bool traced(const std::string& prefix) const {
        auto lines = readLines(trace());
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }

    TempDir dir;
    // Declared after `dir`, so dir.path() already exists when this member is initialised.
    ScopedEnv config{"BT_PRINTERCORE_CONFIG", (dir.path() / "BT_PrinterCore.ini").string()};
    RecordingLog log;
    ScriptedDialogs dialogs;
};

// The text reported when libModrotisk.so cannot be used from `dir`, whether it is absent or lacks
// an export.
const std::string missingLibraryText(const std::filesystem::path& dir) {
    return "Nenalezena DLL knihovna " + (dir / "libModrotisk.so").string() + ", nebo její součást.";
}

} // namespace

TEST_F(BluetoothClient, SendsEachLineWithCrLfAndClosesTheConnectionAtTheEnd) {
    // Code page 852 bytes of "Žluťoučký", a control sequence and an empty line pass unchanged.
    const std::vector<std::string> lines = {"Faktura 123", "\xA6lu\x9Cou\x9Fk\xEC", "",
                                            "\x1B!\x10"
                                            "Celkem"};
    {
        auto client = connect();
        EXPECT_EQ(client->ChybaInicializace(), "");
        EXPECT_TRUE(client->TiskniRadky(lines));
        EXPECT_EQ(client->Status(), 0);
        EXPECT_EQ(client->PosledniChyba(), "");
    }
    // Checked after the block, once the client has been destroyed and its connection closed; each
    // line gains CR LF and nothing else.
    EXPECT_EQ(printed(), "Faktura 123\r\n\xA6lu\x9Cou\x9Fk\xEC\r\n\r\n\x1B!\x10"
                         "Celkem\r\n");
    // Byte counts include the added CR LF: "Faktura 123" is 11 + 2 = 13, the nine-byte second line
    // is 11, and the empty line is 2.
    EXPECT_EQ(
        readLines(trace()),
        (std::vector<std::string>{"InitBT() -> 0", "WakeUp() -> 0", "AutoConnect(1) -> 6", "PrintText(13 bytes) -> 0",
                                  "PrintText(11 bytes) -> 0", "PrintText(2 bytes) -> 0", "PrintText(11 bytes) -> 0",
                                  "GetConnectionStatus() -> 6", "Disconnect() -> 0", "Close() -> 0"}));
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(BluetoothClient, LineBreaksInsideALineSplitItIntoSeparatePrintCalls) {
    {
        auto client = connect();
        EXPECT_TRUE(client->TiskniRadky({"a\r\nb", "c\rd", "e\nf", "g\r\n"}));
    }
    // CR, LF or CR LF inside a line each end a piece: "g\r\n" gives "g" and an empty piece, so a
    // to g plus that empty piece make eight PrintText calls.
    EXPECT_EQ(printed(), "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\n\r\n");
    auto lines = readLines(trace());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("PrintText(", 0) == 0; }), 8);
}

TEST_F(BluetoothClient, FailureStatusWhilePrintingRaisesWithItsTextAndStopsTheLines) {
    struct Case {
        int status;
        int fromCall;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, 1, "Intended task has been unsuccessful"},
        {2, 1, "The buffer allocated by the user is insufficient"},
        {3, 2, "The Bluetooth module is busy"},
        {4, 1, "Scanning failure"},
        {5, 3, "Not connected to printer"},
        {42, 1, "Neznama chyba kod: 42"},
        {-7, 4, "Neznama chyba kod: -7"},
    };
    const std::vector<std::string> lines = {"L1", "L2", "L3", "L4", "L5"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The output is removed so that printed() shows only this case's lines.
        std::filesystem::remove(out());
        useDevice("file:" + out().string(), "[Fail]\nPrintText=" + std::to_string(c.status) +
                                                "\nPrintText.FromCall=" + std::to_string(c.fromCall) + "\n");
        auto client = connect();
        try {
            client->TiskniRadky(lines);
            ADD_FAILURE() << "no exception";
        } catch (const EBTPrinterInvalid& e) {
            EXPECT_EQ(std::string(e.what()), "BTPrinter last error: " + c.text + " v PrinterText( StringList )");
            EXPECT_EQ(e.status(), c.status);
        }
        EXPECT_EQ(client->Status(), c.status);
        std::string before;
        // The lines before the failing call are printed: with fromCall 3 the file holds
        // "L1\r\nL2\r\n".
        for (int i = 1; i < c.fromCall; ++i)
            before += "L" + std::to_string(i) + "\r\n";
        EXPECT_EQ(printed(), before);
    }
}

// A PrintText result of 6, the status the trace shows for AutoConnect and the final status check,
// raises nothing, yet TiskniRadky still returns false.
TEST_F(BluetoothClient, FinalStatusConnectedIsNoExceptionButNotSuccess) {
    useDevice("file:" + out().string(), "[Fail]\nPrintText=6\n");
    auto client = connect();
    EXPECT_FALSE(client->TiskniRadky({"a", "b"}));
    EXPECT_EQ(client->Status(), 6);
}

// An InitBT result of 6 is not an error: WakeUp is skipped, AutoConnect still runs and no box is
// shown.
TEST_F(BluetoothClient, InitializeReturningConnectedSkipsWakeUpButStillConnects) {
    useDevice("file:" + out().string(), "[Fail]\nInitBT=6\n");
    auto client = connect();
    EXPECT_EQ(client->ChybaInicializace(), "");
    EXPECT_EQ(client->PosledniChyba(), "");
    EXPECT_EQ(client->Status(), 6);
    EXPECT_TRUE(traced("InitBT() -> 6"));
    EXPECT_FALSE(traced("WakeUp("));
    EXPECT_TRUE(traced("AutoConnect(1)"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(BluetoothClient, FailureDuringPreparationIsLoggedShownAndLeavesTheClientUsable) {
    struct Case {
        std::string script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"InitBT=3", "BTPrinter last error: The Bluetooth module is busy v Create 1"},
        {"WakeUp=4", "BTPrinter last error: Scanning failure v Create 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The trace, log and boxes are reset so that each case, including the final Close check,
        // sees only its own calls.
        std::filesystem::remove(trace());
        log.lines.clear();
        dialogs.boxes.clear();
        useDevice("file:" + out().string(), "[Fail]\n" + c.script + "\n");
        {
            auto client = connect();
            // The box shows the parts on three lines; the event log gets the one event on one line.
            const std::string expected = "Výjimka: \r\nTBTPrinterConnect.Create:\r\n" + c.message;
            EXPECT_EQ(client->PosledniChyba(), expected);
            EXPECT_EQ(client->ChybaInicializace(), "");
            EXPECT_EQ(log.lines, std::vector<std::string>{"Výjimka: TBTPrinterConnect.Create: " + c.message});
            EXPECT_EQ(dialogs.boxes,
                      (std::vector<RecordedBox>{{BoxKind::Warning, "TBTPrinterConnect.Create", expected}}));
            EXPECT_FALSE(traced("AutoConnect("));
            // The print is still attempted and fails at the first line.
            EXPECT_THROW(client->TiskniRadky({"x"}), EBTPrinterInvalid);
        }
        // Even after a failed preparation, destroying the client ends with Close.
        EXPECT_EQ(readLines(trace()).back(), "Close() -> 0");
    }
}

// Without the bridge library the failure shows no box; it is only reported by ChybaInicializace,
// and printing still throws.
TEST_F(BluetoothClient, MissingBridgeLibraryIsTheInitialisationError) {
    TempDir empty;
    auto client = connect(empty.path());
    EXPECT_EQ(client->ChybaInicializace(), missingLibraryText(empty.path()));
    EXPECT_EQ(client->PosledniChyba(), "");
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_THROW(client->TiskniRadky({"x"}), EBTPrinterInvalid);
}

TEST_F(BluetoothClient, BridgeLackingAnExportIsRefusedBeforeAnyCall) {
    const std::filesystem::path partial = BRIDGE_TEST_PARTIAL_BRIDGE_DIR;
    TModrotisk library(partial);
    EXPECT_FALSE(library.Nacteno());
    // The missing exports are listed by name.
    EXPECT_EQ(library.ChybejiciFunkce(), std::vector<std::string>{"BTP_GetFirmwareVersion"});
    EXPECT_EQ(library.ChybaNacteni(), missingLibraryText(partial));
    // The load error is handed out once; a second read gives "".
    EXPECT_EQ(library.ChybaNacteni(), ""); // read once
    // With an export unbound, the wrappers return 1 without calling into the library.
    EXPECT_EQ(library.Initialize(), 1);
    EXPECT_EQ(library.PrintText("x", 1), 1);

    auto client = connect(partial);
    EXPECT_EQ(client->ChybaInicializace(), missingLibraryText(partial));
}

TEST_F(BluetoothClient, RealBridgeBindsEveryExport) {
    TModrotisk library(binDir());
    EXPECT_TRUE(library.Nacteno());
    EXPECT_TRUE(library.ChybejiciFunkce().empty());
    EXPECT_EQ(library.ChybaNacteni(), "");
}

TEST_F(BluetoothClient, TcpPrinterPortReceivesTheBytes) {
    LoopbackListener printer;
    useDevice("tcp:127.0.0.1:" + std::to_string(printer.port()));
    {
        auto client = connect();
        ASSERT_EQ(client->PosledniChyba(), "");
        EXPECT_TRUE(client->TiskniRadky({"Stvrzenka", "\x9C\xEC", "Konec"}));
    }
    EXPECT_EQ(printer.received(), "Stvrzenka\r\n\x9C\xEC\r\nKonec\r\n");
}

TEST_F(BluetoothClient, TcpPrinterThatIsNotListeningLeavesThePrintNotConnected) {
    int port;
    {
        // The listener is destroyed at the end of the block, leaving a free port with nothing
        // accepting on it.
        LoopbackListener closed; // take a free port, then stop listening on it
        port = closed.port();
    }
    useDevice("tcp:127.0.0.1:" + std::to_string(port));
    {
        auto client = connect();
        // AutoConnect reports 1, yet printing fails later with status 5.
        EXPECT_TRUE(traced("AutoConnect(1) -> 1"));
        try {
            client->TiskniRadky({"x"});
            ADD_FAILURE() << "no exception";
        } catch (const EBTPrinterInvalid& e) {
            EXPECT_EQ(e.status(), 5);
        }
    }
    // Status 5 says "not connected": nothing to disconnect, the library is only closed.
    const std::vector<std::string> calls = readLines(trace());
    ASSERT_GE(calls.size(), 2u);
    // calls.end()[-2] is the trace line before the last one.
    EXPECT_EQ(calls.end()[-2], "GetConnectionStatus() -> 5");
    EXPECT_EQ(calls.back(), "Close() -> 0");
    EXPECT_FALSE(traced("Disconnect("));
}

TEST_F(BluetoothClient, SerialDeviceIsDrivenInRawModeSoBytesArriveUntranslated) {
    // The client writes to the slave side named by ptsname, and the test reads the bytes back from
    // the master side.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // Baud lands in the [Printer] section, after Device and Trace.
    useDevice(ptsname(master), "Baud=115200\n");
    const std::string expected = "Radek\r\n\x8A\r\n";
    std::string got;
    {
        auto client = connect();
        ASSERT_EQ(client->PosledniChyba(), "");
        // A terminal left in its cooked mode would turn each CR LF into CR CR LF.
        EXPECT_TRUE(client->TiskniRadky({"Radek", "\x8A"}));
        char buffer[256];
        // Reads until the expected length arrives, a poll waits 5 s without data, or read gives
        // end of file or an error; any extra bytes, such as a doubled CR, make the comparison
        // fail.
        while (got.size() < expected.size()) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1)
                break;
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // The master is closed only after the client's block has ended.
    close(master);
    EXPECT_EQ(got, expected);
}
