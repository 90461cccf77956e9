// A dBase IV table opened by the application: navigation, fields, editing, filters, indexes, master-detail.
#pragma once

#include "store/dbf/DbfHeader.h"
#include "store/dbf/Expression.h"
#include "store/dbf/FieldDef.h"
#include "store/dbf/MemoFile.h"
#include "store/dbf/RecordBuffer.h"
#include "store/dbf/RollbackJournal.h"
#include "store/dbf/TableFile.h"
#include "store/dbf/TableIndex.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rozpisky::dbf {

// Contract in short:
// * Every record is held in memory while the table is open. post() writes the record and header bytes 0-11
//   through to the file at once; with autoFlush (the default) it also makes them durable (fdatasync), else
//   flush() does. A memo text goes to fresh blocks of the .dbt file.
// * The visible records are those not deleted, passing the filter (when filtered) and matching the master
//   link (when linked). Navigation walks the visible records in the current index's order, or in physical
//   order when no index is current. eof()/bof() behave as in a dataset: first() sets bof, last() sets eof,
//   a next() or prior() that finds nothing sets eof or bof and stays where it was.
// * Indexes live in memory only; close() drops them.
// * Errors throw DbfError (file problems, misuse) or ExpressionError (a filter or key text that does not compile).
class Table : public FieldSource {
public:
    enum class State { Closed, Browse, Edit, Insert };

    // A position that gotoBookmark() returns to: a physical record number, or none.
    struct Bookmark {
        std::int64_t record = -1;
        bool valid() const { return record >= 0; }
        bool operator==(const Bookmark&) const = default;
    };

    using Event = std::function<void(Table&)>;

    Table() = default;
    explicit Table(std::string path) : path_(std::move(path)) {}
    ~Table() override;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Creates (or empties) a table file from a field list, with an empty .dbt beside it when a field is a
    // memo. The file must not be open by anyone. Throws DbfError for an invalid field list or file trouble.
    // `durable` false leaves the .dbf file and its folder entry unsynced (see TableFile::create).
    static void create(const std::string& path, const std::vector<FieldDef>& fields, bool durable = true);
    // The .dbt file name belonging to a .dbf file name (extension replaced, same directory).
    static std::string memoPathFor(const std::string& path);

    void setPath(std::string path);
    const std::string& path() const { return path_; }
    // Exclusive access refuses every other opener; otherwise the file is opened shared (and an exclusive
    // opener elsewhere refuses this one). On an open table the lock changes at once; DbfError (and no change)
    // when another opener is in the way.
    void setExclusive(bool exclusive);
    bool exclusive() const { return exclusive_; }
    // When true (the default) every post() and deleteRecord() ends with a durable flush.
    void setAutoFlush(bool on) { autoFlush_ = on; }

    // Bulk append, for a table being written from scratch (a staged table): while on, a posted new record is kept
    // in memory only and written with the records after it in blocks of about kBulkBlockBytes, one write each; the
    // header's record count and the end-of-file byte are written once, when the bulk append ends. Posts do not
    // flush. An edit or deletion first writes every pending record. flush() writes what is pending (the file is
    // then whole) and makes it durable. Turning it off writes what is pending, with the header (not made durable:
    // flush() does that). Refused (DbfError) inside a transaction and on a closed table.
    //
    // A failed write throws from the post() or flush() that made it, with the record posted in memory: the file
    // no longer matches the table and is to be discarded. close() writes what is pending but cannot report a
    // failure; turn the bulk append off first to learn of one.
    void setBulkAppend(bool on);
    bool bulkAppend() const { return bulkAppend_; }
    static constexpr std::size_t kBulkBlockBytes = std::size_t{1} << 20;

    // Positions on the first visible record. Throws DbfError (see TableFile::open) or ExpressionError when a
    // filter text set while closed does not compile against the file's fields; the table stays closed then.
    void open();
    void close(); // an unposted edit is discarded; indexes are dropped
    // Leaves an open table as close() then open() would, without reading its file again: for a table whose file
    // holds exactly what the table holds (every change made through this object). An edit or insert in progress
    // is dropped, every index is dropped (physical order), and the table moves to its first visible record (the
    // master's first match when linked). Refused (DbfError) on a closed table and while appending in bulk.
    void reopenFromMemory();
    // Closes the table and gives its records to the caller, for expectRecords() on the object that opens the same
    // file next. Refused (DbfError) on a closed table and while appending in bulk.
    RecordBuffer takeRecords();
    // The records this table's file is known to hold (every one written by this process, e.g. through a table of
    // another name whose file was then renamed to this one): the next open() takes them over instead of reading
    // the records, provided the file's header counts exactly as many and the file holds no more; otherwise it
    // reads the file as usual. Only that next open() uses them; a change of path drops them.
    void expectRecords(RecordBuffer records);
    bool isOpen() const { return state_ != State::Closed; }
    State state() const { return state_; }

    // Schema.
    const std::vector<FieldDef>& fields() const { return header_.fields; }
    int fieldIndex(std::string_view name) const override;
    FieldType fieldType(int index) const override;
    int fieldWidth(int index) const override;
    int fieldDecimals(int index) const override;
    // The current record's value (the edit buffer while editing or inserting; blanks when there is none).
    Value fieldValue(int index) const override;

    // Navigation over the visible records.
    void first();
    void last();
    bool next();  // false (and eof set) when there is no further visible record
    bool prior(); // false (and bof set) when there is no earlier visible record
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return current_ < 0 && state_ != State::Insert; }
    std::int64_t recordNumber() const { return current_; } // physical, 0-based; -1 when none
    std::int64_t recordCount() const;                      // visible records
    std::int64_t physicalCount() const;                    // records in the file, deleted ones included
    // The physical numbers of the visible records in navigation order (for a grid that shows every row;
    // Bookmark{number} moves to one of them).
    std::vector<std::uint32_t> visibleRecords() const;

    // Field access by name (letter case ignored); an unknown name throws DbfError.
    // Text: C right-trimmed, N as its trimmed digits, L "T"/"F", D "yyyymmdd" or "", M the memo text.
    std::string asString(std::string_view name) const;
    long long asInteger(std::string_view name) const; // N rounded to the nearest integer; C parsed; else 0
    double asFloat(std::string_view name) const;      // N; D as date number; L 1/0; C parsed
    double asDateTime(std::string_view name) const;   // D: days since 30 Dec 1899 (0 for an empty date); N as is
    bool asBoolean(std::string_view name) const;      // L

    // Setters need the Edit or Insert state. A number that does not fit its N field, or a type the field
    // cannot take, throws DbfError and leaves the buffer unchanged. A text longer than a C field is cut.
    void setString(std::string_view name, std::string_view text);
    void setInteger(std::string_view name, long long value);
    void setFloat(std::string_view name, double value);
    void setDateTime(std::string_view name, double dateTime);
    void setBoolean(std::string_view name, bool value);

    // Editing. append() starts a blank record (afterInsert runs); edit() starts editing the current record
    // (beforeEdit runs first and may throw to refuse); post() runs beforePost (may throw to refuse), writes,
    // then runs afterPost; cancel() drops the buffer. deleteRecord() marks the current record deleted and
    // moves to the next visible record (or the prior one at the end).
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void flush();

    Event beforeEdit;
    Event afterInsert;
    Event beforePost;
    Event afterPost;

    // Filter: compiled once per text against this table's fields; applies while filtered. Changing either
    // while open moves to the first visible record.
    void setFilter(std::string text);
    const std::string& filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }

    // Indexes (in memory, kept current on append and post). addIndex replaces an index of the same name
    // (letter case ignored); it does not change the current index. setIndex("") means physical order; an
    // unknown name throws DbfError. Both keep the current record.
    void addIndex(const std::string& name, const std::string& keyExpression);
    void setIndex(const std::string& name);
    const std::string& indexName() const { return indexName_; }
    std::vector<std::string> indexNames() const;

    // A bookmark is a physical record number: it survives filters, indexes and edits, not a pack.
    Bookmark bookmark() const { return Bookmark{current_}; }
    // Returns to a bookmarked record; throws DbfError when it is no longer there (deleted, packed away).
    void gotoBookmark(const Bookmark& mark);

    // Master-detail: only records whose detailField equals the master's current masterField are visible;
    // this table moves to its first such record whenever the master's current record changes. The master
    // must outlive the link or clear it (either side's destructor unlinks).
    void setMasterLink(Table* master, const std::string& masterField, const std::string& detailField);
    void clearMasterLink();

    // Removes the deleted records, rewriting the file with the true record count (also the repair of a file
    // whose header disagrees with its size). Needs exclusive access. Memo blocks are kept as they are.
    void pack();

    // What the file check reads. headerRecordCount is the count as last written (or read at open).
    std::uint16_t headerLength() const { return header_.headerLength; }
    std::uint16_t recordLength() const { return header_.recordLength; }
    std::uint32_t headerRecordCount() const { return loadedHeaderCount_; }
    std::uint64_t fileSize() const { return file_.size(); }

    // Used by TableTransaction (see there). While joined, every write of this table and its memo file is saved in
    // the journal first, posts do not flush, and pack() is refused; the first change keeps a copy of the records
    // in memory. Joining a table that is already in a transaction throws DbfError.
    enum class TransactionEnd { Committed, RolledBack, RollbackFailed };
    void joinTransaction(RollbackJournal* journal);
    // Committed: the copy is dropped. RolledBack (the files are as before): an edit or insert in progress is
    // dropped, and the records, the record count and the position as they were before the first change come back.
    // RollbackFailed: a changed table is closed (its file waits for the start-up's recovery).
    void leaveTransaction(TransactionEnd end);
    bool inTransaction() const { return journal_ != nullptr; }

private:
    // The in-memory state before the first change inside a transaction.
    struct Snapshot {
        RecordBuffer records;
        DbfHeader header;
        std::uint32_t loadedHeaderCount = 0;
        std::int64_t current = -1;
        bool eof = true;
        bool bof = true;
    };
    void noteChange();
    // Writes the records appended in bulk and not yet in the file; with `last` also the end-of-file byte and
    // the header's record count.
    void writePending(bool last);

    class RecordView;

    const char* recordBytes(std::uint32_t record) const;
    const char* currentBytes() const;
    int requireField(std::string_view name) const;
    Value valueOf(const char* record, int index) const;
    std::string memoText(const char* record, int index) const;
    char* editableField(int index);
    void putNumberChecked(int index, double value);

    std::uint32_t orderSize() const;
    std::uint32_t recordAtPosition(std::uint32_t position) const;
    std::uint32_t positionOf(std::uint32_t record) const;
    bool visible(std::uint32_t record) const;
    // The first visible record from position `from` on, in steps of +1 or -1; -1 when none.
    std::int64_t findVisible(std::int64_t from, int step) const;
    void setCurrent(std::int64_t record);
    void checkBrowseMode(); // posts an edit or insert in progress, as navigation does
    void requireOpen() const;
    void compileFilter();
    Value keyOf(const TableIndex& index, const char* record) const;
    void notifyDetails();
    void masterMoved();

    std::string path_;
    bool exclusive_ = false;
    bool autoFlush_ = true;
    bool bulkAppend_ = false;
    std::uint32_t bulkWritten_ = 0; // while bulk appending: records already in the file
    bool bulkDirty_ = false;        // while bulk appending: the end-of-file byte and header are not written yet
    State state_ = State::Closed;

    TableFile file_;
    MemoFile memo_;
    DbfHeader header_;
    std::uint32_t loadedHeaderCount_ = 0;
    RecordBuffer records_;                 // recordLength bytes per record
    std::optional<RecordBuffer> expected_; // see expectRecords
    std::string blank_;                    // a record of blanks: the value source when there is no current record

    std::int64_t current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    std::string buffer_;                   // the record being edited or inserted
    std::map<int, std::string> memoEdits_; // memo texts set in the buffer, by field index
    std::int64_t beforeInsert_ = -1;       // the current record when append() began
    mutable std::int64_t visibleCount_ = -1;

    std::string filterText_;
    bool filtered_ = false;
    std::optional<Expression> filterExpr_;
    std::string compiledFilterText_;

    std::vector<std::unique_ptr<TableIndex>> indexes_;
    TableIndex* currentIndex_ = nullptr;
    std::string indexName_;

    Table* master_ = nullptr;
    std::string masterField_;
    std::string detailField_;
    int detailIndex_ = -1;
    std::optional<Value> masterValue_; // the master's current value; none when the master has no record
    std::vector<Table*> details_;

    RollbackJournal* journal_ = nullptr; // not owned; set while in a transaction
    std::optional<Snapshot> snapshot_;
};

} // namespace rozpisky::dbf
