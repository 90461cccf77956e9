// Rounding, padding, parsing and formatting of numbers.
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace rozpisky {

double Zaokrouhli(double x, double step) {
    // A zero step therefore rounds to whole numbers.
    if (std::fabs(step) < 1e-10)
        step = 1;
    if (x > 0 && x < 1e20)
        return std::trunc(x / step + 0.5) * step;
    // Zero and negative values take this branch; values at or below -1e20 give 0.
    if (x > -1e20)
        return std::trunc(x / step - 0.5) * step;
    return 0;
}

std::string DoplnZleva(const std::string& text, char fill, int width) {
    long length = 0;
    // Counts characters, not bytes: UTF-8 continuation bytes (10xxxxxx) are skipped, so "č" counts
    // once.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++length;
    // Text already as wide as width, or wider, is returned unchanged and never cut.
    if (length >= width)
        return text;
    return std::string(static_cast<size_t>(width - length), fill) + text;
}

std::optional<int> parseInteger(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // std::from_chars accepts a leading '-' but not '+', so one '+' is stepped over here.
    bool plus = i < text.size() && text[i] == '+';
    if (plus)
        ++i;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // Refuses empty text, "++5" and "+-5". Leading blanks are allowed, but trailing blanks fail
    // the ptr check below.
    if (first == last || *first == '+' || (plus && *first == '-'))
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // A value outside the int range makes from_chars report an error, so the result is nullopt.
    if (ec != std::errc() || ptr != last)
        return std::nullopt;
    return value;
}

int parseIntegerOr(const std::string& text, int fallback) {
    return parseInteger(text).value_or(fallback);
}

// Rebuilds the text in the form from_chars reads, with a '.' point and no '+'. For example, "
// -1,5e3 " with "," decimals becomes "-1.5e3", which is -1500.
std::optional<double> parseDecimal(const std::string& text, const FormatSettings& fs) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    std::string normal;
    size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            normal += '-';
        ++i;
    }
    bool digits = false, point = false;
    const std::string& sep = fs.decimalSeparator.empty() ? std::string(".") : fs.decimalSeparator;
    // The separator may be several bytes and is compared whole, but only once. A second separator
    // or a grouping character ends the scan and then fails the i != e test.
    while (i < e) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            normal += c;
            digits = true;
            ++i;
        } else if (!point && text.compare(i, sep.size(), sep) == 0) {
            normal += '.';
            point = true;
            i += sep.size();
        } else {
            break;
        }
    }
    // At least one digit is needed before or after the mark, so "," or "-" alone gives nullopt.
    if (!digits)
        return std::nullopt;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-'))
            normal += text[i++];
        bool expDigits = false;
        while (i < e && text[i] >= '0' && text[i] <= '9') {
            normal += text[i++];
            expDigits = true;
        }
        // An exponent letter without digits, as in "1e" or "1e+", fails.
        if (!expDigits)
            return std::nullopt;
    }
    if (i != e)
        return std::nullopt;
    double value = 0;
    auto [ptr, ec] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // Overflow such as "1e400" makes from_chars report an error, so the result is nullopt.
    if (ec != std::errc() || ptr != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FloatToStrGeneral(double value, const FormatSettings& fs) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    char buf[64];
    // Uses 15 significant digits, and %g drops trailing zeros: 0.1 prints as "0.1", not its binary
    // tail.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s = buf;
    std::string out;
    size_t epos = s.find('e');
    std::string mantissa = s.substr(0, epos);
    for (char c : mantissa)
        out += c == '.' ? fs.decimalSeparator : std::string(1, c);
    if (epos != std::string::npos) {
        // "e+20" -> "E20", "e-05" -> "E-5"
        std::string exp = s.substr(epos + 1);
        bool negative = exp[0] == '-';
        size_t k = (exp[0] == '-' || exp[0] == '+') ? 1 : 0;
        // Leading zeros of the exponent are removed, but its last digit always stays.
        while (k + 1 < exp.size() && exp[k] == '0')
            ++k;
        out += std::string("E") + (negative ? "-" : "") + exp.substr(k);
    }
    // -0.0 prints as "-0" and is written as "0".
    if (out == "-0")
        out = "0";
    return out;
}

namespace {

// A separator goes before each digit that has a multiple of three digits to its right: "1234567"
// gives "1,234,567".
std::string groupThousands(const std::string& digits, const std::string& separator) {
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// "digits.digits" of |value| rounded to the given number of decimals.
void fixedDigits(double value, int decimals, std::string& whole, std::string& fraction) {
    char buf[400];
    // The sign is dropped here; each caller decides on "-" itself.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string s = buf;
    size_t dot = s.find('.');
    whole = s.substr(0, dot);
    fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
}

// True when every digit is 0, so -0.004 at two decimals ("0" and "00") gets no minus sign.
bool allZero(const std::string& a, const std::string& b) {
    for (char c : a + b)
        if (c != '0')
            return false;
    return true;
}

struct Token {
    enum Kind { Zero, Hash, Literal } kind;
    std::string text; // literal text
};

std::string formatSection(const std::string& section, double value, const FormatSettings& fs, bool withSign) {
    std::vector<Token> intTokens, fracTokens;
    bool thousands = false, point = false;
    // A ',' anywhere before the point turns grouping on. After the first '.', any further '.' and
    // ',' are copied as text.
    for (size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        auto& tokens = point ? fracTokens : intTokens;
        if (c == '"' || c == '\'') {
            size_t end = section.find(c, i + 1);
            if (end == std::string::npos)
                end = section.size();
            tokens.push_back({Token::Literal, section.substr(i + 1, end - i - 1)});
            i = end;
        } else if (c == '0') {
            tokens.push_back({Token::Zero, {}});
        } else if (c == '#') {
            tokens.push_back({Token::Hash, {}});
        } else if (c == '.' && !point) {
            point = true;
        } else if (c == ',' && !point) {
            thousands = true;
        } else {
            tokens.push_back({Token::Literal, std::string(1, c)});
        }
    }
    // decimals counts the fraction placeholders, and minDecimals is the position of the last "0".
    // With "0.0#", 1.5 prints "1.5" and 1 prints "1.0".
    int decimals = 0, minDecimals = 0;
    for (const auto& t : fracTokens)
        if (t.kind != Token::Literal) {
            ++decimals;
            if (t.kind == Token::Zero)
                minDecimals = decimals;
        }
    std::string whole, fraction;
    fixedDigits(value, decimals, whole, fraction);
    const bool negative = value < 0 && !allZero(whole, fraction);
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0')
        fraction.pop_back();
    // Integer placeholders: total count and how many are forced by a "0" (from the first "0" on).
    int placeholders = 0, forced = 0;
    bool seenZero = false;
    for (const auto& t : intTokens)
        if (t.kind != Token::Literal) {
            ++placeholders;
            seenZero = seenZero || t.kind == Token::Zero;
            if (seenZero)
                ++forced;
        }
    // A bare zero is dropped so that "#" placeholders print nothing for it: 0.5 with "#.##" gives
    // ".5". Forced zeros are put back just below.
    if (whole == "0")
        whole.clear();
    while (static_cast<int>(whole.size()) < forced)
        whole.insert(whole.begin(), '0');

    std::string intText;
    // All grouped digits go in one place, and literals that follow a placeholder move after them:
    // "#,##0" with 1234567 gives "1,234,567".
    if (thousands) {
        // Grouped digits stand where the placeholders are; literals before and after them are kept.
        std::string before, after;
        bool placed = false;
        for (const auto& t : intTokens) {
            if (t.kind == Token::Literal)
                (placed ? after : before) += t.text;
            else
                placed = true;
        }
        intText = before + groupThousands(whole, fs.thousandSeparator) + after;
    } else {
        // Walk right to left: each placeholder takes the next digit; surplus digits go to the leftmost one.
        std::vector<std::string> pieces(intTokens.size());
        long remaining = static_cast<long>(whole.size());
        int placeholdersLeft = placeholders;
        for (long k = static_cast<long>(intTokens.size()) - 1; k >= 0; --k) {
            const auto& t = intTokens[static_cast<size_t>(k)];
            if (t.kind == Token::Literal) {
                bool anyPlaceholderLeft = placeholdersLeft > 0;
                // A literal is kept when it is left of all placeholders, right of all of them, or
                // while digits remain to its left. So "00-00" with 1234 gives "12-34", 123456
                // gives "123-456", and "##-##" with 12 gives "12".
                if (!anyPlaceholderLeft || placeholdersLeft == placeholders || remaining > 0)
                    pieces[static_cast<size_t>(k)] = t.text;
                continue;
            }
            --placeholdersLeft;
            if (placeholdersLeft == 0) {
                pieces[static_cast<size_t>(k)] = whole.substr(0, static_cast<size_t>(std::max(0L, remaining)));
                remaining = 0;
            } else if (remaining > 0) {
                pieces[static_cast<size_t>(k)] = whole.substr(static_cast<size_t>(remaining - 1), 1);
                --remaining;
            }
        }
        for (const auto& p : pieces)
            intText += p;
        // With no placeholder at all, the digits follow the literals: section "x" with 5 gives
        // "x5".
        if (placeholders == 0)
            intText += whole;
    }
    std::string fracText;
    size_t used = 0;
    // Fraction digits fill placeholders from the left; placeholders beyond the kept digits print
    // nothing.
    for (const auto& t : fracTokens) {
        if (t.kind == Token::Literal)
            fracText += t.text;
        else if (used < fraction.size())
            fracText += fraction[used++];
    }
    std::string out = intText;
    // The decimal separator appears only when a fraction digit is left after trimming.
    if (!fraction.empty())
        out += fs.decimalSeparator;
    out += fracText;
    // Only the first section prints the minus; in the second section its own text stands in for
    // it.
    return (withSign && negative ? "-" : "") + out;
}

} // namespace

std::string FloatToStrFixed(double value, int decimals, const FormatSettings& fs, bool thousands) {
    std::string whole, fraction;
    // Negative decimals count as 0. With default settings, -1234.5 at 2 decimals with grouping
    // gives "-1,234.50".
    fixedDigits(value, decimals < 0 ? 0 : decimals, whole, fraction);
    bool negative = value < 0 && !allZero(whole, fraction);
    std::string out = (negative ? "-" : "") + (thousands ? groupThousands(whole, fs.thousandSeparator) : whole);
    if (!fraction.empty())
        out += fs.decimalSeparator + fraction;
    return out;
}

std::string FormatFloat(const std::string& pattern, double value, const FormatSettings& fs) {
    if (!std::isfinite(value))
        return FloatToStrGeneral(value, fs);
    std::vector<std::string> sections;
    std::string current;
    char quote = 0;
    // A ';' inside quotes does not split, and the quote characters stay in the section for
    // formatSection to read.
    for (char c : pattern) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    sections.push_back(current);
    // Sections are split first, but an empty pattern still gives the general form.
    if (pattern.empty())
        return FloatToStrGeneral(value, fs);
    // Zero is tested on the value itself, not on its rounded text, and an empty chosen section
    // falls back to the first. With "0.00;(0.00);-", -2 gives "(2.00)" and 0 gives "-".
    if (value == 0 && sections.size() >= 3 && !sections[2].empty())
        return formatSection(sections[2], value, fs, false);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return formatSection(sections[1], value, fs, false);
    return formatSection(sections[0], value, fs, true);
}

} // namespace rozpisky
