// The 87 entries of the operation table and the lookup of function names.
#include "TFunkceInfo.h"

#include <algorithm>

namespace rozpisky {

namespace {

// These codes match argumentKind and resultKind in TFunkceInfo, and F is the priority shared by
// every named function.
constexpr uint8_t N = 0;  // number
constexpr uint8_t I = 1;  // integer
constexpr uint8_t T = 2;  // text
constexpr uint8_t F = 10; // priority of functions

// The position of each row is its instruction byte minus one. The 66 functions come first, in byte
// order of their names (ABS is 1, YEAR is 66), then the operators from 67 and the three push
// entries at 85 to 87. Inserting or moving a row renumbers every later instruction, and the
// static_asserts below and the kInstr constants depend on that numbering.
constexpr std::array<TFunkceInfo, kOperationCount> kTable{{
    {"ABS", OpId::Abs, 1, N, N, F},
    {"CHAR", OpId::Char, 1, I, T, F},
    {"CHR", OpId::Char, 1, I, T, F},
    {"CODE", OpId::Code, 1, T, N, F},
    {"CONV", OpId::Conv, 2, T, T, F},
    {"DATE", OpId::Date, 3, N, N, F},
    {"DATEVALUE", OpId::DateValue, 1, T, N, F},
    {"DAY", OpId::Day, 1, N, N, F},
    {"DELALL", OpId::DelAll, 1, T, T, F},
    {"DELLEFT", OpId::DelLeft, 1, T, T, F},
    {"DELRIGHT", OpId::DelRight, 1, T, T, F},
    {"DV", OpId::DateValue, 1, T, N, F},
    {"ENUMSTR", OpId::EnumStr, 2, T, T, F},
    {"FALSE", OpId::False, 0, N, N, F},
    {"FIND", OpId::Find, 3, T, N, F},
    {"FORMATDATE", OpId::FormatDate, 2, T, T, F},
    {"FORMATTIME", OpId::FormatTime, 2, T, T, F},
    {"GETTIME", OpId::GetTime, 0, N, T, F},
    {"GETVAR", OpId::GetVar, 1, T, N, F},
    {"GETVAR2", OpId::GetVar, 1, T, T, F},
    {"IF", OpId::If, 3, N, N, F},
    {"IF2", OpId::If, 3, N, T, F},
    {"INT", OpId::Int, 1, N, N, F},
    {"ISNUMBER", OpId::IsNumber, 1, T, N, F},
    {"LEFT", OpId::Left, 2, T, T, F},
    {"LEN", OpId::Len, 1, T, N, F},
    {"LENGTH", OpId::Len, 1, T, N, F},
    {"LOWER", OpId::Lower, 1, T, T, F},
    {"MASKAND", OpId::MaskAnd, 2, N, N, F},
    {"MASKOR", OpId::MaskOr, 2, N, N, F},
    {"MID", OpId::Mid, 3, T, T, F},
    {"MOD", OpId::Mod, 2, I, N, F},
    {"MONTH", OpId::Month, 1, N, N, F},
    {"NOW", OpId::Now, 0, N, N, F},
    {"ORD", OpId::Code, 1, T, N, F},
    {"POS", OpId::Pos, 2, T, N, F},
    {"POSUP", OpId::PosUp, 2, T, N, F},
    {"PROPER", OpId::Proper, 1, T, T, F},
    {"RAND", OpId::Rand, 0, N, N, F},
    {"REPEAT", OpId::Repeat, 2, T, T, F},
    {"REPLACE", OpId::Replace, 4, T, T, F},
    {"RIGHT", OpId::Right, 2, T, T, F},
    {"ROUND", OpId::Round, 2, N, N, F},
    {"SETCENTER", OpId::SetCenter, 2, T, T, F},
    {"SETLEFT", OpId::SetLeft, 2, T, T, F},
    {"SETRIGHT", OpId::SetRight, 2, T, T, F},
    {"SETVAR", OpId::SetVar, 2, T, T, F},
    {"STR", OpId::Str, 3, N, T, F},
    {"STRCURR", OpId::StrCurr, 2, N, T, F},
    {"STRDATE", OpId::StrDate, 1, N, T, F},
    {"STRFLAGS", OpId::StrFlags, 3, T, T, F},
    {"STRING", OpId::String, 2, N, T, F},
    {"STRNUM", OpId::StrNum, 2, N, T, F},
    {"STRTH", OpId::StrTh, 1, T, T, F},
    {"STRTIME", OpId::StrTime, 1, N, T, F},
    {"STRW", OpId::StrW, 1, N, T, F},
    {"TEXT2XML", OpId::Text2Xml, 1, T, T, F},
    {"TIMEVALUE", OpId::TimeValue, 1, T, N, F},
    {"TRIM", OpId::Trim, 1, T, T, F},
    {"TRUE", OpId::True, 0, N, N, F},
    {"UPPER", OpId::Upper, 1, T, T, F},
    {"USING", OpId::Using, 2, T, T, F},
    {"VAL", OpId::Val, 1, T, N, F},
    {"VALUE", OpId::Val, 1, T, N, F},
    {"WEEKDAY", OpId::Weekday, 1, N, N, F},
    {"YEAR", OpId::Year, 1, N, N, F},
    // operators
    {"", OpId::Plus, 2, N, N, 4},
    {"", OpId::Plus, 2, T, T, 4},
    {"", OpId::Minus, 2, N, N, 4},
    {"", OpId::Multiply, 2, N, N, 5},
    {"", OpId::Divide, 2, N, N, 5},
    {"", OpId::Power, 2, N, N, 6},
    {"", OpId::Negate, 1, N, N, 7},
    {"", OpId::Join, 2, T, T, 4},
    {"", OpId::LessEqual, 2, N, N, 3},
    {"", OpId::Less, 2, N, N, 3},
    {"", OpId::GreaterEqual, 2, N, N, 3},
    {"", OpId::Greater, 2, N, N, 3},
    {"", OpId::Equal, 2, N, N, 3},
    {"", OpId::NotEqual, 2, N, N, 3},
    {"", OpId::Or, 2, N, N, 2},
    {"", OpId::And, 2, N, N, 2},
    {"", OpId::Xor, 2, N, N, 2},
    {"", OpId::Not, 1, N, N, 7},
    // internal entries
    {"", OpId::PushVariable, 0, N, N, 11},
    {"", OpId::PushNumber, 0, N, N, 11},
    {"", OpId::PushText, 0, T, T, 11},
}};

// The comparison is strict, so a duplicate name fails as well as a misplaced one. Prefixes sort
// first, so GETVAR comes before GETVAR2 and IF before IF2.
constexpr bool namesSorted() {
    for (int i = 1; i < kFunctionCount; ++i)
        if (!(kTable[i - 1].name < kTable[i].name))
            return false;
    return true;
}
static_assert(namesSorted(), "function names must stay in byte order for the binary search");
// These pin the first operator, the last operator and the last push entry to the kInstr constants
// in the header.
static_assert(kTable[kInstrPlus - 1].operation == OpId::Plus && kTable[kInstrNot - 1].operation == OpId::Not);
static_assert(kTable[kInstrPushText - 1].operation == OpId::PushText);

} // namespace

const std::array<TFunkceInfo, kOperationCount>& OperationTable() {
    return kTable;
}

const TFunkceInfo* OperationEntry(uint8_t instruction) {
    // Instruction 0 and bytes above 87 have no entry, and instruction 1 maps to kTable[0].
    if (instruction < 1 || instruction > kOperationCount)
        return nullptr;
    return &kTable[instruction - 1];
}

uint8_t FindFunction(std::string_view upperName) {
    // Only the first 66 entries are searched, so the empty names of operators and push entries can
    // never match. The name must already be upper case: "abs" sorts after every entry and is not
    // found.
    auto first = kTable.begin();
    auto last = kTable.begin() + kFunctionCount;
    auto it =
        std::lower_bound(first, last, upperName, [](const TFunkceInfo& e, std::string_view n) { return e.name < n; });
    // lower_bound returns the first name not less than the key, so a name that is not in the table
    // lands on a different entry or on the end and is rejected here.
    if (it == last || it->name != upperName)
        return 0;
    // The 1-based index is returned, so synonyms get separate instruction bytes with the same
    // OpId: CHAR gives 2 and CHR gives 3. 0 stays free to mean not found.
    return static_cast<uint8_t>(it - first + 1);
}

} // namespace rozpisky
