// Upper-casing of UTF-8 texts and trimming.
#include "platform/TextCase.h"

namespace rozpisky {

namespace {

unsigned upperCodePoint(unsigned cp) {
    if (cp >= 'a' && cp <= 'z')
        return cp - 32;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
        return cp - 0x20;
    if (cp == 0xFF)
        return 0x178;
    // Latin Extended-A pairs: upper case on even code points, except in the two ranges where it is odd.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177))
        return (cp & 1) ? cp - 1 : cp;
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E))
        return (cp & 1) ? cp : cp - 1;
    return cp;
}

void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string upperCase(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            appendUtf8(out, upperCodePoint(c));
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size() &&
                   (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            unsigned up = upperCodePoint(cp);
            if (cp >= 0x80 && up != cp)
                appendUtf8(out, up);
            else
                out.append(text, i, 2);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

bool equalsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        // Upper-casing keeps the byte length of every letter it knows, so only equal lengths can match.
        return false;
    }
    return upperCase(a) == upperCase(b);
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    size_t b = text.find_first_not_of(blanks);
    if (b == std::string::npos)
        return {};
    size_t e = text.find_last_not_of(blanks);
    return text.substr(b, e - b + 1);
}

} // namespace rozpisky
