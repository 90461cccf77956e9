// A named variable of the expression language.
#include "TVariable.h"

#include "ExpressionUtf8.h"

#include <charconv>

namespace rozpisky {

// The name is upper-cased once here, and every lookup compares against this form.
TVariable::TVariable(std::string_view name) : jmeno_(expr::ToUpper(name)) {}

void TVariable::NastavCislo(double value) {
    druh_ = 0;
    cislo_ = value;
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    // If the conversion fails, the text becomes empty rather than holding part of a number.
    text_.assign(buf, ec == std::errc() ? end : buf);
}

void TVariable::NastavText(std::string value) {
    druh_ = 2;
    text_ = std::move(value);
    cislo_ = 0.0;
}

} // namespace rozpisky
