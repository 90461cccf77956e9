// Built-in functions that format numbers: fixed decimals, money, thousands grouping, flags, number-to-text.
#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using rozpisky::ExpressionFormats;
using rozpisky::TVyhodnocovac;
using rozpisky::test::Evaluate;
using rozpisky::test::Outcome;

namespace {

struct TextCase {
    const char* expression;
    std::string expected;
};

// Widths pad on the left. STRNUM switches to exponent form when 12345 cannot fit width 3, while
// STR and STRCURR overflow the width with all digits; STRCURR uses exponent form here only for
// 1E13. STRCURR shows two decimals, but 0.001 keeps its three. STR rounds 2.675 to 2.68 even
// though the binary value lies just below the half, and prints -0.004 at two decimals with no
// minus sign.
TEST(ExpressionFormatFunctions, Results) {
    // STRTH spends one leading blank on each group space it inserts: "   1234567.89" with three
    // blanks ends with one, and with no blanks nothing changes. STRFLAGS reads the number's bits
    // from the lowest. 5 is binary 101, which keeps the first and third characters. 6 is 110,
    // which blanks the first character of "čřž", and characters are counted, not bytes.
    const TextCase cases[] = {
        {"STRNUM(1.5,8)", "     1.5"},
        {"STRNUM(2,3)", "  2"},
        {"STRNUM(1/3,20)", std::string(13, ' ') + "0.33333"},
        {"STRNUM(12345,3)", "1.23450000000000E+0004"},
        {"STRCURR(3,6)", "  3.00"},
        {"STRCURR(3.5,6)", "  3.50"},
        {"STRCURR(3.25,6)", "  3.25"},
        {"STRCURR(-1234.5,3)", "-1234.50"},
        {"STRCURR(0.001,6)", " 0.001"},          // more than one decimal is kept as it is
        {"STRCURR(1E13,6)", "1.00000000000000E+0013"},
        {"STR(2.675,8,2)", "    2.68"},
        {"STR(3,1,0)", "3"},
        {"STR(-0.004,6,2)", "  0.00"},
        {"STR(1234.5,3,1)", "1234.5"},
        {"STRING(2.5,0)", "3"},
        {"STRING(1234.5678,2)", "1234.57"},
        {"STRING(-1,3)", "-1.000"},
        {"STRTH(\"   1234567.89\")", " 1 234 567.89"},
        {"STRTH(STR(1234567.891,13,2))", " 1 234 567.89"},
        {"STRTH(\"      1234\")", "     1 234"},
        {"STRTH(\"   1234,5\")", "  1 234,5"},
        {"STRTH(\" 1234567\")", "1234 567"},    // out of leading blanks after one group: the walk stops
        {"STRTH(\"1234567\")", "1234567"},
        {"STRTH(\"     123.45\")", "     123.45"},
        {"STRTH(\"    -1234\")", "   -1 234"},
        {"STRTH(\"\")", ""},
        {"STRFLAGS(\"ABCD\",5,4)", "A C "},
        {"STRFLAGS(\"ABCD\",15,6)", "ABCD  "},
        {"STRFLAGS(\"ABCD\",-1,4)", "    "},
        {"STRFLAGS(\"ABCD\",3,2)", "AB"},
        {"STRFLAGS(\"čřž\",6,3)", " řž"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 2) << o;
        EXPECT_EQ(o.text, c.expected);
    }
    // A negative width or length is refused with code 31 rather than giving empty text.
    EXPECT_EQ(Evaluate("STR(1,-1,0)").error, 31);
    EXPECT_EQ(Evaluate("STRFLAGS(\"A\",1,-1)").error, 31);
}

// Only the decimal separator changes, yet every formatting function and the implicit
// number-to-text of & then write "," instead of ".".
TEST(ExpressionFormatFunctions, DecimalSeparatorComesFromTheFormats) {
    ExpressionFormats formats;
    formats.decimalSeparator = ',';
    TVyhodnocovac e(formats);
    const TextCase cases[] = {
        {"STR(2.5,5,2)", " 2,50"},
        {"STRING(2.5,1)", "2,5"},
        {"STRNUM(1.5,4)", " 1,5"},
        {"STRCURR(3,6)", "  3,00"},
        {"STRCURR(3.5,6)", "  3,50"},
        {"\"\"&1.5", "1,5"},
        {"STRTH(STR(1234.5,8,1))", " 1 234,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(e, c.expression);
        ASSERT_EQ(o.error, 0) << o;
        EXPECT_EQ(o.text, c.expected);
    }
    EXPECT_DOUBLE_EQ(Evaluate(e, "VAL(STRING(2.5,1))").number, 2.5); // read back through VAL's "," rule
}

} // namespace
