// Number-to-text and text-to-number conversions of the calculator display, with the device's decimal separator.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky {

// The calculator shows numbers in the general format: the shortest text of the value rounded to a number of
// significant digits, fixed-point while the integer part has no more digits than that and the magnitude is at
// least 0.00001, scientific otherwise ("1.5E20", "1E-6": no plus sign, no leading zeros in the exponent).
// Rounding goes half away from zero. Trailing zeros and a bare decimal separator are dropped. The decimal separator is
// one character.
class CalcNumberText {
public:
    // Formats a finite value with `digits` significant digits (at least 1). Zero, also negative zero, is "0".
    // Non-finite values have no general-format text: std::invalid_argument.
    static std::string format(double value, int digits, char decimalSeparator);

    // Reads a number written with the given decimal separator: optional surrounding blanks, an optional sign,
    // digits with at most one separator (digits may be missing on one side of it: "5." and ".5" are numbers),
    // an optional exponent "E"/"e" with an optional sign and at least one digit. Anything else, an empty text
    // included, throws std::invalid_argument naming the text; a magnitude a double cannot hold throws as well.
    static double parse(std::string_view text, char decimalSeparator);
};

} // namespace rozpisky
