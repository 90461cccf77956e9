// The calculator dialog the data module holds for the whole run: its settings, its runs and the result hand-over.
#pragma once

#include "CalculatorEditField.h"
#include "CalculatorTableField.h"
#include "CalculatorWindow.h"
#include "TNumoCalculatorEngine.h"

#include <functional>
#include <memory>
#include <string>

namespace rozpisky {

// Builds the calculator window over the given engine; called once, at the first run.
using CalculatorWindowFactory = std::function<std::unique_ptr<CalculatorWindow>(TNumoCalculatorEngine& engine)>;

// The non-visual calculator dialog component. One instance serves every field of the application. Its window
// and the engine behind it are built at the first run and reused; every run starts cleared (display "0") with
// the memory set to the dialog's memory setting, so nothing but the window carries over between runs. The
// field's current content plays no part: the calculator always starts from 0.
//
// A run shows the window modally. When it closes with "OK" the result goes to the field that opened the
// calculator; when it closes otherwise nothing is written and nothing is focused.
class TNumoCalculatorDialog {
public:
    static constexpr const char* kDefaultTitle = "Kalkula\u010Dka";
    static constexpr int kDefaultPrecision = 15;
    // Significant digits of the text an edit field receives.
    static constexpr int kResultTextDigits = 15;

    // `decimalSeparator` is the device's regional decimal separator (one ASCII character): the display, the
    // decimal-point key and the text handed to edit fields use it.
    TNumoCalculatorDialog(CalculatorWindowFactory windowFactory, char decimalSeparator);

    // Caption of the window; "Kalkulačka" after creation.
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // Significant digits of the display and maximum number of typed characters; 15 after creation. Kept as
    // set; a run gives the engine 2 when it is below 3.
    int precision() const { return precision_; }
    void setPrecision(int precision) { precision_ = precision; }
    // Start value of the memory register for each run; 0 after creation. A run does not change it.
    double memory() const { return memory_; }
    void setMemory(double memory) { memory_ = memory; }
    char decimalSeparator() const { return decimalSeparator_; }

    // Runs the calculator for an edit field. On "OK" the field gets the result as text (general format with
    // 15 significant digits and the decimal separator) and the focus. Returns true on "OK".
    bool Spustit(CalculatorEditField& target);
    // Runs the calculator for a table field. On "OK" the field gets the result as a number and `focusControl`,
    // when given, is called to focus the control that showed the field (a grid). Returns true on "OK".
    bool Spustit(CalculatorTableField& target, const std::function<void()>& focusControl = {});

    // The result of the last run that ended with "OK"; 0 before any.
    double result() const { return result_; }
    // The text an edit field receives for a result.
    static std::string resultText(double value, char decimalSeparator);

    // Whether the window has been built (at the first run).
    bool hasWindow() const { return window_ != nullptr; }
    // The engine behind the window; null before the first run.
    TNumoCalculatorEngine* engine() { return engine_.get(); }

private:
    // Steps shared by both kinds of target: build, prepare and show the window; true on "OK".
    bool run();

    CalculatorWindowFactory windowFactory_;
    char decimalSeparator_;
    std::string title_ = kDefaultTitle;
    int precision_ = kDefaultPrecision;
    double memory_ = 0.0;
    double result_ = 0.0;
    // The engine outlives the window that refers to it: declared first, destroyed last.
    std::unique_ptr<TNumoCalculatorEngine> engine_;
    std::unique_ptr<CalculatorWindow> window_;
};

} // namespace rozpisky
