// The expression language: syntax, operators, kinds, compile and run-time errors, the byte program.
#include "ExpressionTestSupport.h"

#include "printing/ExpressionBuiltins.h"
#include "printing/ExpressionErrors.h"
#include "printing/ExpressionMachine.h"
#include "printing/GlobalniPromenne.h"
#include "printing/TFunkceInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using rozpisky::TVyhodnocovac;
using rozpisky::test::Evaluate;
using rozpisky::test::Outcome;

namespace {

struct NumberCase {
    const char* expression;
    double expected;
};

// ^ groups from the left (2^3^2 is (2^3)^2 = 64), and a leading minus binds tighter than ^ (-2^2 =
// 4). Mixed kinds follow the left operand: 1+"a" stays the number 1, text read as a number counts
// as 0 (0="x" is true), and 10<"9" compares numbers while "10"<"9" compares texts. Equality is not
// exact: 0.1+0.2=0.3 is true and <> false, yet <= is false. Blanks may split operator words ("a n
// d").
TEST(ExpressionLanguage, OperatorsPrecedenceAndNumbers) {
    const NumberCase cases[] = {
        {"1+2*3", 7},          {"(1+2)*3", 9},        {"2^3^2", 64},         {"-2^2", 4},
        {"10/4", 2.5},         {"MOD(7,2)", 1},       {"MOD(-7,2)", -1},     {"7-2-1", 4},
        {"12/2/3", 2},         {"--3", 3},            {"-+3", -3},           {"+3", 3},
        {"1+\"a\"", 1},        {"10<\"9\"", 0},       {"\"10\"<\"9\"", 1},   {"0.1+0.2=0.3", 1},
        {"0.1+0.2<=0.3", 0},   {"0.1+0.2<>0.3", 0},   {"1<2", 1},            {"2<=2", 1},
        {"3>=4", 0},           {"3>2", 1},            {"\"a\"=\"a\"", 1},    {"\"a\"=\"A\"", 0},
        {"\"b\">\"a\"", 1},    {"\"a\"<>\"b\"", 1},   {"1=\"x\"", 0},        {"0=\"x\"", 1},
        {"1 AND 2", 1},        {"1 AND 0", 0},        {"0 OR 0.5", 1},       {"1 XOR 1", 0},
        {"1 XOR 0", 1},        {"1 a n d 1", 1},      {"1 or 0", 1},         {"!0", 1},
        {"!5", 0},             {"!!5", 1},            {"1<2 AND 3<4", 1},    {"1+1=2 OR 0", 1},
        {"2^0", 1},            {"0^5", 0},            {"(-2)^3", -8},        {"-2^3", -8},
        {"(-2)^2", 4},         {"4^0.5", 2},          {"2^-1", 0.5},         {"1.5E2", 150},
        {"1e2", 100},          {" 1 + 2 ", 3},        {"1\r\n+2", 3},        {"2.", 2},
        {"100000.00005=100000", 1}, {"100001.00005=100001", 1}, {"100001.0002=100001", 0}, {"50.00000002=50", 0}, {"TRUE", 1}, {"TRUE()", 1},
        {"true ( )", 1},       {"ABS(1,)", 1},        {"abs(-2)", 2},        {"ABS(-2)", 2},
        {"FALSE", 0},          {"ABS[-2)", 2},        {"ABS -3)", 3}, // any character opens the arguments
    };
    for (const auto& c : cases) {
        Outcome o = Evaluate(c.expression);
        SCOPED_TRACE(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 0) << o;
        EXPECT_NEAR(o.number, c.expected, 1e-9);
    }
}

struct TextCase {
    const char* expression;
    const char* expected;
};

// Text on the left makes + join texts ("a"+1 is "a1"), while & joins whatever its operands are,
// even two numbers. Either quote opens a literal, and the matching quote ends it.
TEST(ExpressionLanguage, TextsAndDynamicKinds) {
    const TextCase cases[] = {
        {"\"a\"+1", "a1"},
        {"\"a\"&1", "a1"},
        {"1&2", "12"},
        {"\"x\"+5", "x5"},
        {"'Ab c'", "Ab c"},            // literals keep case and blanks
        {"\"it's\"", "it's"},          // the other quote is an ordinary character
        {"'say \"hi\"'", "say \"hi\""},
        {"\"a\"+1/3", "a0.33333"},     // implicit number-to-text: width 20, trimmed
        {"\"\"+1.5", "1.5"},
        {"\"\"&2", "2"},
        {"\"\"&-0.000001", "0"},
        {"IF(1,\"a\",2)", "a"},
        {"\"Příliš\"&\"žluťoučký\"", "Přílišžluťoučký"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 2) << o;
        EXPECT_EQ(o.text, c.expected);
    }
}

struct ErrorCase {
    const char* expression;
    int error;
};

// Each text with the code Preloz must return. Several causes share one code. An unknown word
// between operands (ORR) gets a different code from a partial operator word (AN, XO). A literal
// may not carry a negative exponent (1E-5), though 1.5E2 is accepted, and a tab is not taken as a
// blank.
TEST(ExpressionLanguage, CompileErrors) {
    const ErrorCase cases[] = {
        {"", 3},            {"   ", 3},          {")", 3},            {"*2", 3},           {",1", 3},
        {"/2", 6},          {"7 MOD 2", 4},      {"1 2", 4},          {"1 B 2", 4},        {"1 AN 2", 4},
        {"1 ORR 2", 15},    {"1 XO 2", 4},       {"1!2", 4},          {"(1 2)", 4},        {"2*3 4", 5},
        {"2/3 \"a\"", 5},   {"2^3 4", 5},        {"1+", 6},           {"1+*2", 6},         {"1=<2", 6},
        {"(1", 7},          {"(1,2)", 7},        {"TRUE(1)", 7},      {"ABS(1,2)", 7},     {"ABS(1,", 7},
        {"1E-5", 8},        {"1.2.3", 8},        {"1E", 8},           {"1E999", 8},        {"+-1", 9},
        {"+!1", 9},         {"++1", 9},          {"1)", 10},          {"1,2", 10},         {"\"abc", 12},
        {"'abc\"", 12},     {"#", 14},           {"@  ", 14},         {"NOSUCH", 15},      {"dok.cislodokl", 15},
        {"LEFT(\"abc\",1", 16}, {"ABS(1", 16},   {"LEFT(\"abc\")", 17}, {"LEFT(\"abc\";1)", 4}, {"ABS(", 6},
        {"#X", 19},         {"@5", 19},          {"1+€", 6},          {"1 € 2", 4},        {"1\t+2", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        TVyhodnocovac e;
        EXPECT_EQ(e.Preloz(c.expression), c.error);
        EXPECT_TRUE(e.Program().empty()); // a failed compile leaves no program to run
    }
}

// Only a negative base with a fractional exponent is refused: 0-2^0.5 subtracts a valid root and
// succeeds, while (-8)^0.5 fails. MOD refuses 7.5 and 40000 with different codes.
TEST(ExpressionLanguage, RunTimeErrors) {
    const ErrorCase cases[] = {
        {"1/0", 25},          {"1/(1-1)", 25},      {"MOD(7,0)", 25},     {"(-8)^0.5", 38},   {"0-2^0.5", 0},
        {"(-2)^1001", 37},    {"10^1E31", 37},      {"1E300*1E300", 10},  {"10^400", 10},     {"MOD(7.5,2)", 23},
        {"MOD(40000,2)", 35}, {"ROUND(1,10)", 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        TVyhodnocovac e;
        ASSERT_EQ(e.Preloz(c.expression), 0);
        // Preset to 99 so that the 0 expected for 0-2^0.5 shows that Vyhodnot really wrote the
        // code.
        uint8_t error = 99;
        int kind = 0;
        e.Vyhodnot(error, kind);
        EXPECT_EQ(error, c.error);
    }
}

// The program is postfix: both operands are pushed before the operator, and the ABS call is one
// byte, its table number, placed after its argument. A number push is the instruction byte plus
// eight operand bytes. A text push is the byte, a four-byte little-endian length (2, 0, 0, 0) and
// the raw characters.
TEST(ExpressionLanguage, ProgramIsPostfixBytesWithLittleEndianOperands) {
    TVyhodnocovac e;
    ASSERT_EQ(e.Preloz("1+ABS(2)"), 0);
    std::vector<uint8_t> expected;
    auto pushNumber = [&](double v) {
        expected.push_back(rozpisky::kInstrPushNumber);
        uint8_t bytes[8];
        std::memcpy(bytes, &v, 8); // the build machine is little-endian, as the program format is
        expected.insert(expected.end(), bytes, bytes + 8);
    };
    pushNumber(1);
    pushNumber(2);
    expected.push_back(1); // ABS is the first entry of the table
    expected.push_back(rozpisky::kInstrPlus);
    EXPECT_EQ(e.Program(), expected);

    ASSERT_EQ(e.Preloz("'ab'"), 0);
    EXPECT_EQ(e.Program(), (std::vector<uint8_t>{rozpisky::kInstrPushText, 2, 0, 0, 0, 'a', 'b'}));
}

TEST(ExpressionLanguage, OperationTableOrderSynonymsAndTwins) {
    // FindFunction returns a 1-based table position, so entry i sits at table[i - 1], and 0 means
    // not found. GETVAR, IF and the plus instruction each have a twin right after them with the
    // same operation but result kind 2 instead of 0. The loop below checks that each of the first
    // kFunctionCount entries has a builtin.
    const auto& table = rozpisky::OperationTable();
    ASSERT_EQ(table.size(), 87u);
    EXPECT_EQ(rozpisky::FindFunction("ABS"), 1);
    EXPECT_EQ(rozpisky::FindFunction("YEAR"), 66);
    EXPECT_EQ(rozpisky::FindFunction("NOSUCH"), 0);
    EXPECT_EQ(rozpisky::FindFunction("abs"), 0); // the compiler upper-cases before the lookup
    const std::pair<const char*, const char*> synonyms[] = {
        {"CHAR", "CHR"}, {"CODE", "ORD"}, {"DATEVALUE", "DV"}, {"LEN", "LENGTH"}, {"VAL", "VALUE"}};
    // Synonyms may sit at different positions in the table but must share one operation.
    for (auto [a, b] : synonyms)
        EXPECT_EQ(table[rozpisky::FindFunction(a) - 1].operation, table[rozpisky::FindFunction(b) - 1].operation)
            << a;
    for (const char* twin : {"GETVAR", "IF"}) {
        int i = rozpisky::FindFunction(twin);
        EXPECT_EQ(table[i - 1].resultKind, 0) << twin;
        EXPECT_EQ(table[i].resultKind, 2) << twin;
        EXPECT_EQ(table[i].operation, table[i - 1].operation) << twin;
    }
    EXPECT_EQ(table[rozpisky::kInstrPlus - 1].resultKind, 0);
    EXPECT_EQ(table[rozpisky::kInstrPlus].resultKind, 2);
    for (int i = 0; i < rozpisky::kFunctionCount; ++i) // every named entry has its function
        EXPECT_NE(rozpisky::expr::FindBuiltin(table[i].operation), nullptr) << table[i].name;
    // Argument counts include 0 for functions written without brackets, such as NOW and FALSE.
    const std::map<std::string, int> counts = {{"DATE", 3}, {"FALSE", 0}, {"REPLACE", 4}, {"STRFLAGS", 3},
                                               {"SETVAR", 2}, {"NOW", 0}, {"MID", 3}, {"STRW", 1}};
    for (const auto& [name, count] : counts)
        EXPECT_EQ(table[rozpisky::FindFunction(name) - 1].argumentCount, count) << name;
}

// A data-bound evaluator in miniature: knows DOK.CISLODOKL (number), DOK.JMENO (text), NOVALUE (no value)
// and the empty name (a page number).
class FieldEvaluator : public TVyhodnocovac {
public:
    // Every name handed to NajdiPromennou, in order, so the test can see which lookups happened.
    std::vector<std::string> asked;
    // Returns a nonzero handle for a known name and 0 for an unknown one. The compile reports an
    // unknown name as code 15, or 19 when it follows # or @.
    int32_t NajdiPromennou(const std::string& name) override {
        asked.push_back(name);
        if (name == "DOK.CISLODOKL")
            return 7;
        if (name == "DOK.JMENO")
            return 8;
        if (name == "NOVALUE")
            return 9;
        if (name.empty())
            return 10;
        return 0;
    }
    // Sets kind and the result for a handle. Returning false, as handle 9 does, makes the
    // evaluation fail with code 20.
    bool DejPromennou(int32_t handle, int& kind) override {
        switch (handle) {
        case 7: kind = 0; NastavVysledekCislo(1234); return true;
        case 8: kind = 2; NastavVysledekText("Novák"); return true;
        case 10: kind = 0; NastavVysledekCislo(3); return true;
        default: kind = 2; return false;
        }
    }
};

// Names reach NajdiPromennou upper-cased and without the # or @ prefix, one lookup per reference:
// the four references across the first two evaluations give four entries.
TEST(ExpressionLanguage, VariablesResolveThroughTheVirtualOperations) {
    FieldEvaluator e;
    Outcome o = Evaluate(e, "dok.cislodokl+1");
    ASSERT_EQ(o.error, 0) << o;
    EXPECT_EQ(o.number, 1235);
    o = Evaluate(e, "DOK.CisloDokl & '/' & #dok.jmeno & @DOK.JMENO");
    ASSERT_EQ(o.error, 0) << o;
    EXPECT_EQ(o.text, "1234/NovákNovák");
    EXPECT_EQ(e.asked, (std::vector<std::string>{"DOK.CISLODOKL", "DOK.CISLODOKL", "DOK.JMENO", "DOK.JMENO"}));
    o = Evaluate(e, "#+1"); // a sign followed by no name character: the empty name
    ASSERT_EQ(o.error, 0) << o;
    EXPECT_EQ(o.number, 4);
    EXPECT_EQ(Evaluate(e, "NOVALUE").error, 20);
    EXPECT_EQ(Evaluate(e, "#NOVALUE").error, 20);
    EXPECT_EQ(Evaluate(e, "DOK.XYZ").error, 15);
    EXPECT_EQ(Evaluate(e, "#DOK.XYZ").error, 19);
    EXPECT_EQ(Evaluate(e, "ABS").error, 6); // a function name is never asked for as a variable
}

// Vyhodnot overwrites both outputs on each run: error preset to 1 and kind preset to 5 come back
// as 0 and 0, twice from one compile. After a failed compile no program remains, and kind comes
// back 2 even though 0 was passed in.
TEST(ExpressionLanguage, ProgramMayRunMoreThanOnceAndResultKindIsPresetToText) {
    TVyhodnocovac e;
    ASSERT_EQ(e.Preloz("2*3"), 0);
    for (int i = 0; i < 2; ++i) {
        uint8_t error = 1;
        int kind = 5;
        e.Vyhodnot(error, kind);
        EXPECT_EQ(error, 0);
        EXPECT_EQ(kind, 0);
        EXPECT_EQ(e.VysledekCislo(), 6);
    }
    ASSERT_NE(e.Preloz("1+"), 0);
    uint8_t error = 0;
    int kind = 0;
    e.Vyhodnot(error, kind);
    EXPECT_EQ(error, 26); // no program after a failed compile
    EXPECT_EQ(kind, 2);
}

TEST(ExpressionLanguage, BuffersAreNeverOverrun) {
    // 2048-byte program: 200 text constants of 5+3 bytes each plus the joins exceed it.
    std::string longProgram = "'abc'";
    for (int i = 0; i < 250; ++i)
        longProgram += "&'abc'";
    EXPECT_EQ(Evaluate(longProgram).error, rozpisky::expr::kErrProgramTooLong);
    // 128 stack slots: a right-leaning chain keeps every left operand on the stack.
    auto chain = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "1+(";
        s += "1";
        s += std::string(static_cast<size_t>(n), ')');
        return s;
    };
    // chain(127) holds 128 ones, all summed to 128; one level more overflows the 128 stack slots.
    Outcome fits = Evaluate(chain(127));
    ASSERT_EQ(fits.error, 0) << fits;
    EXPECT_EQ(fits.number, 128);
    EXPECT_EQ(Evaluate(chain(128)).error, rozpisky::expr::kErrStackTooDeep);
    // Nesting without stack growth is bounded by the recursion guard.
    EXPECT_EQ(Evaluate(std::string(500, '(') + "1" + std::string(500, ')')).error,
              rozpisky::expr::kErrNestingTooDeep);
    // A run of 500 signs nests like 500 brackets and hits the same guard, while 150 brackets stay
    // below it.
    EXPECT_EQ(Evaluate(std::string(500, '-') + "1").error, rozpisky::expr::kErrNestingTooDeep);
    Outcome nested = Evaluate(std::string(150, '(') + "1" + std::string(150, ')'));
    EXPECT_EQ(nested.error, 0) << nested;
}

TEST(ExpressionLanguage, TextsCannotGrowWithoutBound) {
    // Each step doubles a variable's text; the machine refuses a text result above 1 MiB.
    std::string doubling = "SETVAR(\"A\",SETLEFT(\"\",32767))";
    // Ten joins, each doubling A. The doubled text passes the limit, so the whole evaluation fails
    // with kErrTextTooLong.
    for (int i = 0; i < 10; ++i)
        doubling += "&SETVAR(\"A\",GETVAR(\"A\")&GETVAR(\"A\"))";
    EXPECT_EQ(Evaluate(doubling).error, rozpisky::expr::kErrTextTooLong);
    rozpisky::ZrusGlobalniPromenne();
}

TEST(ExpressionLanguage, MachineRefusesMalformedPrograms) {
    TVyhodnocovac owner;
    // Each run gets a new ExpressionMachine on the same owner, so no state carries over between
    // cases; the returned code is compared as an int.
    auto run = [&](std::vector<uint8_t> program) {
        rozpisky::expr::ExpressionMachine machine(owner);
        rozpisky::expr::ExpressionValue result;
        return int(machine.run(program, result));
    };
    // Nine bytes: the number-push instruction and its eight operand bytes. Run alone, it leaves
    // exactly one value, the only well-formed program here.
    const uint8_t one[] = {rozpisky::kInstrPushNumber, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    std::vector<uint8_t> number(one, one + sizeof one);
    EXPECT_EQ(run({}), 26);                      // nothing left on the stack
    EXPECT_EQ(run({0}), 27);                     // byte outside the table
    EXPECT_EQ(run({88}), 27);
    EXPECT_EQ(run({rozpisky::kInstrPushNumber, 1, 2}), 27); // operand cut short
    // The text length operand claims nine characters, but only one follows.
    EXPECT_EQ(run({rozpisky::kInstrPushText, 9, 0, 0, 0, 'a'}), 27);
    std::vector<uint8_t> plus = number;
    plus.push_back(rozpisky::kInstrPlus);
    EXPECT_EQ(run(plus), 29);                    // an argument missing
    std::vector<uint8_t> two = number;
    two.insert(two.end(), number.begin(), number.end());
    EXPECT_EQ(run(two), 26);                     // two values left
    EXPECT_EQ(run(number), 0);
}

} // namespace
