// Recursive-descent parser of dBase expressions: checks kinds, resolves field names and emits the postfix program.
#include "store/dbf/ExpressionParser.h"

#include "store/dbf/Expression.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace rozpisky::dbf {

namespace {

// Folds only the ASCII letters A to Z; every other byte is kept as is, so function names match
// without regard to case only in ASCII.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// Callers pass only a type that isComparison accepts, so the default branch stands for
// GreaterOrEqual alone.
Instruction::Op comparisonOp(Token::Type type) {
    switch (type) {
    case Token::Type::Equal:
        return Instruction::Op::Equal;
    case Token::Type::NotEqual:
        return Instruction::Op::NotEqual;
    case Token::Type::Less:
        return Instruction::Op::Less;
    case Token::Type::LessOrEqual:
        return Instruction::Op::LessOrEqual;
    case Token::Type::Greater:
        return Instruction::Op::Greater;
    default:
        return Instruction::Op::GreaterOrEqual;
    }
}

bool isComparison(Token::Type type) {
    return type == Token::Type::Equal || type == Token::Type::NotEqual || type == Token::Type::Less ||
           type == Token::Type::LessOrEqual || type == Token::Type::Greater || type == Token::Type::GreaterOrEqual;
}

} // namespace

// The check comes before the increment, so a throw leaves depth_ unchanged. No guard is built, so
// the destructor does not undo anything either.
ExpressionParser::DepthGuard::DepthGuard(ExpressionParser& parser, std::size_t position) : parser_(parser) {
    if (parser_.depth_ >= Expression::maxDepth)
        parser_.fail(position, "expression nested deeper than " + std::to_string(Expression::maxDepth) + " levels");
    ++parser_.depth_;
}

// No token is read here; parse() reads the first one.
ExpressionParser::ExpressionParser(std::string_view text, const FieldSource& schema)
    : text_(text), schema_(schema), scanner_(text) {}

// position is the 1-based byte position that ExpressionError reports.
void ExpressionParser::fail(std::size_t position, const std::string& message) const {
    throw ExpressionError(text_, position, message);
}

// operand and kind mean something only for some ops: a constant or field index, a Str argument
// count, or the kind a field must deliver. Other steps take the defaults.
void ExpressionParser::emit(Instruction::Op op, std::size_t position, int operand, Value::Kind kind) {
    program_.code.push_back(Instruction{op, operand, kind, position});
}

// The message always speaks of closing a '(' at openedAt, so this is only suited to closing
// parentheses.
void ExpressionParser::expect(Token::Type type, const char* what, std::size_t openedAt) {
    if (current_.type != type)
        fail(current_.position, std::string("expected ") + what + " to close '(' at position " +
                                    std::to_string(openedAt) + ", found " + describe(current_));
    advance();
}

// context names the operator or argument in the message, for example "argument 1 of dtos()" gives
// "argument 1 of dtos() needs a date, not a number".
void ExpressionParser::requireKind(const Operand& operand, Value::Kind kind, const std::string& context) {
    if (operand.kind != kind)
        fail(operand.position, context + " needs a " + kindName(kind) + ", not a " + kindName(operand.kind));
}

// expression := orExpr END
ExpressionProgram ExpressionParser::parse() {
    // Loads the first token into current_; every parse function expects current_ to hold the next
    // unread token.
    advance();
    const Operand result = parseOr();
    // Any token left over is an error. In "a = b = c" only one comparison is parsed, so parsing
    // stops at the second '=' and the error points there.
    if (current_.type != Token::Type::End)
        fail(current_.position, "unexpected " + describe(current_));
    // The parser hands its program over by moving it, which is why it is used only once.
    program_.resultKind = result.kind;
    return std::move(program_);
}

// orExpr := andExpr { ("or" | ".or.") andExpr }
ExpressionParser::Operand ExpressionParser::parseOr() {
    // Only parseOr, parseNot and parseUnary hold a guard. Parentheses and function arguments
    // re-enter through parseOr, so each level of nesting counts toward Expression::maxDepth.
    DepthGuard guard(*this, current_.position);
    Operand left = parseAnd();
    while (current_.type == Token::Type::Or) {
        const Token op = current_;
        advance();
        const Operand right = parseAnd();
        // Kinds are checked after the right operand is parsed, so a fault inside the right operand
        // is reported first. The emitted Or follows the code of both operands, which is postfix
        // order.
        requireKind(left, Value::Kind::Logical, describe(op));
        requireKind(right, Value::Kind::Logical, describe(op));
        emit(Instruction::Op::Or, op.position);
    }
    // The result keeps the position of the first operand, and its kind was checked to be Logical.
    return left;
}

// andExpr := notExpr { ("and" | ".and.") notExpr }
ExpressionParser::Operand ExpressionParser::parseAnd() {
    Operand left = parseNot();
    while (current_.type == Token::Type::And) {
        const Token op = current_;
        advance();
        const Operand right = parseNot();
        requireKind(left, Value::Kind::Logical, describe(op));
        requireKind(right, Value::Kind::Logical, describe(op));
        emit(Instruction::Op::And, op.position);
    }
    return left;
}

// notExpr := ("not" | ".not.") notExpr | comparison
ExpressionParser::Operand ExpressionParser::parseNot() {
    // Recursion happens only for a chain of nots, so only that path needs a depth guard.
    if (current_.type != Token::Type::Not)
        return parseComparison();
    const Token op = current_;
    DepthGuard guard(*this, op.position);
    advance();
    const Operand operand = parseNot();
    requireKind(operand, Value::Kind::Logical, describe(op));
    emit(Instruction::Op::Not, op.position);
    // The position is that of the not, so a later kind error points at the operator.
    return Operand{Value::Kind::Logical, op.position};
}

// comparison := additive [ ("=" | "<>" | "#" | "<" | "<=" | ">" | ">=") additive ]
ExpressionParser::Operand ExpressionParser::parseComparison() {
    const Operand left = parseAdditive();
    if (!isComparison(current_.type))
        return left;
    const Token op = current_;
    advance();
    const Operand right = parseAdditive();
    // Kinds must match exactly, with no conversion: "1 = '1'" is rejected at the '='.
    if (left.kind != right.kind)
        fail(op.position, std::string("cannot compare a ") + kindName(left.kind) + " with a " + kindName(right.kind));
    if (left.kind == Value::Kind::Logical && op.type != Token::Type::Equal && op.type != Token::Type::NotEqual)
        fail(op.position, "logical values can only be compared with = and <>");
    // The operand kind is recorded, but at run time the comparison uses the kinds of the values on
    // the stack.
    emit(comparisonOp(op.type), op.position, 0, left.kind);
    // The result is Logical and no loop follows, so comparisons do not chain.
    return Operand{Value::Kind::Logical, left.position};
}

// additive := unary { ("+" | "-") unary }
ExpressionParser::Operand ExpressionParser::parseAdditive() {
    // Left-associative. For date d, "d - 1 + 2" emits SubtractDays (left stays Date) and then
    // AddDays (left stays Date).
    Operand left = parseUnary();
    while (current_.type == Token::Type::Plus || current_.type == Token::Type::Minus) {
        const Token op = current_;
        advance();
        const Operand right = parseUnary();
        using K = Value::Kind;
        const bool plus = op.type == Token::Type::Plus;
        if (left.kind == K::Number && right.kind == K::Number) {
            emit(plus ? Instruction::Op::AddNumbers : Instruction::Op::SubtractNumbers, op.position);
        } else if (plus && left.kind == K::Text && right.kind == K::Text) {
            emit(Instruction::Op::Concatenate, op.position);
        } else if (plus && left.kind == K::Date && right.kind == K::Number) {
            // The kind tag records that the date came first; run() gives Date as the result kind
            // in either order.
            emit(Instruction::Op::AddDays, op.position, 0, K::Date);
            left.kind = K::Date;
        } else if (plus && left.kind == K::Number && right.kind == K::Date) {
            // Number plus date is accepted in this order too. Addition is commutative, so run()
            // only has to set the Date kind.
            emit(Instruction::Op::AddDays, op.position, 0, K::Number);
            left.kind = K::Date;
        } else if (!plus && left.kind == K::Date && right.kind == K::Number) {
            emit(Instruction::Op::SubtractDays, op.position);
        } else if (!plus && left.kind == K::Date && right.kind == K::Date) {
            // Date minus date gives the day count as a Number.
            emit(Instruction::Op::DaysBetween, op.position);
            left.kind = K::Number;
        } else {
            // Text with '-' lands here, for example "'a' - 'b'" gives "cannot subtract a text from
            // a text".
            fail(op.position, std::string("cannot ") + (plus ? "add a " : "subtract a ") + kindName(right.kind) +
                                  (plus ? " to a " : " from a ") + kindName(left.kind));
        }
    }
    return left;
}

// unary := ("-" | "+") unary | primary
ExpressionParser::Operand ExpressionParser::parseUnary() {
    if (current_.type != Token::Type::Minus && current_.type != Token::Type::Plus)
        return parsePrimary();
    const Token op = current_;
    DepthGuard guard(*this, op.position);
    advance();
    const Operand operand = parseUnary();
    // A sign applies only to numbers, so "-.T." fails here at the sign's position.
    requireKind(operand, Value::Kind::Number, "sign " + describe(op));
    // Unary plus emits no step; it only checks the kind.
    if (op.type == Token::Type::Minus)
        emit(Instruction::Op::Negate, op.position);
    return Operand{Value::Kind::Number, op.position};
}

// primary := NUMBER | TEXT | LOGICAL | "(" orExpr ")" | NAME "(" [ orExpr { "," orExpr } ] ")" | NAME
ExpressionParser::Operand ExpressionParser::parsePrimary() {
    // The token is copied because the constant lambda advances past it before it builds the
    // Operand.
    const Token token = current_;
    auto constant = [&](Value value) {
        program_.constants.push_back(std::move(value));
        // The operand is the index of the constant just appended, that is size minus 1.
        emit(Instruction::Op::PushConstant, token.position, static_cast<int>(program_.constants.size() - 1));
        advance();
        return Operand{program_.constants.back().kind, token.position};
    };
    switch (token.type) {
    case Token::Type::Number:
        return constant(Value::ofNumber(token.number));
    case Token::Type::Text:
        return constant(Value::ofText(token.text));
    case Token::Type::Logical:
        return constant(Value::ofLogical(token.logical));
    case Token::Type::LeftParen: {
        advance();
        Operand inner = parseOr();
        // A missing ')' is reported at the found token, and the message names the position of the
        // matching '('.
        expect(Token::Type::RightParen, "')'", token.position);
        // The Operand of a parenthesized expression starts at its '(', so later errors point at
        // the parenthesis.
        inner.position = token.position;
        return inner;
    }
    case Token::Type::Name:
        advance();
        // A name followed by '(' is always treated as a call, even when a field has that name.
        if (current_.type == Token::Type::LeftParen)
            return parseCall(token);
        return parseField(token);
    default:
        fail(token.position, "expected a value, found " + describe(token));
    }
}

ExpressionParser::Operand ExpressionParser::parseField(const Token& name) {
    const int index = schema_.fieldIndex(name.text);
    // A negative index means the schema does not know the name.
    if (index < 0)
        fail(name.position, "unknown field \"" + name.text + "\"");
    Value::Kind kind;
    switch (schema_.fieldType(index)) {
    case FieldType::Character:
        kind = Value::Kind::Text;
        break;
    case FieldType::Numeric:
        kind = Value::Kind::Number;
        break;
    case FieldType::Logical:
        kind = Value::Kind::Logical;
        break;
    case FieldType::Date:
        kind = Value::Kind::Date;
        break;
    case FieldType::Memo:
        // fail never returns, so the memo case does not fall into the default case.
        fail(name.position, "memo field \"" + name.text + "\" cannot be used in an expression");
    default:
        fail(name.position, "field \"" + name.text + "\" has a type expressions cannot read");
    }
    // The kind goes with the step so that run() can check what the record actually delivers.
    emit(Instruction::Op::LoadField, name.position, index, kind);
    return Operand{kind, name.position};
}

// call := NAME "(" [ orExpr { "," orExpr } ] ")"   with the current token on "("
ExpressionParser::Operand ExpressionParser::parseCall(const Token& name) {
    struct Function {
        const char* name;
        Instruction::Op op;
        int minArgs;
        int maxArgs;
        Value::Kind argKind; // of every argument
        Value::Kind result;
    };
    using K = Value::Kind;
    // Every argument of a function must have the one kind argKind. trim and rtrim share TrimRight.
    static constexpr std::array<Function, 6> functions{{
        {"str", Instruction::Op::Str, 1, 3, K::Number, K::Text},
        {"upper", Instruction::Op::Upper, 1, 1, K::Text, K::Text},
        {"trim", Instruction::Op::TrimRight, 1, 1, K::Text, K::Text},
        {"rtrim", Instruction::Op::TrimRight, 1, 1, K::Text, K::Text},
        {"val", Instruction::Op::Val, 1, 1, K::Text, K::Number},
        {"dtos", Instruction::Op::Dtos, 1, 1, K::Date, K::Text},
    }};
    // Function names are looked up without regard to ASCII case, so "STR", "Str" and "str" are the
    // same.
    const std::string key = lowerAscii(name.text);
    const auto found =
        std::find_if(functions.begin(), functions.end(), [&](const Function& f) { return key == f.name; });
    if (found == functions.end())
        fail(name.position, "unknown function \"" + name.text + "\"");
    // The position of '(' is kept for the message when the closing ')' is missing.
    const std::size_t open = current_.position;
    advance();
    int count = 0;
    // An immediate ')' leaves count at 0. The minimum-argument check below then rejects it after
    // the ')' has been consumed.
    if (current_.type != Token::Type::RightParen) {
        while (true) {
            const Operand argument = parseOr();
            ++count;
            // The extra argument is parsed first, so "upper(a, b)" is reported at b, not at the
            // comma.
            if (count > found->maxArgs)
                fail(argument.position, name.text + "() takes at most " + std::to_string(found->maxArgs) +
                                            (found->maxArgs == 1 ? " argument" : " arguments"));
            requireKind(argument, found->argKind, "argument " + std::to_string(count) + " of " + name.text + "()");
            if (current_.type != Token::Type::Comma)
                break;
            advance();
        }
    }
    expect(Token::Type::RightParen, "')'", open);
    // The check comes after the ')', so a call that is both short of arguments and unclosed
    // reports the missing ')'.
    if (count < found->minArgs)
        fail(name.position, name.text + "() needs at least " + std::to_string(found->minArgs) + " argument");
    // The operand tells run() how many values the call pops; only Str reads it.
    emit(found->op, name.position, count);
    return Operand{found->result, name.position};
}

} // namespace rozpisky::dbf
