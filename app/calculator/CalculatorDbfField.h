// A numeric field of a dBase table's current record as the target of the calculator dialog.
#pragma once

#include "CalculatorTableField.h"

#include <string>

namespace rozpisky {

namespace dbf {
class Table;
}

// Writes the calculator's result into one field of the table's current record, as a grid cell editor would:
// a table that is browsing is put into editing first (its beforeEdit hook runs and may refuse); a table that
// is already editing or inserting keeps its buffer and gets the value there. The record is not posted: the
// caller (the grid, the form) stores it by its own rules, as it stores a typed value.
//
// A value the field cannot hold (too many digits for its width), an unknown field, a closed table or a table
// without a current record throw dbf::DbfError with the table's file name; the record is then left as it was,
// and an edit this object started is cancelled, so the table is browsing again.
//
// The table must outlive this object.
class CalculatorDbfField : public CalculatorTableField {
public:
    CalculatorDbfField(dbf::Table& table, std::string fieldName);

    void setValue(double value) override;

    const std::string& fieldName() const { return fieldName_; }

private:
    dbf::Table& table_;
    std::string fieldName_;
};

} // namespace rozpisky
