// Turning numbers into text the way the expression language and the templates print them.
#pragma once

#include <string>

namespace rozpisky::expr {

// Decimal exponent of v in normalised exponent notation with 15 significant digits (0 for zero).
int DecimalExponent(double v);

// Fixed notation with `decimals` digits after "." (none and no "." when 0), no padding. The value is first
// taken to 15 significant digits and then rounded half away from zero at the last decimal, so 2.675 with 2
// decimals is "2.68" as a person expects. A result that is all zeros has no minus sign.
std::string FormatFixed(double v, int decimals);

// Exponent notation: 15 significant digits, "E", sign and a four-digit exponent ("1.50000000000000E+0020").
std::string FormatExponent(double v);

// Number-to-text at width w, the language's one conversion of a number to a text (STRNUM, every implicit
// conversion, template substitutions). Uses "." internally; `separator` replaces it in the result.
std::string NumberToText(double v, int width, char separator = '.');

// The implicit conversion inside expressions: width 20, leading blanks removed (1.5 -> "1.5", 1/3 -> "0.33333").
std::string NumberToTrimmedText(double v, char separator = '.');

// Tolerant equality of the language: |a-b| < 0.0001 when |a| > 100000, < 1E-8 when 1 < |a| <= 100000,
// < 1E-12 otherwise.
bool TolerantEqual(double a, double b);

} // namespace rozpisky::expr
