// The data-aware grid of the forms: one dBase table's visible records, following the table's current record.
#include "documents/ui/TDBGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace rozpisky {

namespace {

// Hands each cell to the grid's drawing hook first.
class HookDelegate : public QStyledItemDelegate {
public:
    explicit HookDelegate(TDBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // An empty std::function tests false, so without a hook every cell goes straight to the
        // normal drawing.
        if (const auto& hook = grid_->drawColumnCell()) {
            QStyleOptionViewItem cell = option;
            // The copy is filled with the index's data (display text, alignment, font), so the
            // hook sees what the normal drawing would use and can read the State_Selected flag.
            initStyleOption(&cell, index);
            // Saving and restoring the painter keeps any pen, brush or clip the hook sets from
            // reaching the next cells.
            painter->save();
            const bool drawn = hook(*painter, cell, index.row(), index.column());
            painter->restore();
            if (drawn)
                return;
        }
        // The untouched option is passed on; the base delegate fills it from the index itself.
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TDBGrid* grid_;
};

} // namespace

TDBGrid::TDBGrid(dbf::Table& table, FormatSettings& fs, QWidget* parent)
    : QTableView(parent), model_(new TDbfTableModel(table, fs, this)) {
    setModel(model_);
    setItemDelegate(new HookDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setShowGrid(true);
    setWordWrap(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    // Row height follows the font: its line height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(0);
    // Sorting is off, so a title click reorders nothing; the click only reaches whoever listens to
    // titleClicked.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::titleClicked);
    connect(model_, &TDbfTableModel::chyba, this, &TDBGrid::chyba);
    // A model reset (new columns or a changed set of rows) drops the view's current index;
    // syncCurrent selects the row of the table's current record again.
    connect(model_, &QAbstractItemModel::modelReset, this, &TDBGrid::syncCurrent);
}

void TDBGrid::setColumns(std::vector<TDbfColumn> columns) {
    // Saved widths belong to column positions, which now name other fields, so every column starts
    // unwidened.
    savedWidths_.clear();
    model_->setColumns(std::move(columns));
    for (int c = 0; c < model_->columnCount(); ++c)
        setColumnWidth(c, model_->column(c).width);
    refresh();
}

void TDBGrid::prepnoutSirkuSloupce(int column) {
    if (column < 0 || column >= model_->columnCount())
        return;
    // The list grows on first use; a 0 entry means the column is at its own width.
    if (savedWidths_.size() <= static_cast<std::size_t>(column))
        savedWidths_.resize(static_cast<std::size_t>(column) + 1, 0);
    int& saved = savedWidths_[static_cast<std::size_t>(column)];
    // Example: column 2 at 80 px in a 600 px viewport; the first call saves 80 and sets 600, the
    // second sets 80 back and saves 0.
    if (saved == 0) {
        saved = columnWidth(column);
        setColumnWidth(column, viewport()->width());
    } else {
        setColumnWidth(column, saved);
        saved = 0;
    }
}

void TDBGrid::NastavitSloupce(const TSloupceArr& layout) {
    if (layout.empty())
        return;
    std::vector<TDbfColumn> columns;
    for (const TSloupce& s : layout) {
        // With the table closed every entry is skipped, so a non-empty layout leaves the grid with
        // no columns.
        if (s.FieldName.empty() || !table().isOpen() || table().fieldIndex(s.FieldName) < 0)
            continue;
        TDbfColumn c;
        c.fieldName = QString::fromStdString(s.FieldName);
        c.title = QString::fromStdString(s.DisplayLabel);
        c.width = s.Width;
        c.displayFormat = QString::fromStdString(s.DisplayFormat);
        // Values outside 0..2, including -1, become 0 (left), so a layout never asks for the
        // field's own alignment.
        c.alignment = s.Alignment >= 0 && s.Alignment <= 2 ? s.Alignment : 0;
        c.readOnly = s.ReadOnly;
        columns.push_back(std::move(c));
    }
    setColumns(std::move(columns));
}

void TDBGrid::setEditable(bool on) {
    model_->setEditable(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
}

void TDBGrid::refresh() {
    model_->refresh();
    // The model resets only when the rows changed; after a dataChanged-only refresh, or when the
    // table moved, the current row still has to be selected here.
    syncCurrent();
}

void TDBGrid::syncCurrent() {
    const int row = model_->currentRow();
    // While the flag is set, currentChanged neither moves the table nor emits
    // currentRecordChanged, so selecting the table's own record cannot feed back into the table.
    syncing_ = true;
    if (row < 0) {
        selectionModel()->clear();
    } else {
        // The column of the current cell is kept and clamped to the columns there are; example:
        // current column 5 with 3 columns gives column 2.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex index = model_->index(row, std::max(0, std::min(column, model_->columnCount() - 1)));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    syncing_ = false;
}

void TDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only a change of row moves the table; moving between cells of one row does nothing.
    if (syncing_ || !current.isValid() || current.row() == previous.row())
        return;
    const std::int64_t record = model_->recordOfRow(current.row());
    // A row out of range gives -1; the table's own record is not revisited, since any navigation
    // posts an edit in progress.
    if (record < 0 || record == table().recordNumber())
        return;
    try {
        table().gotoBookmark(dbf::Table::Bookmark{record});
    } catch (const std::exception& e) {
        emit chyba(QString::fromUtf8(e.what()));
        // Refresh selects the row of the record the table actually stayed on.
        refresh();
        return;
    }
    emit currentRecordChanged();
}

void TDBGrid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // The table reports no changes, so each showing takes a new snapshot.
    refresh();
}

} // namespace rozpisky
