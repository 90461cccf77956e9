// Number helpers shared by every subsystem: rounding to a step, left padding, reading and writing numbers.
#pragma once

#include "platform/FormatSettings.h"

#include <optional>
#include <string>

namespace rozpisky {

// Rounds half away from zero to a multiple of step. A step whose absolute value is below 1e-10 counts as 1.
// For 0 < x < 1e20 the result is trunc(x / step + 0.5) * step; for any other x above -1e20 it is
// trunc(x / step - 0.5) * step; for x at or below -1e20 it is 0.
double Zaokrouhli(double x, double step);

// Puts fill in front of text until it is width characters long (UTF-8 characters are counted, not bytes).
// A text already that long or longer is returned unchanged.
std::string DoplnZleva(const std::string& text, char fill, int width);

// Reads a whole text as a decimal integer of 32 bits: optional leading blanks, an optional sign, digits
// and nothing after them. Anything else (empty, trailing characters, out of range) gives nullopt.
std::optional<int> parseInteger(const std::string& text);
// parseInteger, or fallback when the text is not a number.
int parseIntegerOr(const std::string& text, int fallback);

// Reads a whole text as a decimal number written with fs.decimalSeparator: optional leading and trailing
// blanks, an optional sign, digits with at most one decimal separator, an optional exponent (E or e, sign,
// digits). Thousands separators are not accepted. Anything else gives nullopt.
std::optional<double> parseDecimal(const std::string& text, const FormatSettings& fs);

// The general number format: the shortest text with up to 15 significant digits, no trailing zeros, no
// thousands separator, fs.decimalSeparator; very large or small values in the form 1.5E20 / 1E-5.
std::string FloatToStrGeneral(double value, const FormatSettings& fs);

// A fixed number of decimals, optionally with thousands grouping by fs.thousandSeparator.
std::string FloatToStrFixed(double value, int decimals, const FormatSettings& fs, bool thousands = false);

// Formats by a picture: sections "positive;negative;zero"; "0" a digit always shown, "#" a digit shown when
// significant, the first "." the decimal separator, a "," among the integer placeholders turns on thousands
// grouping, text in quotes and any other character is copied where it stands (inside the integer digits
// only once a digit stands before it, so "### ##0.00" gives "5.00" and "1 234.50").
std::string FormatFloat(const std::string& pattern, double value, const FormatSettings& fs);

} // namespace rozpisky
