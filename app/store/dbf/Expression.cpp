// The dBase expression language of table filters and index keys: compile a text once, evaluate it per record.
#include "store/dbf/Expression.h"

#include "store/dbf/ExpressionParser.h"

namespace rozpisky::dbf {

namespace {

std::string errorText(std::string_view text, std::size_t position, const std::string& message) {
    return "Expression error at position " + std::to_string(position) + " in \"" + std::string(text) + "\": " + message;
}

} // namespace

ExpressionError::ExpressionError(std::string_view text, std::size_t position, const std::string& message)
    : std::runtime_error(errorText(text, position, message)), position_(position), detail_(message) {}

// The parser resolves field names and the result kind once, against schema. The text is kept so
// that later evaluation errors can quote it.
Expression Expression::compile(std::string_view text, const FieldSource& schema) {
    ExpressionParser parser(text, schema);
    ExpressionProgram program = parser.parse();
    return Expression(std::string(text), std::move(program));
}

// Passing text_ lets any runtime ExpressionError name the expression it came from.
Value Expression::evaluate(const FieldSource& record) const {
    return program_.run(record, text_);
}

// The result kind is fixed at compile time, so a non-logical expression throws on every call
// before any record is read. Position 1 stands for the expression as a whole.
bool Expression::test(const FieldSource& record) const {
    if (program_.resultKind != Value::Kind::Logical)
        throw ExpressionError(
            text_, 1, std::string("a filter must be a Logical expression, not a ") + kindName(program_.resultKind));
    return program_.run(record, text_).logical;
}

} // namespace rozpisky::dbf
