// UTF-8 character counting, cutting and case mapping for the texts of the expression language.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rozpisky::expr {

// Byte length of the character that starts at byte `pos` (pos < s.size()). A well-formed UTF-8 sequence is
// one character; any other byte (a lone byte from CHAR, a broken sequence) is a character of its own.
size_t CharLength(std::string_view s, size_t pos);

// Number of characters in s.
size_t CountChars(std::string_view s);

// Byte offset of the character with 0-based index `index`; s.size() when the text has fewer characters.
size_t ByteOffset(std::string_view s, size_t index);

// Up to `count` characters from the 0-based character index `start`.
std::string SubChars(std::string_view s, size_t start, size_t count);

// The code point of the character at byte `pos`; a lone byte gives its byte value.
uint32_t CodePointAt(std::string_view s, size_t pos);

// Unicode upper and lower case of every well-formed character; other bytes are kept unchanged.
std::string ToUpper(std::string_view s);
std::string ToLower(std::string_view s);

// A blank is a single byte of value 32 or less.
inline bool IsBlank(unsigned char c) {
    return c <= 32;
}

} // namespace rozpisky::expr
