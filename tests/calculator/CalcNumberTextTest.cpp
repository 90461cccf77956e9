// Writing calculator numbers in the general format and reading them back with the device's decimal separator.
#include "calculator/CalcNumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using rozpisky::CalcNumberText;

namespace {

// One formatting case: the value, the number of significant digits, the separator, and the exact
// expected text.
struct FormatCase {
    double value;
    int digits;
    char separator;
    const char* text;
};

// Names the case in failure messages, since parameterized tests otherwise show only an index.
std::ostream& operator<<(std::ostream& out, const FormatCase& c) {
    return out << c.value << " with " << c.digits << " digits, separator '" << c.separator << "'";
}

class GeneralFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(GeneralFormat, WritesTheShortestText) {
    EXPECT_EQ(CalcNumberText::format(GetParam().value, GetParam().digits, GetParam().separator), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, GeneralFormat,
    ::testing::Values(FormatCase{0.0, 15, '.', "0"}, FormatCase{-0.0, 15, '.', "0"}, FormatCase{1, 15, '.', "1"},
                      FormatCase{100, 15, '.', "100"}, FormatCase{-1.5, 15, '.', "-1.5"},
                      FormatCase{12.5, 15, ',', "12,5"}, FormatCase{0.1 + 0.2, 15, '.', "0.3"},
                      FormatCase{0.1 + 0.2, 17, '.', "0.30000000000000004"},
                      FormatCase{123456789012345, 15, '.', "123456789012345"}, FormatCase{1e15, 15, '.', "1E15"},
                      FormatCase{1234567890123456, 15, '.', "1.23456789012346E15"},
                      FormatCase{-2.5e20, 15, ',', "-2,5E20"}, FormatCase{0.00001, 15, '.', "0.00001"},
                      FormatCase{0.0000099, 15, '.', "9.9E-6"}, FormatCase{1.5e-10, 15, ',', "1,5E-10"},
                      FormatCase{0.000123, 15, '.', "0.000123"}, FormatCase{1.0 / 3, 2, '.', "0.33"},
                      FormatCase{123, 2, '.', "1.2E2"}, FormatCase{99.5, 2, '.', "1E2"}, FormatCase{9.96, 2, '.', "10"},
                      FormatCase{0.9999999999999999, 15, '.', "1"}, FormatCase{0.125, 2, '.', "0.13"},
                      FormatCase{-0.125, 2, '.', "-0.13"}, FormatCase{1234567890123.125, 15, '.', "1234567890123.13"},
                      FormatCase{1e308, 15, '.', "1E308"}, FormatCase{4.9e-324, 15, '.', "4.94065645841247E-324"}));

TEST(CalcNumberText, NonFiniteValuesHaveNoText) {
    // Infinity and NaN both throw instead of producing text.
    EXPECT_THROW(CalcNumberText::format(std::numeric_limits<double>::infinity(), 15, '.'), std::invalid_argument);
    EXPECT_THROW(CalcNumberText::format(std::nan(""), 15, '.'), std::invalid_argument);
}

struct ParseCase {
    const char* text;
    char separator;
    double value;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << "\"" << c.text << "\" with separator '" << c.separator << "'";
}

class Reading : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Reading, ReadsTheNumber) {
    // Compares doubles exactly, so each text must read back to the very same value.
    EXPECT_EQ(CalcNumberText::parse(GetParam().text, GetParam().separator), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, Reading,
                         ::testing::Values(ParseCase{"12,5", ',', 12.5}, ParseCase{" 12.5 ", '.', 12.5},
                                           ParseCase{"5.", '.', 5}, ParseCase{",5", ',', 0.5},
                                           ParseCase{"-1.5E-3", '.', -0.0015}, ParseCase{"1e20", '.', 1e20},
                                           ParseCase{"+3", '.', 3}, ParseCase{"-0", '.', 0},
                                           ParseCase{"9,99999999999998E29", ',', 9.99999999999998e29}));

TEST(CalcNumberText, RefusesTextsThatAreNotNumbers) {
    // Refused inputs include a missing mantissa ("E5") or exponent ("1E", "1E+"), an inner blank,
    // a doubled sign, and "1e400", which is out of double's range.
    for (const char* text : {"", " ", "-", ".", "1.2.3", "1E", "1E+", "abc", "1 2", "--1", "1e400", "E5"})
        EXPECT_THROW(CalcNumberText::parse(text, '.'), std::invalid_argument) << text;
    // The other separator is not a decimal separator.
    EXPECT_THROW(CalcNumberText::parse("12,5", '.'), std::invalid_argument);
    EXPECT_THROW(CalcNumberText::parse("12.5", ','), std::invalid_argument);
}

// Formatting at 15 digits and parsing back lands within 1e-14 of the value, relative to its size.
// Formatting the parsed value again gives the same text, so the text is stable. For example, 1.0 /
// 7 is written as "0.142857142857143".
TEST(CalcNumberText, WrittenTextsReadBackToTheRoundedValue) {
    for (char separator : {'.', ','})
        for (double value : {12.5, -0.000123, 1.0 / 7, 6.02214076e23, -1e-9, 123456789012345.0}) {
            const std::string text = CalcNumberText::format(value, 15, separator);
            const double back = CalcNumberText::parse(text, separator);
            EXPECT_NEAR(back, value, std::fabs(value) * 1e-14) << text;
            EXPECT_EQ(CalcNumberText::format(back, 15, separator), text);
        }
}

} // namespace
