// Test helpers: answering the modal calculator window from inside its loop, with taps on its keys and typed keys.
#pragma once

#include <QString>

#include <functional>

namespace rozpisky {
class TNumoCalculatorForm;
}

namespace rozpisky::test {

// Runs `script` on the calculator window once its modal loop runs (call it just before the dialog's Spustit).
// A script that leaves the window open fails the test and the window is closed with "Esc", so a broken key never
// hangs the test program. No window at all fails the test as well.
void insideCalculator(std::function<void(TNumoCalculatorForm&)> script);

// Taps keys with the mouse, found by objectName: each blank-separated token names a key without its "Key"
// prefix ("Plus", "MS", "OK", "Decimal"); a token of digits taps one digit key per character ("200").
void tap(TNumoCalculatorForm& form, const QString& keys);

// Types keys through the window system into the window (whatever has the keyboard focus there receives them).
// Each character is one key; '\r' is Enter, '\b' Backspace and '\x1b' Escape.
void type(TNumoCalculatorForm& form, const QString& keys);

// What the person sees: the display box and the memory indicator.
QString displayText(TNumoCalculatorForm& form);
QString memoryIndicatorText(TNumoCalculatorForm& form);

} // namespace rozpisky::test
