// Recursive-descent parser of dBase expressions: checks kinds, resolves field names and emits the postfix program.
#pragma once

#include "store/dbf/ExpressionProgram.h"
#include "store/dbf/ExpressionScanner.h"

#include <cstddef>
#include <string_view>

namespace rozpisky::dbf {

class FieldSource;

// Parses one text against one schema; use once. The text and schema must outlive the parser.
class ExpressionParser {
public:
    ExpressionParser(std::string_view text, const FieldSource& schema);

    // The program of the whole text. Throws ExpressionError at the first fault.
    ExpressionProgram parse();

private:
    // A parsed sub-expression: the kind of value it leaves on the stack and where its text starts.
    struct Operand {
        Value::Kind kind;
        std::size_t position;
    };

    // Counts nesting while a parse function that may recurse is active; throws beyond Expression::maxDepth.
    class DepthGuard {
    public:
        DepthGuard(ExpressionParser& parser, std::size_t position);
        ~DepthGuard() { --parser_.depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        ExpressionParser& parser_;
    };

    Operand parseOr();
    Operand parseAnd();
    Operand parseNot();
    Operand parseComparison();
    Operand parseAdditive();
    Operand parseUnary();
    Operand parsePrimary();
    Operand parseField(const Token& name);
    Operand parseCall(const Token& name);

    void advance() { current_ = scanner_.next(); }
    void expect(Token::Type type, const char* what, std::size_t openedAt);
    void emit(Instruction::Op op, std::size_t position, int operand = 0, Value::Kind kind = Value::Kind::Text);
    void requireKind(const Operand& operand, Value::Kind kind, const std::string& context);
    [[noreturn]] void fail(std::size_t position, const std::string& message) const;

    std::string_view text_;
    const FieldSource& schema_;
    ExpressionScanner scanner_;
    Token current_;
    ExpressionProgram program_;
    int depth_ = 0;
};

} // namespace rozpisky::dbf
