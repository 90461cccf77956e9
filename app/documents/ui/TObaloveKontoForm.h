// The customer's packaging account, read-only: what the customer held at the start of the route and what came back.
#pragma once

#include "shell/ui/TForm.h"

#include <vector>

class QPushButton;

namespace rozpisky {

class TDBGrid;

// Shows the shared DBObalKonto as its opener filtered it (the document menu filters it to the customer); closing
// by any means switches that filter off and clears it. Controls: Label1, DBGrid1 (read-only, whole rows),
// Button1 "Zpět".
class TObaloveKontoForm : public TForm {
    Q_OBJECT
public:
    explicit TObaloveKontoForm(TAplikace& app);

    TDBGrid* grid() const { return DBGrid1; }

    // "Zpět".
    void Button1Click();
    // The width toggle of a column title click.
    void DBGrid1TitleClick(int column);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    TDBGrid* DBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;
};

} // namespace rozpisky
