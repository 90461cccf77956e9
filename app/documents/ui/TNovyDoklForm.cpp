// The new-document form: cash receipt for another document, cash expense or universal packaging receipt.
#include "documents/ui/TNovyDoklForm.h"

#include "calculator/ui/CalculatorLineEdit.h"
#include "documents/DocumentPrint.h"
#include "documents/NewDocument.h"
#include "documents/ui/TMenuDokladForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "platform/AmountText.h"
#include "platform/ui/TouchStyle.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <map>
#include <optional>
#include <string>

namespace rozpisky {

namespace {

QLineEdit* editField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // A minimum width of 60 keeps fields from collapsing on a narrow screen.
    edit->setMinimumWidth(60);
    return edit;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

// kTitle is the title of the warnings this form shows about saving.
constexpr const char* kTitle = documents::NewDocument::kTitle;

} // namespace

TNovyDoklForm::TNovyDoklForm(TAplikace& app)
    : TForm(app, "NovyDoklForm", QString::fromUtf8("Nový doklad"), QSize(240, 320)) {
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(4, 4, 4, 4);
    top->setSpacing(4);

    // The heading text is set by Pripravit for each document type.
    Label1 = label(this, "Label1", "");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    top->addWidget(Label1);

    // Caption and field side by side on a desktop, the field under its caption on a narrow screen.
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    Edit1 = editField(this, "Edit1");
    Edit2 = editField(this, "Edit2");
    Edit3 = editField(this, "Edit3");
    Edit3->setAlignment(Qt::AlignRight);
    // The on-screen keyboard offers its digits for the number and the amount, letters for the note.
    Edit1->setInputMethodHints(Qt::ImhDigitsOnly);
    Edit3->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    Edit4 = editField(this, "Edit4");
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText(QString::fromUtf8("Kalk."));
    // The calculator button is at least the touch size in both directions.
    SpeedButton1->setMinimumSize(TouchStyle::dotykovyRozmer(this), TouchStyle::dotykovyRozmer(this));
    SpeedButton1->setToolTip(QString::fromUtf8("Kalkulačka"));
    // It takes no focus, so Enter moving focus through the fields never stops on it.
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    auto* amountRow = new QHBoxLayout;
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->addWidget(Edit3, 1);
    amountRow->addWidget(SpeedButton1);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox1->setMinimumContentsLength(8);
    // Label4 is kept as a member because Pripravit and FormClose show and hide it together with
    // the amount field.
    Label4 = label(this, "Label4", "Částka:");
    form->addRow(label(this, "Label2", "Číslo dokladu:"), Edit1);
    form->addRow(label(this, "Label3", "Poznámka:"), Edit2);
    form->addRow(Label4, amountRow);
    form->addRow(label(this, "Label5", "Variabilní symbol:"), Edit4);
    form->addRow(label(this, "Label6", "Pro firmu:"), ComboBox1);
    top->addLayout(form);
    top->addStretch(1);

    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName("Button1");
    Button2 = new QPushButton(QString::fromUtf8("Zpět"), this);
    Button2->setObjectName("Button2");
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    top->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TNovyDoklForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TNovyDoklForm::Button2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TNovyDoklForm::SpeedButton1Click);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

// This must run before the form is shown, because FormShow and Button1Click build their
// NewDocument from typDokladu_. The type is taken from check, which refuses anything but 997 to
// 999. The amount caption, field and calculator button are hidden or shown together.
void TNovyDoklForm::Pripravit(int typDokladu, const QString& caption, const QString& heading, bool castkaViditelna) {
    documents::NewDocument check(app().documents.context, typDokladu); // refuses a type other than 997..999
    typDokladu_ = check.type();
    setWindowTitle(caption);
    Label1->setText(heading);
    Label4->setVisible(castkaViditelna);
    Edit3->setVisible(castkaViditelna);
    SpeedButton1->setVisible(castkaViditelna);
}

// Allowed are the digits, backspace (8), tab (9) and carriage return (13). The decimal separator
// counts only when it is not null. Example: with ',' passed, "," is allowed; with QChar(), as
// eventFilter passes, it is not.
bool TNovyDoklForm::PovolenyZnak(QChar ch, QChar decimalSeparator) {
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return true;
    if (ch == QChar(8) || ch == QChar(9) || ch == QChar(13))
        return true;
    return !decimalSeparator.isNull() && ch == decimalSeparator;
}

// Only the four edits are cleared; the company choice is set again by FormShow.
void TNovyDoklForm::vymazatPolozky() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
}

// This counts the documents with TypDokladu below 990 per IDFirmy. It returns the position in
// Konfigurace.Firmy of the company with the most of them, which FormShow uses as the combo index.
// It returns -1 on a closed or empty table or when no company matches.
int TNovyDoklForm::firmaRozpisky() const {
    dbf::Table& doklad = app().dm.DBDoklad;
    if (!doklad.isOpen() || doklad.recordCount() == 0)
        return -1;
    std::map<long long, int> pocty; // IDFirmy -> documents of the route sheet
    // The bookmark brings the cursor back, so walking all records leaves the current document
    // unchanged.
    const dbf::Table::Bookmark mark = doklad.bookmark();
    for (doklad.first(); !doklad.eof(); doklad.next())
        if (doklad.asInteger("TypDokladu") < 990)
            ++pocty[doklad.asInteger("IDFirmy")];
    doklad.gotoBookmark(mark);
    long long nejcastejsi = 0;
    int nejvic = 0;
    // The map is ordered by ID and the test is strictly greater, so on a tie the smallest ID wins.
    // Example: counts {2:3, 5:3, 7:1} give ID 2.
    for (const auto& [id, pocet] : pocty)
        if (pocet > nejvic) {
            nejcastejsi = id;
            nejvic = pocet;
        }
    const auto& firmy = app().dm.Konfigurace.Firmy;
    // nejvic > 0 skips the search when nothing was counted, so the starting ID 0 cannot match a
    // company.
    for (std::size_t i = 0; nejvic > 0 && i < firmy.size(); ++i)
        if (firmy[i].ID == nejcastejsi)
            return static_cast<int>(i);
    return -1;
}

void TNovyDoklForm::FormShow() {
    vymazatPolozky();
    documents::NewDocument doc(app().documents.context, typDokladu_);
    ComboBox1->clear();
    for (const std::string& firma : doc.companies())
        ComboBox1->addItem(QString::fromStdString(firma));
    const int firma = firmaRozpisky();
    // A position outside the combo falls back to its last item. On an empty combo this is -1,
    // which selects nothing.
    ComboBox1->setCurrentIndex(firma >= 0 && firma < ComboBox1->count() ? firma : ComboBox1->count() - 1);
    if (app().dm.Konfigurace.AutomatickeCislovaniNovychDokladu) {
        // A failed proposed number is only logged; Edit1 stays empty and is still disabled.
        try {
            Edit1->setText(QString::fromStdString(doc.proposedNumber()));
        } catch (const std::exception& e) {
            app().dm.ZapisDoLogu(std::string("Chyba TNovyDoklForm.FormShow: ") + e.what());
        }
        Edit1->setEnabled(false);
        Edit2->setFocus();
    } else {
        Edit1->setEnabled(true);
        Edit1->setFocus();
    }
    // isHidden follows Pripravit's explicit hiding; isVisible would report false while the form
    // itself is not yet shown.
    SpeedButton1->setVisible(!Edit3->isHidden());
}

// The caller sets the preview's question, print moment and copies first; this clears the lines,
// writes the current document and shows the preview.
void TNovyDoklForm::zobrazitNahled() {
    TTiskForm& tisk = *app().TiskForm;
    PrintPreview& preview = tisk.preview();
    preview.Lines().clear();
    documents::PrintCurrentDocument(preview.Lines(), app().dm.tabulky(), app().dm.Konfigurace,
                                    app().dm.formatSettings(), app().dm);
    tisk.ZobrazitProDoklad();
}

// When the amount row is hidden, fields.amount keeps its default. A Failed outcome returns focus
// to the amount. Any other outcome except Stored returns focus to the number. A stored document
// closes the form.
void TNovyDoklForm::Button1Click() {
    documents::NewDocument doc(app().documents.context, typDokladu_);
    documents::NewDocumentFields fields;
    fields.number = Edit1->text().toStdString();
    fields.note = Edit2->text().toStdString();
    if (!Edit3->isHidden()) {
        // "," and "." both mark the decimals; any other text is refused before anything is stored.
        const std::optional<std::string> amount =
            amountTextForDevice(Edit3->text().toStdString(), app().dm.formatSettings());
        if (!amount) {
            app().dialogs.warning(kTitle, "Částka \"" + Edit3->text().toStdString() + "\" není platné číslo.");
            Edit3->setFocus();
            Edit3->selectAll();
            return;
        }
        fields.amount = *amount;
    }
    fields.varSymbol = Edit4->text().toStdString();
    // The company is the combo's current index, which is -1 when nothing is selected.
    fields.company = ComboBox1->currentIndex();
    documents::SaveOutcome outcome;
    try {
        // The callback runs inside UlozDoklad. The request's settings go onto the preview before
        // zobrazitNahled builds it.
        outcome = doc.UlozDoklad(fields, [this](const documents::PreviewRequest& request) {
            PrintPreview& preview = app().TiskForm->preview();
            preview.DotazPredTiskem = request.question;
            preview.NastavZapisDataTisku(request.recordPrintMoment);
            preview.NastavKopie(request.copies);
            // The document is stored by now: a print that cannot be prepared is reported and the form goes on.
            try {
                zobrazitNahled();
            } catch (const std::exception& e) {
                app().dm.ZapisDoLogu(std::string("Chyba TNovyDoklForm.Button1Click: ") + e.what());
                app().dialogs.warning("Tisk dokladu", std::string("Chyba: ") + e.what());
            }
        });
    } catch (const std::exception& e) {
        app().dm.ZapisDoLogu(std::string("Chyba TNovyDoklForm.Button1Click: ") + e.what());
        app().dialogs.warning(kTitle, std::string("Chyba: ") + e.what());
        Edit3->setFocus();
        return;
    }
    if (outcome == documents::SaveOutcome::Failed) {
        Edit3->setFocus(); // reported already; nothing was stored
        return;
    }
    if (outcome != documents::SaveOutcome::Stored) {
        Edit1->setFocus();
        return;
    }
    if (typDokladu_ == documents::kUniversalPackagingReceipt) {
        // Straight on to the packaging of the new document, over its document menu.
        app().MenuDokladForm->ZobrazitFormular();
        app().VraceneObalyForm->Otevrit();
    } else {
        // Other types clear the fields before closing, so the next open starts empty.
        vymazatPolozky();
    }
    close();
}

// Only three fields are cleared here; FormShow clears all four on the next show.
void TNovyDoklForm::Button2Click() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    close();
}

void TNovyDoklForm::SpeedButton1Click() {
    // Nothing happens when the data module holds no calculator; otherwise Edit3, wrapped in a
    // CalculatorLineEdit, is passed as the calculator's target.
    if (TNumoCalculatorDialog* calculator = app().dm.KalkulackaDialog.get()) {
        CalculatorLineEdit target(Edit3);
        calculator->Spustit(target);
    }
}

void TNovyDoklForm::FormClose() {
    if (app().dm.Konfigurace.ZobrazitSWKBD)
        app().dialogs.softKeyboard(false);
    // The amount row is made visible again, so a later form does not inherit this type's hiding.
    Label4->setVisible(true);
    Edit3->setVisible(true);
    SpeedButton1->setVisible(true);
}

bool TNovyDoklForm::FormKeyDown(int vk) {
    // Enter in any of the four edits moves focus forward. Enter on a button of this window clicks
    // it. Anything else, the combo included, goes to TForm.
    if (vk == VK_RETURN) {
        QWidget* focus = QApplication::focusWidget();
        if (focus == Edit1 || focus == Edit2 || focus == Edit3 || focus == Edit4) {
            posunFokus(true);
            return true;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(focus); button && button->window() == this) {
            button->click();
            return true;
        }
    }
    return TForm::FormKeyDown(vk);
}

bool TNovyDoklForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched && (watched == Edit1 || watched == Edit2 || watched == Edit3 || watched == Edit4)) {
        // Focus entering any of the four edits raises the soft keyboard when it is configured.
        if (event->type() == QEvent::FocusIn && app().dm.Konfigurace.ZobrazitSWKBD)
            app().dialogs.softKeyboard(true);
        // Only the number and the amount are filtered; the note and the variable symbol take any
        // key.
        if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit3)) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // The amount takes "," and "." alike as its decimal mark, whatever the device's separator is.
            const bool amount = watched == Edit3;
            const bool decimalMark = amount && !text.isEmpty() && (text.at(0) == u',' || text.at(0) == u'.');
            // Keys without a character (cursor keys, Delete) are left alone; a character not allowed is dropped.
            const bool deleteKey = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete;
            // A null separator is passed, so a decimal mark gets through only by the decimalMark
            // test, and only in Edit3. Example: "a" is dropped, "," and "." pass in Edit3, and
            // both are dropped in Edit1. Returning true swallows the key.
            if (!text.isEmpty() && !deleteKey && !decimalMark && !PovolenyZnak(text.at(0), QChar()))
                return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

} // namespace rozpisky
