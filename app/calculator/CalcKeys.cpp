// Key facts and the key panel layout of the calculator.
#include "CalcKeys.h"

#include <stdexcept>

namespace rozpisky {

namespace {

// The position of each character is the tag of the key kind one above it: '0' at 0 is Digit0 (1),
// 'Q' at 16 is SquareRoot (17), 'C' at 21 is Clear (22). The explicit length 22 keeps the view to
// the key characters.
constexpr std::string_view kKeyString{"0123456789_./*-+Q%R=\bC", 22};

constexpr int kKeyWidth = 36;
constexpr int kWideKeyWidth = 44;
constexpr int kKeyHeight = 22;
// Top pixel of rows 0 to 4 and left pixel of columns 0 to 5; a grid key at row 2, column 3 gets
// left 123, top 56, 36 by 22 pixels.
constexpr int kRowTops[] = {6, 32, 56, 80, 104};
constexpr int kColumnLefts[] = {5, 47, 85, 123, 161, 199};

// Shared guard: kinds outside 1 to 28 throw std::out_of_range naming the number, before any
// arithmetic or lookup on the kind.
void checkKind(CalcKeyKind kind) {
    if (!CalcKeys::isValid(static_cast<int>(kind)))
        throw std::out_of_range("calculator key kind " + std::to_string(static_cast<int>(kind)) + " does not exist");
}

// row must be 0 to 4 and column 0 to 5, since they index the pixel tables without a check.
CalcKeyPlace gridKey(CalcKeyKind kind, char separator, int row, int column) {
    return {kind,
            CalcKeys::caption(kind, separator),
            row,
            column,
            {kColumnLefts[column], kRowTops[row], kKeyWidth, kKeyHeight}};
}

} // namespace

std::string_view CalcKeys::keyString() {
    return kKeyString;
}

std::string CalcKeys::caption(CalcKeyKind kind, char decimalSeparator) {
    checkKind(kind);
    const int k = static_cast<int>(kind);
    // Digits map by arithmetic: Digit0 (1) gives '0' + 0, kind 8 gives '7', Digit9 (10) gives '9'.
    if (k <= static_cast<int>(CalcKeyKind::Digit9))
        return std::string(1, static_cast<char>('0' + k - 1));
    switch (kind) {
    case CalcKeyKind::Sign:
        return "\u00B1";
    case CalcKeyKind::DecimalPoint:
        return std::string(1, decimalSeparator);
    case CalcKeyKind::Divide:
        return "/";
    case CalcKeyKind::Multiply:
        return "*";
    case CalcKeyKind::Minus:
        return "-";
    case CalcKeyKind::Plus:
        return "+";
    case CalcKeyKind::SquareRoot:
        return "sqrt";
    case CalcKeyKind::Percent:
        return "%";
    case CalcKeyKind::Reciprocal:
        return "1/x";
    case CalcKeyKind::Equals:
        return "=";
    case CalcKeyKind::Backspace:
        return "<-";
    case CalcKeyKind::Clear:
        return "C";
    case CalcKeyKind::MemoryPlus:
        return "MP";
    case CalcKeyKind::MemoryStore:
        return "MS";
    case CalcKeyKind::MemoryRecall:
        return "MR";
    case CalcKeyKind::MemoryClear:
        return "MC";
    case CalcKeyKind::Ok:
        return "OK";
    case CalcKeyKind::Cancel:
        return "Esc";
    default:
        break;
    }
    throw std::logic_error("calculator key without a caption");
}

std::optional<int> CalcKeys::tag(CalcKeyKind kind) {
    checkKind(kind);
    const int k = static_cast<int>(kind);
    // Only kinds 1 to 22 have a character in kKeyString, so the tag is its index there: Divide
    // (13) gives 12, the '/'.
    if (k <= static_cast<int>(CalcKeyKind::Clear))
        return k - 1;
    return std::nullopt;
}

std::optional<char> CalcKeys::character(CalcKeyKind kind, char decimalSeparator) {
    const std::optional<int> t = tag(kind);
    if (!t)
        return std::nullopt;
    // keyString() holds '.' at this tag whatever the separator, so the decimal-point key gives the
    // device's separator instead, ',' for example.
    if (kind == CalcKeyKind::DecimalPoint)
        return decimalSeparator;
    return kKeyString[static_cast<size_t>(*t)];
}

std::optional<CalcKeyKind> CalcKeys::kindForCharacter(char c) {
    // A character outside the key string, such as ',' or any letter other than 'Q', 'R' and 'C',
    // gives no kind; lowercase letters do not match either.
    const size_t position = kKeyString.find(c);
    if (position == std::string_view::npos)
        return std::nullopt;
    return static_cast<CalcKeyKind>(static_cast<int>(position) + 1);
}

std::vector<CalcKeyPlace> CalcKeys::panel(char decimalSeparator) {
    using K = CalcKeyKind;
    const char s = decimalSeparator;
    std::vector<CalcKeyPlace> keys;
    // Row 0: the memory indicator sits in column 0 (see memoryIndicator()).
    keys.push_back(gridKey(K::Ok, s, 0, 1));
    keys.push_back(gridKey(K::Cancel, s, 0, 2));
    // Backspace and Clear leave the column grid: they are 44 pixels wide at left 145 and 191, so
    // they span 145 to 189 and 191 to 235.
    keys.push_back({K::Backspace, caption(K::Backspace, s), 0, 3, {145, kRowTops[0], kWideKeyWidth, kKeyHeight}});
    keys.push_back({K::Clear, caption(K::Clear, s), 0, 5, {191, kRowTops[0], kWideKeyWidth, kKeyHeight}});

    // Rows 1 to 4 of the grid. The casts name digits by kind number: 8, 9, 10 are the digits 7, 8,
    // 9 and 2 to 7 the digits 1 to 6, so 7 8 9 stand on top as on a keypad.
    const K rows[4][6] = {
        {K::MemoryClear, static_cast<K>(8), static_cast<K>(9), static_cast<K>(10), K::Divide, K::SquareRoot},
        {K::MemoryRecall, static_cast<K>(5), static_cast<K>(6), static_cast<K>(7), K::Multiply, K::Percent},
        {K::MemoryStore, static_cast<K>(2), static_cast<K>(3), static_cast<K>(4), K::Minus, K::Reciprocal},
        {K::MemoryPlus, K::Digit0, K::Sign, K::DecimalPoint, K::Plus, K::Equals},
    };
    // Row 0 adds four keys and these loops 24, for the 28 keys of the panel.
    for (int row = 1; row <= 4; ++row)
        for (int column = 0; column < 6; ++column)
            keys.push_back(gridKey(rows[row - 1][column], s, row, column));
    return keys;
}

} // namespace rozpisky
