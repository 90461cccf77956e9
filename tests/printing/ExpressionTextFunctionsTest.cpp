// Built-in functions on texts: cutting and padding to receipt columns, searching, case, escaping.
#include "ExpressionTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using rozpisky::test::Evaluate;
using rozpisky::test::Outcome;

namespace {

// Pairs an expression with the text it must give.
struct TextCase {
    const char* expression;
    std::string expected;
};

// A failing ASSERT returns only from this helper, so the rest of the list is skipped while the
// calling test goes on.
void expectTexts(std::initializer_list<TextCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 2) << o;
        EXPECT_EQ(o.text, c.expected);
    }
}

struct NumberCase {
    const char* expression;
    double expected;
};

// Same as expectTexts, but the result must be a number (kind 0), compared within a few units in
// the last place.
void expectNumbers(std::initializer_list<NumberCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        Outcome o = Evaluate(c.expression);
        ASSERT_EQ(o.error, 0) << o;
        ASSERT_EQ(o.kind, 0) << o;
        EXPECT_DOUBLE_EQ(o.number, c.expected);
    }
}

// Lengths count characters, not UTF-8 bytes: LEFT("žluť",3) keeps three letters. MID and REPLACE
// count from 1 and treat a start of 0 as 1. USING stops at 255 columns, while SETLEFT pads to the
// full 300. SETCENTER puts the odd space on the right (5 columns for "ab" gives one space left and
// two right). ENUMSTR counts '/'-separated fields from 0, and an empty field gives "".
TEST(ExpressionTextFunctions, CuttingAndPadding) {
    expectTexts({
        {"LEFT(\"abc\",5)", "abc"},
        {"LEFT(\"abc\",2)", "ab"},
        {"LEFT(\"abc\",0)", ""},
        {"LEFT(\"žluť\",3)", "žlu"},
        {"RIGHT(\"abc\",2)", "bc"},
        {"RIGHT(\"abc\",9)", "abc"},
        {"RIGHT(\"kůň\",2)", "ůň"},
        {"MID(\"abcdef\",2,3)", "bcd"},
        {"MID(\"abcdef\",0,2)", "ab"},
        {"MID(\"abcdef\",5,9)", "ef"},
        {"MID(\"abc\",4,1)", ""},
        {"USING(\"ab\",4)", "ab  "},
        {"USING(\"  abcdef\",4)", "  ab"},
        {"USING(\"a\",300)", "a" + std::string(254, ' ')},
        {"SETLEFT(\"  ab\",4)", "ab  "},
        {"SETLEFT(\"abcdef\",3)", "abc"},
        {"SETLEFT(\"a\",300)", "a" + std::string(299, ' ')},
        {"SETRIGHT(\"ab  \",4)", "  ab"},
        {"SETRIGHT(\"abcdef\",3)", "def"},
        {"SETRIGHT(\"Počet MJ  Cena/MJ %DPH Celkem s DPH\",28)", "J  Cena/MJ %DPH Celkem s DPH"},
        {"SETCENTER(\" ab \",6)", "  ab  "},
        {"SETCENTER(\"ab\",5)", " ab  "},
        {"SETCENTER(\"abcdef\",3)", "abc"},
        {"SETCENTER(\"čř\",4)", " čř "},
        {"DELALL(\" \t a b \r\n\")", "a b"},
        {"DELLEFT(\"  a \")", "a "},
        {"DELRIGHT(\"  a \")", "  a"},
        {"TRIM(\"  a   b  \")", "a b"},
        {"TRIM(\"a \t b\")", "a \t b"}, // only the space character is touched
        {"REPEAT(\"ab\",3)", "ababab"},
        {"REPEAT(\"-\",300)", std::string(255, '-')},
        {"REPEAT(\"abcd\",100)", [] { std::string s; for (int i = 0; i < 64; ++i) s += "abcd"; return s; }()},
        {"REPEAT(\"\",5)", ""},
        {"ENUMSTR(\"a/b/c\",1)", "b"},
        {"ENUMSTR(\"a/b/c\",0)", "a"},
        {"ENUMSTR(\"a/b/c\",2)", "c"},
        {"ENUMSTR(\"a/b/c\",3)", ""},
        {"ENUMSTR(\"a//c\",1)", ""},
        {"REPLACE(\"abcdef\",2,3,\"X\")", "aXef"},
        {"REPLACE(\"abcdef\",0,1,\"X\")", "Xbcdef"},
        {"REPLACE(\"abc\",3,1,\"X\")", "abcX"}, // a start not below the length appends
        {"REPLACE(\"abc\",9,1,\"X\")", "abcX"},
        {"CONV(\"abc\",852)", "abc"},
    });
}

// POS gives 1-based character positions ("ť" in "žluť" is 4) and 0 when the text is absent or
// empty; POSUP ignores case. CODE("") gives 32. LEN of 12.5 measures its text "12.5".
TEST(ExpressionTextFunctions, SearchingCaseAndCodes) {
    expectNumbers({
        {"FIND(\"b\",\"abcb\",3)", 2},
        {"FIND(\"b\",\"abcb\",2)", 1},
        {"FIND(\"b\",\"abcb\",0)", 2},
        {"FIND(\"b\",\"abcb\",5)", 0},
        {"FIND(\"x\",\"abcb\",1)", 0},
        {"POS(\"c\",\"abc\")", 3},
        {"POS(\"ť\",\"žluť\")", 4},
        {"POS(\"C\",\"abc\")", 0},
        {"POS(\"\",\"abc\")", 0},
        {"POSUP(\"C\",\"abc\")", 3},
        {"POSUP(\"Ř\",\"dař\")", 3},
        {"LEN(\"žluťoučký\")", 9},
        {"LENGTH(\"\")", 0},
        {"LEN(12.5)", 4},
        {"CODE(\"\")", 32},
        {"CODE(\"A\")", 65},
        {"ORD(\"č\")", 0x10D},
        {"CODE(CHAR(200))", 200},
    });
    // CHR(256+65) gives "A", the code taken modulo 256. STRW writes the low byte first (258 gives
    // 02 01). TEXT2XML writes single bytes 169 to 177 as numeric references.
    expectTexts({
        {"UPPER(\"žluťoučký kůň\")", "ŽLUŤOUČKÝ KŮŇ"},
        {"LOWER(\"ŽLUŤOUČKÝ Kůň\")", "žluťoučký kůň"},
        {"PROPER(\"jAN nOVÁK  ml.\")", "Jan Novák  Ml."},
        {"PROPER(\"čapek\")", "Čapek"},
        {"CHAR(27)&\"E\"", "\x1b" "E"},
        {"CHR(256+65)", "A"},
        {"CHAR(0)", std::string(1, '\0')},
        {"STRW(258)", "\x02\x01"},
        {"STRW(65535)", "\xff\xff"},
        {"STRW(0.4)", std::string(2, '\0')},
        {"TEXT2XML('<a href=\"x\">R&D</a>')&TEXT2XML(\"'\")", "&lt;a href=&quot;x&quot;&gt;R&amp;D&lt;/a&gt;&apos;"},
        {"TEXT2XML(CHAR(169)&CHAR(174)&CHAR(176)&CHAR(177))", "&#169;&#174;&#176;&#177;"},
        {"TEXT2XML(\"© ± °\")", "© ± °"},   // multi-byte characters are kept
        {"TEXT2XML(\"&amp;\")", "&amp;amp;"}, // replacements are not examined again
    });
}

// Pairs an expression with the error code it must give; 0 means it must succeed.
struct ErrorCase {
    const char* expression;
    int error;
};

TEST(ExpressionTextFunctions, IntegerArgumentsAreChecked) {
    const ErrorCase cases[] = {
        {"LEFT(\"abc\",-1)", 31},   {"LEFT(\"abc\",1.5)", 23},  {"LEFT(\"abc\",40000)", 35},
        {"LEFT(\"abc\",-40000)", 35}, {"LEFT(\"abc\",32767)", 0}, {"LEFT(\"abc\",32768)", 35},
        {"LEFT(\"abc\",\"x\")", 0},  {"MID(\"abc\",1,-1)", 31},  {"CHAR(-1)", 31},
        {"CONV(\"a\",-1)", 31},      {"STRW(65536)", 35},       {"STRW(-1)", 35},
        {"REPEAT(\"a\",0.5)", 23},   {"LEFT(\"abc\",0.1*30)", 0}, // integral within the tolerance
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(Evaluate(c.expression).error, c.error);
    }
    Outcome tolerant = Evaluate("LEFT(\"abcdef\",0.1*30)");
    EXPECT_EQ(tolerant.text, "abc");
}

} // namespace
