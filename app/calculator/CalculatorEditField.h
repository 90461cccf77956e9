// An edit field that receives the calculator's result as text.
#pragma once

#include <string>

namespace rozpisky {

// A text entry field (an amount on the cash receipt, for example) that opened the calculator.
class CalculatorEditField {
public:
    virtual ~CalculatorEditField() = default;

    // Replaces the field's text (UTF-8).
    virtual void setText(const std::string& text) = 0;
    // Gives the field the input focus.
    virtual void setFocus() = 0;
};

} // namespace rozpisky
