// The second stage of the expression evaluator: a recursive-descent compiler from source to byte program.
#pragma once

#include "ExpressionScanner.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rozpisky {
class TVyhodnocovac;
}

namespace rozpisky::expr {

// Compiles one expression into postfix instructions (see TFunkceInfo.h). Variable names are resolved through
// the evaluator's NajdiPromennou. The first error stops the work: the scanner is put at the end so every
// level returns at once. The program never exceeds the 2048-byte buffer nor needs more than 128 stack slots.
class ExpressionCompiler {
public:
    static constexpr int kMaxNesting = 200;

    ExpressionCompiler(std::string_view source, TVyhodnocovac& evaluator);

    // Returns 0 and the program, or the first error's code (the program is then incomplete).
    uint8_t compile(std::vector<uint8_t>& program);

private:
    void parseExpression();
    void parseLogical();
    void parseSum();
    void parseTerm();
    void parsePower();
    void parseOperand();
    void parsePrimary();
    void parseCall(uint8_t instruction);
    void parseNumber();
    void parseVariable();
    void parseName();

    bool expectKeywordLetter(uint8_t letter);
    bool canFollowOperand() const;
    void checkAfterFactor();
    void fail(uint8_t code);
    bool failed() const { return error_ != 0; }

    void emitByte(uint8_t b);
    void emitBytes(const void* data, size_t n);
    // Emits an operation byte and accounts for its effect on the stack depth.
    void emitOperation(uint8_t instruction, int argumentCount);
    void emitPush(uint8_t instruction);

    ExpressionScanner scanner_;
    TVyhodnocovac& evaluator_;
    std::vector<uint8_t>* program_ = nullptr;
    uint8_t error_ = 0;
    int depth_ = 0;   // stack slots the program has filled so far
    int nesting_ = 0; // nested operands being parsed (recursion guard)
};

} // namespace rozpisky::expr
