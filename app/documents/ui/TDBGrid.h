// The data-aware grid of the forms: one dBase table's visible records, following the table's current record.
#pragma once

#include "documents/ui/TDbfTableModel.h"
#include "store/config/TSloupce.h"

#include <QStyleOptionViewItem>
#include <QTableView>

#include <vector>

#include <functional>

class QPainter;

namespace rozpisky {

// Contract:
// * The grid shows a TDbfTableModel over the table given at construction (the grid owns the model). Rows are
//   whole-row selected, one at a time, and the grid never sorts (a title click only emits titleClicked).
// * Grid -> table: making a row current (click, cursor keys, setCurrentIndex) moves the table to that row's record
//   (Table::gotoBookmark; an edit in progress is posted as by any navigation). Then currentRecordChanged() is
//   emitted.
// * Table -> grid: the table tells nobody when it moves or changes. After moving the table call syncCurrent();
//   after changing its filter, order or data call refresh() (which also syncs the current row). The grid
//   refreshes itself each time it is shown.
// * Errors of a move or of an edit are emitted as chyba() with the text for the person; the grid then shows the
//   table's actual current record again.
class TDBGrid : public QTableView {
    Q_OBJECT
public:
    // Draws one cell itself and returns true, or returns false to leave the cell to the grid's normal drawing.
    // `option` carries the cell rectangle, font, palette and the State_Selected flag of the current row.
    using DrawColumnCell =
        std::function<bool(QPainter& painter, const QStyleOptionViewItem& option, int row, int column)>;

    TDBGrid(dbf::Table& table, FormatSettings& fs, QWidget* parent = nullptr);

    TDbfTableModel& dataModel() const { return *model_; }
    dbf::Table& table() const { return model_->table(); }

    // Replaces the columns and sets each column's width.
    void setColumns(std::vector<TDbfColumn> columns);
    // Applies a configured column layout: an empty layout keeps the grid's columns; otherwise the columns are
    // replaced by the layout's entries whose FieldName names a field of the table (letter case ignored), in
    // layout order, with their title, width, display format, alignment (of cells and title) and read-only flag.
    // Entries with an empty or unknown FieldName are left out.
    void NastavitSloupce(const TSloupceArr& layout);

    // Editing through the model (see TDbfTableModel::setData); off by default. On: a cell of a column that is not
    // read-only opens its editor on a double click, F2 or typing.
    void setEditable(bool on);

    // Takes a new snapshot of the table and selects the row of its current record.
    void refresh();
    // Selects the row of the table's current record (no new snapshot).
    void syncCurrent();

    // The per-cell drawing hook (DrawColumnCell); an empty function leaves every cell to the normal drawing.
    void setDrawColumnCell(DrawColumnCell hook) { drawColumnCell_ = std::move(hook); }
    const DrawColumnCell& drawColumnCell() const { return drawColumnCell_; }

    // The width toggle of a title click: a column at its own width widens to the grid's visible width; a widened
    // one goes back to the width it had. New columns (setColumns, NastavitSloupce) start at their own widths.
    void prepnoutSirkuSloupce(int column);

    // The rectangle of a cell in viewport coordinates (for tests and hooks).
    QRect cellRect(int row, int column) const { return visualRect(model_->index(row, column)); }

signals:
    // A click on a column title.
    void titleClicked(int column);
    // The table moved to another record because the grid's current row changed.
    void currentRecordChanged();
    // A move or an edit failed; the text is for the person.
    void chyba(const QString& message);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void showEvent(QShowEvent* event) override;

private:
    TDbfTableModel* model_;
    DrawColumnCell drawColumnCell_;
    std::vector<int> savedWidths_; // per column (logical index): the width before widening; 0: not widened
    bool syncing_ = false;
};

} // namespace rozpisky
