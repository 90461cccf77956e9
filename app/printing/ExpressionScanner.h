// The first stage of the expression compiler: reads the source one UTF-8 character at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rozpisky::expr {

// Outside text literals the scanner skips spaces, CR and LF (not tabs) and upper-cases ASCII letters, so
// names, keywords and operators are case-insensitive. The code of a character is its byte value when it is
// one byte and 1 when it is a multi-byte character. At the end of the source the scanner delivers the end
// marker, code 26, and keeps delivering it. The source must outlive the scanner.
class ExpressionScanner {
public:
    static constexpr uint8_t kEndCode = 26;

    // Positions the scanner on the first non-blank character of the source.
    explicit ExpressionScanner(std::string_view source);

    uint8_t code() const { return code_; }
    // True when the whole source has been consumed (not merely a byte 26 in it).
    bool atEnd() const { return pos_ >= source_.size(); }
    bool isDigit() const { return code_ >= '0' && code_ <= '9'; }
    bool isLetter() const { return code_ >= 'A' && code_ <= 'Z'; }
    // `.`, digits, letters and `_`: the characters that continue a name.
    bool isNameChar() const { return code_ == '.' || code_ == '_' || isDigit() || isLetter(); }

    // Moves to the next character and then past any blanks.
    void next();
    // Moves to the next character without skipping blanks (inside a name or a number literal).
    void nextRaw();
    // Moves past blanks at the current position.
    void skipBlanks();
    // Puts the scanner at the end so that every level of the parser returns at once.
    void toEnd();

    // The current character is a quote: reads the literal up to the same quote, verbatim, into `out` and
    // moves past the closing quote and any blanks after it. False when the literal is not closed.
    bool readTextLiteral(std::string& out);

private:
    void load();

    std::string_view source_;
    size_t pos_ = 0;    // byte offset of the current character
    size_t length_ = 0; // its byte length (0 at the end)
    uint8_t code_ = kEndCode;
};

} // namespace rozpisky::expr
