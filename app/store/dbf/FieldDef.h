// A field of a dBase table as the application requests it when it creates a table file.
#pragma once

#include <string>

namespace rozpisky::dbf {

// dBase field types the engine writes: C text, N number, L logical, D date, M memo (block number into .dbt).
enum class FieldType : char { Character = 'C', Numeric = 'N', Logical = 'L', Date = 'D', Memo = 'M' };

struct FieldDef {
    std::string name; // at most 10 characters; looked up without regard to letter case
    FieldType type = FieldType::Character;
    int width = 0;    // bytes in the record: C w, N w, L 1, D 8, M 10
    int decimals = 0; // N only

    static FieldDef text(std::string n, int w) { return {std::move(n), FieldType::Character, w, 0}; }
    static FieldDef integer(std::string n, int w) { return {std::move(n), FieldType::Numeric, w, 0}; }
    static FieldDef decimal(std::string n, int w, int d) { return {std::move(n), FieldType::Numeric, w, d}; }
    static FieldDef logical(std::string n) { return {std::move(n), FieldType::Logical, 1, 0}; }
    static FieldDef date(std::string n) { return {std::move(n), FieldType::Date, 8, 0}; }
    static FieldDef memo(std::string n) { return {std::move(n), FieldType::Memo, 10, 0}; }

    bool operator==(const FieldDef&) const = default;
};

} // namespace rozpisky::dbf
