// Built-in functions on numbers, truth values and named variables, with the variable table itself.
#include "ExpressionTestSupport.h"

#include "printing/GlobalniPromenne.h"
#include "printing/TVariableList.h"

#include <gtest/gtest.h>

#include <string>

using rozpisky::test::Evaluate;
using rozpisky::test::Outcome;

namespace {

// Pairs an expression with the number it must give; the check is EXPECT_DOUBLE_EQ, which allows a
// few units in the last place, so 1.23457 is matched exactly and not within a tolerance.
struct NumberCase {
    const char* expression;
    double expected;
};

// Each case must compile, evaluate without error and give a number (kind 0). ROUND(-2.5,0) = -3
// shows rounding half away from zero, and ROUND(1250,-2) = 1300 shows that negative places round
// to hundreds. MOD takes the sign of the first operand. IF treats text and 1e-13 as false. VAL
// accepts space and no-break-space thousands separators and a decimal comma, returns 0 for
// unparsable text, and rounds to five decimals.
TEST(ExpressionNumberFunctions, Results) {
    const NumberCase cases[] = {
        {"ROUND(2.345,2)", 2.35},   {"ROUND(-2.5,0)", -3},      {"ROUND(2.5,0)", 3},       {"ROUND(-2.4,0)", -2},
        {"ROUND(1234.5,-2)", 1200}, {"ROUND(1250,-2)", 1300},   {"ROUND(1.005,2)", 1.01},  {"ROUND(0,9)", 0},
        {"MOD(7,2)", 1},            {"MOD(-7,2)", -1},          {"MOD(7,-2)", 1},          {"MOD(6,3)", 0},
        {"ABS(-2.5)", 2.5},         {"ABS(\"x\")", 0},          {"INT(2.7)", 2},           {"INT(-2.7)", -2},
        {"IF(0,\"x\",2)", 2},       {"IF(0.0000000000001,1,2)", 2}, {"IF(\"yes\",1,2)", 2}, {"IF(-1,1,2)", 1},
        {"ISNUMBER(1)", 1},         {"ISNUMBER(\"1\")", 0},     {"TRUE+TRUE", 2},          {"FALSE()", 0},
        {"MASKAND(6,3)", 2},        {"MASKAND(-1,5)", 5},       {"MASKAND(3000000000,1)", 0},
        {"MASKAND(2147483647,-2147483648)", 0}, {"MASKAND(5.6,4)", 4},
        {"MASKOR(4,1)", 5},         {"MASKOR(-1,2)", 2},        {"MASKOR(2147483648,1)", 1},
        {"VAL(\"1 234,5\")", 1234.5}, {"VAL(\"abc\")", 0},      {"VAL(\"\")", 0},          {"VALUE(\"-1.5e2\")", -150},
        {"VAL(\"+3\")", 3},         {"VAL(\"1,5,5\")", 0},      {"VAL(\"1.234567\")", 1.23457}, {"VAL(\"-1.234565\")", -1.23457},
        {"VAL(\"1\xc2\xa0" "000\")", 1000}, {"VAL(\"1e400\")", 0}, {"VAL(\".5\")", 0.5},     {"VAL(\"5.\")", 5},
        {"VAL(\"1e\")", 0},         {"VAL(12)", 12},            {"VAL(\"1e300\")", 1e300},
    };
    // ASSERT_EQ returns from the whole test, so the first case giving an error or a text leaves
    // the remaining cases unchecked; SCOPED_TRACE names that case in the failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 0) << o;
        EXPECT_DOUBLE_EQ(o.number, c.expected);
    }
}

// Only the error code is compared here. ROUND(1,10) and ROUND(1,-10) share code 34, and a
// fractional argument gives 23 for both ROUND and MOD.
TEST(ExpressionNumberFunctions, ErrorsAndKinds) {
    const std::pair<const char*, int> errors[] = {
        {"ROUND(1,10)", 34}, {"ROUND(1,-10)", 34}, {"ROUND(1,0.5)", 23}, {"MOD(7,0)", 25}, {"MOD(1.5,1)", 23},
        {"MOD(-40000,1)", 35},
    };
    for (auto [expression, error] : errors)
        EXPECT_EQ(Evaluate(expression).error, error) << expression;
    // IF returns the chosen branch with its own kind, so a true condition picking "x" gives a text
    // even though the other branch is a number.
    Outcome text = Evaluate("IF(1,\"x\",2)");
    EXPECT_EQ(text.kind, 2);
    EXPECT_EQ(text.text, "x");
    Outcome twin = Evaluate("IF2(1,2.5,\"x\")"); // the text twin called by name gives its value as text
    EXPECT_EQ(twin.kind, 2);
    EXPECT_EQ(twin.text, "2.5");
    // RAND cannot be seeded from an expression, so fifty draws are checked only for lying in [0,
    // 1).
    for (int i = 0; i < 50; ++i) {
        Outcome r = Evaluate("RAND");
        ASSERT_EQ(r.error, 0);
        EXPECT_GE(r.number, 0);
        EXPECT_LT(r.number, 1);
    }
}

// The variable table is global to the process, so it is cleared before and after each test;
// otherwise SETVAR values would leak into other tests.
class GlobalVariables : public ::testing::Test {
protected:
    void SetUp() override { rozpisky::ZrusGlobalniPromenne(); }
    void TearDown() override { rozpisky::ZrusGlobalniPromenne(); }
};

TEST_F(GlobalVariables, SetVarAndGetVarShareTheTableAcrossExpressions) {
    // SetUp has just cleared the table, so no table exists until the first SETVAR creates it.
    EXPECT_EQ(rozpisky::GlobalniPromenne(), nullptr);
    Outcome none = Evaluate("GETVAR(\"NONE\")"); // no table yet
    EXPECT_EQ(none.kind, 0);
    EXPECT_EQ(none.number, 0);

    // SETVAR returns an empty text rather than the stored value.
    Outcome set = Evaluate("SETVAR(\"A\",5)");
    ASSERT_EQ(set.error, 0);
    EXPECT_EQ(set.kind, 2);
    EXPECT_EQ(set.text, "");
    ASSERT_NE(rozpisky::GlobalniPromenne(), nullptr);
    // Lookup ignores case: "a" finds the "A" set above, and an unknown name reads as the number 0.
    Outcome got = Evaluate("GETVAR(\"a\")");
    EXPECT_EQ(got.kind, 0);
    EXPECT_EQ(got.number, 5);
    EXPECT_EQ(Evaluate("GETVAR(\"NONE\")").number, 0);

    // The second SETVAR reads A (5) during the same evaluation, so N becomes 6 and GETVAR("n")*2
    // below gives 12. "JMÉNO" finding "jméno" shows that case folding covers accented letters.
    Evaluate("SETVAR(\"jméno\",\"Novák\")&SETVAR(\"N\",GETVAR(\"A\")+1)");
    Outcome text = Evaluate("GETVAR(\"JMÉNO\")");
    EXPECT_EQ(text.kind, 2);
    EXPECT_EQ(text.text, "Novák");
    EXPECT_EQ(Evaluate("GETVAR(\"n\")*2").number, 12);
    EXPECT_EQ(Evaluate("GETVAR2(\"A\")").text, "5"); // the text twin by name: the value as text

    Evaluate("SETVAR(\"A\",\"now text\")"); // a variable changes kind with its value
    EXPECT_EQ(Evaluate("GETVAR(\"A\")").text, "now text");

    rozpisky::ZrusGlobalniPromenne(); // as a report does when it is created or destroyed
    EXPECT_EQ(Evaluate("GETVAR(\"A\")").number, 0);
}

// Setting "CENA" after "Cena" updates the same entry, so the count stays 2 and the name takes the
// latest spelling. A number keeps a text form rewritten on each set ("20", then "0.1"). The
// earlier pointer stays usable after the update, and a text variable reads as the number 0.
TEST(VariableList, FindsCaseInsensitivelyAndKeepsBothRepresentations) {
    rozpisky::TVariableList list;
    EXPECT_EQ(list.Najdi("x"), nullptr);
    list.NastavCislo("Cena", 1.5);
    list.NastavText("popis", "Pivo");
    list.NastavCislo("CENA", 20);
    ASSERT_EQ(list.Pocet(), 2u);
    rozpisky::TVariable* cena = list.Najdi("cena");
    ASSERT_NE(cena, nullptr);
    EXPECT_EQ(cena->Jmeno(), "CENA");
    EXPECT_EQ(cena->Druh(), 0);
    EXPECT_EQ(cena->Cislo(), 20);
    EXPECT_EQ(cena->Text(), "20");
    list.NastavCislo("cena", 0.1);
    EXPECT_EQ(cena->Text(), "0.1");
    rozpisky::TVariable* popis = list.Najdi("POPIS");
    ASSERT_NE(popis, nullptr);
    EXPECT_EQ(popis->Druh(), 2);
    EXPECT_EQ(popis->Text(), "Pivo");
    EXPECT_EQ(popis->Cislo(), 0);
}

} // namespace
