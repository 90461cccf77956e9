// The print preview "Náhled sestavy": the lines to print in a fixed-pitch font, the copy count, print and back.
#include "printing/ui/TTiskForm.h"

#include "platform/Dialogs.h"
#include "platform/ProgramPaths.h"
#include "platform/ui/TouchStyle.h"
#include "printing/Vytiskni.h"
#include "shell/TDataModule1.h"
#include "shell/ui/TAplikace.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace rozpisky {

namespace {

// True when the font draws "W" and "i" equally wide: a font that only calls itself fixed-pitch is not enough
// (some monospace families report otherwise, some proportional ones claim it).
bool stejneSiroke(const QFont& font) {
    const QFontMetricsF m(font);
    return std::abs(m.horizontalAdvance(QLatin1Char('W')) - m.horizontalAdvance(QLatin1Char('i'))) < 0.01 &&
           m.horizontalAdvance(QLatin1Char('W')) > 0;
}

// The font of the printer's fixed character grid: the system's fixed font, else the first family of the machine
// whose "W" and "i" are equally wide.
QFont pismoNahledu() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(12);
    if (stejneSiroke(font))
        return font;
    QStringList families{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                         QStringLiteral("Courier New"), QStringLiteral("Noto Sans Mono")};
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family))
            families << family;
    for (const QString& family : families) {
        QFont candidate(family);
        candidate.setStyleHint(QFont::TypeWriter);
        candidate.setPixelSize(12);
        if (stejneSiroke(candidate))
            return candidate;
    }
    return font;
}

} // namespace

TTiskForm::TTiskForm(TAplikace& app)
    : TForm(app, "TiskForm", QString::fromUtf8("Náhled sestavy"), QSize(240, 320)),
      preview_(app.dm, executableDirectory()) {
    vytvoritOvladace();
    if (app.dm.Konfigurace.ZobrazitMenu)
        VytvoritMenu(Button1, Button2);
    NastavitFormular();
}

void TTiskForm::vytvoritOvladace() {
    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(2, 2, 2, 2);
    form->setSpacing(3);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setWordWrapMode(QTextOption::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFont(pismoNahledu());
    Memo1->installEventFilter(this);
    // The text is read, not edited: the cursor still moves with the keys so the lines can be scrolled.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    form->addWidget(Memo1, 1);

    auto* copies = new QHBoxLayout;
    copies->setSpacing(2);
    Label1 = new QLabel(QString::fromUtf8("Počet kopií:"), this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setMaximumWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
    Edit1->setInputMethodHints(Qt::ImhDigitsOnly); // the on-screen keyboard's digits
    Label1->setBuddy(Edit1);
    connect(Edit1, &QLineEdit::textEdited, this,
            [this](const QString& text) { preview_.SetEdit1Text(text.toStdString()); });

    UpDown1 = new QWidget(this);
    UpDown1->setObjectName("UpDown1");
    // Two arrow buttons side by side, each at least a fingertip wide and high.
    auto* arrows = new QHBoxLayout(UpDown1);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(2);
    const int arrowSize = std::max(Edit1->sizeHint().height(), TouchStyle::dotykovyRozmer(this));
    auto makeArrow = [&](const char* name, Qt::ArrowType type, bool up) {
        auto* arrow = new QToolButton(UpDown1);
        arrow->setObjectName(name);
        arrow->setArrowType(type);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setFixedSize(arrowSize, arrowSize);
        arrow->setToolTip(QString::fromUtf8(up ? "Více kopií" : "Méně kopií"));
        connect(arrow, &QToolButton::clicked, this, [this, up] { UpDown1Click(up); });
        arrows->addWidget(arrow);
        return arrow;
    };
    upDown1Up_ = makeArrow("UpDown1Up", Qt::UpArrow, true);
    upDown1Down_ = makeArrow("UpDown1Down", Qt::DownArrow, false);

    copies->addWidget(Label1);
    copies->addWidget(Edit1);
    copies->addWidget(UpDown1);
    copies->addStretch(1);
    form->addLayout(copies);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    Button1 = new QPushButton(QString::fromUtf8("Tisk"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(QString::fromUtf8("Zpět"), this);
    Button2->setObjectName("Button2");
    connect(Button1, &QPushButton::clicked, this, &TTiskForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TTiskForm::Button2Click);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    form->addLayout(buttons);

    setTabOrder(Memo1, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    obnovitEdit1();
}

QString TTiskForm::zobrazitelnyRadek(const std::string& line) {
    QString shown = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    // A CR LF inside a line (a wrapped name) is a line break on the printer, so it is one on screen as well.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : shown) {
        const char16_t code = c.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\n') || code == 0x7F)
            c = QChar(code == 0x7F ? char16_t(0x2421) : char16_t(0x2400 + code));
    }
    return shown;
}

void TTiskForm::obnovitEdit1() {
    const QString text = QString::fromStdString(preview_.Edit1Text());
    if (Edit1->text() != text)
        Edit1->setText(text);
}

std::optional<TTiskForm::Doklad> TTiskForm::aktualniDoklad() const {
    const dbf::Table& d = app().dm.DBDoklad;
    if (!d.isOpen() || d.recordCount() == 0 || d.eof())
        return std::nullopt;
    Doklad doklad;
    doklad.zaznam = d.bookmark().record;
    doklad.cislo = d.asString("CisloDokl");
    doklad.rok = d.asString("Rok");
    doklad.typ = d.asString("TypDokladu");
    doklad.sklad = d.asString("Sklad");
    doklad.prijem = d.asString("Prijem");
    return doklad;
}

void TTiskForm::ZobrazitProDoklad() {
    doklad_ = aktualniDoklad();
    if (!doklad_)
        doklad_ = Doklad{}; // prepared for a document that is not there: nothing may be closed by it
    ZobrazitFormular();
}

void TTiskForm::ZobrazitSestavu() {
    doklad_.reset();
    ZobrazitFormular();
}

void TTiskForm::Button1Click() {
    Dialogs& dialogs = app().dialogs;
    if (doklad_ && aktualniDoklad() != doklad_) {
        app().dm.ZapisDoLogu("Tisk odmitnut: nahled patri k dokladu " + doklad_->cislo + ", ktery uz neni vybran.");
        dialogs.warning("Tisk dokladu.", "Náhled patří k dokladu " + doklad_->cislo +
                                             ", který už není vybrán.\r\nNic nebylo vytištěno ani uzavřeno. "
                                             "Vytiskněte doklad znovu z jeho menu.");
        return;
    }
    dialogs.hourglass(true);
    try {
        preview_.Button1Click();
        dialogs.hourglass(false);
    } catch (const std::exception& e) {
        // Print failures are reported by the print itself; what arrives here is a table that refused a change.
        dialogs.hourglass(false);
        app().dm.ZapisDoLogu(std::string("Chyba TTiskForm.Button1Click: ") + e.what());
        dialogs.warning("Tisk", std::string("Chyba: ") + e.what());
    }
}

void TTiskForm::Button2Click() {
    close();
}

void TTiskForm::UpDown1Click(bool up) {
    preview_.UpDown1Click(up ? PrintPreview::UpDownButton::Up : PrintPreview::UpDownButton::Down);
    obnovitEdit1();
}

void TTiskForm::naplnitMemo1() {
    zobrazeneRadky_ = preview_.Lines();
    QStringList shown;
    shown.reserve(static_cast<qsizetype>(zobrazeneRadky_.size()));
    for (const std::string& line : zobrazeneRadky_)
        shown << zobrazitelnyRadek(NahledRadku(line, app().dm.Konfigurace));
    Memo1->setPlainText(shown.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
}

void TTiskForm::FormShow() {
    naplnitMemo1();
    obnovitEdit1();
    Memo1->setFocus();
}

void TTiskForm::FormActivate() {
    // A caller may fill the preview while it stays open behind the caller's form; a box closing over the
    // preview changes nothing, so the reading position is kept then.
    if (preview_.Lines() != zobrazeneRadky_) {
        naplnitMemo1();
        Memo1->setFocus();
    }
    obnovitEdit1();
}

int TTiskForm::velikostPisma(const QFont& font, int sirka) {
    QFont f = font;
    for (int px = kNejvetsiPismo; px > kNejmensiPismo; --px) {
        f.setPixelSize(px);
        if (QFontMetricsF(f).horizontalAdvance(QString(kZnakuNaRadek, QLatin1Char('W'))) <= sirka)
            return px;
    }
    return kNejmensiPismo;
}

void TTiskForm::prizpusobitPismo() {
    // The room of one line: Memo1 without its frame, its vertical scroll bar, the text's margins and the cursor.
    const int margin = static_cast<int>(std::ceil(Memo1->document()->documentMargin()));
    const int sirka = Memo1->width() - 2 * Memo1->frameWidth() - Memo1->verticalScrollBar()->sizeHint().width() -
                      2 * margin - Memo1->cursorWidth() - 1;
    QFont font = Memo1->font();
    const int px = velikostPisma(font, sirka);
    if (font.pixelSize() != px) {
        font.setPixelSize(px);
        Memo1->setFont(font);
    }
}

bool TTiskForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::Resize)
        prizpusobitPismo();
    return TForm::eventFilter(watched, event);
}

void TTiskForm::FormClose() {
    preview_.FormClose();
}

bool TTiskForm::FormKeyDown(int vk) {
    QWidget* focused = QApplication::focusWidget();
    switch (vk) {
    case VK_RETURN: {
        // Enter presses the focused button, anywhere else the default button "Tisk".
        auto* button = qobject_cast<QPushButton*>(focused);
        if (!button || button->window() != this)
            button = Button1;
        if (button->isEnabled())
            button->click();
        return true;
    }
    case VK_ESCAPE:
        if (Button2->isEnabled())
            Button2->click();
        return true;
    case VK_UP:
    case VK_DOWN:
        // The arrow keys in Edit1 work its up/down buttons.
        if (focused == Edit1) {
            UpDown1Click(vk == VK_UP);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TTiskForm::FormKeyUp(int vk) {
    if (PrintPreview::FormKeyUp(vk)) {
        close();
        return true;
    }
    return false;
}

} // namespace rozpisky
