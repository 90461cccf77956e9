// Field substitutions of printed text: names, numbered texts, expressions, page numbers, and their formats.
#include "TemplateTestSupport.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct FieldCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

// Names are asked upper-cased, numbers print without trailing zeros, and a name with no value, or
// whose read or lookup throws, prints as written. A name ends at the first non-ASCII byte, a
// returned value is not scanned for fields again, and "#_X" prints as written.
std::vector<FieldCase> NameFields() {
    return {
        {"Text", {"<#DOK.JMENO>"}, "<Novák>\r\n"},
        {"AskedUpperCased", {"#dok.jmeno"}, "Novák\r\n"},
        {"NumberTrimmed", {"<#DOK.CISLO>"}, "<12345.5>\r\n"},
        {"WholeNumber", {"#DOK.CELKEM"}, "6\r\n"},
        {"NoValuePrintsItself", {"#DOK.PRAZDNA!"}, "#DOK.PRAZDNA!\r\n"},
        {"ThrowingFieldPrintsItself", {"#DOK.CHYBA"}, "#DOK.CHYBA\r\n"},
        {"ThrowingLookupPrintsItself", {"#BOOM"}, "#BOOM\r\n"},
        {"ClosedByNonAsciiByte", {"#DOK.JMENOé"}, std::string("Novák") + "é\r\n"},
        {"ValueNotScannedAgain", {"#DOK.HASH"}, "##1\r\n"},
        {"UnderscoreStartsAName", {"#_X"}, "#_X\r\n"},
    };
}

// Numbered texts run from 1 to 253: 0 and 254 and above are never stored and read as empty. At
// most three digits are read, so "#2549" reads index 254, which is empty, and the 9 prints as
// text; spaces and a leading "#" in a .SET target are skipped. Numbers pad to 12 columns, and a
// failed compile or run leaves the text empty.
std::vector<FieldCase> NumberedFields() {
    return {
        {"Text", {".SET 7 = \"abc\"", "<#7>"}, "<abc>\r\n"},
        {"HashTarget", {".SET #7 = \"abc\"", "#7"}, "abc\r\n"},
        {"SpacedTarget", {".SET 1 2 = \"x\"", "#12"}, "x\r\n"},
        {"NumberWidth12", {".SET 12 = 1.5", "#12|"}, std::string(9, ' ') + "1.5|\r\n"},
        {"NeverSet", {"<#8>"}, "<>\r\n"},
        {"ZeroNeverSet", {".SET 0 = 1", "<#0>"}, "<>\r\n"},
        {"LastIndex", {".SET 253 = \"z\"", "#253"}, "z\r\n"},
        {"PastTheLastIsIgnored", {".SET 254 = \"z\"", "<#254>"}, "<>\r\n"},
        {"DigitAfter254PrintsItself", {".SET 25 = \"t\"", "#2549"}, "9\r\n"},
        {"ThreeDigitsPastTheEnd", {"<#300>"}, "<>\r\n"},
        {"FailedCompileStoresEmpty", {".SET 5 = \"a\"", ".SET 5 = bad(", "<#5>"}, "<>\r\n"},
        {"FailedRunStoresEmpty", {".SET 5 = \"a\"", ".SET 5 = 1/0", "<#5>"}, "<>\r\n"},
        {"ValueNotScannedAgain", {".SET 5 = \"#{1}\"", "#5"}, "#{1}\r\n"},
        {"ReadInExpression", {".SET 5 = \"ab\"", "#{#5 & \"c\"}"}, "abc\r\n"},
        {"UnsetReadInExpressionIsEmpty", {"<#{#6}>"}, "<>\r\n"},
    };
}

// Fractions print with five decimals, e.g. 1/3 as 0.33333, and 12345.5 * 2 prints as 24691. A name
// no evaluator knows prints nothing, a missing brace ends the expression at the carriage return,
// and a line feed inside a value does not count as a page line.
std::vector<FieldCase> ExpressionFields() {
    return {
        {"Sum", {"#{1+2}"}, "3\r\n"},
        {"Fraction", {"#{1/3}"}, "0.33333\r\n"},
        {"TextJoinThenLiteral", {"#{\"a\"&\"b\"}x"}, "abx\r\n"},
        {"DataNumber", {"#{DOK.CISLO*2}"}, "24691\r\n"},
        {"DataText", {"#{UPPER(DOK.JMENO)}"}, "NOVÁK\r\n"},
        {"MaxLine", {"#{MAX_LINE}"}, "64\r\n"},
        {"LineOfPage", {"x", "#{LINE}"}, "x\r\n2\r\n"},
        {"PageByBareHash", {"#{# + 1}"}, "2\r\n"},
        {"UnknownNamePrintsNothing", {"<#{XYZ}>"}, "<>\r\n"},
        {"EndsAtCarriageReturn", {"#{1+1"}, "2\r\n"},
        {"ResultNotScannedAgain", {"#{\"#\"&\"#\"}"}, "##\r\n"},
        {"LineFeedInValueDoesNotCountALine", {"#DOK.LF", "#{LINE}"}, "a\nb\r\n2\r\n"},
    };
}

// "#" then a space, a tab or the line end prints the page number; "#+" and "#-" print the next and
// previous page, "#:" pads to four columns, and any other byte after "#", including NUL and
// non-ASCII, prints both bytes as they are.
std::vector<FieldCase> PageFields() {
    return {
        {"Space", {"# x"}, "1 x\r\n"},        {"AtEndOfLine", {"p#"}, "p1\r\n"},
        {"Tab", {"#\t"}, "1\t\r\n"},          {"Plus", {"#+"}, "2\r\n"},
        {"Minus", {"#-"}, "0\r\n"},           {"Slash", {"#/"}, "1/\r\n"},
        {"Colon", {"#:"}, "   1\r\n"},        {"DoubleHash", {"a##b"}, "a#b\r\n"},
        {"OtherCharacter", {"#!"}, "#!\r\n"}, {"NulByte", {std::string("#\0x", 3)}, std::string("#\0x\r\n", 5)},
        {"NonAsciiByte", {"#é"}, "#é\r\n"},
    };
}

class Fields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Fields, PrintExactly) {
    FakeData data;
    EXPECT_EQ(Render(GetParam().lines, &data), GetParam().expected);
}

// The same parameterized test runs over four lists, each under its own prefix so equal case names
// do not clash.
auto caseName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Name, Fields, ::testing::ValuesIn(NameFields()), caseName);
INSTANTIATE_TEST_SUITE_P(Numbered, Fields, ::testing::ValuesIn(NumberedFields()), caseName);
INSTANTIATE_TEST_SUITE_P(Expression, Fields, ::testing::ValuesIn(ExpressionFields()), caseName);
INSTANTIATE_TEST_SUITE_P(Page, Fields, ::testing::ValuesIn(PageFields()), caseName);

TEST(TemplateFields, WithoutADataEvaluatorNamesPrintThemselvesAndAreNotAsked) {
    // With no data evaluator, names print as written, whatever their first character.
    EXPECT_EQ(Render({"#DOK.JMENO #_a #.b"}), "#DOK.JMENO #_a #.b\r\n");
}

TEST(TemplateFields, LineWidthFollowsTheConfiguredWidth) {
    struct Row {
        int configured;
        std::string expected;
    };
    // Widths of 20 and above are kept, while 19 and 0 fall back to 28.
    for (const Row& row : {Row{28, "28"}, Row{40, "40"}, Row{20, "20"}, Row{19, "28"}, Row{0, "28"}}) {
        SestavaVolby volby;
        volby.delkaRadku = row.configured;
        EXPECT_EQ(Render({"#{LINEWIDTH}"}, nullptr, volby), row.expected + "\r\n") << row.configured;
    }
}

TEST(TemplateFields, DecimalSeparatorOfTheRegionalFormats) {
    FakeData data;
    SestavaVolby volby;
    volby.formaty.decimalSeparator = ',';
    // The separator applies to expression results, data numbers and stored numbered values alike;
    // 2.25 still pads to 12 columns as "2,25" after eight spaces.
    EXPECT_EQ(Render({"#{1.5}|#DOK.CISLO", ".SET 5 = 2.25", "#5"}, &data, volby),
              "1,5|12345,5\r\n" + std::string(8, ' ') + "2,25\r\n");
}

TEST(TemplateFields, FieldStateCarriesAcrossLines) {
    // A numbered field at the end of a line closes at the carriage return; "#" then CR prints the page.
    EXPECT_EQ(Render({".SET 3 = \"t\"", "a#3", "b#"}), "at\r\nb1\r\n");
}

TEST(TemplateFields, NamesAreAskedOncePerFieldUpperCased) {
    FakeData data;
    Render({"#Dok.Jmeno,#dok.cislo"}, &data);
    // Each field asks its name exactly once, upper-cased, in the order the fields appear.
    EXPECT_EQ(data.asked, (std::vector<std::string>{"DOK.JMENO", "DOK.CISLO"}));
}

} // namespace
} // namespace rozpisky::test
