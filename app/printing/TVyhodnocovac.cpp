// The expression evaluator: ties the scanner and compiler (Preloz) to the stack machine (Vyhodnot).
#include "TVyhodnocovac.h"

#include "ExpressionCompiler.h"
#include "ExpressionErrors.h"
#include "ExpressionMachine.h"
#include "ExpressionValue.h"

namespace rozpisky {

// Preloz stores the source text and lets ExpressionCompiler, with this object as its name
// resolver, fill a byte program that is kept only when compiling succeeds. Vyhodnot runs that
// program on ExpressionMachine, again passing this object so run-time lookups reach DejPromennou,
// and copies the number or text result into the result fields. The base lookups here know no names
// at all.
TVyhodnocovac::TVyhodnocovac(ExpressionFormats formats) : formats_(std::move(formats)) {}

TVyhodnocovac::~TVyhodnocovac() = default;

uint8_t TVyhodnocovac::Preloz(std::string_view expression) {
    zdroj_.assign(expression);
    std::vector<uint8_t> buffer;
    expr::ExpressionCompiler compiler(zdroj_, *this);
    uint8_t error = compiler.compile(buffer);
    // A failed compile leaves an empty program, so a later Vyhodnot never runs a partial one.
    if (error != 0)
        buffer.clear();
    program_.assign(buffer.begin(), buffer.end()); // exact size
    return error;
}

void TVyhodnocovac::Vyhodnot(uint8_t& errorCode, int& resultKind) {
    errorCode = 0;
    resultKind = expr::kKindText;
    expr::ExpressionValue result;
    expr::ExpressionMachine machine(*this);
    errorCode = machine.run(program_, result);
    // On error the result fields keep the values of the previous successful run.
    if (errorCode != 0)
        return;
    resultKind = result.kind;
    if (result.kind == expr::kKindText) {
        vysledekText_ = std::move(result.text);
    } else {
        vysledekCislo_ = result.number;
    }
}

int32_t TVyhodnocovac::NajdiPromennou(const std::string&) {
    return 0;
}

bool TVyhodnocovac::DejPromennou(int32_t, int& kind) {
    kind = expr::kKindText;
    return false;
}

} // namespace rozpisky
