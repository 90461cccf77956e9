// The .dbt memo file of a dBase IV table: 512-byte blocks, texts stored in runs of blocks.
#pragma once

#include <cstdint>
#include <string>

namespace rozpisky::dbf {

class RollbackJournal;

// Layout (little-endian), see docs/dbf-format.md:
//   block 0: 0-3 next free block, 4-7 zero, 8-15 table base name (NUL-padded), 16-19 00 00 02 01,
//            20-21 block size (512), rest zero;
//   a memo:  at block b (byte b*512): FF FF 08 00, 4-byte length (8 header bytes + text), the text,
//            then 1F 1F; the run is padded with NUL bytes to whole blocks.
// A changed memo is written to fresh blocks at the end of the file (the header's next-free number is
// rewritten, but the end of the file decides); the old run is left unused.
class MemoFile {
public:
    static constexpr int kBlockSize = 512;

    MemoFile() = default;
    ~MemoFile();
    MemoFile(const MemoFile&) = delete;
    MemoFile& operator=(const MemoFile&) = delete;

    // Creates (or empties) the memo file; `tableBaseName` goes into the header.
    static void create(const std::string& path, const std::string& tableBaseName);

    // Opens an existing memo file for reading and writing. Throws DbfError when it is missing or its
    // header block is damaged.
    void open(const std::string& path);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // The text stored at `block`; 0 reads as "". Throws DbfError when the block lies outside the file or
    // its header is damaged; never allocates more than the file holds.
    std::string read(std::uint32_t block) const;
    // Stores a text in fresh blocks and returns the first block number; "" stores nothing and returns 0.
    std::uint32_t write(const std::string& text);
    // Makes the memo file durable (fdatasync).
    void flush();

    // While a journal is set (a transaction is running; not owned), the bytes a write overwrites, and the file's
    // length, are saved durably in the journal first. nullptr ends it.
    void setJournal(RollbackJournal* journal);
    // Takes the free-block position from the file's size again (after a rollback truncated the file).
    void reload();

private:
    void measure(std::uint64_t size);

    std::string path_;
    int fd_ = -1;
    std::uint32_t nextFree_ = 1;
    std::uint64_t size_ = 0;
    RollbackJournal* journal_ = nullptr;
};

} // namespace rozpisky::dbf
