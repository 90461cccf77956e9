// The cash receipt for the current document: the proposed amount, what the document still owes, storing the payment.
#include "documents/ui/TPrijemHotForm.h"

#include "calculator/ui/CalculatorLineEdit.h"
#include "platform/AmountText.h"
#include "platform/NumberText.h"
#include "platform/ui/TouchStyle.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <string>

namespace rozpisky {

namespace {

// A value label wraps long texts such as addresses onto several lines, and it ignores taps so they
// select nothing.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

// Top alignment keeps a caption level with the first line of its value when that value wraps.
QLabel* captionLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// receipt_ does the reading and storing for the current document; the form only shows its view and
// passes on the typed amount.
TPrijemHotForm::TPrijemHotForm(TAplikace& app)
    : TForm(app, "PrijemHotForm", QString::fromUtf8("Příjem hotovosti"), QSize(240, 320)),
      receipt_(app.documents.context) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);

    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(captionLabel(this, "Label1", "Přijatá hotovost:"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setMinimumWidth(60);
    Edit1->setInputMethodHints(Qt::ImhFormattedNumbersOnly); // the on-screen keyboard's digits
    amountRow->addWidget(Edit1, 1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QString::fromUtf8("Kalk."));
    // Square touch-sized button, as wide as it is tall.
    SpeedButton1->setMinimumSize(TouchStyle::dotykovyRozmer(this), TouchStyle::dotykovyRozmer(this));
    SpeedButton1->setToolTip(QString::fromUtf8("Kalkulačka"));
    // With NoFocus a tap on the calculator leaves the keyboard focus in Edit1.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    amountRow->addWidget(SpeedButton1);
    top->addLayout(amountRow);

    // The document's values may be long (addresses): they wrap and scroll on a small screen.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ScrollBox1");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* values = new QWidget(scroll);
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    // Column 1 takes the spare width, so the values get everything the captions leave free.
    grid->setColumnStretch(1, 1);
    // Each row names its caption label and its value label, and points at the member that receives
    // the value label, so the loop below fills Label3 to Label15.
    struct Row {
        const char* caption;
        const char* captionName;
        const char* valueName;
        QLabel** value;
    } rows[] = {
        {"Číslo dokladu:", "Label2", "Label3", &Label3},     {"Odběrné místo:", "Label4", "Label5", &Label5},
        {"Fakturační adresa:", "Label6", "Label7", &Label7}, {"Za doklad:", "Label8", "Label9", &Label9},
        {"Již zaplaceno:", "Label10", "Label11", &Label11},  {"Vrácené obaly:", "Label12", "Label13", &Label13},
        {"Zbývá doplatit:", "Label14", "Label15", &Label15},
    };
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(captionLabel(values, row.captionName, row.caption), r, 0);
        *row.value = valueLabel(values, row.valueName);
        grid->addWidget(*row.value, r, 1);
        ++r;
    }
    // The bold label is the amount still owed.
    QFont bold = Label15->font();
    bold.setBold(true);
    Label15->setFont(bold);
    // r is 7 after the seven rows, so this stretch sits below the last row and keeps the rows
    // packed at the top.
    grid->setRowStretch(r, 1);
    scroll->setWidget(values);
    top->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QString::fromUtf8("Zpět"), this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    top->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TPrijemHotForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TPrijemHotForm::Button2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPrijemHotForm::SpeedButton1Click);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

void TPrijemHotForm::FormShow() {
    try {
        // All the shown texts come from the one view that open() returns; if it throws, the labels
        // keep their earlier texts and the error is logged and shown.
        const documents::CashReceiptView& v = receipt_.open();
        const FormatSettings& fs = app().dm.formatSettings();
        Label3->setText(QString::number(v.CisloDokl));
        Label5->setText(QString::fromStdString(v.OdberneMisto));
        Label7->setText(QString::fromStdString(v.FakturacniAdresa));
        // Total, paid and packaging come as numbers and are formatted here; the amount still owed
        // and the proposal already arrive as text.
        Label9->setText(QString::fromStdString(FloatToStrGeneral(v.Celkem, fs)));
        Label11->setText(QString::fromStdString(FloatToStrGeneral(v.Zaplaceno, fs)));
        Label13->setText(QString::fromStdString(FloatToStrGeneral(v.ZaObaly, fs)));
        Label15->setText(QString::fromStdString(v.ZbyvaDoplatit));
        Edit1->setText(QString::fromStdString(v.proposal));
    } catch (const std::exception& e) {
        app().dm.ZapisDoLogu(std::string("Chyba TPrijemHotForm.FormShow: ") + e.what());
        app().dialogs.warning(documents::CashReceipt::kCaption, std::string("Chyba: ") + e.what());
    }
    // Runs even after an error; selecting all lets the first keystroke replace the proposed
    // amount.
    Edit1->setFocus();
    Edit1->selectAll();
}

void TPrijemHotForm::Button1Click() {
    // "," and "." both mark the decimals. Any other text is refused before anything is stored, and the form stays
    // open with the text for the driver to correct.
    const std::string typed = Edit1->text().toStdString();
    const std::optional<std::string> amount = amountTextForDevice(typed, app().dm.formatSettings());
    if (!amount) {
        app().dm.ZapisDoLogu("Chyba TPrijemHotForm.Button1Click: '" + typed + "' neni castka.");
        app().dialogs.warning("Příjem hotovosti.", "Uvedená částka se nepovedla uložit.");
        Edit1->setFocus();
        Edit1->selectAll();
        return;
    }
    // When ok() returns false the form stays open with the typed amount.
    if (receipt_.ok(*amount))
        close();
}

void TPrijemHotForm::Button2Click() {
    close();
}

void TPrijemHotForm::SpeedButton1Click() {
    // The soft keyboard opens before the calculator when the configuration asks for it.
    if (app().dm.Konfigurace.ZobrazitSWKBD)
        app().dialogs.softKeyboard(true);
    // Without a calculator dialog the button does nothing; the calculator writes its result into
    // Edit1 through the wrapper.
    if (TNumoCalculatorDialog* calculator = app().dm.KalkulackaDialog.get()) {
        CalculatorLineEdit target(Edit1);
        calculator->Spustit(target);
    }
}

void TPrijemHotForm::FormClose() {
    try {
        // An error on closing is only logged, with no dialog, because the form is already going
        // away.
        receipt_.close();
    } catch (const std::exception& e) {
        app().dm.ZapisDoLogu(std::string("Chyba TPrijemHotForm.FormClose: ") + e.what());
    }
}

bool TPrijemHotForm::FormKeyDown(int vk) {
    // "OK" is the default button and "Zpět" the cancel button.
    if (vk == VK_RETURN) {
        // Enter clicks the focused button when it belongs to this form, so Enter on "Zpět"
        // cancels; from anywhere else, such as the amount field, it stores the amount.
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            button && button->window() == this)
            button->click();
        else
            Button1Click();
        return true;
    }
    if (vk == VK_ESCAPE) {
        Button2Click();
        return true;
    }
    // Keys other than Enter and Escape go to the base form's handling.
    return TForm::FormKeyDown(vk);
}

bool TPrijemHotForm::eventFilter(QObject* watched, QEvent* event) {
    // Focus entering the amount field opens the soft keyboard when configured; the event still
    // goes on to the base filter.
    if (watched == Edit1 && event->type() == QEvent::FocusIn && app().dm.Konfigurace.ZobrazitSWKBD)
        app().dialogs.softKeyboard(true);
    return TForm::eventFilter(watched, event);
}

} // namespace rozpisky
