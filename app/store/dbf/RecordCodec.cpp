// Encodes and decodes the field values of dBase records.
#include "RecordCodec.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace rozpisky::dbf::codec {

namespace {

// Days from 1970-01-01 to 1899-12-30.
constexpr long kEpochShift = 25569;

// Both space and NUL count as padding.
bool isBlank(char c) {
    return c == ' ' || c == '\0';
}

} // namespace

// Example (1970, 1, 1): y 1969, era 4, yoe 369, doy 306, doe 135080; 4 × 146097 + 135080 − 719468
// is 0, and the shift gives 25569.
long daysFromCivil(int year, int month, int day) {
    // Civil-to-days over 400-year eras, counted from 1970-01-01, then shifted to 1899-12-30.
    const long y = year - (month <= 2 ? 1 : 0);
    // Rounds the era down for negative years, where C++ division rounds toward zero.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Months are counted from March, so a leap day falls at the end of the counted year.
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + kEpochShift;
}

// The inverse of daysFromCivil: 25569 gives year 1970, month 1, day 1.
void civilFromDays(long days, int& year, int& month, int& day) {
    const long z = days - kEpochShift + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

void putText(char* field, int width, std::string_view text) {
    // Example: "aé" (é is 2 bytes) in width 2 gives n 2; text[2] is a continuation byte, so n
    // drops to 1 and the field holds "a ".
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width));
    if (n < text.size()) // do not split a UTF-8 sequence: back off over continuation bytes
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', static_cast<std::size_t>(width) - n);
}

// Only trailing spaces and NULs are dropped; leading ones are kept.
std::string getText(const char* field, int width) {
    int n = width;
    while (n > 0 && isBlank(field[n - 1]))
        --n;
    return std::string(field, static_cast<std::size_t>(n));
}

// The text is returned even when it is too wide, with `fits` false; a non-finite value or a failed
// conversion returns "".
std::string formatNumber(double value, int width, int decimals, bool& fits) {
    fits = false;
    if (!std::isfinite(value))
        return {};
    // Half away from zero at the last decimal (12.25 in one decimal is 12.3); beyond 1e15 the value is whole.
    if (std::fabs(value) < 1e15) {
        const double scale = std::pow(10.0, decimals);
        value = std::round(value * scale) / scale;
    }
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return {};
    std::string text(buf, r.ptr);
    // Example: −0.004 with 2 decimals rounds to −0.0, is written "-0.00", and leaves as "0.00".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1); // "-0.00" is written as "0.00"
    fits = text.size() <= static_cast<std::size_t>(width);
    return text;
}

// The number is right-aligned. Example: 123.456 in width 8 with 2 decimals gives "  123.46". A
// number that does not fit leaves the field untouched and returns false.
bool putNumber(char* field, int width, int decimals, double value) {
    bool fits = false;
    std::string text = formatNumber(value, width, decimals, fits);
    if (!fits)
        return false;
    const std::size_t pad = static_cast<std::size_t>(width) - text.size();
    std::memset(field, ' ', pad);
    std::memcpy(field + pad, text.data(), text.size());
    return true;
}

double getNumber(const char* field, int width) {
    const char* b = field;
    const char* e = field + width;
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    // A leading '+' is skipped because from_chars does not accept one.
    if (b < e && *b == '+')
        ++b;
    double v = 0;
    auto r = std::from_chars(b, e, v, std::chars_format::fixed);
    // A blank field, unparsable text or a non-finite result reads as 0.
    if (r.ec != std::errc() || !std::isfinite(v))
        return 0;
    return v;
}

void putLogical(char* field, bool value) {
    field[0] = value ? 'T' : 'F';
}

bool getLogical(const char* field) {
    const char c = field[0];
    // Only T, t, Y and y read as true; a blank or any other byte reads as false.
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

void putDate(char* field, double dateTime) {
    std::memset(field, ' ', 8);
    // Zero, non-finite values and values beyond 3.0e6 days leave the date blank, as do years
    // outside 1 to 9999.
    if (!std::isfinite(dateTime) || dateTime == 0 || std::fabs(dateTime) > 3.0e6)
        return;
    int y = 0, m = 0, d = 0;
    // floor drops the time of day; a negative fraction goes to the earlier day.
    civilFromDays(static_cast<long>(std::floor(dateTime)), y, m, d);
    if (y < 1 || y > 9999)
        return;
    char buf[9];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
    std::memcpy(field, buf, 8);
}

double getDate(const char* field) {
    int parts[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    int at = 0;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < widths[p]; ++i, ++at) {
            const char c = field[at];
            // Any non-digit, such as a blank date, reads as 0.
            if (c < '0' || c > '9')
                return 0;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31)
        return 0;
    // Only the month and the day's 1 to 31 range are checked before converting.
    return static_cast<double>(daysFromCivil(parts[0], parts[1], parts[2]));
}

void putMemoBlock(char* field, std::uint32_t block) {
    // The number is right-aligned in 10 bytes: block 37 gives 8 spaces then "37"; block 0 leaves
    // all blanks.
    std::memset(field, ' ', 10);
    if (block == 0)
        return;
    char buf[16];
    const int n = std::snprintf(buf, sizeof buf, "%u", block);
    std::memcpy(field + 10 - n, buf, static_cast<std::size_t>(n));
}

// Spaces and NULs are skipped. Any other non-digit, an all-blank field or a value above 32 bits
// gives 0. Ten digits always fit in the 64-bit sum.
std::uint32_t getMemoBlock(const char* field) {
    std::uint64_t v = 0;
    bool any = false;
    for (int i = 0; i < 10; ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9') {
            v = v * 10 + static_cast<std::uint64_t>(c - '0');
            any = true;
        } else if (!isBlank(c)) {
            return 0;
        }
    }
    return any && v <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(v) : 0;
}

} // namespace rozpisky::dbf::codec
