// The calculating engine behind the calculator's key panel: display text, pending operation, memory and errors.
#pragma once

#include "CalcKeys.h"

#include <optional>
#include <string>

namespace rozpisky {

// first: the next digit starts a new number; typing: digits are appended; error: only "C" is accepted.
enum class CalcStatus { First, Typing, Error };

// What a key tap asks of the window that holds the panel.
enum class CalcKeyResult {
    None,   // stay open
    Accept, // close with the result OK; the result is HodnotaDispleje()
    Cancel, // close with the result Cancel; nothing is written anywhere
};

// Everything the key panel (TNumoCalculatorPanel) does that is not pixels: its engine state, its key taps
// and the keyboard translation of its window. It carries its own name so that the Qt panel widget keeps the
// name TNumoCalculatorPanel; that widget owns no calculator state: it forwards each tap to press(), each key
// event of the active window to keyboard(), and after every call shows displayText() in the display box and
// memoryIndicator() in the memory indicator.
//
// Operations are evaluated strictly from left to right as the keys come (2 + 3 * 4 = gives 20). Division by
// zero, the reciprocal of 0, the square root of a negative number and a result too large for a double put the
// engine into the error state with the display "Error"; only "C" (or Escape through keyboard()) leaves it.
//
// The display text holds ASCII only: digits, "-", "E" and the decimal separator, which must be a single ASCII
// character (the device's regional decimal separator, "." or "," in practice).
class TNumoCalculatorEngine {
public:
    static constexpr int kDefaultPrecision = 15;
    // The display text of the error state.
    static constexpr const char* kErrorText = "Error";

    // A cleared engine: display "0", status first, operator "=", operand 0, memory 0, precision 15.
    explicit TNumoCalculatorEngine(char decimalSeparator = '.');

    // Feeds one character into the engine: digits, the decimal separator, "." or ",", backspace (8), "_" (sign
    // change), "Q" (square root), "R" (reciprocal), "+", "-", "*", "/", "=", "%", Enter (13), "C" and Escape
    // (27). In the error state every character but "C" is ignored; other characters do nothing.
    void StiskKlavesy(char c);
    // Shows x in the general format with precision() significant digits; a value that is not finite gives
    // OznacChybu(). Leaves the status as it is.
    void NastavDisplej(double x);
    // The number shown: 0 in the error state, otherwise the display text read with the decimal separator.
    double HodnotaDispleje() const;
    // Status first, display "0", operator "=".
    void Vynulovat();
    // Status error, display "Error".
    void OznacChybu();

    // A tap on a key of the panel. Keys 1 to 22 feed their character to StiskKlavesy; the memory keys,
    // "OK" and "Esc" act directly. Only "OK" (when not in error) and "Esc" ask the window to close.
    CalcKeyResult press(CalcKeyKind kind);
    // A key pressed while the calculator window is active, given as the character it produces (Unicode code
    // point), with Enter as 13, Escape as 27 and Backspace as 8. The decimal separator, "." and "," become ".",
    // Enter becomes "=", Escape becomes "C", letters are taken in upper case; when the result is a character of
    // CalcKeys::keyString() that key is pressed as by a tap and its kind is returned (so the window can show it
    // pressed). Otherwise the untranslated character goes to StiskKlavesy and nothing is returned; code points
    // above 127 stand for no calculator character and do nothing.
    std::optional<CalcKeyKind> keyboard(char32_t key);

    const std::string& displayText() const { return display_; }
    CalcStatus status() const { return status_; }
    // The pending operation: '+', '-', '*', '/', or a finishing character ('=', '%', 13) meaning none.
    char pendingOperator() const { return operator_; }
    // Left operand of the pending operation.
    double operand() const { return operand_; }

    double memory() const { return memory_; }
    void setMemory(double value) { memory_ = value; }
    // The text of the memory indicator: "M" while the memory is not 0, empty otherwise.
    std::string memoryIndicator() const { return memory_ != 0.0 ? "M" : ""; }

    // Significant digits of the display and maximum number of typed characters; values below 3 count as 2.
    int precision() const { return precision_; }
    void setPrecision(int precision) { precision_ = precision < 3 ? 2 : precision; }

    char decimalSeparator() const { return decimalSeparator_; }
    void setDecimalSeparator(char separator) { decimalSeparator_ = separator; }

private:
    void startTyping();
    void typeDigit(char digit);
    void typeDecimalSeparator();
    void backspace();
    void finishOperation(char c);

    std::string display_ = "0";
    CalcStatus status_ = CalcStatus::First;
    char operator_ = '=';
    double operand_ = 0.0;
    double memory_ = 0.0;
    int precision_ = kDefaultPrecision;
    char decimalSeparator_;
};

} // namespace rozpisky
