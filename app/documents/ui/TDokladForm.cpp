// The document list: every document of the route sheet in a grid, coloured by state.
#include "documents/ui/TDokladForm.h"

#include "documents/KeyFilters.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TMenuDokladForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace rozpisky {

namespace {

// This is the display format of the three amount columns and is passed as the fourth member of
// each of them in builtInColumns.
const QString kCisla = QStringLiteral("# ### ###.##");

// These five columns, in this order, are the grid's starting layout. Each entry gives the field
// name, the title, the width in pixels and the display format; the two members after the format
// are the same in every entry.
std::vector<TDbfColumn> builtInColumns() {
    return {
        {"CISLODOKL", QString::fromUtf8("Číslo"), 50, {}, -1, true},
        {"ODBERMISTO", QString::fromUtf8("Odb. místo"), 130, {}, -1, true},
        {"CELKEM", QString::fromUtf8("Celkem"), 80, kCisla, -1, true},
        {"ZAOBALY", QString::fromUtf8("Za obaly"), 80, kCisla, -1, true},
        {"ZAPLACENO", QString::fromUtf8("Zaplaceno"), 80, kCisla, -1, true},
    };
}

} // namespace

TDokladForm::TDokladForm(TAplikace& app)
    : TForm(app, "DokladForm", QString::fromUtf8("Doklady"), QSize(240, 320)),
      DBGrid1(new TDBGrid(app.dm.DBDoklad, app.dm.formatSettings(), this)),
      Button1(new QPushButton(QString::fromUtf8("Uprav"), this)),
      Button2(new QPushButton(QString::fromUtf8("Zpět"), this)) {
    DBGrid1->setObjectName("DBGrid1");
    Button1->setObjectName("Button1");
    Button2->setObjectName("Button2");
    // "Uprav" is both the default and the auto-default button of the form.
    Button1->setDefault(true);
    Button1->setAutoDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    // The built-in columns are put in first, so they remain when NastavitSloupce has no configured
    // layout to apply over them.
    DBGrid1->setColumns(builtInColumns());
    DBGrid1->NastavitSloupce(app.dm.Konfigurace.DokladySloupce);
    // The grid takes the boolean result: false leaves the cell to its own painting, and true means
    // the cell was painted here.
    DBGrid1->setDrawColumnCell([this](QPainter& p, const QStyleOptionViewItem& o, int row, int column) {
        return DBGrid1DrawColumnCell(p, o, row, column);
    });
    connect(DBGrid1, &TDBGrid::titleClicked, this, &TDokladForm::DBGrid1TitleClick);
    // A single click on any cell acts like "Uprav".
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex&) { Button1Click(); });
    connect(DBGrid1, &TDBGrid::chyba, this,
            [this](const QString& text) { this->app().dialogs.error("Doklady", text.toStdString()); });
    connect(Button1, &QPushButton::clicked, this, &TDokladForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::close);
    setTabOrder(DBGrid1, Button1);
    setTabOrder(Button1, Button2);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

// On a closed or empty table nothing happens. A negative IDADRESY leaves the address filter as it
// is, but the document menu is still shown.
void TDokladForm::Button1Click() {
    dbf::Table& doklad = app().dm.DBDoklad;
    if (!doklad.isOpen() || doklad.isEmpty())
        return;
    const long long idAdresy = doklad.asInteger("IDADRESY");
    if (idAdresy >= 0)
        documents::applyFilter(app().dm.DBAdresy, documents::addressFilter(idAdresy));
    app().MenuDokladForm->ZobrazitFormular();
}

void TDokladForm::DBGrid1TitleClick(int column) {
    DBGrid1->prepnoutSirkuSloupce(column);
}

// The red text for Uzavren is independent of the background. Example: ZaObaly 12.5 and Zaplaceno 0
// gives green; both above 0.01 gives blue; ZaObaly 0.005 keeps the default background.
bool TDokladForm::DBGrid1DrawColumnCell(QPainter& painter, const QStyleOptionViewItem& option, int row, int column) {
    if (option.state & QStyle::State_Selected)
        return false;
    const TDbfTableModel& m = DBGrid1->dataModel();
    QColor text = option.palette.color(QPalette::Text);
    // The default background is the item's own background brush when it has one, else the
    // palette's Base colour.
    QColor background = option.backgroundBrush.style() != Qt::NoBrush ? option.backgroundBrush.color()
                                                                      : option.palette.color(QPalette::Base);
    if (m.value(row, "Uzavren").logical)
        text = QColor(255, 0, 0);
    if (m.value(row, "ZaObaly").number > 0.01)
        background = QColor(192, 220, 192);
    if (m.value(row, "Zaplaceno").number > 0.01)
        background = QColor(166, 202, 240);
    QRect rect = option.rect;
    // The right edge is pulled in by one pixel, leaving the cell's last pixel column unpainted.
    // The test keeps a one-pixel-wide rect from being inverted.
    if (rect.left() < rect.right())
        rect.setRight(rect.right() - 1);
    painter.fillRect(rect, background);
    painter.setPen(text);
    painter.setFont(option.font);
    // Only the column's horizontal alignment is kept; vertically the text is top-aligned, inset 1
    // px from the left and 2 px from the top.
    const Qt::Alignment horizontal = m.alignment(column) & Qt::AlignHorizontal_Mask;
    painter.drawText(rect.adjusted(1, 2, 0, 0), static_cast<int>(horizontal | Qt::AlignTop),
                     m.text(row, m.column(column).fieldName.toStdString()));
    return true;
}

void TDokladForm::FormShow() {
    // Each show refreshes the grid, so amounts changed in the document menu or its sub-forms
    // appear.
    DBGrid1->refresh();
    DBGrid1->setFocus();
}

void TDokladForm::FormActivate() {
    // Activation changes reported while the form is hidden are ignored; only a visible list is
    // refreshed.
    if (!isVisible())
        return;
    DBGrid1->refresh();
}

bool TDokladForm::FormKeyDown(int vk) {
    // Enter acts as "Uprav" only while the grid has focus. Enter on the buttons and every other
    // key goes to TForm.
    if (vk == VK_RETURN && QApplication::focusWidget() == DBGrid1) {
        Button1Click();
        return true;
    }
    return TForm::FormKeyDown(vk);
}

} // namespace rozpisky
