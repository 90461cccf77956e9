// The calculating engine driven by key taps and keyboard keys: display texts, chains, limits, errors, memory.
#include "CalcKeySequence.h"

#include "calculator/TNumoCalculatorEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using rozpisky::CalcKeyKind;
using rozpisky::CalcKeyResult;
using rozpisky::CalcStatus;
using rozpisky::TNumoCalculatorEngine;
using rozpisky::test::tap;

namespace {

// The memory indicator defaults to empty, so only cases that store a non-zero memory have to name
// "M".
struct TapCase {
    const char* keys;
    const char* display;
    const char* memoryIndicator = "";
};

// Lets gtest name a failing parameter by its key string instead of by raw bytes.
std::ostream& operator<<(std::ostream& out, const TapCase& c) {
    return out << "[" << c.keys << "]";
}

class TapSequences : public ::testing::TestWithParam<TapCase> {};

// Every tap case runs on a fresh engine with '.'. For example, "200 + 10 %" expects 220, that is
// 200 plus 10 percent of 200. "2 + 3 * 4 =" expects 20 because the chain is worked out left to
// right: (2 + 3) * 4.
TEST_P(TapSequences, ShowTheExpectedDisplay) {
    TNumoCalculatorEngine engine('.');
    tap(engine, GetParam().keys);
    EXPECT_EQ(engine.displayText(), GetParam().display);
    EXPECT_EQ(engine.memoryIndicator(), GetParam().memoryIndicator);
}

// The percentage key and chains of operations, evaluated strictly from left to right.
INSTANTIATE_TEST_SUITE_P(
    Operations, TapSequences,
    ::testing::Values(TapCase{"200 + 10 %", "220"}, TapCase{"200 + 10 % =", "220"}, TapCase{"200 - 10 %", "180"},
                      TapCase{"50 * 10 %", "5"}, TapCase{"50 / 10 %", "500"}, TapCase{"50 %", "50"},
                      TapCase{"2 + 3 * 4 =", "20"}, TapCase{"10 - 4 - 3 =", "3"}, TapCase{"2 + 3 =", "5"},
                      TapCase{"2 + 3 = =", "5"}, TapCase{"5 + =", "5"}, TapCase{"5 + + 3 =", "8"},
                      TapCase{"5 + * 3 =", "15"}, TapCase{"2 + 3 = 4", "4"}, TapCase{"2 + 3 = 4 * 2 =", "8"},
                      TapCase{"1 / 3 =", "0.333333333333333"}, TapCase{"2 / 3 =", "0.666666666666667"},
                      TapCase{"0.1 + 0.2 =", "0.3"}, TapCase{"1 / 10000 =", "0.0001"},
                      TapCase{"1 / 100000 =", "0.00001"}, TapCase{"1 / 1000000 =", "1E-6"},
                      TapCase{"999999999999999 * 999999999999999 =", "9.99999999999998E29"}, TapCase{"9 sqrt", "3"},
                      TapCase{"2 sqrt", "1.4142135623731"}, TapCase{"9 sqrt 4", "4"}, TapCase{"4 1/x", "0.25"},
                      TapCase{"8 1/x 5", "5"}, TapCase{"16 + 9 = sqrt", "5"}));

// Typing: leading zeros, the decimal separator, the sign key, backspace and the length limit.
INSTANTIATE_TEST_SUITE_P(
    Typing, TapSequences,
    ::testing::Values(TapCase{"", "0"}, TapCase{"000", "0"}, TapCase{"005", "5"}, TapCase{".5", "0.5"},
                      TapCase{"1 . . 5", "1.5"}, TapCase{"2 + 3 = .5", "0.5"}, TapCase{"0.0", "0.0"},
                      TapCase{"123456789012345", "123456789012345"}, TapCase{"1234567890123456", "123456789012345"},
                      TapCase{"1.23456789012345", "1.2345678901234"}, TapCase{"123456789012345 .", "123456789012345."},
                      TapCase{"12345678901234 ± 5", "-123456789012345"},
                      TapCase{"12345678901234 ± 56", "-123456789012345"}, TapCase{"5 ±", "-5"}, TapCase{"5 ± 3", "-53"},
                      TapCase{"5 ± ±", "5"}, TapCase{"1.5 ±", "-1.5"}, TapCase{"1. ±", "-1"}, TapCase{"0 ±", "0"},
                      TapCase{"2 + 3 = ± 4", "4"}, TapCase{"5 ± <-", "0"}, TapCase{"12 <-", "1"},
                      TapCase{"12 <- <-", "0"}, TapCase{"1. <-", "1"}, TapCase{"<-", "0"}, TapCase{"2 + 3 = <-", "0"},
                      TapCase{"2 + 3 = <- 7", "7"}, TapCase{"123 C", "0"}, TapCase{"2 + 3 C 4 =", "4"}));

// Errors: only "C" leaves them; everything else is ignored.
INSTANTIATE_TEST_SUITE_P(Errors, TapSequences,
                         ::testing::Values(TapCase{"7 / 0 =", "Error"}, TapCase{"7 / 0", "0"},
                                           TapCase{"7 / 0 = 5 + 1 = <- ± sqrt 1/x . %", "Error"},
                                           TapCase{"7 / 0 = C", "0"}, TapCase{"7 / 0 = C 4 + 1 =", "5"},
                                           TapCase{"4 ± sqrt", "Error"}, TapCase{"0 1/x", "Error"},
                                           TapCase{"7 / 0 = MS MR MP", "Error"}, TapCase{"5 MS 7 / 0 = MC", "Error"},
                                           TapCase{"5 MS 7 / 0 = MC C MR", "0"}));

// Memory keys and the memory indicator.
INSTANTIATE_TEST_SUITE_P(
    Memory, TapSequences,
    ::testing::Values(TapCase{"5 MS", "5", "M"}, TapCase{"0 MS", "0"}, TapCase{"5 MS 3 MP MR", "8", "M"},
                      TapCase{"5 MS MC", "5"}, TapCase{"5 MS MC MR", "0"}, TapCase{"5 MS 7 MR", "5", "M"},
                      TapCase{"5 MS 7", "7", "M"}, TapCase{"5 MS MR 3", "53", "M"}, TapCase{"5 MS 5 ± MP", "-5"},
                      TapCase{"2 + 3 = MS 1 + MR =", "6", "M"},
                      TapCase{"999999999999999 * 999999999999999 = MS MR 5", "9.99999999999998E29", "M"}));

// "200 +" keeps status First with operand 200 and '+' pending, and the next digit switches to
// Typing. "%" then finishes 200 + 10 percent, leaving operand 220 with '%' as the pending
// operator.
TEST(CalculatorEngine, StartsClearedAndKeepsThePendingOperation) {
    TNumoCalculatorEngine engine;
    EXPECT_EQ(engine.displayText(), "0");
    EXPECT_EQ(engine.status(), CalcStatus::First);
    EXPECT_EQ(engine.pendingOperator(), '=');
    EXPECT_EQ(engine.precision(), 15);
    EXPECT_EQ(engine.memory(), 0.0);

    tap(engine, "200 +");
    EXPECT_EQ(engine.status(), CalcStatus::First);
    EXPECT_EQ(engine.pendingOperator(), '+');
    EXPECT_EQ(engine.operand(), 200.0);
    tap(engine, "1");
    EXPECT_EQ(engine.status(), CalcStatus::Typing);
    tap(engine, "0 %");
    EXPECT_EQ(engine.pendingOperator(), '%');
    EXPECT_EQ(engine.operand(), 220.0);

    tap(engine, "7 / 0 =");
    EXPECT_EQ(engine.status(), CalcStatus::Error);
    // In Error the display text is "Error", but its numeric value reads as 0.0.
    EXPECT_EQ(engine.HodnotaDispleje(), 0.0);
    tap(engine, "C");
    EXPECT_EQ(engine.status(), CalcStatus::First);
    EXPECT_EQ(engine.pendingOperator(), '=');
}

// OK in Error returns None and leaves the display alone, while Esc still cancels. Outside an
// error, OK rewrites the typed "12.50" as "12.5". Esc keeps the display as it is.
TEST(CalculatorEngine, OkIsRefusedInErrorAndFormatsTheDisplayOtherwise) {
    TNumoCalculatorEngine engine;
    EXPECT_EQ(tap(engine, "7 / 0 = OK"), CalcKeyResult::None);
    EXPECT_EQ(engine.displayText(), "Error");
    EXPECT_EQ(tap(engine, "Esc"), CalcKeyResult::Cancel);

    tap(engine, "C");
    EXPECT_EQ(tap(engine, "12.50 OK"), CalcKeyResult::Accept);
    EXPECT_EQ(engine.displayText(), "12.5");
    EXPECT_EQ(engine.HodnotaDispleje(), 12.5);
    EXPECT_EQ(tap(engine, "C 3 Esc"), CalcKeyResult::Cancel);
    EXPECT_EQ(engine.displayText(), "3");
}

TEST(CalculatorEngine, ResultsTooLargeForADoubleAreErrors) {
    TNumoCalculatorEngine engine;
    // The square of 999999999999999 is about 1e30 and is stored in memory. Each later "*"
    // multiplies by about 1e30 again: after nine the value is about 1e300, still a double, and the
    // final "*" makes about 1e330, beyond the largest double.
    std::string keys = "999999999999999 * 999999999999999 = MS";
    for (int i = 0; i < 10; ++i)
        keys += " * MR";
    tap(engine, keys + " *");
    EXPECT_EQ(engine.displayText(), "Error");
    EXPECT_EQ(engine.status(), CalcStatus::Error);
    // Overflow leaves the operator that caused it pending, even though the status is Error.
    EXPECT_EQ(engine.pendingOperator(), '*');
}

// Every setting below 3, negatives and zero included, reads back as 2. At two digits, 99 * 99 =
// 9801 is shown as "9.8E3", and typing "1.5" stops at "1.".
TEST(CalculatorEngine, PrecisionBelowThreeCountsAsTwo) {
    TNumoCalculatorEngine engine;
    for (int set : {-5, 0, 1, 2}) {
        engine.setPrecision(set);
        EXPECT_EQ(engine.precision(), 2) << set;
    }
    engine.setPrecision(3);
    EXPECT_EQ(engine.precision(), 3);

    engine.setPrecision(1);
    tap(engine, "123");
    EXPECT_EQ(engine.displayText(), "12");
    tap(engine, "C 1 / 3 =");
    EXPECT_EQ(engine.displayText(), "0.33");
    tap(engine, "C 99 * 99 =");
    EXPECT_EQ(engine.displayText(), "9.8E3");
    tap(engine, "C 1.5");
    EXPECT_EQ(engine.displayText(), "1.");
}

TEST(CalculatorEngine, UsesTheDevicesDecimalSeparator) {
    TNumoCalculatorEngine engine(',');
    tap(engine, "12,5");
    EXPECT_EQ(engine.displayText(), "12,5");
    EXPECT_EQ(engine.HodnotaDispleje(), 12.5);
    tap(engine, "C 1 / 4 =");
    EXPECT_EQ(engine.displayText(), "0,25");
    // "." and "," both mean the decimal separator when fed as characters.
    engine.StiskKlavesy('C');
    for (char c : std::string("3.2"))
        engine.StiskKlavesy(c);
    EXPECT_EQ(engine.displayText(), "3,2");
}

// A keyboard string: each character is one key event; \r is Enter, \x1b Escape, \b Backspace.
struct KeyboardCase {
    // The separator the engine is built with; input of either '.' or ',' is expected to show as
    // this one.
    char separator;
    const char* keys;
    const char* display;
};

std::ostream& operator<<(std::ostream& out, const KeyboardCase& c) {
    // PrintToString shows control characters such as \r and \x1b readably in failure output.
    return out << "separator '" << c.separator << "' keys [" << testing::PrintToString(std::string(c.keys)) << "]";
}

class KeyboardSequences : public ::testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardSequences, ShowTheExpectedDisplay) {
    TNumoCalculatorEngine engine(GetParam().separator);
    // The cast to unsigned char keeps bytes at or above 0x80 from turning into negative values
    // before they reach keyboard.
    for (const char* p = GetParam().keys; *p; ++p)
        engine.keyboard(static_cast<unsigned char>(*p));
    EXPECT_EQ(engine.displayText(), GetParam().display);
}

// Characters that map to no key, such as 'x', 'm', blanks and the control bytes \x03 and \x16, are
// expected to be ignored without touching the display.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardSequences,
                         ::testing::Values(KeyboardCase{'.', "2+3*4\r", "20"}, KeyboardCase{'.', "200+10%", "220"},
                                           KeyboardCase{'.', "7/0=", "Error"}, KeyboardCase{'.', "7/0=5", "Error"},
                                           KeyboardCase{'.', "7/0=\x1b", "0"}, KeyboardCase{'.', "7/0=c", "0"},
                                           KeyboardCase{'.', "7/0=C8", "8"}, KeyboardCase{'.', "123\x1b", "0"},
                                           KeyboardCase{'.', "9q", "3"}, KeyboardCase{'.', "9Q", "3"},
                                           KeyboardCase{'.', "4r", "0.25"}, KeyboardCase{'.', "12\b", "1"},
                                           KeyboardCase{'.', "5_", "-5"}, KeyboardCase{'.', "5_\b", "0"},
                                           KeyboardCase{'.', "1,5", "1.5"}, KeyboardCase{',', "1.5", "1,5"},
                                           KeyboardCase{',', "1,5", "1,5"}, KeyboardCase{'.', "12xm3", "123"},
                                           KeyboardCase{'.', "12\x03\x16", "12"}, KeyboardCase{'.', "5 + 3\r", "8"}));

TEST(CalculatorEngine, KeyboardPressesTheKeyItStandsFor) {
    TNumoCalculatorEngine engine;
    // keyboard returns the key kind it pressed, or an empty optional when the character maps to no
    // key. It really presses the key: 'r' on the display 0 leads to Error.
    EXPECT_EQ(engine.keyboard(U'7'), CalcKeyKind{8});
    EXPECT_EQ(engine.keyboard(U','), CalcKeyKind::DecimalPoint);
    EXPECT_EQ(engine.keyboard(13), CalcKeyKind::Equals);
    EXPECT_EQ(engine.keyboard(27), CalcKeyKind::Clear);
    EXPECT_EQ(engine.keyboard(8), CalcKeyKind::Backspace);
    EXPECT_EQ(engine.keyboard(U'q'), CalcKeyKind::SquareRoot);
    EXPECT_EQ(engine.keyboard(U'_'), CalcKeyKind::Sign);
    EXPECT_FALSE(engine.keyboard(U'x').has_value());
    EXPECT_FALSE(engine.keyboard(U'm').has_value()); // memory keys are taps only
    EXPECT_FALSE(engine.keyboard(U'\u010D').has_value());
    EXPECT_EQ(engine.displayText(), "0");
    EXPECT_EQ(engine.keyboard(U'r'), CalcKeyKind::Reciprocal); // of 0
    EXPECT_EQ(engine.displayText(), "Error");
}

TEST(CalculatorEngine, EnterFedDirectlyFinishesTheOperation) {
    TNumoCalculatorEngine engine;
    tap(engine, "2 + 3");
    // Enter fed as the code 13 finishes 2 + 3 and stays as the pending operator. Code 27 then
    // clears the typed 4.
    engine.StiskKlavesy(13);
    EXPECT_EQ(engine.displayText(), "5");
    EXPECT_EQ(engine.pendingOperator(), 13);
    tap(engine, "4");
    engine.StiskKlavesy(27);
    EXPECT_EQ(engine.displayText(), "0");
}

TEST(CalculatorEngine, NastavDisplejShowsTheGeneralFormat) {
    TNumoCalculatorEngine engine;
    // NastavDisplej shows a value in the general format with an E exponent; NaN puts the engine
    // into Error.
    engine.NastavDisplej(-2.5e20);
    EXPECT_EQ(engine.displayText(), "-2.5E20");
    EXPECT_EQ(engine.HodnotaDispleje(), -2.5e20);
    engine.NastavDisplej(std::nan(""));
    EXPECT_EQ(engine.displayText(), "Error");
    EXPECT_EQ(engine.status(), CalcStatus::Error);
}

} // namespace
