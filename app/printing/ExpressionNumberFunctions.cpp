// Built-in functions on numbers, truth values and the named variables: ABS FALSE GETVAR IF INT ISNUMBER
// MASKAND MASKOR MOD RAND ROUND SETVAR TRUE VAL.
#include "ExpressionBuiltins.h"
#include "ExpressionErrors.h"
#include "ExpressionMachine.h"
#include "ExpressionNumberText.h"
#include "GlobalniPromenne.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

namespace rozpisky::expr {

namespace {

void fnAbs(ExpressionMachine& m) {
    m.setNumber(std::fabs(m.argNumber(1)));
}
void fnFalse(ExpressionMachine& m) {
    m.setNumber(0);
}
void fnTrue(ExpressionMachine& m) {
    m.setNumber(1);
}
void fnInt(ExpressionMachine& m) {
    m.setNumber(std::trunc(m.argNumber(1)));
}
void fnIsNumber(ExpressionMachine& m) {
    m.setNumber(m.argRaw(1).kind == kKindText ? 0 : 1);
}

// IF(condition, a, b): a when the condition is not ~0, else b, with the chosen value's own kind.
void fnIf(ExpressionMachine& m) {
    double condition = m.argNumber(1);
    const ExpressionValue& chosen = m.argRaw(TolerantEqual(condition, 0) ? 3 : 2);
    if (chosen.kind == kKindText)
        m.setText(chosen.text);
    else
        m.setNumber(chosen.number);
}

// The rounded 32-bit value of x when low <= x <= high, else 0.
int64_t maskOperand(double x, double low) {
    if (!(x >= low && x <= 2147483647.0))
        return 0;
    int64_t r = std::llround(x);
    return (r < static_cast<int64_t>(low) || r > 2147483647) ? 0 : r;
}

void fnMaskAnd(ExpressionMachine& m) {
    auto a = static_cast<int32_t>(maskOperand(m.argNumber(1), -2147483648.0));
    auto b = static_cast<int32_t>(maskOperand(m.argNumber(2), -2147483648.0));
    m.setNumber(static_cast<double>(a & b));
}

void fnMaskOr(ExpressionMachine& m) {
    auto a = static_cast<int32_t>(maskOperand(m.argNumber(1), 0));
    auto b = static_cast<int32_t>(maskOperand(m.argNumber(2), 0));
    m.setNumber(static_cast<double>(a | b));
}

// MOD(a, b) = a - Int(a / b) * b, the sign of a.
void fnMod(ExpressionMachine& m) {
    int a = m.argInteger(1, false);
    int b = m.argInteger(2, false);
    if (m.failed())
        return;
    if (b == 0) {
        m.fail(kErrDivisionByZero);
        return;
    }
    m.setNumber(a % b);
}

void fnRand(ExpressionMachine& m) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::uniform_real_distribution<double> distribution(0.0, 1.0);
    m.setNumber(distribution(generator));
}

// ROUND(x, d), d in -9..9: half away from zero at the d-th decimal (the 0.5000001 absorbs binary error).
void fnRound(ExpressionMachine& m) {
    double x = m.argNumber(1);
    int d = m.argInteger(2, false);
    if (m.failed())
        return;
    if (d < -9 || d > 9) {
        m.fail(kErrRoundDecimals);
        return;
    }
    double scale = std::pow(10.0, d);
    double scaled = x * scale;
    m.setNumber((x > 0 ? std::trunc(scaled + 0.5000001) : std::trunc(scaled - 0.5)) / scale);
}

void fnGetVar(ExpressionMachine& m) {
    std::string name = m.argText(1);
    TVariableList* table = GlobalniPromenne();
    TVariable* v = table ? table->Najdi(name) : nullptr;
    if (v && v->Druh() == kKindText)
        m.setText(v->Text());
    else
        m.setNumber(v ? v->Cislo() : 0);
}

void fnSetVar(ExpressionMachine& m) {
    std::string name = m.argText(1);
    const ExpressionValue& value = m.argRaw(2);
    if (m.failed())
        return;
    if (value.kind == kKindText)
        ZajistiGlobalniPromenne().NastavText(name, value.text);
    else
        ZajistiGlobalniPromenne().NastavCislo(name, value.number);
    m.setText({});
}

// Standard decimal syntax: optional sign, digits with at most one ".", optional exponent. False otherwise.
bool readDecimal(const std::string& s, double& out) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != s.size())
        return false;
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

// VAL(s): spaces and no-break spaces removed, the first "," read as ".", rounded to 5 decimals; 0 when the
// text is no number.
void fnVal(ExpressionMachine& m) {
    const std::string in = m.argText(1);
    std::string s;
    bool comma = false;
    for (size_t i = 0; i < in.size(); ++i) {
        auto c = static_cast<unsigned char>(in[i]);
        if (c == ' ' || c == 0xA0)
            continue;
        if (c == 0xC2 && i + 1 < in.size() && static_cast<unsigned char>(in[i + 1]) == 0xA0) {
            ++i;
            continue;
        }
        if (c == ',' && !comma) {
            comma = true;
            s += '.';
            continue;
        }
        s += static_cast<char>(c);
    }
    if (s.empty())
        s.assign(1, '0');
    double x;
    if (!readDecimal(s, x)) {
        m.setNumber(0);
        return;
    }
    double scaled = x * 100000;
    if (std::fabs(scaled) < 9007199254740992.0) // beyond 2^53 the value has no decimals left to round
        x = (x >= 0 ? std::trunc(scaled + 0.50000001) : std::trunc(scaled - 0.50000001)) / 100000;
    m.setNumber(x);
}

} // namespace

BuiltinFunction FindNumberFunction(OpId operation) {
    switch (operation) {
    case OpId::Abs:
        return fnAbs;
    case OpId::False:
        return fnFalse;
    case OpId::GetVar:
        return fnGetVar;
    case OpId::If:
        return fnIf;
    case OpId::Int:
        return fnInt;
    case OpId::IsNumber:
        return fnIsNumber;
    case OpId::MaskAnd:
        return fnMaskAnd;
    case OpId::MaskOr:
        return fnMaskOr;
    case OpId::Mod:
        return fnMod;
    case OpId::Rand:
        return fnRand;
    case OpId::Round:
        return fnRound;
    case OpId::SetVar:
        return fnSetVar;
    case OpId::True:
        return fnTrue;
    case OpId::Val:
        return fnVal;
    default:
        return nullptr;
    }
}

} // namespace rozpisky::expr
