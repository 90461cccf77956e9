// A table field that receives the calculator's result as a number.
#pragma once

namespace rozpisky {

// A numeric field of the current record of a table (a returned-packaging quantity in a grid, for example)
// that opened the calculator. Storing the value follows the table's own rules (editing, posting).
class CalculatorTableField {
public:
    virtual ~CalculatorTableField() = default;

    // Writes the value into the field.
    virtual void setValue(double value) = 0;
};

} // namespace rozpisky
