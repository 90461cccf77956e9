// Built-in functions on dates and times: building, reading, splitting and formatting date-time numbers.
#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

using rozpisky::ExpressionFormats;
using rozpisky::TVyhodnocovac;
using rozpisky::test::Evaluate;
using rozpisky::test::Outcome;

namespace {

// 1 February 2008 (a Friday) as a date number; 3 February 2008 was a Sunday.
constexpr double kFeb1st2008 = 39479;

struct NumberCase {
    const char* expression;
    double expected;
};

// Malformed or out-of-range date text yields 0 rather than an error ("32.1.2008", "1.13.2008",
// "15"), and so does DATE(2020,2,30); a day the month lacks in DATEVALUE text stops the evaluation
// instead, as tested below. Two-digit years 50 and 49 land in different centuries, and 49 gives
// the larger number. Days before 30.12.1899 are negative. WEEKDAY counts from Sunday as 0: 39481
// (Sunday 3 February 2008) gives 0, the Friday 39479 gives 5, and 0 gives 6.
TEST(ExpressionDateFunctions, NumbersFromDates) {
    const NumberCase cases[] = {
        {"DATEVALUE(\"1.2.08\")", kFeb1st2008},   {"DV(\"01/02/2008\")", kFeb1st2008},
        {"DATEVALUE(\" 1- 2-2008\")", kFeb1st2008}, {"DATEVALUE(\"1.2.\")", 36557}, // year 0 -> 2000
        {"DATEVALUE(\"1.1.50\")", 18264},         {"DATEVALUE(\"1.1.49\")", 54424},
        {"DATEVALUE(\"29.2.2000\")", 36585},      {"DATEVALUE(\"30.12.1899\")", 0},
        {"DATEVALUE(\"15\")", 0},                 {"DATEVALUE(\"15.\")", 0},
        {"DATEVALUE(\"1.2\")", 0},                {"DATEVALUE(\"32.1.2008\")", 0},
        {"DATEVALUE(\"0.1.2008\")", 0},           {"DATEVALUE(\"1.13.2008\")", 0},
        {"DATEVALUE(\"\")", 0},                   {"DATEVALUE(\"abc\")", 0},
        {"DATE(2008,2,1)", kFeb1st2008},          {"DATE(2008,2,0.6)", kFeb1st2008},
        {"DATE(2020,2,30)", 0},                   {"DATE(10000,1,1)", 0},
        {"DATE(1899,12,30)", 0},                  {"DATE(1899,12,29)", -1},
        {"DAY(39479.75)", 1},                     {"MONTH(39479.75)", 2},
        {"YEAR(39479.75)", 2008},                 {"DAY(1E20)", 0},
        {"WEEKDAY(39481)", 0},                    {"WEEKDAY(39479)", 5},
        {"WEEKDAY(39487.9)", 6},                  {"WEEKDAY(0)", 6},
        {"WEEKDAY(-1)", 5},
        {"TIMEVALUE(\"12:30\")", 0.5 + 1.0 / 48}, {"TIMEVALUE(\" 6:00:30 \")", 0.25 + 30.0 / 86400},
        {"TIMEVALUE(\"0:00:00.500\")", 0.5 / 86400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 0) << o;
        // Times are fractions of a day, where a day is 1.0 and an hour is 1/24: "12:30" is 0.5 +
        // 1/48, and thirty seconds is 30/86400.
        EXPECT_NEAR(o.number, c.expected, 1e-9);
    }
}

// Text results must come back as kind 2. A time part in the number is formatted too (39479.5 gives
// 12:00). Date text that reads as 0, and the number 1, format as empty text. A negative time also
// gives empty text, while unreadable time text formats as midnight. STRTIME drops the whole days,
// so 39479+1/86400 prints only "00:00:01".
TEST(ExpressionDateFunctions, TextsFromDates) {
    const std::pair<const char*, const char*> cases[] = {
        {"FORMATDATE(39479,\"dd.mm.yyyy\")", "01.02.2008"},
        {"FORMATDATE(\"1.2.08\",\"d/m/yy\")", "1/2/08"},
        {"FORMATDATE(39479.5,\"dd.mm.yyyy hh:nn\")", "01.02.2008 12:00"},
        {"FORMATDATE(39479,\"'den' d\")", "den 1"},
        {"FORMATDATE(1,\"dd\")", ""},
        {"FORMATDATE(\"15\",\"dd\")", ""},
        {"FORMATTIME(0.5+5/1440,\"hh:mm\")", "12:05"},
        {"FORMATTIME(0.5+5/1440,\"h:n\")", "12:5"},
        {"FORMATTIME(\"13:45:10\",\"hh:nn:ss\")", "13:45:10"},
        {"FORMATTIME(\"abc\",\"hh:nn\")", "00:00"},
        {"FORMATTIME(-0.5,\"hh\")", ""},
        {"FORMATTIME(0.25,\"hh.mm.ss\")", "06.00.00"}, // m right after an hour is minutes
        {"STRDATE(39479)", "01/02/08"},
        {"STRDATE(DATE(1999,12,31))", "31/12/99"},
        {"STRTIME(0.75)", "18:00:00"},
        {"STRTIME(39479+1/86400)", "00:00:01"},
    };
    for (const auto& [expression, expected] : cases) {
        SCOPED_TRACE(expression);
        Outcome o = Evaluate(expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 2) << o;
        EXPECT_EQ(o.text, expected);
    }
}

// Unlike the 0 results above, these inputs all end with code 10, even when the failing call is
// nested inside a larger expression, as in the last one.
TEST(ExpressionDateFunctions, InvalidDatesAndTimesEndTheEvaluation) {
    for (const char* expression : {"DATEVALUE(\"31.2.2008\")", "DATEVALUE(\"30.2.2020\")", "DV(\"1.1.10000\")",
                                   "FORMATDATE(\"31.2.2008\",\"dd\")", "TIMEVALUE(\"x\")", "TIMEVALUE(\"25:00\")",
                                   "TIMEVALUE(\"12\")", "TIMEVALUE(\"\")", "1+TIMEVALUE(\"12:61\")"})
        EXPECT_EQ(Evaluate(expression).error, 10) << expression;
}

TEST(ExpressionDateFunctions, CurrentDateAndTime) {
    Outcome now = Evaluate("NOW");
    ASSERT_EQ(now.error, 0);
    EXPECT_EQ(now.number, std::trunc(now.number)); // no time part
    EXPECT_GT(now.number, 45000);                  // after 2023
    // NOW with and without empty brackets must be the same value, and removing its whole part
    // leaves exactly zero.
    EXPECT_EQ(Evaluate("NOW()-INT(NOW)").number, 0);
    Outcome time = Evaluate("GETTIME");
    ASSERT_EQ(time.kind, 2);
    // Checked against a pattern, since the real clock time differs on each run; the hour runs up
    // to 29 in the pattern, so only the shape is pinned.
    EXPECT_TRUE(std::regex_match(time.text, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]"))) << time.text;
}

// The evaluator takes its regional formats at construction. STRDATE follows the short date format
// with "." between the parts, STRTIME follows "h:nn" with ".", and TIMEVALUE then accepts only "."
// as its separator, so "6:30" fails with 10.
TEST(ExpressionDateFunctions, RegionalFormatsAreUsed) {
    ExpressionFormats formats;
    formats.shortDateFormat = "d/m/yyyy";
    formats.dateSeparator = ".";
    formats.longTimeFormat = "h:nn";
    formats.timeSeparator = ".";
    TVyhodnocovac e(formats);
    EXPECT_EQ(Evaluate(e, "STRDATE(39479)").text, "1.2.2008");
    EXPECT_EQ(Evaluate(e, "STRTIME(0.75)").text, "18.00");
    EXPECT_NEAR(Evaluate(e, "TIMEVALUE(\"6.30\")").number, 0.25 + 1.0 / 48, 1e-12);
    EXPECT_EQ(Evaluate(e, "TIMEVALUE(\"6:30\")").error, 10);
}

} // namespace
