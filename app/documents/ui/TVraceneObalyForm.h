// The returned-packaging entry of the current document: one row per packaging type, the quantity returned editable.
#pragma once

#include "documents/PackagingEntry.h"
#include "shell/ui/TForm.h"

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;

namespace rozpisky {

class TDBGrid;

// Works on DBDoklad's current record and the shared DBVraceneObaly. Opening (Otevrit, or a plain show, which runs
// the same opening) filters the rows to the document, orders them and decides from the document's lock whether
// the quantities can be edited; every quantity stored through the grid or the calculator passes the data module's
// storing rules, which move the document's packaging credit and the customer's packaging account. Closing by any
// means puts the document's packaging credit right with its rows and removes the filter.
// Controls: Label1 "Doklad: " + number; DBGrid1 the rows; Button1 "Ostatní obaly" and SpeedButton1 (the same);
// Button2 "Zpět" and SpeedButton2 (the same); SpeedButton3 the calculator on the current row's quantity.
class TVraceneObalyForm : public TForm {
    Q_OBJECT
public:
    explicit TVraceneObalyForm(TAplikace& app);

    // Opens the entry for DBDoklad's current document and shows the form (the document menu's "Vrácené obaly").
    void Otevrit();

    TDBGrid* grid() const { return DBGrid1; }

    // "Ostatní obaly": the packaging types the document lacks get rows with quantity 0.
    void Button1Click();
    // "Zpět".
    void Button2Click();
    // The calculator on the current row's quantity.
    void SpeedButton3Click();
    // The width toggle of a column title click.
    void DBGrid1TitleClick(int column);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void otevrit();
    void ulozitRozpracovane();
    void naDalsiRadek();
    void chyba(const char* operation, const std::exception& e);

    documents::PackagingEntry entry_;
    bool oteviraSe_ = false;       // Otevrit is running: the opening is done, the show only shows

    QLabel* Label1 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
};

} // namespace rozpisky
