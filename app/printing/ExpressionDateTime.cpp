// Date-time numbers of the expression language: civil-calendar arithmetic, reading and formatting.
#include "ExpressionDateTime.h"

#include "ExpressionUtf8.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace rozpisky::expr {

namespace {

// Adding this to the day count from daysFromCivil, which counts from 1 January 1970, gives the
// date number; 1 January 2000 is day 10957 there and 36526 here.
constexpr long long kEpochOffset = 25569; // 1 January 1970 as a date number
constexpr double kFirstDay = -693593;     // 1 January 0001
constexpr double kLastDay = 2958465;      // 31 December 9999

// Day count of a proleptic Gregorian date relative to 1 January 1970, using 400-year eras of
// 146097 days with years starting in March; 1 January 1970 traces to era 4, yoe 369, doy 306, doe
// 135080, and 4 * 146097 + 135080 - 719468 = 0.
long long daysFromCivil(long long y, long long m, long long d) {
    // January and February are counted as months 11 and 12 of the previous year, so a leap day is
    // always the last day of the year.
    y -= m <= 2;
    // Rounds the division toward minus infinity so negative years fall into the correct era.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Day of the year counted from 1 March; (153 * k + 2) / 5 is the number of days before the
    // k-th month of such a year.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970.
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: splits a day count relative to 1 January 1970 into year, month and
// day.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Year within the era; the subtractions remove the leap days at every 4th, 100th and 400th
    // year.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the civil year after the March-based one.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The month must be 1..12, because it indexes the table. EncodeDate checks it before calling. 1900
// is not a leap year; 2000 is.
int daysInMonth(long long year, long long month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Time of day of a date-time number in milliseconds (the fraction, sign ignored).
long long timeMillis(double value) {
    // The fraction is taken without its sign, so -1.25 and 1.25 both give 6:00.
    double fraction = std::fabs(value - std::trunc(value));
    auto ms = static_cast<long long>(std::llround(fraction * 86400000.0));
    // A fraction just below 1 can round to a full day; clamping keeps the hour below 24.
    return ms >= 86400000 ? 86399999 : ms;
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

bool EncodeDate(long long year, long long month, long long day, double& serial) {
    // The day test runs only after the month has passed the range check, because the || stops
    // early, so daysInMonth never gets a bad month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    serial = static_cast<double>(daysFromCivil(year, month, day) + kEpochOffset);
    return true;
}

bool DecodeDate(double serial, int& year, int& month, int& day) {
    double whole = std::trunc(serial);
    // Written as a negated test so that NaN is rejected too; all three fields are then 0.
    if (!(whole >= kFirstDay && whole <= kLastDay)) {
        year = month = day = 0;
        return false;
    }
    civilFromDays(static_cast<long long>(whole) - kEpochOffset, year, month, day);
    return true;
}

int WeekDay(double serial) {
    double whole = std::trunc(serial);
    // NaN and magnitudes too large for long long give 0 instead of an overflowing cast.
    if (!(std::fabs(whole) < 1e15))
        return 0;
    // Example: 36526 (1 January 2000) gives (36526 + 6) % 7 = 6, Saturday; negative dates are
    // corrected to 0..6 below.
    long long r = (static_cast<long long>(whole) + 6) % 7; // date number 0 was a Saturday
    return static_cast<int>(r < 0 ? r + 7 : r);
}

double ReadDate(std::string_view text) {
    size_t pos = 0;
    // One number: blanks before its first significant digit are skipped; reading stops once the value
    // exceeds 2078; the character after it is consumed as the separator. `ended` when nothing followed.
    auto number = [&](bool& ended) {
        // A '0' digit leaves value at 0, so blanks after leading zeros are still skipped.
        long value = 0;
        while (pos < text.size()) {
            char c = text[pos];
            if (c == ' ' && value == 0) {
                ++pos;
            } else if (c >= '0' && c <= '9' && value <= 2078) {
                value = value * 10 + (c - '0');
                ++pos;
            } else {
                break;
            }
        }
        ended = pos >= text.size();
        // Any non-digit, including a multi-byte UTF-8 character, is taken whole as the separator.
        if (!ended)
            pos += CharLength(text, pos);
        return value;
    };
    bool ended = false;
    // For "1.2.08" this reads day 1, month 2 and year 8, which becomes 2008.
    long day = number(ended);
    if (day == 0 || day >= 32 || ended)
        return 0;
    long month = number(ended);
    if (month == 0 || month >= 13 || ended)
        return 0;
    // The year may be missing ("1.2." gives 0 and so 2000). Two-digit years pivot at 50: 49
    // becomes 2049 and 50 becomes 1950.
    long year = number(ended);
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    double serial = 0;
    // A year above 9999 or a day beyond the month's end lands here and throws instead of returning
    // 0.
    if (!EncodeDate(year, month, day, serial))
        throw std::runtime_error("not a valid date");
    return serial;
}

bool ReadTime(std::string_view text, const ExpressionFormats& formats, double& time) {
    size_t pos = 0;
    auto blanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    auto digits = [&](long& value) {
        size_t start = pos;
        value = 0;
        // At most nine digits per field, so a long value cannot overflow.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 9)
            value = value * 10 + (text[pos++] - '0');
        return pos > start;
    };
    auto separator = [&] {
        // An empty regional separator falls back to ":".
        const std::string& sep = formats.timeSeparator.empty() ? std::string(":") : formats.timeSeparator;
        if (text.substr(pos, sep.size()) != sep)
            return false;
        pos += sep.size();
        return true;
    };
    long h = 0, m = 0, s = 0, ms = 0;
    blanks();
    // Hours and minutes are required. Seconds are optional, and milliseconds may follow only after
    // seconds, with ".".
    if (!digits(h) || !separator() || !digits(m))
        return false;
    if (separator()) {
        if (!digits(s))
            return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            if (!digits(ms) || ms > 999)
                return false;
        }
    }
    blanks();
    // Only trailing blanks may follow. "7:05:30.250" gives 25530250 / 86400000, about 0.2955.
    if (pos != text.size() || h > 23 || m > 59 || s > 59)
        return false;
    time = (h * 3600000.0 + m * 60000.0 + s * 1000.0 + ms) / 86400000.0;
    return true;
}

std::string FormatDateTime(std::string_view format, double value, const ExpressionFormats& formats) {
    int year = 0, month = 0, day = 0;
    // Outside years 1..9999 the date fields stay 0, while the time is still formatted.
    DecodeDate(value, year, month, day);
    const long long ms = timeMillis(value);
    const int hour = static_cast<int>(ms / 3600000);
    const int minute = static_cast<int>(ms / 60000 % 60);
    const int second = static_cast<int>(ms / 1000 % 60);
    const int milli = static_cast<int>(ms % 1000);
    std::string out;
    bool afterHour = false;
    size_t i = 0;
    // Consumes up to `max` copies of the letter in either case (| 0x20 lowercases ASCII letters);
    // "ddd" is read as "dd" and then "d".
    auto run = [&](char letter, size_t max) {
        size_t n = 0;
        while (i + n < format.size() && n < max && (format[i + n] | 0x20) == letter)
            ++n;
        i += n;
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lower = static_cast<char>(c | 0x20);
        // The quotes themselves are dropped; an unclosed quote copies the rest of the format.
        if (c == '"' || c == '\'') {
            size_t close = format.find(c, i + 1);
            size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? format.size() : close + 1;
        } else if (c == '/') {
            out += formats.dateSeparator;
            ++i;
        } else if (c == ':') {
            out += formats.timeSeparator;
            ++i;
        } else if (lower == 'd') {
            out += run('d', 2) == 1 ? std::to_string(day) : twoDigits(day);
            afterHour = false;
        } else if (lower == 'm') {
            size_t n = run('m', 2);
            // afterHour survives separators and literal text, so in "hh:mm" the mm gives minutes;
            // any other letter token clears it.
            int v = afterHour ? minute : month;
            out += n == 1 ? std::to_string(v) : twoDigits(v);
            afterHour = false;
        } else if (lower == 'y') {
            size_t n = run('y', 4);
            // "y" and "yy" give two digits; "yyy" and "yyyy" give four.
            if (n <= 2) {
                out += twoDigits(year % 100);
            } else {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%04d", year);
                out += buf;
            }
            afterHour = false;
        } else if (lower == 'h') {
            out += run('h', 2) == 1 ? std::to_string(hour) : twoDigits(hour);
            afterHour = true;
        } else if (lower == 'n') {
            out += run('n', 2) == 1 ? std::to_string(minute) : twoDigits(minute);
            afterHour = false;
        } else if (lower == 's') {
            out += run('s', 2) == 1 ? std::to_string(second) : twoDigits(second);
            afterHour = false;
        } else if (lower == 'z') {
            // Only "zzz" pads to three digits; "z" and "zz" write the bare count.
            if (run('z', 3) == 3) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%03d", milli);
                out += buf;
            } else {
                out += std::to_string(milli);
            }
            afterHour = false;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

double CurrentDateTime() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    // POSIX localtime_r converts to local calendar fields.
    localtime_r(&t, &local);
    double serial = 0;
    EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, serial);
    // The sub-second part is taken from the system clock, because the local fields have
    // whole-second resolution.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return serial + (local.tm_hour * 3600000.0 + local.tm_min * 60000.0 + local.tm_sec * 1000.0 + ms) / 86400000.0;
}

} // namespace rozpisky::expr
