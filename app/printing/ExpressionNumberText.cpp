// Number-to-text, fixed and exponent notation, and the tolerant equality of the expression language.
#include "ExpressionNumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rozpisky::expr {

namespace {

// The 15 significant digits of |v| and the decimal exponent of the first one (v finite).
void significantDigits(double v, std::string& digits, int& exponent) {
    // The "%.14e" text of |v| is one digit, a point, 14 digits and the exponent; 1234.5 gives
    // "1.23450000000000e+03", so digits becomes "123450000000000" and exponent 3.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    digits.assign(1, buf[0]);
    digits.append(buf + 2, 14);
    exponent = std::atoi(std::strchr(buf, 'e') + 1);
}

std::string nonFinite(double v) {
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

void replaceSeparator(std::string& s, char separator) {
    if (separator == '.')
        return;
    for (char& c : s)
        if (c == '.')
            c = separator;
}

} // namespace

int DecimalExponent(double v) {
    // Zero and non-finite values return early because "%.14e" then prints no exponent for
    // significantDigits to read.
    if (v == 0 || !std::isfinite(v))
        return 0;
    std::string digits;
    int exponent;
    significantDigits(v, digits, exponent);
    return exponent;
}

std::string FormatFixed(double v, int decimals) {
    if (!std::isfinite(v))
        return nonFinite(v);
    if (decimals < 0)
        decimals = 0;
    std::string digits;
    int exponent;
    significantDigits(v, digits, exponent);
    // The rounding position is keep digits into the 15; 2.675 with 2 decimals has point 1 and keep
    // 3, digit '5' rounds "267" up to "268".
    int point = exponent + 1; // digits before the decimal point
    long keep = static_cast<long>(point) + decimals;
    if (keep < 0) {
        // The value rounds to zero at this many decimals, as 0.0004 with 2 decimals (point -3,
        // keep -1), and prints as "0.00".
        digits.clear();
    } else if (keep < static_cast<long>(digits.size())) {
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            // A carry turns trailing 9s to 0; when it runs off the front a '1' is added and the
            // point moves, so 9.996 with 2 decimals becomes "1000" and prints "10.00".
            long i = keep - 1;
            while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++digits[static_cast<size_t>(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Positions outside the kept digits read as '0', which fills integer places past the 15th
    // digit and leading decimals of small values.
    auto digitAt = [&](long index) -> char {
        return (index >= 0 && index < static_cast<long>(digits.size())) ? digits[static_cast<size_t>(index)] : '0';
    };
    std::string out;
    if (point <= 0)
        out = "0";
    else
        for (long i = 0; i < point; ++i)
            out += digitAt(i);
    if (decimals > 0) {
        out += '.';
        for (long j = 0; j < decimals; ++j)
            out += digitAt(point + j);
    }
    // A result such as "0.00" from -0.001 gets no minus sign.
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (v < 0 && !zero)
        out.insert(out.begin(), '-');
    return out;
}

std::string FormatExponent(double v) {
    if (!std::isfinite(v))
        return nonFinite(v);
    std::string digits;
    int exponent;
    significantDigits(v, digits, exponent);
    if (v == 0)
        exponent = 0;
    char buf[16];
    // The exponent is always signed and four digits wide, as in "E+0020" or "E-0005".
    std::snprintf(buf, sizeof buf, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string out = v < 0 ? "-" : "";
    out += digits[0];
    out += '.';
    out.append(digits, 1, std::string::npos);
    return out + buf;
}

std::string NumberToText(double v, int width, char separator) {
    if (width < 0)
        width = 0;
    const size_t w = static_cast<size_t>(width);
    const int E = DecimalExponent(v);
    const int e = std::abs(E) % 100;
    // Widths below 8 cannot hold a large exponent form, so they give w zeros.
    if (w < 8 && e > 12)
        return std::string(w, '0');
    if (e >= 15 && E < 0)
        return std::string(w > 0 ? w - 1 : 0, ' ') + "0";
    std::string s;
    if (e < 15 && static_cast<size_t>(e) <= w) {
        // Five fixed decimals are padded to 20, stripped of trailing zeros and the point, then
        // leading blanks are dropped only while longer than w, so 1/3 at width 20 stays 20 wide
        // while a value wider than w is never cut.
        s = FormatFixed(v, 5);
        if (s.size() < 20)
            s.insert(0, 20 - s.size(), ' ');
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0')
                s.pop_back();
            if (s.back() == '.')
                s.pop_back();
        }
        size_t lead = 0;
        while (s.size() - lead > w && lead < s.size() && s[lead] == ' ')
            ++lead;
        s.erase(0, lead);
        if (s.size() < w)
            s.insert(0, w - s.size(), ' ');
    } else {
        s = FormatExponent(v);
        // The exponent form is padded to 20 for narrow widths, otherwise to w, and never cut.
        size_t field = w < 8 ? 20 : w;
        if (s.size() < field)
            s.insert(0, field - s.size(), ' ');
    }
    // The separator is swapped only after layout, so it occupies the one position the point had.
    replaceSeparator(s, separator);
    return s;
}

std::string NumberToTrimmedText(double v, char separator) {
    std::string s = NumberToText(v, 20, separator);
    size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

bool TolerantEqual(double a, double b) {
    // The tolerance is chosen from |a| alone, so swapped arguments can disagree: a=100000.00001,
    // b=100000 is equal, while the reverse checks 1E-5 against 1E-8 and is not.
    double d = std::fabs(a - b);
    double m = std::fabs(a);
    if (m > 100000)
        return d < 0.0001;
    if (m > 1)
        return d < 1E-8;
    return d < 1E-12;
}

} // namespace rozpisky::expr
