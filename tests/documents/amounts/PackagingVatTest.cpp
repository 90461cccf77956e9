// Tests of the packaging VAT list, its merge into the document's VAT rows, and the printouts' number patterns.
#include "AmountTables.h"

#include "documents/PackagingVat.h"
#include "documents/PrintNumbers.h"
#include "platform/DateTimeNumber.h"
#include "store/DocumentFilters.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

using namespace rozpisky::documents;

TEST(PackagingVat, TaxIsTakenFromTheRateTotal) {
    // 10 x 12.10 + 1 x 6.05 at 21 %: gross 127.05, base Zaokrouhli(105.00, 0.01), tax 22.05.
    SeznamDphObalu seznam;
    PridejObalDoDph(seznam, 21, 10, 12.10);
    PridejObalDoDph(seznam, 21, 1, 6.05);
    ASSERT_EQ(seznam.size(), 1u);
    EXPECT_NEAR(seznam[0].sDph, 127.05, 1e-9);
    EXPECT_NEAR(seznam[0].dph, 22.05, 1e-9);
    EXPECT_NEAR(seznam[0].zaklad(), 105.00, 1e-9);

    // Three rows of 1 x 1.00 at 21 %: each row alone holds 1.00 - 0.83 = 0.17 (0.51 together), the rate's
    // total 3.00 holds 3.00 - Zaokrouhli(2.479..., 0.01) = 0.52.
    SeznamDphObalu small;
    for (int i = 0; i < 3; ++i)
        PridejObalDoDph(small, 21, 1, 1.00);
    ASSERT_EQ(small.size(), 1u);
    EXPECT_NEAR(small[0].dph, 0.52, 1e-9);
}

TEST(PackagingVat, RatesMergeWithinTheTolerance) {
    struct Case {
        double second;
        std::size_t entries;
    };
    const Case cases[] = {{21.00001, 1}, {21.00009, 1}, {21.01, 2}, {15, 2}};
    for (const Case& c : cases) {
        SeznamDphObalu seznam;
        PridejObalDoDph(seznam, 21, 1, 121);
        PridejObalDoDph(seznam, c.second, 1, 121);
        EXPECT_EQ(seznam.size(), c.entries) << c.second;
        if (c.entries == 1) {
            EXPECT_DOUBLE_EQ(seznam[0].sazba, c.second) << "the rate is the last row's";
            EXPECT_NEAR(seznam[0].sDph, 242, 1e-9);
        }
    }
}

TEST(PackagingVat, NajdiSazbuFindsTheFirstRateCloserThanOneHundredth) {
    SeznamDphObalu seznam{{21, 121, 21}, {15, 115, 15}, {15.005, 1, 0}};
    struct Case {
        double rate;
        int index;
    };
    const Case cases[] = {{21, 0}, {20.995, 0}, {21.02, -1}, {15.004, 1}, {10, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(NajdiSazbu(seznam, c.rate), c.index) << c.rate;
    EXPECT_EQ(NajdiSazbu({}, 21), -1);
}

TEST(PackagingVat, MissingRatesGetZeroRowsAndTheCombinedStatementSubtractsPackaging) {
    AmountTables t;
    TestDocument doc;
    doc.CisloDokl = 1001;
    doc.ZaokrNew = 0.40;
    doc.DatOdeslan = EncodeDate(2026, 3, 2);
    t.addDocument(doc);
    TestDocument other = doc;
    other.CisloDokl = 1002;
    t.addDocument(other);
    t.addVat(1001, 300, 1, 0, 100, 0);
    t.addVat(1001, 300, 2, 21, 1000, 210);
    t.addVat(1002, 300, 1, 15, 50, 7.5); // another document's 15 % row covers nothing of 1001
    t.selectDocument(1001);

    SeznamDphObalu seznam;
    PridejObalDoDph(seznam, 21, 1, 121);   // base 100, tax 21
    PridejObalDoDph(seznam, 15, 1, 11.50); // base 10, tax 1.50
    dbf::Table& dph = t.tabulky.DBDoklDPH;
    dbf::Table& doklad = t.tabulky.DBDoklad;
    DoplnRadkyDph(seznam, dph, doklad);
    DoplnRadkyDph(seznam, dph, doklad); // a second run finds every rate covered
    ASSERT_EQ(dph.recordCount(), 3);
    EXPECT_EQ(dph.physicalCount(), 4);

    struct Expected {
        std::string popis;
        double zaklad;
        double dan;
    };
    const Expected expected[] = {
        {"0%", 100.40, 0},   // the zero rate carries the rounding of the amount due
        {"21%", 900, 189},   // 1000 - 100, 210 - 21; the rounding is ignored
        {"15%", -10, -1.50}, // the appended row: the negated packaging base and tax
    };
    int i = 0;
    ZaokrouhleniDph zaokrouhleni(doklad.asFloat("ZaokrNew"));
    for (dph.first(); !dph.eof(); dph.next(), ++i) {
        const RadekSouhrnuDph radek = SouhrnDph(dph, seznam, zaokrouhleni.rounding(dph.asFloat("Procento")), t.fs);
        EXPECT_EQ(radek.popis, expected[i].popis);
        EXPECT_NEAR(radek.zaklad, expected[i].zaklad, 1e-9) << radek.popis;
        EXPECT_NEAR(radek.dan, expected[i].dan, 1e-9) << radek.popis;
    }
    dph.last();
    EXPECT_EQ(dph.asInteger("Poradi"), 2); // two rows of the document before it
    EXPECT_EQ(dph.asInteger("Rok"), 2026);
    EXPECT_EQ(KlicDokladu::zTabulky(dph), KlicDokladu::zTabulky(doklad));
    EXPECT_DOUBLE_EQ(dph.asFloat("Zaklad"), 0);
    EXPECT_DOUBLE_EQ(dph.asFloat("Dan"), 0);

    // A description replaces the rate label.
    dph.edit();
    dph.setString("Popis", "Obaly");
    dph.post();
    EXPECT_EQ(SouhrnDph(dph, seznam, 0.4, t.fs).popis, "Obaly");

    // The appended row is in the file.
    dbf::Table reread((t.dir.path() / "DBDoklDPH.dbf").string());
    reread.open();
    EXPECT_EQ(reread.recordCount(), 4);
}

// The lines of a tax document add up to what the customer pays (Celkem - ZaObaly + ZaokrNew).
//  a) Server total 374.00 with rounding -0.35: the import keeps Celkem 374.35 and the zero-rate base 132.35 (the
//     server's 132.00 without its rounding), ZaokrNew -0.35; 21 %: 200 + 42. Due 374.00; the zero rate must read
//     132.35 - 0.35 = 132.00 (taking the rounding off again gave 132.70 and lines summing to 374.70).
//  b) A packaging receipt (Celkem 0) crediting 1 x 123.40 at 21 %: gross 123.40, base Zaokrouhli(123.40 / 1.21,
//     0.01) = 101.98, tax 21.42; ZaokrNew +0.40, due -123.00. The document has no zero-rate row, so one is added
//     to carry the rounding: 21 % -101.98 / -21.42, 0 % 0.40 / 0; sum -123.00.
//  c) Two zero-rate rows: only the first carries the rounding.
TEST(PackagingVat, CombinedStatementAddsUpToTheAmountDue) {
    struct Vat {
        double procento, zaklad, dan;
    };
    struct Case {
        const char* name;
        double celkem, zaokrNew;
        std::vector<Vat> rows;
        double vraceno, cena; // one returned row at 21 %
        std::vector<double> bases;
    };
    const Case cases[] = {
        {"server rounding", 374.35, -0.35, {{0, 132.35, 0}, {21, 200, 42}}, 0, 0, {132.00, 200}},
        {"packaging receipt", 0, 0.40, {}, 1, 123.40, {-101.98, 0.40}},
        {"two zero rates", 374.35, -0.35, {{0, 132.35, 0}, {0, 10, 0}, {21, 190, 42}}, 0, 0, {132.00, 10, 190}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmountTables t;
        TestDocument doc;
        doc.CisloDokl = 1001;
        doc.Celkem = c.celkem;
        doc.ZaObaly = c.vraceno * c.cena;
        doc.ZaokrNew = c.zaokrNew;
        t.addDocument(doc);
        long long poradi = 1;
        for (const Vat& v : c.rows)
            t.addVat(1001, 300, poradi++, v.procento, v.zaklad, v.dan);
        t.selectDocument(1001);
        SeznamDphObalu seznam;
        if (c.vraceno != 0)
            PridejObalDoDph(seznam, 21, c.vraceno, c.cena);
        dbf::Table& dph = t.tabulky.DBDoklDPH;
        dbf::Table& doklad = t.tabulky.DBDoklad;
        DoplnRadkyDph(seznam, dph, doklad);
        DoplnRadekZaokrouhleni(dph, doklad);
        DoplnRadekZaokrouhleni(dph, doklad); // a second run finds the zero rate there
        ZaokrouhleniDph zaokrouhleni(doklad.asFloat("ZaokrNew"));
        std::vector<double> bases;
        double sum = 0;
        for (dph.first(); !dph.eof(); dph.next()) {
            const RadekSouhrnuDph radek = SouhrnDph(dph, seznam, zaokrouhleni.rounding(dph.asFloat("Procento")), t.fs);
            bases.push_back(radek.zaklad);
            sum += radek.zaklad + radek.dan;
        }
        ASSERT_EQ(bases.size(), c.bases.size());
        for (std::size_t i = 0; i < bases.size(); ++i)
            EXPECT_NEAR(bases[i], c.bases[i], 1e-9) << i;
        EXPECT_NEAR(sum, c.celkem - doc.ZaObaly + c.zaokrNew, 1e-9);
    }
}

TEST(PrintNumbers, Patterns) {
    FormatSettings fs;
    fs.decimalSeparator = ".";
    fs.thousandSeparator = ",";
    struct Case {
        double value;
        const char* amount;   // "### ##0.00", trimmed
        const char* quantity; // "### ##0.##", trimmed
        const char* rate;     // "#0.##" + "%"
    };
    const Case cases[] = {
        {0, "0.00", "0", "0%"},
        {5, "5.00", "5", "5%"},
        {2.5, "2.50", "2.5", "2.5%"},
        {21, "21.00", "21", "21%"},
        {10.25, "10.25", "10.25", "10.25%"},
        {1234.5, "1 234.50", "1 234.5", "1234.5%"},
        {-30, "-30.00", "-30", "-30%"},
        {-1234.56, "-1 234.56", "-1 234.56", "-1234.56%"},
        {999999.99, "999 999.99", "999 999.99", "999999.99%"},
        {0.004, "0.00", "0", "0%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(amountText(c.value, fs), c.amount) << c.value;
        EXPECT_EQ(quantityText(c.value, fs), c.quantity) << c.value;
        EXPECT_EQ(rateLabel(c.value, fs), c.rate) << c.value;
    }
    // The blank of the pattern is a fixed character, not the device's thousands separator; the decimal
    // separator is the device's.
    fs.decimalSeparator = ",";
    fs.thousandSeparator = ".";
    EXPECT_EQ(amountText(1234.5, fs), "1 234,50");
    EXPECT_EQ(quantityText(2.5, fs), "2,5");
    EXPECT_EQ(rateLabel(10.5, fs), "10,5%");
}

} // namespace
} // namespace rozpisky::test
