/*
 * Holds a table's records in one growable block whose memory comes from malloc below kMapFrom
 * bytes and from a private anonymous mapping at or above it. extend() and append() grow the block
 * by doubling, and reserve() and shrinkToFit() resize it, all through reallocate(). reallocate()
 * moves the bytes between the two kinds of memory when the size crosses kMapFrom, and it grows a
 * mapping with mremap. mapped_ records which kind data_ is, and release() frees data_ by that flag
 * with munmap or free. Copies are exact-size malloc blocks, and moves hand the block over.
 */
#include "store/dbf/RecordBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace rozpisky::dbf {

// A source with no bytes leaves the copy with no memory. A mapped source is still copied into an
// exact-size malloc block.
RecordBuffer::RecordBuffer(const RecordBuffer& other) {
    if (other.size_ == 0)
        return;
    void* block = std::malloc(other.size_);
    if (block == nullptr)
        throw std::bad_alloc();
    std::memcpy(block, other.data_, other.size_);
    data_ = static_cast<char*>(block);
    size_ = other.size_;
    capacity_ = other.size_;
}

RecordBuffer& RecordBuffer::operator=(const RecordBuffer& other) {
    if (this != &other) {
        // The copy is built first, so if malloc throws, *this is unchanged.
        RecordBuffer copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RecordBuffer::RecordBuffer(RecordBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), mapped_(std::exchange(other.mapped_, false)) {}

RecordBuffer& RecordBuffer::operator=(RecordBuffer&& other) noexcept {
    if (this != &other) {
        // The old block is freed before the other's is taken over.
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

RecordBuffer::~RecordBuffer() {
    release();
}

namespace {

// Rounds up to whole pages; with 4096-byte pages, 1048577 bytes become 1052672. A size that would
// overflow when rounded throws std::bad_alloc.
std::size_t wholePages(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    if (bytes > std::numeric_limits<std::size_t>::max() - page)
        throw std::bad_alloc();
    return (bytes + page - 1) / page * page;
}

} // namespace

void RecordBuffer::reallocate(std::size_t capacity) {
    // A buffer with no bytes holds no memory (realloc(p, 0) may free p).
    if (capacity == 0) {
        release();
        return;
    }
    if (capacity < kMapFrom) {
        // The bytes are copied into the new block before the mapping is unmapped, so a failed
        // malloc leaves the buffer intact.
        if (mapped_) { // shrinking below the mapping size: back to an ordinary block
            void* block = std::malloc(capacity);
            if (block == nullptr)
                throw std::bad_alloc();
            std::memcpy(block, data_, size_);
            ::munmap(data_, capacity_);
            data_ = static_cast<char*>(block);
            mapped_ = false;
        } else {
            // realloc of a null data_ acts as malloc.
            void* block = std::realloc(data_, capacity);
            if (block == nullptr)
                throw std::bad_alloc();
            data_ = static_cast<char*>(block);
        }
        capacity_ = capacity;
        return;
    }
    // A mapping always spans whole pages, so capacity_ is the exact length that later munmap and
    // mremap calls are given.
    capacity = wholePages(capacity);
    if (mapped_) {
        if (capacity == capacity_)
            return;
        void* block = ::mremap(data_, capacity_, capacity, MREMAP_MAYMOVE);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<char*>(block);
    } else {
        // Moving from malloc to a mapping copies only size_ bytes; the rest of the mapping starts
        // zero-filled.
        void* block = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED)
            throw std::bad_alloc();
        if (size_ > 0)
            std::memcpy(block, data_, size_);
        std::free(data_);
        data_ = static_cast<char*>(block);
        mapped_ = true;
    }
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
    // The pointer is taken after reallocate(), because data_ may have moved.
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
    // Never grows the buffer and keeps its memory.
    size_ = std::min(size_, bytes);
}

void RecordBuffer::release() {
    // mapped_ selects munmap or free; free of a null data_ does nothing.
    if (mapped_)
        ::munmap(data_, capacity_);
    else
        std::free(data_);
    data_ = nullptr;
    mapped_ = false;
    size_ = 0;
    capacity_ = 0;
}

void RecordBuffer::shrinkToFit() {
    // With size() 0 this releases all memory. A mapped block that stays at kMapFrom or more is
    // rounded up to whole pages, so up to a page beyond size() can remain.
    if (capacity_ > size_)
        reallocate(size_);
}

} // namespace rozpisky::dbf
