// Keys of the calculator's key panel.
#include "TNumoCalcButton.h"

#include <QTimer>

namespace rozpisky {

TNumoCalcButton::TNumoCalcButton(CalcKeyKind kind, const QString& caption, QWidget* parent)
    : QToolButton(parent), kind_(kind) {
    setObjectName(objectNameFor(kind));
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

QString TNumoCalcButton::objectNameFor(CalcKeyKind kind) {
    const int k = static_cast<int>(kind);
    // The digit kinds are taken as consecutive, so a digit's name comes from its distance to
    // Digit0: Digit7 gives "Key7".
    if (k >= static_cast<int>(CalcKeyKind::Digit0) && k <= static_cast<int>(CalcKeyKind::Digit9))
        return QStringLiteral("Key") + QString::number(k - static_cast<int>(CalcKeyKind::Digit0));
    // Each non-digit kind has its own fixed name; the default case only leaves the switch so that
    // the fallback below runs.
    switch (kind) {
    case CalcKeyKind::Sign:
        return QStringLiteral("KeySign");
    case CalcKeyKind::DecimalPoint:
        return QStringLiteral("KeyDecimal");
    case CalcKeyKind::Divide:
        return QStringLiteral("KeyDivide");
    case CalcKeyKind::Multiply:
        return QStringLiteral("KeyMultiply");
    case CalcKeyKind::Minus:
        return QStringLiteral("KeyMinus");
    case CalcKeyKind::Plus:
        return QStringLiteral("KeyPlus");
    case CalcKeyKind::SquareRoot:
        return QStringLiteral("KeySqrt");
    case CalcKeyKind::Percent:
        return QStringLiteral("KeyPercent");
    case CalcKeyKind::Reciprocal:
        return QStringLiteral("KeyReciprocal");
    case CalcKeyKind::Equals:
        return QStringLiteral("KeyEquals");
    case CalcKeyKind::Backspace:
        return QStringLiteral("KeyBackspace");
    case CalcKeyKind::Clear:
        return QStringLiteral("KeyClear");
    case CalcKeyKind::MemoryPlus:
        return QStringLiteral("KeyMP");
    case CalcKeyKind::MemoryStore:
        return QStringLiteral("KeyMS");
    case CalcKeyKind::MemoryRecall:
        return QStringLiteral("KeyMR");
    case CalcKeyKind::MemoryClear:
        return QStringLiteral("KeyMC");
    case CalcKeyKind::Ok:
        return QStringLiteral("KeyOK");
    case CalcKeyKind::Cancel:
        return QStringLiteral("KeyEsc");
    default:
        break;
    }
    // Reached only for numbers outside the 28 kinds; CalcKeys names the fault.
    return QString::fromStdString(CalcKeys::caption(kind, '.'));
}

// The key is shown down at once and released by a one-shot timer after kFlashMs. The timer's
// context object is the button, so Qt drops the release if the button is deleted first. Flashing
// the same key twice within 120 ms releases it when the first timer fires.
void TNumoCalcButton::flash() {
    setDown(true);
    QTimer::singleShot(kFlashMs, this, [this] { setDown(false); });
}

} // namespace rozpisky
