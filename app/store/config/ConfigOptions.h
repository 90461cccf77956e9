// The option table of Rozpisky.cfg: each key with its kind, its fallback and the value it sets.
#pragma once

#include "store/config/Konfigurace.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rozpisky {

enum class OptionKind {
    Logical,     // true exactly when the value, upper-cased, is "TRUE"
    Integer,     // decimal; fallback when not a number
    Byte,        // decimal stored in one byte (low 8 bits); fallback when not a number
    Text,        // taken unchanged
    UpperText,   // stored upper-cased
    TrimmedText, // blanks, tabs and line ends at both ends removed
    Action,      // VymazatRegistry: acts at once, stores nothing
    List,        // ZaokrouhleniJednotek: the unit-rounding list
};

// One row of the table. Exactly the accessor matching the kind is set; Action and List have none.
struct OptionDef {
    const char* key;
    OptionKind kind;
    int fallback;
    bool& (*logical)(Konfigurace&) = nullptr;
    int& (*integer)(Konfigurace&) = nullptr;
    std::uint8_t& (*byte)(Konfigurace&) = nullptr;
    std::string& (*text)(Konfigurace&) = nullptr;
};

// The options in the order in which a key is matched (the first key equal to an element's name wins).
const std::vector<OptionDef>& optionTable();

// The range of a size-like integer option (copies, widths, indents, offsets, limits): a value outside it is
// stored as the nearer end. Nothing for an option without one.
struct OptionRange {
    int minimum;
    int maximum;
};
std::optional<OptionRange> optionRange(const OptionDef& def);

// Sets the option from an element value by its kind (not for Action and List). An integer outside the option's
// range is clamped; clampedNote (when given) then receives "KEY=value read, pouzito value stored (rozsah
// min..max)" and is left unchanged otherwise.
void applyOption(const OptionDef& def, Konfigurace& k, const std::string& value, std::string* clampedNote = nullptr);

// The option's value as text: logicals TRUE/FALSE, integers in decimal, texts as stored. Empty for Action
// and List.
std::string optionValueText(const OptionDef& def, const Konfigurace& k);

} // namespace rozpisky
