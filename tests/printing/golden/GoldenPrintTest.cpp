// The printouts of one small route day compared line by line with files worked out by hand: route sheet 2612
// is imported and worked with rozpisky-tool (returned packaging, a payment, a packaging receipt and a cash
// receipt made on the device), then every document print and both summaries are filled as the preview fills
// them and compared with tests/data/golden (README.md there shows how each file was derived).
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "ToolRun.h"

#include "documents/DocumentPrint.h"
#include "documents/RouteSummaries.h"
#include "platform/DateTimeNumber.h"
#include "platform/RunMarker.h"
#include "shell/TDataModule1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace rozpisky::test {
namespace {

const std::filesystem::path kGolden = std::filesystem::path(ROZPISKY_TEST_DATA) / "golden";

std::string quoted(const std::string& word) {
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The printed lines of a line list: an entry holding CR LF (a word-wrapped text) prints as several lines.
std::vector<std::string> printedLines(const std::vector<std::string>& entries) {
    std::vector<std::string> out;
    for (const std::string& entry : entries) {
        std::size_t start = 0;
        for (std::size_t at; (at = entry.find("\r\n", start)) != std::string::npos; start = at + 2)
            out.push_back(entry.substr(start, at - start));
        out.push_back(entry.substr(start));
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A golden file as lines, "{dnes}" replaced by the date the device gave a document it made.
std::vector<std::string> golden(const std::string& name, const std::string& dnes) {
    std::vector<std::string> lines = splitLines(TempDir::read(kGolden / name));
    for (std::string& line : lines)
        for (std::size_t at; (at = line.find("{dnes}")) != std::string::npos;)
            line.replace(at, 6, dnes);
    return lines;
}

// A line diff (longest common subsequence): "  " for a line in both, "- " only expected, "+ " only printed.
// Trailing blanks are made visible with a closing "|".
std::string diff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
    const std::size_t n = expected.size(), m = actual.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] =
                expected[i] == actual[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string out;
    auto line = [&](const char* mark, const std::string& text) { out += mark + text + "|\n"; };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && expected[i] == actual[j]) {
            line("  ", expected[i++]);
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            line("+ ", actual[j++]);
        } else {
            line("- ", expected[i++]);
        }
    }
    return out;
}

void expectGolden(const std::string& name, const std::vector<std::string>& printed, const std::string& dnes = "") {
    const std::vector<std::string> expected = golden(name, dnes);
    EXPECT_TRUE(printed == expected) << name << " (- expected, + printed):\n" << diff(expected, printed);
}

// "dd/mm/yy" of a date-time number.
std::string shortDate(double dateTime) {
    const DateTimeParts p = DecodeDateTime(dateTime);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", p.day, p.month, p.year % 100);
    return text;
}

class GoldenPrints : public ::testing::Test {
protected:
    GoldenPrints() {
        fs.decimalSeparator = ".";
        fs.thousandSeparator = ",";
        fs.shortDateFormat = "mm/dd/yy"; // the data module's start-up makes it "dd/mm/yy"
        fs.dateSeparator = "/";
        fs.longTimeFormat = "hh:nn:ss";
        fs.timeSeparator = ":";
    }

    void tool(const std::string& args) {
        const ToolRun run = runToolIn(program, "--locale C " + args);
        ASSERT_EQ(run.exitCode, 0) << "rozpisky-tool " << args << "\n" << run.err;
    }

    // The route day as the driver works it, each step a run of the tool over the program directory.
    void workTheDay() {
        std::filesystem::copy_file(kGolden / "Rozpisky.cfg", program.file("Rozpisky.cfg"));
        tool("import " + quoted((kGolden / "rozpiska2612.xml").string()));
        tool("return 2610001 PR20 2");
        tool("return 2610001 LA05 15");
        tool("--yes pay 2610001 612");
        tool("new 997 --number 9001 --company 1 --note " + quoted("Vrácené obaly od zákazníka bez faktury"));
        tool("return 9001 BA10 2");
        tool("new 999 --number 9002 --company 0 --amount 250 --varsym 2609876 --note " +
             quoted("Doplatek faktury 2609876 za sudy z listopadu"));
    }

    // Moves DBDoklad to the document with this number.
    void gotoDocument(TDataModule1& dm, long long number) {
        dbf::Table& doklad = dm.DBDoklad;
        for (doklad.first(); !doklad.eof(); doklad.next())
            if (doklad.asInteger("CisloDokl") == number)
                return;
        FAIL() << "document " << number << " not found";
    }

    // What "Tisk dokladu" puts into the preview for the document, under the given configuration.
    std::vector<std::string> printDocument(TDataModule1& dm, long long number, const Konfigurace& konfigurace) {
        gotoDocument(dm, number);
        documents::PrintLines lines;
        documents::PrintCurrentDocument(lines, dm.tabulky(), konfigurace, dm.formatSettings(), dm);
        return printedLines(lines);
    }

    // The date a device-made document got when the tool made it; it must be a day of the test run.
    std::string dateOf(TDataModule1& dm, long long number, const std::string& field) {
        gotoDocument(dm, number);
        const double date = dm.DBDoklad.asFloat(field);
        EXPECT_GE(date, std::floor(started)) << field;
        EXPECT_LE(date, Now()) << field;
        return shortDate(date);
    }

    TempDir program;
    ScriptedDialogs dialogs;
    FormatSettings fs;
    double started = Now();
};

TEST_F(GoldenPrints, EveryPrintoutOfTheDayMatchesItsGoldenFile) {
    ASSERT_NO_FATAL_FAILURE(workTheDay());

    TDataModule1 dm(program.path(), dialogs, 0, 0, {}, fs);
    dm.DataModuleCreate();
    dm.VytvoritIndexy();
    ASSERT_TRUE(dialogs.boxes.empty()) << dialogs.boxes.front().text;

    // Without item printing, configured templates or a template of its own a document prints as the receipt.
    Konfigurace bezSablon = dm.Konfigurace;
    bezSablon.TiskDokladuSOperacemi = false;
    const std::string dnes9001 = dateOf(dm, 9001, "DatOdeslan");
    const std::string dnes9002 = dateOf(dm, 9002, "DatZaplace");

    const double summaryMoment = EncodeDate(2026, 12, 14) + (17 * 3600 + 45 * 60 + 30) / 86400.0;
    auto summary = [&](void (*print)(documents::PrintLines&, documents::PrintTables&)) {
        documents::PrintTables tables = documents::PrintTables::of(dm.tabulky(), dm.Konfigurace, dm.formatSettings());
        tables.now = [summaryMoment] { return summaryMoment; };
        documents::PrintLines lines;
        print(lines, tables);
        return printedLines(lines);
    };

    expectGolden("faktura-2610001.txt", printDocument(dm, 2610001, dm.Konfigurace));
    expectGolden("dobropis-2610002.txt", printDocument(dm, 2610002, dm.Konfigurace));
    expectGolden("prijem-obalu-9001.txt", printDocument(dm, 9001, dm.Konfigurace), dnes9001);
    expectGolden("stvrzenka-2610001.txt", printDocument(dm, 2610001, bezSablon));
    expectGolden("pokladni-doklad-9002.txt", printDocument(dm, 9002, dm.Konfigurace), dnes9002);
    expectGolden("souhrn-obalu.txt", summary(&documents::printPackagingSummary));
    expectGolden("platby-rozpisky.txt", summary(&documents::printRouteSheetPayments));
    RunMarker::atNormalEnd(program.path());
    dm.DataModuleDestroy();

    // The tool's print command shows the same preview lines.
    const ToolRun run = runToolIn(program, "--locale C print 2610001");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    expectGolden("faktura-2610001.txt", splitLines(run.out));
}

} // namespace
} // namespace rozpisky::test
