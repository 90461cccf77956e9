// The document list: every document of the route sheet in a grid, coloured by state.
#pragma once

#include "shell/ui/TForm.h"

#include <vector>

class QPainter;
class QPushButton;
class QStyleOptionViewItem;

namespace rozpisky {

class TDBGrid;

// Shows every visible record of DBDoklad in the table's active order, read-only; the grid's current row is
// DBDoklad's current record. "Uprav" (Button1, also Enter in the grid and a click on a cell) puts the address
// filter on the current document and shows the document menu; "Zpět" (Button2) closes.
// The grid takes the configured layout DokladySloupce at creation, else the built-in columns.
class TDokladForm : public TForm {
    Q_OBJECT
public:
    explicit TDokladForm(TAplikace& app);

    TDBGrid* grid() const { return DBGrid1; }

    // "Uprav".
    void Button1Click();
    // The width toggle of a column title click: a column that is not widened gets the grid's client width (its
    // width is saved); a widened one gets its saved width back.
    void DBGrid1TitleClick(int column);
    // Row painting: the selected row is left to the grid; other rows get red text when closed (Uzavren) and a
    // light green (ZaObaly > 0.01) or light blue (Zaplaceno > 0.01, wins) background, and show the field's plain
    // text rather than the display format.
    bool DBGrid1DrawColumnCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column);

protected:
    void FormShow() override;
    void FormActivate() override;
    bool FormKeyDown(int vk) override;

private:
    TDBGrid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
};

} // namespace rozpisky
