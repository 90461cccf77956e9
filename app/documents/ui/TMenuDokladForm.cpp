// The document menu: one document's amounts and the actions allowed on it.
#include "documents/ui/TMenuDokladForm.h"

#include "documents/DocumentPrint.h"
#include "documents/KeyFilters.h"
#include "documents/ui/TDBGrid.h"
#include "documents/ui/TDetailDoklForm.h"
#include "documents/ui/TDokladForm.h"
#include "documents/ui/TObaloveKontoForm.h"
#include "documents/ui/TPrijemHotForm.h"
#include "documents/ui/TVraceneObalyForm.h"
#include "platform/NumberText.h"
#include "printing/ui/TTiskForm.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace rozpisky {

namespace {

// The text defaults to empty because the value labels are filled later by ObnovStavDokladu.
QLabel* label(QWidget* parent, const char* name, const char* text = "") {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    // With auto-default off, a focused button does not become the form's default button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TMenuDokladForm::TMenuDokladForm(TAplikace& app)
    : TForm(app, "MenuDokladForm", QString::fromUtf8(documents::DocumentMenuState::kCaption), QSize(240, 320)),
      menu_(app.documents.context) {
    DBText1 = label(this, "DBText1");
    DBText2 = label(this, "DBText2");
    DBText3 = label(this, "DBText3");
    DBText4 = label(this, "DBText4");
    DBText5 = label(this, "DBText5");
    Label7 = label(this, "Label7");
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);
    // The document number is drawn in the palette's Highlight colour.
    DBText1->setForegroundRole(QPalette::Highlight);
    // The delivery point has a fixed room of two lines, whatever its length, so that the buttons below never move
    // under the driver's finger; a longer text ends with "…" (zobrazitMisto).
    Label7->setWordWrap(false);
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label7->setFixedHeight(2 * Label7->fontMetrics().lineSpacing());
    // The Ignored horizontal policy keeps a long text from widening the form. The event filter
    // re-runs zobrazitMisto whenever the label's width changes.
    Label7->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Label7->installEventFilter(this);

    auto* values = new QGridLayout;
    values->setHorizontalSpacing(4);
    values->setVerticalSpacing(0);
    // captions and shown pair up by index: row 4 "Odb.místo:" goes with Label7 and row 5 "Úhr.:"
    // with DBText5. The loop count 6 is the length of both arrays, so all three must change
    // together.
    const std::pair<const char*, const char*> captions[] = {{"Label1", "Číslo dokladu:"}, {"Label2", "Celkem za dokl:"},
                                                            {"Label3", "Za obaly:"},      {"Label4", "Již zaplaceno:"},
                                                            {"Label5", "Odb.místo:"},     {"Label6", "Úhr.:"}};
    QLabel* shown[] = {DBText1, DBText2, DBText3, DBText4, Label7, DBText5};
    for (int i = 0; i < 6; ++i) {
        // Captions are top-aligned so each stays beside the first line of its value, including the
        // two-line Label7.
        values->addWidget(label(this, captions[i].first, captions[i].second), i, 0, Qt::AlignLeft | Qt::AlignTop);
        values->addWidget(shown[i], i, 1);
    }
    values->setColumnStretch(1, 1);

    auto* navigator = new QWidget(this);
    navigator->setObjectName("DBNavigator1");
    nbPrior = new QToolButton(navigator);
    nbPrior->setObjectName("nbPrior");
    nbPrior->setArrowType(Qt::LeftArrow);
    nbPrior->setToolTip(QString::fromUtf8("Předchozí doklad"));
    nbNext = new QToolButton(navigator);
    nbNext->setObjectName("nbNext");
    nbNext->setArrowType(Qt::RightArrow);
    nbNext->setToolTip(QString::fromUtf8("Další doklad"));
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    for (QToolButton* b : {nbPrior, nbNext}) {
        // The two arrows share the row's width equally. They take no focus, so they are reached
        // only by touch or by the left and right keys.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::NoFocus);
        nav->addWidget(b);
    }

    Button1 = button(this, "Button1", "Detail dokladu");
    Button2 = button(this, "Button2", "Vrácené obaly");
    Button3 = button(this, "Button3", "Příjem hotovosti");
    Button4 = button(this, "Button4", "Obalové konto zákazníka");
    Button5 = button(this, "Button5", "Tisk dokladu");
    Button6 = button(this, "Button6", "Zpět");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(values);
    layout->addWidget(navigator);
    for (QPushButton* b : {Button1, Button2, Button3, Button4, Button5, Button6})
        layout->addWidget(b);
    // The final stretch keeps the values and buttons packed at the top.
    layout->addStretch(1);

    connect(nbPrior, &QToolButton::clicked, this, &TMenuDokladForm::NavigatorPrior);
    connect(nbNext, &QToolButton::clicked, this, &TMenuDokladForm::NavigatorNext);
    connect(Button1, &QPushButton::clicked, this, &TMenuDokladForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMenuDokladForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TMenuDokladForm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TMenuDokladForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TMenuDokladForm::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &QWidget::close);

    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button6, nullptr);
    NastavitFormular();
}

// A width of zero or less, as before the label is laid out, returns the text unchanged. Otherwise
// the first line is taken as broken and trimmed. On the second line, all the remaining text is
// elided to the width and the loop stops. Example: a text that would break into lines A, B and C
// gives "A\nB C" elided to one line.
QString TMenuDokladForm::dvaRadky(const QString& text, const QFont& font, int sirka) {
    if (sirka <= 0)
        return text;
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList radky;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line's length is known only after its width is set, so setLineWidth comes before
        // textLength is read.
        line.setLineWidth(sirka);
        if (radky.size() == 1) {
            // The rest of the text from this line's start is elided on one line; trimming drops
            // the space left at the break.
            radky << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, sirka);
            break;
        }
        radky << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return radky.join(QLatin1Char('\n'));
}

void TMenuDokladForm::zobrazitMisto() {
    // This is called with a new text from ObnovStavDokladu and with a new width from eventFilter
    // on every resize of Label7.
    Label7->setText(dvaRadky(odberneMisto_, Label7->font(), Label7->width()));
    Label7->setToolTip(odberneMisto_);
}

bool TMenuDokladForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label7 && event->type() == QEvent::Resize)
        zobrazitMisto();
    // The resize is only observed; every event is passed on to TForm.
    return TForm::eventFilter(watched, event);
}

// Only std::exception is caught; anything else propagates. The log line comes first, then the
// error box with the given title.
template <class F> void TMenuDokladForm::guarded(const char* handler, const char* title, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        app().dm.ZapisDoLogu(std::string("Chyba TMenuDokladForm.") + handler + ": " + e.what());
        app().dialogs.error(title, std::string("Chyba: ") + e.what());
    }
}

void TMenuDokladForm::ObnovStavDokladu() {
    // On a closed or empty table nothing is updated, so the labels keep the previous texts and
    // enabled states.
    if (!app().dm.DBDoklad.isOpen() || app().dm.DBDoklad.isEmpty())
        return;
    // All texts and all six enabled states come from the one state returned here.
    const documents::DocumentMenuState& s = menu_.ObnovStavDokladu();
    const FormatSettings& fs = app().dm.formatSettings();
    DBText1->setText(QString::number(s.CisloDokl));
    DBText2->setText(QString::fromStdString(FloatToStrGeneral(s.Celkem, fs)));
    DBText3->setText(QString::fromStdString(FloatToStrGeneral(s.ZaObaly, fs)));
    DBText4->setText(QString::fromStdString(FloatToStrGeneral(s.Zaplaceno, fs)));
    DBText5->setText(QString::fromStdString(s.Uhrada));
    odberneMisto_ = QString::fromStdString(s.OdberneMisto);
    zobrazitMisto();
    Button1->setEnabled(s.detailEnabled);
    Button2->setEnabled(s.vraceneObalyEnabled);
    Button3->setEnabled(s.prijemHotovostiEnabled);
    Button4->setEnabled(s.obaloveKontoEnabled);
    Button5->setEnabled(s.tiskEnabled);
    Button6->setEnabled(s.zpetEnabled);
}

// Both directions log under the same handler name, "DBNavigator1Click". If moving throws, the
// labels are not refreshed.
void TMenuDokladForm::NavigatorPrior() {
    guarded("DBNavigator1Click", "Menu dokladu", [this] {
        menu_.previous();
        ObnovStavDokladu();
    });
}

void TMenuDokladForm::NavigatorNext() {
    guarded("DBNavigator1Click", "Menu dokladu", [this] {
        menu_.next();
        ObnovStavDokladu();
    });
}

void TMenuDokladForm::Button1Click() {
    guarded("Button1Click", "Detail dokladu", [this] {
        // The detail is computed before the detail form is touched, so a failure here leaves it
        // unfilled and hidden.
        const documents::DocumentDetail detail = menu_.detail();
        app().DetailDoklForm->NaplnitUdaje(detail);
        app().DetailDoklForm->ZobrazitFormular();
    });
}

void TMenuDokladForm::Button2Click() {
    guarded("Button2Click", "Vrácené obaly", [this] {
        // The returned-packaging table is filtered to the current document's key before the form
        // opens.
        documents::applyFilter(app().dm.DBVraceneObaly, documents::documentKeyFilter(app().dm.DBDoklad));
        app().VraceneObalyForm->ZobrazitFormular();
    });
}

void TMenuDokladForm::Button3Click() {
    guarded("Button3Click", "Příjem hotovosti", [this] {
        menu_.filterAddress();
        app().PrijemHotForm->ZobrazitFormular();
    });
}

void TMenuDokladForm::Button4Click() {
    guarded("Button4Click", "Obalové konto zákazníka", [this] {
        menu_.openAccount();
        app().ObaloveKontoForm->ZobrazitFormular();
    });
}

// This is the print callback of TiskDokladu. The old lines are cleared and the request's
// print-moment recording, question and copy count are set before the document is written and the
// preview is shown.
void TMenuDokladForm::tiskNahledu(const documents::PreviewRequest& request) {
    TTiskForm& form = *app().TiskForm;
    PrintPreview& preview = form.preview();
    preview.Lines().clear();
    preview.NastavZapisDataTisku(request.recordPrintMoment);
    preview.DotazPredTiskem = request.question;
    preview.NastavKopie(request.copies);
    documents::PrintCurrentDocument(preview.Lines(), app().dm.tabulky(), app().dm.Konfigurace,
                                    app().dm.formatSettings(), app().dm);
    form.ZobrazitProDoklad();
}

void TMenuDokladForm::Button5Click() {
    guarded("Button5Click", "Tisk dokladu", [this] {
        menu_.TiskDokladu([this](const documents::PreviewRequest& request) { tiskNahledu(request); });
        // ObnovStavDokladu follows the print, so the labels and buttons show the state after
        // TiskDokladu.
        ObnovStavDokladu();
    });
}

void TMenuDokladForm::FormShow() {
    guarded("FormShow", "Menu dokladu", [this] {
        menu_.filterAddress();
        ObnovStavDokladu();
    });
    // This is outside guarded, so Button1 gets focus even when the refresh failed.
    Button1->setFocus();
}

void TMenuDokladForm::FormActivate() {
    // A window that is being hidden may still report an activation change; closing removed the filter for good.
    if (!isVisible())
        return;
    guarded("FormActivate", "Menu dokladu", [this] {
        menu_.filterAddress();
        ObnovStavDokladu();
    });
}

void TMenuDokladForm::FormClose() {
    // The grid refresh is outside guarded, so it runs even when close throws; both the list form
    // and its grid are checked first.
    guarded("FormClose", "Menu dokladu", [this] { menu_.close(); });
    // The list shows the document the menu ended on, with its new amounts.
    if (app().DokladForm && app().DokladForm->grid())
        app().DokladForm->grid()->refresh();
}

// Left and right move between documents, up and down move focus, and Insert is swallowed. Any
// other key goes to TForm.
bool TMenuDokladForm::FormKeyDown(int vk) {
    switch (vk) {
    case VK_LEFT:
        NavigatorPrior();
        return true;
    case VK_RIGHT:
        NavigatorNext();
        return true;
    case VK_UP:
        posunFokus(false);
        return true;
    case VK_DOWN:
        posunFokus(true);
        return true;
    case VK_INSERT:
        return true;
    default:
        return TForm::FormKeyDown(vk);
    }
}

bool TMenuDokladForm::FormKeyUp(int vk) {
    // The four arrow key-ups are consumed here, as their key-downs are, and never reach
    // TForm::FormKeyUp.
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN)
        return true;
    return TForm::FormKeyUp(vk);
}

} // namespace rozpisky
