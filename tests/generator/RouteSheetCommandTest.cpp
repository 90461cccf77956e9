// The rozpisky-sample command line: its output is the library's route sheet, bad options write nothing.
#include "RouteSheetGenerator.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

using rozpisky::sample::generateRouteSheet;
using rozpisky::sample::RouteSheetSpec;
using rozpisky::test::TempDir;

namespace {

struct ProgramRun {
    int exitCode;
    std::string out;
};

// Runs the program with the arguments (already quoted for the shell); stderr is discarded.
ProgramRun runSample(const std::string& arguments) {
    // The arguments are pasted into a shell command line, so a value with spaces or shell
    // characters must arrive already quoted; the redirect keeps stderr out of the captured text,
    // and ROZPISKY_BIN_DIR must name the build's directory of programs.
    std::string command = std::string(ROZPISKY_BIN_DIR) + "/rozpisky-sample " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start " + command);
    // The exit code stays -1 unless the child ends with a normal exit, for example when a signal
    // kills it.
    ProgramRun run{-1, {}};
    char buffer[65536];
    std::size_t n;
    // Reads stdout until end of file in blocks of up to 64 KiB, so output of any length is kept
    // whole.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    // pclose waits for the shell and returns its wait status, which is decoded here rather than
    // used as the exit code itself.
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

// The expected bytes come from the library called in this process with the same spec, so the
// program must turn its options into exactly these fields.
TEST(RouteSheetCommand, WritesTheLibrarysRouteSheetToFileOrStandardOutput) {
    RouteSheetSpec sheet;
    sheet.number = 987;
    sheet.documents = 12;
    sheet.linesPerDocument = 4;
    sheet.customers = 5;
    sheet.accountRowsPerCustomer = 3;
    sheet.creditNoteShare = 0.25;
    sheet.noAddressShare = 0.0;
    sheet.companyIds = {3, 7};
    sheet.date = std::chrono::year{2025} / 11 / 28;
    sheet.driverName = "Petr Černý";
    sheet.decimalSeparator = ',';
    sheet.seed = 99;
    const std::string expected = generateRouteSheet(sheet);

    // Each option mirrors one field set above, for example --lines for linesPerDocument and
    // --account-rows for accountRowsPerCustomer; the driver name is single-quoted because it holds
    // a space.
    const std::string options = "--number 987 --documents 12 --lines 4 --customers 5 --account-rows 3 "
                                "--credit-share 0.25 --no-address-share 0 --companies 3,7 --date 2025-11-28 "
                                "--driver 'Petr Černý' --decimal-separator , --seed 99";
    TempDir dir;
    ProgramRun toFile = runSample("route-sheet " + options + " --out '" + dir.file("r.xml").string() + "'");
    EXPECT_EQ(toFile.exitCode, 0);
    // With --out the sheet goes only to the file, so nothing may appear on stdout.
    EXPECT_TRUE(toFile.out.empty());
    EXPECT_EQ(TempDir::read(dir.file("r.xml")), expected);

    ProgramRun toStdout = runSample("route-sheet " + options);
    EXPECT_EQ(toStdout.exitCode, 0);
    EXPECT_EQ(toStdout.out, expected);
}

// Every case shares one output path, so a case that wrongly wrote the file would also make each
// later case fail its existence check.
TEST(RouteSheetCommand, BadArgumentsFailWithoutWriting) {
    TempDir dir;
    const std::string out = " --out '" + dir.file("r.xml").string() + "'";
    struct Case {
        const char* arguments;
        int exitCode;
    };
    // The cases expecting 2 are a missing --number, a number that does not parse, an unknown
    // option, a share that is no number, a date without two-digit fields and an unknown command;
    // the cases expecting 1 parse but carry a separator or count the generator refuses.
    for (Case c : {Case{"route-sheet --documents 3", 2}, Case{"route-sheet --number x12", 2},
                   Case{"route-sheet --number 5 --bogus 1", 2}, Case{"route-sheet --number 5 --credit-share half", 2},
                   Case{"route-sheet --number 5 --date 2026-3-1", 2}, Case{"users list.txt", 2},
                   Case{"route-sheet --number 5 --decimal-separator ';'", 1},
                   Case{"route-sheet --number 5 --customers -4", 1}}) {
        ProgramRun run = runSample(std::string(c.arguments) + out);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_FALSE(std::filesystem::exists(dir.file("r.xml"))) << c.arguments;
    }
}

TEST(RouteSheetCommand, HelpPrintsTheUsageWhereverItStandsAndWritesNothing) {
    TempDir dir;
    const std::string out = " --out '" + dir.file("r.xml").string() + "'";
    // The last case already gives --number, so help must take precedence even over a partly given
    // spec.
    for (const char* arguments : {"--help", "route-sheet --help", "route-sheet -h", "route-sheet --number 5 --help"}) {
        SCOPED_TRACE(arguments);
        const ProgramRun run = runSample(std::string(arguments) + out);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.out.starts_with("usage: rozpisky-sample route-sheet")) << run.out;
        EXPECT_FALSE(std::filesystem::exists(dir.file("r.xml")));
    }
}
