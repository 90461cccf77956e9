// rozpisky-tool print-lines: the built tool starts the application in a temporary program directory and prints a
// file's lines through the real bridge and the Bluetooth stand-in.
#include "PrinterStandIns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace rozpisky::test;

namespace {

// Runs the tool with --dir and the arguments; standard error goes to a file in the program directory.
int runTool(const TempDir& programDir, const std::vector<std::string>& args, std::string* err = nullptr) {
    // Each word goes inside single quotes, and an embedded quote becomes '\'' so the shell passes
    // it through literally. For example, it's becomes 'it'\''s'. Paths from TempDir and arguments
    // such as "two" therefore reach the tool unchanged.
    auto quote = [](const std::string& word) {
        std::string quoted = "'";
        for (char c : word)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    };
    std::string command = quote(ROZPISKY_BIN_DIR "/rozpisky-tool") + " --dir " + quote(programDir.path().string());
    for (const std::string& a : args)
        command += " " + quote(a);
    const auto errFile = programDir.file("stderr.txt");
    // Standard output is thrown away and standard error overwrites stderr.txt on every run. The
    // string handed back in err therefore holds only this call's messages.
    command += " >/dev/null 2>" + quote(errFile.string());
    const int status = std::system(command.c_str());
    if (err != nullptr)
        *err = PrinterStandIns::readIfAny(errFile);
    // A child ended by a signal yields -1. No test expects -1, so such a run fails whatever exit
    // code is checked.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PrintLinesCommand : public ::testing::Test {
protected:
    PrinterStandIns printers;
    TempDir programDir;
};

} // namespace

TEST_F(PrintLinesCommand, PrintsTheFileLinesInCodePage852WithCopies) {
    // The input mixes LF, CR LF, an empty line and a last line with no terminator. The expected
    // copy shows each of these becoming one line ended by CR LF.
    const auto file = programDir.write("receipt.txt", "Účet č. 5\nŽluťoučký kůň\r\n\nKonec");
    EXPECT_EQ(runTool(programDir, {"print-lines", file.string(), "2"}), 0);
    const std::string copy = "\xE9\x9F"
                             "et \x9F. 5\r\n\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5\r\n\r\nKonec\r\n";
    // The argument "2" asks for two copies, so the receipt file holds the converted text twice in
    // a row.
    EXPECT_EQ(printers.receipt(), copy + copy);
}

TEST_F(PrintLinesCommand, FailedPrintExitsOneAndIsInTheEventLog) {
    printers.bluetooth("[Fail]\nPrintText=5\n");
    const auto file = programDir.write("receipt.txt", "A\nB\n");
    std::string err;
    // A print failure exits with 1, which keeps it apart from the usage errors that exit with 2.
    EXPECT_EQ(runTool(programDir, {"print-lines", file.string()}, &err), 1);
    const std::string message = "BTPrinter last error: Not connected to printer v PrinterText( StringList )";
    EXPECT_NE(err.find("Vytiskni: " + message), std::string::npos) << err;
    const std::string log = PrinterStandIns::readIfAny(programDir.file("Rozpisky.Log"));
    // The same message appears in two places: on standard error after "Vytiskni: " and in
    // Rozpisky.Log after "Chyba TTiskForm.Vytiskni 1: ".
    EXPECT_NE(log.find("Chyba TTiskForm.Vytiskni 1: " + message), std::string::npos) << log;
    EXPECT_EQ(printers.receipt(), "");
}

TEST_F(PrintLinesCommand, BadArgumentsAreUsageErrors) {
    const auto file = programDir.write("receipt.txt", "A\n");
    // These are three malformed commands: the file is missing, the copy count is not a number, and
    // there is one argument too many.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"print-lines"}, {"print-lines", file.string(), "two"}, {"print-lines", file.string(), "1", "x"}}) {
        SCOPED_TRACE(args.size());
        EXPECT_EQ(runTool(programDir, args), 2);
    }
    std::string err;
    // A well-formed command naming a file that cannot be read is a runtime failure, so it exits
    // with 1 rather than 2.
    EXPECT_EQ(runTool(programDir, {"print-lines", programDir.file("missing.txt").string()}, &err), 1);
    EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
    EXPECT_EQ(printers.receipt(), "");
}
