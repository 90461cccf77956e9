// Tests of the summary of returned packaging and of the route sheet with payments.
#include "AmountTables.h"

#include "documents/RouteSummaries.h"
#include "platform/DateTimeNumber.h"
#include "store/DocumentFilters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rozpisky::test {
namespace {

using namespace rozpisky::documents;

// Counts the output lines equal to the whole text. The tests pass {from, to} to build a PrintLines
// of one slice, so a line can be looked for within one company's section only.
int countOf(const PrintLines& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Every test starts from route sheet 4711 of driver Novák, a fixed clock and two configured
// companies.
class RouteSummaries : public ::testing::Test {
protected:
    void SetUp() override {
        dbf::Table& r = t.tabulky.DBRozpiska;
        r.append();
        r.setInteger("Cislo", 4711);
        r.setString("Ridic", "Novák");
        r.post();
        // Fixing the clock keeps the header's time line the same in every expected output.
        t.now = EncodeDate(2026, 3, 2) + EncodeTime(15, 45, 0);
        // Company 1 prints with its town and company 2 with its street. The single summaries head
        // with company 1, and the per-company tests tell the sections apart by these names.
        TAdrInfo pivovar;
        pivovar.ID = 1;
        pivovar.Jmeno = "Pivovar";
        pivovar.Obec = "Praha";
        TAdrInfo sodovkarna;
        sodovkarna.ID = 2;
        sodovkarna.Jmeno = "Sodovkárna";
        sodovkarna.Ulice = "Nádražní 5";
        t.konfigurace.Firmy = {pivovar, sodovkarna};
    }
    // Builds the print tables anew on each call, so rows the test added after SetUp are included,
    // and returns only this printout's lines; payments() does the same for the route sheet.
    PrintLines packaging() {
        PrintTables tables = t.tables();
        PrintLines lines;
        printPackagingSummary(lines, tables);
        return lines;
    }
    PrintLines payments() {
        PrintTables tables = t.tables();
        PrintLines lines;
        printRouteSheetPayments(lines, tables);
        return lines;
    }
    AmountTables t;
};

TEST_F(RouteSummaries, PackagingSummaryGroupsNeighboursOfTheSameName) {
    // Two documents return 3 and 2 crates of the same name next to each other in the order.
    t.addPackaging(1001, 300, 1, "Bedna", 21, 3, 100);
    t.addPackaging(1002, 300, 2, "Bedna", 21, 2, 100);
    NastavitFiltrDokladu(t.tabulky.DBVraceneObaly, t.tabulky.DBDoklad); // a leftover filter is removed
    const std::string dashes(28, '-');
    // Lines are 28 characters wide and numbers are right-aligned: blanks(18) + "100,00 / 5" and
    // blanks(22) + "500,00" each make 28. The 15-character "k rozpisce 4711" is centred with (28 -
    // 15) / 2 = 6 blanks.
    const PrintLines expected = {
        "Seznam vrácených obalů",
        blanks(6) + "k rozpisce 4711",
        "Řidič: Novák",
        "02/03/26 15:45:00",
        "",
        "Pro firmu:",
        "Pivovar",
        "Praha",
        "",
        "Název",
        blanks(19) + "Cena / ks",
        dashes,
        "Bedna",
        blanks(18) + "100,00 / 5",
        dashes,
        "",
        "Celkem za obaly:",
        blanks(22) + "500,00",
        std::string(28, '='),
        "",
        "",
        "",
    };
    EXPECT_EQ(packaging(), expected);
    // Printing leaves the packaging table unfiltered and on its Poradi index.
    EXPECT_FALSE(t.tabulky.DBVraceneObaly.filtered());
    EXPECT_EQ(t.tabulky.DBVraceneObaly.indexName(), "Poradi");
}

TEST_F(RouteSummaries, PackagingGroupsFollowTheOrder) {
    struct Case {
        std::vector<std::pair<std::string, double>> rows; // in Poradi order
        std::vector<std::string> groupLines;              // the "price / quantity" lines printed
        std::string total;
    };
    // Rows group only while the name repeats in consecutive Poradi order: Bedna, Lahev, Bedna
    // prints three lines and 300 + 100 + 200 = 600,00, and 0.5 + 0.25 prints 0,75 and 75,00.
    const Case cases[] = {
        {{{"Bedna", 3}, {"Bedna", 2}}, {"100,00 / 5"}, "500,00"},
        {{{"Bedna", 3}, {"Lahev", 1}, {"Bedna", 2}}, {"100,00 / 3", "100,00 / 1", "100,00 / 2"}, "600,00"},
        // A group whose quantities cancel out is not printed; a zero row of a new name counts nothing.
        {{{"Bedna", 3}, {"Bedna", -3}, {"Lahev", 0}}, {}, "0,00"},
        {{{"Bedna", 0.5}, {"Bedna", 0.25}}, {"100,00 / 0,75"}, "75,00"},
    };
    for (const Case& c : cases) {
        // Fresh tables per case keep the rows of earlier cases out; only the companies are copied
        // for the header.
        AmountTables fresh;
        fresh.konfigurace.Firmy = t.konfigurace.Firmy;
        long long poradi = 0;
        for (const auto& [nazev, vraceno] : c.rows)
            fresh.addPackaging(1000 + poradi, 300, poradi + 1, nazev, 21, vraceno, 100), ++poradi;
        PrintTables tables = fresh.tables();
        PrintLines lines;
        printPackagingSummary(lines, tables);
        std::vector<std::string> groups;
        // Keeps the "price / quantity" lines but leaves out the "Cena / ks" column header, and
        // cuts off their alignment blanks.
        for (const std::string& line : lines)
            if (line.find(" / ") != std::string::npos && line.find("Cena / ks") == std::string::npos)
                groups.push_back(line.substr(line.find_first_not_of(' ')));
        EXPECT_EQ(groups, c.groupLines) << c.total;
        // The total is right-aligned on the 28-character line, e.g. "600,00" after 22 blanks, and
        // must appear exactly once.
        EXPECT_EQ(countOf(lines, blanks(28 - static_cast<int>(c.total.size())) + c.total), 1) << c.total;
    }
}

// The same crate returned at the list price 100 (3 and 1) and at a customer's price 80 (2), next to each other:
// the lines are 100.00 / 3, 80.00 / 2, 100.00 / 1 and the total is 300 + 160 + 100 = 560.00. One group at the
// first row's price printed "100,00 / 6" and a total of 600.00.
TEST_F(RouteSummaries, PackagingAtAnotherPriceIsALineOfItsOwnAndCountsAtItsValue) {
    t.addPackaging(1001, 300, 1, "Bedna", 21, 3, 100);
    t.addPackaging(1002, 300, 2, "Bedna", 21, 2, 80);
    t.addPackaging(1003, 300, 3, "Bedna", 21, 1, 100);
    const PrintLines lines = packaging();
    std::vector<std::string> groups;
    for (const std::string& line : lines)
        if (line.find(" / ") != std::string::npos && line.find("Cena / ks") == std::string::npos)
            groups.push_back(line.substr(line.find_first_not_of(' ')));
    // The 80 row between the two rows at 100 ends the first group, so the third row starts a new
    // line instead of joining the first.
    EXPECT_EQ(groups, (std::vector<std::string>{"100,00 / 3", "80,00 / 2", "100,00 / 1"}));
    EXPECT_EQ(countOf(lines, blanks(22) + "560,00"), 1);
}

TEST_F(RouteSummaries, PackagingSummaryPerCompany) {
    // With this switch a full summary is printed for each company, and the last addPackaging
    // argument picks the company.
    t.konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    t.addPackaging(1001, 300, 1, "Bedna", 21, 3, 100, 2);
    t.addPackaging(1002, 300, 2, "Lahev", 21, 4, 10, 1);
    t.addPackaging(1003, 300, 3, "Bedna", 21, 1, 100, 2);
    const PrintLines lines = packaging();
    EXPECT_EQ(countOf(lines, "Seznam vrácených obalů"), 2);
    // Company 1: Lahev 4 x 10; company 2: the two Bedna rows, neighbours within the company.
    const auto first = std::find(lines.begin(), lines.end(), "Pivovar");
    const auto second = std::find(lines.begin(), lines.end(), "Sodovkárna");
    ASSERT_NE(first, lines.end());
    ASSERT_NE(second, lines.end());
    // "10,00 / 4" is 9 characters, hence 19 blanks; "40,00" takes 23.
    EXPECT_EQ(countOf({first, second}, blanks(19) + "10,00 / 4"), 1);
    EXPECT_EQ(countOf({first, second}, blanks(23) + "40,00"), 1);
    EXPECT_EQ(countOf({second, lines.end()}, "Nádražní 5"), 1);
    EXPECT_EQ(countOf({second, lines.end()}, blanks(18) + "100,00 / 4"), 1);
    EXPECT_EQ(countOf({second, lines.end()}, blanks(22) + "400,00"), 1);
    // This printout leaves the table on the company index, where the single summary leaves Poradi.
    EXPECT_EQ(t.tabulky.DBVraceneObaly.indexName(), "IDFirmyPoradi");
}

TEST_F(RouteSummaries, NumbersLongerThanTheLineAreNotCentred) {
    t.konfigurace.DelkaRadku = 12;
    const PrintLines lines = packaging();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "k rozpisce 4711"); // 15 characters on a 12-character line
    // The payments title's number line is centred alone: (12 - 4) / 2 = 4 blanks here, and (28 -
    // 4) / 2 = 12 at the usual width.
    EXPECT_EQ(payments()[1], blanks(4) + "4711");
}

TEST_F(RouteSummaries, RouteSheetWithPayments) {
    TestDocument invoice;
    invoice.CisloDokl = 1001;
    invoice.Poradi = 1;
    invoice.Celkem = 1000;
    invoice.ZaObaly = 127.05;
    // Zaplaceno is the whole paid sum and ZaplSklad the part paid before the route. The sheet
    // shows 500 - 200 = 300 paid, the amount 1000 + 0.05 = 1 000,05, and 1000 - 127.05 - 500 +
    // 0.05 = 373,00 left.
    invoice.Zaplaceno = 500;
    invoice.ZaplSklad = 200;
    invoice.ZaokrNew = 0.05;
    invoice.Jmeno = "Hospoda U Lípy";
    invoice.Mesto = "Brno";
    t.addDocument(invoice);
    TestDocument expense;
    expense.CisloDokl = 5001;
    expense.Poradi = 2;
    // Type 998 prints under "Hotovostní platba" with amount 0,00, and its 500 shows as -500,00
    // paid, which the paid total then subtracts.
    expense.TypDokladu = 998;
    expense.Zaplaceno = 500;
    t.addDocument(expense);
    TestDocument paid; // paid in full on the route: no remaining line
    paid.CisloDokl = 1002;
    paid.Poradi = 3;
    paid.Celkem = 100;
    paid.Zaplaceno = 100;
    paid.Jmeno = "Bar";
    // The two name fields print on one line joined by a blank.
    paid.Jmeno2 = "Na rohu";
    t.addDocument(paid);

    const std::string dashes(28, '-');
    // "Doklad číslo:" + 11 blanks + "1001" and "Zbývá doplatit: " + 6 blanks + "373,00" each fill
    // the 28 characters.
    const PrintLines expected = {
        "Výběr hotovosti za rozpisku:",
        blanks(12) + "4711",
        "Řidič: Novák",
        "02/03/26 15:45:00",
        "",
        "Pro firmu:",
        "Pivovar",
        "Praha",
        "",
        blanks(22) + "Celkem",
        blanks(8) + "Za obaly / Zaplaceno",
        "Doklad číslo:" + blanks(11) + "1001",
        "Hospoda U Lípy",
        "Brno",
        blanks(20) + "1 000,05",
        blanks(13) + "127,05 / 300,00",
        "Zbývá doplatit: " + blanks(6) + "373,00",
        dashes,
        "Hotovostní platba",
        "Doklad číslo:" + blanks(11) + "5001",
        blanks(24) + "0,00",
        blanks(14) + "0,00 / -500,00",
        dashes,
        "Doklad číslo:" + blanks(11) + "1002",
        "Bar Na rohu",
        blanks(22) + "100,00",
        blanks(15) + "0,00 / 100,00",
        dashes,
        "",
        "Celkem zaplaceno:",
        blanks(21) + "-100,00", // 300 + 100 - 500 of the cash expense
        "Za vrácené obaly:",
        blanks(22) + "127,05",
        std::string(28, '='),
        "",
        "",
        "",
    };
    EXPECT_EQ(payments(), expected);
    // The payments printout leaves the document table on its Poradi index.
    EXPECT_EQ(t.tabulky.DBDoklad.indexName(), "Poradi");
}

// A document paid in full before the route (Celkem 100, ZaplSklad 100, Zaplaceno 100) has nothing left:
// 100 - 0 - 100 + 0 = 0, so no "Zbývá doplatit" line (its condition counted only the cash of the route and
// printed "0,00"). One paid half before the route still shows the 50,00 left.
TEST_F(RouteSummaries, RemainingLineOnlyWhenSomethingIsLeft) {
    TestDocument prepaid;
    prepaid.CisloDokl = 1001;
    prepaid.Poradi = 1;
    prepaid.Celkem = 100;
    prepaid.Zaplaceno = 100;
    prepaid.ZaplSklad = 100;
    t.addDocument(prepaid);
    TestDocument half = prepaid;
    half.CisloDokl = 1002;
    half.Poradi = 2;
    half.Zaplaceno = 50;
    half.ZaplSklad = 50;
    t.addDocument(half);
    const PrintLines lines = payments();
    // The half-paid document leaves 100 - 0 - 50 + 0 = 50, printed as "50,00" after the
    // 16-character label and 7 blanks.
    EXPECT_EQ(countOf(lines, "Zbývá doplatit: " + blanks(7) + "50,00"), 1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("Zbývá"); }),
              1);
}

TEST_F(RouteSummaries, PaymentsPerCompanyAndCashReceiptTitle) {
    // With this switch the documents split by IDFirmy: b of company 1 comes in the first section
    // though its Poradi is 2, and a of company 2 comes after "Sodovkárna".
    t.konfigurace.PlatbyRozpiskyPodleIDFirmy = true;
    TestDocument a;
    a.CisloDokl = 1;
    a.Poradi = 1;
    a.IDFirmy = 2;
    // Type 999 gives the title "Příjem hotovosti", unlike the "Hotovostní platba" of type 998.
    a.TypDokladu = 999;
    a.Zaplaceno = 40;
    t.addDocument(a);
    TestDocument b;
    b.CisloDokl = 2;
    b.Poradi = 2;
    b.IDFirmy = 1;
    b.Celkem = 60;
    b.Zaplaceno = 60;
    t.addDocument(b);
    const PrintLines lines = payments();
    EXPECT_EQ(countOf(lines, "Výběr hotovosti za rozpisku:"), 2);
    const auto second = std::find(lines.begin(), lines.end(), "Sodovkárna");
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(countOf({lines.begin(), second}, "Doklad číslo:" + blanks(14) + "2"), 1);
    EXPECT_EQ(countOf({lines.begin(), second}, blanks(23) + "60,00"), 2); // the amount and the paid total
    EXPECT_EQ(countOf({second, lines.end()}, "Příjem hotovosti"), 1);
    EXPECT_EQ(countOf({second, lines.end()}, "Doklad číslo:" + blanks(14) + "1"), 1);
    // Even after printing per company, the table ends on the Poradi index.
    EXPECT_EQ(t.tabulky.DBDoklad.indexName(), "Poradi");
}

TEST_F(RouteSummaries, LongCustomerNamesBreakBeforeTheLineWidth) {
    t.konfigurace.DelkaRadku = 20;
    // Every printed line begins with one blank of indent, which counts toward the 20-byte width.
    // So 19 bytes of the name fit on the first line, and the rest follows "\r\n" on an indented
    // second line.
    t.konfigurace.OdsazeniTiskuZlevaZnaku = 1;
    struct Case {
        std::string jmeno;
        std::string printed;
    };
    const Case cases[] = {
        {"Restaurace Na Rozcestí", " Restaurace Na Rozce\r\n stí"}, // 23 bytes: break before the 20th
        {"Hostinec U Sv. Jana", " Hostinec U Sv. Jana"},            // 19 bytes: kept
        // The 20th byte is the second half of "á": the break moves before the letter.
        {"ááááááááááá", " ááááááááá\r\n áá"},
    };
    long long cislo = 0;
    for (const Case& c : cases) {
        AmountTables fresh;
        // The whole configuration, width and indent included, is copied into fresh tables per
        // case; cislo gives each case its own document number.
        fresh.konfigurace = t.konfigurace;
        TestDocument doc;
        doc.CisloDokl = ++cislo;
        doc.Jmeno = c.jmeno;
        fresh.addDocument(doc);
        PrintTables tables = fresh.tables();
        PrintLines lines;
        printRouteSheetPayments(lines, tables);
        // A wrapped name stays one PrintLines entry with the CRLF inside, so it is matched as one
        // whole line.
        EXPECT_EQ(countOf(lines, c.printed), 1) << c.jmeno;
    }
}

} // namespace
} // namespace rozpisky::test
