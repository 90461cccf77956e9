// General-format writing and strict reading of calculator numbers.
#include "CalcNumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace rozpisky {

namespace {

// Smallest magnitude still written in fixed-point notation.
constexpr double kSmallestFixed = 0.00001;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string CalcNumberText::format(double value, int digits, char decimalSeparator) {
    // Infinity and NaN have no general-format text, so they throw rather than print.
    if (!std::isfinite(value))
        throw std::invalid_argument("CalcNumberText::format: the value is not a finite number");
    if (digits < 1)
        digits = 1;
    // Negative zero compares equal to 0.0 and also gives "0", without a minus sign.
    if (value == 0.0)
        return "0";

    // The exact decimal expansion of a double has at most 767 significant digits; rounding it by hand to
    // `digits` digits makes ties go away from zero, as every rounding of amounts in the system does.
    constexpr int kExactDigits = 780;
    char expansion[kExactDigits + 16];
    // %e prints the magnitude as one digit, a point, 780 more digits and an exponent such as
    // "e+05", which fits the buffer and leaves every digit of the double exact; the sign is added
    // at the end.
    std::snprintf(expansion, sizeof expansion, "%.*e", kExactDigits, std::fabs(value));
    std::string all;
    const char* p = expansion;
    // Collects the digits before the exponent, skipping the point; p stops on the 'e'.
    for (; *p != 'e'; ++p)
        if (isDigit(*p))
            all += *p;
    int exponent = std::atoi(p + 1);
    std::string mantissa = all.substr(0, std::min<size_t>(static_cast<size_t>(digits), all.size()));
    // Because the expansion is exact, the single next digit decides the rounding: 0.125 with 2
    // digits has "125", and the '5' rounds "12" up to "13", giving "0.13".
    if (static_cast<size_t>(digits) < all.size() && all[static_cast<size_t>(digits)] >= '5') {
        size_t i = mantissa.size();
        // A carry through nines: 99950 with 3 digits gives "999", which becomes "000" and then
        // "100", with the exponent raised from 4 to 5.
        while (i > 0 && mantissa[i - 1] == '9')
            mantissa[--i] = '0';
        if (i == 0) {
            mantissa.insert(mantissa.begin(), '1');
            mantissa.pop_back();
            ++exponent;
        } else {
            ++mantissa[i - 1];
        }
    }
    // Trailing zeros go but one digit always stays, so "100" becomes "1".
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string text = value < 0 ? "-" : "";
    // Fixed-point needs the integer part to fit in `digits` digits (exponent + 1 at most digits)
    // and a magnitude of at least 0.00001; this test uses the unrounded value.
    const bool fixed = exponent < digits && std::fabs(value) >= kSmallestFixed;
    if (fixed) {
        if (exponent < 0) {
            text += '0';
            text += decimalSeparator;
            // Exponent -3 gives two zeros after the separator: "0.00123".
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += mantissa;
        } else {
            // 1200 has mantissa "12" and exponent 3: four integer digits, padded to "1200"; 12.5
            // has "125" and exponent 1 and splits into "12.5".
            const size_t integerDigits = static_cast<size_t>(exponent) + 1;
            if (mantissa.size() <= integerDigits) {
                text += mantissa;
                text.append(integerDigits - mantissa.size(), '0');
            } else {
                text += mantissa.substr(0, integerDigits);
                text += decimalSeparator;
                text += mantissa.substr(integerDigits);
            }
        }
    } else {
        text += mantissa[0];
        if (mantissa.size() > 1) {
            text += decimalSeparator;
            text += mantissa.substr(1);
        }
        text += 'E';
        // std::to_string writes no plus sign and no leading zeros: "1.5E20", "1E-6".
        text += std::to_string(exponent);
    }
    return text;
}

double CalcNumberText::parse(std::string_view text, char decimalSeparator) {
    // Declared to return double only so that `return fail();` fits the function's return type; it
    // always throws.
    const auto fail = [&]() -> double {
        throw std::invalid_argument("\"" + std::string(text) + "\" is not a valid number");
    };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    // Rebuild the number in the C locale's notation, checking its shape on the way.
    std::string plain;
    size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    int mantissaDigits = 0;
    while (i < end && isDigit(text[i])) {
        plain += text[i++];
        ++mantissaDigits;
    }
    // Only the given separator is accepted; with ',' as separator "1.5" stops at the '.' and fails
    // the end check below.
    if (i < end && text[i] == decimalSeparator) {
        plain += '.';
        ++i;
        while (i < end && isDigit(text[i])) {
            plain += text[i++];
            ++mantissaDigits;
        }
    }
    // Digits on both sides of the separator count together, so "5." and ".5" pass while "", "-"
    // and "." fail.
    if (mantissaDigits == 0)
        return fail();
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        int exponentDigits = 0;
        while (i < end && isDigit(text[i])) {
            plain += text[i++];
            ++exponentDigits;
        }
        // An exponent marker without digits, as in "1E" or "1E+", fails.
        if (exponentDigits == 0)
            return fail();
    }
    if (i != end)
        return fail();

    // from_chars reads independently of the process locale; it takes no plus sign.
    const char* first = plain.c_str();
    // from_chars reads a leading '-' but not '+', so a '+' is skipped here.
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(first, plain.c_str() + plain.size(), value);
    // A magnitude out of range, such as "1E400", reports an error and throws like any invalid
    // text.
    if (error != std::errc() || stop != plain.c_str() + plain.size())
        return fail();
    return value;
}

} // namespace rozpisky
