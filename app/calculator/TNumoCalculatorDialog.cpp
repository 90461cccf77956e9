// Runs of the calculator dialog and the hand-over of their result.
#include "TNumoCalculatorDialog.h"

#include "CalcNumberText.h"

#include <stdexcept>

namespace rozpisky {

TNumoCalculatorDialog::TNumoCalculatorDialog(CalculatorWindowFactory windowFactory, char decimalSeparator)
    : windowFactory_(std::move(windowFactory)), decimalSeparator_(decimalSeparator) {
    if (!windowFactory_)
        throw std::invalid_argument("TNumoCalculatorDialog: no way to build the calculator window");
}

bool TNumoCalculatorDialog::run() {
    // Engine and window are built together at the first run; both stay in locals until the window
    // exists, so a factory yielding nothing leaves the dialog unbuilt and the next run tries
    // again.
    if (!window_) {
        auto engine = std::make_unique<TNumoCalculatorEngine>(decimalSeparator_);
        std::unique_ptr<CalculatorWindow> window = windowFactory_(*engine);
        if (!window)
            throw std::runtime_error("TNumoCalculatorDialog: the calculator window could not be built");
        engine_ = std::move(engine);
        window_ = std::move(window);
    }
    window_->setCaption(title_);
    // Memory is set before the clear because 'C' resets display, status and operator but not
    // memory; the clear also ends an error state the previous run was left in.
    engine_->setMemory(memory_);
    engine_->StiskKlavesy('C');
    // The engine stores values below 3 as 2.
    engine_->setPrecision(precision_);
    window_->refresh();
    // "OK" is refused in the error state, so a window that reports OK there has not been accepted.
    if (!window_->showModal() || engine_->status() == CalcStatus::Error)
        return false;
    // Taken from the display, which the "OK" key has just reformatted at the engine's precision.
    result_ = engine_->HodnotaDispleje();
    return true;
}

bool TNumoCalculatorDialog::Spustit(CalculatorEditField& target) {
    if (!run())
        return false;
    target.setText(resultText(result_, decimalSeparator_));
    target.setFocus();
    return true;
}

bool TNumoCalculatorDialog::Spustit(CalculatorTableField& target, const std::function<void()>& focusControl) {
    if (!run())
        return false;
    target.setValue(result_);
    if (focusControl)
        focusControl();
    return true;
}

std::string TNumoCalculatorDialog::resultText(double value, char decimalSeparator) {
    return CalcNumberText::format(value, kResultTextDigits, decimalSeparator);
}

} // namespace rozpisky
