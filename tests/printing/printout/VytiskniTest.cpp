// The print output over the real libraries: libModrotisk.so -> libBT_PrinterCore.so stand-in -> a file, and
// libPrintCE.so stand-in -> a file; the exact bytes, copies, failure boxes and log lines.
#include "printing/Vytiskni.h"
#include "PrinterStandIns.h"
#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "store/config/Konfigurace.h"

#include <gtest/gtest.h>

using namespace rozpisky;
using namespace rozpisky::test;

namespace {

// kInterrupted is added to the Error box text but never to the log line. The Zebra tests below
// show the same reason logged without it.
const std::string kInterrupted = "\r\nTisk bude přerušen.\r\nZkontrolujte doklad a podle potřeby vytiskněte znovu.";
const std::string kNotConnected = "BTPrinter last error: Not connected to printer v PrinterText( StringList )";

// A receipt with Czech letters, a raw control sequence from CHAR and an empty line.
const std::vector<std::string> kLines = {"Účet č. 5", "\x1B!\x10Žluťoučký kůň", ""};
// The same receipt as the Bluetooth printer receives it: code page 852, CR LF after every line.
const std::string kReceiptCp852 = "\xE9\x9F"
                                  "et \x9F. 5\r\n"
                                  "\x1B!\x10\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n"
                                  "\r\n";

class PrintOutput : public ::testing::Test {
protected:
    // The library directory defaults to the build directory. The failure tests pass an empty
    // TempDir instead, so that the libraries are missing.
    bool print(const std::vector<std::string>& lines, int copies,
               const std::filesystem::path& libraryDir = PrinterStandIns::libraryDir()) {
        return Vytiskni(lines, copies, config, libraryDir, log, dialogs, std::chrono::milliseconds(1));
    }
    // The port "FILE" matches the only entry that PrinterStandIns writes to PrintCE.ini, which
    // sends the job to zebra.prn. Any other port has no entry.
    void useZebra(const std::string& model, const std::string& port = "FILE") {
        config.BTPrinter = false;
        config.ZpusobTisku = "BITMAP";
        config.JmenoTiskarny = model;
        config.BTComPortTiskarny = port;
    }
    // The hourglass is switched on once and off once, on the failure paths as well as on success.
    void expectHourglassOnThenOff() const { EXPECT_EQ(dialogs.hourglassCalls, (std::vector<bool>{true, false})); }

    PrinterStandIns printers;
    Konfigurace config;
    RecordingLog log;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(PrintOutput, BluetoothPathSendsCodePage852LinesOncePerCopy) {
    struct Case {
        bool btPrinter;
        std::string zpusobTisku;
        int copies;
        int copiesPrinted;
    };
    // BTPrinter wins over a Zebra mode; any mode but RAW/BITMAP is Bluetooth; a count below 1 prints one copy.
    const std::vector<Case> cases = {
        {true, "RAW", 1, 1}, {false, "", 3, 3}, {false, "TEXT", 2, 2}, {true, "BITMAP", 0, 1}, {false, "", -4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zpusobTisku + " copies " + std::to_string(c.copies));
        PrinterStandIns fresh;
        RecordingLog freshLog;
        ScriptedDialogs freshDialogs;
        config.BTPrinter = c.btPrinter;
        config.ZpusobTisku = c.zpusobTisku;
        config.JmenoTiskarny = "QL220";
        EXPECT_TRUE(Vytiskni(kLines, c.copies, config, PrinterStandIns::libraryDir(), freshLog, freshDialogs,
                             std::chrono::milliseconds(1)));
        std::string expected;
        for (int i = 0; i < c.copiesPrinted; ++i)
            expected += kReceiptCp852;
        EXPECT_EQ(fresh.receipt(), expected);
        EXPECT_EQ(fresh.zebra(), "");
        EXPECT_TRUE(freshDialogs.boxes.empty());
        // A successful print logs nothing and shows no box.
        EXPECT_TRUE(freshLog.lines.empty());
        EXPECT_EQ(freshDialogs.hourglassCalls, (std::vector<bool>{true, false}));
    }
}

TEST_F(PrintOutput, FailureInTheSecondCopyStopsBeforeTheThirdAndIsReported) {
    // Three lines a copy: the fifth PrintText is the second line of the second copy.
    printers.bluetooth("[Fail]\nPrintText=5\nPrintText.FromCall=5\n");
    EXPECT_FALSE(print(kLines, 3));

    // Calls 1 to 3 print the first copy and call 4 prints the first line of the second copy. Call
    // 5 fails, so the receipt is one whole copy plus that line, and no third copy is attempted.
    EXPECT_EQ(printers.receipt(), kReceiptCp852 + "\xE9\x9F"
                                                  "et \x9F. 5\r\n");
    EXPECT_EQ(printers.printTextCalls(), 5);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Chyba TTiskForm.Vytiskni 1: " + kNotConnected}));
    // The failure is logged once and shown once as a Warning titled "Tisk", with the same message
    // under different prefixes.
    EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Warning, "Tisk", "Vytiskni: " + kNotConnected}}));
    expectHourglassOnThenOff();
    // The client was released: the printer connection is closed at the end.
    EXPECT_NE(PrinterStandIns::readIfAny(printers.trace()).find("Close() -> 0"), std::string::npos);
}

TEST_F(PrintOutput, LinePrintEndingConnectedStopsWithTheInterruptedMessage) {
    // Status 6 counts as success for each line, but a final status other than 0 means the print is not done.
    printers.bluetooth("[Fail]\nPrintText=6\n");
    EXPECT_FALSE(print(kLines, 3));

    // All three lines of the first copy return status 6. The status left after the copy is not 0,
    // so the second copy never starts. The result is an Error box with kInterrupted and no log
    // line.
    EXPECT_EQ(printers.printTextCalls(), 3); // one copy's lines, no further copy
    EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{
                                 {BoxKind::Error, "Tisk dokladu.", "Při tisku došlo k chybě: " + kInterrupted}}));
    EXPECT_TRUE(log.lines.empty());
    expectHourglassOnThenOff();
}

TEST_F(PrintOutput, MissingBridgeLibraryPrintsNothing) {
    TempDir empty;
    EXPECT_FALSE(print(kLines, 2, empty.path()));

    // When the bridge library is missing, the same text goes to the log and to the box, without
    // kInterrupted, and nothing reaches the printer.
    const std::string text = "Při tisku došlo k chybě: Nenalezena DLL knihovna " +
                             (empty.path() / "libModrotisk.so").string() + ", nebo její součást.";
    EXPECT_EQ(log.lines, (std::vector<std::string>{text}));
    EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Error, "Tisk dokladu.", text}}));
    EXPECT_EQ(printers.receipt(), "");
    expectHourglassOnThenOff();
}

TEST_F(PrintOutput, FailedPreparationIsShownAndTheFirstLineFailsAgain) {
    // InitBT fails during preparation, and printing still goes ahead. The first PrintText then
    // fails as not connected, so exactly one call is made and nothing is printed.
    printers.bluetooth("[Fail]\nInitBT=3\n");
    EXPECT_FALSE(print(kLines, 2));

    const std::string prepare =
        "Výjimka: \r\nTBTPrinterConnect.Create:\r\nBTPrinter last error: The Bluetooth module is busy v Create 1";
    // One event, one line in the event log; the box keeps the three lines.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Výjimka: TBTPrinterConnect.Create: BTPrinter last error: The "
                                                   "Bluetooth module is busy v Create 1",
                                                   "Chyba TTiskForm.Vytiskni 1: " + kNotConnected}));
    EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Warning, "TBTPrinterConnect.Create", prepare},
                                                       {BoxKind::Warning, "Tisk", "Vytiskni: " + kNotConnected}}));
    EXPECT_EQ(printers.printTextCalls(), 1);
    EXPECT_EQ(printers.receipt(), "");
}

// The offset goes into the header's first field and the copy count into its last. Diacritics are
// reduced to ASCII letters. A count of 0 becomes 1 in the header. The millimetre models step lines
// by 3, while mz220 steps them by 24 and adds FORM.
TEST_F(PrintOutput, ZebraPathSendsOneJobCarryingTheCopyCount) {
    struct Case {
        std::string model;
        int offset;
        int copies;
        std::string job;
    };
    const std::vector<Case> cases = {
        {"ql220", 0, 3,
         "! 0 200 200 18 3\r\nIN-MILLIMETERS\r\nTEXT 0 3 0 0 Ucet c. 5\r\nTEXT 0 3 0 3 Zlutoucky kun\r\nPRINT\r\n"},
        {"RW420", 10, 0,
         "! 10 200 200 18 1\r\nIN-MILLIMETERS\r\nTEXT 0 3 0 0 Ucet c. 5\r\nTEXT 0 3 0 3 Zlutoucky kun\r\nPRINT\r\n"},
        {"mz220", 5, 2,
         "! 5 384 200 48 2\r\nTEXT 7 0 0 0 Ucet c. 5\r\nTEXT 7 0 0 24 Zlutoucky kun\r\nFORM\r\nPRINT\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        PrinterStandIns fresh;
        ScriptedDialogs freshDialogs;
        useZebra(c.model);
        config.ZebraHorizontalOffset = c.offset;
        EXPECT_TRUE(Vytiskni({"Účet č. 5", "Žluťoučký kůň"}, c.copies, config, PrinterStandIns::libraryDir(), log,
                             freshDialogs));
        EXPECT_EQ(fresh.zebra(), c.job);
        EXPECT_EQ(fresh.receipt(), "");
        EXPECT_TRUE(freshDialogs.boxes.empty());
    }
    // The fixture's log is shared by all three cases and stays empty, so a successful Zebra print
    // logs nothing.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(PrintOutput, ZebraFailuresAreReportedTwiceAndLogged) {
    // Every Zebra failure logs this prefix plus its reason. The final Error box repeats that text
    // and adds kInterrupted.
    const std::string failed = "Při tisku došlo k chybě: ";
    {
        SCOPED_TRACE("unsupported model");
        useZebra("Posiflex");
        EXPECT_FALSE(print(kLines, 1));
        const std::string reason = "Tiskárna Posiflex není podporována.";
        ASSERT_EQ(dialogs.boxes.size(), 2u);
        // An unsupported model first shows a separate box. Only the start of that box's text is
        // checked.
        EXPECT_EQ(dialogs.boxes[0].text.rfind("Tisk na tuto tiskárnu není na systému Win CE podporován.", 0), 0u);
        EXPECT_EQ(dialogs.boxes[1], (RecordedBox{BoxKind::Error, "Tisk dokladu.", failed + reason + kInterrupted}));
        EXPECT_EQ(log.lines, (std::vector<std::string>{failed + reason}));
    }
    {
        SCOPED_TRACE("library missing");
        dialogs.boxes.clear();
        log.lines.clear();
        useZebra("RW420");
        TempDir empty;
        EXPECT_FALSE(print(kLines, 1, empty.path()));
        const std::string reason =
            "Nenalezena DLL knihovna " + (empty.path() / "libPrintCE.so").string() + ", nebo její součást.";
        // A missing libPrintCE.so adds a first box with its own wording before the common failure
        // box.
        EXPECT_EQ(dialogs.boxes, (std::vector<RecordedBox>{
                                     {BoxKind::Error, "Tisk dokladu.", "Při pokusu o tisk došlo k chybě:\r\n" + reason},
                                     {BoxKind::Error, "Tisk dokladu.", failed + reason + kInterrupted}}));
        EXPECT_EQ(log.lines, (std::vector<std::string>{failed + reason}));
    }
    {
        SCOPED_TRACE("port without an entry");
        dialogs.boxes.clear();
        log.lines.clear();
        // COM3 has no entry in PrintCE.ini, so this print fails. The reason text is not fixed by
        // the test; only the rule that the box equals the log line plus kInterrupted is checked.
        useZebra("RW420", "COM3");
        EXPECT_FALSE(print(kLines, 1));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind(failed, 0), 0u);
        ASSERT_EQ(dialogs.boxes.size(), 1u);
        EXPECT_EQ(dialogs.boxes[0].text, log.lines[0] + kInterrupted);
    }
    EXPECT_EQ(printers.zebra(), "");
    EXPECT_EQ(printers.receipt(), "");
    // After all three failures the hourglass is switched off again.
    EXPECT_EQ(dialogs.hourglassOn, false);
}
