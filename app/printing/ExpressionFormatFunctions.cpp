// Built-in functions that format numbers as text: STR STRCURR STRFLAGS STRING STRNUM STRTH.
#include "ExpressionBuiltins.h"
#include "ExpressionMachine.h"
#include "ExpressionNumberText.h"
#include "ExpressionUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace rozpisky::expr {

namespace {

void withSeparator(std::string& s, char separator) {
    if (separator != '.')
        std::replace(s.begin(), s.end(), '.', separator);
}

void padFront(std::string& s, size_t width) {
    if (s.size() < width)
        s.insert(0, width - s.size(), ' ');
}

// STR(x, width, decimals): fixed notation, right-aligned in at least `width` characters.
void fnStr(ExpressionMachine& m) {
    double x = m.argNumber(1);
    auto width = static_cast<size_t>(m.argInteger(2));
    int decimals = m.argInteger(3);
    std::string s = FormatFixed(x, decimals);
    padFront(s, width);
    withSeparator(s, m.formats().decimalSeparator);
    m.setText(std::move(s));
}

// STRING(x, decimals): fixed notation without blanks.
void fnString(ExpressionMachine& m) {
    double x = m.argNumber(1);
    std::string s = FormatFixed(x, m.argInteger(2));
    withSeparator(s, m.formats().decimalSeparator);
    m.setText(std::move(s));
}

void fnStrNum(ExpressionMachine& m) {
    double x = m.argNumber(1);
    m.setText(m.numberText(x, m.argInteger(2)));
}

// STRCURR(x, w): a money text with at least two decimals, right-aligned in w.
void fnStrCurr(ExpressionMachine& m) {
    double x = m.argNumber(1);
    int width = m.argInteger(2);
    const auto w = static_cast<size_t>(width);
    std::string s;
    if (std::abs(DecimalExponent(x)) % 100 < 12) {
        s = NumberToText(x, width);
        s.erase(0, s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '));
        size_t point = s.find('.');
        if (point == std::string::npos)
            s += ".00";
        else if (s.size() - point - 1 == 1)
            s += '0';
    } else {
        s = FormatExponent(x);
    }
    padFront(s, w);
    withSeparator(s, m.formats().decimalSeparator);
    m.setText(std::move(s));
}

// STRFLAGS(text, mask, width): character k of text (from 1) is kept when bit k-1 of the rounded mask is set,
// else replaced by a space; the result is padded with spaces or cut to width (at most 255). A mask below 0
// or above 2147483647 counts 0.
void fnStrFlags(ExpressionMachine& m) {
    std::string text = m.argText(1);
    double maskValue = m.argNumber(2);
    size_t width = static_cast<size_t>(std::min(m.argInteger(3), 255));
    uint32_t mask = 0;
    if (maskValue >= 0 && maskValue <= 2147483647.0)
        mask = static_cast<uint32_t>(std::min<long long>(std::llround(maskValue), 2147483647));
    std::string out;
    size_t k = 0;
    for (size_t pos = 0; pos < text.size() && k < width; ++k) {
        size_t len = CharLength(text, pos);
        if (k < 32 && (mask >> k) & 1u)
            out.append(text, pos, len);
        else
            out += ' ';
        pos += len;
    }
    out.append(width - k, ' ');
    m.setText(std::move(out));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// STRTH(s): groups the integer digits of a right-aligned number text in threes with spaces, taking each
// space from the blanks in front so that the length stays. Stops when no leading blank is left.
void fnStrTh(ExpressionMachine& m) {
    std::string s = m.argText(1);
    size_t separator = s.find_first_of(".,");
    if (s.empty()) {
        m.setText(std::move(s));
        return;
    }
    // the last digit of the integer part: just left of the separator, or the last character
    long i = separator == std::string::npos ? static_cast<long>(s.size()) - 1 : static_cast<long>(separator) - 1;
    int count = 0;
    while (i >= 1 && s[0] == ' ') {
        if (!isDigit(s[static_cast<size_t>(i)])) {
            --i;
            continue;
        }
        if (++count < 3) {
            --i;
            continue;
        }
        if (!isDigit(s[static_cast<size_t>(i) - 1]))
            break; // a group of three with no digit on its left
        s.insert(static_cast<size_t>(i), 1, ' ');
        s.erase(0, 1);
        i -= 2; // now on the digit left of the inserted space
        count = 0;
    }
    m.setText(std::move(s));
}

} // namespace

BuiltinFunction FindFormatFunction(OpId operation) {
    switch (operation) {
    case OpId::Str:
        return fnStr;
    case OpId::StrCurr:
        return fnStrCurr;
    case OpId::StrFlags:
        return fnStrFlags;
    case OpId::String:
        return fnString;
    case OpId::StrNum:
        return fnStrNum;
    case OpId::StrTh:
        return fnStrTh;
    default:
        return nullptr;
    }
}

} // namespace rozpisky::expr
