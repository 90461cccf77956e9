// The returned-packaging entry of the current document: one row per packaging type, the quantity returned editable.
#include "documents/ui/TVraceneObalyForm.h"

#include "calculator/CalculatorTableField.h"
#include "documents/ui/TDBGrid.h"
#include "platform/ui/TouchStyle.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace rozpisky {

namespace {

// The calculator's result for the current row's quantity, kept until the calculator closes with "OK".
class QuantityTarget : public CalculatorTableField {
public:
    void setValue(double value) override { value_ = value; }
    std::optional<double> value() const { return value_; }

private:
    std::optional<double> value_;
};

QToolButton* speedButton(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(TouchStyle::dotykovyRozmer(parent), TouchStyle::dotykovyRozmer(parent));
    b->setSizePolicy(QSizePolicy::Minimum, b->sizePolicy().verticalPolicy()); // never narrower than its caption
    return b;
}

} // namespace

TVraceneObalyForm::TVraceneObalyForm(TAplikace& app)
    : TForm(app, "VraceneObalyForm", QString::fromUtf8("Vrácené obaly"), QSize(240, 320)),
      entry_(app.documents.context, app.documents.rules) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(2);

    auto* header = new QHBoxLayout;
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // The title has a line of its own: on a handheld's 240 pixels the three buttons need the whole width to
    // show their whole captions.
    top->addWidget(Label1);
    header->addStretch(1);
    SpeedButton1 =
        speedButton(this, "SpeedButton1", QString::fromUtf8("+ Ostatní"), QString::fromUtf8("Doplnit ostatní obaly"));
    SpeedButton3 = speedButton(this, "SpeedButton3", QString::fromUtf8("Kalk."), QString::fromUtf8("Kalkulačka"));
    SpeedButton2 = speedButton(this, "SpeedButton2", QStringLiteral("OK"), QStringLiteral("OK"));
    header->addWidget(SpeedButton1);
    header->addWidget(SpeedButton3);
    header->addWidget(SpeedButton2);
    top->addLayout(header);

    DBGrid1 = new TDBGrid(app.dm.DBVraceneObaly, app.dm.formatSettings(), this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setColumns({
        {QString::fromUtf8("VRACENO"), QString::fromUtf8("Vráceno"), 40, QStringLiteral("# ### ###.##"), -1, false},
        {QString::fromUtf8("CENAKAR"), QStringLiteral("Cena"), 40, QStringLiteral("# ### ###.##"), -1, true},
        {QString::fromUtf8("KOD"), QString::fromUtf8("Kód"), 40, QString(), -1, true},
        {QString::fromUtf8("NAZEV"), QString::fromUtf8("Název"), 200, QString(), -1, true},
    });
    DBGrid1->NastavitSloupce(app.dm.Konfigurace.VraceneObalySloupce);
    // A quantity typed into the grid moves the row, the document's credit and the account together or not at all.
    DBGrid1->dataModel().setNumberStore(QStringLiteral("VRACENO"), [this](double quantity) {
        return entry_.ulozMnozstvi(quantity) == documents::PackagingRules::Outcome::Stored;
    });
    DBGrid1->verticalHeader()->setVisible(true); // the row indicator
    DBGrid1->horizontalHeader()->setSectionsMovable(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    top->addWidget(DBGrid1, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QString::fromUtf8("Ostatní obaly"), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QString::fromUtf8("Zpět"), this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    top->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TVraceneObalyForm::Button1Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TVraceneObalyForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TVraceneObalyForm::Button2Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TVraceneObalyForm::Button2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TVraceneObalyForm::SpeedButton3Click);
    connect(DBGrid1, &TDBGrid::titleClicked, this, &TVraceneObalyForm::DBGrid1TitleClick);
    connect(DBGrid1, &TDBGrid::chyba, this,
            [this](const QString& message) { this->app().dialogs.warning("Vrácení obalů", message.toStdString()); });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] {
        if (this->app().dm.Konfigurace.ZobrazitSWKBD)
            this->app().dialogs.softKeyboard(true);
    });
    // Enter in a quantity being edited stores it and moves to the next row.
    connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    QTimer::singleShot(0, this, [this] { naDalsiRadek(); });
            });

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

void TVraceneObalyForm::chyba(const char* operation, const std::exception& e) {
    app().dm.ZapisDoLogu(std::string("Chyba TVraceneObalyForm.") + operation + ": " + e.what());
    app().dialogs.warning("Vrácené obaly", std::string("Chyba: ") + e.what());
}

void TVraceneObalyForm::otevrit() {
    const documents::PackagingEntryState& s = entry_.state();
    Label1->setText(QString::fromStdString(s.title));
    Button1->setVisible(s.ostatniObalyVisible);
    SpeedButton1->setVisible(s.ostatniObalyVisible);
    SpeedButton3->setVisible(s.calculatorVisible);
    // With the menu bar "Ostatní obaly" lives there; a locked document takes no more rows.
    if (menuBar() && !menuBar()->actions().isEmpty())
        menuBar()->actions().first()->setEnabled(!s.readOnly);
    DBGrid1->setEditable(!s.readOnly);
}

void TVraceneObalyForm::Otevrit() {
    oteviraSe_ = true;
    try {
        entry_.open({}, [this] {
            if (!isVisible()) {
                ZobrazitFormular(); // the show applies the opening
                return;
            }
            // Already on screen (opened again for another document): no show event comes.
            otevrit();
            entry_.formShow();
            DBGrid1->refresh();
            ZobrazitFormular();
        });
    } catch (const std::exception& e) {
        oteviraSe_ = false;
        chyba("Otevrit", e);
        return;
    }
    oteviraSe_ = false;
}

void TVraceneObalyForm::FormShow() {
    try {
        if (!oteviraSe_)
            entry_.open();
        otevrit();
        entry_.formShow();
    } catch (const std::exception& e) {
        chyba("FormShow", e);
    }
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TVraceneObalyForm::ulozitRozpracovane() {
    // A quantity still in its editor is stored as leaving the grid would store it.
    for (QLineEdit* editor : DBGrid1->viewport()->findChildren<QLineEdit*>()) {
        if (!editor->isVisible())
            continue; // an editor already closed, waiting to be deleted
        emit DBGrid1->itemDelegate()->commitData(editor);
        emit DBGrid1->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TVraceneObalyForm::naDalsiRadek() {
    const QModelIndex current = DBGrid1->currentIndex();
    const int next = current.row() + 1;
    if (current.isValid() && next < DBGrid1->dataModel().rowCount())
        DBGrid1->setCurrentIndex(DBGrid1->dataModel().index(next, current.column()));
}

void TVraceneObalyForm::Button1Click() {
    if (entry_.state().readOnly)
        return;
    ulozitRozpracovane();
    try {
        app().documents.rules.DoplnitOstatniObaly();
    } catch (const std::exception& e) {
        chyba("Button1Click", e);
    }
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TVraceneObalyForm::Button2Click() {
    close();
}

void TVraceneObalyForm::SpeedButton3Click() {
    dbf::Table& rows = app().dm.DBVraceneObaly;
    TNumoCalculatorDialog* calculator = app().dm.KalkulackaDialog.get();
    if (!calculator || entry_.state().readOnly)
        return;
    ulozitRozpracovane();
    if (!rows.isOpen() || rows.eof() || rows.recordCount() == 0)
        return;
    try {
        QuantityTarget target;
        QPointer<TDBGrid> grid(DBGrid1);
        const bool ok = calculator->Spustit(target, [grid] {
            if (grid)
                grid->setFocus();
        });
        // The grid shows stored rows only: the result is stored at once, as a typed quantity is (the entry reports
        // a failure itself).
        if (ok && target.value())
            entry_.ulozMnozstvi(*target.value());
    } catch (const std::exception& e) {
        chyba("SpeedButton3Click", e);
    }
    if (app().dm.Konfigurace.ZobrazitSWKBD)
        app().dialogs.softKeyboard(false);
    DBGrid1->refresh();
}

void TVraceneObalyForm::DBGrid1TitleClick(int column) {
    DBGrid1->prepnoutSirkuSloupce(column);
}

void TVraceneObalyForm::FormClose() {
    ulozitRozpracovane();
    try {
        entry_.close();
    } catch (const std::exception& e) {
        chyba("FormClose", e);
    }
}

} // namespace rozpisky
