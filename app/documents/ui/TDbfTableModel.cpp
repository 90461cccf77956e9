// A Qt table model over one dBase table of the data module: its visible records, in the current order, under its
// filter.
#include "documents/ui/TDbfTableModel.h"

#include "platform/AmountText.h"
#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"

#include <QDate>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace rozpisky {

namespace {

// Days since 30 December 1899 of a calendar date.
double daysOf(const QDate& date) {
    // Example: 1 January 1900 gives 2, and 30 December 1899 gives 0, which plainText shows as no
    // date.
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

} // namespace

TDbfTableModel::TDbfTableModel(dbf::Table& table, FormatSettings& fs, QObject* parent)
    : QAbstractTableModel(parent), table_(table), fs_(fs) {}

void TDbfTableModel::setColumns(std::vector<TDbfColumn> columns) {
    // A reset is needed because the column count and the meaning of each column change.
    beginResetModel();
    columns_ = std::move(columns);
    columnFields_.clear();
    for (const TDbfColumn& c : columns_)
        columnFields_.push_back(table_.isOpen() ? table_.fieldIndex(c.fieldName.toStdString()) : -1);
    endResetModel();
}

void TDbfTableModel::setEditable(bool on) {
    if (editable_ == on)
        return;
    editable_ = on;
    // Views are told that every cell may have changed, so editability is looked at anew.
    if (!rows_.empty() && !columns_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool TDbfTableModel::refresh() {
    // In Edit or Insert state, moving the cursor would post the pending edit, so the old snapshot
    // is kept. A closed table passes and yields no rows.
    if (table_.isOpen() && table_.state() != dbf::Table::State::Browse)
        return false;
    std::vector<Row> rows;
    std::vector<int> fields;
    if (table_.isOpen()) {
        for (const TDbfColumn& c : columns_)
            fields.push_back(table_.fieldIndex(c.fieldName.toStdString()));
        const std::vector<std::uint32_t> records = table_.visibleRecords();
        // When the record number is negative or no record is visible, the table is not moved back:
        // it stays where the loop ended.
        const std::int64_t original = table_.recordNumber();
        const bool wasEof = table_.eof();
        const bool wasBof = table_.bof();
        const int fieldCount = static_cast<int>(table_.fields().size());
        rows.reserve(records.size());
        for (std::uint32_t r : records) {
            table_.gotoBookmark(dbf::Table::Bookmark{r});
            Row row;
            row.record = r;
            row.values.reserve(static_cast<std::size_t>(fieldCount));
            for (int f = 0; f < fieldCount; ++f)
                row.values.push_back(table_.fieldValue(f));
            rows.push_back(std::move(row));
        }
        if (original >= 0 && !records.empty()) {
            table_.gotoBookmark(dbf::Table::Bookmark{original});
            // eof/bof are restored only where the step cannot move the table: at the last/first visible record.
            if (wasEof && static_cast<std::int64_t>(records.back()) == original)
                table_.next();
            if (wasBof && static_cast<std::int64_t>(records.front()) == original)
                table_.prior();
        }
    } else {
        // One -1 per column matches what setColumns stores for a closed table, so repeated
        // refreshes of a closed table compare equal.
        fields.assign(columns_.size(), -1);
    }

    // Rows count as the same only when they have the same record numbers in the same order and the
    // same field mapping. Example: a filter change from records 3, 5 to 3, 7 resets the model; new
    // values for 3, 5 only emit dataChanged.
    bool sameRows = rows.size() == rows_.size() && fields == columnFields_;
    for (std::size_t i = 0; sameRows && i < rows.size(); ++i)
        sameRows = rows[i].record == rows_[i].record;
    if (sameRows) {
        rows_ = std::move(rows);
        if (!rows_.empty() && !columns_.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    } else {
        beginResetModel();
        rows_ = std::move(rows);
        columnFields_ = std::move(fields);
        endResetModel();
    }
    return true;
}

int TDbfTableModel::rowOfRecord(std::int64_t record) const {
    if (record < 0)
        return -1;
    // This is a linear search through the snapshot, so each lookup costs one pass over the rows.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].record == record)
            return static_cast<int>(i);
    return -1;
}

std::int64_t TDbfTableModel::recordOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return -1;
    return rows_[static_cast<std::size_t>(row)].record;
}

int TDbfTableModel::fieldOf(int column) const {
    if (column < 0 || column >= static_cast<int>(columnFields_.size()))
        return -1;
    return columnFields_[static_cast<std::size_t>(column)];
}

dbf::Value TDbfTableModel::value(int row, const std::string& fieldName) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()) || !table_.isOpen())
        return {};
    // The field is looked up by name in the table on each call; the snapshot row is then indexed
    // by that field position.
    const int f = table_.fieldIndex(fieldName);
    const Row& r = rows_[static_cast<std::size_t>(row)];
    if (f < 0 || f >= static_cast<int>(r.values.size()))
        return {};
    return r.values[static_cast<std::size_t>(f)];
}

QString TDbfTableModel::plainText(const dbf::Value& value, dbf::FieldType type) const {
    switch (type) {
    case dbf::FieldType::Character:
    case dbf::FieldType::Memo:
        return QString::fromStdString(value.text);
    case dbf::FieldType::Numeric:
        return QString::fromStdString(FloatToStrGeneral(value.number, fs_));
    case dbf::FieldType::Logical:
        return value.logical ? QStringLiteral("True") : QStringLiteral("False");
    case dbf::FieldType::Date:
        // A date is stored as a day number; anything within 0.5 of 0 counts as no date, which is
        // what storeValue writes for empty text.
        return std::fabs(value.number) < 0.5 ? QString() : QString::fromStdString(DateToStr(value.number, fs_));
    }
    return {};
}

QString TDbfTableModel::text(int row, const std::string& fieldName) const {
    if (!table_.isOpen())
        return {};
    const int f = table_.fieldIndex(fieldName);
    if (f < 0 || row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    return plainText(rows_[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(f)], table_.fieldType(f));
}

QString TDbfTableModel::displayText(int row, int column) const {
    const int f = fieldOf(column);
    if (f < 0 || row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    const dbf::Value& v = rows_[static_cast<std::size_t>(row)].values[static_cast<std::size_t>(f)];
    const TDbfColumn& c = columns_[static_cast<std::size_t>(column)];
    // A display format affects only numeric fields; for other types it is ignored.
    if (table_.fieldType(f) == dbf::FieldType::Numeric && !c.displayFormat.isEmpty())
        return QString::fromStdString(FormatFloat(c.displayFormat.toStdString(), v.number, fs_));
    return plainText(v, table_.fieldType(f));
}

Qt::Alignment TDbfTableModel::alignment(int column) const {
    int a = column >= 0 && column < static_cast<int>(columns_.size())
                ? columns_[static_cast<std::size_t>(column)].alignment
                : 0;
    // With alignment -1, a numeric field is right-aligned, and any other field, or a column
    // without a field, is left-aligned.
    if (a < 0) {
        const int f = fieldOf(column);
        a = f >= 0 && table_.fieldType(f) == dbf::FieldType::Numeric ? 1 : 0;
    }
    switch (a) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

int TDbfTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TDbfTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TDbfTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::EditRole: {
        const int f = fieldOf(index.column());
        if (f < 0)
            return {};
        // The edit value ignores the display format, so an editor opens on the number's plain text
        // rather than its picture.
        return plainText(rows_[static_cast<std::size_t>(index.row())].values[static_cast<std::size_t>(f)],
                         table_.fieldType(f));
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignment(index.column()));
    default:
        return {};
    }
}

QVariant TDbfTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return columns_[static_cast<std::size_t>(section)].title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignment(section));
    return {};
}

Qt::ItemFlags TDbfTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing needs three things: the model switched on, a field present for the column, and a
    // column that is not read-only.
    if (editable_ && fieldOf(index.column()) >= 0 && !columns_[static_cast<std::size_t>(index.column())].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

double TDbfTableModel::numberOf(const QVariant& value) const {
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    // A typed quantity or amount: "," and "." both mark the decimals; other text is refused, never stored.
    const QString text = value.toString().trimmed();
    const std::optional<double> n =
        text.isEmpty() ? std::optional<double>(0) : parseAmountText(text.toStdString(), fs_);
    if (!n)
        throw std::runtime_error("'" + text.toStdString() + "' není platné číslo.");
    return *n;
}

void TDbfTableModel::setNumberStore(const QString& fieldName, NumberStore store) {
    // The key is stored in capitals, matching setData's lookup whatever the letter case; a second
    // store for the same field replaces the first.
    numberStores_[fieldName.toUpper().toStdString()] = std::move(store);
}

void TDbfTableModel::storeValue(int field, const QVariant& value) {
    const std::string name = table_.fields()[static_cast<std::size_t>(field)].name;
    const QString text = value.toString().trimmed();
    switch (table_.fieldType(field)) {
    case dbf::FieldType::Character:
    case dbf::FieldType::Memo:
        // Text fields get the untrimmed string; only the other types use the trimmed text.
        table_.setString(name, value.toString().toStdString());
        return;
    case dbf::FieldType::Numeric:
        table_.setFloat(name, numberOf(value));
        return;
    case dbf::FieldType::Logical: {
        if (value.typeId() == QMetaType::Bool) {
            table_.setBoolean(name, value.toBool());
            return;
        }
        const QString u = text.toUpper();
        // Spellings are compared in capitals; empty means false, and anything else throws before
        // the field is set.
        if (u == "T" || u == "TRUE" || u == "A" || u == "ANO" || u == "1")
            table_.setBoolean(name, true);
        else if (u == "F" || u == "FALSE" || u == "N" || u == "NE" || u == "0" || u.isEmpty())
            table_.setBoolean(name, false);
        else
            throw std::runtime_error("'" + text.toStdString() + "' není logická hodnota.");
        return;
    }
    case dbf::FieldType::Date: {
        if (value.typeId() == QMetaType::QDate) {
            table_.setDateTime(name, daysOf(value.toDate()));
            return;
        }
        if (text.isEmpty()) {
            // Empty text writes day 0, which plainText shows as no date.
            table_.setDateTime(name, 0);
            return;
        }
        const std::optional<double> d = StrToDate(text.toStdString(), fs_);
        if (!d)
            throw std::runtime_error("'" + text.toStdString() + "' není platné datum.");
        table_.setDateTime(name, *d);
        return;
    }
    }
}

bool TDbfTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // The flags check also refuses a programmatic setData on a read-only column or while editing
    // is off.
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int field = fieldOf(index.column());
    const int row = index.row();
    try {
        table_.gotoBookmark(dbf::Table::Bookmark{static_cast<std::int64_t>(recordOfRow(row))});
        const auto store = numberStores_.find(
            QString::fromStdString(table_.fields()[static_cast<std::size_t>(field)].name).toUpper().toStdString());
        // A store registered for a non-numeric field is ignored, and the ordinary edit path is
        // used.
        if (store != numberStores_.end() && table_.fieldType(field) == dbf::FieldType::Numeric) {
            bool stored = false;
            try {
                // A parse failure in numberOf also lands in this catch: cancel, refresh, then the
                // outer catch emits chyba() and returns false.
                stored = store->second(numberOf(value));
            } catch (...) {
                // If the store left the table in Edit or Insert, the edit is cancelled first;
                // otherwise refresh would keep the old snapshot.
                if (table_.state() != dbf::Table::State::Browse)
                    table_.cancel();
                refresh();
                throw;
            }
            // The snapshot is taken anew whether or not the number was stored, since a store may
            // change other records; the store's own result is returned.
            refresh();
            return stored;
        }
        table_.edit();
        try {
            storeValue(field, value);
            table_.post();
        } catch (...) {
            // Cancel drops the half-set value, so the record stays as it was and the snapshot
            // still matches it.
            if (table_.state() != dbf::Table::State::Browse)
                table_.cancel();
            throw;
        }
    } catch (const std::exception& e) {
        // On this path nothing is refreshed; after a cancel the snapshot's values are still those
        // of the table.
        emit chyba(QString::fromUtf8(e.what()));
        return false;
    }
    // A post may move the record out of the filter or to another place in the order, and the storing rules
    // may change other records: the snapshot is taken anew.
    refresh();
    return true;
}

} // namespace rozpisky
