// The nine working tables of the application: their names, files and field lists, in creation order.
#pragma once

#include "store/dbf/FieldDef.h"

#include <array>
#include <string>
#include <vector>

namespace rozpisky {

// Identifies one of the nine tables; the order is the order of creation and of the file check.
enum class TableId { DBRozpiska, DBObalKonto, DBAdresy, DBDoklad, DBDoklDPH, DBObaly, DBVraceneObaly, DBOperace, DBFormulare };

inline constexpr int kTableCount = 9;

struct TableSchema {
    TableId id;
    std::string name;                 // component name, e.g. "DBDoklad"
    std::string fileName;             // file in the program directory, e.g. "DBDoklad.dbf"
    std::vector<dbf::FieldDef> fields; // in file order
};

// All nine schemas in creation order.
const std::array<TableSchema, kTableCount>& tableSchemas();
const TableSchema& tableSchema(TableId id);

} // namespace rozpisky
