// The helpers every subsystem shares: rounding to a step, left padding, date-time numbers, regional settings
// and the number formats built on them.
#include "platform/DateTimeNumber.h"
#include "platform/FormatSettings.h"
#include "platform/NumberText.h"
#include "platform/TextCase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace rozpisky;

// Worked: 1.26 / 0.5 = 2.52 rounds to 3, times 0.5 gives 1.5. 7 / 5 = 1.4 rounds to 1, giving 5,
// while 7.5 / 5 = 1.5 rounds away from zero to 2, giving 10.
TEST(Zaokrouhli, RoundsHalfAwayFromZeroToTheStep) {
    struct Case {
        double x, step, expected;
    } cases[] = {
        {2.5, 1, 3},      {-2.5, 1, -3},    {2.49, 1, 2},       {-2.49, 1, -2},        {0, 1, 0},
        {1.26, 0.5, 1.5}, {1.24, 0.5, 1.0}, {-1.26, 0.5, -1.5}, {12.345, 0.01, 12.35}, {7, 5, 5},
        {7.5, 5, 10},     {2.5, 1e-11, 3}, // a step below 1e-10 counts as 1
        {2.4, -1e-11, 2}, {-1e20, 1, 0},   // at or below -1e20 the result is 0
        {-5e20, 0.01, 0},
    };
    // The 1e-9 tolerance absorbs binary error, since steps such as 0.01 are not exact in a double.
    for (const auto& c : cases)
        EXPECT_NEAR(Zaokrouhli(c.x, c.step), c.expected, 1e-9) << c.x << " step " << c.step;
}

// trunc(1e20 - 0.5) equals 1e20 because 0.5 is far below the spacing of doubles near 1e20. -1e19
// lies above the -1e20 cut-off and is already a whole multiple of 1.
TEST(Zaokrouhli, LargePositiveValuesTakeTheLowerBranch) {
    // At 1e20 and above the "other x" formula applies: trunc(x / step - 0.5) * step.
    EXPECT_DOUBLE_EQ(Zaokrouhli(1e20, 1), std::trunc(1e20 - 0.5));
    EXPECT_DOUBLE_EQ(Zaokrouhli(-1e19, 1), -1e19);
}

// The width counts characters, not bytes. A string already at or over the width comes back
// unchanged, and width 0 adds nothing.
TEST(DoplnZleva, PadsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(DoplnZleva("5", '0', 3), "005");
    EXPECT_EQ(DoplnZleva("1234", '0', 3), "1234");
    EXPECT_EQ(DoplnZleva("", ' ', 2), "  ");
    EXPECT_EQ(DoplnZleva("12", ' ', 0), "12");
    EXPECT_EQ(DoplnZleva("\xC3\xA9", ' ', 3), "  \xC3\xA9"); // "é" counts as one character
}

// Day 0 is 30 December 1899, so 1 January 1900 is day 2, and 6:00 is a quarter of a day.
// Impossible dates, month 13 and hour 24 throw invalid_argument.
TEST(DateTimeNumber, DaysSince30December1899) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_DOUBLE_EQ(EncodeDate(2015, 3, 5), 42068);
    EXPECT_DOUBLE_EQ(EncodeDate(2024, 2, 29), 45351);
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0), 0.25);
    EXPECT_EQ(DecodeDateTime(42068 + EncodeTime(9, 5, 33)), (DateTimeParts{2015, 3, 5, 9, 5, 33, 0}));
    // For a negative number the fraction counts forward as a time of day: -1.25 is day -1 (29
    // December) at 6:00. A value a hair below midnight decodes as the next day at 0:00.
    EXPECT_EQ(DecodeDateTime(-1.25), (DateTimeParts{1899, 12, 29, 6, 0, 0, 0}));
    EXPECT_EQ(DecodeDateTime(EncodeDate(2000, 12, 31) + 0.99999999999), (DateTimeParts{2001, 1, 1, 0, 0, 0, 0}));
    EXPECT_THROW(EncodeDate(2015, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeDate(2015, 13, 1), std::invalid_argument);
    EXPECT_THROW(EncodeTime(24, 0, 0), std::invalid_argument);
}

// The '/' and ':' in a pattern are replaced by the settings' separators, so "h:nn:ss" gives
// "9.05.03" with "." as the time separator. Quoted text is copied as it stands, and ampm switches
// to 12 hours with AM/PM.
TEST(DateTimeNumber, FormatsByPatternWithTheSettingsSeparators) {
    FormatSettings fs;
    fs.dateSeparator = "/";
    fs.timeSeparator = ".";
    const double t = EncodeDate(2015, 3, 5) + EncodeTime(9, 5, 3);
    EXPECT_EQ(FormatDateTime("dd/mm/yy", t, fs), "05/03/15");
    EXPECT_EQ(FormatDateTime("d/m/yyyy", t, fs), "5/3/2015");
    EXPECT_EQ(FormatDateTime("h:nn:ss", t, fs), "9.05.03");
    EXPECT_EQ(FormatDateTime("hh:mm", t, fs), "09.05"); // m right after an hour is the minute
    EXPECT_EQ(FormatDateTime("'Datum' d.m.", t, fs), "Datum 5.3.");
    EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeTime(15, 30, 0), fs), "3.30 PM");
    // DateTimeToStr uses shortDateFormat and adds longTimeFormat only when the time part is not
    // zero, as the midnight value shows.
    fs.shortDateFormat = "dd/mm/yy";
    fs.longTimeFormat = "hh:nn:ss";
    EXPECT_EQ(DateTimeToStr(EncodeDate(2015, 3, 5), fs), "05/03/15");
    EXPECT_EQ(DateTimeToStr(t, fs), "05/03/15 09.05.03");
}

// An unknown locale name gives exactly the settings of "C", compared whole. hourLeadingZero is
// true for hh:nn:ss and false for h:nn:ss.
TEST(FormatSettings, ReadFromALocaleWithTheCLocaleAsFallback) {
    const FormatSettings c = FormatSettings::fromLocale("C");
    EXPECT_EQ(c.decimalSeparator, ".");
    EXPECT_EQ(c.shortDateFormat, "mm/dd/yy");
    EXPECT_EQ(c.dateSeparator, "/");
    EXPECT_EQ(c.longTimeFormat, "hh:nn:ss");
    EXPECT_EQ(c.timeSeparator, ":");
    EXPECT_TRUE(c.hourLeadingZero());
    EXPECT_EQ(FormatSettings::fromLocale("xx_NOWHERE.UTF-8"), c);

    FormatSettings fs;
    fs.longTimeFormat = "h:nn:ss";
    EXPECT_FALSE(fs.hourLeadingZero());
}

// Leading blanks and one sign are accepted, but trailing blanks, any other extra character and
// values beyond int are refused; 2147483647 is the largest accepted.
TEST(NumberText, ReadsIntegersAndDecimalsWhole) {
    struct IntCase {
        const char* text;
        std::optional<int> expected;
    } ints[] = {{"42", 42},
                {"-7", -7},
                {"+7", 7},
                {"  12", 12},
                {"12 ", std::nullopt},
                {"", std::nullopt},
                {"abc", std::nullopt},
                {"1x", std::nullopt},
                {"+-1", std::nullopt},
                {"99999999999", std::nullopt},
                {"2147483647", 2147483647}};
    for (const auto& c : ints)
        EXPECT_EQ(parseInteger(c.text), c.expected) << '"' << c.text << '"';
    // parseIntegerOr returns its fallback when the text does not read as an integer.
    EXPECT_EQ(parseIntegerOr("x", 28), 28);

    FormatSettings comma;
    comma.decimalSeparator = ",";
    // Only the settings' decimal separator is taken ("0.5" fails with ","). Blanks around the
    // number and an exponent are allowed, but a blank inside it and a lone separator are not; a
    // default FormatSettings reads ".".
    EXPECT_EQ(parseDecimal("0,5", comma), 0.5);
    EXPECT_EQ(parseDecimal(" -1,25 ", comma), -1.25);
    EXPECT_EQ(parseDecimal("0.5", comma), std::nullopt);
    EXPECT_EQ(parseDecimal("1e3", comma), 1000.0);
    EXPECT_EQ(parseDecimal("1 000", comma), std::nullopt);
    EXPECT_EQ(parseDecimal(",", comma), std::nullopt);
    EXPECT_EQ(parseDecimal("0.5", FormatSettings{}), 0.5);
}

// The general form prints the shortest text, so 0.1 + 0.2 shows as 0,3, and it switches to
// exponent form for 1e20 and 1e-5. With true, the fixed form groups thousands, and -0.001 rounded
// to two places loses its minus sign.
TEST(NumberText, GeneralFixedAndPictureFormats) {
    FormatSettings fs;
    fs.decimalSeparator = ",";
    fs.thousandSeparator = " ";
    EXPECT_EQ(FloatToStrGeneral(1.5, fs), "1,5");
    EXPECT_EQ(FloatToStrGeneral(0.1 + 0.2, fs), "0,3");
    EXPECT_EQ(FloatToStrGeneral(100, fs), "100");
    EXPECT_EQ(FloatToStrGeneral(1e20, fs), "1E20");
    EXPECT_EQ(FloatToStrGeneral(0.00001, fs), "1E-5");
    EXPECT_EQ(FloatToStrFixed(1234.567, 2, fs, true), "1 234,57");
    EXPECT_EQ(FloatToStrFixed(-0.001, 2, fs), "0,00");

    // In patterns '.' and ',' stand for the settings' decimal and grouping separators, while a
    // blank is copied at its place. Thus "#,##0.00" groups every three digits but "### ##0.00" has
    // one blank only. The three-section form is positive;negative;zero, and the negative section
    // prints no minus sign of its own.
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"### ##0.00", 5, "5,00"},
        {"### ##0.00", 1234.5, "1 234,50"},
        {"### ##0.00", -1234.5, "-1 234,50"},
        {"### ##0.00", 1234567.891, "1234 567,89"}, // surplus digits stand at the leftmost placeholder
        {"# ### ##0.00", 1234567.891, "1 234 567,89"},
        {"#,##0.00", 1234.5, "1 234,50"},
        {"0.##", 2.5, "2,5"},
        {"0.##", 2, "2"},
        {"000", 7, "007"},
        {"0.00 Kc", 3, "3,00 Kc"},
        {"0.00;(0.00);nula", -2, "(2,00)"},
        {"0.00;(0.00);nula", 0, "nula"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value, fs), c.expected) << c.pattern << " " << c.value;
}

// Upper-casing covers multibyte letters; equalsNoCase compares whole strings, so a longer one
// never matches. trimmed strips blanks, tabs, CR and LF from both ends only.
TEST(TextCase, UpperCasesCzechLettersAndComparesWithoutCase) {
    EXPECT_EQ(upperCase("Abc s.r.o."), "ABC S.R.O.");
    EXPECT_EQ(upperCase("\xC5\xBE"
                        "atec \xC4\x8D"
                        "e\xC5\x99"
                        "ovan\xC3\xA1"), // "žatec čeřovaná"
              "\xC5\xBD"
              "ATEC \xC4\x8C"
              "E\xC5\x98"
              "OVAN\xC3\x81");
    EXPECT_TRUE(equalsNoCase("PocetKopiiDokladu", "POCETKOPIIDOKLADU"));
    EXPECT_FALSE(equalsNoCase("Jmeno", "Jmeno2"));
    EXPECT_EQ(trimmed(" \t x y \r\n"), "x y");
}

// Field order comes from shortDateFormat and the separator from dateSeparator, so "mm/dd/yyyy"
// with "-" reads "03-05-2015". Days and months take one or two digits, and surrounding blanks are
// allowed.
TEST(DateTimeNumber, ReadsDatesInTheShortDateFormat) {
    FormatSettings fs;
    fs.shortDateFormat = "dd/mm/yy";
    fs.dateSeparator = "/";
    EXPECT_EQ(StrToDate("05/03/15", fs), EncodeDate(2015, 3, 5));
    EXPECT_EQ(StrToDate(" 5/3/2015 ", fs), EncodeDate(2015, 3, 5));
    EXPECT_EQ(StrToDate("31/12/99", fs), EncodeDate(1999, 12, 31)); // two-digit years: 50-year window
    EXPECT_EQ(StrToDate("29/02/24", fs), EncodeDate(2024, 2, 29));
    // Refused: empty text, impossible dates, a wrong separator, an extra or empty field,
    // non-digits and an overlong field.
    for (const char* bad : {"", "31/02/15", "00/00/00", "5.3.2015", "5/3/15/1", "a/3/15", "5//15", "12345/1/1"})
        EXPECT_EQ(StrToDate(bad, fs), std::nullopt) << bad;

    FormatSettings us;
    us.shortDateFormat = "mm/dd/yyyy";
    us.dateSeparator = "-";
    EXPECT_EQ(StrToDate("03-05-2015", us), EncodeDate(2015, 3, 5));
}
