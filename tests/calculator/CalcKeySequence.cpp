// Key-tap sequences by caption for the calculator tests.
#include "CalcKeySequence.h"

#include <sstream>
#include <stdexcept>

namespace rozpisky::test {

std::vector<CalcKeyKind> keysFor(const std::string& captions, char decimalSeparator) {
    // The panel depends on the decimal separator, so the caption of that key is the separator
    // itself.
    const std::vector<CalcKeyPlace> panel = CalcKeys::panel(decimalSeparator);
    const auto byCaption = [&](const std::string& caption) {
        for (const CalcKeyPlace& key : panel)
            if (key.caption == caption)
                return key.kind;
        throw std::invalid_argument("no calculator key is captioned \"" + caption + "\"");
    };
    std::vector<CalcKeyKind> kinds;
    std::istringstream tokens(captions);
    std::string token;
    while (tokens >> token) {
        // The separator passed in counts as a digit. With ',' the token "12,5" is split and gives
        // four taps: 1, 2, the separator key and 5.
        const bool number = token.find_first_not_of(std::string("0123456789") + decimalSeparator) == std::string::npos;
        // A single-character token such as "5" skips the split and is looked up whole, with the
        // same result.
        if (number && token.size() > 1) {
            for (char c : token)
                kinds.push_back(byCaption(std::string(1, c)));
        } else {
            // Tokens such as "1/x", "-" or "MS" are not made only of digits, so each is one lookup
            // and one tap.
            kinds.push_back(byCaption(token));
        }
    }
    return kinds;
}

CalcKeyResult tap(TNumoCalculatorEngine& engine, const std::string& captions) {
    CalcKeyResult result = CalcKeyResult::None;
    // Uses the engine's own separator, so the captions are written as that engine shows them. An
    // empty caption string taps nothing and returns None.
    for (CalcKeyKind kind : keysFor(captions, engine.decimalSeparator()))
        result = engine.press(kind);
    return result;
}

} // namespace rozpisky::test
