// One named index of an open table: the records in the order of a key expression, held in memory.
#pragma once

#include "store/dbf/Expression.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rozpisky::dbf {

// Order: by compareKeys of the keys, equal keys by record number (so the order is stable). Every record of
// the table is in the index, deleted ones too (navigation skips them); a pack rebuilds the index.
class TableIndex {
public:
    TableIndex(std::string name, Expression key) : name_(std::move(name)), key_(std::move(key)) {}

    const std::string& name() const { return name_; }
    const Expression& key() const { return key_; }

    // Rebuilds the order of records 0..count-1 from their keys.
    void rebuild(std::uint32_t count, const std::function<Value(std::uint32_t)>& keyOf);
    // Adds the record `record` (== the number of records so far) with its key.
    void append(std::uint32_t record, Value key);
    // Moves a record whose key changed to its new place.
    void update(std::uint32_t record, Value key);

    std::uint32_t size() const { return static_cast<std::uint32_t>(order_.size()); }
    std::uint32_t recordAt(std::uint32_t position) const { return order_[position]; }
    // The position of a record in the order.
    std::uint32_t positionOf(std::uint32_t record) const;

private:
    bool before(std::uint32_t a, std::uint32_t b) const;
    std::vector<std::uint32_t>::iterator find(std::uint32_t record);

    std::string name_;
    Expression key_;
    std::vector<Value> keys_;          // by record number
    std::vector<std::uint32_t> order_; // record numbers in key order
};

} // namespace rozpisky::dbf
