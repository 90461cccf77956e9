// Conversions between calendar dates and date-time numbers, and their formatting.
#include "platform/DateTimeNumber.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace rozpisky {

namespace {

// Days from 1.1.1970 of a civil date (proleptic Gregorian), after H. Hinnant's public-domain algorithm.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // January and February count as the last months of the previous year. The leap day then ends
    // the counting year, so doy below needs no leap test.
    y -= m <= 2;
    // Floors the division for negative years: y = -1 gives era -1, not 0, which keeps yoe within
    // 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March 1 gives (0+2)/5 + 0 = 0, and January 1 gives (1530+2)/5 =
    // 306.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // Day of the 400-year era: 365 days per year, plus a leap day every fourth year, minus one
    // every hundredth.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of daysFromCivil: z is days from 1.1.1970, and the date comes back through the three
// references.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days counted up to doe before dividing by 365, so the last day of a leap
    // year still maps to that year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months from January on belong to the next counting year, so the year is one more.
    year = static_cast<int>(y + (month <= 2));
}

// EncodeDate(1970, 1, 1) is 0 + 25569; DecodeDateTime subtracts the offset again before
// civilFromDays.
constexpr long long kEpochOffset = 25569; // day number of 1.1.1970

bool isLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must already be 1..12, because the table is indexed without a check.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

std::string twoDigits(int v) {
    char buf[16];
    // Pads to at least two digits; 123 still prints as "123".
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// word must be lowercase. The text is lowered one character at a time, and running past its end
// counts as no match.
bool startsWithNoCase(const std::string& s, size_t pos, const char* word) {
    for (size_t k = 0; word[k]; ++k)
        if (pos + k >= s.size() || std::tolower(static_cast<unsigned char>(s[pos + k])) != word[k])
            return false;
    return true;
}

} // namespace

double EncodeDate(int year, int month, int day) {
    // The month is tested first, and || stops at the first true test, so daysInMonth only ever
    // gets a month of 1..12.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        throw std::invalid_argument("invalid date " + std::to_string(day) + "." + std::to_string(month) + "." +
                                    std::to_string(year));
    return static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
                               kEpochOffset);
}

double EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw std::invalid_argument("invalid time");
    // Computed in double, so no int overflows: 6:00 gives 21600000 / 86400000 = 0.25.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millisecond) / 86400000.0;
}

DateTimeParts DecodeDateTime(double value) {
    // The range test keeps the day count within long long and the resulting year within int.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        throw std::invalid_argument("date-time number out of range");
    double whole = std::trunc(value);
    // The time of day is the absolute fraction: -1.25 gives whole -1 and ms 21600000, that is 6:00
    // on day -1.
    long long ms = std::llround(std::fabs(value - whole) * 86400000.0);
    long long day = static_cast<long long>(whole);
    // For example, 0.99999999999 rounds to 86400000 ms and becomes 0:00 of day 1. For a negative
    // number the day moves further below zero.
    if (ms >= 86400000) { // rounding reached the next midnight
        ms -= 86400000;
        day += value < 0 ? -1 : 1;
    }
    DateTimeParts p;
    civilFromDays(day - kEpochOffset, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

double Now() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // Milliseconds past the last whole second, taken from the same clock reading as t.
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // tm_sec can be 60 during a leap second, which EncodeTime would refuse.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), ms);
}

std::string FormatDateTime(const std::string& pattern, double value, const FormatSettings& fs) {
    const DateTimeParts p = DecodeDateTime(value);
    std::string out;
    // Only the d, m, y, h, n and s fields change this flag; separators, quoted text and copied
    // characters leave it alone. So "hh:mm" gives minutes, while "dd/mm" gives the month.
    bool lastWasHour = false;
    size_t i = 0;
    // Counts how many times letter c repeats from i, ignoring case.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == c)
            ++n;
        return n;
    };
    while (i < pattern.size()) {
        char c = pattern[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // An unclosed quote takes the rest of the pattern as text; i then passes the end and the
        // loop stops.
        if (c == '"' || c == '\'') {
            size_t end = pattern.find(c, i + 1);
            if (end == std::string::npos)
                end = pattern.size();
            out.append(pattern, i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // ampm is tried before am/pm. Both match in any case, but ampm writes "AM"/"PM" and am/pm
        // writes "am"/"pm".
        if (lc == 'a' && startsWithNoCase(pattern, i, "ampm")) {
            out += p.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        if (lc == 'a' && startsWithNoCase(pattern, i, "am/pm")) {
            out += p.hour < 12 ? "am" : "pm";
            i += 5;
            continue;
        }
        // Searched over the whole pattern, so an hour written before the marker is already shown
        // in 12-hour form.
        bool twelveHour = pattern.find("ampm") != std::string::npos || pattern.find("AMPM") != std::string::npos ||
                          pattern.find("am/pm") != std::string::npos;
        size_t n;
        switch (lc) {
        case 'd':
            n = run('d');
            out += n >= 2 ? twoDigits(p.day) : std::to_string(p.day);
            lastWasHour = false;
            break;
        case 'm':
            n = run('m');
            if (lastWasHour)
                out += n >= 2 ? twoDigits(p.minute) : std::to_string(p.minute);
            else
                out += n >= 2 ? twoDigits(p.month) : std::to_string(p.month);
            lastWasHour = false;
            break;
        case 'y':
            n = run('y');
            // One or two y give the last two digits (a year ending in 07 gives "07"); three or
            // more y give the full year.
            out += n <= 2 ? twoDigits(p.year % 100) : std::to_string(p.year);
            lastWasHour = false;
            break;
        case 'h': {
            n = run('h');
            int h = p.hour;
            if (twelveHour) {
                // Hour 0 becomes 12, and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? twoDigits(h) : std::to_string(h);
            lastWasHour = true;
            break;
        }
        case 'n':
            n = run('n');
            out += n >= 2 ? twoDigits(p.minute) : std::to_string(p.minute);
            lastWasHour = false;
            break;
        case 's':
            n = run('s');
            out += n >= 2 ? twoDigits(p.second) : std::to_string(p.second);
            lastWasHour = false;
            break;
        case 'z': {
            n = run('z');
            char buf[8];
            // Fewer than three z leave milliseconds unpadded: 5 ms gives "5", while zzz gives
            // "005".
            std::snprintf(buf, sizeof buf, n >= 3 ? "%03d" : "%d", p.millisecond);
            out += buf;
            break;
        }
        case '/':
            n = 1;
            // "/" and ":" stand for the settings' separators, which may be longer than one byte.
            out += fs.dateSeparator;
            break;
        case ':':
            n = 1;
            out += fs.timeSeparator;
            break;
        default:
            n = 1;
            out += c;
            break;
        }
        i += n;
    }
    return out;
}

std::optional<double> StrToDate(const std::string& text, const FormatSettings& fs) {
    // Field order from the pattern: the first d, m and y.
    std::string order;
    // The first d, m and y in the pattern fix the field order: "mm/dd/yy" gives "mdy". A pattern
    // lacking one of them falls back to day, month, year.
    for (char c : fs.shortDateFormat) {
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((lc == 'd' || lc == 'm' || lc == 'y') && order.find(lc) == std::string::npos)
            order += lc;
    }
    if (order.size() != 3)
        order = "dmy";
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return std::nullopt;
    const std::string body = text.substr(b, e - b + 1);
    const std::string sep = fs.dateSeparator.empty() ? "/" : fs.dateSeparator;
    std::vector<std::string> parts;
    size_t pos = 0;
    // Splits at each separator: "5.3.99" with "." gives "5", "3" and "99". An empty piece between
    // two separators fails the check below.
    while (true) {
        size_t next = body.find(sep, pos);
        parts.push_back(body.substr(pos, next == std::string::npos ? std::string::npos : next - pos));
        if (next == std::string::npos)
            break;
        pos = next + sep.size();
    }
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Each piece has at most four digits, so std::stoi below can neither throw nor overflow.
    for (const auto& p : parts)
        if (p.empty() || p.size() > 4 || p.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const int currentYear = local.tm_year + 1900;
    int day = 0, month = 0, year = currentYear;
    bool yearGiven = false;
    size_t k = 0;
    for (char field : order) {
        // With two numbers the year field is skipped: they fill day and month in pattern order,
        // and year stays currentYear.
        if (field == 'y' && parts.size() == 2)
            continue;
        if (k >= parts.size())
            break;
        const int v = std::stoi(parts[k]);
        if (field == 'd')
            day = v;
        else if (field == 'm')
            month = v;
        else {
            year = v;
            // Only a year of one or two digits is windowed; "0099" or "999" is taken literally as
            // that year.
            yearGiven = parts[k].size() <= 2;
        }
        ++k;
    }
    if (yearGiven) {
        // Adds the century of threshold, then 100 more if the result lands before threshold. With
        // threshold 1980, "79" gives 2079 and "80" gives 1980.
        const int threshold = currentYear - 50;
        year += threshold / 100 * 100;
        if (year < threshold)
            year += 100;
    }
    try {
        // EncodeDate refuses day or month 0, a day past the month's end, and year 0; any refusal
        // becomes nullopt.
        return EncodeDate(year, month, day);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string DateToStr(double value, const FormatSettings& fs) {
    return FormatDateTime(fs.shortDateFormat, value, fs);
}

std::string TimeToStr(double value, const FormatSettings& fs) {
    return FormatDateTime(fs.longTimeFormat, value, fs);
}

std::string DateTimeToStr(double value, const FormatSettings& fs) {
    std::string s = DateToStr(value, fs);
    DateTimeParts p = DecodeDateTime(value);
    // Only an exact midnight, after rounding to the millisecond, gives the date alone.
    if (p.hour || p.minute || p.second || p.millisecond)
        s += " " + TimeToStr(value, fs);
    return s;
}

} // namespace rozpisky
