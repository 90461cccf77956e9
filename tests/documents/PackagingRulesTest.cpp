// Tests of the storing rules of returned packaging: unit steps, the account warning, the credit block, the rounding.
#include "DocumentTables.h"
#include "documents/DocumentAmounts.h"
#include "documents/KeyFilters.h"
#include "documents/PackagingEntry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rozpisky::test {
namespace {

using documents::NovaZaokrouhleni;
using documents::ZaokrouhliMnozstvi;

// These are the exact texts the rules show; the tests compare whole boxes against them.
const char* const kAccountWarning = "Vrácené množství je větší než povoluje stav obalového konta.";
const char* const kCreditWarning = "!!! VRÁTIT PENÍZE ZÁKAZNÍKOVI !!!\r\nČástka za obaly přesahuje hodnotu dokladu.";

TEST(ZaokrouhliMnozstvi, RoundsHalfAwayFromZeroToTheUnitStep) {
    SeznamZaokrouhleni seznam;
    seznam.set("KS", 0.5);
    seznam.set("KG", 0.25);
    struct Case {
        double quantity;
        const char* unit;
        double expected;
    } cases[] = {
        {2.3, "ks", 2.5}, {-2.3, "ks", -2.5}, {2.2, "KS", 2.0}, {2.25, "ks", 2.5}, {-2.25, "Ks", -2.5},
        {0.1, "kg", 0.0}, {0.13, "kg", 0.25}, {2.3, "l", 2.3},  {2.3, "", 2.3},    {0, "ks", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ZaokrouhliMnozstvi(c.quantity, c.unit, seznam), c.expected) << c.quantity << " " << c.unit;
}

// The amount due Celkem - ZaObaly + ZaokrNew is whole crowns whatever the sign: with x = Celkem - ZaObaly,
// ZaokrNew = Zaokrouhli(x, 1) - x (half away from zero).
//   1000.40 - 20 = 980.40 -> 980: -0.40          0 - 123.40 = -123.40 -> -123: +0.40 (not -0.40, due -123.80)
//   0 - 306.05 -> -306: +0.05 (not -0.10)        -500.30 (credit note) -> -500: +0.30
//   -500.30 - 10.40 = -510.70 -> -511: -0.30     0.01 - 99.60 = -99.59 -> -100: -0.41
//   100.50 -> 101: +0.50; -100.50 -> -101: -0.50; credit note -120.60 - 20 = -140.60 -> -141: -0.40
TEST(NovaZaokrouhleni, AmountDueIsWholeCrownsWhateverTheSign) {
    struct Case {
        double celkem, zaObaly, expected;
    } cases[] = {
        {1000.40, 20, -0.40}, {1000.40, 0, -0.40},      {1000.60, 0, 0.40},   {0, 123.40, 0.40},
        {0, 306.05, 0.05},    {-500.30, 0, 0.30},       {-500.30, 10.40, -0.30}, {0.01, 99.60, -0.41},
        {100.50, 0, 0.50},    {-100.50, 0, -0.50},      {0, 0, 0},            {-120.60, 20, -0.40},
    };
    // Each case checks the rounding itself and, independently, that Celkem - ZaObaly + ZaokrNew
    // lands on a whole number.
    for (const Case& c : cases) {
        const double zaokr = NovaZaokrouhleni(c.celkem, c.zaObaly);
        EXPECT_NEAR(zaokr, c.expected, 1e-9) << c.celkem << " " << c.zaObaly;
        const double due = c.celkem - c.zaObaly + zaokr;
        EXPECT_NEAR(due, std::round(due), 1e-9) << c.celkem << " " << c.zaObaly;
    }
}

// Every test here starts with address 5 and the two packaging types prep and lahev already in
// DBObaly.
class StoringRules : public ::testing::Test {
protected:
    StoringRules() {
        t.addAddress(5, "U Lípy");
        t.addPackType(prep);
        t.addPackType(lahev);
    }
    // A customer document with both packaging rows and an account row per type.
    void customerDocument(const DocRow& row, double zustatek = 100, double accountVraceno = 0) {
        // The document is appended first because addReturnedRow copies its key from the current
        // DBDoklad row. The account rows use the DocRow's IDAdresy, which is 5 by default.
        t.addDocument(row);
        t.addAccountRow(row.IDAdresy, prep, zustatek, accountVraceno);
        t.addAccountRow(row.IDAdresy, lahev, zustatek, 0);
        t.addReturnedRow(prep, 0);
        t.addReturnedRow(lahev, 0);
        // Returns DBDoklad to the document by number, with its filter off, before the stores.
        t.gotoDocument(row.CisloDokl);
    }
    double doc(const char* field) {
        // Finds the current document again by its number before reading, so the value comes from
        // the stored row after the rules have run.
        t.gotoDocument(t.DBDoklad.asInteger("CisloDokl"));
        return t.DBDoklad.asFloat(field);
    }

    DocumentTables t;
    PackType prep{"PREP", "Přepravka", 10, "ks", 21, 0, 1};
    PackType lahev{"LAH", "Láhev", 3.5, "ks", 21, 0, 2};
};

// Each step replaces one row's quantity, and the account follows the row rather than adding to it,
// as PREP going from 2 to 1 shows. In the second step, ZaObaly = 2 x 10 + 3 x 3.5 = 30.50, and
// 1000.40 - 30.50 = 969.90 rounds to 970, so ZaokrNew is +0.10.
TEST_F(StoringRules, AStoreMovesCreditRoundingAndAccountTogether) {
    customerDocument({.Celkem = 1000.40, .ZaokrNew = -0.40});
    struct Step {
        const char* kod;
        double vraceno;
        double zaObaly, zaokrNew, accountPrep, accountLahev;
    } steps[] = {
        {"PREP", 2, 20, -0.40, 2, 0},   // 980.40 rounds to 980
        {"LAH", 3, 30.50, 0.10, 2, 3},  // 969.90 rounds to 970
        {"PREP", 1, 20.50, 0.10, 1, 3}, // 979.90 rounds to 980
        {"LAH", 0, 10, -0.40, 1, 0},    // 990.40 rounds to 990
    };
    for (const Step& s : steps) {
        t.storeReturned(s.kod, s.vraceno);
        EXPECT_NEAR(doc("ZaObaly"), s.zaObaly, 1e-9) << s.kod << " " << s.vraceno;
        EXPECT_NEAR(doc("ZaokrNew"), s.zaokrNew, 1e-9) << s.kod << " " << s.vraceno;
        EXPECT_NEAR(t.accountVraceno(5, "PREP"), s.accountPrep, 1e-9);
        EXPECT_NEAR(t.accountVraceno(5, "LAH"), s.accountLahev, 1e-9);
    }
    // No box appears: with Zustatek 100 and a credit far below Celkem, neither warning applies.
    EXPECT_TRUE(t.dialogs.boxes.empty());
    EXPECT_TRUE(t.log.contains("Vraceno 2 Přepravka."));
    // After every store the rules leave DBObalKonto with no filter text and with filtering off.
    EXPECT_TRUE(t.DBObalKonto.filter().empty());
    EXPECT_FALSE(t.DBObalKonto.filtered());
}

// Documents without goods value and credit notes: every store keeps the amount due whole crowns.
//   goods-free (Celkem 0), 12.34 crates x 10 = 123.40 credit: due -123.40 -> -123, ZaokrNew +0.40
//   goods-free, 1 keg at 306.05: due -306.05 -> -306, ZaokrNew +0.05
//   credit note of 121 with server rounding 0.40 (Celkem -120.60, ZaokrNew -0.40, due -121), 2 crates = 20:
//   due -140.60 -> -141, ZaokrNew -0.40; the old rule (Zaokrouhli(20) - 20 = 0) left it due -140.60
TEST_F(StoringRules, DocumentsWithoutGoodsValueAndCreditNotesStayWholeCrowns) {
    struct Case {
        const char* name;
        DocRow row;
        double cena, vraceno;
        double zaObaly, zaokrNew;
    } cases[] = {
        {"no goods", {.Celkem = 0}, 10, 12.34, 123.40, 0.40},
        {"no goods, five haler", {.Celkem = 0}, 306.05, 1, 306.05, 0.05},
        {"credit note", {.Celkem = -120.60, .ZaokrNew = -0.40, .JeDobropis = true}, 10, 2, 20, -0.40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTables f;
        f.konfigurace.KontrolovatCastkuObaluNaDokladu = false;
        const PackType type{"PREP", "Přepravka", c.cena, "ks", 21, 0, 1};
        f.addPackType(type);
        f.addDocument(c.row);
        f.addAccountRow(5, type, 100, 0);
        f.addReturnedRow(type, 0);
        f.gotoDocument(1001);
        f.storeReturned("PREP", c.vraceno);
        f.gotoDocument(1001);
        const double zaObaly = f.DBDoklad.asFloat("ZaObaly");
        const double zaokrNew = f.DBDoklad.asFloat("ZaokrNew");
        EXPECT_NEAR(zaObaly, c.zaObaly, 1e-9);
        EXPECT_NEAR(zaokrNew, c.zaokrNew, 1e-9);
        // The amount due is recomputed from the stored fields and must be a whole number in each
        // case.
        const double due = f.DBDoklad.asFloat("Celkem") - zaObaly + zaokrNew;
        EXPECT_NEAR(due, std::round(due), 1e-9);
    }
}

// With KS in steps of 0.5, the stored 2.3 becomes 2.5 on the row, in ZaObaly (2.5 x 10 = 25) and
// on the account. A negative quantity rounds away from zero to -2.5 and again replaces the earlier
// value.
TEST_F(StoringRules, UnitStepAppliesToTheStoredQuantity) {
    t.konfigurace.Zaokrouhleni.set("KS", 0.5);
    customerDocument({.Celkem = 1000});
    t.storeReturned("PREP", 2.3);
    EXPECT_DOUBLE_EQ(t.returnedVraceno("PREP"), 2.5);
    EXPECT_NEAR(doc("ZaObaly"), 25, 1e-9);
    EXPECT_NEAR(t.accountVraceno(5, "PREP"), 2.5, 1e-9);
    t.storeReturned("PREP", -2.3);
    EXPECT_DOUBLE_EQ(t.returnedVraceno("PREP"), -2.5);
    EXPECT_NEAR(doc("ZaObaly"), -25, 1e-9);
    EXPECT_NEAR(t.accountVraceno(5, "PREP"), -2.5, 1e-9);
}

// Runs once with the report flag on and once with it off; the store goes through either way.
TEST_F(StoringRules, AccountWarningOnlyWarns) {
    for (bool report : {true, false}) {
        SCOPED_TRACE(report);
        DocumentTables fresh;
        fresh.konfigurace.NahlasitPrekroceniObalovehoKonta = report;
        fresh.addPackType(prep);
        fresh.addDocument({.Celkem = 1000});
        fresh.addAccountRow(5, prep, 10, 8);
        fresh.addReturnedRow(prep, 1);
        fresh.gotoDocument(1001);
        fresh.storeReturned("PREP", 4); // available 10 - 8 + 1 = 3 < 4
        EXPECT_DOUBLE_EQ(fresh.returnedVraceno("PREP"), 4);
        // The account takes the row's change, not the new quantity: 8 - 1 + 4 = 11.
        EXPECT_NEAR(fresh.accountVraceno(5, "PREP"), 11, 1e-9);
        if (report)
            EXPECT_EQ(fresh.dialogs.boxes,
                      (std::vector<RecordedBox>{{BoxKind::Warning, "Vrácení obalů", kAccountWarning}}));
        else
            EXPECT_TRUE(fresh.dialogs.boxes.empty());
    }
}

// Zaplaceno 480 plus the 30 of three crates exceeds Celkem 500. Whether the store is reverted
// depends on ZakazatPrekroceniCastkyObaluNaDokladu and on JeDobropis.
TEST_F(StoringRules, PackagingCreditAboveTheDocumentValue) {
    struct Case {
        bool forbid;
        bool creditNote;
        double rowAfter, zaObalyAfter, accountAfter;
        bool message;
    } cases[] = {
        {true, false, 0, 0, 0, true},   // reverted: neither document nor account changes
        {false, false, 3, 30, 3, true}, // only warned
        {true, true, 3, 30, 3, false},  // a credit note is never checked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forbid " << c.forbid << " credit note " << c.creditNote);
        DocumentTables f;
        f.konfigurace.ZakazatPrekroceniCastkyObaluNaDokladu = c.forbid;
        f.addPackType(prep);
        f.addDocument({.Celkem = 500, .Zaplaceno = 480, .JeDobropis = c.creditNote});
        f.addAccountRow(5, prep, 100, 0);
        f.addReturnedRow(prep, 0);
        f.gotoDocument(1001);
        f.storeReturned("PREP", 3); // 0 + 480 + 30 = 510 > 500
        EXPECT_DOUBLE_EQ(f.returnedVraceno("PREP"), c.rowAfter);
        f.gotoDocument(1001);
        EXPECT_NEAR(f.DBDoklad.asFloat("ZaObaly"), c.zaObalyAfter, 1e-9);
        EXPECT_NEAR(f.accountVraceno(5, "PREP"), c.accountAfter, 1e-9);
        const std::vector<RecordedBox> expected =
            c.message ? std::vector<RecordedBox>{{BoxKind::Warning, "Vrácení obalů", kCreditWarning}}
                      : std::vector<RecordedBox>{};
        // Only the cases that are not credit notes show the credit warning, whether or not the
        // store was reverted.
        EXPECT_EQ(f.dialogs.boxes, expected);
    }
}

// The limit includes ZaokrNew: 500 + 0.10 = 500.10. The first store stays under it and is silent.
// The second adds 0.2 x 3.5 = 0.70 and crosses it, so it is reverted to 0 and produces the only
// box.
TEST_F(StoringRules, CreditExactlyAtTheValueIsAllowed) {
    customerDocument({.Celkem = 500, .Zaplaceno = 479.90, .ZaokrNew = 0.10});
    t.storeReturned("PREP", 2);  // 479.90 + 20 = 499.90 < 500.10
    t.storeReturned("LAH", 0.2); // + 0.70 = 500.60 > 500.10 -> blocked
    EXPECT_DOUBLE_EQ(t.returnedVraceno("PREP"), 2);
    EXPECT_DOUBLE_EQ(t.returnedVraceno("LAH"), 0);
    ASSERT_EQ(t.dialogs.boxes.size(), 1u);
    EXPECT_EQ(t.dialogs.boxes[0].text, kCreditWarning);
}

// A row with an empty code keeps its quantity, but adds nothing to ZaObaly (2 x 50 would be 100)
// and creates no account row.
TEST_F(StoringRules, EmptyCodeTouchesNeitherDocumentNorAccount) {
    customerDocument({.Celkem = 1000});
    PackType blank{"", "Bez kódu", 50, "ks", 21, 0, 3};
    t.addReturnedRow(blank, 0);
    t.gotoDocument(1001);
    t.storeReturned("", 2);
    EXPECT_DOUBLE_EQ(t.returnedVraceno(""), 2);
    EXPECT_NEAR(doc("ZaObaly"), 0, 1e-9);
    EXPECT_EQ(t.accountRows(5, ""), 0);
}

// Without vkladani set, the rules cancel the append. The table stays in Browse, so setting a field
// throws, post does nothing, and no record is added.
TEST_F(StoringRules, UserInsertIsCancelled) {
    customerDocument({.Celkem = 1000});
    const auto before = t.DBVraceneObaly.physicalCount();
    t.DBVraceneObaly.append();
    EXPECT_EQ(t.DBVraceneObaly.state(), dbf::Table::State::Browse);
    EXPECT_THROW(t.DBVraceneObaly.setFloat("Vraceno", 1), std::exception);
    t.DBVraceneObaly.post();
    EXPECT_EQ(t.DBVraceneObaly.physicalCount(), before);
}

// LAH has no account row. The first store creates one from the returned row (CenaKAR 3.5, Nazev,
// Zustatek 0), and the second updates that same row, leaving one row with Vraceno 1.
TEST_F(StoringRules, MissingAccountRowIsCreated) {
    t.addDocument({.Celkem = 1000});
    t.addAccountRow(5, prep, 10, 0);
    t.addReturnedRow(prep, 0);
    t.addReturnedRow(lahev, 0); // no account row for LAH
    t.gotoDocument(1001);
    t.storeReturned("LAH", 4);
    EXPECT_EQ(t.accountRows(5, "LAH"), 1);
    EXPECT_NEAR(t.accountVraceno(5, "LAH"), 4, 1e-9);
    t.storeReturned("LAH", 1);
    EXPECT_EQ(t.accountRows(5, "LAH"), 1);
    EXPECT_NEAR(t.accountVraceno(5, "LAH"), 1, 1e-9);
    documents::applyFilter(t.DBObalKonto, documents::accountCodeFilter(5, "LAH"));
    EXPECT_DOUBLE_EQ(t.DBObalKonto.asFloat("CenaKAR"), 3.5);
    EXPECT_DOUBLE_EQ(t.DBObalKonto.asFloat("Zustatek"), 0);
    EXPECT_EQ(t.DBObalKonto.asString("Nazev"), "Láhev");
}

// Address -1 keys the account rows like any other address, and the missing LAH row is created
// under -1 as well. ZaObaly = 5 x 10 + 2 x 3.5 = 57, and 0 - 57 is whole, so ZaokrNew stays 0.
TEST_F(StoringRules, RowWithoutAddressMovesTheAccountRowWithoutAddress) {
    // A universal packaging receipt: no goods value, so the credit check must not block it.
    t.addDocument({.CisloDokl = 7001, .TypDokladu = 997, .IDAdresy = -1, .Celkem = 0});
    t.addAccountRow(-1, prep, 0, 0);
    t.addReturnedRow(prep, 0);
    t.addReturnedRow(lahev, 0); // its account row is missing
    t.gotoDocument(7001);
    t.storeReturned("PREP", 5);
    t.storeReturned("LAH", 2);
    EXPECT_NEAR(t.accountVraceno(-1, "PREP"), 5, 1e-9);
    EXPECT_NEAR(t.accountVraceno(-1, "LAH"), 2, 1e-9);
    EXPECT_NEAR(doc("ZaObaly"), 57, 1e-9);
    EXPECT_NEAR(doc("ZaokrNew"), 0, 1e-9);
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

// A code containing a double quote makes the store fail after the row is written. The result is
// one error box, the log line, DBObalKonto unfiltered and ZaObaly still 0. Opening and closing the
// entry then recomputes ZaObaly as 2 x 10 = 20.
TEST_F(StoringRules, FailedStoreIsReportedAndTheClosingSumRepairsTheCredit) {
    PackType quoted{"A\"B", "Divný kód", 10, "ks", 21, 0, 3};
    customerDocument({.Celkem = 1000});
    t.addReturnedRow(quoted, 0);
    t.gotoDocument(1001);
    t.storeReturned("A\"B", 2);                     // the account filter cannot be built for this code
    EXPECT_DOUBLE_EQ(t.returnedVraceno("A\"B"), 2); // the row is stored anyway
    ASSERT_EQ(t.dialogs.boxes.size(), 1u);
    EXPECT_EQ(t.dialogs.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(t.dialogs.boxes[0].title, "Ukládání dokladu");
    EXPECT_TRUE(t.dialogs.boxes[0].text.starts_with(
        "Při ukládání došlo k chybě.\r\nAsi nebudou souhlasit částky za obaly na dokladu.\r\n"));
    ASSERT_FALSE(t.log.lines.empty());
    EXPECT_TRUE(t.log.lines.back().starts_with("Chyba DBVraceneObalyBeforePost: "));
    EXPECT_FALSE(t.DBObalKonto.filtered());
    EXPECT_NEAR(doc("ZaObaly"), 0, 1e-9);

    documents::PackagingEntry entry(t.context, *t.rules);
    t.gotoDocument(1001);
    entry.open();
    entry.close();
    EXPECT_NEAR(doc("ZaObaly"), 20, 1e-9);
    EXPECT_EQ(t.log.lines.back(), "Zadavani ukonceno.");
    EXPECT_FALSE(t.DBVraceneObaly.filtered());
}

// PAL of the document's company 1 and LAH of company 0 join the document rows, but KEG of company
// 2 does not. A second call finds nothing missing, so neither table grows.
TEST_F(StoringRules, DoplnitOstatniObalyAddsMissingTypesOnce) {
    PackType other{"KEG", "Sud", 1500, "ks", 21, 2, 3};  // belongs to company 2
    PackType mine{"PAL", "Paleta", 300, "ks", 21, 1, 4}; // belongs to company 1
    t.addPackType(other);
    t.addPackType(mine);
    t.addDocument({.IDFirmy = 1, .Celkem = 1000});
    t.addAccountRow(5, prep, 10, 0);
    t.addReturnedRow(prep, 0);
    t.gotoDocument(1001);
    t.rules->DoplnitOstatniObaly();
    // The vkladani flag is cleared again once the rows are inserted.
    EXPECT_FALSE(t.vkladani);
    EXPECT_TRUE(t.DBVraceneObaly.filtered());
    std::vector<std::string> codes;
    for (t.DBVraceneObaly.first(); !t.DBVraceneObaly.eof(); t.DBVraceneObaly.next())
        codes.push_back(t.DBVraceneObaly.asString("Kod"));
    std::sort(codes.begin(), codes.end());
    EXPECT_EQ(codes, (std::vector<std::string>{"LAH", "PAL", "PREP"}));
    // The account gets every type it lacks (no company test there), the document's types not counted twice.
    EXPECT_EQ(t.accountRows(5, "KEG"), 1);
    EXPECT_EQ(t.accountRows(5, "PREP"), 1);
    const auto rows = t.DBVraceneObaly.physicalCount();
    const auto accounts = t.DBObalKonto.physicalCount();
    t.rules->DoplnitOstatniObaly();
    EXPECT_EQ(t.DBVraceneObaly.physicalCount(), rows);
    EXPECT_EQ(t.DBObalKonto.physicalCount(), accounts);
}

// Both the account's filter text and its switched-off state are restored after the call.
TEST_F(StoringRules, DoplnitOstatniObalyKeepsTheAccountFilter) {
    customerDocument({.Celkem = 1000});
    documents::applyFilter(t.DBObalKonto, "AdresaID = 77");
    t.DBObalKonto.setFiltered(false);
    t.rules->DoplnitOstatniObaly();
    EXPECT_EQ(t.DBObalKonto.filter(), "AdresaID = 77");
    EXPECT_FALSE(t.DBObalKonto.filtered());
}

} // namespace
} // namespace rozpisky::test
