// The operation table of the expression language: 66 named functions, the operators and three internal
// push operations. A compiled instruction is the 1-based index of its entry in this table.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rozpisky {

// Operation ids. Synonyms (CHAR/CHR, CODE/ORD, DATEVALUE/DV, LEN/LENGTH, VAL/VALUE) share one id, and so do
// the text-result twins GETVAR2, IF2 and the second "+" entry with their number-result entry.
enum class OpId : uint8_t {
    Abs = 1,
    Char,
    Code,
    Conv,
    Date,
    DateValue,
    Day,
    DelAll,
    DelLeft,
    DelRight,
    EnumStr,
    False,
    Find,
    FormatDate,
    FormatTime,
    GetTime,
    GetVar,
    If,
    Int,
    IsNumber,
    Left,
    Len,
    Lower,
    MaskAnd,
    MaskOr,
    Mid,
    Mod,
    Month,
    Now,
    Pos,
    PosUp,
    Proper,
    Rand,
    Repeat,
    Replace,
    Right,
    Round,
    SetCenter,
    SetLeft,
    SetRight,
    SetVar,
    Str,
    StrCurr,
    StrDate,
    StrFlags,
    String,
    StrNum,
    StrTh,
    StrTime,
    StrW,
    Text2Xml,
    TimeValue,
    Trim,
    True,
    Upper,
    Using,
    Val,
    Weekday,
    Year,
    // operators
    Plus,
    Minus,
    Multiply,
    Divide,
    Power,
    Negate,
    Join,
    LessEqual,
    Less,
    GreaterEqual,
    Greater,
    Equal,
    NotEqual,
    Or,
    And,
    Xor,
    Not,
    // internal entries
    PushVariable,
    PushNumber,
    PushText,
};

// One entry of the operation table.
struct TFunkceInfo {
    std::string_view name; // upper-case function name; empty for operators and internal entries
    OpId operation;
    uint8_t argumentCount;
    uint8_t argumentKind; // 0 number, 1 integer, 2 text: what the operation expects of its arguments
    uint8_t resultKind;   // 0 number, 2 text
    uint8_t priority;     // 10 functions, 2..7 operators, 11 internal entries
};

inline constexpr int kOperationCount = 87;
inline constexpr int kFunctionCount = 66;

// 1-based instruction bytes of the operators and internal entries.
inline constexpr uint8_t kInstrPlus = 67; // number result; 68 is its text-result twin
inline constexpr uint8_t kInstrMinus = 69;
inline constexpr uint8_t kInstrMultiply = 70;
inline constexpr uint8_t kInstrDivide = 71;
inline constexpr uint8_t kInstrPower = 72;
inline constexpr uint8_t kInstrNegate = 73;
inline constexpr uint8_t kInstrJoin = 74;
inline constexpr uint8_t kInstrLessEqual = 75;
inline constexpr uint8_t kInstrLess = 76;
inline constexpr uint8_t kInstrGreaterEqual = 77;
inline constexpr uint8_t kInstrGreater = 78;
inline constexpr uint8_t kInstrEqual = 79;
inline constexpr uint8_t kInstrNotEqual = 80;
inline constexpr uint8_t kInstrOr = 81;
inline constexpr uint8_t kInstrAnd = 82;
inline constexpr uint8_t kInstrXor = 83;
inline constexpr uint8_t kInstrNot = 84;
inline constexpr uint8_t kInstrPushVariable = 85; // operand: 4-byte little-endian handle
inline constexpr uint8_t kInstrPushNumber = 86;   // operand: 8-byte little-endian IEEE double
inline constexpr uint8_t kInstrPushText = 87;     // operand: 4-byte little-endian length, then the bytes

// The whole table, in instruction order (index 0 is instruction 1).
const std::array<TFunkceInfo, kOperationCount>& OperationTable();

// The entry of a 1-based instruction byte; nullptr for a byte outside 1..87.
const TFunkceInfo* OperationEntry(uint8_t instruction);

// The instruction of a function by its upper-case name (binary search over the 66 names); 0 when none.
uint8_t FindFunction(std::string_view upperName);

} // namespace rozpisky
