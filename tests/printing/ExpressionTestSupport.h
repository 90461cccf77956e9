// Helpers of the expression-language tests: compile and run one expression and collect the outcome.
#pragma once

#include "printing/TVyhodnocovac.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace rozpisky::test {

// What one expression gave: error 0 with a number (kind 0) or a text (kind 2), or an error code.
struct Outcome {
    uint8_t error = 0;
    int kind = 2;
    double number = 0;
    std::string text;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    if (o.error)
        return os << "error " << int(o.error);
    if (o.kind == 0)
        return os << "number " << o.number;
    return os << "text '" << o.text << "'";
}

// Compiles and, when that succeeded, evaluates; the compile error wins.
inline Outcome Evaluate(TVyhodnocovac& evaluator, std::string_view expression) {
    Outcome o;
    o.error = evaluator.Preloz(expression);
    if (o.error)
        return o;
    evaluator.Vyhodnot(o.error, o.kind);
    if (o.error == 0) {
        if (o.kind == 0)
            o.number = evaluator.VysledekCislo();
        else
            o.text = evaluator.VysledekText();
    }
    return o;
}

inline Outcome Evaluate(std::string_view expression) {
    TVyhodnocovac evaluator;
    return Evaluate(evaluator, expression);
}

} // namespace rozpisky::test
