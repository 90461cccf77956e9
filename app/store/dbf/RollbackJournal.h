// The rollback journal of one transaction over table files: original bytes saved durably before they are overwritten.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace rozpisky::dbf {

// The file layout is written down in docs/crash-safety.md. In short:
//   header  (24 bytes): "RZJOURNL", u32 version 1, u64 nonce, u32 CRC-32 of bytes 0-19;
//   records (appended): u8 type ('F' file, 'I' image), u32 payload length, payload,
//                       u32 CRC-32 of the nonce (8 bytes) and every record byte before it.
//   'F' payload: u16 file number, u64 original length, the file's path (relative to the journal's folder
//                when the file lies there);
//   'I' payload: u16 file number, u64 offset, the original bytes found there.
// All numbers little-endian.
//
// Order of writes, the whole point of the journal: the journal file is created, its header written and made
// durable together with its directory entry before the first record; every record that describes bytes about to
// be overwritten (or a file about to grow) is durable before the file is touched. So the valid records at the
// front of a journal cover every byte that may have changed, and anything after the first invalid record was
// never relied on.
//
// Not thread-safe; one journal belongs to one transaction.
class RollbackJournal {
public:
    struct Range {
        std::uint64_t at = 0;
        std::uint64_t size = 0;
    };

    // What recover() found and did.
    struct Recovery {
        bool found = false;               // a journal file was there
        bool headerValid = false;         // false: torn before any record, no file was touched; the journal was removed
        int files = 0;                    // files restored (truncated to their original length, images written back)
        int images = 0;                   // original byte runs written back
        std::vector<std::string> missing; // files named by the journal that no longer exist (nothing to restore)
    };

    // Nothing is created until the first preserve().
    explicit RollbackJournal(std::string path);
    ~RollbackJournal();
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

    const std::string& path() const { return path_; }
    // True once the journal file exists on disk (some file may have been changed since).
    bool started() const { return fd_ >= 0; }

    // The number of a file written inside the transaction; `fd` is an open descriptor of it (read for the
    // original bytes). The same path always gets the same number, and its original length is the one it had
    // at its first enrolment. Throws DbfError after commit or rollback.
    int enroll(const std::string& filePath, int fd);

    // Call before writing `ranges` of an enrolled file: the original bytes of every part not saved before that
    // lies within the file's original length go to the journal, which is then made durable (also when the write
    // only grows the file: its original length must be on disk first). Throws DbfError when the journal cannot be
    // written; the file must then not be written.
    void preserve(int file, std::initializer_list<Range> ranges);

    // Makes every enrolled file durable, then removes the journal (the commit point) and syncs its directory (best
    // effort): from then on the changes stay. Throws DbfError when a step before the removal fails (the journal
    // stays; roll back).
    void commit();

    // Writes every saved original back, truncates every enrolled file to its original length, makes them durable,
    // then removes the journal. Throws DbfError when a step fails: the journal then stays on disk for recover().
    void rollback();

    // Start-up: when a journal is found at `journalPath`, rolls back what its valid records describe and removes
    // it. Running it again after a kill in the middle does the same work again (idempotent). Throws DbfError when
    // a restore write fails (the journal stays).
    static Recovery recover(const std::string& journalPath);

private:
    struct File {
        std::string path;     // as enrolled
        std::string absolute; // the same path made absolute: the key of enroll()
        std::string stored;   // as written into the journal
        int fd = -1;          // the enrolling caller's descriptor; not owned
        std::uint64_t originalLength = 0;
        bool recorded = false;                        // its 'F' record is durable
        std::map<std::uint64_t, std::uint64_t> saved; // disjoint saved ranges: start -> end
    };
    struct Image {
        int file = 0;
        std::uint64_t at = 0;
        std::string bytes;
    };

    void create();
    void append(char type, const std::string& payload, std::string& out) const;
    void finish();
    void requireActive() const;

    std::string path_;
    int fd_ = -1;
    std::uint64_t nonce_ = 0;
    std::uint64_t size_ = 0; // bytes written to the journal file
    bool finished_ = false;
    std::vector<File> files_;
    std::vector<Image> images_;
};

} // namespace rozpisky::dbf
