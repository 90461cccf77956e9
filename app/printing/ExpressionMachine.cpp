// The stack machine of the expression evaluator: instruction loop, argument access and the operators.
#include "ExpressionMachine.h"

#include "ExpressionBuiltins.h"
#include "ExpressionErrors.h"
#include "ExpressionNumberText.h"
#include "TVyhodnocovac.h"

#include <cmath>
#include <cstring>
#include <exception>

namespace rozpisky::expr {

namespace {

// Returned by argRaw for a missing argument; being static, the returned reference stays valid.
const ExpressionValue kNoValue{};

// Operands are stored little-endian, whatever the byte order of the host.
uint64_t readLittleEndian(const uint8_t* p, size_t n) {
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// Any non-zero value, NaN included, counts as true.
bool truth(double v) {
    return v != 0;
}

} // namespace

ExpressionMachine::ExpressionMachine(TVyhodnocovac& evaluator) : evaluator_(evaluator) {}

const ExpressionFormats& ExpressionMachine::formats() const {
    return evaluator_.Formaty();
}

std::string ExpressionMachine::numberText(double v, int width) const {
    return NumberToText(v, width, formats().decimalSeparator);
}

// Only the first error is kept; later calls leave it unchanged.
void ExpressionMachine::fail(uint8_t code) {
    if (error_ == 0)
        error_ = code;
}

// Slot 0 is never used. The arguments are the top argumentCount_ slots, so with sp_ = 4 and three
// arguments, argument 1 is slot 1 and argument 3 is slot 3. A result of 0 marks failure for the
// callers.
int ExpressionMachine::slot(int i) {
    int s = sp_ - argumentCount_ + i - 1;
    if (s < 1 || s >= sp_) {
        fail(kErrArgumentMissing);
        return 0;
    }
    return s;
}

double ExpressionMachine::argNumber(int i) {
    int s = slot(i);
    // A text argument read as a number gives 0 without an error.
    if (s == 0 || stack_[s].kind == kKindText)
        return 0;
    return stack_[s].number;
}

std::string ExpressionMachine::argText(int i) {
    int s = slot(i);
    if (s == 0)
        return {};
    if (stack_[s].kind == kKindText)
        return stack_[s].text;
    return NumberToTrimmedText(stack_[s].number, formats().decimalSeparator);
}

// The value must be tolerantly equal to its rounding, so 2.5 fails with error 23. It must also be
// below 32768 in magnitude and, when asked, not negative. Each failure returns 0.
int ExpressionMachine::argInteger(int i, bool nonNegative) {
    double x = argNumber(i);
    if (failed())
        return 0;
    double r = std::round(x);
    if (!std::isfinite(x) || !TolerantEqual(x, r)) {
        fail(kErrNotIntegral);
        return 0;
    }
    if (std::fabs(r) >= 32768) {
        fail(kErrIntegerTooLarge);
        return 0;
    }
    if (nonNegative && r < 0) {
        fail(kErrNegative);
        return 0;
    }
    return static_cast<int>(r);
}

const ExpressionValue& ExpressionMachine::argRaw(int i) {
    int s = slot(i);
    return s == 0 ? kNoValue : stack_[s];
}

// produced_ holds the current operation's result until execute converts and stores it.
void ExpressionMachine::setNumber(double v) {
    produced_.kind = kKindNumber;
    produced_.number = v;
    produced_.text.clear();
}

void ExpressionMachine::setText(std::string t) {
    produced_.kind = kKindText;
    produced_.number = 0;
    produced_.text = std::move(t);
}

void ExpressionMachine::push(ExpressionValue value) {
    // The stack has kStackSlots + 1 entries with slot 0 unused, so sp_ may reach kStackSlots
    // before a push is refused.
    if (sp_ > TVyhodnocovac::kStackSlots) {
        fail(kErrStackTooDeep);
        return;
    }
    stack_[sp_++] = std::move(value);
}

uint8_t ExpressionMachine::run(const std::vector<uint8_t>& program, ExpressionValue& result) {
    error_ = 0;
    // Each run starts with a fresh stack, and sp_ starts at 1 because slot 0 is never used.
    stack_.assign(TVyhodnocovac::kStackSlots + 1, ExpressionValue{});
    sp_ = 1;
    try {
        size_t pc = 0;
        while (pc < program.size() && !failed()) {
            const uint8_t instruction = program[pc++];
            const TFunkceInfo* entry = OperationEntry(instruction);
            if (!entry) {
                fail(kErrUnknownOperation);
                break;
            }
            // Reads n operand bytes after the instruction; an operand cut short by the end of the
            // program is reported as error 27.
            auto operand = [&](size_t n) -> const uint8_t* {
                if (program.size() - pc < n) {
                    fail(kErrUnknownOperation);
                    return nullptr;
                }
                const uint8_t* p = program.data() + pc;
                pc += n;
                return p;
            };
            switch (entry->operation) {
            case OpId::PushVariable: {
                const uint8_t* p = operand(4);
                if (!p)
                    break;
                // The four bytes are read as a signed 32-bit variable handle.
                auto handle = static_cast<int32_t>(static_cast<uint32_t>(readLittleEndian(p, 4)));
                int kind = kKindText;
                if (!evaluator_.DejPromennou(handle, kind)) {
                    fail(kErrNoValue);
                    break;
                }
                if (kind == kKindText)
                    push({kKindText, 0, evaluator_.VysledekText()});
                else
                    push({kKindNumber, evaluator_.VysledekCislo(), {}});
                break;
            }
            case OpId::PushNumber: {
                const uint8_t* p = operand(8);
                if (!p)
                    break;
                uint64_t bits = readLittleEndian(p, 8);
                double v;
                std::memcpy(&v, &bits, sizeof v);
                push({kKindNumber, v, {}});
                break;
            }
            case OpId::PushText: {
                const uint8_t* p = operand(4);
                if (!p)
                    break;
                // A text literal is a 4-byte length followed by that many bytes.
                auto length = static_cast<size_t>(readLittleEndian(p, 4));
                const uint8_t* bytes = operand(length);
                if (!bytes)
                    break;
                push({kKindText, 0, std::string(reinterpret_cast<const char*>(bytes), length)});
                break;
            }
            default:
                execute(instruction);
                break;
            }
        }
    } catch (const std::exception&) {
        fail(kErrTrailing); // an exception while running (invalid date, no time, out of memory)
    }
    // A complete program leaves exactly one value, in slot 1, so sp_ must be 2.
    if (!failed() && sp_ != 2)
        fail(kErrStackNotOne);
    if (!failed())
        result = std::move(stack_[1]);
    // The stack memory is released after every run.
    stack_.clear();
    stack_.shrink_to_fit();
    return error_;
}

// Runs one function or operator: its arguments are the top argumentCount slots, which are replaced by the
// result stored with the entry's result kind (after the switch to the text twin, see below).
void ExpressionMachine::execute(uint8_t instruction) {
    const TFunkceInfo& entry = *OperationEntry(instruction);
    argumentCount_ = entry.argumentCount;
    // Fewer values on the stack than the entry's argument count.
    if (sp_ - 1 < argumentCount_) {
        fail(kErrArgumentMissing);
        return;
    }
    // Cleared so nothing from the previous operation can be stored by mistake.
    produced_ = ExpressionValue{};
    // Priority 10 marks built-in functions; every other entry is an operator.
    if (entry.priority == 10) {
        BuiltinFunction function = FindBuiltin(entry.operation);
        if (!function) {
            fail(kErrUnknownOperation);
            return;
        }
        function(*this);
    } else {
        runOperator(entry.operation);
    }
    if (failed())
        return;
    // "+", IF and GETVAR decide their kind at run time: a text result is stored by the next entry, the twin.
    const TFunkceInfo* store = &entry;
    const bool dynamic =
        entry.operation == OpId::Plus || entry.operation == OpId::If || entry.operation == OpId::GetVar;
    // The text twin is the entry right after the numeric one; "a" + 1 produces text under Plus and
    // is stored by the twin.
    if (dynamic && entry.resultKind == kKindNumber && produced_.kind == kKindText)
        store = OperationEntry(static_cast<uint8_t>(instruction + 1));
    ExpressionValue value;
    if (store->resultKind == kKindNumber) {
        value.kind = kKindNumber;
        // A text produced where a number is stored becomes 0. Infinity or NaN then fails.
        value.number = produced_.kind == kKindNumber ? produced_.number : 0;
        if (!std::isfinite(value.number)) {
            fail(kErrTrailing); // a floating-point fault
            return;
        }
    } else {
        value.kind = kKindText;
        // A number produced where a text is stored is converted with the decimal separator.
        value.text = produced_.kind == kKindText ? std::move(produced_.text)
                                                 : NumberToTrimmedText(produced_.number, formats().decimalSeparator);
        if (value.text.size() > kMaxTextBytes) {
            fail(kErrTextTooLong);
            return;
        }
    }
    // The arguments are dropped and the result takes the first argument's slot, so the depth falls
    // by argumentCount_ - 1.
    sp_ -= argumentCount_;
    push(std::move(value));
}

void ExpressionMachine::runOperator(OpId op) {
    switch (op) {
    case OpId::Plus: {
        // The first argument decides: "a" + 1 gives "a1", while 1 + "a" gives 1, since a text read
        // as a number is 0.
        const ExpressionValue& a = argRaw(1);
        if (a.kind == kKindText)
            setText(a.text + argText(2));
        else
            setNumber(a.number + argNumber(2));
        break;
    }
    case OpId::Minus:
        setNumber(argNumber(1) - argNumber(2));
        break;
    case OpId::Multiply:
        setNumber(argNumber(1) * argNumber(2));
        break;
    case OpId::Divide: {
        double b = argNumber(2);
        // Only an exact zero divisor fails.
        if (b == 0)
            fail(kErrDivisionByZero);
        else
            setNumber(argNumber(1) / b);
        break;
    }
    case OpId::Power: {
        double a = argNumber(1);
        double b = argNumber(2);
        // Any base to a tolerantly zero exponent is 1, 0 ^ 0 included. A tolerantly zero base
        // returns the base.
        if (TolerantEqual(b, 0)) {
            setNumber(1);
        } else if (TolerantEqual(a, 0)) {
            setNumber(a);
        } else if (a <= 0 && b != std::trunc(b)) {
            fail(kErrPowerNegativeBase);
        } else {
            // t is the natural logarithm of the result's magnitude; an absurdly large t is refused
            // before pow runs.
            double t = b * std::log(std::fabs(a));
            if (std::fabs(t) > 1E30) {
                fail(kErrPowerTooLarge);
            } else if (a > 0) {
                setNumber(std::pow(a, b));
            } else if (std::fabs(b) > 1000) {
                fail(kErrPowerTooLarge);
            } else {
                double r = std::pow(-a, b);
                // Here b is an integer, so the sign comes from its parity: (-2) ^ 3 gives -(2 ^ 3)
                // = -8.
                setNumber(std::fmod(std::trunc(b), 2) != 0 ? -r : r);
            }
        }
        break;
    }
    case OpId::Negate:
        setNumber(-argNumber(1));
        break;
    case OpId::Join:
        setText(argText(1) + argText(2));
        break;
    case OpId::LessEqual:
    case OpId::Less:
    case OpId::GreaterEqual:
    case OpId::Greater:
    case OpId::Equal:
    case OpId::NotEqual: {
        const ExpressionValue& a = argRaw(1);
        int order; // <0, 0, >0
        bool equal;
        if (a.kind == kKindText) {
            // Texts compare byte by byte with std::string::compare; only the sign of the result is
            // used.
            int c = a.text.compare(argText(2));
            order = c;
            equal = c == 0;
        } else {
            double b = argNumber(2);
            order = a.number < b ? -1 : (a.number > b ? 1 : 0);
            // = and <> use tolerant equality, but <, <=, > and >= use the exact order. So two
            // nearly equal numbers can test equal and also less.
            equal = TolerantEqual(a.number, b);
        }
        bool r = false;
        switch (op) {
        case OpId::LessEqual:
            r = order <= 0;
            break;
        case OpId::Less:
            r = order < 0;
            break;
        case OpId::GreaterEqual:
            r = order >= 0;
            break;
        case OpId::Greater:
            r = order > 0;
            break;
        case OpId::Equal:
            r = equal;
            break;
        default:
            r = !equal;
            break;
        }
        setNumber(r ? 1 : 0);
        break;
    }
    case OpId::Or:
        setNumber(truth(argNumber(1)) || truth(argNumber(2)) ? 1 : 0);
        break;
    case OpId::And:
        setNumber(truth(argNumber(1)) && truth(argNumber(2)) ? 1 : 0);
        break;
    case OpId::Xor:
        setNumber(truth(argNumber(1)) != truth(argNumber(2)) ? 1 : 0);
        break;
    case OpId::Not:
        // Only an exact zero is false here, so NOT of NaN is 0.
        setNumber(argNumber(1) == 0 ? 1 : 0);
        break;
    default:
        fail(kErrUnknownOperation);
        break;
    }
}

} // namespace rozpisky::expr
