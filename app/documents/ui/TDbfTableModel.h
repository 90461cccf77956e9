// A Qt table model over one dBase table of the data module: its visible records, in the current order, under its
// filter.
#pragma once

#include "platform/FormatSettings.h"
#include "store/dbf/Table.h"
#include "store/dbf/Value.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rozpisky {

// One column of a data-aware grid.
struct TDbfColumn {
    QString fieldName;     // field of the table (letter case ignored); the column shows nothing when it is missing
    QString title;         // column title, shown as given (also when empty)
    int width = 64;        // pixels
    QString displayFormat; // number picture for N fields (FormatFloat); empty: the field's plain text
    int alignment = -1;    // 0 left, 1 right, 2 centre; -1: the field's own (numbers right, the rest left)
    bool readOnly = false; // the cell cannot be edited even when the model is editable
};

// Contract:
// * The rows are a snapshot of the table's visible records (Table::visibleRecords: not deleted, passing the filter
//   when filtered, in the current index's order) taken by refresh(). The table has no change notification: whoever
//   changes the table's filter, order or data calls refresh() (TDBGrid::refresh()). Until then the rows show the
//   values of the last snapshot.
// * Taking a snapshot visits every visible record and returns to the record that was current (with its eof/bof);
//   it needs the table in the Browse state. While the table is being edited or inserted, refresh() keeps the
//   previous snapshot and returns false.
// * The snapshot holds every field of every row, so a drawing hook can read fields that are no column (value()).
// * Editing (setData) goes through the table: move to the row's record, edit(), set the field, post(). The table's
//   events (the data module's storing rules) run as for any other writer. A refused or invalid value cancels the
//   edit, leaves the record as it was and emits chyba() with the reason; setData returns false then.
// * A column whose field has a number store (setNumberStore) is stored by that store instead: the model moves to the
//   row's record and hands it the number typed (parsed as any number; text that is no number is refused as above).
// * The table must outlive the model.
class TDbfTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TDbfTableModel(dbf::Table& table, FormatSettings& fs, QObject* parent = nullptr);

    dbf::Table& table() const { return table_; }
    FormatSettings& formatSettings() const { return fs_; }

    // Replaces every column (the rows stay).
    void setColumns(std::vector<TDbfColumn> columns);
    const std::vector<TDbfColumn>& columns() const { return columns_; }
    const TDbfColumn& column(int c) const { return columns_.at(static_cast<std::size_t>(c)); }

    // Stores a number typed into a cell of a numeric field in place of edit, set and post, with the table on the
    // row's record: for stores that must move other tables together with the row. Returns whether the number was
    // stored; the store reports its own refusals and failures (an exception it throws is emitted as chyba()).
    using NumberStore = std::function<bool(double)>;
    void setNumberStore(const QString& fieldName, NumberStore store);

    // Cells of columns that are not read-only accept edits (Qt::ItemIsEditable) only while this is on (default off).
    void setEditable(bool on);
    bool editable() const { return editable_; }

    // Takes a new snapshot of the table (see the contract). Emits a model reset when the rows changed and
    // dataChanged over every cell otherwise, so the view keeps its current cell. Returns false (and keeps the
    // snapshot) when the table is being edited or inserted; a closed table gives no rows.
    bool refresh();

    // The row of a physical record number, or -1 when it is not among the rows.
    int rowOfRecord(std::int64_t record) const;
    // The row of the table's current record, or -1.
    int currentRow() const { return rowOfRecord(table_.recordNumber()); }
    // The physical record number of a row, or -1 for a row out of range.
    std::int64_t recordOfRow(int row) const;

    // A field's value in a row of the snapshot; a text value of kind Text and empty for an unknown field or row.
    dbf::Value value(int row, const std::string& fieldName) const;
    // A field's plain text in a row: C and M as stored (right-trimmed), N in the general number format with the
    // decimal separator of the regional settings, L "True"/"False", D in the short date format ("" for no date).
    QString text(int row, const std::string& fieldName) const;
    // What a column's cell shows: the display format applied to an N field, the plain text otherwise.
    QString displayText(int row, int column) const;
    // The alignment a column's cells and title use.
    Qt::Alignment alignment(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // An edit was refused or a value could not be stored; the text says why (for the person).
    void chyba(const QString& message);

private:
    struct Row {
        std::uint32_t record = 0;
        std::vector<dbf::Value> values; // one per field of the table, in field order
    };

    int fieldOf(int column) const;
    QString plainText(const dbf::Value& value, dbf::FieldType type) const;
    void storeValue(int field, const QVariant& value);
    // A cell's value as a number: a number as it is, text parsed with "," or "." for the decimals, "" as 0.
    double numberOf(const QVariant& value) const;

    dbf::Table& table_;
    FormatSettings& fs_;
    std::vector<TDbfColumn> columns_;
    std::vector<int> columnFields_; // field index per column, -1 when the table lacks it
    std::vector<Row> rows_;
    bool editable_ = false;
    std::map<std::string, NumberStore> numberStores_; // by field name in capitals
};

} // namespace rozpisky
