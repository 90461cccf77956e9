// Line conditions (.IF{}) and assignments (.SET) of printed lines.
#include "TemplateTestSupport.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct ConditionCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

// A condition that is effectively zero suppresses the line, but a text result or a run error
// prints it; the text runs from the first semicolon to the last brace, or to the end when there is
// no brace. The printed text is not read again as a directive, so an inner .IF or .SET appears
// literally and the .SET sets nothing.
std::vector<ConditionCase> IfCases() {
    return {
        {"DataCondition", {".IF{DOK.CISLO>100;big}"}, "big\r\n"},
        {"NearlyZeroSuppresses", {".IF{0.0000000000001;tiny}"}, ""},
        {"SmallButNotZeroPrints", {".IF{0.001;small}"}, "small\r\n"},
        {"TextResultPrints", {".IF{\"no\";t}"}, "t\r\n"},
        {"RunErrorPrints", {".IF{1/0;e}"}, "e\r\n"},
        {"LowerCase", {".if{1;lower}"}, "lower\r\n"},
        {"CutBeforeLastBrace", {".IF{1;a}b}c"}, "a}b\r\n"},
        {"NoBraceNothingCut", {".IF{1;no brace"}, "no brace\r\n"},
        {"FirstSemicolonSplits", {".IF{1;a;b}"}, "a;b\r\n"},
        {"EmptyTextStillALine", {".IF{1;}"}, "\r\n"},
        {"TooShortIsPlain", {".IF{"}, ".IF{\r\n"},
        {"LineOfPage", {"x", ".IF{LINE=2;second}", ".IF{LINE=2;not third}"}, "x\r\nsecond\r\n"},
        {"TextIsNotCheckedAgain", {".IF{1;.IF{0;x}}"}, ".IF{0;x}\r\n"},
        {"SetInsideIfTextIsPrinted", {".IF{1;.SET 5=1}", "<#5>"}, ".SET 5=1\r\n<>\r\n"},
    };
}

// Numbered targets print their numbers right-aligned in 12 columns, e.g. 1=1 gives 1 after 11
// spaces. A failing expression leaves a numeric named variable at 0 and a text one empty, and a
// target that is neither a number nor a name is dropped without output.
std::vector<ConditionCase> SetCases() {
    return {
        {"NeverPrinted", {".SET 5 = 1"}, ""},
        {"LowerCase", {".set 5=\"v\"", "#5"}, "v\r\n"},
        {"WithoutEqualsIsPrinted", {".SET 5"}, ".SET 5\r\n"},
        {"NamedNumber", {".SET \"N\" = 2", "#{GETVAR(\"N\")+1}"}, "3\r\n"},
        {"NamedCaseInsensitive", {".SET \"name\" = \"v\"", "#{GETVAR(\"NAME\")}"}, "v\r\n"},
        {"NamedFromData", {".SET \"J\" = DOK.JMENO", "#{GETVAR(\"J\")}"}, "Novák\r\n"},
        {"NumericVariableErrorGivesZero", {".SET \"N\" = 5", ".SET \"N\" = 1/0", "#{GETVAR(\"N\")}"}, "0\r\n"},
        {"TextVariableErrorGivesEmpty", {".SET \"T\" = \"x\"", ".SET \"T\" = bad(", "<#{GETVAR(\"T\")}>"}, "<>\r\n"},
        {"NewVariableErrorGivesEmpty", {".SET \"U\" = bad(", "<#{GETVAR(\"U\")}>"}, "<>\r\n"},
        {"QuoteOnlyTargetIsNumbered", {".SET \"\" = 1", "ok"}, "ok\r\n"},
        {"TargetNotANumberIgnored", {".SET x = 1", "<#0>"}, "<>\r\n"},
        {"NegativeTargetIgnored", {".SET -5 = 1", "ok"}, "ok\r\n"},
        {"TextStoredUnchanged", {".SET 9 = \"  a \"", "<#9>"}, "<  a >\r\n"},
        {"ExpressionAfterFirstEquals", {".SET 9 = 1=1", "#9"}, std::string(11, ' ') + "1\r\n"},
        {"ReadsPreviousNumberedText", {".SET 1 = \"a\"", ".SET 2 = #1 & \"b\"", "#2"}, "ab\r\n"},
    };
}

class Conditions : public ::testing::TestWithParam<ConditionCase> {};

// Every case renders against the same fake data, whose DOK.* values the conditions and assignments
// read.
TEST_P(Conditions, PrintExactly) {
    FakeData data;
    EXPECT_EQ(Render(GetParam().lines, &data), GetParam().expected);
}

// Case names become the test names; LowerCase appears in both lists, which works because each list
// is instantiated under its own prefix.
auto caseName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(If, Conditions, ::testing::ValuesIn(IfCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Set, Conditions, ::testing::ValuesIn(SetCases()), caseName);

// The macro keeps its lines unevaluated, so each play reads DOK.CISLO afresh: with 1 only the
// number prints, with 2 the condition holds as well.
TEST(TemplateConditions, MacroConditionsAreEvaluatedAnewAtEachPlay) {
    FakeData data;
    TSestava report;
    report.NastavVyhodnocovac(&data, false);
    report.ZpracujSablonu({".M1#DOK.CISLO", ".M1.IF{DOK.CISLO>1;big}"});
    data.cislo = 1;
    report.TiskniMakro(1);
    data.cislo = 2;
    report.TiskniMakro(1);
    EXPECT_EQ(report.Vystup(), "1\r\n2\r\nbig\r\n");
}

} // namespace
} // namespace rozpisky::test
