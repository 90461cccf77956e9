// Date-time numbers: days since 30 December 1899 with the time of day as the fraction, and their text forms.
#pragma once

#include "platform/FormatSettings.h"

#include <optional>
#include <string>

namespace rozpisky {

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateTimeParts&) const = default;
};

// Day number of a calendar date (proleptic Gregorian): 0 = 30.12.1899, 1 = 31.12.1899, 2 = 1.1.1900.
// Throws std::invalid_argument for a month outside 1..12, a day outside the month or a year outside 1..9999.
double EncodeDate(int year, int month, int day);
// Fraction of a day; throws std::invalid_argument for hour > 23, minute > 59, second > 59, ms > 999.
double EncodeTime(int hour, int minute, int second, int millisecond = 0);
// Splits a date-time number. For a negative number the whole part is the day and the fraction's absolute
// value the time of day (-1.25 is 29.12.1899 6:00). The time is rounded to the millisecond.
DateTimeParts DecodeDateTime(double value);
// The current local date and time as a date-time number.
double Now();

// Formats by a picture pattern: d dd (day), m mm (month; minutes right after h/hh), yy yyyy, h hh, n nn,
// s ss, z zzz (milliseconds), ampm / am/pm, "/" = date separator, ":" = time separator, text in single or
// double quotes literally; any other character is copied.
std::string FormatDateTime(const std::string& pattern, double value, const FormatSettings& fs);
// Reads a date written in the short date format of fs: day, month and year in the order of the pattern,
// separated by fs.dateSeparator, blanks around the text allowed. A year of one or two digits is taken
// within 50 years before or after the current year's century window (with the current year 2026, 76 is
// 1976 and 75 is 2075); a text of two numbers is a day and month of the current year. Anything else,
// including a date that does not exist, gives nullopt.
std::optional<double> StrToDate(const std::string& text, const FormatSettings& fs);

// The short date, the long time, and the date with the time appended after a blank unless it is midnight.
std::string DateToStr(double value, const FormatSettings& fs);
std::string TimeToStr(double value, const FormatSettings& fs);
std::string DateTimeToStr(double value, const FormatSettings& fs);

} // namespace rozpisky
