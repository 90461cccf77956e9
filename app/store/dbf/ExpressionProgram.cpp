// The compiled form of a dBase expression: a postfix program over a value stack, and the machine that runs it.
#include "store/dbf/ExpressionProgram.h"

#include "store/dbf/Expression.h"
#include "store/dbf/ExpressionFunctions.h"

#include <cmath>

namespace rozpisky::dbf {

namespace {

// Orders two values of one kind for the comparison operators: texts without trailing blanks, byte by byte.
int compareForFilter(const Value& a, const Value& b) {
    // The parser makes both operands one kind, so a.kind decides for both. Numbers and dates fall
    // to the default branch.
    switch (a.kind) {
    case Value::Kind::Text: {
        // "ab  " and "ab" compare equal, because both lose their trailing blanks first.
        const int c = trimRight(a.text).compare(trimRight(b.text));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Value::Kind::Logical:
        // false orders before true. The parser allows only = and <> on logicals, so only equality
        // is tested here.
        return static_cast<int>(a.logical) - static_cast<int>(b.logical);
    default:
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
}

// A Str() width or decimals argument as an int within [low, high], or an error at the call's position.
int wholeArgument(double value, int low, int high, const char* what, std::string_view text, std::size_t position) {
    // The negated form also rejects NaN. The upper bound high + 1.0 lets fractions through, for
    // example 255.5 becomes width 255 while 256 fails.
    if (!(value >= low && value < high + 1.0))
        throw ExpressionError(text, position,
                              std::string("Str() ") + what + " must be from " + std::to_string(low) + " to " +
                                  std::to_string(high));
    // value is at least low, and low is never negative, so the truncation drops the fraction
    // downward.
    return static_cast<int>(value);
}

} // namespace

Value ExpressionProgram::run(const FieldSource& record, std::string_view text) const {
    std::vector<Value> stack;
    // Each step leaves at most one more value than it takes, so code.size() bounds the stack and
    // no reallocation happens.
    stack.reserve(code.size());
    // Moves the top value out before removing it, so a popped text is not copied.
    auto pop = [&stack]() {
        Value v = std::move(stack.back());
        stack.pop_back();
        return v;
    };
    for (const Instruction& step : code) {
        using Op = Instruction::Op;
        switch (step.op) {
        case Op::PushConstant:
            // Constants are copied onto the stack, so later steps that change values in place
            // leave the program unchanged for the next run.
            stack.push_back(constants[static_cast<std::size_t>(step.operand)]);
            break;
        case Op::LoadField: {
            Value v = record.fieldValue(step.operand);
            // The kind check matches a field value against what the parser assumed from the
            // schema; a mismatch throws at the field's position.
            if (v.kind != step.kind)
                throw ExpressionError(text, step.position,
                                      std::string("the field gave a ") + kindName(v.kind) + " instead of a " +
                                          kindName(step.kind));
            stack.push_back(std::move(v));
            break;
        }
        case Op::Negate:
            // Steps of one operand rewrite the top value in place; the parser ensured its kind.
            stack.back().number = -stack.back().number;
            break;
        case Op::AddNumbers:
        case Op::AddDays: {
            const Value right = pop();
            stack.back().number += right.number;
            // AddNumbers gives Number and AddDays gives Date, whichever operand lay below. For
            // number + date, the number below takes the date's days and becomes Date.
            stack.back().kind = Value::Kind(step.op == Op::AddNumbers ? Value::Kind::Number : Value::Kind::Date);
            break;
        }
        case Op::SubtractNumbers:
        // SubtractDays keeps the Date kind of the date below, so only the number changes.
        case Op::SubtractDays: {
            const Value right = pop();
            stack.back().number -= right.number;
            break;
        }
        case Op::DaysBetween: {
            const Value right = pop();
            stack.back().number -= right.number;
            // Date minus date is retagged Number, for example the day counts 45000 - 44990 give
            // 10.
            stack.back().kind = Value::Kind::Number;
            break;
        }
        case Op::Concatenate: {
            const Value right = pop();
            stack.back().text += right.text;
            break;
        }
        case Op::Equal:
        case Op::NotEqual:
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual: {
            // The right operand was pushed last, so it is popped first.
            const Value right = pop();
            const Value left = pop();
            bool result;
            if (step.op == Op::Equal || step.op == Op::NotEqual) {
                // Exact equality: a NaN number equals nothing, as in the language's host arithmetic.
                const bool equal = left.kind == Value::Kind::Text || left.kind == Value::Kind::Logical
                                       ? compareForFilter(left, right) == 0
                                       : left.number == right.number;
                result = step.op == Op::Equal ? equal : !equal;
            } else if (left.kind == Value::Kind::Text) {
                const int c = compareForFilter(left, right);
                result = step.op == Op::Less          ? c < 0
                         : step.op == Op::LessOrEqual ? c <= 0
                         : step.op == Op::Greater     ? c > 0
                                                      : c >= 0;
            } else {
                result = step.op == Op::Less          ? left.number < right.number
                         : step.op == Op::LessOrEqual ? left.number <= right.number
                         : step.op == Op::Greater     ? left.number > right.number
                                                      : left.number >= right.number;
            }
            stack.push_back(Value::ofLogical(result));
            break;
        }
        case Op::And: {
            const Value right = pop();
            // Both operands are already evaluated; And and Or here do not skip the right operand.
            stack.back().logical = stack.back().logical && right.logical;
            break;
        }
        case Op::Or: {
            const Value right = pop();
            stack.back().logical = stack.back().logical || right.logical;
            break;
        }
        case Op::Not:
            stack.back().logical = !stack.back().logical;
            break;
        case Op::Str: {
            // These are the defaults when only the number is given, so Str(3.7) is "4"
            // right-aligned in 10 characters.
            int width = 10;
            int decimals = 0;
            // Arguments lie on the stack in source order, so decimals is popped before width and
            // the number stays on top.
            if (step.operand >= 3)
                decimals = wholeArgument(pop().number, 0, 20, "decimals", text, step.position);
            if (step.operand >= 2)
                width = wholeArgument(pop().number, 1, 255, "width", text, step.position);
            Value& number = stack.back();
            // The number is replaced by its text in place, which also changes its kind.
            number = Value::ofText(formatStr(number.number, width, decimals));
            break;
        }
        case Op::Upper:
            stack.back().text = upperCase(stack.back().text);
            break;
        case Op::TrimRight:
            // trimRight returns a prefix of the text, so cutting the text to that prefix's length
            // drops the trailing blanks.
            stack.back().text.resize(trimRight(stack.back().text).size());
            break;
        case Op::Val:
            stack.back() = Value::ofNumber(valueOf(stack.back().text));
            break;
        case Op::Dtos:
            stack.back() = Value::ofText(dateToDtos(stack.back().number));
            break;
        }
    }
    // An empty program yields a default Value. Otherwise the single value left is the result.
    return stack.empty() ? Value{} : std::move(stack.back());
}

} // namespace rozpisky::dbf
