// Splits the text of a dBase expression into tokens.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rozpisky::dbf {

struct Token {
    enum class Type {
        End,
        Number,  // number holds the value
        Text,    // text holds the content without the quotes
        Logical, // .T. .F. .Y. .N.; logical holds the value
        Name,    // a field or function name; text holds it as written
        And,
        Or,
        Not,
        Equal,    // =
        NotEqual, // <> or #
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        Plus,
        Minus,
        LeftParen,
        RightParen,
        Comma,
    };

    Type type = Type::End;
    std::size_t position = 0; // 1-based byte position of the token's first character
    std::string text;
    double number = 0;
    bool logical = false;
};

// Reads tokens one at a time from a text that must outlive the scanner. next() throws ExpressionError on a
// character that starts no token, an unterminated text, an unknown .word. or a number out of range.
class ExpressionScanner {
public:
    explicit ExpressionScanner(std::string_view text) : text_(text) {}

    Token next();

private:
    Token scanNumber();
    Token scanText();
    Token scanDotted();
    Token scanName();
    [[noreturn]] void fail(std::size_t offset, const std::string& message) const;

    std::string_view text_;
    std::size_t offset_ = 0; // 0-based index of the next unread byte
};

// A token as an error message names it: "end of text", the characters as written, ...
std::string describe(const Token& token);

} // namespace rozpisky::dbf
