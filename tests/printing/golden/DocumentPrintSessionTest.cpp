// "Tisk dokladu" several times in one run: the fixed-layout printouts after a template print, and empty date
// fields in the fixed-layout printouts.
#include "../doctemplates/DokladFixture.h"

#include "documents/DocumentPrint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rozpisky::test {
namespace {

class DocumentPrintSession : public DokladFixture {
protected:
    DocumentPrintSession() {
        fs.decimalSeparator = ".";
        fs.shortDateFormat = "dd/mm/yy";
        fs.dateSeparator = "/";
    }

    documents::PrintLines print(long long cislo) {
        vyberDoklad(cislo);
        documents::PrintLines lines;
        documents::PrintCurrentDocument(lines, tabulky, konfigurace, fs, log);
        return lines;
    }

    static bool has(const documents::PrintLines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    FormatSettings fs;
};

// Invoice 4711 with a crate returned (121 at 21 %, tax 21) and a 21 % VAT row 200/42: printed through the
// template, then (templates off) as the receipt, whose addendum reads the VAT rows the template print closed.
TEST_F(DocumentPrintSession, TheAddendumAfterATemplatePrintReadsTheVatRows) {
    Doklad d;
    d.zaObaly = 121;
    pridejDoklad(d);
    pridejObal(4711, "Přepravka", 121, 21, 1);
    pridejDph(4711, 21, 200, 42);

    ASSERT_TRUE(has(print(4711), "Celkové vyúčtování DPH:"));
    konfigurace.TiskDokladuSOperacemi = false;
    const documents::PrintLines receipt = print(4711);
    EXPECT_TRUE(has(receipt, "21%" + sp(31) + "100.00 / 21.00")); // 200 - (121 - 21), 42 - 21; width 48
    EXPECT_TRUE(has(receipt, "Stvrzenka o zapl. faktury"));
}

struct EmptyDateCase {
    const char* name;
    long long typ;
    const char* field;
    std::string line;
};

void PrintTo(const EmptyDateCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptyDates : public DocumentPrintSession, public ::testing::WithParamInterface<EmptyDateCase> {};

// A date field printed as its text prints nothing after the label when it is empty, not day 0 (30/12/99).
TEST_P(EmptyDates, PrintNoDate) {
    const EmptyDateCase& c = GetParam();
    Doklad d;
    d.typ = c.typ;
    d.zaObaly = 121;
    pridejDoklad(d);
    pridejObal(4711, "Přepravka", 121, 21, 1);
    konfigurace.TiskDokladuSOperacemi = false;
    dbf::Table& doklad = tabulky.DBDoklad;
    doklad.edit();
    doklad.setString(c.field, "");
    doklad.post();

    EXPECT_TRUE(has(print(4711), c.line));
}

INSTANTIATE_TEST_SUITE_P(
    Fields, EmptyDates,
    ::testing::Values(EmptyDateCase{"TaxDateOfTheAddendum", 10, "DatumZdani", "DUZP           : "},
                      EmptyDateCase{"DatumVystaveniOfTheAddendum", 10, "DatOdeslan", "Datum vystavení: "},
                      EmptyDateCase{"DatumVystaveniOfACashReceipt", 999, "DatZaplace", "Datum vystavení: "}),
    [](const ::testing::TestParamInfo<EmptyDateCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace rozpisky::test
