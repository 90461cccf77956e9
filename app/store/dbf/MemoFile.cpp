// Reads and writes the blocks of a dBase IV memo file.
#include "MemoFile.h"

#include "DbfError.h"
#include "FileIo.h"
#include "RollbackJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rozpisky::dbf {

namespace {

constexpr unsigned char kMemoSignature[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr char kMemoTerminator = 0x1F;

// Reads errno at the call, so it must run right after the failed system call.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Stores `v` little-endian in 4 bytes; getU32 reads it back the same way.
void putU32(char* b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(const char* b) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[i]);
    return v;
}

void writeAll(int fd, const char* data, std::size_t size, off_t at, const std::string& path) {
    fileio::writeAll(fd, data, size, static_cast<std::uint64_t>(at), path);
}

bool readAll(int fd, char* data, std::size_t size, off_t at) {
    return fileio::readAll(fd, data, size, static_cast<std::uint64_t>(at));
}

// Only the base name's first 8 bytes go into the header; the rest of the block stays NUL.
std::string headerBlock(std::uint32_t nextFree, const std::string& baseName) {
    std::string b(MemoFile::kBlockSize, '\0');
    putU32(b.data(), nextFree);
    b.replace(8, std::min<std::size_t>(baseName.size(), 8), baseName.substr(0, 8));
    b[18] = 0x02;
    b[19] = 0x01;
    b[20] = static_cast<char>(MemoFile::kBlockSize & 0xFF);
    b[21] = static_cast<char>(MemoFile::kBlockSize >> 8);
    return b;
}

} // namespace

MemoFile::~MemoFile() {
    close();
}

void MemoFile::create(const std::string& path, const std::string& tableBaseName) {
    // O_TRUNC empties an existing file, so create() also discards every stored memo.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw DbfError(path, systemError("cannot create"));
    try {
        const std::string b = headerBlock(1, tableBaseName);
        writeAll(fd, b.data(), b.size(), 0, path);
        // The new header is made durable before the descriptor is closed; on any error the
        // descriptor is closed and the error passed on.
        fileio::syncData(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void MemoFile::open(const std::string& path) {
    close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw DbfError(path, systemError("cannot open the memo file"));
    struct stat st {};
    char b[kBlockSize];
    // A file shorter than one block fails readAll, so it is reported as damaged.
    if (::fstat(fd_, &st) != 0 || !readAll(fd_, b, sizeof b, 0)) {
        close();
        throw DbfError(path, "damaged memo file: shorter than its header block");
    }
    const std::uint16_t blockSize =
        static_cast<std::uint16_t>(static_cast<unsigned char>(b[20]) | static_cast<unsigned char>(b[21]) << 8);
    // A stored block size of 0 is accepted and read as 512.
    if (blockSize != 0 && blockSize != kBlockSize) {
        close();
        throw DbfError(path, "memo block size " + std::to_string(blockSize) + " is not supported");
    }
    try {
        measure(static_cast<std::uint64_t>(st.st_size));
    } catch (...) {
        close();
        throw;
    }
}

void MemoFile::measure(std::uint64_t size) {
    // New memos go after the last block present, whatever the header's next-free number says: a number
    // too small would overwrite memos, one too large would leave a hole. A partial last block counts whole.
    const std::uint64_t blocksPresent = (size + kBlockSize - 1) / kBlockSize;
    if (blocksPresent >= 0xFFFFFFFFull)
        throw DbfError(path_, "memo file too large");
    size_ = size;
    nextFree_ = static_cast<std::uint32_t>(std::max<std::uint64_t>(blocksPresent, 1));
}

void MemoFile::reload() {
    if (fd_ >= 0)
        measure(fileio::sizeOf(fd_, path_));
}

void MemoFile::setJournal(RollbackJournal* journal) {
    journal_ = journal;
}

void MemoFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

// The reads are bounded by size_, the size measured at open plus what write() added, so a damaged
// length cannot make it allocate past the file's end. The 1F 1F terminator is not read.
std::string MemoFile::read(std::uint32_t block) const {
    if (block == 0)
        return {};
    if (fd_ < 0)
        throw DbfError(path_, "the memo file is not open");
    const std::uint64_t at = static_cast<std::uint64_t>(block) * kBlockSize;
    char head[8];
    if (at + sizeof head > size_ || !readAll(fd_, head, sizeof head, static_cast<off_t>(at)))
        throw DbfError(path_, "damaged memo file: block " + std::to_string(block) + " lies past its end");
    if (std::memcmp(head, kMemoSignature, 4) != 0)
        throw DbfError(path_, "damaged memo file: block " + std::to_string(block) + " does not start a memo");
    const std::uint32_t length = getU32(head + 4);
    // A length below 8 cannot cover its own header and is rejected as damage.
    if (length < 8 || at + length > size_)
        throw DbfError(path_, "damaged memo file: the memo at block " + std::to_string(block) +
                                  " claims more bytes than the file holds");
    std::string text(length - 8, '\0');
    if (!readAll(fd_, text.data(), text.size(), static_cast<off_t>(at + 8)))
        throw DbfError(path_, systemError("cannot read"));
    return text;
}

std::uint32_t MemoFile::write(const std::string& text) {
    if (text.empty())
        return 0;
    if (fd_ < 0)
        throw DbfError(path_, "the memo file is not open");
    // The run holds 8 header bytes, the text and 2 terminator bytes. Example: a 500-byte text uses
    // 510 bytes, which is 1 block; a 503-byte text uses 513 bytes, which is 2 blocks.
    const std::uint64_t used = 8 + static_cast<std::uint64_t>(text.size()) + 2;
    const std::uint64_t blocks = (used + kBlockSize - 1) / kBlockSize;
    if (nextFree_ + blocks > 0xFFFFFFFFull || text.size() > 0xFFFFFFF0ull)
        throw DbfError(path_, "memo file full");
    std::string run(static_cast<std::size_t>(blocks * kBlockSize), '\0');
    std::memcpy(run.data(), kMemoSignature, 4);
    putU32(run.data() + 4, static_cast<std::uint32_t>(8 + text.size()));
    std::memcpy(run.data() + 8, text.data(), text.size());
    run[8 + text.size()] = kMemoTerminator;
    run[8 + text.size() + 1] = kMemoTerminator;
    const std::uint32_t block = nextFree_;
    // The journal saves the bytes of the new run and the header's first 4 bytes (next free) before
    // either is written, so a rollback can restore both.
    if (journal_ != nullptr) {
        const int number = journal_->enroll(path_, fd_);
        journal_->preserve(number, {{static_cast<std::uint64_t>(block) * kBlockSize, run.size()}, {0, 4}});
    }
    writeAll(fd_, run.data(), run.size(), static_cast<off_t>(static_cast<std::uint64_t>(block) * kBlockSize), path_);
    // The header's next-free number is rewritten only after the run itself is written.
    nextFree_ = static_cast<std::uint32_t>(block + blocks);
    char next[4];
    putU32(next, nextFree_);
    writeAll(fd_, next, sizeof next, 0, path_);
    // size_ grows to cover the new run, so that read() accepts the block straight away.
    size_ = std::max<std::uint64_t>(size_, static_cast<std::uint64_t>(nextFree_) * kBlockSize);
    return block;
}

void MemoFile::flush() {
    if (fd_ >= 0)
        fileio::syncData(fd_, path_);
}

} // namespace rozpisky::dbf
