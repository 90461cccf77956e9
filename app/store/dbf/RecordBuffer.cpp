#include "store/dbf/RecordBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace rozpisky::dbf {

RecordBuffer::RecordBuffer(const RecordBuffer& other) {
    if (other.size_ == 0)
        return;
    reallocate(other.size_);
    std::memcpy(data_, other.data_, other.size_);
    size_ = other.size_;
}

RecordBuffer& RecordBuffer::operator=(const RecordBuffer& other) {
    if (this != &other) {
        RecordBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RecordBuffer::RecordBuffer(RecordBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

RecordBuffer& RecordBuffer::operator=(RecordBuffer&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

RecordBuffer::~RecordBuffer() {
    std::free(data_);
}

void RecordBuffer::reallocate(std::size_t capacity) {
    // realloc(p, 0) may free p; a buffer with no bytes holds no memory instead.
    if (capacity == 0) {
        release();
        return;
    }
    void* grown = std::realloc(data_, capacity);
    if (grown == nullptr)
        throw std::bad_alloc();
    data_ = static_cast<char*>(grown);
    capacity_ = capacity;
}

void RecordBuffer::reserve(std::size_t bytes) {
    if (bytes > capacity_)
        reallocate(bytes);
}

char* RecordBuffer::extend(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() - size_)
        throw std::bad_alloc();
    const std::size_t needed = size_ + n;
    if (needed > capacity_) {
        // Doubling keeps the number of reallocations logarithmic; the first block is one page.
        const std::size_t doubled = capacity_ > std::numeric_limits<std::size_t>::max() / 2 ? needed : capacity_ * 2;
        reallocate(std::max({needed, doubled, std::size_t{4096}}));
    }
    char* first = data_ + size_;
    size_ = needed;
    return first;
}

void RecordBuffer::append(const char* bytes, std::size_t n) {
    if (n == 0)
        return;
    std::memcpy(extend(n), bytes, n);
}

void RecordBuffer::truncate(std::size_t bytes) {
    size_ = std::min(size_, bytes);
}

void RecordBuffer::release() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void RecordBuffer::shrinkToFit() {
    if (capacity_ > size_)
        reallocate(size_);
}

} // namespace rozpisky::dbf
