// Paging: page breaks with headers and footers, form feeds, page numbers and the total page count.
#include "TemplateTestSupport.h"

#include "printing/ESestava.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

TEST(TemplatePaging, HeadersFootersAndPageNumbersOverThreePages) {
    std::vector<std::string> lines = Join({".H2== #: ==", ".DHpage #/#*"}, Fillers(130));
    TSestava report;
    report.ZpracujSablonu(lines);
    report.Dokonci();
    std::vector<std::string> out;
    report.DejVystup(out);

    std::vector<std::string> fillers = Fillers(130);
    std::vector<std::string> expected(fillers.begin(), fillers.begin() + 63); // 63 lines, then the footer
    expected.push_back("page 1/3   ");
    expected.push_back("\f==    2 ==");
    expected.insert(expected.end(), fillers.begin() + 63, fillers.begin() + 125); // header + 62 lines
    expected.push_back("page 2/3   ");
    expected.push_back("\f==    3 ==");
    expected.insert(expected.end(), fillers.begin() + 125, fillers.end());
    expected.push_back("page 3/3   "); // the last footer, at the end of the report
    EXPECT_EQ(out, expected);
    EXPECT_EQ(report.CisloStrany(), 3);
}

TEST(TemplatePaging, HeaderTwoThenHeaderOneAfterTheBreak) {
    std::vector<std::string> lines = Join({".HHone", ".H2two", ".D2f2"}, Fillers(63));
    TSestava report;
    report.ZpracujSablonu(lines);
    std::string out = report.Vystup();
    EXPECT_EQ(out.substr(0, 5), "one\r\n");
    EXPECT_NE(out.find("L62\r\nf2\r\n\ftwo\r\none\r\nL63\r\n"), std::string::npos) << out;
}

TEST(TemplatePaging, FormFeedFillsThePageWhenThereAreFooters) {
    std::string emptyLines;
    for (int i = 0; i < 62; ++i) // lines 2-63 of page 1
        emptyLines += "\r\n";
    EXPECT_EQ(Render({".DHfoot", "a", "\f", "b"}), "a\r\n" + emptyLines + "foot\r\n\f\r\nb\r\nfoot\r\n");
}

TEST(TemplatePaging, FormFeedWithoutFootersIsJustTheBreak) {
    TSestava report;
    report.ZpracujSablonu({"a", "\f", "b"});
    EXPECT_EQ(report.Vystup(), "a\r\n\f\r\nb\r\n");
    EXPECT_EQ(report.CisloStrany(), 2);
    EXPECT_EQ(report.CisloRadku(), 3);
    EXPECT_EQ(report.PocetRadku(), 66); // the form feed counted the rest of page 1 as lines
}

TEST(TemplatePaging, FooterConditionsAndSetWorkAtBreaks) {
    std::vector<std::string> lines = Join({".DH.IF{#=1;first}", ".DH.SET 5 = # * 10"}, Fillers(63));
    lines.push_back("#5");
    std::string out = Render(lines);
    EXPECT_NE(out.find("L63\r\nfirst\r\n\f"), std::string::npos);
    EXPECT_NE(out.find("\f" + std::string(10, ' ') + "10\r\n"), std::string::npos) << out;
}

TEST(TemplatePaging, NameFooterLinesArePrintedVerbatimAtBreaks) {
    std::string out = Render(Join({".DH.NAME x"}, Fillers(63)));
    EXPECT_NE(out.find("L63\r\n.NAME x\r\n\f"), std::string::npos);
    EXPECT_EQ(out.find(".NAME", out.find('\f')), std::string::npos); // left out at the end
}

TEST(TemplatePaging, NoPagingKeepsLineThreeAndPageOne) {
    std::vector<std::string> lines = Join({".NP", ".H2h"}, Fillers(200));
    lines.push_back("#{LINE} #");
    TSestava report;
    report.ZpracujSablonu(lines);
    EXPECT_EQ(report.CisloStrany(), 1);
    EXPECT_EQ(report.PocetRadku(), 202);
    std::string out = report.Vystup();
    EXPECT_EQ(out.substr(out.size() - 5), "3 1\r\n");
}

TEST(TemplatePaging, TotalPageCountPlaceholders) {
    struct Row {
        const char* name;
        int formFeeds; // pages = formFeeds + 1
        std::string line;
        std::string expected;
    };
    const Row rows[] = {
        {"OnePage", 0, "<#*>", "<1   >"},
        {"TwoDigits", 11, "<#*>", "<12  >"},
        {"FiveDigitsNeedSpaces", 10000, "<#*  x>", "<10001 x>"},
        {"FiveDigitsWithoutRoomStay", 10000, "<#*>", "<####>"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> lines = {row.line};
        lines.insert(lines.end(), size_t(row.formFeeds), "\f");
        TSestava report;
        report.ZpracujSablonu(lines);
        report.DoplnPocetStran();
        std::vector<std::string> out;
        report.DejVystup(out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front(), row.expected) << row.name;
    }
}

TEST(TemplatePaging, PlaceholdersAreFilledOnlyOnce) {
    TSestava report;
    report.ZpracujSablonu({".M0\f", "#*"});
    report.DoplnPocetStran();
    report.TiskniMakro(0);
    report.TiskniMakro(0);
    ASSERT_EQ(report.CisloStrany(), 3);
    report.DoplnPocetStran();
    std::vector<std::string> out;
    report.DejVystup(out);
    EXPECT_EQ(out.front(), "1   ");
}

std::vector<std::string> Repeated(int count, const std::string& line) {
    return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

// A page holds 63 lines before its footers. Page headers (.HH and .H2 together) of 63 lines or more leave no
// room for a line of text: every byte would start a new page. Such a template is refused at once, with its
// name and the line at which the headers reached 63, under the shipped output limit.
struct HeaderRoomCase {
    const char* name;
    std::vector<std::string> lines;
    int refusedAtLine; // 0: the template is accepted
};

class HeaderRoom : public ::testing::TestWithParam<HeaderRoomCase> {};

TEST_P(HeaderRoom, HeadersThatFillAPageAreRefusedAtOnce) {
    SestavaVolby volby; // the shipped output limit
    volby.nazevSablony = "Faktura";
    TSestava report(volby);
    const HeaderRoomCase& c = GetParam();
    if (c.refusedAtLine == 0) {
        EXPECT_NO_THROW({
            report.ZpracujSablonu(c.lines);
            report.Dokonci();
        });
        return;
    }
    try {
        report.ZpracujSablonu(c.lines);
        FAIL() << "not refused";
    } catch (const ESestava& e) {
        EXPECT_NE(std::string(e.what()).find("Šablona \"Faktura\", řádek " + std::to_string(c.refusedAtLine) + ": "),
                  std::string::npos)
            << e.what();
    }
    // Refused before a second page was printed.
    EXPECT_EQ(report.CisloStrany(), 1);
    EXPECT_LT(report.Vystup().size(), 4096u);
}

INSTANTIATE_TEST_SUITE_P(
    Template, HeaderRoom,
    ::testing::Values(
        // 70 .H2 lines and 100 lines of text: the 63rd header line is template line 63.
        HeaderRoomCase{"SeventyHeaderTwoLines", Join(Repeated(70, ".H2hlavicka"), Fillers(100)), 63},
        // .HH lines print at once: the 63rd reaches the page end while the template is read.
        HeaderRoomCase{"SixtyThreeHeaderOneLines", Join(Repeated(63, ".HHhlavicka"), Fillers(5)), 63},
        // Both kinds count together; a .SET line prints no line and does not count. Lines 1-40 are .H2,
        // 41-45 .SET, 46-68 .HH: the 63rd counted line is template line 68.
        HeaderRoomCase{"BothKindsTogether",
                       Join(Join(Repeated(40, ".H2a"), Repeated(5, ".H2.SET 1 = 1")), Repeated(23, ".HHb")), 68},
        // 62 header lines leave one line of text per page.
        HeaderRoomCase{"SixtyTwoHeaderLinesFit", Join(Repeated(62, ".H2hlavicka"), Fillers(100)), 0},
        // Without paging headers never repeat.
        HeaderRoomCase{"NoPagingAfterTheHeaders", Join(Join(Repeated(70, ".H2h"), {".NP"}), Fillers(100)), 0}),
    [](const auto& info) { return info.param.name; });

TEST(TemplatePaging, SixtyTwoHeaderLinesLeaveOneLineOfTextPerPage) {
    // Page 1 holds L1-L63 (header 2 is printed only after a break). Every later page holds the 62 header
    // lines and one line of text: L64-L100 fill pages 2 to 38, and the break after L100 opens page 39.
    TSestava report;
    report.ZpracujSablonu(Join(Repeated(62, ".H2h"), Fillers(100)));
    EXPECT_EQ(report.CisloStrany(), 39);
    std::string page2 = "\f";
    for (int i = 0; i < 62; ++i)
        page2 += "h\r\n";
    page2 += "L64\r\n";
    const std::string out = report.Vystup();
    ASSERT_GT(out.size(), Printed(Fillers(63)).size() + page2.size());
    EXPECT_EQ(out.substr(0, Printed(Fillers(63)).size() + page2.size()), Printed(Fillers(63)) + page2);
}

} // namespace
} // namespace rozpisky::test
