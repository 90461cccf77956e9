// Number-to-text of the expression language, fixed and exponent notation, tolerant equality.
#include "printing/ExpressionNumberText.h"

#include <gtest/gtest.h>

#include <string>

using namespace rozpisky::expr;

namespace {

struct WidthCase {
    double value;
    int width;
    std::string expected;
};

TEST(NumberToText, FollowsTheFourRules) {
    const WidthCase cases[] = {
        {1.5, 8, "     1.5"},
        {2, 3, "  2"},
        {1.0 / 3, 20, std::string(13, ' ') + "0.33333"},
        {6, 20, std::string(19, ' ') + "6"},
        {0, 5, "    0"},
        {-2.5, 0, "-2.5"},                   // longer than the width: returned whole
        {123456, 3, "1.23456000000000E+0005"}, // e > w: exponent notation (22 characters, so no padding)
        {1e13, 5, "00000"},                  // rule 1: narrow and e > 12
        {1e-13, 5, "00000"},
        {1e-15, 6, "000000"},                // rule 1 comes first
        {1e-15, 8, "       0"},              // rule 2: tiny
        {-1e-20, 1, "0"},
        {1e-6, 8, "       0"},               // rounds to zero at 5 decimals
        {1e-6, 4, "1.00000000000000E-0006"}, // e > w
        {-1e-6, 8, "       0"},              // ... without a minus sign
        {1e15, 20, "1.00000000000000E+0015"}, // rule 4 at width 20 (the text is 22 long)
        {1e15, 25, "   1.00000000000000E+0015"},
        {12345678901234.5, 20, "    12345678901234.5"},
        {-0.125, 8, "  -0.125"},
        {2.000005, 10, "   2.00001"},           // rounded at the fifth decimal, half away from zero
        {1e100, 20, "1" + std::string(100, '0')}, // e = |E| mod 100 = 0: fixed notation, returned whole
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberToText(c.value, c.width), c.expected) << c.value << " at " << c.width;
    EXPECT_EQ(NumberToText(1.5, 6, ','), "   1,5");
    EXPECT_EQ(NumberToTrimmedText(1.5), "1.5");
    EXPECT_EQ(NumberToTrimmedText(1.0 / 3), "0.33333");
}

TEST(NumberToText, FixedNotationRoundsTheDecimalDigitsHalfAwayFromZero) {
    const std::tuple<double, int, std::string> cases[] = {
        {2.675, 2, "2.68"}, {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {2.5, 0, "3"},  {-2.5, 0, "-3"},
        {9.995, 2, "10.00"}, {0.0004, 3, "0.000"}, {-0.0004, 3, "0.000"}, {123.456, 1, "123.5"},
        {0, 2, "0.00"},     {1e20, 0, "100000000000000000000"}, {0.5, 0, "1"}, {0.05, 1, "0.1"},
    };
    for (const auto& [v, d, expected] : cases)
        EXPECT_EQ(FormatFixed(v, d), expected) << v << " with " << d;
}

TEST(NumberToText, TolerantEqualityScalesWithTheFirstOperand) {
    EXPECT_TRUE(TolerantEqual(200000, 200000.00009));
    EXPECT_FALSE(TolerantEqual(200000, 200000.0002));
    EXPECT_TRUE(TolerantEqual(50, 50 + 5e-9));
    EXPECT_FALSE(TolerantEqual(50, 50 + 2e-8));
    EXPECT_TRUE(TolerantEqual(0.5, 0.5 + 5e-13));
    EXPECT_FALSE(TolerantEqual(0.5, 0.5 + 2e-12));
    EXPECT_FALSE(TolerantEqual(1, 1 + 2e-12)); // |a| = 1 is in the tightest band
}

} // namespace
