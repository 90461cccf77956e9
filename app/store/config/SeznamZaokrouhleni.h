// The unit-rounding list: a rounding step for each unit of measure that has one.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rozpisky {

// Units are kept upper-cased in the order they were first stored; lookups ignore letter case.
class SeznamZaokrouhleni {
public:
    void clear() { items_.clear(); }
    // Stores (or replaces) the step of a unit.
    void set(const std::string& unit, double step);
    // The step of a unit, or nullopt when the unit has none (its quantities stay unrounded).
    std::optional<double> step(const std::string& unit) const;
    const std::vector<std::pair<std::string, double>>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    bool operator==(const SeznamZaokrouhleni&) const = default;

private:
    std::vector<std::pair<std::string, double>> items_;
};

} // namespace rozpisky
