// The document detail: addresses and amounts of the current document on two pages.
#include "documents/ui/TDetailDoklForm.h"

#include "platform/NumberText.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace rozpisky {

namespace {

// Each value label is created with the form as parent. It wraps so a long text grows downwards
// instead of widening the form, and it can be selected by mouse. The object name keeps the
// control's name.
QLabel* value(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// One page of captions over their values (captions above, so long addresses keep the full width of a handheld).
QWidget* page(const char* name, std::initializer_list<std::pair<const char*, QLabel*>> rows) {
    auto* w = new QWidget;
    w->setObjectName(name);
    auto* form = new QFormLayout(w);
    // With WrapLongRows a row puts its value under the caption only when the two do not fit side
    // by side in the page's width.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setContentsMargins(2, 2, 2, 2);
    form->setVerticalSpacing(1);
    for (const auto& [caption, label] : rows) {
        // The labels were created with the form as parent. Reparenting them here makes the page,
        // and through it the tab widget, own and show them.
        label->setParent(w);
        form->addRow(QString::fromUtf8(caption), label);
    }
    return w;
}

} // namespace

// The ten labels are built first because the pages take them as rows. VytvoritMenu needs Button1
// to exist, so the menu and NastavitFormular come last.
TDetailDoklForm::TDetailDoklForm(TAplikace& app)
    : TForm(app, "DetailDoklForm", QString::fromUtf8("Detail dokladu"), QSize(240, 320)) {
    DBText1 = value(this, "DBText1");
    Label10 = value(this, "Label10");
    Label11 = value(this, "Label11");
    DBText2 = value(this, "DBText2");
    DBText3 = value(this, "DBText3");
    DBText4 = value(this, "DBText4");
    DBText5 = value(this, "DBText5");
    Label12 = value(this, "Label12");
    DBText6 = value(this, "DBText6");
    DBText7 = value(this, "DBText7");
    // Only the document number and the amount still to pay are bold; both use a bold copy of
    // DBText1's font.
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    Label12->setFont(bold);

    // Tab index 0 is TabSheet1 and index 1 is TabSheet2, in addTab order; NaplnitUdaje relies on
    // index 0 being "Zákl. info".
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(page("TabSheet1", {{"Číslo dokladu:", DBText1},
                                            {"Odběrné místo:", Label10},
                                            {"Fakturační adresa:", Label11},
                                            {"Telefon:", DBText2},
                                            {"Celkem za dokl:", DBText3},
                                            {"Vrácené obaly:", DBText4},
                                            {"Již zaplaceno:", DBText5},
                                            {"Zbývá zaplatit:", Label12}}),
                         QString::fromUtf8("Zákl. info"));
    PageControl1->addTab(page("TabSheet2", {{"Pořadí na trase:", DBText6}, {"Dealer:", DBText7}}),
                         QString::fromUtf8("Další info"));

    Button1 = new QPushButton(QString::fromUtf8("Zpět"), this);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // Stretch factor 1 gives the tab widget all spare height, while the button keeps its natural
    // height at the bottom.
    layout->addWidget(PageControl1, 1);
    layout->addWidget(Button1);

    // With the configured menu, VytvoritMenu gets Button1 as its only button and nullptr for the
    // second.
    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, nullptr);
    NastavitFormular();
}

// Amounts go through FloatToStrGeneral with the data module's format settings. The number and the
// route order are plain integers. The amount still to pay is shown as the text the detail already
// carries, without reformatting.
void TDetailDoklForm::NaplnitUdaje(const documents::DocumentDetail& d) {
    const FormatSettings& fs = app().dm.formatSettings();
    // The lambda captures fs by reference, so it is valid only during this call.
    auto number = [&fs](double v) { return QString::fromStdString(FloatToStrGeneral(v, fs)); };
    DBText1->setText(QString::number(d.CisloDokl));
    Label10->setText(QString::fromStdString(d.OdberneMisto));
    Label11->setText(QString::fromStdString(d.FakturacniAdresa));
    DBText2->setText(QString::fromStdString(d.Telefon));
    DBText3->setText(number(d.Celkem));
    DBText4->setText(number(d.ZaObaly));
    DBText5->setText(number(d.Zaplaceno));
    Label12->setText(QString::fromStdString(d.ZbyvaZaplatit));
    DBText6->setText(QString::number(d.PoradiNaTr));
    DBText7->setText(QString::fromStdString(d.DealerJm));
    // Each fill returns to the first page, so a document opened after viewing "Další info" starts
    // on "Zákl. info".
    PageControl1->setCurrentIndex(0);
}

// Without the configured menu, focus goes to Button1 on each show; with the menu, focus is left
// where it is.
void TDetailDoklForm::FormShow() {
    if (!app().dm.Konfigurace.ZobrazitMenu)
        Button1->setFocus();
}

void TDetailDoklForm::FormClose() {
    // A temporary DocumentMenu is built over the same application documents context that
    // TMenuDokladForm's menu_ uses; this form keeps no menu of its own.
    documents::DocumentMenu(app().documents.context).closeDetail();
}

} // namespace rozpisky
