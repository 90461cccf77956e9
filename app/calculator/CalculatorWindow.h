// The calculator window as the calculator dialog sees it; the Qt layer provides the real one, tests a scripted one.
#pragma once

#include <string>

namespace rozpisky {

// The dialog window (TNumoCalculatorForm): the display box and the key panel over one TNumoCalculatorEngine,
// which the window receives when it is built and which outlives it. The window keeps no calculator state of
// its own: it forwards taps and keys to the engine and closes when the engine's press() asks it to.
class CalculatorWindow {
public:
    virtual ~CalculatorWindow() = default;

    // Sets the window caption (UTF-8).
    virtual void setCaption(const std::string& caption) = 0;
    // Shows the engine's display text and memory indicator as they are now.
    virtual void refresh() = 0;
    // Shows the window modally and returns when it closes: true when it was closed with "OK", false otherwise
    // ("Esc" or the window being closed by other means).
    virtual bool showModal() = 0;
};

} // namespace rozpisky
