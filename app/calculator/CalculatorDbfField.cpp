// The calculator's result written into a field of a dBase table's current record.
#include "CalculatorDbfField.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/Table.h"

namespace rozpisky {

CalculatorDbfField::CalculatorDbfField(dbf::Table& table, std::string fieldName)
    : table_(table), fieldName_(std::move(fieldName)) {}

void CalculatorDbfField::setValue(double value) {
    if (!table_.isOpen())
        throw dbf::DbfError(table_.path(),
                            "the table is not open; the calculator cannot write the field \"" + fieldName_ + "\"");
    // Only a browsing table is put into editing here; startedEdit remembers this so a failed write
    // cancels this call's edit and never one the caller began.
    const bool startedEdit = table_.state() == dbf::Table::State::Browse;
    if (startedEdit)
        table_.edit();
    try {
        table_.setFloat(fieldName_, value);
    } catch (...) {
        if (startedEdit)
            table_.cancel();
        // The original exception goes on to the caller after the cancel.
        throw;
    }
}

} // namespace rozpisky
