// Built-in functions on texts: CHAR CODE CONV DELALL DELLEFT DELRIGHT ENUMSTR FIND LEFT LEN LOWER MID POS
// POSUP PROPER REPEAT REPLACE RIGHT SETCENTER SETLEFT SETRIGHT STRW TEXT2XML TRIM UPPER USING.
// Counts and positions are in UTF-8 characters, positions from 1.
#include "ExpressionBuiltins.h"
#include "ExpressionErrors.h"
#include "ExpressionMachine.h"
#include "ExpressionUtf8.h"

#include <algorithm>
#include <cmath>

namespace rozpisky::expr {

namespace {

std::string trimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

std::string trimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && IsBlank(static_cast<unsigned char>(s[n - 1])))
        --n;
    return s.substr(0, n);
}

// The text padded with spaces on the right or cut to w characters.
std::string fitLeft(const std::string& s, size_t w) {
    size_t n = CountChars(s);
    if (n >= w)
        return SubChars(s, 0, w);
    return s + std::string(w - n, ' ');
}

// 1-based character position of `needle` in `haystack`, 0 when absent or when the needle is empty.
size_t charPosition(const std::string& needle, const std::string& haystack) {
    if (needle.empty())
        return 0;
    size_t at = haystack.find(needle);
    if (at == std::string::npos)
        return 0;
    return CountChars(std::string_view(haystack).substr(0, at)) + 1;
}

void fnChar(ExpressionMachine& m) {
    int code = m.argInteger(1);
    m.setText(std::string(1, static_cast<char>(code % 256)));
}

void fnCode(ExpressionMachine& m) {
    std::string s = m.argText(1);
    m.setNumber(s.empty() ? 32 : CodePointAt(s, 0));
}

void fnConv(ExpressionMachine& m) {
    std::string s = m.argText(1);
    m.argInteger(2);
    m.setText(std::move(s));
}

void fnDelAll(ExpressionMachine& m) {
    m.setText(trimRight(trimLeft(m.argText(1))));
}
void fnDelLeft(ExpressionMachine& m) {
    m.setText(trimLeft(m.argText(1)));
}
void fnDelRight(ExpressionMachine& m) {
    m.setText(trimRight(m.argText(1)));
}

// ENUMSTR(list, i): item i (from 0, at most 255) of the "/"-separated list; empty past the last item.
void fnEnumStr(ExpressionMachine& m) {
    std::string s = m.argText(1);
    int index = std::min(m.argInteger(2), 255);
    size_t from = 0;
    for (int k = 0; k < index; ++k) {
        size_t slash = s.find('/', from);
        if (slash == std::string::npos) {
            m.setText({});
            return;
        }
        from = slash + 1;
    }
    size_t end = s.find('/', from);
    m.setText(s.substr(from, end == std::string::npos ? std::string::npos : end - from));
}

// FIND(needle, text, start): the position of needle in text after dropping start-1 characters (1 = found
// at `start`); 0 when absent or when start is past the end. Start 0 counts as 1.
void fnFind(ExpressionMachine& m) {
    std::string needle = m.argText(1);
    std::string text = m.argText(2);
    size_t start = static_cast<size_t>(std::max(m.argInteger(3), 1));
    if (start > CountChars(text)) {
        m.setNumber(0);
        return;
    }
    m.setNumber(static_cast<double>(charPosition(needle, text.substr(ByteOffset(text, start - 1)))));
}

void fnLeft(ExpressionMachine& m) {
    std::string s = m.argText(1);
    m.setText(SubChars(s, 0, static_cast<size_t>(m.argInteger(2))));
}

void fnLen(ExpressionMachine& m) {
    m.setNumber(static_cast<double>(CountChars(m.argText(1))));
}
void fnLower(ExpressionMachine& m) {
    m.setText(ToLower(m.argText(1)));
}
void fnUpper(ExpressionMachine& m) {
    m.setText(ToUpper(m.argText(1)));
}

// MID(text, start, count): start 0 counts as 1; a start past the end gives the empty text.
void fnMid(ExpressionMachine& m) {
    std::string s = m.argText(1);
    size_t start = static_cast<size_t>(std::max(m.argInteger(2), 1));
    size_t count = static_cast<size_t>(m.argInteger(3));
    m.setText(start > CountChars(s) ? std::string() : SubChars(s, start - 1, count));
}

void fnPos(ExpressionMachine& m) {
    std::string needle = m.argText(1);
    m.setNumber(static_cast<double>(charPosition(needle, m.argText(2))));
}

void fnPosUp(ExpressionMachine& m) {
    std::string needle = ToUpper(m.argText(1));
    m.setNumber(static_cast<double>(charPosition(needle, ToUpper(m.argText(2)))));
}

// PROPER: the first character of each blank-separated word upper case, every other character lower case.
void fnProper(ExpressionMachine& m) {
    std::string s = m.argText(1);
    std::string out;
    bool wordStart = true;
    for (size_t pos = 0; pos < s.size();) {
        size_t len = CharLength(s, pos);
        std::string_view c(s.data() + pos, len);
        if (len == 1 && IsBlank(static_cast<unsigned char>(s[pos]))) {
            out += c;
            wordStart = true;
        } else {
            out += wordStart ? ToUpper(c) : ToLower(c);
            wordStart = false;
        }
        pos += len;
    }
    m.setText(std::move(out));
}

// REPEAT(text, n): n at most 255; stops as soon as the result has 255 characters or more.
void fnRepeat(ExpressionMachine& m) {
    std::string s = m.argText(1);
    int n = std::min(m.argInteger(2), 255);
    std::string out;
    size_t chars = 0;
    const size_t step = CountChars(s);
    for (int k = 0; k < n && chars < 255 && step > 0; ++k) {
        out += s;
        chars += step;
    }
    m.setText(std::move(out));
}

// REPLACE(text, start, count, insert): when start is less than the length of text, count characters from
// start are replaced by insert (start 0 counts as 1); otherwise insert is appended.
void fnReplace(ExpressionMachine& m) {
    std::string s = m.argText(1);
    size_t start = static_cast<size_t>(m.argInteger(2));
    size_t count = static_cast<size_t>(m.argInteger(3));
    std::string insert = m.argText(4);
    if (start < CountChars(s)) {
        size_t from = ByteOffset(s, std::max<size_t>(start, 1) - 1);
        size_t to = from + ByteOffset(std::string_view(s).substr(from), count);
        s.replace(from, to - from, insert);
    } else {
        s += insert;
    }
    m.setText(std::move(s));
}

void fnRight(ExpressionMachine& m) {
    std::string s = m.argText(1);
    size_t w = static_cast<size_t>(m.argInteger(2));
    size_t n = CountChars(s);
    m.setText(w >= n ? s : SubChars(s, n - w, w));
}

// SETCENTER(text, w): w at most 255; trimmed, centred with (w - length) div 2 spaces in front, then padded
// or cut to w.
void fnSetCenter(ExpressionMachine& m) {
    std::string s = trimRight(trimLeft(m.argText(1)));
    size_t w = static_cast<size_t>(std::min(m.argInteger(2), 255));
    size_t n = CountChars(s);
    if (n < w)
        s.insert(0, (w - n) / 2, ' ');
    m.setText(fitLeft(s, w));
}

void fnSetLeft(ExpressionMachine& m) {
    std::string s = trimLeft(m.argText(1));
    m.setText(fitLeft(s, static_cast<size_t>(m.argInteger(2))));
}

// SETRIGHT(text, w): trimmed at the end; spaces in front up to w, or its last w characters.
void fnSetRight(ExpressionMachine& m) {
    std::string s = trimRight(m.argText(1));
    size_t w = static_cast<size_t>(m.argInteger(2));
    size_t n = CountChars(s);
    m.setText(n < w ? std::string(w - n, ' ') + s : SubChars(s, n - w, w));
}

void fnUsing(ExpressionMachine& m) {
    std::string s = m.argText(1);
    m.setText(fitLeft(s, static_cast<size_t>(std::min(m.argInteger(2), 255))));
}

// STRW(x): two bytes, low byte first, of the rounded x in 0..65535.
void fnStrW(ExpressionMachine& m) {
    double x = std::round(m.argNumber(1));
    if (m.failed())
        return;
    if (!(x >= 0 && x <= 65535)) {
        m.fail(kErrIntegerTooLarge);
        return;
    }
    auto v = static_cast<unsigned>(x);
    std::string out;
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
    m.setText(std::move(out));
}

// TEXT2XML: single-byte characters " & ' < > and the lone bytes 169 174 176 177 become entities; the same
// symbols written as multi-byte UTF-8 characters are kept.
void fnText2Xml(ExpressionMachine& m) {
    std::string s = m.argText(1);
    std::string out;
    for (size_t pos = 0; pos < s.size();) {
        size_t len = CharLength(s, pos);
        auto c = static_cast<unsigned char>(s[pos]);
        const char* entity = nullptr;
        if (len == 1 && c > 33) {
            switch (c) {
            case '"':
                entity = "&quot;";
                break;
            case '&':
                entity = "&amp;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case 169:
                entity = "&#169;";
                break;
            case 174:
                entity = "&#174;";
                break;
            case 176:
                entity = "&#176;";
                break;
            case 177:
                entity = "&#177;";
                break;
            default:
                break;
            }
        }
        if (entity)
            out += entity;
        else
            out.append(s, pos, len);
        pos += len;
    }
    m.setText(std::move(out));
}

// TRIM: spaces at the start removed, each run of spaces inside shortened to one, one space at the end removed.
void fnTrim(ExpressionMachine& m) {
    std::string s = m.argText(1);
    std::string out;
    for (char c : s) {
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    m.setText(std::move(out));
}

} // namespace

BuiltinFunction FindTextFunction(OpId operation) {
    switch (operation) {
    case OpId::Char:
        return fnChar;
    case OpId::Code:
        return fnCode;
    case OpId::Conv:
        return fnConv;
    case OpId::DelAll:
        return fnDelAll;
    case OpId::DelLeft:
        return fnDelLeft;
    case OpId::DelRight:
        return fnDelRight;
    case OpId::EnumStr:
        return fnEnumStr;
    case OpId::Find:
        return fnFind;
    case OpId::Left:
        return fnLeft;
    case OpId::Len:
        return fnLen;
    case OpId::Lower:
        return fnLower;
    case OpId::Mid:
        return fnMid;
    case OpId::Pos:
        return fnPos;
    case OpId::PosUp:
        return fnPosUp;
    case OpId::Proper:
        return fnProper;
    case OpId::Repeat:
        return fnRepeat;
    case OpId::Replace:
        return fnReplace;
    case OpId::Right:
        return fnRight;
    case OpId::SetCenter:
        return fnSetCenter;
    case OpId::SetLeft:
        return fnSetLeft;
    case OpId::SetRight:
        return fnSetRight;
    case OpId::StrW:
        return fnStrW;
    case OpId::Text2Xml:
        return fnText2Xml;
    case OpId::Trim:
        return fnTrim;
    case OpId::Upper:
        return fnUpper;
    case OpId::Using:
        return fnUsing;
    default:
        return nullptr;
    }
}

} // namespace rozpisky::expr
