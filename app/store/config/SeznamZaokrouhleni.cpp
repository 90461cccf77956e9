// The unit-rounding list.
#include "store/config/SeznamZaokrouhleni.h"

#include "platform/TextCase.h"

namespace rozpisky {

// Upper-casing the unit first makes "ks" and "KS" one entry; a unit already stored keeps its place
// and only its step changes.
void SeznamZaokrouhleni::set(const std::string& unit, double step) {
    const std::string key = upperCase(unit);
    for (auto& item : items_)
        if (item.first == key) {
            item.second = step;
            return;
        }
    items_.emplace_back(key, step);
}

// Uses the same upper-casing as set, so any letter case of a stored unit finds its step.
std::optional<double> SeznamZaokrouhleni::step(const std::string& unit) const {
    const std::string key = upperCase(unit);
    for (const auto& item : items_)
        if (item.first == key)
            return item.second;
    return std::nullopt;
}

} // namespace rozpisky
