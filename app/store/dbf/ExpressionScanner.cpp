// Splits the text of a dBase expression into tokens.
#include "store/dbf/ExpressionScanner.h"

#include "store/dbf/Expression.h"
#include "store/dbf/ExpressionFunctions.h"

#include <cmath>

namespace rozpisky::dbf {

namespace {

// Only ASCII digits; no locale is consulted.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// '_' counts as a letter, so names may start with it; bytes above 0x7F never start a name.
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace

// offset is 0-based, while ExpressionError positions are 1-based.
void ExpressionScanner::fail(std::size_t offset, const std::string& message) const {
    throw ExpressionError(text_, offset + 1, message);
}

Token ExpressionScanner::next() {
    // Only space, tab, CR and LF are skipped; any other control byte is an error below.
    while (offset_ < text_.size() &&
           (text_[offset_] == ' ' || text_[offset_] == '\t' || text_[offset_] == '\r' || text_[offset_] == '\n'))
        ++offset_;
    Token token;
    // The position is set before the end check, so the End token points one past the last byte.
    token.position = offset_ + 1;
    if (offset_ >= text_.size())
        return token;
    const char c = text_[offset_];
    // '\0' stands in for "no next byte", so the look-ahead tests are false at the end of the text.
    const char following = offset_ + 1 < text_.size() ? text_[offset_ + 1] : '\0';
    // A point followed by a digit starts a number (".5"), while ".and." goes to scanDotted below.
    if (isDigit(c) || (c == '.' && isDigit(following)))
        return scanNumber();
    if (c == '"' || c == '\'')
        return scanText();
    if (c == '.')
        return scanDotted();
    if (isLetter(c))
        return scanName();
    // The token's position is already set; length is 1 or 2 characters, and the text is kept for
    // error messages.
    auto single = [&](Token::Type type, std::size_t length) {
        token.type = type;
        token.text = std::string(text_.substr(offset_, length));
        offset_ += length;
        return token;
    };
    switch (c) {
    case '=':
        return single(Token::Type::Equal, 1);
    case '#':
        return single(Token::Type::NotEqual, 1);
    case '<':
        // "<>" and "<=" are tested before "<", so the longer operator wins.
        if (following == '>')
            return single(Token::Type::NotEqual, 2);
        if (following == '=')
            return single(Token::Type::LessOrEqual, 2);
        return single(Token::Type::Less, 1);
    case '>':
        if (following == '=')
            return single(Token::Type::GreaterOrEqual, 2);
        return single(Token::Type::Greater, 1);
    case '+':
        return single(Token::Type::Plus, 1);
    case '-':
        return single(Token::Type::Minus, 1);
    case '(':
        return single(Token::Type::LeftParen, 1);
    case ')':
        return single(Token::Type::RightParen, 1);
    case ',':
        return single(Token::Type::Comma, 1);
    default:
        break;
    }
    const unsigned char byte = static_cast<unsigned char>(c);
    // Printable ASCII is shown as the character itself; any other byte is shown as two hex digits,
    // for example 0x09 is not reached because tab was skipped, but 0x07 gives "0x07".
    if (byte >= 0x21 && byte < 0x7f)
        fail(offset_, std::string("unexpected character '") + c + "'");
    static const char hex[] = "0123456789ABCDEF";
    fail(offset_, std::string("unexpected byte 0x") + hex[byte >> 4] + hex[byte & 15]);
}

// number := digits [ "." digits ] | "." digits
Token ExpressionScanner::scanNumber() {
    const std::size_t start = offset_;
    while (offset_ < text_.size() && isDigit(text_[offset_]))
        ++offset_;
    // A point belongs to the number only when a digit follows: "1.and." is 1 followed by .and.
    if (offset_ + 1 < text_.size() && text_[offset_] == '.' && isDigit(text_[offset_ + 1])) {
        ++offset_;
        while (offset_ < text_.size() && isDigit(text_[offset_]))
            ++offset_;
    }
    Token token;
    token.type = Token::Type::Number;
    token.position = start + 1;
    token.text = std::string(text_.substr(start, offset_ - start));
    // A leading point gets a "0" in front, so ".5" is read as "0.5", the form decimalValue takes.
    token.number = decimalValue(token.text[0] == '.' ? "0" + token.text : token.text);
    // Overflow comes back as HUGE_VAL and is rejected; a value too small to tell from 0 comes back
    // as 0 and is accepted.
    if (!std::isfinite(token.number))
        fail(start, "number " + token.text + " is out of range");
    return token;
}

// text := '"' { any byte but '"' } '"' | "'" { any byte but "'" } "'"
Token ExpressionScanner::scanText() {
    const std::size_t start = offset_;
    const char quote = text_[offset_];
    // There are no escapes: the text ends at the next byte equal to the opening quote, so "it's"
    // in double quotes keeps its apostrophe.
    const std::size_t close = text_.find(quote, start + 1);
    if (close == std::string_view::npos)
        fail(start, "text not terminated");
    Token token;
    token.type = Token::Type::Text;
    token.position = start + 1;
    token.text = std::string(text_.substr(start + 1, close - start - 1));
    // Scanning resumes after the closing quote.
    offset_ = close + 1;
    return token;
}

// dotted := ".and." | ".or." | ".not." | ".t." | ".f." | ".y." | ".n."   (any letter case)
Token ExpressionScanner::scanDotted() {
    const std::size_t start = offset_;
    std::size_t end = start + 1;
    while (end < text_.size() && isLetter(text_[end]))
        ++end;
    // A lone point, "..", or letters without a closing point, as in ".and x", all fail with the
    // same message at the first point.
    if (end >= text_.size() || text_[end] != '.' || end == start + 1)
        fail(start, "unexpected character '.'");
    const std::string_view word = text_.substr(start + 1, end - start - 1);
    Token token;
    token.position = start + 1;
    token.text = std::string(text_.substr(start, end + 1 - start));
    if (equalsNoCase(word, "and"))
        token.type = Token::Type::And;
    else if (equalsNoCase(word, "or"))
        token.type = Token::Type::Or;
    else if (equalsNoCase(word, "not"))
        token.type = Token::Type::Not;
    else if (equalsNoCase(word, "t") || equalsNoCase(word, "y") || equalsNoCase(word, "f") || equalsNoCase(word, "n")) {
        token.type = Token::Type::Logical;
        // .T. and .Y. are true; .F. and .N. are false.
        token.logical = equalsNoCase(word, "t") || equalsNoCase(word, "y");
    } else
        fail(start, "unknown operator " + token.text);
    // Scanning continues after the closing point.
    offset_ = end + 1;
    return token;
}

// name := letter { letter | digit }   where "_" counts as a letter; and, or, not are operators
Token ExpressionScanner::scanName() {
    const std::size_t start = offset_;
    // A name runs to the first byte that is neither a letter nor a digit, so "12abc" scans as the
    // number 12 and then the name abc.
    while (offset_ < text_.size() && (isLetter(text_[offset_]) || isDigit(text_[offset_])))
        ++offset_;
    Token token;
    token.position = start + 1;
    token.text = std::string(text_.substr(start, offset_ - start));
    // These words are always operators, so a field named and, or or not cannot be referred to.
    if (equalsNoCase(token.text, "and"))
        token.type = Token::Type::And;
    else if (equalsNoCase(token.text, "or"))
        token.type = Token::Type::Or;
    else if (equalsNoCase(token.text, "not"))
        token.type = Token::Type::Not;
    else
        token.type = Token::Type::Name;
    return token;
}

// Texts and numbers are labelled; every other token, names and .T. included, is quoted as written,
// for example '<>'.
std::string describe(const Token& token) {
    switch (token.type) {
    case Token::Type::End:
        return "end of text";
    case Token::Type::Text:
        return "text \"" + token.text + "\"";
    case Token::Type::Number:
        return "number " + token.text;
    default:
        return "'" + token.text + "'";
    }
}

} // namespace rozpisky::dbf
