// Date-time numbers of the expression language (days since 30 December 1899, time as the fraction):
// building, splitting, reading and formatting them.
#pragma once

#include "ExpressionFormats.h"

#include <string>
#include <string_view>

namespace rozpisky::expr {

// The date number of a calendar date in years 1..9999; false when the date does not exist.
bool EncodeDate(long long year, long long month, long long day, double& serial);

// The calendar date of a date number (its whole part, toward zero); false outside years 1..9999.
bool DecodeDate(double serial, int& year, int& month, int& day);

// Day of the week of a date number: 0 = Sunday ... 6 = Saturday.
int WeekDay(double serial);

// Reads day, month and year from a text such as "1.2.08" (any non-digit separates). Returns 0 when the day
// or month is out of range or the text ends after it; throws std::runtime_error for a date that does not
// exist (30.2.2020).
double ReadDate(std::string_view text);

// Reads a time of day "h:m[:s[.z]]" with the time separator of `formats`; false when it is none.
bool ReadTime(std::string_view text, const ExpressionFormats& formats, double& time);

// Formats a date-time number. Letters (any case): d dd, m mm (minutes right after an hour), yy yyyy,
// h hh, n nn, s ss, z zzz; "/" and ":" give the date and time separators; text in quotes is copied;
// anything else is copied as it is.
std::string FormatDateTime(std::string_view format, double value, const ExpressionFormats& formats);

// Now in local time: the date number with the time of day.
double CurrentDateTime();

} // namespace rozpisky::expr
