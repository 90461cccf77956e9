// The open table: records in memory, write-through posts, navigation over filter, index and master link.
#include "Table.h"

#include "store/dbf/DbfError.h"
#include "store/dbf/RecordCodec.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace rozpisky::dbf {

// The fields of one record (in memory or the edit buffer) as an expression reads them.
class Table::RecordView : public FieldSource {
public:
    // Keeps only a pointer to the record bytes, so those bytes must outlive the view; visible()
    // and keyOf() build one for a single evaluation and then drop it.
    RecordView(const Table& table, const char* record) : table_(table), record_(record) {}
    int fieldIndex(std::string_view name) const override { return table_.fieldIndex(name); }
    FieldType fieldType(int index) const override { return table_.fieldType(index); }
    int fieldWidth(int index) const override { return table_.fieldWidth(index); }
    int fieldDecimals(int index) const override { return table_.fieldDecimals(index); }
    Value fieldValue(int index) const override { return table_.valueOf(record_, index); }

private:
    const Table& table_;
    const char* record_;
};

namespace {

// Values of different kinds never match. Text and Logical compare their own member, and every
// other kind compares `number` exactly with no tolerance, so 1.0 and 1.0000001 are different
// master values.
bool sameValue(const Value& a, const Value& b) {
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case Value::Kind::Text:
        return a.text == b.text;
    case Value::Kind::Logical:
        return a.logical == b.logical;
    default:
        return a.number == b.number;
    }
}

} // namespace

// Detaches from its own master first, then clears each detail's back pointer so no detail later
// calls into this destroyed table. `details_` is emptied before close(), so the notifyDetails()
// inside close() reaches nobody.
Table::~Table() {
    clearMasterLink();
    for (Table* d : details_) {
        d->master_ = nullptr;
        d->masterValue_.reset();
    }
    details_.clear();
    close();
}

// Only the extension changes: "data/orders.dbf" gives "data/orders.dbt", and a path with no
// extension gets ".dbt" added.
std::string Table::memoPathFor(const std::string& path) {
    return std::filesystem::path(path).replace_extension(".dbt").string();
}

// The memo file is made only when the header built from `fields` reports a memo field; it gets the
// table file's stem ("orders" for "data/orders.dbf").
void Table::create(const std::string& path, const std::vector<FieldDef>& fields, bool durable) {
    const DbfHeader header = DbfHeader::forFields(fields, path);
    TableFile::create(path, header, durable);
    if (header.hasMemo())
        MemoFile::create(memoPathFor(path), std::filesystem::path(path).stem().string());
}

// Records handed over by expectRecords() belong to the old file, so a different path drops them.
void Table::setPath(std::string path) {
    if (isOpen())
        throw DbfError(path_, "cannot change the file of an open table");
    if (path != path_)
        expected_.reset();
    path_ = std::move(path);
}

// When the table is open, the lock is changed first; if relock() throws, `exclusive_` keeps its
// old value.
void Table::setExclusive(bool exclusive) {
    if (isOpen())
        file_.relock(exclusive);
    exclusive_ = exclusive;
}

// ---- opening and closing -------------------------------------------------------------------------------------

void Table::open() {
    if (isOpen())
        return;
    if (path_.empty())
        throw DbfError("(no file)", "the table has no file name");
    // The expected records are moved out and cleared before opening, so they are used for one open
    // attempt only, even when that attempt throws.
    std::optional<RecordBuffer> expected = std::move(expected_);
    expected_.reset();
    file_.open(path_, exclusive_, header_, records_, expected ? &*expected : nullptr);
    try {
        if (header_.hasMemo())
            memo_.open(memoPathFor(path_));
        // `loadedHeaderCount_` keeps the count the header stated, while `recordCount` is derived
        // from the bytes actually loaded: 1000 bytes at a record length of 100 give 10 records,
        // whatever the header said.
        loadedHeaderCount_ = header_.recordCount;
        header_.recordCount = static_cast<std::uint32_t>(records_.size() / header_.recordLength);
        // The append template is all blanks, so a new record starts with a blank deletion flag and
        // is therefore not deleted.
        blank_.assign(header_.recordLength, ' ');
        state_ = State::Browse;
        compileFilter();
        if (master_)
            masterMoved();
        else
            first();
    } catch (...) {
        // The filter may fail to compile, and moving to the first record may fail too; closing
        // here means a failed open never leaves a half-open table.
        close();
        throw;
    }
}

// During a bulk append, unwritten records are written here but any error is swallowed; the state
// is reset whether or not that write worked.
void Table::close() {
    const bool wasOpen = isOpen();
    if (bulkAppend_ && wasOpen) {
        try {
            writePending(true);
        } catch (const DbfError&) { // see setBulkAppend: the caller that needs to know ends the bulk append first
        }
    }
    bulkAppend_ = false;
    bulkDirty_ = false;
    state_ = State::Closed;
    file_.close();
    memo_.close();
    records_.release();
    header_.recordCount = 0; // the field list stays readable; no record does
    buffer_.clear();
    memoEdits_.clear();
    indexes_.clear();
    currentIndex_ = nullptr;
    indexName_.clear();
    filterExpr_.reset();
    compiledFilterText_.clear();
    current_ = -1;
    eof_ = bof_ = true;
    visibleCount_ = -1;
    // Details are told only when this table really was open. They then find their master closed,
    // keep no master value, and show no records.
    if (wasOpen)
        notifyDetails();
}

// Throws away any pending edit or insert and every index (they must be added again), then
// positions as a fresh open would.
void Table::reopenFromMemory() {
    requireOpen();
    if (bulkAppend_)
        throw DbfError(path_, "a table appended in bulk cannot be reopened from memory");
    cancel();
    indexes_.clear();
    currentIndex_ = nullptr;
    indexName_.clear();
    visibleCount_ = -1;
    current_ = -2; // the details follow the new position, as after a reopening
    if (master_)
        masterMoved();
    else
        first();
}

// The buffer is moved out before close(), so close() releases only an empty buffer; the caller
// gets the records that were in memory.
RecordBuffer Table::takeRecords() {
    requireOpen();
    if (bulkAppend_)
        throw DbfError(path_, "a table appended in bulk cannot give away its records");
    RecordBuffer records = std::move(records_);
    close();
    return records;
}

void Table::expectRecords(RecordBuffer records) {
    expected_ = std::move(records);
}

void Table::requireOpen() const {
    if (!isOpen())
        throw DbfError(path_.empty() ? "(no file)" : path_, "the table is not open");
}

// ---- navigation ----------------------------------------------------------------------------------------------

std::uint32_t Table::orderSize() const {
    return header_.recordCount;
}

// Without a current index, a position and a record number are the same, and the same holds in
// positionOf().
std::uint32_t Table::recordAtPosition(std::uint32_t position) const {
    return currentIndex_ ? currentIndex_->recordAt(position) : position;
}

std::uint32_t Table::positionOf(std::uint32_t record) const {
    return currentIndex_ ? currentIndex_->positionOf(record) : record;
}

// Checked in this order: a '*' deletion flag, then the master link, then the filter. A linked
// detail hides everything while there is no master value or its detail field is missing. The
// filter applies only when filtering is on and an expression is compiled.
bool Table::visible(std::uint32_t record) const {
    const char* bytes = recordBytes(record);
    if (bytes[0] == '*')
        return false;
    if (master_ && (!masterValue_ || detailIndex_ < 0 || !sameValue(valueOf(bytes, detailIndex_), *masterValue_)))
        return false;
    if (filtered_ && filterExpr_ && !filterExpr_->test(RecordView(*this, bytes)))
        return false;
    return true;
}

// Walks positions in index order from `from` by `step` (+1 or -1) and returns the record number,
// not the position. It returns -1 when nothing is visible; a start of -1 or of orderSize() simply
// runs no iteration.
std::int64_t Table::findVisible(std::int64_t from, int step) const {
    const std::int64_t n = orderSize();
    for (std::int64_t p = from; p >= 0 && p < n; p += step) {
        const std::uint32_t r = recordAtPosition(static_cast<std::uint32_t>(p));
        if (visible(r))
            return r;
    }
    return -1;
}

// Details are told only when the record changes; callers that need a notification anyway first set
// `current_` to -2.
void Table::setCurrent(std::int64_t record) {
    const bool moved = record != current_;
    current_ = record;
    if (moved)
        notifyDetails();
}

// Navigation implicitly posts an open edit or insert; if post() throws, the move does not happen.
void Table::checkBrowseMode() {
    if (state_ == State::Edit || state_ == State::Insert)
        post();
}

// `bof_` is set even when a record is found, and `eof_` only when the visible set is empty; last()
// mirrors this.
void Table::first() {
    requireOpen();
    checkBrowseMode();
    const std::int64_t r = findVisible(0, +1);
    setCurrent(r);
    bof_ = true;
    eof_ = r < 0;
}

void Table::last() {
    requireOpen();
    checkBrowseMode();
    const std::int64_t r = findVisible(static_cast<std::int64_t>(orderSize()) - 1, -1);
    setCurrent(r);
    eof_ = true;
    bof_ = r < 0;
}

// With no current record it does not move: it only sets `eof_` and returns false.
bool Table::next() {
    requireOpen();
    checkBrowseMode();
    const std::int64_t r =
        current_ < 0 ? -1
                     : findVisible(static_cast<std::int64_t>(positionOf(static_cast<std::uint32_t>(current_))) + 1, +1);
    if (r < 0) {
        eof_ = true;
        return false;
    }
    setCurrent(r);
    eof_ = bof_ = false;
    return true;
}

bool Table::prior() {
    requireOpen();
    checkBrowseMode();
    const std::int64_t r =
        current_ < 0 ? -1
                     : findVisible(static_cast<std::int64_t>(positionOf(static_cast<std::uint32_t>(current_))) - 1, -1);
    if (r < 0) {
        bof_ = true;
        return false;
    }
    setCurrent(r);
    eof_ = bof_ = false;
    return true;
}

// Counts the visible records in physical order and caches the result in `visibleCount_`; any
// change that can alter visibility resets the cache to -1.
std::int64_t Table::recordCount() const {
    requireOpen();
    if (visibleCount_ < 0) {
        std::int64_t n = 0;
        for (std::uint32_t r = 0; r < header_.recordCount; ++r)
            if (visible(r))
                ++n;
        visibleCount_ = n;
    }
    return visibleCount_;
}

// Follows the current index order and is recomputed on each call, unlike recordCount().
std::vector<std::uint32_t> Table::visibleRecords() const {
    requireOpen();
    std::vector<std::uint32_t> out;
    for (std::uint32_t p = 0; p < orderSize(); ++p) {
        const std::uint32_t r = recordAtPosition(p);
        if (visible(r))
            out.push_back(r);
    }
    return out;
}

std::int64_t Table::physicalCount() const {
    requireOpen();
    return header_.recordCount;
}

// Rejects a mark beyond the record count or one pointing at a deleted record; it does not check
// the filter or the master link.
void Table::gotoBookmark(const Bookmark& mark) {
    requireOpen();
    checkBrowseMode();
    if (!mark.valid() || mark.record >= static_cast<std::int64_t>(header_.recordCount) ||
        recordBytes(static_cast<std::uint32_t>(mark.record))[0] == '*')
        throw DbfError(path_, "the bookmarked record is no longer in the table");
    setCurrent(mark.record);
    eof_ = bof_ = false;
}

// ---- editing -------------------------------------------------------------------------------------------------

void Table::append() {
    requireOpen();
    checkBrowseMode();
    beforeInsert_ = current_;
    buffer_ = blank_;
    memoEdits_.clear();
    state_ = State::Insert;
    if (afterInsert)
        afterInsert(*this);
}

// A second call during an edit or insert does nothing; beforeEdit runs before the record is copied
// into the buffer, so it may still throw to refuse the edit.
void Table::edit() {
    requireOpen();
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (current_ < 0)
        throw DbfError(path_, "there is no current record to edit");
    if (beforeEdit)
        beforeEdit(*this);
    buffer_.assign(recordBytes(static_cast<std::uint32_t>(current_)), header_.recordLength);
    memoEdits_.clear();
    state_ = State::Edit;
}

// beforePost may throw and leave the edit open. noteChange() snapshots the table before anything
// is modified. Memo texts are written first, so their block numbers are in the buffer before the
// record itself is written.
void Table::post() {
    requireOpen();
    if (state_ == State::Browse)
        return;
    if (beforePost)
        beforePost(*this);
    noteChange();
    for (auto it = memoEdits_.begin(); it != memoEdits_.end(); it = memoEdits_.erase(it)) {
        const std::uint32_t block = memo_.write(it->second);
        codec::putMemoBlock(buffer_.data() + header_.offsets[static_cast<std::size_t>(it->first)], block);
    }
    std::uint32_t record = 0;
    // In bulk mode the record goes only to memory. The file is written in blocks, once the records
    // appended since `bulkWritten_` reach kBulkBlockBytes.
    if (state_ == State::Insert && bulkAppend_) {
        record = header_.recordCount;
        if (record >= 0xFFFFFFFEu)
            throw DbfError(path_, "the table is full");
        header_.recordCount = record + 1;
        records_.append(buffer_.data(), buffer_.size());
        bulkDirty_ = true;
        for (auto& index : indexes_)
            index->append(record, keyOf(*index, recordBytes(record)));
        if (static_cast<std::size_t>(header_.recordCount - bulkWritten_) * header_.recordLength >= kBulkBlockBytes)
            writePending(false);
    } else if (state_ == State::Insert) {
        record = header_.recordCount;
        if (record >= 0xFFFFFFFEu)
            throw DbfError(path_, "the table is full");
        header_.recordCount = record + 1;
        // The file write comes first; if it fails, the count is restored and memory is left as it
        // was, because the record is appended to `records_` only after a successful write.
        try {
            file_.writeRecord(header_, record, buffer_.data(), true);
        } catch (...) {
            header_.recordCount = record;
            throw;
        }
        records_.append(buffer_.data(), buffer_.size());
        for (auto& index : indexes_)
            index->append(record, keyOf(*index, recordBytes(record)));
    } else {
        // Records still waiting from a bulk append are written first, so the file holds them
        // before a record is rewritten in place.
        if (bulkAppend_)
            writePending(true);
        record = static_cast<std::uint32_t>(current_);
        file_.writeRecord(header_, record, buffer_.data(), false);
        std::memcpy(records_.data() + static_cast<std::size_t>(record) * header_.recordLength, buffer_.data(),
                    buffer_.size());
        for (auto& index : indexes_)
            index->update(record, keyOf(*index, recordBytes(record)));
    }
    loadedHeaderCount_ = header_.recordCount;
    state_ = State::Browse;
    buffer_.clear();
    visibleCount_ = -1;
    // Auto-flush is skipped inside a transaction and during a bulk append, where the journal or
    // writePending() decide when data is written.
    if (autoFlush_ && journal_ == nullptr && !bulkAppend_)
        flush();
    eof_ = bof_ = false;
    current_ = -2; // forces the details to follow even when the record number is unchanged
    setCurrent(record);
    if (afterPost)
        afterPost(*this);
}

// An insert returns to the record that was current before append(), by assigning it directly, so
// details are not notified.
void Table::cancel() {
    if (state_ == State::Insert)
        current_ = beforeInsert_;
    if (state_ == State::Edit || state_ == State::Insert)
        state_ = State::Browse;
    buffer_.clear();
    memoEdits_.clear();
}

// During an insert, delete only discards the new record. Otherwise any open edit is dropped, the
// '*' flag is written to the file and to memory, and the position moves to the next visible
// record, or else to the previous one with `eof_` set.
void Table::deleteRecord() {
    requireOpen();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (current_ < 0)
        throw DbfError(path_, "there is no current record to delete");
    const auto record = static_cast<std::uint32_t>(current_);
    noteChange();
    if (bulkAppend_)
        writePending(true);
    file_.writeFlag(header_, record, '*');
    records_[static_cast<std::size_t>(record) * header_.recordLength] = '*';
    visibleCount_ = -1;
    if (autoFlush_ && journal_ == nullptr)
        flush();
    const std::int64_t position = positionOf(record);
    std::int64_t r = findVisible(position + 1, +1);
    eof_ = bof_ = false;
    if (r < 0) {
        r = findVisible(position - 1, -1);
        eof_ = true;
        bof_ = r < 0;
    }
    setCurrent(r);
}

void Table::flush() {
    requireOpen();
    if (bulkAppend_)
        writePending(true);
    memo_.flush();
    file_.flush();
}

// Switching off writes the remaining records with the final flag. Switching on needs an open table
// outside any transaction; `bulkWritten_` marks the first record not yet in the file.
void Table::setBulkAppend(bool on) {
    if (on == bulkAppend_)
        return;
    if (!on) {
        writePending(true);
        bulkAppend_ = false;
        return;
    }
    requireOpen();
    if (journal_ != nullptr)
        throw DbfError(path_, "a table in a transaction cannot be appended in bulk");
    bulkAppend_ = true;
    bulkWritten_ = header_.recordCount;
    bulkDirty_ = false;
}

// Writes every record from `bulkWritten_` to the end. After an intermediate write `bulkDirty_`
// stays true, so a later call with `last` still reaches writeRecords, even when there are no new
// records.
void Table::writePending(bool last) {
    if (!bulkDirty_)
        return;
    const std::size_t from = static_cast<std::size_t>(bulkWritten_) * header_.recordLength;
    file_.writeRecords(header_, bulkWritten_, records_.data() + from, records_.size() - from, last);
    bulkWritten_ = header_.recordCount;
    bulkDirty_ = !last;
}

// ---- transactions ---------------------------------------------------------------------------------------------

void Table::joinTransaction(RollbackJournal* journal) {
    if (journal_ != nullptr)
        throw DbfError(path_, "the table is already in a transaction");
    if (bulkAppend_)
        throw DbfError(path_, "a table appended in bulk cannot join a transaction");
    journal_ = journal;
    snapshot_.reset();
    file_.setJournal(journal);
    memo_.setJournal(journal);
}

// Only the first change in a transaction copies the whole record buffer and header. During an
// insert, the position saved is the one from before append().
void Table::noteChange() {
    if (journal_ == nullptr || snapshot_ || !isOpen())
        return;
    Snapshot s;
    s.records = records_;
    s.header = header_;
    s.loadedHeaderCount = loadedHeaderCount_;
    s.current = state_ == State::Insert ? beforeInsert_ : current_;
    s.eof = eof_;
    s.bof = bof_;
    snapshot_ = std::move(s);
}

// On commit, the snapshot is simply dropped. On rollback, memory is reset from the snapshot, memos
// are reloaded, indexes are rebuilt, and the saved position is kept if it is still visible;
// otherwise the table moves to the first record.
void Table::leaveTransaction(TransactionEnd end) {
    journal_ = nullptr;
    file_.setJournal(nullptr);
    memo_.setJournal(nullptr);
    std::optional<Snapshot> s = std::move(snapshot_);
    snapshot_.reset();
    if (!isOpen() || end == TransactionEnd::Committed)
        return;
    // An edit or insert that the failed operation left open is not carried into what comes next.
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    // No snapshot means nothing in memory changed during the transaction, so nothing needs
    // restoring.
    if (!s)
        return;
    if (end == TransactionEnd::RollbackFailed) {
        // The file still holds changes that only the start-up's recovery takes back: nothing more may be
        // read from or written to it until then.
        close();
        return;
    }
    state_ = State::Browse;
    buffer_.clear();
    memoEdits_.clear();
    records_ = std::move(s->records);
    header_ = std::move(s->header);
    loadedHeaderCount_ = s->loadedHeaderCount;
    memo_.reload();
    for (auto& index : indexes_)
        index->rebuild(header_.recordCount, [&](std::uint32_t r) { return keyOf(*index, recordBytes(r)); });
    visibleCount_ = -1;
    if (s->current >= 0 && s->current < static_cast<std::int64_t>(header_.recordCount) &&
        visible(static_cast<std::uint32_t>(s->current))) {
        current_ = -2; // the details follow the restored position
        setCurrent(s->current);
        eof_ = s->eof;
        bof_ = s->bof;
    } else {
        current_ = -2;
        first();
    }
}

// ---- filter and indexes --------------------------------------------------------------------------------------

void Table::compileFilter() {
    if (filterText_.empty()) {
        filterExpr_.reset();
        compiledFilterText_.clear();
        return;
    }
    if (filterExpr_ && compiledFilterText_ == filterText_)
        return;
    Expression e = Expression::compile(filterText_, *this);
    if (e.resultKind() != Value::Kind::Logical)
        throw DbfError(path_, "the filter \"" + filterText_ + "\" is not a condition");
    filterExpr_ = std::move(e);
    compiledFilterText_ = filterText_;
}

// On a closed table the text is only stored and is compiled at open(). If compiling fails, the
// previous text comes back and the old compiled expression stays.
void Table::setFilter(std::string text) {
    if (text == filterText_)
        return;
    std::string previous = std::move(filterText_);
    filterText_ = std::move(text);
    if (!isOpen())
        return;
    try {
        compileFilter();
    } catch (...) {
        filterText_ = std::move(previous);
        throw;
    }
    if (filtered_) {
        visibleCount_ = -1;
        first();
    }
}

void Table::setFiltered(bool on) {
    if (on == filtered_)
        return;
    filtered_ = on;
    if (isOpen()) {
        visibleCount_ = -1;
        first();
    }
}

Value Table::keyOf(const TableIndex& index, const char* record) const {
    return index.key().evaluate(RecordView(*this, record));
}

// The new index is built fully before it replaces one whose name matches under sameFieldName(). A
// replaced current index stays current; a newly added index does not become current.
void Table::addIndex(const std::string& name, const std::string& keyExpression) {
    requireOpen();
    if (name.empty())
        throw DbfError(path_, "an index needs a name");
    auto index = std::make_unique<TableIndex>(name, Expression::compile(keyExpression, *this));
    index->rebuild(header_.recordCount, [&](std::uint32_t r) { return keyOf(*index, recordBytes(r)); });
    for (auto& existing : indexes_)
        if (sameFieldName(existing->name(), name)) {
            const bool wasCurrent = currentIndex_ == existing.get();
            existing = std::move(index);
            if (wasCurrent)
                currentIndex_ = existing.get();
            return;
        }
    indexes_.push_back(std::move(index));
}

// An empty name returns to physical order. The current record is kept and not repositioned.
void Table::setIndex(const std::string& name) {
    requireOpen();
    if (name.empty()) {
        currentIndex_ = nullptr;
        indexName_.clear();
        return;
    }
    for (auto& index : indexes_)
        if (sameFieldName(index->name(), name)) {
            currentIndex_ = index.get();
            indexName_ = index->name();
            return;
        }
    throw DbfError(path_, "no index \"" + name + "\"");
}

std::vector<std::string> Table::indexNames() const {
    std::vector<std::string> names;
    for (const auto& index : indexes_)
        names.push_back(index->name());
    return names;
}

// ---- master-detail -------------------------------------------------------------------------------------------

void Table::setMasterLink(Table* master, const std::string& masterField, const std::string& detailField) {
    if (master == this)
        throw DbfError(path_, "a table cannot be its own master");
    clearMasterLink();
    if (!master)
        return;
    if (master->isOpen() && master->fieldIndex(masterField) < 0)
        throw DbfError(master->path(), "no field \"" + masterField + "\"");
    if (isOpen() && fieldIndex(detailField) < 0)
        throw DbfError(path_, "no field \"" + detailField + "\"");
    master_ = master;
    masterField_ = masterField;
    detailField_ = detailField;
    master->details_.push_back(this);
    masterMoved();
}

// With the link gone every record can be visible again, so the count cache is reset and the table
// moves to the first record.
void Table::clearMasterLink() {
    if (!master_)
        return;
    auto& siblings = master_->details_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    master_ = nullptr;
    masterValue_.reset();
    if (isOpen()) {
        visibleCount_ = -1;
        first();
    }
}

void Table::notifyDetails() {
    for (Table* d : details_)
        d->masterMoved();
}

// A master in Insert state supplies a value even without a current record. A missing master field
// leaves no value, which hides every detail record.
void Table::masterMoved() {
    if (!isOpen() || !master_)
        return;
    masterValue_.reset();
    detailIndex_ = fieldIndex(detailField_);
    if (master_->isOpen() && (master_->current_ >= 0 || master_->state_ == State::Insert)) {
        const int m = master_->fieldIndex(masterField_);
        if (m >= 0)
            masterValue_ = master_->fieldValue(m);
    }
    visibleCount_ = -1;
    first();
}

// ---- pack ----------------------------------------------------------------------------------------------------

void Table::pack() {
    requireOpen();
    if (!file_.isOpen() || !exclusive_)
        throw DbfError(path_, "packing needs exclusive access to the table");
    checkBrowseMode();
    if (bulkAppend_)
        writePending(true);
    RecordBuffer kept;
    kept.reserve(records_.size());
    for (std::uint32_t r = 0; r < header_.recordCount; ++r) {
        const char* bytes = recordBytes(r);
        if (bytes[0] != '*')
            kept.append(bytes, header_.recordLength);
    }
    DbfHeader packed = header_;
    packed.recordCount = static_cast<std::uint32_t>(kept.size() / header_.recordLength);
    file_.rewrite(packed, kept);
    records_ = std::move(kept);
    header_.recordCount = packed.recordCount;
    loadedHeaderCount_ = packed.recordCount;
    for (auto& index : indexes_)
        index->rebuild(header_.recordCount, [&](std::uint32_t r) { return keyOf(*index, recordBytes(r)); });
    visibleCount_ = -1;
    current_ = -2;
    first();
}

} // namespace rozpisky::dbf
