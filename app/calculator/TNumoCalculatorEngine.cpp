// The calculating engine of the calculator: key characters, taps, keyboard keys and the display rules.
#include "TNumoCalculatorEngine.h"

#include "CalcNumberText.h"

#include <cctype>
#include <cmath>

namespace rozpisky {

namespace {

// Control characters as StiskKlavesy and keyboard() receive them.
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;
constexpr char kCopy = 3;
constexpr char kPaste = 22;

bool isOperationCharacter(char c) {
    // Enter counts as a finishing key, so it completes the pending operation as '=' does.
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '=' || c == '%' || c == kEnter;
}

} // namespace

TNumoCalculatorEngine::TNumoCalculatorEngine(char decimalSeparator) : decimalSeparator_(decimalSeparator) {}

void TNumoCalculatorEngine::StiskKlavesy(char c) {
    // In the error state only 'C' gets through; Escape reaches the clear only through keyboard(),
    // which turns it into 'C'.
    if (status_ == CalcStatus::Error && c != 'C')
        return;
    // Checked before the digits: '.', ',' and the device's separator all type the device's
    // separator.
    if (c == decimalSeparator_ || c == '.' || c == ',') {
        typeDecimalSeparator();
    } else if (c >= '0' && c <= '9') {
        typeDigit(c);
    } else if (c == kBackspace) {
        backspace();
    } else if (c == '_') {
        // The sign change reformats the display and keeps the status, so while typing further
        // digits append to the negated number, "-12" then "-123".
        NastavDisplej(-HodnotaDispleje());
    } else if (c == 'Q') {
        // Square root and reciprocal act on the display at once and set status first, so the next
        // digit starts a new number.
        status_ = CalcStatus::First;
        const double x = HodnotaDispleje();
        if (x < 0)
            OznacChybu();
        else
            NastavDisplej(std::sqrt(x));
    } else if (c == 'R') {
        status_ = CalcStatus::First;
        const double x = HodnotaDispleje();
        if (x == 0)
            OznacChybu();
        else
            NastavDisplej(1 / x);
    } else if (isOperationCharacter(c)) {
        finishOperation(c);
    } else if (c == 'C' || c == kEscape) {
        Vynulovat();
    } else if (c == kCopy || c == kPaste) {
        // The copy and paste keys have no meaning here.
    }
}

void TNumoCalculatorEngine::startTyping() {
    if (status_ == CalcStatus::First) {
        status_ = CalcStatus::Typing;
        display_ = "0";
    }
}

void TNumoCalculatorEngine::typeDecimalSeparator() {
    startTyping();
    if (display_.find(decimalSeparator_) == std::string::npos)
        display_ += decimalSeparator_;
}

void TNumoCalculatorEngine::typeDigit(char digit) {
    startTyping();
    // A lone "0" is dropped so the first digit replaces it; a display in scientific notation takes
    // no more digits.
    if (display_ == "0")
        display_.clear();
    if (display_.find('E') != std::string::npos)
        return;
    // The limit counts every character but a minus: at precision 15, "-12.5" uses 4 of 15 places.
    const size_t limit = static_cast<size_t>(precision_) + (display_.find('-') != std::string::npos ? 1 : 0);
    if (display_.size() < limit)
        display_ += digit;
}

void TNumoCalculatorEngine::backspace() {
    startTyping();
    // A result shown in status first is reset to "0" by startTyping, so backspace on a result
    // clears it; "-5" becomes "0" rather than "-".
    if (display_.size() == 1 || (display_.size() == 2 && display_[0] == '-'))
        display_ = "0";
    else
        display_.pop_back();
}

void TNumoCalculatorEngine::finishOperation(char c) {
    // Only a typed number completes the pending operation; pressing '+' then '*' just replaces the
    // operator. Left to right: 2 + 3 * 4 = gives 5 at '*' and then 20.
    if (status_ == CalcStatus::Typing) {
        status_ = CalcStatus::First;
        double x = HodnotaDispleje();
        // Percent: 200 + 10 % gives 200 + 20 = 220; 200 * 10 % gives 200 * 0.1 = 20. With no
        // pending operation it changes nothing.
        if (c == '%') {
            if (operator_ == '+' || operator_ == '-')
                x = operand_ * x / 100;
            else if (operator_ == '*' || operator_ == '/')
                x = x / 100;
        }
        switch (operator_) {
        case '+':
            NastavDisplej(operand_ + x);
            break;
        case '-':
            NastavDisplej(operand_ - x);
            break;
        case '*':
            NastavDisplej(operand_ * x);
            break;
        case '/':
            if (x == 0)
                OznacChybu();
            else
                NastavDisplej(operand_ / x);
            break;
        default:
            break;
        }
    }
    // The operand is read back from the display, so it is the rounded value shown, and 0 after an
    // error.
    operator_ = c;
    operand_ = HodnotaDispleje();
}

void TNumoCalculatorEngine::NastavDisplej(double x) {
    // Overflow such as 1E308 * 10 ends here in the error state.
    if (!std::isfinite(x)) {
        OznacChybu();
        return;
    }
    display_ = CalcNumberText::format(x, precision_ < 2 ? 2 : precision_, decimalSeparator_);
}

double TNumoCalculatorEngine::HodnotaDispleje() const {
    // The text "Error" is not a number, so the error state answers 0 instead of parsing.
    if (status_ == CalcStatus::Error)
        return 0.0;
    return CalcNumberText::parse(display_, decimalSeparator_);
}

void TNumoCalculatorEngine::Vynulovat() {
    status_ = CalcStatus::First;
    NastavDisplej(0);
    operator_ = '=';
}

void TNumoCalculatorEngine::OznacChybu() {
    status_ = CalcStatus::Error;
    display_ = kErrorText;
}

CalcKeyResult TNumoCalculatorEngine::press(CalcKeyKind kind) {
    // Keys 1 to 22 go through StiskKlavesy, which applies the error gate to them.
    if (const std::optional<char> c = CalcKeys::character(kind, decimalSeparator_)) {
        StiskKlavesy(*c);
        return CalcKeyResult::None;
    }
    const bool inError = status_ == CalcStatus::Error;
    switch (kind) {
    case CalcKeyKind::MemoryPlus:
        if (!inError) {
            // MP and MS set status first so the next digit starts a new number.
            status_ = CalcStatus::First;
            memory_ += HodnotaDispleje();
        }
        break;
    case CalcKeyKind::MemoryStore:
        if (!inError) {
            status_ = CalcStatus::First;
            memory_ = HodnotaDispleje();
        }
        break;
    case CalcKeyKind::MemoryRecall:
        if (!inError) {
            // Recall leaves status typing, so an operator key completes the pending operation with
            // the recalled value.
            status_ = CalcStatus::Typing;
            display_ = "0";
            NastavDisplej(memory_);
        }
        break;
    case CalcKeyKind::MemoryClear:
        // MC clears the memory even in the error state.
        memory_ = 0.0;
        break;
    case CalcKeyKind::Ok:
        if (inError)
            return CalcKeyResult::None;
        // Reformats the typed text before accepting: "12." becomes "12".
        NastavDisplej(HodnotaDispleje());
        return CalcKeyResult::Accept;
    case CalcKeyKind::Cancel:
        // Esc closes even in the error state.
        return CalcKeyResult::Cancel;
    default:
        break;
    }
    return CalcKeyResult::None;
}

std::optional<CalcKeyKind> TNumoCalculatorEngine::keyboard(char32_t key) {
    if (key > 127)
        return std::nullopt;
    const char original = static_cast<char>(key);
    char translated = original;
    // Translation onto keyString() characters: 'q' becomes 'Q' and selects square root, Enter
    // becomes '=' and Escape becomes 'C'.
    if (original == decimalSeparator_ || original == '.' || original == ',')
        translated = '.';
    else if (original == kEnter)
        translated = '=';
    else if (original == kEscape)
        translated = 'C';
    else
        translated = static_cast<char>(std::toupper(static_cast<unsigned char>(original)));

    if (const std::optional<CalcKeyKind> kind = CalcKeys::kindForCharacter(translated)) {
        press(*kind);
        return kind;
    }
    // Characters with no key, such as a space or 'x', go to StiskKlavesy untranslated, where they
    // do nothing.
    StiskKlavesy(original);
    return std::nullopt;
}

} // namespace rozpisky
