// The records of an open table: one block of bytes, recordLength bytes per record.
//
// A small block comes from malloc. A block that grows to kMapFrom bytes or more is a memory mapping of its own,
// grown with mremap: what it holds is neither copied nor touched again when it grows, whatever the C library
// did with memory before (a table appended record by record grows through every size), and the memory goes
// back to the system when the block goes. Growing for a read does not zero-fill the new bytes first. A copy
// is an ordinary malloc block of the exact size.
#pragma once

#include <cstddef>

namespace rozpisky::dbf {

class RecordBuffer {
public:
    RecordBuffer() = default;
    RecordBuffer(const RecordBuffer& other);
    RecordBuffer& operator=(const RecordBuffer& other);
    RecordBuffer(RecordBuffer&& other) noexcept;
    RecordBuffer& operator=(RecordBuffer&& other) noexcept;
    ~RecordBuffer();

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    char& operator[](std::size_t i) { return data_[i]; }
    const char& operator[](std::size_t i) const { return data_[i]; }

    static constexpr std::size_t kMapFrom = std::size_t{1} << 20;

    // Room for at least `bytes` bytes without a further allocation. Throws std::bad_alloc.
    void reserve(std::size_t bytes);
    // Appends `n` bytes copied from `bytes`. Throws std::bad_alloc (the buffer is then unchanged).
    void append(const char* bytes, std::size_t n);
    // Makes the buffer `n` bytes longer and returns the first new byte; the new bytes are not initialised and
    // the caller fills them. Throws std::bad_alloc (the buffer is then unchanged).
    char* extend(std::size_t n);
    // Keeps the first `bytes` bytes (at most size()).
    void truncate(std::size_t bytes);
    // No bytes; the memory is kept for reuse.
    void clear() { size_ = 0; }
    // No bytes and no memory.
    void release();
    // Gives back the memory beyond size().
    void shrinkToFit();

private:
    // Moves the bytes into a block of at least `capacity` bytes (at least size()). Throws std::bad_alloc.
    void reallocate(std::size_t capacity);

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    bool mapped_ = false; // data_ is a mapping of capacity_ bytes (else a malloc block or null)
};

} // namespace rozpisky::dbf
