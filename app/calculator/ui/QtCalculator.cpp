// The Qt calculator window factory and the focus step for table-field runs.
#include "QtCalculator.h"

#include "TNumoCalculatorForm.h"

#include <QPointer>
#include <QWidget>

namespace rozpisky {

CalculatorWindowFactory qtCalculatorWindowFactory() {
    return [](TNumoCalculatorEngine& engine) -> std::unique_ptr<CalculatorWindow> {
        return std::make_unique<TNumoCalculatorForm>(engine);
    };
}

std::function<void()> focusOn(QWidget* control) {
    QPointer<QWidget> target(control);
    return [target] {
        if (target)
            target->setFocus(Qt::OtherFocusReason);
    };
}

} // namespace rozpisky
