// libModrotisk.so loaded with dlopen: its exported names, forwarding of every export to the vendor stand-in,
// and the status 1 / zero-filled records when the vendor library or one of its functions is missing.
#include "Modrotisk.h"
#include "PrinterTestSupport.h"
#include "TempDir.h"
#include "printing/TModrotisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sstream>

using namespace rozpisky;
using namespace rozpisky::test;

namespace {

// The 32 export names. The test below compares them as a sorted set with the names nm finds in the
// built library, then in this exact order with TModrotisk::ExportNames(). A new export therefore
// belongs here at the position the client binds it.
const std::vector<std::string> exportNames = {"BTP_Initialize",
                                              "BTP_ScanPrinters",
                                              "BTP_GetPrinterList",
                                              "BTP_GetPrinterCount",
                                              "BTP_WaitForPrinterEvent",
                                              "BTP_Connect",
                                              "BTP_Disconnect",
                                              "BTP_TestPrint",
                                              "BTP_PrintTextFile",
                                              "BTP_PrintBitmap",
                                              "BTP_Close",
                                              "BTP_SoftClose",
                                              "BTP_AssignFrienlyName",
                                              "BTP_ConnectToDefault",
                                              "BTP_Reset",
                                              "BTP_PrintText",
                                              "BTP_LineFeed",
                                              "BTP_Align",
                                              "BTP_FontSize",
                                              "BTP_Cut",
                                              "BTP_IdlePowerDown",
                                              "BTP_DeleteFriendlyName",
                                              "BTP_PrintBarcode",
                                              "BTP_SetBaudRate",
                                              "BTP_GetFirmwareVersion",
                                              "BTP_ByteTransfer",
                                              "BTP_GetPrinterEvent",
                                              "BTP_PrinterInitialize",
                                              "BTP_AutoConnect",
                                              "BTP_GetConnectedPrinter",
                                              "BTP_GetConnectionStatus",
                                              "BTP_WakeUp"};

// A status export, the vendor function it forwards to and its number of word arguments.
struct Forwarding {
    // Looked up with dlsym in the loaded bridge copy.
    const char* exportName;
    const char* vendorName;
    // Chooses the call signature in Bridge::call. 0 to 3 pass that many arguments, and any larger
    // value passes four.
    int words;
};

// Every export except BTP_PrintText (pointer + count) and the two record exports.
const std::vector<Forwarding> wordExports = {
    {"BTP_Initialize", "InitBT", 0},
    {"BTP_ScanPrinters", "ScanPrinters", 0},
    {"BTP_GetPrinterList", "GetPrinterList", 0},
    {"BTP_GetPrinterCount", "GetPrinterCount", 0},
    {"BTP_WaitForPrinterEvent", "WaitForPrinterEvent", 0},
    {"BTP_Connect", "Connect", 1},
    {"BTP_Disconnect", "Disconnect", 0},
    {"BTP_TestPrint", "TestPrint", 0},
    {"BTP_PrintTextFile", "PrintTextFile", 1},
    {"BTP_PrintBitmap", "PrintBitmap", 1},
    {"BTP_Close", "Close", 0},
    {"BTP_SoftClose", "SoftClose", 0},
    {"BTP_AssignFrienlyName", "AssignFriendlyName", 4},
    {"BTP_ConnectToDefault", "ConnectToDefault", 0},
    {"BTP_Reset", "Reset", 0},
    {"BTP_LineFeed", "LineFeed", 0},
    {"BTP_Align", "Align", 1},
    {"BTP_FontSize", "FontSize", 1},
    {"BTP_Cut", "Cut", 1},
    {"BTP_IdlePowerDown", "IdlePowerDown", 0},
    {"BTP_DeleteFriendlyName", "DeleteFriendlyName", 1},
    {"BTP_PrintBarcode", "Barcode", 3},
    {"BTP_SetBaudRate", "SetBaudRate", 1},
    {"BTP_GetFirmwareVersion", "GetFirmwareVersion", 0},
    {"BTP_ByteTransfer", "ByteTransfer", 2},
    {"BTP_PrinterInitialize", "InitPrinter", 0},
    {"BTP_AutoConnect", "AutoConnect", 1},
    {"BTP_GetConnectionStatus", "GetConnectionStatus", 0},
    {"BTP_WakeUp", "WakeUp", 0},
};

// One loaded copy of the bridge.
class Bridge {
public:
    // RTLD_NOW resolves every undefined symbol of the bridge at load, so a broken dependency fails
    // here with dlerror's text instead of at a later call. Each test opens the copy in its own
    // temporary directory. That copy is a distinct file, so it is loaded separately from any other
    // copy.
    explicit Bridge(const std::filesystem::path& file) {
        handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_)
            throw std::runtime_error(dlerror());
    }
    // Unloads the copy at the end of the test. The next test opens a fresh copy from a new
    // directory.
    ~Bridge() { dlclose(handle_); }

    // Throws with the export's name instead of returning null, so a missing export fails the test
    // with a message rather than through a call to a null address.
    void* symbol(const char* name) const {
        void* address = dlsym(handle_, name);
        if (!address)
            throw std::runtime_error(std::string("missing ") + name);
        return address;
    }
    // Calls a word export with the arguments 11, 22, 33, 44 (as many as it takes).
    int32_t call(const Forwarding& f) const {
        // Looked up before the switch, so a missing export throws the same way whatever its
        // argument count.
        void* a = symbol(f.exportName);
        // The arguments are 11, 22, 33, 44 in order, matching what arguments() builds for the
        // expected trace. For example, two words call the export as (11, 22).
        switch (f.words) {
        case 0:
            return reinterpret_cast<int32_t (*)()>(a)();
        case 1:
            return reinterpret_cast<int32_t (*)(BTP_Word)>(a)(11);
        case 2:
            return reinterpret_cast<int32_t (*)(BTP_Word, BTP_Word)>(a)(11, 22);
        case 3:
            return reinterpret_cast<int32_t (*)(BTP_Word, BTP_Word, BTP_Word)>(a)(11, 22, 33);
        // Covers 4 and any larger count.
        default:
            return reinterpret_cast<int32_t (*)(BTP_Word, BTP_Word, BTP_Word, BTP_Word)>(a)(11, 22, 33, 44);
        }
    }
    // Casts to the exact type declared for BTP_PrintText in Modrotisk.h, so the call uses the
    // header's prototype: a pointer and a byte count.
    int32_t printText(const void* bytes, BTP_Word count) const {
        return reinterpret_cast<decltype(&BTP_PrintText)>(symbol("BTP_PrintText"))(bytes, count);
    }
    // Returns the record by value, as the declared export does. allZero and the field checks work
    // on this copy.
    BTP_PrinterEvent event() const {
        return reinterpret_cast<decltype(&BTP_GetPrinterEvent)>(symbol("BTP_GetPrinterEvent"))();
    }
    BTP_ConnectedPrinter connectedPrinter() const {
        return reinterpret_cast<decltype(&BTP_GetConnectedPrinter)>(symbol("BTP_GetConnectedPrinter"))();
    }
    // Calls any export as taking no arguments. It is used only for exports whose entry in
    // wordExports has 0 words.
    int32_t call(const char* exportName) const { return reinterpret_cast<int32_t (*)()>(symbol(exportName))(); }

private:
    void* handle_ = nullptr;
};

// Checks every byte of the object, padding included. A record from a bridge without its vendor
// function must therefore be fully zero-filled, not just zero in its named fields.
template <class Record> bool allZero(const Record& record) {
    // Reads the record through unsigned char, which may alias any object, so the byte walk stays
    // well defined.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](unsigned char b) { return b == 0; });
}

std::string arguments(int words) {
    std::string text;
    for (int i = 0; i < words; ++i)
        text += (i ? ", " : "") + std::to_string(11 * (i + 1));
    return text;
}

// A private copy of the bridge and the vendor stand-in (fresh process-wide state in both) with the stand-in's
// settings file beside them; the environment variable that would override it is unset.
class BridgeWithStandIn : public ::testing::Test {
protected:
    // Both libraries sit side by side in the temporary directory. Without the vendor copy there,
    // the bridge's calls return 1 (see BridgeWithoutVendor). The empty extra gives a settings file
    // with only the [Printer] section.
    void SetUp() override {
        copyFiles(binDir(), dir.path(), {"libModrotisk.so", "libBT_PrinterCore.so"});
        writeSettings("");
    }
    void writeSettings(const std::string& extra) {
        dir.write("BT_PrinterCore.ini",
                  "[Printer]\nDevice=file:" + out().string() + "\nTrace=" + trace().string() + "\n" + extra);
    }
    std::filesystem::path out() const { return dir.file("printer.out"); }
    std::filesystem::path trace() const { return dir.file("trace.log"); }
    // Returns an empty string when the trace file does not exist yet, because readLines yields no
    // lines then.
    std::string lastTraceLine() const {
        auto lines = readLines(trace());
        return lines.empty() ? std::string() : lines.back();
    }

    // Declared before the members that use its paths; members are built in declaration order.
    TempDir dir;
    // nullopt unsets the variable for the test, and the destructor restores whatever value it had
    // before.
    ScopedEnv noOverride{"BT_PRINTERCORE_CONFIG", std::nullopt};
};

} // namespace

// Inspects the built library itself, not a copy. It lists only defined dynamic symbols, so imports
// from libc and similar libraries do not appear.
TEST(BridgeExports, DynamicSymbolTableHoldsExactlyTheThirtyTwoExports) {
    std::string command =
        std::string(ROZPISKY_NM) + " -D --defined-only '" + (binDir() / "libModrotisk.so").string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> names;
    char line[512];
    // Each nm line reads "address type name". Only the last whitespace-separated field is kept as
    // the symbol name.
    while (fgets(line, sizeof line, pipe)) {
        std::istringstream fields(line);
        std::string field, last;
        while (fields >> field)
            last = field;
        names.push_back(last);
    }
    // A nonzero exit of nm fails the test with the command shown, since its output could then be
    // partial.
    ASSERT_EQ(pclose(pipe), 0) << command;

    std::vector<std::string> expected = exportNames;
    // Both sides are sorted so nm's order does not matter. Compared as vectors, a duplicated or
    // extra name still fails.
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);

    // The client binds the same names in the same order.
    const auto& bound = TModrotisk::ExportNames();
    EXPECT_EQ(std::vector<std::string>(bound.begin(), bound.end()), exportNames);
}

TEST_F(BridgeWithStandIn, EveryExportCallsItsVendorFunctionWithItsArgumentsAndReturnsItsStatus) {
    // Each vendor function is scripted to return a status of its own, so a wrong target shows.
    std::string fail = "[Fail]\n";
    // Gives each vendor function its own status: the export at index i gets 100 + i. For example,
    // ByteTransfer at index 24 answers 124. A call forwarded to the wrong function then shows up
    // as a wrong status.
    for (std::size_t i = 0; i < wordExports.size(); ++i)
        fail += std::string(wordExports[i].vendorName) + "=" + std::to_string(100 + i) + "\n";
    // 99 lies outside the range 100..128 that the word exports use.
    fail += "PrintText=99\n";
    writeSettings(fail);
    // The bridge is opened after the settings are written, and nothing is called before the loop.
    Bridge bridge(dir.file("libModrotisk.so"));

    // BTP_Initialize is the first entry of wordExports, so the vendor library is loaded before the
    // other exports are called. Moving it down the list would make the earlier exports return 1.
    for (std::size_t i = 0; i < wordExports.size(); ++i) {
        const Forwarding& f = wordExports[i];
        SCOPED_TRACE(f.exportName);
        int status = static_cast<int>(100 + i);
        EXPECT_EQ(bridge.call(f), status);
        // For ByteTransfer the expected line is "ByteTransfer(11, 22) -> 124", which checks the
        // target, both arguments and the status passed through.
        EXPECT_EQ(lastTraceLine(),
                  std::string(f.vendorName) + "(" + arguments(f.words) + ") -> " + std::to_string(status));
    }
    // The buffer is longer than the count, so the trace's "12 bytes" shows that the bridge passes
    // the count it was given, not the text's length.
    char text[] = "0123456789abcdefgh";
    EXPECT_EQ(bridge.printText(text, 12), 99);
    EXPECT_EQ(lastTraceLine(), "PrintText(12 bytes) -> 99");
}

TEST_F(BridgeWithStandIn, PrintTextHandsTheVendorThePointerAndTheByteCount) {
    Bridge bridge(dir.file("libModrotisk.so"));
    // With no [Fail] section, InitBT answers 0.
    ASSERT_EQ(bridge.call("BTP_Initialize"), 0);
    // AutoConnect answers 6 here, the connected value that RecordsAreCopiedFromTheVendor also
    // reads back.
    ASSERT_EQ(bridge.call(Forwarding{"BTP_AutoConnect", "AutoConnect", 1}), 6);
    // The first 12 bytes are "Hello", the two high bytes, CR LF, the NUL and "ta". The NUL in the
    // middle shows that the count bounds the data, not a terminator.
    const char text[] = "Hello\x8A\xA6\r\n\0tail-not-sent";
    EXPECT_EQ(bridge.printText(text, 12), 0);
    EXPECT_EQ(bridge.call("BTP_Disconnect"), 0);
    // The file is read only after Disconnect. It is compared with a 12-byte std::string, which
    // keeps the embedded NUL.
    EXPECT_EQ(TempDir::read(out()), std::string(text, 12));
}

TEST_F(BridgeWithStandIn, EveryInitializeLoadsTheLibraryAndCallsInitBTAgain) {
    // The first call fails at InitBT, yet the library stays usable for the second call below.
    writeSettings("[Fail]\nInitBT=3\n");
    Bridge bridge(dir.file("libModrotisk.so"));
    EXPECT_EQ(bridge.call("BTP_Initialize"), 3);
    writeSettings("");
    EXPECT_EQ(bridge.call("BTP_Initialize"), 0);
    EXPECT_EQ(readLines(trace()), (std::vector<std::string>{"InitBT() -> 3", "InitBT() -> 0"}));
}

TEST_F(BridgeWithStandIn, PrinterInitializeAlsoLoadsTheVendorLibrary) {
    Bridge bridge(dir.file("libModrotisk.so"));
    // 1 is the bridge's own answer while no vendor library is loaded, the same value every export
    // gives without a vendor.
    EXPECT_EQ(bridge.call("BTP_GetConnectionStatus"), 1); // nothing loaded yet: not called
    EXPECT_EQ(bridge.call("BTP_PrinterInitialize"), 1);   // InitPrinter is not modelled by the stand-in
    EXPECT_EQ(bridge.call("BTP_GetConnectionStatus"), 5); // the stand-in answers now: not connected
}

// Sets up a known state first: connected (6) and three bytes printed. The records can then be
// compared with those numbers.
TEST_F(BridgeWithStandIn, RecordsAreCopiedFromTheVendor) {
    Bridge bridge(dir.file("libModrotisk.so"));
    ASSERT_EQ(bridge.call("BTP_Initialize"), 0);
    ASSERT_EQ(bridge.call(Forwarding{"BTP_AutoConnect", "AutoConnect", 1}), 6);
    ASSERT_EQ(bridge.printText("abc", 3), 0);

    BTP_ConnectedPrinter printer = bridge.connectedPrinter();
    std::string device = "file:" + out().string();
    // The device text must fit, with its terminator, before offset 80, where the words of the
    // record start.
    ASSERT_LT(device.size(), 80u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(printer.bytes)), device);
    int32_t tail[3];
    // memcpy reads the three 32-bit words at offset 80 without relying on the alignment of the
    // byte array. Only the first two are checked: 6 as AutoConnect answered, and 3 bytes as
    // printed.
    std::memcpy(tail, printer.bytes + 80, sizeof tail);
    EXPECT_EQ(tail[0], 6);
    EXPECT_EQ(tail[1], 3);

    BTP_PrinterEvent event = bridge.event();
    EXPECT_EQ(event.words[0], 6); // connected
    EXPECT_EQ(event.words[1], 0); // last status
    EXPECT_EQ(event.words[2], 3); // bytes sent
    EXPECT_EQ(event.words[3], 1); // PrintText calls
}

// Only the bridge is copied, so its vendor library cannot be found.
TEST(BridgeWithoutVendor, EveryExportReturnsOneAndRecordsAreZero) {
    TempDir dir;
    copyFiles(binDir(), dir.path(), {"libModrotisk.so"});
    Bridge bridge(dir.file("libModrotisk.so"));
    // Before and after the (failing) load of the vendor library.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const Forwarding& f : wordExports)
            EXPECT_EQ(bridge.call(f), 1) << f.exportName;
        EXPECT_EQ(bridge.printText("abc", 3), 1);
        EXPECT_TRUE(allZero(bridge.event()));
        EXPECT_TRUE(allZero(bridge.connectedPrinter()));
    }
}

// The partial vendor library has some of the vendor functions. Present ones answer with their own
// values, and every missing one gives the bridge's 1 or a zero-filled record.
TEST(BridgeWithPartialVendor, MissingVendorFunctionsReturnOneAndPresentOnesAreCalled) {
    TempDir dir;
    copyFiles(binDir(), dir.path(), {"libModrotisk.so"});
    copyFiles(BRIDGE_TEST_PARTIAL_VENDOR_DIR, dir.path(), {"libBT_PrinterCore.so"});
    Bridge bridge(dir.file("libModrotisk.so"));
    EXPECT_EQ(bridge.call("BTP_Initialize"), 0);
    // 42 is the partial library's own answer, which shows the call reached it.
    EXPECT_EQ(bridge.call("BTP_GetConnectionStatus"), 42);
    EXPECT_EQ(bridge.call("BTP_WakeUp"), 1);
    EXPECT_EQ(bridge.printText("abc", 3), 1);
    EXPECT_TRUE(allZero(bridge.event()));
    EXPECT_TRUE(allZero(bridge.connectedPrinter()));
}
