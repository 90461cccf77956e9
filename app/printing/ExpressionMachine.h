// The third stage of the expression evaluator: the stack machine that runs a compiled byte program.
#pragma once

#include "ExpressionFormats.h"
#include "ExpressionValue.h"
#include "TFunkceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozpisky {
class TVyhodnocovac;
}

namespace rozpisky::expr {

// Runs one program on a 128-slot value stack (slots numbered from 1; the stack pointer is the next free
// slot). Operations fetch their arguments through the access functions below, which record the first error
// and return a neutral value after it, so an operation never has to stop half-way. Built-in functions
// receive the machine and deliver their result with setNumber/setText.
class ExpressionMachine {
public:
    static constexpr size_t kMaxTextBytes = 1 << 20;

    explicit ExpressionMachine(TVyhodnocovac& evaluator);

    // Runs the program; returns 0 and the one value left on the stack, or the first error's code.
    uint8_t run(const std::vector<uint8_t>& program, ExpressionValue& result);

    // Argument i (1-based) of the running operation:
    double argNumber(int i);                        // a text gives 0
    std::string argText(int i);                     // a number gives its number-to-text, trimmed
    int argInteger(int i, bool nonNegative = true); // integral (23), |x| < 32768 (35), sign (31)
    const ExpressionValue& argRaw(int i);           // the value with its own kind

    void setNumber(double v);
    void setText(std::string t);
    void fail(uint8_t code);
    bool failed() const { return error_ != 0; }

    const ExpressionFormats& formats() const;
    // Number-to-text with the decimal separator of the formats.
    std::string numberText(double v, int width) const;

private:
    int slot(int i);
    void execute(uint8_t instruction);
    void runOperator(OpId op);
    void push(ExpressionValue value);

    TVyhodnocovac& evaluator_;
    std::vector<ExpressionValue> stack_; // index 0 unused
    int sp_ = 1;
    int argumentCount_ = 0; // of the running operation
    ExpressionValue produced_;
    uint8_t error_ = 0;
};

} // namespace rozpisky::expr
