// Tests of the Zebra print through a stand-in PrintCE library loaded with dlopen: the jobs byte for byte, the
// model check, the missing library and a port that does not open.
#include "printing/ZebraTisk.h"
#include "printing/TPrintCE.h"

#include "ScriptedDialogs.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace rozpisky {
namespace {

using test::RecordedBox;
using test::ScriptedDialogs;
using test::TempDir;

// One call recorded by the stand-in library.
struct Call {
    // The name is taken from the entry name in the log header.
    std::string name;
    // This is the port for a connect entry and the byte count for ASCII_SendArray, else 0.
    long argument = 0;
    std::string payload;
    // The defaulted equality lets whole vectors of calls be compared with EXPECT_EQ.
    bool operator==(const Call&) const = default;
};

// This lets gtest print mismatched calls readably. Payload bytes are written raw.
std::ostream& operator<<(std::ostream& out, const Call& call) {
    return out << call.name << "(" << call.argument << ", \"" << call.payload << "\")";
}

// The connection parameter is recorded as an empty payload, since a null parameter also gives
// length 0.
Call Connect(int port) {
    return {"ASCII_Connect", port, ""};
}
Call Array(const std::string& bytes) {
    return {"ASCII_SendArray", static_cast<long>(bytes.size()), bytes};
}
Call String(const std::string& text) {
    return {"ASCII_SendString", 0, text};
}
const Call kDisconnect{"ASCII_Disconnect", 0, ""};
const Call kUnInit{"ASCII_UnInit", 0, ""};

// This is the exact text of the error box for a model that IsSupportedZebraModel rejects.
const std::string kUnsupported = "Tisk na tuto tiskárnu není na systému Win CE podporován.\r\n"
                                 "Podporované tiskárny: MZ220, QL220, EM220, RW220, MZ320, QL320+, RW420, QL420+, "
                                 "Posiflex";

class ZebraPrint : public ::testing::Test {
protected:
    // FAKE_PRINTCE_CONNECT_RESULT is cleared so that ASCII_Connect returns 1 unless a test sets
    // it.
    void SetUp() override {
        setenv("FAKE_PRINTCE_LOG", dir.file("calls.log").c_str(), 1);
        unsetenv("FAKE_PRINTCE_CONNECT_RESULT");
    }
    // Both variables are cleared so that later tests neither log into this test's removed
    // directory nor inherit its connect result.
    void TearDown() override {
        unsetenv("FAKE_PRINTCE_LOG");
        unsetenv("FAKE_PRINTCE_CONNECT_RESULT");
    }

    // The calls the stand-in recorded so far.
    std::vector<Call> Calls() const {
        // Each record is a header line "name argument size", then size payload bytes, then a
        // newline. The payload is taken by its size rather than up to a newline because it may
        // itself hold CR or LF. For "ASCII_Connect 3 0\n\n", eol is 17 and pos moves to 17+1+0+1 =
        // 19, the end.
        std::vector<Call> calls;
        // No log file means the library recorded no call at all.
        if (!std::filesystem::exists(dir.file("calls.log")))
            return calls;
        const std::string log = TempDir::read(dir.file("calls.log"));
        std::size_t pos = 0;
        while (pos < log.size()) {
            const std::size_t eol = log.find('\n', pos);
            std::istringstream header(log.substr(pos, eol - pos));
            Call call;
            std::size_t size = 0;
            header >> call.name >> call.argument >> size;
            call.payload = log.substr(eol + 1, size);
            calls.push_back(call);
            pos = eol + 1 + size + 1;
        }
        return calls;
    }

    bool Print(const std::vector<std::string>& lines, int copies, const ZebraSettings& settings,
               std::string* error = nullptr) {
        return TiskniZebra(lines, copies, settings, FAKE_PRINTCE_DIR, dialogs, error);
    }

    TempDir dir;
    ScriptedDialogs dialogs;
};

TEST_F(ZebraPrint, DotLayoutForMZ220) {
    // The header fields are the offset (0), 384, 200, the height and the copy count (2). For MZ220
    // the height is 24 per line, so 72 for 3 lines, and the lines go 24 dots apart. "com3" gives
    // port 3. FORM and PRINT are sent with ASCII_SendString.
    EXPECT_TRUE(Print({"A", "B", "C"}, 2, {"mz220", "com3", 0}));
    const std::vector<Call> expected = {
        Connect(3),
        Array("! 0 384 200 72 2\r\n"),
        Array("TEXT 7 0 0 0 A\r\n"),
        Array("TEXT 7 0 0 24 B\r\n"),
        Array("TEXT 7 0 0 48 C\r\n"),
        String("FORM\r\n"),
        String("PRINT\r\n"),
        kDisconnect,
        kUnInit,
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ZebraPrint, MillimetreLayoutWithOffsetAndLettersWithoutDiacritics) {
    EXPECT_TRUE(Print({"Účet č. 5", "Žluťoučký kůň"}, 1, {"RW420", "BT", 10}));
    const std::vector<Call> expected = {
        Connect(6),
        Array("! 10 200 200 18 1\r\n"),
        String("IN-MILLIMETERS\r\n"),
        Array("TEXT 0 3 0 0 Ucet c. 5\r\n"),
        Array("TEXT 0 3 0 3 Zlutoucky kun\r\n"),
        String("PRINT\r\n"),
        kDisconnect,
        kUnInit,
    };
    EXPECT_EQ(Calls(), expected);
}

// The copy count is the last header field, while Connect and PRINT still occur only once. A count
// of 0 or below is sent as 1.
TEST_F(ZebraPrint, OneJobCarriesTheCopyCountForEveryModel) {
    struct Case {
        const char* model;
        int copies;
        const char* header;
    };
    const std::vector<Case> cases = {
        {"MZ220", 3, "! 5 384 200 24 3\r\n"}, {"ql220", 3, "! 5 200 200 15 3\r\n"},
        {"EM220", 1, "! 5 200 200 15 1\r\n"}, {"RW220", 2, "! 5 200 200 15 2\r\n"},
        {"MZ320", 3, "! 5 200 200 15 3\r\n"}, {"QL320+", 3, "! 5 200 200 15 3\r\n"},
        {"rw420", 3, "! 5 200 200 15 3\r\n"}, {"QL420+", 12, "! 5 200 200 15 12\r\n"},
        {"MZ220", 0, "! 5 384 200 24 1\r\n"}, {"RW420", -2, "! 5 200 200 15 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " x" + std::to_string(c.copies));
        // The log is removed so that each case sees only its own calls.
        std::filesystem::remove(dir.file("calls.log"));
        EXPECT_TRUE(Print({"X"}, c.copies, {c.model, "NET", 5}));
        const std::vector<Call> calls = Calls();
        // This is asserted first so that calls[0] and calls[1] are in range.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0], Connect(10));
        EXPECT_EQ(calls[1], Array(c.header));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), Connect(10)), 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), String("PRINT\r\n")), 1);
    }
}

TEST_F(ZebraPrint, EmptyLineIsPrintedButNoLinesSendNothing) {
    // An empty line still sends a TEXT command with nothing after it.
    EXPECT_TRUE(Print({""}, 1, {"MZ220", "COM1", 0}));
    EXPECT_EQ(Calls(), (std::vector<Call>{Connect(1), Array("! 0 384 200 24 1\r\n"), Array("TEXT 7 0 0 0 \r\n"),
                                          String("FORM\r\n"), String("PRINT\r\n"), kDisconnect, kUnInit}));

    std::filesystem::remove(dir.file("calls.log"));
    // With no lines there is no call at all, not even a connect.
    EXPECT_TRUE(Print({}, 1, {"MZ220", "COM1", 0}));
    EXPECT_TRUE(Calls().empty());
}

// Every rejected model gives the same box and sets the error to empty, overwriting "previous". It
// loads no library, so nothing is logged. Each model gets fresh dialogs, so the box list holds
// only that case's box.
TEST_F(ZebraPrint, UnsupportedModelShowsTheListAndLoadsNothing) {
    for (const char* model : {"Posiflex", "", "QL320"}) {
        SCOPED_TRACE(model);
        ScriptedDialogs boxes;
        std::string error = "previous";
        EXPECT_FALSE(TiskniZebra({"A"}, 1, {model, "COM1", 0}, FAKE_PRINTCE_DIR, boxes, &error));
        EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{BoxKind::Error, "Tisk dokladu.", kUnsupported}}));
        EXPECT_EQ(error, "");
    }
    EXPECT_TRUE(Calls().empty());
}

// Three directories are tried: one without the library, one whose file is not a shared library,
// and FAKE_PRINTCE_PARTIAL_DIR, built without ASCII_SendString. The empty log shows that no entry
// is called when any is missing. The box text is the error prefixed with "Při pokusu o tisk došlo
// k chybě:\r\n".
TEST_F(ZebraPrint, MissingOrIncompleteLibraryIsReported) {
    dir.write("garbage/libPrintCE.so", "this is not a shared library");
    const std::vector<std::filesystem::path> dirs = {dir.file("empty"), dir.file("garbage"), FAKE_PRINTCE_PARTIAL_DIR};
    for (const std::filesystem::path& libraryDir : dirs) {
        SCOPED_TRACE(libraryDir.string());
        ScriptedDialogs boxes;
        std::string error;
        EXPECT_FALSE(TiskniZebra({"A"}, 1, {"MZ220", "COM1", 0}, libraryDir, boxes, &error));
        const std::string expectedError =
            "Nenalezena DLL knihovna " + (libraryDir / "libPrintCE.so").string() + ", nebo její součást.";
        EXPECT_EQ(error, expectedError);
        EXPECT_EQ(boxes.boxes, (std::vector<RecordedBox>{{BoxKind::Error, "Tisk dokladu.",
                                                          "Při pokusu o tisk došlo k chybě:\r\n" + expectedError}}));
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ZebraPrint, PortThatDoesNotOpenSendsNothingAndFails) {
    // Any connect result other than 1 counts as failure, including 2 and -1.
    for (const char* result : {"0", "2", "-1"}) {
        SCOPED_TRACE(result);
        std::filesystem::remove(dir.file("calls.log"));
        setenv("FAKE_PRINTCE_CONNECT_RESULT", result, 1);
        std::string error;
        EXPECT_FALSE(Print({"A", "B"}, 1, {"RW420", "COM3", 0}, &error));
        EXPECT_EQ(error, "Nepodařilo se připojit k tiskárně (port 3).");
        // After a failed connect only ASCII_UnInit follows, with no ASCII_Disconnect and no data.
        // The error names the port code and no box is shown.
        EXPECT_EQ(Calls(), (std::vector<Call>{Connect(3), kUnInit}));
    }
    EXPECT_TRUE(dialogs.boxes.empty());
}

// This calls the wrapper directly, and each print makes its own connection on port 6 with offset
// 0. A text command of blanks only is ignored, so "TEXT 0 3 0" is used. "T 5 0 0" replaces the
// MZ220 command "TEXT 7 0 0".
TEST_F(ZebraPrint, WrapperHonoursTheTextCommandOverride) {
    TPrintCE printer(std::filesystem::path(FAKE_PRINTCE_DIR) / "libPrintCE.so");
    ASSERT_TRUE(printer.loaded());
    printer.setTextCommand("   ");
    printer.TiskniCPCL("A");
    printer.setTextCommand("T 5 0 0");
    printer.TiskniMZ220("B\r\n");
    EXPECT_EQ(Calls(), (std::vector<Call>{Connect(6), Array("! 0 200 200 15 1\r\n"), String("IN-MILLIMETERS\r\n"),
                                          Array("TEXT 0 3 0 0 A\r\n"), String("PRINT\r\n"), kDisconnect, kUnInit,
                                          Connect(6), Array("! 0 384 200 24 1\r\n"), Array("T 5 0 0 0 B\r\n"),
                                          String("FORM\r\n"), String("PRINT\r\n"), kDisconnect, kUnInit}));
    EXPECT_EQ(printer.PosledniChyba(), "");
}

// The cut counts characters, not bytes. The start is 39 bytes but 38 characters because ž takes
// two bytes, so 255 - 38 = 217 x's remain. Reading the error once returns it, and reading it again
// gives "". The failed load leaves TiskniCPCL making no call.
TEST_F(ZebraPrint, LastErrorIsCutTo255CharactersAndClearedByReading) {
    const std::string longName(300, 'x');
    TPrintCE printer(std::filesystem::path("/nonexistent") / ("ž" + longName));
    ASSERT_FALSE(printer.loaded());
    printer.TiskniCPCL("A");
    const std::string error = printer.PosledniChyba();
    const std::string start = "Nenalezena DLL knihovna /nonexistent/ž";
    EXPECT_EQ(error, start + std::string(255 - (start.size() - 1), 'x'));
    EXPECT_EQ(printer.PosledniChyba(), "");
    EXPECT_TRUE(Calls().empty());
}

} // namespace
} // namespace rozpisky
