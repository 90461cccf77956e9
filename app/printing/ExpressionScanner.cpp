// The character scanner of the expression compiler.
#include "ExpressionScanner.h"

#include "ExpressionUtf8.h"

namespace rozpisky::expr {

namespace {
// Tabs are not skipped, so a tab is an ordinary character.
bool isSkipped(uint8_t c) {
    return c == ' ' || c == '\r' || c == '\n';
}
} // namespace

ExpressionScanner::ExpressionScanner(std::string_view source) : source_(source) {
    load();
    skipBlanks();
}

void ExpressionScanner::load() {
    // Clamping covers toEnd and repeated moves at the end, where length_ 0 keeps pos_ from
    // advancing.
    if (pos_ >= source_.size()) {
        pos_ = source_.size();
        length_ = 0;
        code_ = kEndCode;
        return;
    }
    length_ = CharLength(source_, pos_);
    if (length_ > 1) {
        // Every multi-byte character gets code 1, so it never passes the digit, letter or name
        // tests.
        code_ = 1;
    } else {
        code_ = static_cast<uint8_t>(source_[pos_]);
        if (code_ >= 'a' && code_ <= 'z')
            code_ = static_cast<uint8_t>(code_ - 32);
    }
}

void ExpressionScanner::nextRaw() {
    pos_ += length_;
    load();
}

void ExpressionScanner::skipBlanks() {
    while (length_ == 1 && isSkipped(code_))
        nextRaw();
}

void ExpressionScanner::next() {
    nextRaw();
    skipBlanks();
}

void ExpressionScanner::toEnd() {
    pos_ = source_.size();
    load();
}

bool ExpressionScanner::readTextLiteral(std::string& out) {
    const char quote = source_[pos_];
    size_t close = source_.find(quote, pos_ + 1);
    // An unclosed literal moves the scanner to the end so every parser level stops.
    if (close == std::string_view::npos) {
        toEnd();
        return false;
    }
    out.assign(source_.substr(pos_ + 1, close - pos_ - 1));
    // Standing on the closing quote with length 1 makes next() step just past it.
    pos_ = close;
    length_ = 1;
    next();
    return true;
}

} // namespace rozpisky::expr
