// A value of the dBase expression language (text, number, logical, date) and the order of index keys.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky::dbf {

// One value that an expression reads from a field or computes. Only the members of its kind are meaningful:
// Text uses `text` (UTF-8), Number uses `number`, Logical uses `logical`, Date uses `number` as whole days since
// 30 December 1899 (the date-time numbers of the whole system; a fraction, if any, is the time of day).
struct Value {
    enum class Kind { Text, Number, Logical, Date };

    Kind kind = Kind::Text;
    std::string text;
    double number = 0;
    bool logical = false;

    static Value ofText(std::string t) { return Value{Kind::Text, std::move(t), 0, false}; }
    static Value ofNumber(double n) { return Value{Kind::Number, {}, n, false}; }
    static Value ofLogical(bool b) { return Value{Kind::Logical, {}, 0, b}; }
    static Value ofDate(double days) { return Value{Kind::Date, {}, days, false}; }

    bool operator==(const Value&) const = default;
};

// "Text", "Number", "Logical" or "Date": the kind's name as error messages show it.
const char* kindName(Value::Kind kind);

// Index order of two keys: negative when a sorts before b, 0 when they are equal keys, positive after.
// Texts compare without regard to letter case (ASCII and the Latin letters of U+00C0..U+017F, so Czech letters
// fold too), by Unicode code point, and as if the shorter were padded with blanks (trailing blanks never matter:
// "A" and "A  " are the same key, as in a fixed-width dBase key). Numbers compare numerically (a NaN sorts
// before every other number and equals another NaN), dates by whole day, logicals false before true.
// Keys of different kinds sort by kind in the order Text, Number, Logical, Date (one index never mixes them).
int compareKeys(const Value& a, const Value& b);

// The UTF-8 text with its letters changed to upper case (ASCII and the Latin letters of U+00C0..U+017F); other
// bytes, including malformed UTF-8, are kept as they are.
std::string upperCase(std::string_view text);

} // namespace rozpisky::dbf
