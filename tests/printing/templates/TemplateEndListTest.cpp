// The end of a report: the last footer, the end list with .GO and kept-together blocks, and refusals.
#include "TemplateTestSupport.h"

#include "printing/ESestava.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct EndCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

std::vector<EndCase> EndCases() {
    const std::string two = Printed(Fillers(2)); // leaves the running line count at 3
    return {
        {"GoFillsWithEmptyLines", Join({".KS.GO 5"}, Fillers(2)), two + "\r\n\r\n"},
        {"GoWithText", Join({".KS.GO 5;-"}, Fillers(2)), two + "-\r\n-\r\n"},
        {"GoTextPassesFields", Join({".KS.GO 5;#{LINE}"}, Fillers(2)), two + "3\r\n4\r\n"},
        {"GoAlreadyPast", Join({".KS.GO 2;x"}, Fillers(2)), two},
        {"GoNegativeCountsBackFromThePageEnd", Join({".KS.GO -60"}, Fillers(2)), two + "\r\n"},
        {"GoWithoutNumberIsZero", Join({".KS.GO;x", ".KS.GO abc"}, Fillers(2)), two},
        {"GoSpacedNumber", Join({".KS.go  4 ;y"}, Fillers(2)), two + "y\r\n"},
        {"GoCountsRunningLinesNotPageLines", Join({".KS.GO 66"}, Fillers(64)),
         Printed(Fillers(63)) + "\f" + Printed({"L64"}) + "\r\n"},
        {"KeepTogetherFits", Join({".KS.ZB", ".KSa", ".KSb", ".KS.KB", ".KSc"}, Fillers(2)), two + "a\r\nb\r\nc\r\n"},
        {"KeepTogetherWithoutEndRunsToTheEnd", Join({".KS.ZB", ".KSa", ".KSb"}, Fillers(61)),
         Printed(Fillers(61)) + "\fa\r\nb\r\n"},
        {"KeepTogetherWithoutPaging", Join({".NP", ".KS.ZB", ".KSa", ".KS.KB"}, Fillers(70)),
         Printed(Fillers(70)) + "a\r\n"},
        {"BlockMarkersAnyCase", Join({".KS.zb", ".KSa", ".KS.kb"}, Fillers(1)), "L1\r\na\r\n"},
        {"HeaderOneAndFooterOneAreGoneForTheEndList", Join({".HHh", ".DHf", ".KS\f", ".KSe"}, Fillers(1)),
         "h\r\nL1\r\nf\r\n\f\r\ne\r\n"},
        {"FooterTwoStillServesEndListBreaks", Join({".D2f2", ".KS\f"}, Fillers(1)),
         "L1\r\n" +
             [] {
                 std::string s;
                 for (int i = 0; i < 62; ++i)
                     s += "\r\n";
                 return s;
             }() +
             "f2\r\n\f\r\n"},
    };
}

class EndList : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndList, PrintsExactly) {
    EXPECT_EQ(Render(GetParam().lines), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Template, EndList, ::testing::ValuesIn(EndCases()),
                         [](const auto& info) { return info.param.name; });

TEST(TemplateEnd, FinishingTwiceChangesNothing) {
    TSestava report;
    report.ZpracujSablonu({".KSk", ".DHf", "x"});
    report.Dokonci();
    report.Dokonci();
    EXPECT_EQ(report.Vystup(), "x\r\nf\r\nk\r\n");
}

TEST(TemplateEnd, DestroyingAReportFinishesItWithoutThrowing) {
    // The end list of a report that is never finished by its owner still runs, and a refusal is swallowed.
    SestavaVolby volby;
    volby.limitVystupu = 1000;
    EXPECT_NO_THROW({
        TSestava report(volby);
        report.ZpracujSablonu({".KS.GO 100000"});
    });
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> lines;
    const char* messagePart;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Templates that would never end, or end only after printing without bound, are refused with a clear
// error instead of hanging; the report can still be read and destroyed afterwards.
TEST_P(Refusals, ThrowWithAClearMessage) {
    SestavaVolby volby;
    volby.limitVystupu = 64 * 1024;
    TSestava report(volby);
    try {
        report.ZpracujSablonu(GetParam().lines);
        report.Dokonci();
        FAIL() << "not refused";
    } catch (const ESestava& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos) << e.what();
    }
    EXPECT_LE(report.Vystup().size(), volby.limitVystupu);
}

INSTANTIATE_TEST_SUITE_P(
    Template, Refusals,
    ::testing::Values(RefusalCase{"GoFarAway", {".KS.GO 2000000000"}, "65536"},
                      RefusalCase{"GoTextPrintsNoLine", {".KS.GO 10;.SET 5 = 1"}, ".GO 10;.SET 5 = 1"},
                      RefusalCase{"GoConditionNeverHolds", {".KS.GO 10;.IF{0;x}"}, ".GO 10;.IF{0;x}"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace rozpisky::test
