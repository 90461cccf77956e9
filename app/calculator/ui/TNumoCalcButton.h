// One key of the calculator's key panel: a flat button that knows which calculator key it is.
#pragma once

#include "calculator/CalcKeys.h"

#include <QToolButton>

namespace rozpisky {

// A key never takes the keyboard focus (like a speed button), so every key press reaches the calculator window.
// Its objectName is objectNameFor(kind), which tests and other code use to find it.
class TNumoCalcButton : public QToolButton {
    Q_OBJECT
public:
    TNumoCalcButton(CalcKeyKind kind, const QString& caption, QWidget* parent);

    CalcKeyKind kind() const { return kind_; }

    // "Key0" to "Key9", "KeySign", "KeyDecimal", "KeyDivide", "KeyMultiply", "KeyMinus", "KeyPlus", "KeySqrt",
    // "KeyPercent", "KeyReciprocal", "KeyEquals", "KeyBackspace", "KeyClear", "KeyMP", "KeyMS", "KeyMR", "KeyMC",
    // "KeyOK", "KeyEsc".
    static QString objectNameFor(CalcKeyKind kind);

    // Shows the key pressed for a moment, for a key typed on the keyboard instead of tapped.
    void flash();

    // How long flash() shows the key pressed, in milliseconds.
    static constexpr int kFlashMs = 120;

private:
    CalcKeyKind kind_;
};

} // namespace rozpisky
