// The calculator dialog window: taps and keys to the engine, the display and memory indicator refreshed after each.
#include "TNumoCalculatorForm.h"

#include "TNumoCalcButton.h"
#include "TNumoCalculatorPanel.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWindow>

namespace rozpisky {

// The engine is held by reference and must outlive the window. The window has no Qt parent, so the
// dialog that owns it also deletes it.
TNumoCalculatorForm::TNumoCalculatorForm(TNumoCalculatorEngine& engine) : QDialog(nullptr), engine_(engine) {
    setObjectName(QStringLiteral("NumoCalculatorForm"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);

    // The display box and the key panel share the pixel layout from CalcKeys. The panel starts at
    // the display's bottom edge: 6 + 23 = 29.
    const CalcRect box = CalcKeys::displayBox();
    display_ = new QLabel(this);
    display_->setObjectName(QStringLiteral("Display"));
    display_->setGeometry(box.left, box.top, box.width, box.height);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display_->setMargin(2);
    display_->setAutoFillBackground(true);
    QPalette palette = display_->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    display_->setPalette(palette);
    QFont displayFont = display_->font();
    displayFont.setPixelSize(15);
    displayFont.setBold(true);
    display_->setFont(displayFont);

    panel_ = new TNumoCalculatorPanel(engine_.decimalSeparator(), this);
    panel_->move(0, box.top + box.height);
    connect(panel_, &TNumoCalculatorPanel::keyTapped, this, &TNumoCalculatorForm::tapped);

    // Filled here so that the first show already has the engine's text and memory state, before
    // any tap or key.
    refresh();
}

void TNumoCalculatorForm::setCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void TNumoCalculatorForm::refresh() {
    display_->setText(QString::fromStdString(engine_.displayText()));
    panel_->setMemoryIndicator(QString::fromStdString(engine_.memoryIndicator()));
}

bool TNumoCalculatorForm::showModal() {
    // Keep the window above the form that opened it.
    QWidget* opener = QApplication::activeWindow();
    if (opener && opener != this && opener->windowHandle()) {
        // winId() creates the native window. Without it, windowHandle() is null and the transient
        // parent could not be set.
        winId();
        windowHandle()->setTransientParent(opener->windowHandle());
    }
    // Centred here with the client size, and again in showEvent once the frame is known. For
    // example, an available area of 1920 x 1080 at 0,0 and a 242 x 161 window give the position
    // 839, 459.
    centreOnScreen();
    return exec() == QDialog::Accepted;
}

void TNumoCalculatorForm::centreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QWidget* opener = QApplication::activeWindow(); opener && opener != this && opener->screen())
        screen = opener->screen();
    if (!screen)
        return;
    // The frame is known once the window has been shown; before that the client size stands in for it.
    const QRect area = screen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.left() + (area.width() - outer.width()) / 2, area.top() + (area.height() - outer.height()) / 2);
}

void TNumoCalculatorForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen();
}

void TNumoCalculatorForm::tapped(CalcKeyKind kind) {
    const CalcKeyResult result = engine_.press(kind);
    // Refreshed before accept or reject, so the display shows the engine's last state even after
    // the closing key.
    refresh();
    if (result == CalcKeyResult::Accept)
        accept();
    else if (result == CalcKeyResult::Cancel)
        reject();
}

std::optional<char32_t> TNumoCalculatorForm::keyCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    const QString text = event.text();
    if (text.isEmpty())
        return std::nullopt;
    // toUcs4 yields whole code points, so a character outside the basic plane arrives as one
    // value, not as half of a surrogate pair.
    return text.toUcs4().value(0);
}

void TNumoCalculatorForm::keyPressEvent(QKeyEvent* event) {
    // The dialog's own Escape (reject) and Enter (default button) handling stays out: these keys belong to
    // the engine.
    const std::optional<char32_t> c = keyCharacter(*event);
    if (!c) {
        event->ignore();
        return;
    }
    // The event is marked handled even when the engine's keyboard translation does nothing with
    // the character.
    event->accept();
    // The refresh runs whether or not the character maps to a panel key, because the translation
    // can change the display either way. key() throws std::out_of_range for a kind the panel
    // lacks.
    if (const std::optional<CalcKeyKind> kind = engine_.keyboard(*c))
        panel_->key(*kind)->flash();
    refresh();
}

} // namespace rozpisky
