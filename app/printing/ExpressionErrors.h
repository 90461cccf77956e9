// The error codes of the expression evaluator (0 = none). Codes are bytes without attached texts.
#pragma once

#include <cstdint>

namespace rozpisky::expr {

inline constexpr uint8_t kErrNone = 0;
inline constexpr uint8_t kErrCannotStart = 3;         // an expression cannot start with this character (also empty)
inline constexpr uint8_t kErrOperatorExpected = 4;    // unknown operator, malformed AND/OR/XOR
inline constexpr uint8_t kErrOperatorAfterFactor = 5; // no operator after the right operand of *, / or ^
inline constexpr uint8_t kErrOperandExpected = 6;
inline constexpr uint8_t kErrParenExpected = 7;    // ")" expected
inline constexpr uint8_t kErrBadNumber = 8;        // number literal does not convert
inline constexpr uint8_t kErrOperandAfterPlus = 9; // operand expected after a unary "+"
inline constexpr uint8_t kErrTrailing = 10;        // characters left (compile); exception while running
inline constexpr uint8_t kErrUnclosedText = 12;
inline constexpr uint8_t kErrSignAtEnd = 14; // "#" or "@" at the end of the expression
inline constexpr uint8_t kErrUnknownName = 15;
inline constexpr uint8_t kErrEndInArguments = 16;
inline constexpr uint8_t kErrMissingArguments = 17;
inline constexpr uint8_t kErrUnknownVariable = 19; // unknown name after "#" or "@"
inline constexpr uint8_t kErrNoValue = 20;         // a variable has no value at run time
inline constexpr uint8_t kErrNotIntegral = 23;
inline constexpr uint8_t kErrDivisionByZero = 25;
inline constexpr uint8_t kErrStackNotOne = 26; // the program did not leave exactly one value
inline constexpr uint8_t kErrUnknownOperation = 27;
inline constexpr uint8_t kErrArgumentMissing = 29;
inline constexpr uint8_t kErrNegative = 31;
inline constexpr uint8_t kErrRoundDecimals = 34;
inline constexpr uint8_t kErrIntegerTooLarge = 35; // |integer| >= 32768; STRW outside 0..65535
inline constexpr uint8_t kErrPowerTooLarge = 37;
inline constexpr uint8_t kErrPowerNegativeBase = 38;
// Limits of this implementation (the fixed buffers are never overrun; such an expression is refused):
inline constexpr uint8_t kErrProgramTooLong = 40; // the program would exceed the 2048-byte compile buffer
inline constexpr uint8_t kErrStackTooDeep = 41;   // the program would need more than 128 stack slots
inline constexpr uint8_t kErrNestingTooDeep = 42; // more than 200 nested operands/parentheses/calls
inline constexpr uint8_t kErrTextTooLong = 43;    // a text result would exceed 1 MiB while running

} // namespace rozpisky::expr
