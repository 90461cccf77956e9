// The .dbf file of one open table: the lock, loading every record, and the writes a post or a pack makes.
#pragma once

#include "DbfHeader.h"
#include "RecordBuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozpisky::dbf {

class RollbackJournal;

// The numbers of a table file's header against its size, read without opening the table.
struct FileFacts {
    std::uint32_t headerRecordCount = 0; // bytes 4-7
    std::uint16_t headerLength = 0;      // bytes 8-9
    std::uint16_t recordLength = 0;      // bytes 10-11
    std::uint64_t fileSize = 0;
};

class TableFile {
public:
    TableFile() = default;
    ~TableFile();
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;

    // Reads the first 12 header bytes and the file size. Throws DbfError when the file is missing or
    // shorter than 12 bytes.
    static FileFacts probe(const std::string& path);

    // Opens and locks the file (flock: exclusive, or shared so that an exclusive opener is refused), reads
    // the header and the records. Throws DbfError when the file is missing, locked by another opener or
    // damaged beyond reading (see DbfHeader::parse).
    //
    // Records loaded: the header's count, cut to the whole records the file really holds; when the file
    // holds whole records past the header's count, those whose flag byte is ' ' or '*' are kept too (an
    // append whose header update was lost). Nothing is allocated beyond the file's real size.
    // `records` receives recordLength bytes per loaded record. When `known` is given and holds exactly as many
    // bytes as the header's count of records, and the file holds those records and no more, `records` takes
    // them over from `known` instead of reading them (for records this process wrote to the file itself).
    void open(const std::string& path, bool exclusive, DbfHeader& header, RecordBuffer& records,
              RecordBuffer* known = nullptr);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    // Write-through of one post: the record's bytes at its place (an appended record is followed by the
    // end-of-file byte), then bytes 0-11 of the header. Not durable until flush().
    void writeRecord(const DbfHeader& header, std::uint32_t record, const char* bytes, bool appended);
    // Writes `size` bytes of whole records from record `first` on in one write, for a table appended in bulk. With
    // `last` the end-of-file byte follows the records in the same write, and then bytes 0-11 of the header (the
    // record count) are written. Refused while a journal is set. Not durable until flush().
    void writeRecords(const DbfHeader& header, std::uint32_t first, const char* bytes, std::size_t size, bool last);
    // Rewrites the deletion flag of one record and the header's date.
    void writeFlag(const DbfHeader& header, std::uint32_t record, char flag);
    // Makes the file durable (fdatasync).
    void flush();

    // While a journal is set (a transaction is running; not owned), every write first has the original bytes it
    // overwrites saved durably in the journal; rewrite() is refused. nullptr ends it.
    void setJournal(RollbackJournal* journal);

    // Replaces the file with the given header and records (written to a sibling file, made durable, then
    // renamed over the old one; the lock is taken again on the new file). Refused inside a transaction.
    void rewrite(const DbfHeader& header, const RecordBuffer& records);

    // Switches the lock of the open file between shared and exclusive. Throws DbfError (the lock unchanged)
    // when another opener holds the file.
    void relock(bool exclusive);

    std::uint64_t size() const;
    const std::string& path() const { return path_; }

    // Writes a new empty table file (header + end-of-file byte), made durable (file and folder entry) unless
    // `durable` is false: then a later flush of the file and a sync of its folder must follow before it is relied
    // on (a staged set of tables is made durable as a whole). Refused with DbfError while another opener holds
    // the file.
    static void create(const std::string& path, const DbfHeader& header, bool durable = true);

    // Writes one byte at an offset of an existing file, made durable: for the header bytes the application sets
    // directly (28 production-index flag, 29 language driver). Throws DbfError past the end of the file.
    static void patchByte(const std::string& path, std::uint64_t offset, std::uint8_t value);

private:
    void lock(bool exclusive);
    void writeAt(const char* bytes, std::size_t size, std::uint64_t at);
    // Saves the original bytes of [at, at+size) and of the header bytes a post rewrites, when journaling.
    void guard(std::uint64_t at, std::uint64_t size);

    std::string path_;
    int fd_ = -1;
    bool exclusive_ = false;
    RollbackJournal* journal_ = nullptr;
};

} // namespace rozpisky::dbf
