// Tests of the dBase expression language: the filter and key texts the tables use, Str(), text comparison,
// precedence, compile and run-time errors, and the order of index keys.
#include "store/dbf/Expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace rozpisky::dbf {

// Lets gtest print a Value as its kind name followed by the quoted text, .T./.F., or the number,
// so a failing EXPECT_EQ shows both sides. It sits in rozpisky::dbf so argument-dependent lookup
// finds it.
void PrintTo(const Value& v, std::ostream* os) {
    *os << kindName(v.kind) << '(';
    switch (v.kind) {
    case Value::Kind::Text:
        *os << '"' << v.text << '"';
        break;
    case Value::Kind::Logical:
        *os << (v.logical ? ".T." : ".F.");
        break;
    default:
        *os << v.number;
    }
    *os << ')';
}

namespace {

// One record over a field list, looked up by name without regard to letter case.
class FakeRecord : public FieldSource {
public:
    // The values are chosen so that the document key filter, the table filters and the index keys
    // below all hold for a default record.
    FakeRecord() {
        add(FieldDef::integer("Poradi", 6), Value::ofNumber(17));
        add(FieldDef::integer("ID", 6), Value::ofNumber(17));
        add(FieldDef::integer("AdresaID", 6), Value::ofNumber(5));
        add(FieldDef::integer("GUIDDOKLAD", 6), Value::ofNumber(17));
        add(FieldDef::integer("Rok", 4), Value::ofNumber(2015));
        add(FieldDef::integer("CisloDokl", 10), Value::ofNumber(1234));
        add(FieldDef::integer("Prijem", 2), Value::ofNumber(0));
        add(FieldDef::integer("Sklad", 5), Value::ofNumber(2));
        add(FieldDef::integer("TypDokladu", 3), Value::ofNumber(1));
        add(FieldDef::integer("IDFirmy", 6), Value::ofNumber(1));
        add(FieldDef::text("Kod", 32), Value::ofText("X"));
        add(FieldDef::decimal("Cena", 12, 2), Value::ofNumber(12.5));
        add(FieldDef::logical("Uzavren"), Value::ofLogical(false));
        add(FieldDef::date("Datum"), Value::ofDate(42064)); // 1 March 2015
        add(FieldDef::memo("Poznamka"), Value::ofText("memo"));
    }

    // Looks the field up through fieldIndex, so letter case does not matter. An unknown name gives
    // -1, which becomes a huge size_t, and at() then throws std::out_of_range.
    void set(std::string_view name, Value v) { values_.at(static_cast<std::size_t>(fieldIndex(name))) = std::move(v); }

    // Folds each byte with std::tolower, so only ASCII letters match across case. The first
    // matching definition wins, and -1 means no field has that name.
    int fieldIndex(std::string_view name) const override {
        for (std::size_t i = 0; i < defs_.size(); ++i)
            if (std::equal(name.begin(), name.end(), defs_[i].name.begin(), defs_[i].name.end(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                return static_cast<int>(i);
        return -1;
    }
    FieldType fieldType(int i) const override { return defs_.at(static_cast<std::size_t>(i)).type; }
    int fieldWidth(int i) const override { return defs_.at(static_cast<std::size_t>(i)).width; }
    int fieldDecimals(int i) const override { return defs_.at(static_cast<std::size_t>(i)).decimals; }
    // Returns whatever set() stored, which may be of another kind than the field's declared type;
    // evaluation has to detect that.
    Value fieldValue(int i) const override { return values_.at(static_cast<std::size_t>(i)); }

private:
    void add(FieldDef def, Value v) {
        defs_.push_back(std::move(def));
        values_.push_back(std::move(v));
    }

    std::vector<FieldDef> defs_;
    std::vector<Value> values_;
};

// Compiles against the record's field list and evaluates on the same record. holds() goes through
// test(), which requires a Logical result.
Value eval(std::string_view text, const FakeRecord& record = FakeRecord()) {
    return Expression::compile(text, record).evaluate(record);
}

bool holds(std::string_view text, const FakeRecord& record = FakeRecord()) {
    return Expression::compile(text, record).test(record);
}

const char* const documentKeyFilter =
    "(CisloDokl = 1234) and (Rok = 2015) and (TypDokladu = 1) and (Sklad = 2) and (Prijem = 0)";

TEST(DbfExpression, DocumentKeyFilterSelectsOnlyRowsWithAllFiveKeyValues) {
    FakeRecord row;
    EXPECT_TRUE(holds(documentKeyFilter, row));
    // Each entry changes one key field to a value the filter rejects, showing that every one of
    // the five conditions matters on its own.
    const struct {
        const char* field;
        double other;
    } differing[] = {{"CisloDokl", 1235}, {"Rok", 2014}, {"TypDokladu", 997}, {"Sklad", 0}, {"Prijem", 1}};
    for (const auto& d : differing) {
        FakeRecord other;
        other.set(d.field, Value::ofNumber(d.other));
        EXPECT_FALSE(holds(documentKeyFilter, other)) << d.field;
    }
}

TEST(DbfExpression, FilterTextsOfTheTables) {
    struct Case {
        const char* filter;
        const char* field; // changed before the test, or nullptr
        Value value;
        bool expected;
    };
    // Text equality depends on letter case and content: x, XY and empty text all fail against X,
    // and XY fails against an X field. Accented text in quotes matches the same text in the field.
    // GUIDDOKLAD =17 needs no blank before the number. A Logical field alone works as a filter.
    const Case cases[] = {
        {"ID = 17", nullptr, {}, true},
        {"ID = 17", "ID", Value::ofNumber(170), false},
        {"AdresaID = 5", nullptr, {}, true},
        {"AdresaID = 5", "AdresaID", Value::ofNumber(-1), false},
        {"AdresaID = -1", "AdresaID", Value::ofNumber(-1), true},
        {"(AdresaID = 5) and (Kod = \"X\")", nullptr, {}, true},
        {"(AdresaID = 5) and (Kod = \"X\")", "Kod", Value::ofText("XY"), false},
        {"(AdresaID = 5) and (Kod = \"X\")", "Kod", Value::ofText("x"), false},
        {"(AdresaID = 5) and (Kod = \"X\")", "Kod", Value::ofText(""), false},
        {"(AdresaID = 5) and (Kod = \"XY\")", "Kod", Value::ofText("X"), false},
        {"(AdresaID = 6) and (Kod = \"X\")", nullptr, {}, false},
        {"(AdresaID = 5) and (Kod = \"Přepravka 0,5\")", "Kod", Value::ofText("Přepravka 0,5"), true},
        {"GUIDDOKLAD =17", nullptr, {}, true},
        {"GUIDDOKLAD =17", "GUIDDOKLAD", Value::ofNumber(171), false},
        {"GUIDDOKLAD =17", "GUIDDOKLAD", Value::ofNumber(1), false},
        {"CisloDokl = 1234", nullptr, {}, true},
        {"Uzavren", nullptr, {}, false},
        {"not Uzavren", nullptr, {}, true},
        {"Uzavren = .F.", nullptr, {}, true},
    };
    for (const Case& c : cases) {
        FakeRecord record;
        if (c.field)
            record.set(c.field, c.value);
        EXPECT_EQ(holds(c.filter, record), c.expected)
            << c.filter << (c.field ? " with another " : "") << (c.field ? c.field : "");
    }
}

TEST(DbfExpression, IndexKeyExpressionsOfTheTables) {
    FakeRecord record; // IDFirmy 1, Poradi 17, GUIDDOKLAD 17, Kod "X"
    // Str() without a width pads to ten characters, so 1 becomes nine blanks and 1. Numeric parts
    // of a text key then line up and sort by value.
    EXPECT_EQ(eval("Str(IDFirmy)+';'+Str(Poradi)", record), Value::ofText("         1;        17"));
    EXPECT_EQ(eval("Poradi", record), Value::ofNumber(17));
    EXPECT_EQ(eval("Str(IDFirmy)+';'+Str(Poradi)+';'+Kod", record), Value::ofText("         1;        17;X"));
    EXPECT_EQ(eval("Str(Poradi)+';'+Kod", record), Value::ofText("        17;X"));
    EXPECT_EQ(eval("Kod", record), Value::ofText("X"));
    EXPECT_EQ(eval("Str(GUIDDOKLAD)+';'+Str(Poradi)", record), Value::ofText("        17;        17"));
}

TEST(DbfExpression, CompositeKeySortsByCompanyThenOrderThenCode) {
    struct Row {
        double company;
        double order;
        const char* code;
    };
    // Padding puts company 2 before 10 even though '1' precedes '2' as text. Within company 2,
    // order 4 comes before 30, and codes A and b compare without regard to case, so the rows sort
    // as 4, 2, 3, 1, 0.
    const std::vector<Row> rows = {{10, 1, "A"}, {2, 30, "b"}, {2, 4, "C"}, {2, 30, "A"}, {0, 500, "Z"}};
    FakeRecord schema;
    const Expression key = Expression::compile("Str(IDFirmy)+';'+Str(Poradi)+';'+Kod", schema);
    std::vector<std::pair<Value, std::size_t>> keys;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        FakeRecord r;
        r.set("IDFirmy", Value::ofNumber(rows[i].company));
        r.set("Poradi", Value::ofNumber(rows[i].order));
        r.set("Kod", Value::ofText(rows[i].code));
        keys.emplace_back(key.evaluate(r), i);
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return compareKeys(a.first, b.first) < 0; });
    std::vector<std::size_t> order;
    for (const auto& k : keys)
        order.push_back(k.second);
    EXPECT_EQ(order, (std::vector<std::size_t>{4, 2, 3, 1, 0}));
}

TEST(DbfExpression, StrWidthsRoundingAndNegatives) {
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"Str(5)", "         5"},
        {"Str(0)", "         0"},
        {"Str(-5)", "        -5"},
        {"Str(2.5)", "         3"},
        {"Str(-2.5)", "        -3"},
        {"Str(2.4)", "         2"},
        {"Str(.5)", "         1"},
        {"Str(-0.4)", "         0"},
        {"Str(1234567890)", "1234567890"},
        {"Str(-123456789)", "-123456789"},
        {"Str(-1234567890)", "**********"},
        {"Str(12345678901)", "**********"},
        {"Str(7, 1)", "7"},
        {"Str(17, 3)", " 17"},
        {"Str(999.5, 3)", "***"},
        {"Str(3.14159, 8, 2)", "    3.14"},
        {"Str(1.25, 5, 1)", "  1.3"},
        {"Str(-1.25, 5, 1)", " -1.3"},
        {"Str(-0.001, 6, 2)", "  0.00"},
        {"Str(123.456, 5, 2)", "123.5"},
        {"Str(123.456, 3, 2)", "123"},
        {"Str(1234.5, 3, 1)", "***"},
        {"Str(Cena, 12, 2)", "       12.50"},
        {"Str(-Cena)", "       -13"},
    };
    // Str rounds half away from zero (2.5 gives 3, -2.5 gives -3), and a value rounding to zero
    // shows no minus. If the number does not fit, decimals are dropped first: 123.456 in width 5
    // with 2 decimals gives 123.5, and in width 3 gives 123. If it still does not fit, the whole
    // width fills with asterisks, as for -1234567890 in ten characters.
    for (const auto& c : cases)
        EXPECT_EQ(eval(c.expression), Value::ofText(c.expected)) << c.expression;
}

TEST(DbfExpression, StrOutOfRangeWidthOrDecimalsFailsWhenEvaluated) {
    // These compile, because the arguments are checked only when evaluated. The error then points
    // at position 1, where Str begins, and names Str() in its text.
    for (const char* text : {"Str(1, 0)", "Str(1, 256)", "Str(1, -3)", "Str(1, 5, -1)", "Str(1, 5, 21)"}) {
        FakeRecord record;
        const Expression e = Expression::compile(text, record);
        try {
            e.evaluate(record);
            ADD_FAILURE() << text << " evaluated";
        } catch (const ExpressionError& error) {
            EXPECT_EQ(error.position(), 1u) << text;
            EXPECT_NE(std::string(error.what()).find("Str()"), std::string::npos) << error.what();
        }
    }
}

TEST(DbfExpression, TextComparisonIsExactOnTextsWithoutTrailingBlanks) {
    const struct {
        const char* expression;
        bool expected;
    } cases[] = {
        {"Kod = 'X'", true},
        {"Kod = 'X   '", true},
        {"'X  ' = Kod", true},
        {"Kod = 'x'", false},
        {"Kod = ''", false},
        {"'' = ''", true},
        {"'XY' = 'X'", false},
        {"'X' = 'XY'", false},
        {"Kod <> 'Y'", true},
        {"Kod # 'X'", false},
        {"'A' < 'B'", true},
        {"'a' > 'B'", true},
        {"'AB' > 'A'", true},
        {"'A ' >= 'A'", true},
        {"'A' <= 'A '", true},
        {"' A' < 'A'", true},
        {"Kod = \"X\"", true},
        {"'say \"hi\"' = \"say \" + '\"hi\"'", true},
        {"Upper('přepravka') = 'PŘEPRAVKA'", true},
        {"Trim('ab  ') + 'c' = 'abc'", true},
        {"RTrim(' ab ') = ' ab'", true},
        {"Upper(Kod) + Kod = 'XX'", true},
    };
    // = ignores trailing blanks on either side but not leading ones or letter case, so ' A' sorts
    // below 'A'. # and <> both mean not equal. Either quote mark opens a text, and the other kind
    // is an ordinary character inside it.
    for (const auto& c : cases)
        EXPECT_EQ(holds(c.expression), c.expected) << c.expression;
}

TEST(DbfExpression, NumbersDatesAndFunctions) {
    const struct {
        const char* expression;
        bool expected;
    } cases[] = {
        {"1 < 2", true},
        {"2 <= 2", true},
        {"2 >= 3", false},
        {"-1 < 0", true},
        {"Cena > 12.49", true},
        {"Cena = 12.5", true},
        {"0.1 + 0.2 = 0.3", false}, // exact double comparison
        {"10 - 2 - 3 = 5", true},   // left associative
        {"- 2 + 5 = 3", true},
        {"-(2 + 5) = -7", true},
        {"--3 = 3", true},
        {"Val(' 12.5x') = 12.5", true},
        {"Val('-.5') = -0.5", true},
        {"Val('abc') = 0", true},
        {"Val('+7') = 7", true},
        {"Dtos(Datum) = '20150301'", true},
        {"Dtos(Datum + 1) = '20150302'", true},
        {"Dtos(Datum - 29) = '20150131'", true},
        {"Datum - (Datum - 3) = 3", true},
        {"Datum > Datum - 1", true},
        {"Datum = 1 + Datum", false},
    };
    // Numbers compare as doubles, so 0.1 + 0.2 is not 0.3. Val reads a leading number and ignores
    // the rest, giving 0 when there is none. Dates are day counts: 1 March minus 29 days crosses
    // the 28-day February to 31 January, and two dates subtract to a number of days.
    for (const auto& c : cases)
        EXPECT_EQ(holds(c.expression), c.expected) << c.expression;
}

TEST(DbfExpression, NumeralsBeyondADouble) {
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string huge = std::string(400, '9');
    // A literal too small for a double reads as 0 and compiles, though a literal too large fails
    // to compile. Val accepts both, and the huge value overflows Str's ten characters into
    // asterisks.
    EXPECT_TRUE(holds(tiny + " = 0"));
    EXPECT_TRUE(holds("Val('" + tiny + "') = 0"));
    EXPECT_TRUE(holds("Val('-" + huge + "') < -" + std::string(300, '9')));
    EXPECT_EQ(eval("Str(Val('" + huge + "'))"), Value::ofText("**********"));
}

TEST(DbfExpression, PrecedenceOfNotAndOr) {
    const struct {
        const char* expression;
        bool expected;
    } cases[] = {
        {"not .F. and .F.", false},      // (not F) and F
        {"not 1 = 2", true},             // not (1 = 2)
        {".T. or .F. and .F.", true},    // T or (F and F)
        {".F. and .F. or .T.", true},    // (F and F) or T
        {"not .T. or .T.", true},        // (not T) or T
        {"(.T. or .F.) and .F.", false}, // parentheses first
        {"not (.T. and .F.)", true},
        {"not not .T.", true},
        {"NOT .t. .OR. .Y.", true}, // dotted forms and letter case
        {".n. .AND. .T.", false},
        {"1 = 1 AnD 2 = 2 oR 1 = 2", true},
        {"(cisloDOKL = 1234).and.(ROK = 2015)", true},
        {"STR(rok) = '      2015'", true},
    };
    // not binds looser than comparison but tighter than and, and and binds tighter than or. The
    // dotted forms and mixed letter case in operators, logical constants, fields and functions all
    // parse the same way.
    for (const auto& c : cases)
        EXPECT_EQ(holds(c.expression), c.expected) << c.expression;
}

// Positions count from 1 and point at the token at fault. For Kod = 1 that is the '=' at 5, and
// for an open text the quote at 7. When the text ends too early the position is one past its end,
// so eight characters of (Rok = 1 give 9. A second comparison in a row is rejected.
TEST(DbfExpression, CompileErrorsNameThePosition) {
    const struct {
        std::string text;
        std::size_t position;
        const char* message;
    } cases[] = {
        {"Kodd = 'X'", 1, "unknown field \"Kodd\""},
        {"(Rok = 2015) and (Kodd = 'X')", 19, "unknown field \"Kodd\""},
        {"(Rok = 1", 9, "expected ')' to close '(' at position 1, found end of text"},
        {"((Rok = 1)", 11, "expected ')' to close '(' at position 1"},
        {"Rok = 1)", 8, "unexpected ')'"},
        {"Kod = \"X", 7, "text not terminated"},
        {"Kod = 'X\"", 7, "text not terminated"},
        {"Kod = 1", 5, "cannot compare a Text with a Number"},
        {"Datum = 1", 7, "cannot compare a Date with a Number"},
        {"Uzavren < .T.", 9, "logical values can only be compared with = and <>"},
        {"Rok + 'a'", 5, "cannot add a Text to a Number"},
        {"'a' - 'b'", 5, "cannot subtract a Text from a Text"},
        {"Rok and .T.", 1, "'and' needs a Logical, not a Number"},
        {".T. or Kod", 8, "'or' needs a Logical, not a Text"},
        {"not Kod", 5, "'not' needs a Logical, not a Text"},
        {"-Kod", 2, "sign '-' needs a Number, not a Text"},
        {"Foo(1)", 1, "unknown function \"Foo\""},
        {"Str('a')", 5, "argument 1 of Str() needs a Number, not a Text"},
        {"Str(1, 2, 3, 4)", 14, "Str() takes at most 3 arguments"},
        {"Upper()", 1, "Upper() needs at least 1 argument"},
        {"Upper('a', 'b')", 12, "Upper() takes at most 1 argument"},
        {"", 1, "expected a value, found end of text"},
        {"Rok = = 1", 7, "expected a value, found '='"},
        {"Rok = 1 = .T.", 9, "unexpected '='"},
        {"Rok @ 1", 5, "unexpected character '@'"},
        {"Rok = 1 \x01", 9, "unexpected byte 0x01"},
        {"Rok .x. 1", 5, "unknown operator .x."},
        {"Rok = 1.", 8, "unexpected character '.'"},
        {"Poznamka = 'a'", 1, "memo field \"Poznamka\" cannot be used in an expression"},
        {"Rok = " + std::string(400, '9'), 7, "out of range"},
    };
    FakeRecord schema;
    for (const auto& c : cases) {
        try {
            Expression::compile(c.text, schema);
            ADD_FAILURE() << c.text << " compiled";
        } catch (const ExpressionError& error) {
            EXPECT_EQ(error.position(), c.position) << c.text << ": " << error.what();
            EXPECT_NE(error.detail().find(c.message), std::string::npos) << c.text << ": " << error.what();
            // what() puts the position and the whole quoted text in front of the detail, so both
            // parts are checked.
            const std::string expectedStart =
                "Expression error at position " + std::to_string(c.position) + " in \"" + c.text + "\": ";
            EXPECT_EQ(std::string(error.what()).substr(0, expectedStart.size()), expectedStart);
        }
    }
}

// Parentheses, signs, not and function arguments all count toward one nesting limit of 200 levels.
// Depth 150 still evaluates. Deeper input becomes an ExpressionError at compile time rather than a
// crash, whichever construct builds the depth.
TEST(DbfExpression, DeepNestingIsAnErrorNotACrash) {
    FakeRecord schema;
    const auto nested = [](int levels) { return std::string(levels, '(') + "1" + std::string(levels, ')') + " = 1"; };
    EXPECT_TRUE(holds(nested(150)));
    for (const std::string& text : {nested(100000), std::string(100000, '-') + "1",
                                    [] {
                                        std::string s;
                                        for (int i = 0; i < 100000; ++i)
                                            s += "not ";
                                        return s + ".T.";
                                    }(),
                                    "Str(" + nested(300) + ")"}) {
        try {
            Expression::compile(text, schema);
            ADD_FAILURE() << "nesting compiled: " << text.substr(0, 20);
        } catch (const ExpressionError& error) {
            EXPECT_NE(error.detail().find("nested deeper than 200 levels"), std::string::npos) << error.what();
        }
    }
}

TEST(DbfExpression, LongFlatChainsNeedNoNesting) {
    std::string sum = "1";
    std::string filter = "Rok = 2015";
    // Twenty thousand operators side by side stay at one level, so none of them counts toward the
    // nesting limit; 1 followed by 20000 '+1' gives 20001.
    for (int i = 0; i < 20000; ++i) {
        sum += "+1";
        filter += " and Rok = 2015";
    }
    EXPECT_EQ(eval(sum), Value::ofNumber(20001));
    EXPECT_TRUE(holds(filter));
}

TEST(DbfExpression, ResultKindAndFilterUse) {
    FakeRecord record;
    // The result kind is known after compiling, and a Date plus a Number stays a Date. text()
    // returns the source as given. A non-Logical result is rejected only when test() is called.
    EXPECT_EQ(Expression::compile("Rok", record).resultKind(), Value::Kind::Number);
    EXPECT_EQ(Expression::compile("Kod + 'a'", record).resultKind(), Value::Kind::Text);
    EXPECT_EQ(Expression::compile("Datum + 1", record).resultKind(), Value::Kind::Date);
    EXPECT_EQ(Expression::compile("Rok = 1", record).resultKind(), Value::Kind::Logical);
    EXPECT_EQ(Expression::compile("Rok = 1", record).text(), "Rok = 1");
    try {
        Expression::compile("Str(Rok)", record).test(record);
        ADD_FAILURE() << "a Text expression was used as a filter";
    } catch (const ExpressionError& error) {
        EXPECT_NE(error.detail().find("must be a Logical expression, not a Text"), std::string::npos);
    }
}

TEST(DbfExpression, FieldOfAnotherKindThanItsTypeFailsWhenEvaluated) {
    FakeRecord record;
    // Kinds are checked against the field types when compiling. When the record later gives a
    // Number for the Text field Kod, evaluate fails at position 19, where Kod stands.
    const Expression e = Expression::compile("(Rok = 2015) and (Kod = 'X')", record);
    record.set("Kod", Value::ofNumber(1));
    try {
        e.evaluate(record);
        ADD_FAILURE() << "evaluated";
    } catch (const ExpressionError& error) {
        EXPECT_EQ(error.position(), 19u);
        EXPECT_NE(error.detail().find("gave a Number instead of a Text"), std::string::npos) << error.what();
    }
}

// Texts order without regard to case, Czech accented letters included, and otherwise by code
// point, so z comes before č. Texts compare as if padded with blanks, so a tab sorts below
// nothing. NaN sorts below every number and equals itself. Dates compare by whole day, false comes
// before true, and a Text comes before a Number.
TEST(DbfExpression, KeyOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        Value a;
        Value b;
        int sign;
    } cases[] = {
        {Value::ofText("abc"), Value::ofText("ABC"), 0},
        {Value::ofText("a"), Value::ofText("B"), -1},
        {Value::ofText("B"), Value::ofText("a"), 1},
        {Value::ofText("Čep"), Value::ofText("čEP"), 0},
        {Value::ofText("ŽÁDOST"), Value::ofText("žádost"), 0},
        {Value::ofText("ňůř"), Value::ofText("ŇŮŘ"), 0},
        {Value::ofText("z"), Value::ofText("č"), -1}, // by code point, not by Czech alphabet
        {Value::ofText("A"), Value::ofText("A  "), 0},
        {Value::ofText("A"), Value::ofText("A!"), -1},
        {Value::ofText("A\t"), Value::ofText("A"), -1}, // as if padded with blanks
        {Value::ofText(""), Value::ofText(" "), 0},
        {Value::ofText("a\xff"), Value::ofText("a\xfe"), 1}, // malformed bytes still order
        {Value::ofNumber(2), Value::ofNumber(10), -1},
        {Value::ofNumber(-1), Value::ofNumber(0), -1},
        {Value::ofNumber(3), Value::ofNumber(3), 0},
        {Value::ofNumber(nan), Value::ofNumber(-1e300), -1},
        {Value::ofNumber(nan), Value::ofNumber(nan), 0},
        {Value::ofDate(42064.2), Value::ofDate(42064.9), 0},
        {Value::ofDate(42064.9), Value::ofDate(42065.0), -1},
        {Value::ofLogical(false), Value::ofLogical(true), -1},
        {Value::ofLogical(true), Value::ofLogical(true), 0},
        {Value::ofText("9"), Value::ofNumber(1), -1},
    };
    for (const auto& c : cases) {
        const int forward = compareKeys(c.a, c.b);
        const int backward = compareKeys(c.b, c.a);
        // Only the sign of compareKeys is fixed, so it is reduced to -1, 0 or 1. Swapping the
        // operands must flip the sign, which checks that the order is consistent both ways.
        EXPECT_EQ((forward > 0) - (forward < 0), c.sign)
            << testing::PrintToString(c.a) << " vs " << testing::PrintToString(c.b);
        EXPECT_EQ((backward > 0) - (backward < 0), -c.sign) << "reversed";
    }
}

TEST(DbfExpression, UpperCaseKeepsWhatItDoesNotKnow) {
    // Upper-cases ASCII and the Czech accented letters. ß, digits, punctuation and a malformed
    // byte are left as they are.
    EXPECT_EQ(upperCase("příliš žluťoučký kůň ďábelské ódy"), "PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ĎÁBELSKÉ ÓDY");
    EXPECT_EQ(upperCase("ß 1;x\xff"), "ß 1;X\xff");
}

} // namespace
} // namespace rozpisky::dbf
