// The dBase expression language of table filters and index keys: compile a text once, evaluate it per record.
#pragma once

#include "store/dbf/ExpressionProgram.h"
#include "store/dbf/FieldDef.h"
#include "store/dbf/Value.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rozpisky::dbf {

// What an expression reads: implemented by the table over its current record (and over its field list when an
// expression is compiled). Field indices are those of fieldIndex() and stay valid as long as the table's
// structure does.
class FieldSource {
public:
    virtual ~FieldSource() = default;
    virtual int fieldIndex(std::string_view name) const = 0; // case-insensitive; -1 when none
    virtual FieldType fieldType(int index) const = 0;
    virtual int fieldWidth(int index) const = 0;
    virtual int fieldDecimals(int index) const = 0;
    // C: text without trailing blanks; N: number; L: logical; D: date (Value::Kind must match the field type).
    virtual Value fieldValue(int index) const = 0;
};

// A text that is not a valid expression, or an evaluation that cannot go on. what() names the expression text and
// the 1-based byte position of the fault: Expression error at position 7 in "(Kod = X)": unknown field "X".
class ExpressionError : public std::runtime_error {
public:
    ExpressionError(std::string_view text, std::size_t position, const std::string& message);
    std::size_t position() const { return position_; }    // 1-based byte position in the text
    const std::string& detail() const { return detail_; } // the message without text and position

private:
    std::size_t position_;
    std::string detail_;
};

// A compiled expression. The language (keywords, function and field names are case-insensitive):
//
//   or / .or.   and / .and.   not / .not.          logical operators, lowest to highest precedence
//   =  <>  #  <  <=  >  >=                         comparisons (# means not equal), on two values of one kind
//   +  -                                           number + number, text + text (joins), date + number,
//                                                  number - number, date - number, date - date (days)
//   - (unary)                                      negation of a number
//   ( )                                            grouping
//   123  12.5  .5                                  numbers
//   "text"  'text'                                 texts (no escapes; the other quote may appear inside)
//   .T. .F. .Y. .N.                                logical constants
//   Kod                                            a field of the table, resolved when compiling
//   Str(n [, width [, decimals]])                  number as a right-aligned text, width 10 and 0 decimals by
//                                                  default, rounded half away from zero; when it does not fit
//                                                  the decimals shrink, and then it is all asterisks
//   Upper(t)  Trim(t)  RTrim(t)  Val(t)  Dtos(d)   upper case; without trailing blanks (both); the number a text
//                                                  begins with (0 when none); a date as "YYYYMMDD"
//
// Comparison of texts. Both texts are taken without their trailing blanks and then compared exactly, byte by
// byte, with letter case significant: (Kod = "X") is true for the code "X" and false for "XY" and "x". This is
// dBase's SET EXACT ON; the prefix rule of SET EXACT OFF is deliberately not used, because filters select one
// code. Numbers compare exactly as doubles; dates by their numbers; logicals only with = and <>.
// Mixing kinds in an operator is a compile error, so every text that compiles has one result kind.
//
// Nesting deeper than 200 levels (parentheses, operators, function arguments) is a compile error.
class Expression {
public:
    static constexpr int maxDepth = 200;

    // Compiles text against the fields of schema. Throws ExpressionError on a syntax error, an unknown field or
    // function, a memo field, a kind mismatch, a wrong argument count or too deep nesting.
    static Expression compile(std::string_view text, const FieldSource& schema);

    // The value of the expression over the current record of record (a source with the schema's fields).
    // Throws ExpressionError only when a field's value has another kind than its type promised, or a Str width
    // or decimals is out of range (width 1..255, decimals 0..20).
    Value evaluate(const FieldSource& record) const;

    // Filter use: the logical result. Throws ExpressionError when the expression is not logical.
    bool test(const FieldSource& record) const;

    Value::Kind resultKind() const { return program_.resultKind; }
    const std::string& text() const { return text_; }

private:
    Expression(std::string text, ExpressionProgram program) : text_(std::move(text)), program_(std::move(program)) {}

    std::string text_;
    ExpressionProgram program_;
};

} // namespace rozpisky::dbf
