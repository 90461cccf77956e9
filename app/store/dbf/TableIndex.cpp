// Keeps the in-memory order of one index of a table.
#include "TableIndex.h"

#include <algorithm>
#include <numeric>

namespace rozpisky::dbf {

bool TableIndex::before(std::uint32_t a, std::uint32_t b) const {
    const int c = compareKeys(keys_[a], keys_[b]);
    return c != 0 ? c < 0 : a < b;
}

void TableIndex::rebuild(std::uint32_t count, const std::function<Value(std::uint32_t)>& keyOf) {
    keys_.clear();
    keys_.reserve(count);
    for (std::uint32_t r = 0; r < count; ++r)
        keys_.push_back(keyOf(r));
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0u);
    const auto less = [this](std::uint32_t a, std::uint32_t b) { return compareKeys(keys_[a], keys_[b]) < 0; };
    // Tables are often written in their index's order (a route sheet's documents and lines are): then the
    // physical order already is the stable order, found in one pass.
    if (!std::is_sorted(order_.begin(), order_.end(), less))
        std::stable_sort(order_.begin(), order_.end(), less);
}

void TableIndex::append(std::uint32_t record, Value key) {
    keys_.push_back(std::move(key));
    auto at = std::lower_bound(order_.begin(), order_.end(), record,
                               [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
    order_.insert(at, record);
}

std::vector<std::uint32_t>::iterator TableIndex::find(std::uint32_t record) {
    return std::lower_bound(order_.begin(), order_.end(), record,
                            [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
}

void TableIndex::update(std::uint32_t record, Value key) {
    if (compareKeys(keys_[record], key) == 0) {
        keys_[record] = std::move(key);
        return;
    }
    order_.erase(find(record));
    keys_[record] = std::move(key);
    order_.insert(find(record), record);
}

std::uint32_t TableIndex::positionOf(std::uint32_t record) const {
    auto at = std::lower_bound(order_.begin(), order_.end(), record,
                               [this](std::uint32_t a, std::uint32_t b) { return before(a, b); });
    return static_cast<std::uint32_t>(at - order_.begin());
}

} // namespace rozpisky::dbf
