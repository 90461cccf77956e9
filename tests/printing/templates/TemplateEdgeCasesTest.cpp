// The engine's documented edge cases, one row or one test each.
#include "TemplateTestSupport.h"

#include "printing/GlobalniPromenne.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct EdgeCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

class EdgeCases : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeCases, PrintsExactly) {
    FakeData data;
    EXPECT_EQ(Render(GetParam().lines, &data), GetParam().expected);
}

// Among the cases, a condition that fails to compile still prints its line, an .IF without a
// semicolon is plain text, "##" prints one "#", an unknown name prints itself, division by zero
// prints nothing, and an expression missing its closing brace ends at the line end.
INSTANTIATE_TEST_SUITE_P(
    Template, EdgeCases,
    ::testing::Values(EdgeCase{"PlainLine", {"abc"}, "abc\r\n"}, EdgeCase{"Remark", {".REM anything"}, ""},
                      EdgeCase{"BracketEnds", {"a", "[", "b"}, "a\r\n"}, EdgeCase{"IfFalse", {".IF{1=2;never}"}, ""},
                      EdgeCase{"IfTrue", {".IF{1=1;shown}"}, "shown\r\n"},
                      EdgeCase{"IfWithExpression", {".IF{1=1;#{1+1}}"}, "2\r\n"},
                      EdgeCase{"IfBadCondition", {".IF{bad(;x}"}, "x\r\n"},
                      EdgeCase{"IfNoSemicolon", {".IF{1=1 no semicolon"}, ".IF{1=1 no semicolon\r\n"},
                      EdgeCase{"SetNumbered", {".SET 5 = 2*3", "#5"}, std::string(11, ' ') + "6\r\n"},
                      EdgeCase{"SetNamed", {".SET \"X\" = \"a\"", "#{GetVar(\"X\")}"}, "a\r\n"},
                      EdgeCase{"DoubleHash", {"##"}, "#\r\n"}, EdgeCase{"UnknownName", {"#XYZ,"}, "#XYZ,\r\n"},
                      EdgeCase{"DivisionByZero", {"#{1/0}"}, "\r\n"},
                      EdgeCase{"UnterminatedExpression", {"#{\"a\""}, "a\r\n"}),
    [](const auto& info) { return info.param.name; });

// The macro line keeps its field unresolved until played, and 'a' and 'A' name the same macro.
TEST(TemplateEdge, MacroStoredVerbatimAndPlayedByCharacter) {
    FakeData data;
    TSestava report;
    report.NastavVyhodnocovac(&data, false);
    report.ZpracujSablonu({".M0Hello #DOK.Jmeno", ".MAten"});
    EXPECT_EQ(report.Vystup(), "");
    report.TiskniMakroZnak('0');
    report.TiskniMakroZnak('a');
    report.TiskniMakroZnak('A');
    EXPECT_EQ(report.Vystup(), "Hello Novák\r\nten\r\nten\r\n");
}

TEST(TemplateEdge, MacroTextKeepsTheFieldUnresolvedUntilPlayed) {
    TSestava report; // no data evaluator: the field prints itself
    report.ZpracujSablonu({".M0Hello #DOK.Jmeno"});
    report.TiskniMakro(0);
    EXPECT_EQ(report.Vystup(), "Hello #DOK.Jmeno\r\n");
}

// Page 3 starts after two page breaks of 63 lines each.
TEST(TemplateEdge, PageNumberFieldsOnPageThree) {
    // Pages hold 63 lines, so the 126 fillers fill pages 1 and 2; "# " prints the page then the
    // space, and "#:" prints it right-aligned in four columns, giving "3 |   3|".
    std::vector<std::string> lines = Join(Fillers(126), {"# |#:|"});
    std::string out = Render(lines);
    EXPECT_EQ(out.substr(out.size() - 10), "3 |   3|\r\n");
}

// While the report runs, the total page count prints as four "#" signs; DoplnPocetStran then
// writes the count into the same width, left-aligned and padded with spaces.
TEST(TemplateEdge, TotalPageCountOnAReportEndingOnPageTwo) {
    std::vector<std::string> lines = Join({"<#*>"}, Fillers(70));
    TSestava report;
    report.ZpracujSablonu(lines);
    ASSERT_EQ(report.CisloStrany(), 2);
    EXPECT_EQ(report.Vystup().substr(0, 6), "<####>");
    report.DoplnPocetStran();
    std::vector<std::string> out;
    report.DejVystup(out);
    EXPECT_EQ(out.front(), "<2   >");
}

// The break puts footer 1 before the form feed, and on the new page header 2 comes before header
// 1.
TEST(TemplateEdge, SixtyFourthLineStartsANewPage) {
    std::vector<std::string> lines = Join({".DHfoot", ".H2head2", ".HHhead1"}, Fillers(63));
    TSestava report;
    report.ZpracujSablonu(lines);
    // head1 and L1..L62 fill lines 1-63; the break follows the line feed of the 63rd line.
    std::string expected = "head1\r\n" + Printed(Fillers(62)) + "foot\r\n\fhead2\r\nhead1\r\nL63\r\n";
    EXPECT_EQ(report.Vystup(), expected);
    EXPECT_EQ(report.CisloStrany(), 2);
}

TEST(TemplateEdge, NoPagingNeverInsertsAFormFeed) {
    // .NP stops page breaks, so the only form feed is the one in the text, found at index 1; the
    // search starting at 2 proves none were inserted.
    std::vector<std::string> lines = Join({".NP", ".DHfoot", "a\fb"}, Fillers(200));
    std::string out = Render(lines);
    EXPECT_EQ(out.substr(0, 5), "a\fb\r\n");
    EXPECT_EQ(out.find('\f', 2), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 6), "foot\r\n"); // the last footer at the end of the report
}

TEST(TemplateEdge, KeptTogetherBlockReachedAtLine58StartsOnANewPage) {
    std::vector<std::string> block = Fillers(10, "B");
    std::vector<std::string> endList = {".KS.ZB"};
    for (const std::string& line : block)
        endList.push_back(".KS" + line);
    endList.push_back(".KS.KB");
    std::string out = Render(Join(endList, Fillers(57)));
    EXPECT_EQ(out, Printed(Fillers(57)) + "\f" + Printed(block));
}

TEST(TemplateEdge, CreatingAndDestroyingAReportEmptiesTheGlobalVariables) {
    // A report empties the global variables when it is created, even ones set before it; its named
    // .SET creates them again, and the lookup by lower case finds NEW because names ignore case.
    ZajistiGlobalniPromenne().NastavText("OLD", "x");
    {
        TSestava report;
        EXPECT_EQ(GlobalniPromenne(), nullptr);
        report.ZpracujSablonu({".SET \"NEW\" = 1"});
        ASSERT_NE(GlobalniPromenne(), nullptr);
        EXPECT_NE(GlobalniPromenne()->Najdi("new"), nullptr);
    }
    // Destroying the report empties the global variables once more.
    EXPECT_EQ(GlobalniPromenne(), nullptr);
}

} // namespace
} // namespace rozpisky::test
