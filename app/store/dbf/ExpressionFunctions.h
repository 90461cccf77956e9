// The built-in functions of the dBase expression language, as plain functions over values.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky::dbf {

// Str(number, width, decimals): the number rounded half away from zero to `decimals` places, right-aligned in
// `width` characters with "." as the decimal point and "-" before a negative number (never "-0"). When it does
// not fit, fewer decimals are used (down to none, without the point); when even that does not fit, or the number
// is not finite, the result is `width` asterisks. Requires 1 <= width and 0 <= decimals.
std::string formatStr(double number, int width, int decimals);

// Val(text): the number that text begins with after leading blanks: an optional sign, digits, an optional point
// and digits ("12abc" -> 12, "-.5" -> -0.5); 0 when it begins with no number.
double valueOf(std::string_view text);

// Dtos(date): "YYYYMMDD" for a date given as days since 30 December 1899 (the fraction is ignored); eight blanks
// for a date outside the years 1 to 9999 or not finite.
std::string dateToDtos(double days);

// The value of an unsigned decimal numeral of digits with at most one point ("12", "0.5", "3.25"): HUGE_VAL when
// it is too large for a double, 0 when it is too small to tell from 0.
double decimalValue(std::string_view digits);

// The text without its trailing blanks (what Trim() and RTrim() return and what text comparison ignores).
std::string_view trimRight(std::string_view text);

} // namespace rozpisky::dbf
