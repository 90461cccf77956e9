// The calculator's key panel built from the key layout.
#include "TNumoCalculatorPanel.h"

#include "TNumoCalcButton.h"

#include <QFont>
#include <QLabel>

#include <stdexcept>

namespace rozpisky {

namespace {

// Both rectangles are left, top, width, height, so the conversion is field by field with no corner
// arithmetic.
QRect toQRect(const CalcRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}

} // namespace

TNumoCalculatorPanel::TNumoCalculatorPanel(char decimalSeparator, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("NumoCalculatorPanel"));
    setFixedSize(kWidth, kHeight);

    QFont keyFont = font();
    // One 11-pixel font serves the memory indicator and every key.
    keyFont.setPixelSize(11);

    memoryIndicator_ = new QLabel(this);
    memoryIndicator_->setObjectName(QStringLiteral("MemoryIndicator"));
    memoryIndicator_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    memoryIndicator_->setAlignment(Qt::AlignCenter);
    memoryIndicator_->setFont(keyFont);
    memoryIndicator_->setGeometry(toQRect(CalcKeys::memoryIndicator()));

    for (const CalcKeyPlace& place : CalcKeys::panel(decimalSeparator)) {
        auto* button = new TNumoCalcButton(place.kind, QString::fromStdString(place.caption), this);
        button->setFont(keyFont);
        button->setGeometry(toQRect(place.rect));
        // The kind is copied into the click lambda, which outlives this loop and its place
        // reference.
        const CalcKeyKind kind = place.kind;
        connect(button, &QAbstractButton::clicked, this, [this, kind] { emit keyTapped(kind); });
        // If a kind appeared twice in the layout, only the last button would be kept here.
        keys_[kind] = button;
    }
}

TNumoCalcButton* TNumoCalculatorPanel::key(CalcKeyKind kind) const {
    const auto it = keys_.find(kind);
    // A missing kind throws instead of returning null, and the message carries the kind's number,
    // so callers such as the form's key flash never dereference null.
    if (it == keys_.end())
        throw std::out_of_range("the calculator panel has no key of kind " + std::to_string(static_cast<int>(kind)));
    return it->second;
}

void TNumoCalculatorPanel::setMemoryIndicator(const QString& text) {
    memoryIndicator_->setText(text);
}

QString TNumoCalculatorPanel::memoryIndicator() const {
    return memoryIndicator_->text();
}

} // namespace rozpisky
