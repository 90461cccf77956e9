// A value of the dBase expression language (text, number, logical, date) and the order of index keys.
#include "store/dbf/Value.h"

#include <cmath>
#include <cstdint>

namespace rozpisky::dbf {

namespace {

// A byte that does not start a well-formed UTF-8 sequence decodes to this plus the byte: above every code point,
// so malformed bytes neither crash nor compare equal to a real character.
constexpr std::uint32_t malformedBase = 0x110000;

// Decodes the code point at text[i] and advances i past it.
std::uint32_t decode(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    if (first < 0x80) {
        ++i;
        return first;
    }
    int length = 0;
    std::uint32_t cp = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        cp = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        cp = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        cp = first & 0x07;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return malformedBase + first;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return malformedBase + first;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are malformed too.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return malformedBase + first;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

void encode(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lower case of the letters of ASCII, Latin-1 and Latin Extended-A (U+0100..U+017F, where upper and lower case
// alternate: upper even in U+0100..U+0137 and U+014A..U+0177, upper odd in U+0139..U+0148 and U+0179..U+017E).
std::uint32_t toLower(std::uint32_t cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7))
        return cp + 0x20;
    if (((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) && cp % 2 == 0 && cp != 0x130)
        return cp + 1;
    if (((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) && cp % 2 == 1)
        return cp + 1;
    if (cp == 0x178)
        return 0xFF;
    return cp;
}

std::uint32_t toUpper(std::uint32_t cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7))
        return cp - 0x20;
    if (((cp >= 0x101 && cp <= 0x137) || (cp >= 0x14B && cp <= 0x177)) && cp % 2 == 1 && cp != 0x131)
        return cp - 1;
    if (((cp >= 0x13A && cp <= 0x148) || (cp >= 0x17A && cp <= 0x17E)) && cp % 2 == 0)
        return cp - 1;
    if (cp == 0xFF)
        return 0x178;
    return cp;
}

int compareTextKeys(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        // The shorter key continues with blanks, as a fixed-width key would.
        const std::uint32_t x = i < a.size() ? toLower(decode(a, i)) : ' ';
        const std::uint32_t y = j < b.size() ? toLower(decode(b, j)) : ' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

int compareNumbers(double a, double b) {
    const bool aNaN = std::isnan(a);
    const bool bNaN = std::isnan(b);
    if (aNaN || bNaN)
        return static_cast<int>(bNaN) - static_cast<int>(aNaN);
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

const char* kindName(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Text:
        return "Text";
    case Value::Kind::Number:
        return "Number";
    case Value::Kind::Logical:
        return "Logical";
    case Value::Kind::Date:
        return "Date";
    }
    return "?";
}

int compareKeys(const Value& a, const Value& b) {
    if (a.kind != b.kind)
        return static_cast<int>(a.kind) < static_cast<int>(b.kind) ? -1 : 1;
    switch (a.kind) {
    case Value::Kind::Text:
        return compareTextKeys(a.text, b.text);
    case Value::Kind::Number:
        return compareNumbers(a.number, b.number);
    case Value::Kind::Logical:
        return static_cast<int>(a.logical) - static_cast<int>(b.logical);
    case Value::Kind::Date:
        return compareNumbers(std::floor(a.number), std::floor(b.number));
    }
    return 0;
}

std::string upperCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        const std::uint32_t cp = decode(text, i);
        if (cp >= malformedBase)
            out += text[start];
        else
            encode(toUpper(cp), out);
    }
    return out;
}

} // namespace rozpisky::dbf
