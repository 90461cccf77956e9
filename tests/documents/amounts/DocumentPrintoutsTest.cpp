// Tests of the receipt, the cash document, the document addendum and the choice between them.
#include "AmountTables.h"

#include "documents/DocumentPrintouts.h"
#include "platform/DateTimeNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace rozpisky::test {
namespace {

using namespace rozpisky::documents;

// Counts whole lines equal to the text, not lines that merely contain it.
int countOf(const PrintLines& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// rfind(prefix, 0) can only match at position 0, so this tests for a prefix and nothing else.
bool anyStartsWith(const PrintLines& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

class DocumentPrintouts : public ::testing::Test {
protected:
    // The receipt header prints these company fields in this order, with PSC and Obec joined on
    // one line as "11000 Praha". Tests that want no header replace AktualniFirma with an empty
    // TAdrInfo.
    void SetUp() override {
        TAdrInfo& firma = t.konfigurace.AktualniFirma;
        firma.Jmeno = "Pivovar Test a.s.";
        firma.Ulice = "Hlavní 1";
        firma.PSC = "11000";
        firma.Obec = "Praha";
        firma.ICO = "12345678";
    }
    // Selecting first sets the current document and filters DBDoklDPH before the print reads them.
    // The empty template printer makes any document that needs a template throw, as the last test
    // shows.
    PrintLines print(long long cislo) {
        t.selectDocument(cislo);
        PrintTables tables = t.tables();
        PrintLines lines;
        PripravTiskDokladu(lines, tables, {});
        return lines;
    }
    AmountTables t;
};

// Trace: Celkem 1234.5 prints as "1 234.50", with a space for thousands and a point for decimals.
// ZaObaly and ZaplSklad default to 0. ZaokrNew -0.5 is nonzero, so the rounding line appears. Each
// amount is right-aligned so the line is 28 characters long: 13 + 7 + 8.
TEST_F(DocumentPrintouts, ReceiptForAPaidInvoice) {
    TestDocument doc;
    doc.CisloDokl = 1001;
    doc.Celkem = 1234.5;
    doc.Zaplaceno = 1234;
    doc.ZaokrNew = -0.5;
    t.addDocument(doc);

    // The device writes decimals with a comma; the receipt uses a point.
    const PrintLines expected = {
        "Stvrzenka o zapl. faktury",
        blanks(24) + "1001",
        "",
        "Pivovar Test a.s.",
        "Hlavní 1",
        "11000 Praha",
        "12345678",
        "",
        "Fakturováno :" + blanks(7) + "1 234.50",
        "Za obaly    :" + blanks(11) + "0.00",
        "Zapl. dříve :" + blanks(11) + "0.00",
        "Zaokrouhlení:" + blanks(10) + "-0.50",
        "Zaplaceno   :" + blanks(7) + "1 234.00",
        "",
        "Převzal     :",
        "",
        "Podpis      :",
        "",
        "",
        "",
        "",
        "",
    };
    EXPECT_EQ(print(1001), expected);
    // Printing must not change the fixture's fs, even though the receipt writes points.
    EXPECT_EQ(t.fs.decimalSeparator, ",") << "the device's separator is left as it was";
}

// Only non-empty lines get the two-space indent. DelkaRadku 30 widens the aligned area: 26 blanks
// plus 4 digits is 30, and "Fakturováno :" (13) plus 11 blanks plus "100.00" (6) is 30. The empty
// company leaves just one empty line between the number and the amounts.
TEST_F(DocumentPrintouts, ReceiptIndentsEveryNonEmptyLine) {
    t.konfigurace.OdsazeniTiskuZlevaZnaku = 2;
    t.konfigurace.DelkaRadku = 30;
    t.konfigurace.AktualniFirma = TAdrInfo{};
    TestDocument doc;
    doc.CisloDokl = 1001;
    doc.Celkem = 100;
    // Zaplaceno 150 with ZaplSklad 50 prints "Zapl. dříve" 50 and "Zaplaceno" 100, the difference.
    // ZaokrNew is 0, so there is no rounding line.
    doc.Zaplaceno = 150;
    doc.ZaplSklad = 50;
    t.addDocument(doc);
    const PrintLines expected = {
        "  Stvrzenka o zapl. faktury",
        "  " + blanks(26) + "1001",
        "",
        "",
        "  Fakturováno :" + blanks(11) + "100.00",
        "  Za obaly    :" + blanks(13) + "0.00",
        "  Zapl. dříve :" + blanks(12) + "50.00",
        "  Zaplaceno   :" + blanks(11) + "100.00",
        "",
        "  Převzal     :",
        "",
        "  Podpis      :",
        "",
        "",
        "",
        "",
        "",
    };
    EXPECT_EQ(print(1001), expected);
}

// The addendum follows the packaging credit, the receipt follows the payment, and the rounding
// line follows any nonzero ZaokrNew, even ±0.01. With neither credit nor payment, nothing is
// printed.
TEST_F(DocumentPrintouts, ReceiptPartsFollowPaymentCreditAndRounding) {
    struct Case {
        double zaplaceno;
        double zaObaly;
        double zaokrNew;
        bool addendum;
        bool receipt;
        bool rounding;
    };
    const Case cases[] = {
        {0, 0, 0, false, false, false},  // nothing at all
        {0, 30, 0, true, false, false},  // the addendum only
        {100, 0, 0, false, true, false}, // the receipt only
        {100, 30, 0, true, true, false}, // both
        {100, 0, 0.01, false, true, true}, {100, 0, -0.01, false, true, true},
    };
    // Numbering starts at 2001, so every case prints its own document.
    long long cislo = 2000;
    for (const Case& c : cases) {
        TestDocument doc;
        doc.CisloDokl = ++cislo;
        doc.Celkem = 100;
        doc.Zaplaceno = c.zaplaceno;
        doc.ZaObaly = c.zaObaly;
        doc.ZaokrNew = c.zaokrNew;
        t.addDocument(doc);
        // The returned quantity zaObaly/10 at price 10 makes the rows worth exactly the stored
        // credit, e.g. 30 gives 3 × 10. The addendum therefore has nothing to correct.
        t.addPackaging(cislo, 300, 1, "Bedna", 21, c.zaObaly / 10, 10);
        const PrintLines lines = print(cislo);
        const std::string what = std::to_string(c.zaplaceno) + "/" + std::to_string(c.zaObaly);
        EXPECT_EQ(lines.empty(), !c.addendum && !c.receipt) << what;
        EXPECT_EQ(anyStartsWith(lines, "Dodatek k fak. č.: "), c.addendum) << what;
        EXPECT_EQ(countOf(lines, "Stvrzenka o zapl. faktury"), c.receipt ? 1 : 0) << what;
        EXPECT_EQ(anyStartsWith(lines, "Zaokrouhlení:"), c.rounding) << what;
    }
}

// Issue date is DatOdeslan. The due date is 16/03/26, which is 02/03 plus Splatnost 14. Prepravka
// returned 0 and is not listed. The packaging is worth 121.00 + 6.05 = 127.05 at 21 %, split into
// base 105.00 and tax 22.05, and both print negated. The 21 % combined line is 743.80 - 105.00 =
// 638.80 and 156.20 - 22.05 = 134.15. Zaplaceno prints 500 - 200 = 300. What remains is 873.00 -
// 200.00 - 300.00 = 373.00.
TEST_F(DocumentPrintouts, AddendumLayout) {
    TestDocument doc;
    doc.CisloDokl = 1002;
    doc.VarSymb = "2026001";
    doc.DatOdeslan = EncodeDate(2026, 3, 2);
    doc.DatumZdani = EncodeDate(2026, 3, 1);
    doc.Splatnost = 14;
    doc.Celkem = 1000;
    doc.ZaObaly = 127.05;
    doc.Zaplaceno = 500;
    doc.ZaplSklad = 200;
    doc.ZaokrNew = 0.05;
    t.addDocument(doc);
    t.addPackaging(1002, 300, 1, "Lahev", 21, 10, 12.10);
    t.addPackaging(1002, 300, 2, "Prepravka", 21, 0, 50);
    t.addPackaging(1002, 300, 3, "Bedna", 21, 1, 6.05);
    t.addVat(1002, 300, 1, 0, 100, 0);
    t.addVat(1002, 300, 2, 21, 743.80, 156.20);

    const PrintLines expected = {
        "Dodatek k fak. č.: 1002",
        "Var. sym.: 2026001",
        "",
        "Datum vystavení: 02/03/26",
        "DUZP           : 01/03/26",
        "Datum splatn.  : 16/03/26",
        "",
        "Vrácené obaly:",
        "Název",
        " Vráceno ks / Cena / Hodnota",
        "Lahev",
        blanks(9) + "10 / 12.10 / 121.00",
        "Bedna",
        blanks(13) + "1 / 6.05 / 6.05",
        "",
        "",
        "Vyúčtování DPH za obaly",
        blanks(16) + "Základ / Daň",
        "21%" + blanks(9) + "-105.00 / -22.05",
        "",
        "Celkové vyúčtování DPH:",
        blanks(16) + "Základ / Daň",
        // Due 1000 - 127.05 + 0.05 = 873.00; the lines add up to it: 100.05 + 638.80 + 134.15 (the zero rate
        // carries the rounding; taking it off gave 99.95 and 872.90).
        "0%" + blanks(13) + "100.05 / 0.00",
        "21%" + blanks(10) + "638.80 / 134.15",
        "",
        "Celkem k úhradě:" + blanks(4) + "1 000.00",
        "Za obaly       :" + blanks(5) + "-127.05",
        "Zaplaceno dříve:" + blanks(6) + "200.00",
        "Zaokrouhlení   :" + blanks(8) + "0.05",
        "Zaplaceno      :" + blanks(6) + "300.00",
        "Zbývá k úhradě :" + blanks(6) + "373.00",
        "",
        "Obaly převzal  :",
        "",
        "Podpis         :",
        "",
        "",
        "",
    };
    t.selectDocument(1002);
    PrintTables tables = t.tables();
    PrintLines lines;
    // printAddendum is called directly, so the dispatcher's choice plays no part here.
    printAddendum(lines, tables);
    EXPECT_EQ(lines, expected);
    // The rows match the stored credit, so ZaObaly keeps its value. A 21 % VAT row already exists,
    // so nothing is appended. The packaging table ends with no filter set.
    EXPECT_NEAR(t.tabulky.DBDoklad.asFloat("ZaObaly"), 127.05, 1e-9);
    EXPECT_EQ(t.tabulky.DBDoklDPH.recordCount(), 2) << "every packaging rate has its row";
    EXPECT_FALSE(t.tabulky.DBVraceneObaly.filtered());
    EXPECT_EQ(t.tabulky.DBVraceneObaly.filter(), "");
}

// The only packaging is Paleta, 1 × 110 at 10 %, which is base 100.00 and tax 10.00. The document
// has no 10 % VAT row, so one is appended, and the stale credit of 50 is replaced by 110.
TEST_F(DocumentPrintouts, AddendumAppendsMissingVatRowsAndCorrectsTheCredit) {
    TestDocument doc;
    doc.CisloDokl = 1003;
    doc.Celkem = 1000;
    doc.ZaObaly = 50; // stale: the rows are worth 110.00
    t.addDocument(doc);
    t.addPackaging(1003, 300, 1, "Paleta", 10, 1, 110);
    t.addVat(1003, 300, 1, 21, 826.45, 173.55);

    const PrintLines lines = print(1003);
    EXPECT_EQ(countOf(lines, "10%" + blanks(9) + "-100.00 / -10.00"), 2)
        << "once in the packaging VAT, once as the appended row of the combined statement";
    EXPECT_EQ(countOf(lines, "21%" + blanks(10) + "826.45 / 173.55"), 1);
    EXPECT_NEAR(t.tabulky.DBDoklad.asFloat("ZaObaly"), 110, 1e-9);
    EXPECT_EQ(countOf(lines, "Za obaly       :" + blanks(5) + "-110.00"), 1) << "the corrected credit is printed";
    // last() moves to the appended row, the second of the two.
    t.tabulky.DBDoklDPH.last();
    EXPECT_DOUBLE_EQ(t.tabulky.DBDoklDPH.asFloat("Procento"), 10);
    EXPECT_EQ(t.tabulky.DBDoklDPH.recordCount(), 2);
}

// Type 997 prints the addendum with its text, and no receipt. The "Obaly převzal" line depends on
// the document having packaging rows at all. A row with a returned quantity of 0 is enough.
TEST_F(DocumentPrintouts, PackagingTakenOverLineNeedsRowsNotQuantities) {
    struct Case {
        bool rows;
        int takenOver;
    };
    long long cislo = 3000;
    // Cislo continues from 3001, so the case with rows and the case without are separate
    // documents.
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        TestDocument doc;
        doc.CisloDokl = ++cislo;
        doc.TypDokladu = 997;
        doc.Poznamka2 = "Vratka";
        t.addDocument(doc);
        if (c.rows)
            t.addPackaging(cislo, 997, 1, "Lahev", 21, 0, 12.10);
        const PrintLines lines = print(cislo);
        EXPECT_EQ(countOf(lines, "Obaly převzal  :"), c.takenOver) << c.rows;
        EXPECT_EQ(countOf(lines, "Text:"), 1) << "a universal receipt prints its text";
        EXPECT_EQ(countOf(lines, "Vratka"), 1);
        EXPECT_FALSE(anyStartsWith(lines, "Stvrzenka")) << "type 997 prints the addendum only";
    }
}

// For type 998 only PoznamkaVydajovePlatby is printed, never PoznamkaJinyDoklad. Both dates print
// 02/03/26 because the default DatOdeslan and DatZaplace are the same day here and Splatnost is 0.
TEST_F(DocumentPrintouts, CashExpenseLayout) {
    t.konfigurace.PoznamkaVydajovePlatby = "Výdaj schválen";
    t.konfigurace.PoznamkaJinyDoklad = "Jiný doklad";
    TestDocument doc;
    doc.CisloDokl = 5001;
    doc.TypDokladu = 998;
    doc.VarSymb = "5001";
    doc.Poznamka2 = "Nafta";
    doc.Zaplaceno = 500;
    doc.DatZaplace = EncodeDate(2026, 3, 2);
    t.addDocument(doc);
    const PrintLines expected = {
        "Doklad č.: 5001",
        "Var. sym.: 5001",
        "Výdej hotovosti",
        "",
        "Text:",
        "Nafta",
        "Zaplaceno  :" + blanks(10) + "500.00",
        "",
        "Datum vystavení: 02/03/26",
        "Datum splatn.  : 02/03/26",
        "",
        "Výdaj schválen",
        "",
        "",
        "Podpis         :",
        "",
        "",
        "",
    };
    EXPECT_EQ(print(5001), expected);
}

// The title on line index 2 depends on the type. Type 990 has no note of its own, and with
// PoznamkaDoklad empty it prints no note at all. That is 16 lines, against 18 for the types whose
// note is set.
TEST_F(DocumentPrintouts, CashDocumentNoteAndTitleFollowTheType) {
    t.konfigurace.PoznamkaVydajovePlatby = "N998";
    t.konfigurace.PoznamkaJinyDoklad = "N999";
    t.konfigurace.PoznamkaDoklad = "";
    struct Case {
        long long typ;
        const char* title;
        const char* note; // "" = no note lines
    };
    const Case cases[] = {
        {998, "Výdej hotovosti", "N998"}, {999, "Příjem hotovosti", "N999"}, {990, "Příjem hotovosti", ""}};
    long long cislo = 6000;
    for (const Case& c : cases) {
        TestDocument doc;
        doc.CisloDokl = ++cislo;
        doc.TypDokladu = c.typ;
        t.addDocument(doc);
        const PrintLines lines = print(cislo);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[2], c.title) << c.typ;
        // Without a note: the two dates are followed directly by the two empty lines and the signature.
        const std::size_t expectedSize = std::string(c.note).empty() ? 16 : 18;
        EXPECT_EQ(lines.size(), expectedSize) << c.typ;
        if (*c.note) {
            EXPECT_EQ(countOf(lines, c.note), 1) << c.typ;
        }
    }
}

// For type 300, a template is chosen when VychoziFormular, IDFormular or TiskDokladuSOperacemi is
// set. Otherwise the receipt is chosen, and the receipt prints because Zaplaceno is 10. Types 990,
// 995 and 999 get the cash document even with every template setting on. Type 989 is still handled
// like an invoice.
TEST_F(DocumentPrintouts, DispatcherChoosesCashDocumentTemplateOrReceipt) {
    struct Case {
        long long typ;
        std::string vychoziFormular;
        std::string idFormular;
        bool sOperacemi;
        const char* expect; // "cash", "template", "receipt"
    };
    const Case cases[] = {
        {300, "", "", false, "receipt"}, {300, "FAK", "", false, "template"}, {300, "", "F1", false, "template"},
        {300, "", "", true, "template"}, {989, "", "", false, "receipt"},     {990, "FAK", "F1", true, "cash"},
        {995, "", "", false, "cash"},    {999, "FAK", "", false, "cash"},
    };
    long long cislo = 7000;
    for (const Case& c : cases) {
        t.konfigurace.VychoziFormular = c.vychoziFormular;
        t.konfigurace.TiskDokladuSOperacemi = c.sOperacemi;
        TestDocument doc;
        doc.CisloDokl = ++cislo;
        doc.TypDokladu = c.typ;
        doc.IDFormular = c.idFormular;
        doc.Zaplaceno = 10;
        t.addDocument(doc);
        t.selectDocument(cislo);
        PrintTables tables = t.tables();
        PrintLines lines;
        bool templateCalled = false;
        // The callback records that it ran and adds a line, so the classification below can tell a
        // template print from the built-in ones.
        PripravTiskDokladu(lines, tables, [&](PrintLines& out) {
            templateCalled = true;
            out.push_back("from template");
        });
        // The checks run in order: a template call wins, then the cash heading, then the receipt
        // title. "?" marks a printout that matches none of them.
        const std::string got = templateCalled                                ? "template"
                                : anyStartsWith(lines, "Doklad č.: ")         ? "cash"
                                : countOf(lines, "Stvrzenka o zapl. faktury") ? "receipt"
                                                                              : "?";
        EXPECT_EQ(got, c.expect) << c.typ << " " << c.vychoziFormular << " " << c.idFormular;
        // The second call passes no template printer and appends to lines. It only has to prove
        // that cash and receipt documents never need one.
        if (std::string(c.expect) != "template") { // only a template document needs the template printer
            EXPECT_NO_THROW(PripravTiskDokladu(lines, tables, {})) << c.typ;
        }
    }
}

// VychoziFormular makes a type 300 document a template document. Without a printer the call throws
// this exact message and adds no line before failing.
TEST_F(DocumentPrintouts, TemplateDocumentWithoutTemplatePrinterFails) {
    t.konfigurace.VychoziFormular = "FAK";
    TestDocument doc;
    doc.CisloDokl = 8001;
    t.addDocument(doc);
    t.selectDocument(8001);
    PrintTables tables = t.tables();
    PrintLines lines;
    try {
        PripravTiskDokladu(lines, tables, {});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "template print not available");
    }
    EXPECT_TRUE(lines.empty());
}

} // namespace
} // namespace rozpisky::test
