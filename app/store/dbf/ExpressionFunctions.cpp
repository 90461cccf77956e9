// The built-in functions of the dBase expression language, as plain functions over values.
#include "store/dbf/ExpressionFunctions.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace rozpisky::dbf {

namespace {

// number with exactly `decimals` places after rounding half away from zero; "" when not finite.
std::string fixed(double number, int decimals) {
    if (!std::isfinite(number))
        return {};
    const double scale = std::pow(10.0, decimals);
    double rounded = number;
    // Beyond 2^53 a double has no fraction left to round; scaling would only lose digits.
    if (std::fabs(number * scale) < 9007199254740992.0)
        rounded = std::round(number * scale) / scale;
    char buffer[400]; // the largest double has 309 digits before the point, decimals are at most ~20
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer)
        return {};
    std::string text(buffer, static_cast<std::size_t>(length));
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // a value that rounds to zero prints without sign
    return text;
}

} // namespace

std::string formatStr(double number, int width, int decimals) {
    const std::size_t w = static_cast<std::size_t>(width);
    for (int d = decimals; d >= 0; --d) {
        const std::string text = fixed(number, d);
        if (text.empty())
            break;
        if (text.size() <= w)
            return std::string(w - text.size(), ' ') + text;
    }
    return std::string(w, '*');
}

double valueOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    std::string digits(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') {
        const std::size_t point = i++;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        digits = (digits.empty() ? std::string("0") : digits) + std::string(text.substr(point, i - point));
    }
    if (digits.empty())
        return 0;
    const double value = decimalValue(digits);
    return negative ? -value : value;
}

double decimalValue(std::string_view digits) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Too large when a digit before the point is not 0, else too small.
        const std::string_view whole = digits.substr(0, digits.find('.'));
        return whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
    }
    return error == std::errc() ? value : 0.0;
}

std::string dateToDtos(double days) {
    // Days since 30 December 1899 of 1 January 0001 and of 31 December 9999.
    if (!std::isfinite(days) || days < -693593.0 || days >= 2958466.0)
        return std::string(8, ' ');
    // Civil date from a day count (days since 1 March 0000 based era arithmetic, proleptic Gregorian).
    long long z = static_cast<long long>(std::floor(days)) - 25569 + 719468; // days since 0000-03-01
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long year = yearOfEra + era * 400;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2)
        ++year;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04lld%02lld%02lld", year, month, day);
    return buffer;
}

std::string_view trimRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

} // namespace rozpisky::dbf
