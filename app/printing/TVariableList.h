// An owning list of named variables, looked up by name without regard to letter case.
#pragma once

#include "TVariable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace rozpisky {

class TVariableList {
public:
    // The first variable whose name equals the upper-cased `name` (linear search), or nullptr. The pointer
    // stays valid as long as the list lives.
    TVariable* Najdi(std::string_view name) const;
    // Find the variable or append a new one, then set it.
    TVariable& NastavCislo(std::string_view name, double value);
    TVariable& NastavText(std::string_view name, std::string value);

    size_t Pocet() const { return variables_.size(); }

private:
    TVariable& najdiNeboPridej(std::string_view name);

    std::vector<std::unique_ptr<TVariable>> variables_;
};

} // namespace rozpisky
