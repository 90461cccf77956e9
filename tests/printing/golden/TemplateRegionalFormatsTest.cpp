// The template print of a document formats dates and numbers with the data module's regional settings.
#include "../doctemplates/DokladFixture.h"

#include "documents/DocumentPrint.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

struct RegionalCase {
    const char* name;
    const char* decimalSeparator;
    const char* shortDateFormat;
    const char* dateSeparator;
    std::vector<std::string> expected;
};

void PrintTo(const RegionalCase& c, std::ostream* os) {
    *os << c.name;
}

class TemplateRegionalFormats : public DokladFixture, public ::testing::WithParamInterface<RegionalCase> {
protected:
    // Invoice 4711 of 1 234.50, dated 10.12.2026 and due in 14 days, printed with template "T": a short date,
    // a substituted number, a fixed-decimals amount with thousands and the due date as the built-in template
    // reads it back from the short date.
    std::vector<std::string> print(const FormatSettings& fs) {
        Doklad d;
        d.celkem = 1234.5;
        d.idFormular = "T";
        pridejDoklad(d);
        konfigurace.TiskoveFormulare = {{"T", ".M0Datum: #{StrDate(DOK.DatOdeslan)}\n"
                                              ".M0Celkem: #DOK.Celkem\n"
                                              ".M0Str: #{Trim(StrTh(Str(DOK.Celkem,12,2)))}\n"
                                              ".M0Splatnost: "
                                              "#{FormatDate(StrDate(DOK.DatOdeslan+DOK.Splatnost),\"dd.mm.yyyy\")}\n"}};
        vyberDoklad(4711);
        documents::PrintLines lines;
        documents::PrintCurrentDocument(lines, tabulky, konfigurace, fs, log);
        return lines;
    }
};

TEST_P(TemplateRegionalFormats, DatesAndNumbersFollowTheDataModuleSettings) {
    const RegionalCase& c = GetParam();
    FormatSettings fs;
    fs.decimalSeparator = c.decimalSeparator;
    fs.thousandSeparator = std::string(c.decimalSeparator) == "," ? "." : ",";
    fs.shortDateFormat = c.shortDateFormat;
    fs.dateSeparator = c.dateSeparator;
    const std::vector<std::string> lines = print(fs);
    ASSERT_GE(lines.size(), c.expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(c.expected.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TemplateRegionalFormats,
    ::testing::Values(RegionalCase{"DecimalPointAfterStartUp",
                                   ".",
                                   "dd/mm/yy",
                                   "/",
                                   {"Datum: 10/12/26", "Celkem: 1234.5", "Str: 1 234.50", "Splatnost: 24.12.2026"}},
                      RegionalCase{"DecimalCommaFourDigitYearWithDots",
                                   ",",
                                   "dd/mm/yyyy",
                                   ".",
                                   {"Datum: 10.12.2026", "Celkem: 1234,5", "Str: 1 234,50", "Splatnost: 24.12.2026"}}),
    [](const ::testing::TestParamInfo<RegionalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rozpisky::test
