// The customer's packaging account, read-only: what the customer held at the start of the route and what came back.
#include "documents/ui/TObaloveKontoForm.h"

#include "documents/KeyFilters.h"
#include "documents/ui/TDBGrid.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace rozpisky {

// Builds the form top to bottom: a bold heading, a grid over the shared DBObalKonto that takes all
// spare height (stretch 1), and a single "Zpět" button.
TObaloveKontoForm::TObaloveKontoForm(TAplikace& app)
    : TForm(app, "ObaloveKontoForm", QString::fromUtf8("Obalové konto"), QSize(240, 320)) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(2);

    auto* label = new QLabel(QString::fromUtf8("Obalové konto zákazníka"), this);
    label->setObjectName("Label1");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    top->addWidget(label);

    // The grid reads the same app.dm.DBObalKonto table the opener filtered, formatting amounts
    // with the data module's format settings; the three amount columns use the "# ### ###.##"
    // pattern.
    DBGrid1 = new TDBGrid(app.dm.DBObalKonto, app.dm.formatSettings(), this);
    DBGrid1->setObjectName("DBGrid1");
    const QString number = QStringLiteral("# ### ###.##");
    DBGrid1->setColumns({
        {QStringLiteral("VRACENO"), QString::fromUtf8("Vráceno"), 40, number, -1, true},
        {QStringLiteral("ZUSTATEK"), QString::fromUtf8("Zůstatek"), 40, number, -1, true},
        {QStringLiteral("NAZEV"), QString::fromUtf8("Název"), 130, QString(), -1, true},
        {QStringLiteral("CENAKAR"), QStringLiteral("Cena"), 80, number, -1, true},
    });
    // Runs after setColumns so the configured column settings apply to the four columns defined
    // just above.
    DBGrid1->NastavitSloupce(app.dm.Konfigurace.ObalKontoSloupce);
    // The packaging account is view-only, so no cell can be edited here.
    DBGrid1->setEditable(false);
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    top->addWidget(DBGrid1, 1);

    Button1 = new QPushButton(QString::fromUtf8("Zpět"), this);
    Button1->setObjectName("Button1");
    top->addWidget(Button1);

    connect(Button1, &QPushButton::clicked, this, &TObaloveKontoForm::Button1Click);
    connect(DBGrid1, &TDBGrid::titleClicked, this, &TObaloveKontoForm::DBGrid1TitleClick);

    // With the menu on, only Button1 is handed over, since this form has no second button.
    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, nullptr);
    NastavitFormular();
}

void TObaloveKontoForm::FormShow() {
    // Refreshed on every show, because the opener may have changed the filter on the shared table
    // since the last time.
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TObaloveKontoForm::Button1Click() {
    close();
}

void TObaloveKontoForm::DBGrid1TitleClick(int column) {
    DBGrid1->prepnoutSirkuSloupce(column);
}

void TObaloveKontoForm::FormClose() {
    // Dropping the filter here means the next user of DBObalKonto starts from the unfiltered
    // table, however the form was closed.
    documents::dropFilter(app().dm.DBObalKonto);
}

} // namespace rozpisky
