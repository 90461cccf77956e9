// The grammar of the expression language, one parse function a rule, emitting postfix byte code.
#include "ExpressionCompiler.h"

#include "ExpressionErrors.h"
#include "TFunkceInfo.h"
#include "TVyhodnocovac.h"

#include <charconv>
#include <cstring>
#include <string>

namespace rozpisky::expr {

namespace {

// Only A to Z count as letters here; parsePrimary chooses what each of these characters leads to.
bool canStartPrimary(uint8_t c) {
    return c == '"' || c == '\'' || c == '#' || c == '(' || c == '@' || c == '_' || (c >= '0' && c <= '9') ||
           (c >= 'A' && c <= 'Z');
}

// Adds the prefix signs that parseOperand consumes before a primary.
bool canStartOperand(uint8_t c) {
    return c == '!' || c == '+' || c == '-' || canStartPrimary(c);
}

// Characters an expression may start with; `/` passes here and is refused at operand position.
bool canStartExpression(uint8_t c) {
    return c == '/' || canStartOperand(c);
}

// Writes the low `n` bytes of `v`, least significant first: v = 0x0102 with n = 4 gives 02 01 00
// 00, and any bytes above `n` are dropped.
void putLittleEndian(uint8_t* out, uint64_t v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

ExpressionCompiler::ExpressionCompiler(std::string_view source, TVyhodnocovac& evaluator)
    : scanner_(source), evaluator_(evaluator) {}

// Returns 0 when the whole source compiled, otherwise the first error code; `program` then holds
// only the bytes emitted before the failure. The emit methods write through program_, and the
// reserve matches the cap that emitByte keeps, so the vector never reallocates.
uint8_t ExpressionCompiler::compile(std::vector<uint8_t>& program) {
    program_ = &program;
    program.clear();
    program.reserve(TVyhodnocovac::kProgramBufferSize);
    error_ = 0;
    depth_ = 0;
    nesting_ = 0;
    // A source whose first character cannot begin any expression gets its own error instead of a
    // deeper operand error.
    if (!canStartExpression(scanner_.code()))
        fail(kErrCannotStart);
    else
        parseExpression();
    // The grammar levels return at a top-level `)` or `,`, so those land here: "1)" compiles the 1
    // and then fails with kErrTrailing.
    if (!failed() && !scanner_.atEnd())
        fail(kErrTrailing);
    return error_;
}

// Only the first error is kept. Moving the scanner to its end makes every loop see the end code
// and unwind, and the failed() checks stop any further emission.
void ExpressionCompiler::fail(uint8_t code) {
    if (error_ == 0)
        error_ = code;
    scanner_.toEnd();
}

// Nothing is emitted after a failure, and the program never grows past kProgramBufferSize bytes.
void ExpressionCompiler::emitByte(uint8_t b) {
    if (failed())
        return;
    if (program_->size() >= TVyhodnocovac::kProgramBufferSize) {
        fail(kErrProgramTooLong);
        return;
    }
    program_->push_back(b);
}

void ExpressionCompiler::emitBytes(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i)
        emitByte(p[i]);
}

// depth_ follows how many values the byte code will have on the machine's stack at this point;
// each push adds one, and the count may not exceed kStackSlots.
void ExpressionCompiler::emitPush(uint8_t instruction) {
    emitByte(instruction);
    if (++depth_ > TVyhodnocovac::kStackSlots)
        fail(kErrStackTooDeep);
}

// An operation takes `argumentCount` values and leaves one, so a binary operator lowers depth_ by
// one and a three-argument function lowers it by two.
void ExpressionCompiler::emitOperation(uint8_t instruction, int argumentCount) {
    emitByte(instruction);
    depth_ += 1 - argumentCount;
    if (depth_ > TVyhodnocovac::kStackSlots)
        fail(kErrStackTooDeep);
}

// Operator position: what may directly follow a complete operand. Letters are judged by the expression level
// (AND/OR/XOR or error 4).
bool ExpressionCompiler::canFollowOperand() const {
    switch (scanner_.code()) {
    case '+':
    case '-':
    case '&':
    case '*':
    case '/':
    case '^':
    case '=':
    case '<':
    case '>':
    case ')':
    case ',':
    case ExpressionScanner::kEndCode:
        return true;
    default:
        return scanner_.isLetter();
    }
}

// "2*3 4" fails here with kErrOperatorAfterFactor, while "2 4" reaches parseExpression's default
// case and fails with kErrOperatorExpected.
void ExpressionCompiler::checkAfterFactor() {
    if (!failed() && !canFollowOperand())
        fail(kErrOperatorAfterFactor);
}

// A keyword that breaks off, as in "1 AN 2", fails with kErrOperatorExpected at the 2.
bool ExpressionCompiler::expectKeywordLetter(uint8_t letter) {
    if (scanner_.code() != letter) {
        fail(kErrOperatorExpected);
        return false;
    }
    scanner_.next();
    return true;
}

// expression = logical { ("AND" | "OR" | "XOR") logical }
// The keywords are read letter by letter through the blank-skipping scanner, so "A N D" is accepted too.
void ExpressionCompiler::parseExpression() {
    // AND, OR and XOR share the lowest level and group from left to right, so 1 OR 0 AND 0 is (1
    // OR 0) AND 0.
    parseLogical();
    while (!failed()) {
        uint8_t instruction;
        switch (scanner_.code()) {
        case 'A':
            scanner_.next();
            if (!expectKeywordLetter('N') || !expectKeywordLetter('D'))
                return;
            instruction = kInstrAnd;
            break;
        case 'O':
            scanner_.next();
            if (!expectKeywordLetter('R'))
                return;
            instruction = kInstrOr;
            break;
        case 'X':
            scanner_.next();
            if (!expectKeywordLetter('O') || !expectKeywordLetter('R'))
                return;
            instruction = kInstrXor;
            break;
        case ')':
        case ',':
        case ExpressionScanner::kEndCode:
            return; // the enclosing construct examines what follows
        default:
            fail(kErrOperatorExpected);
            return;
        }
        parseLogical();
        // The operands' code comes before the operator byte, which gives postfix order.
        emitOperation(instruction, 2);
    }
}

// logical = sum { ("=" | "<>" | "<" | "<=" | ">" | ">=") sum }
void ExpressionCompiler::parseLogical() {
    parseSum();
    while (!failed()) {
        uint8_t instruction;
        switch (scanner_.code()) {
        case '=':
            instruction = kInstrEqual;
            scanner_.next();
            break;
        case '<':
            scanner_.next();
            // Since next() skips blanks, "< =" and "< >" are read as <= and <>.
            if (scanner_.code() == '=') {
                instruction = kInstrLessEqual;
                scanner_.next();
            } else if (scanner_.code() == '>') {
                instruction = kInstrNotEqual;
                scanner_.next();
            } else {
                instruction = kInstrLess;
            }
            break;
        case '>':
            scanner_.next();
            if (scanner_.code() == '=') {
                instruction = kInstrGreaterEqual;
                scanner_.next();
            } else {
                instruction = kInstrGreater;
            }
            break;
        default:
            return;
        }
        parseSum();
        // Comparisons chain from left to right: 1<2<3 compares the result of 1<2 with 3.
        emitOperation(instruction, 2);
    }
}

// sum = term { ("+" | "-" | "&") term }
void ExpressionCompiler::parseSum() {
    parseTerm();
    while (!failed()) {
        uint8_t instruction;
        switch (scanner_.code()) {
        case '+':
            instruction = kInstrPlus;
            break;
        case '-':
            instruction = kInstrMinus;
            break;
        case '&':
            instruction = kInstrJoin;
            break;
        default:
            return;
        }
        // `&` sits at the same level as + and -, so "a" & 1 + 2 is ("a" & 1) + 2.
        scanner_.next();
        parseTerm();
        emitOperation(instruction, 2);
    }
}

// term = power { ("*" | "/") power }
void ExpressionCompiler::parseTerm() {
    parsePower();
    while (!failed() && (scanner_.code() == '*' || scanner_.code() == '/')) {
        uint8_t instruction = scanner_.code() == '*' ? kInstrMultiply : kInstrDivide;
        scanner_.next();
        parsePower();
        checkAfterFactor();
        emitOperation(instruction, 2);
    }
}

// power = operand { "^" operand }        (left-associative: 2^3^2 is (2^3)^2)
void ExpressionCompiler::parsePower() {
    parseOperand();
    while (!failed() && scanner_.code() == '^') {
        scanner_.next();
        parseOperand();
        checkAfterFactor();
        emitOperation(kInstrPower, 2);
    }
}

// operand = "-" operand | "!" operand | "+" primary | primary      (so -2^2 is (-2)^2)
void ExpressionCompiler::parseOperand() {
    if (failed())
        return;
    // nesting_ counts the open parseOperand and parseCall frames, so every unary sign,
    // parenthesised group and argument list deepens it, and kMaxNesting bounds the recursion. The
    // decrement before each return keeps the count balanced when parsing fails.
    if (++nesting_ > kMaxNesting) {
        fail(kErrNestingTooDeep);
        --nesting_;
        return;
    }
    switch (scanner_.code()) {
    case '-':
        scanner_.next();
        parseOperand();
        emitOperation(kInstrNegate, 1);
        break;
    case '!':
        scanner_.next();
        parseOperand();
        emitOperation(kInstrNot, 1);
        break;
    case '+':
        scanner_.next();
        // Only a primary may follow `+`: "+-1" and "++1" fail with kErrOperandAfterPlus, while
        // "-+1" is accepted. The plus itself emits no instruction.
        if (!canStartPrimary(scanner_.code()))
            fail(kErrOperandAfterPlus);
        else
            parsePrimary();
        break;
    default:
        if (!canStartPrimary(scanner_.code()))
            fail(kErrOperandExpected);
        else
            parsePrimary();
        break;
    }
    --nesting_;
}

// primary = number | text | "(" expression ")" | ("#" | "@") varname | name [ call ]
void ExpressionCompiler::parsePrimary() {
    // parseOperand has already checked canStartPrimary, so the last branch sees only `_` or a
    // letter.
    const uint8_t c = scanner_.code();
    if (c >= '0' && c <= '9') {
        parseNumber();
    } else if (c == '"' || c == '\'') {
        std::string text;
        if (!scanner_.readTextLiteral(text)) {
            fail(kErrUnclosedText);
            return;
        }
        // The layout is the push instruction, then the byte count as 4 little-endian bytes, then
        // the bytes themselves; "ab" gives the opcode, 02 00 00 00, 'a', 'b'.
        emitPush(kInstrPushText);
        uint8_t length[4];
        putLittleEndian(length, text.size(), 4);
        emitBytes(length, 4);
        emitBytes(text.data(), text.size());
    } else if (c == '(') {
        scanner_.next();
        parseExpression();
        if (failed())
            return;
        // A `,` inside plain parentheses ends the inner expression and fails here.
        if (scanner_.code() != ')')
            fail(kErrParenExpected);
        else
            scanner_.next();
    } else if (c == '#' || c == '@') {
        parseVariable();
    } else {
        parseName();
    }
}

// number = digit { digit | "." | "E" }      (no exponent sign: "1E-5" is "1E" minus 5, which fails)
void ExpressionCompiler::parseNumber() {
    std::string literal;
    // nextRaw keeps blanks out of the literal, so "1 2" reads as 1 followed by 2. Digits, dots and
    // E are gathered in any order, and from_chars must use all of them: 1E5 is 100000, while
    // "1.2.3", "1E" and the out-of-range "1E999" fail with kErrBadNumber. A lower-case e is not
    // collected.
    while (scanner_.isDigit() || scanner_.code() == '.' || scanner_.code() == 'E') {
        literal += static_cast<char>(scanner_.code());
        scanner_.nextRaw();
    }
    scanner_.skipBlanks();
    double value = 0;
    auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec != std::errc() || end != literal.data() + literal.size()) {
        fail(kErrBadNumber);
        return;
    }
    emitPush(kInstrPushNumber);
    // The bit pattern of the double goes out as 8 little-endian bytes; with IEEE 754 doubles, 1.0
    // gives 00 00 00 00 00 00 F0 3F.
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[8];
    putLittleEndian(bytes, bits, 8);
    emitBytes(bytes, 8);
}

// varname = ("#" | "@") { "." | digit | letter | "_" }      (may be empty; resolved by NajdiPromennou)
void ExpressionCompiler::parseVariable() {
    // nextRaw steps over the sign without skipping blanks, so the name starts right after it. The
    // probe is a copy, so looking past the blanks for the end leaves scanner_ in place; a sign
    // followed only by blanks fails with kErrSignAtEnd.
    scanner_.nextRaw();
    {
        ExpressionScanner probe = scanner_;
        probe.skipBlanks();
        if (probe.code() == ExpressionScanner::kEndCode && probe.atEnd()) {
            fail(kErrSignAtEnd);
            return;
        }
    }
    std::string name;
    while (scanner_.isNameChar()) {
        name += static_cast<char>(scanner_.code());
        scanner_.nextRaw();
    }
    scanner_.skipBlanks();
    // A handle of 0 means the name was not found; any other handle is stored as 4 little-endian
    // bytes after the push instruction.
    int32_t handle = evaluator_.NajdiPromennou(name);
    if (handle == 0) {
        fail(kErrUnknownVariable);
        return;
    }
    emitPush(kInstrPushVariable);
    uint8_t bytes[4];
    putLittleEndian(bytes, static_cast<uint32_t>(handle), 4);
    emitBytes(bytes, 4);
}

// name = (letter | "_") { "." | digit | letter | "_" }      a function call when it names a function,
// otherwise a variable resolved by NajdiPromennou
void ExpressionCompiler::parseName() {
    std::string name;
    while (scanner_.isNameChar()) {
        name += static_cast<char>(scanner_.code());
        scanner_.nextRaw();
    }
    scanner_.skipBlanks();
    // A function name takes precedence over a variable of the same name.
    if (uint8_t instruction = FindFunction(name)) {
        parseCall(instruction);
        return;
    }
    // The variable is emitted the same way as in parseVariable, but a miss gives kErrUnknownName
    // instead of kErrUnknownVariable.
    int32_t handle = evaluator_.NajdiPromennou(name);
    if (handle == 0) {
        fail(kErrUnknownName);
        return;
    }
    emitPush(kInstrPushVariable);
    uint8_t bytes[4];
    putLittleEndian(bytes, static_cast<uint32_t>(handle), 4);
    emitBytes(bytes, 4);
}

// call = [ "(" ")" ]                                   for a function without arguments
//      | any-character expression { "," expression } [ "," ] ")"   with the fixed argument count
// The character after the name is taken as "(" whatever it is.
void ExpressionCompiler::parseCall(uint8_t instruction) {
    // Without arguments the parentheses are optional, so both X and X() push one value.
    const int count = OperationEntry(instruction)->argumentCount;
    if (count == 0) {
        if (scanner_.code() == '(') {
            scanner_.next();
            if (scanner_.code() != ')') {
                fail(kErrParenExpected);
                return;
            }
            scanner_.next();
        }
        emitPush(instruction);
        return;
    }
    if (++nesting_ > kMaxNesting) {
        fail(kErrNestingTooDeep);
        --nesting_;
        return;
    }
    scanner_.next();
    // After the last argument a `,` is consumed and the loop ends, so a trailing comma is allowed.
    // With two arguments, F(1,2,) compiles, F(1) fails with kErrMissingArguments, and F(1,2,3)
    // fails below with kErrParenExpected.
    for (int i = 1; i <= count && !failed(); ++i) {
        parseExpression();
        if (failed())
            break;
        if (scanner_.code() == ',') {
            scanner_.next();
        } else if (scanner_.code() == ')') {
            if (i < count)
                fail(kErrMissingArguments);
            break;
        } else {
            fail(kErrEndInArguments); // the expression level leaves only ",", ")" or the end here
        }
    }
    // This runs on every path, failure included, to pair with the increment above.
    --nesting_;
    if (failed())
        return;
    if (scanner_.code() != ')') {
        fail(kErrParenExpected);
        return;
    }
    scanner_.next();
    // The call consumes its `count` values and leaves one result in their place.
    emitOperation(instruction, count);
}

} // namespace rozpisky::expr
