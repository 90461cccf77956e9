// The report's evaluator: report values by name, numbered texts, and data values passed through.
#include "TemplateTestSupport.h"

#include "printing/TPrintVyhodnocovac.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct NameCase {
    const char* expression;
    uint8_t error;
    int kind;
    double number;
    std::string text;
};

TEST(TPrintVyhodnocovac, ResolvesReportValuesBeforeData) {
    FakeData data;
    SestavaVolby volby;
    volby.delkaRadku = 32;
    TSestava report(volby);
    report.NastavVyhodnocovac(&data, false);
    report.ZpracujSablonu({".SET 7 = \"seven\"", "x", "y"}); // now on line 3 of page 1

    const NameCase cases[] = {
        {"#", 14, 2, 0, ""},  // a sign at the end of the text
        {"#+0", 0, 0, 1, ""}, // the empty name: the page number
        {"@*2", 0, 0, 2, ""},
        {"line", 0, 0, 3, ""},
        {"MAX_LINE", 0, 0, 64, ""},
        {"LineWidth", 0, 0, 32, ""},
        {"#7", 0, 2, 0, "seven"},
        {"@007", 0, 2, 0, "seven"}, // digits read as an integer
        {"#8", 0, 2, 0, ""},        // never set: the empty text
        {"#254", 19, 2, 0, ""},     // past the last numbered text: asked of the data, unknown
        {"#0", 19, 2, 0, ""},
        {"DOK.JMENO", 0, 2, 0, "Novák"},
        {"dok.cislo", 0, 0, 12345.5, ""},
        {"DOK.PRAZDNA", 20, 2, 0, ""}, // known, but no value when it runs
        {"DOK.CHYBA", 20, 2, 0, ""},   // the data evaluator throws when read
        {"BOOM", 15, 2, 0, ""},        // the data evaluator throws when looked up
        {"NOTHING", 15, 2, 0, ""},
    };
    for (const NameCase& c : cases) {
        TPrintVyhodnocovac evaluator(report, &data);
        uint8_t error = evaluator.Preloz(c.expression);
        int kind = 2;
        if (error == 0)
            evaluator.Vyhodnot(error, kind);
        EXPECT_EQ(int(error), int(c.error)) << c.expression;
        if (error != 0 || c.error != 0)
            continue;
        EXPECT_EQ(kind, c.kind) << c.expression;
        if (kind == 0)
            EXPECT_DOUBLE_EQ(evaluator.VysledekCislo(), c.number) << c.expression;
        else
            EXPECT_EQ(evaluator.VysledekText(), c.text) << c.expression;
    }
}

TEST(TPrintVyhodnocovac, WithoutDataOnlyReportValuesAreKnown) {
    TSestava report;
    TPrintVyhodnocovac evaluator(report, nullptr);
    EXPECT_EQ(evaluator.Preloz("DOK.JMENO"), 15);
    EXPECT_EQ(evaluator.Preloz("LINE + #5"), 0);
}

TEST(TPrintVyhodnocovac, ValuesAreReadWhenTheProgramRuns) {
    TSestava report;
    TPrintVyhodnocovac evaluator(report, nullptr);
    ASSERT_EQ(evaluator.Preloz("LINE"), 0);
    uint8_t error = 0;
    int kind = 2;
    evaluator.Vyhodnot(error, kind);
    EXPECT_EQ(evaluator.VysledekCislo(), 1);
    report.ZpracujSablonu({"a", "b"});
    evaluator.Vyhodnot(error, kind);
    EXPECT_EQ(evaluator.VysledekCislo(), 3);
}

} // namespace
} // namespace rozpisky::test
