// The calculator's keys: their kinds, captions, engine characters and tags, and where each sits on the key panel.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky {

// The kind of one calculator key. The numbers are the key kinds the key panel is built from.
enum class CalcKeyKind : int {
    Digit0 = 1, // Digit0 + n is the digit n, up to Digit9 = 10
    Digit9 = 10,
    Sign = 11,         // "±"
    DecimalPoint = 12, // caption and character: the device's decimal separator
    Divide = 13,
    Multiply = 14,
    Minus = 15,
    Plus = 16,
    SquareRoot = 17, // "sqrt"
    Percent = 18,
    Reciprocal = 19, // "1/x"
    Equals = 20,
    Backspace = 21, // "<-"
    Clear = 22,     // "C"
    MemoryPlus = 23,
    MemoryStore = 24,
    MemoryRecall = 25,
    MemoryClear = 26,
    Ok = 27,
    Cancel = 28, // "Esc"
};

// A pixel rectangle in the coordinates of the window (display, memory indicator) or the key panel (keys).
struct CalcRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CalcRect&) const = default;
};

// One key of the key panel. `row` (0 to 4, top to bottom) and `column` (0 to 5, left to right) place it in the
// panel's grid; `rect` is its exact place in panel pixels. "<-" and "C" stand in row 0 under columns 3 and 5 and
// are wider than the others.
struct CalcKeyPlace {
    CalcKeyKind kind = CalcKeyKind::Digit0;
    std::string caption; // UTF-8
    int row = 0;
    int column = 0;
    CalcRect rect;
};

// Static facts about the keys; the key panel, the keyboard translation and the engine share them.
class CalcKeys {
public:
    // The characters that keys 1 to 22 feed into the engine, by tag: "0123456789_./*-+Q%R=", backspace (8), "C".
    // The "." at tag 11 stands for the decimal-point key whatever the device's separator is.
    static std::string_view keyString();

    // Kinds 1 to 28 exist; the functions below throw std::out_of_range for any other kind.
    static bool isValid(int kind) { return kind >= 1 && kind <= 28; }
    // Caption of a key: "0" to "9", "±", the decimal separator, "/", "*", "-", "+", "sqrt", "%", "1/x", "=",
    // "<-", "C", "MP", "MS", "MR", "MC", "OK", "Esc".
    static std::string caption(CalcKeyKind kind, char decimalSeparator);
    // Tag of keys 1 to 22 (kind - 1, the position of their character in keyString()); none for keys 23 to 28.
    static std::optional<int> tag(CalcKeyKind kind);
    // The character a key feeds into the engine (keys 1 to 22; the decimal-point key gives the device's
    // separator); none for the keys that act directly (memory keys, "OK", "Esc").
    static std::optional<char> character(CalcKeyKind kind, char decimalSeparator);
    // The key whose tag is the position of `c` in keyString(), if `c` occurs there.
    static std::optional<CalcKeyKind> kindForCharacter(char c);

    // The full key panel: 28 keys, each kind exactly once, row by row from the top.
    static std::vector<CalcKeyPlace> panel(char decimalSeparator);
    // The display box in window pixels, above the key panel; it shows the display text right-aligned.
    static CalcRect displayBox() { return {6, 6, 230, 23}; }
    // The memory indicator in panel pixels; it shows the engine's memory indicator text.
    static CalcRect memoryIndicator() { return {6, 7, 34, 20}; }
};

} // namespace rozpisky
