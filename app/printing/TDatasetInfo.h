// One table that a data-bound evaluator reads fields from, under the alias templates name it by.
#pragma once

#include "store/dbf/Table.h"

#include <string>

namespace rozpisky {

// alias: upper-cased with its dots removed. The table is borrowed and must outlive the evaluator.
struct TDatasetInfo {
    std::string alias;
    dbf::Table* table = nullptr;
};

} // namespace rozpisky
