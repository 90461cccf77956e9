// UTF-8 helpers of the expression language; case mapping uses the C library's Unicode tables (C.UTF-8).
#include "ExpressionUtf8.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace rozpisky::expr {

namespace {

// A continuation byte has 10 as its top two bits: 0xA9 & 0xC0 gives 0x80, while a lead byte such
// as 0xC3 gives 0xC0.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The C.UTF-8 locale for towupper_l/towlower_l; null when the system has none (then only ASCII maps).
locale_t unicodeLocale() {
    // The function-local static calls newlocale only once, on the first call. A null result stays
    // null for the whole run, so later calls never try again and every non-ASCII character keeps
    // its case.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// The caller must pass a code point of at most 0x10FFFF that is not a surrogate; mapCase checks
// this first. For example, 0xE9 becomes 0xC3 0xA9.
void appendCodePoint(std::string& out, uint32_t cp) {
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

// Walks the text one character at a time using CharLength. A mapping result that could not be
// encoded leaves the original bytes in place. The reserve only guesses the output size: a mapped
// character may need a different number of bytes than the one it replaces.
template <typename Map> std::string mapCase(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        size_t len = CharLength(s, pos);
        auto c = static_cast<unsigned char>(s[pos]);
        // A single byte of 0x80 or above is an invalid byte. Through CodePointAt it would come out
        // as its byte value and be re-encoded as two bytes, so it is copied unchanged instead.
        if (len == 1 && c >= 0x80) {
            out += s[pos]; // a lone byte is kept as it is
        } else {
            uint32_t mapped = map(CodePointAt(s, pos));
            if (mapped == 0 || mapped > 0x10FFFF || (mapped >= 0xD800 && mapped <= 0xDFFF))
                out.append(s.substr(pos, len));
            else
                appendCodePoint(out, mapped);
        }
        pos += len;
    }
    return out;
}

} // namespace

// Lead bytes 0xC0, 0xC1 and 0xF5..0xFF fall into the one-byte case. For example, E2 82 AC decodes
// to 0x20AC, which is at least 0x800, so the length is 3.
size_t CharLength(std::string_view s, size_t pos) {
    auto c = static_cast<unsigned char>(s[pos]);
    size_t len;
    uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else {
        return 1;
    }
    // A sequence cut off by the end of the text counts as one lone byte.
    if (pos + len > s.size())
        return 1;
    // Keeps the lead byte's payload bits. The mask is 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
    uint32_t cp = c & (0x3F >> (len - 1));
    for (size_t i = 1; i < len; ++i) {
        auto b = static_cast<unsigned char>(s[pos + i]);
        if (!isContinuation(b))
            return 1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above 0x10FFFF (F4 90 80
    // 80) and surrogates (ED A0 80).
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 1;
    return len;
}

size_t CountChars(std::string_view s) {
    size_t n = 0;
    // Each step moves forward by at least one byte, so the loop ends. Every invalid byte counts as
    // one character.
    for (size_t pos = 0; pos < s.size(); pos += CharLength(s, pos))
        ++n;
    return n;
}

size_t ByteOffset(std::string_view s, size_t index) {
    size_t pos = 0;
    while (index > 0 && pos < s.size()) {
        pos += CharLength(s, pos);
        --index;
    }
    return pos;
}

std::string SubChars(std::string_view s, size_t start, size_t count) {
    size_t from = ByteOffset(s, start);
    // The second offset is measured within the suffix, so a count past the end stops at s.size().
    // A start past the end gives an empty string.
    size_t to = from + ByteOffset(s.substr(from), count);
    return std::string(s.substr(from, to - from));
}

uint32_t CodePointAt(std::string_view s, size_t pos) {
    size_t len = CharLength(s, pos);
    auto c = static_cast<unsigned char>(s[pos]);
    if (len == 1)
        return c;
    // Decodes without checking the continuation bytes again, because CharLength has already
    // validated the whole sequence.
    uint32_t cp = c & (0x3F >> (len - 1));
    for (size_t i = 1; i < len; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
    return cp;
}

std::string ToUpper(std::string_view s) {
    return mapCase(s, [](uint32_t cp) -> uint32_t {
        // ASCII is mapped without the locale, so it changes case even when C.UTF-8 is missing.
        if (cp < 0x80)
            return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
        locale_t loc = unicodeLocale();
        return loc ? static_cast<uint32_t>(towupper_l(static_cast<wint_t>(cp), loc)) : cp;
    });
}

std::string ToLower(std::string_view s) {
    return mapCase(s, [](uint32_t cp) -> uint32_t {
        if (cp < 0x80)
            return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
        locale_t loc = unicodeLocale();
        return loc ? static_cast<uint32_t>(towlower_l(static_cast<wint_t>(cp), loc)) : cp;
    });
}

} // namespace rozpisky::expr
