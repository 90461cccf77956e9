// The document detail: addresses and amounts of the current document on two pages.
#pragma once

#include "documents/DocumentMenu.h"
#include "shell/ui/TForm.h"

class QLabel;
class QPushButton;
class QTabWidget;

namespace rozpisky {

// Filled by the document menu ("Detail dokladu") before it is shown. PageControl1 holds the pages TabSheet1
// "Zákl. info" (DBText1 CISLODOKL, Label10 delivery point, Label11 invoice address, DBText2 TELEFON, DBText3
// CELKEM, DBText4 ZAOBALY, DBText5 ZAPLACENO, Label12 the amount still to pay) and TabSheet2 "Další info"
// (DBText6 PORADINATR, DBText7 DealerJm). Button1 "Zpět" closes; closing removes the address filter.
class TDetailDoklForm : public TForm {
    Q_OBJECT
public:
    explicit TDetailDoklForm(TAplikace& app);

    // Shows the texts the document menu computed for the current document.
    void NaplnitUdaje(const documents::DocumentDetail& detail);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    QTabWidget* PageControl1;
    QLabel* DBText1;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* DBText2;
    QLabel* DBText3;
    QLabel* DBText4;
    QLabel* DBText5;
    QLabel* Label12;
    QLabel* DBText6;
    QLabel* DBText7;
    QPushButton* Button1;
};

} // namespace rozpisky
