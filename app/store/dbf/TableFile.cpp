// Opens, locks, loads and writes through the .dbf file of one table.
#include "TableFile.h"

#include "DbfError.h"
#include "FileIo.h"
#include "RollbackJournal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace rozpisky::dbf {

namespace {

// Reads errno when called, so callers build the message before any further system call, such as
// ::close, can overwrite it.
std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool readAll(int fd, char* data, std::size_t size, off_t at) {
    return fileio::readAll(fd, data, size, static_cast<std::uint64_t>(at));
}

void writeAllTo(int fd, const char* data, std::size_t size, std::uint64_t at, const std::string& path) {
    fileio::writeAll(fd, data, size, at, path);
}

// Header bytes 0-11 (version, date, count, lengths): what every post rewrites.
constexpr std::uint64_t kPostHeaderBytes = 12;

// Records follow the header back to back at a fixed length. For example, headerLength 97,
// recordLength 50 and record 3 give 97 + 150 = 247. Widening to 64 bits before multiplying keeps
// the product from overflowing 32 bits.
std::uint64_t recordOffset(const DbfHeader& h, std::uint32_t record) {
    return h.headerLength + static_cast<std::uint64_t>(record) * h.recordLength;
}

} // namespace

TableFile::~TableFile() {
    close();
}

FileFacts TableFile::probe(const std::string& path) {
    // Opened read-only with no flock taken, so the numbers can be read while another opener holds
    // the table.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbfError(path, systemError("cannot open"));
    struct stat st {};
    unsigned char b[12];
    // The descriptor is closed before ok is checked, so the throw below leaves nothing open. A
    // failed fstat gets the same short-file message.
    const bool ok = ::fstat(fd, &st) == 0 && readAll(fd, reinterpret_cast<char*>(b), sizeof b, 0);
    ::close(fd);
    if (!ok)
        throw DbfError(path, "not a dBase file: shorter than 12 bytes");
    FileFacts f;
    // Little-endian: bytes 01 02 00 00 give 513. b[7] is cast before the shift by 24, so a top
    // byte of 0x80 or more does not shift into the sign bit of an int.
    f.headerRecordCount = static_cast<std::uint32_t>(b[4] | b[5] << 8 | b[6] << 16) | static_cast<std::uint32_t>(b[7])
                                                                                          << 24;
    f.headerLength = static_cast<std::uint16_t>(b[8] | b[9] << 8);
    f.recordLength = static_cast<std::uint16_t>(b[10] | b[11] << 8);
    f.fileSize = static_cast<std::uint64_t>(st.st_size);
    return f;
}

void TableFile::lock(bool exclusive) {
    // LOCK_NB refuses a table held elsewhere at once instead of waiting. On failure errno is read
    // before ::close, and the object is left closed with fd_ at -1.
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        const std::string why =
            busy ? std::string("the table is in use by another opener") : systemError("cannot lock");
        ::close(fd_);
        fd_ = -1;
        throw DbfError(path_, why);
    }
    // Recorded only on success; rewrite() takes this same kind of lock again on the replacement
    // file.
    exclusive_ = exclusive;
}

void TableFile::open(const std::string& path, bool exclusive, DbfHeader& header, RecordBuffer& records,
                     RecordBuffer* known) {
    // A file already open, and its lock, are dropped first, so one object never holds two
    // descriptors.
    close();
    path_ = path;
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw DbfError(path, systemError("cannot open"));
    // Runs before the try block because on failure lock() has already closed the file itself.
    lock(exclusive);
    try {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            throw DbfError(path, systemError("cannot read the size"));
        const auto fileSize = static_cast<std::uint64_t>(st.st_size);
        // The header length is at most 65535, so this read is bounded whatever the header claims.
        std::string head(static_cast<std::size_t>(std::min<std::uint64_t>(fileSize, 65535)), '\0');
        if (!readAll(fd_, head.data(), head.size(), 0))
            throw DbfError(path, systemError("cannot read the header"));
        header = DbfHeader::parse(head, fileSize, path);

        // The division counts only complete records, so a trailing end-of-file byte or partial
        // record is ignored. For example, 1000 or 1001 data bytes with recordLength 50 both give
        // 20.
        const std::uint64_t dataBytes = fileSize - header.headerLength;
        const std::uint64_t whole = dataBytes / header.recordLength;
        // Starts at the header's count capped to what the file holds; the loop below may raise it
        // up to whole.
        std::uint64_t count = std::min<std::uint64_t>(header.recordCount, whole);
        // The limit keeps every record number and the count within uint32_t.
        if (whole > 0xFFFFFFFEull)
            throw DbfError(path, "too many records");
        records.release();
        // The shortcut needs all three figures to agree. For example, header count 20, 20 whole
        // records in the file and known->size() of 1000 bytes at recordLength 50. Then nothing is
        // read and known is left moved-from.
        if (known != nullptr && whole == header.recordCount &&
            known->size() == static_cast<std::size_t>(whole * header.recordLength)) {
            records = std::move(*known);
            records.shrinkToFit();
            return;
        }
        // The records are read straight into their memory: one pass, no zero-filling before the read.
        const auto bytes = static_cast<std::size_t>(whole * header.recordLength);
        // extend(bytes) provides the memory the read fills. An empty table (bytes 0) skips the
        // read.
        if (bytes > 0 && !readAll(fd_, records.extend(bytes), bytes, header.headerLength))
            throw DbfError(path, systemError("cannot read the records"));
        while (count < whole) { // records appended past a header count that was never updated
            // A record's first byte is its deletion flag. Any other byte ends the recovery, so
            // bytes past the real records are not taken as records.
            const char flag = records[static_cast<std::size_t>(count * header.recordLength)];
            if (flag != ' ' && flag != '*')
                break;
            ++count;
        }
        // Drops the records beyond count; shrinkToFit then releases the spare capacity.
        records.truncate(static_cast<std::size_t>(count * header.recordLength));
        records.shrinkToFit();
    } catch (...) {
        records.release();
        close();
        throw;
    }
}

void TableFile::close() {
    if (fd_ >= 0)
        ::close(fd_); // releases the flock
    fd_ = -1;
}

void TableFile::writeAt(const char* bytes, std::size_t size, std::uint64_t at) {
    if (fd_ < 0)
        throw DbfError(path_, "the table is not open");
    writeAllTo(fd_, bytes, size, at, path_);
}

void TableFile::setJournal(RollbackJournal* journal) {
    journal_ = journal;
}

// Each guarded write asks the journal to keep both its own range and header bytes 0-11, because
// every post rewrites those header bytes too.
void TableFile::guard(std::uint64_t at, std::uint64_t size) {
    if (journal_ == nullptr)
        return;
    if (fd_ < 0)
        throw DbfError(path_, "the table is not open");
    const int number = journal_->enroll(path_, fd_);
    journal_->preserve(number, {{at, size}, {0, kPostHeaderBytes}});
}

void TableFile::writeRecord(const DbfHeader& header, std::uint32_t record, const char* bytes, bool appended) {
    // An append guards one more byte, for the end-of-file byte written after the record;
    // recordLength 50 guards 51 bytes.
    guard(recordOffset(header, record), header.recordLength + (appended ? 1u : 0u));
    if (appended) {
        std::string run(bytes, header.recordLength);
        run.push_back(DbfHeader::kEndOfFile);
        writeAt(run.data(), run.size(), recordOffset(header, record));
    } else {
        writeAt(bytes, header.recordLength, recordOffset(header, record));
    }
    // Header bytes 0-11 include the record count (bytes 4-7), so they are rewritten after every
    // post, whether appended or not.
    const std::string prefix = header.encodePrefix();
    writeAt(prefix.data(), prefix.size(), 0);
}

void TableFile::writeRecords(const DbfHeader& header, std::uint32_t first, const char* bytes, std::size_t size,
                             bool last) {
    // This path calls no guard, so under a journal its writes could not be taken back; that is why
    // it is refused.
    if (journal_ != nullptr)
        throw DbfError(path_, "records cannot be written in bulk inside a transaction");
    // Only the chunk marked last writes the end-of-file byte and the header. For example, with
    // three chunks the first two write records only.
    if (last) {
        std::string run;
        run.reserve(size + 1);
        run.append(bytes, size);
        run.push_back(DbfHeader::kEndOfFile);
        writeAt(run.data(), run.size(), recordOffset(header, first));
        const std::string prefix = header.encodePrefix();
        writeAt(prefix.data(), prefix.size(), 0);
    } else if (size > 0) {
        writeAt(bytes, size, recordOffset(header, first));
    }
}

void TableFile::writeFlag(const DbfHeader& header, std::uint32_t record, char flag) {
    // The flag is the record's first byte, so a single byte at the record's offset is guarded.
    guard(recordOffset(header, record), 1);
    writeAt(&flag, 1, recordOffset(header, record));
    const std::string prefix = header.encodePrefix();
    writeAt(prefix.data(), prefix.size(), 0);
}

void TableFile::flush() {
    if (fd_ >= 0)
        fileio::syncData(fd_, path_);
}

// Returns 0 both when closed and when fstat fails.
std::uint64_t TableFile::size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

void TableFile::rewrite(const DbfHeader& header, const RecordBuffer& records) {
    if (fd_ < 0)
        throw DbfError(path_, "the table is not open");
    if (journal_ != nullptr)
        throw DbfError(path_, "a table cannot be rewritten inside a transaction");
    // The replacement is created beside the table, so the rename stays within one directory.
    const std::string temp = path_ + ".pack";
    const int out = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        throw DbfError(temp, systemError("cannot create"));
    try {
        const std::string head = header.encode();
        writeAllTo(out, head.data(), head.size(), 0, temp);
        if (!records.empty())
            writeAllTo(out, records.data(), records.size(), head.size(), temp);
        const char eof = DbfHeader::kEndOfFile;
        writeAllTo(out, &eof, 1, head.size() + records.size(), temp);
        // The new file is made durable before the rename, so the name never points at a partly
        // written table.
        fileio::syncData(out, temp);
        fileio::rename(temp, path_);
    } catch (...) {
        ::close(out);
        ::unlink(temp.c_str());
        throw;
    }
    // Syncs the directory so that the rename itself is kept.
    fileio::syncDirectoryOf(path_, false);
    ::close(fd_);
    // Closing the old descriptor dropped its flock. lock() now locks the new file the same way; if
    // that fails, the object is left closed.
    fd_ = out;
    lock(exclusive_);
}

void TableFile::relock(bool exclusive) {
    if (fd_ < 0) {
        // With no file open, the wanted kind is only recorded.
        exclusive_ = exclusive;
        return;
    }
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        const std::string why =
            errno == EWOULDBLOCK ? std::string("the table is in use by another opener") : systemError("cannot lock");
        // A refused conversion may have dropped the lock held before: take it again.
        ::flock(fd_, (exclusive_ ? LOCK_EX : LOCK_SH) | LOCK_NB);
        throw DbfError(path_, why);
    }
    exclusive_ = exclusive;
}

void TableFile::patchByte(const std::string& path, std::uint64_t offset, std::uint8_t value) {
    // Works through the path with its own descriptor and takes no flock. Offsets at or past the
    // end are refused, so the file is never extended; a 10-byte file accepts offsets 0-9.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw DbfError(path, systemError("cannot open"));
    struct stat st {};
    try {
        if (::fstat(fd, &st) != 0 || offset >= static_cast<std::uint64_t>(st.st_size))
            throw DbfError(path, "offset " + std::to_string(offset) + " lies past the end of the file");
        const char byte = static_cast<char>(value);
        writeAllTo(fd, &byte, 1, offset, path);
        fileio::syncData(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

void TableFile::create(const std::string& path, const DbfHeader& header, bool durable) {
    // No O_TRUNC at open: the file is emptied only after the exclusive flock succeeds, so a table
    // held by another opener keeps its contents.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw DbfError(path, systemError("cannot create"));
    try {
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw DbfError(path, errno == EWOULDBLOCK ? std::string("the table is in use by another opener")
                                                      : systemError("cannot lock"));
        fileio::truncate(fd, 0, path);
        std::string bytes = header.encode();
        // A new table holds no records: just the header, then the end-of-file byte.
        bytes.push_back(DbfHeader::kEndOfFile);
        writeAllTo(fd, bytes.data(), bytes.size(), 0, path);
        if (durable)
            fileio::syncData(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    // The directory sync makes the new entry durable. With durable false, both syncs are left to
    // the caller.
    if (durable)
        fileio::syncDirectoryOf(path, false);
}

} // namespace rozpisky::dbf
