// The compiled form of a dBase expression: a postfix program over a value stack, and the machine that runs it.
#pragma once

#include "store/dbf/Value.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace rozpisky::dbf {

class FieldSource;

// One step of the program. Every step pops its operands from the value stack and pushes one result, so a
// program of n steps never holds more than n values and runs without recursion, whatever the expression's shape.
struct Instruction {
    enum class Op {
        PushConstant,    // operand: index into constants
        LoadField,       // operand: field index; kind: the value kind the field must deliver
        Negate,          // number -> number
        AddNumbers,      // number, number -> number
        Concatenate,     // text, text -> text
        AddDays,         // date, number -> date (either order on the stack; kind says which is first)
        SubtractNumbers, // number, number -> number
        SubtractDays,    // date, number -> date
        DaysBetween,     // date, date -> number
        Equal,           // two values of one kind -> logical (likewise the five below)
        NotEqual,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        And, // logical, logical -> logical
        Or,
        Not,       // logical -> logical
        Str,       // operand: argument count 1..3 (number [, width [, decimals]]) -> text
        Upper,     // text -> text
        TrimRight, // text -> text
        Val,       // text -> number
        Dtos,      // date -> text
    };

    Op op;
    int operand = 0;
    Value::Kind kind = Value::Kind::Text;
    std::size_t position = 0; // 1-based byte position in the source text, for run-time errors
};

struct ExpressionProgram {
    std::vector<Instruction> code;
    std::vector<Value> constants;
    Value::Kind resultKind = Value::Kind::Logical;

    // Runs the program over record. text is the source text, for error messages only.
    Value run(const FieldSource& record, std::string_view text) const;
};

} // namespace rozpisky::dbf
