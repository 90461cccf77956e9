// Tests of the cash receipt (proposal, storing, closing check) and of device-made documents.
#include "DocumentTables.h"
#include "documents/CashReceipt.h"
#include "documents/KeyFilters.h"
#include "documents/NewDocument.h"
#include "documents/RouteSummaries.h"
#include "store/config/LocalConfig.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

using documents::CashReceipt;
using documents::NewDocument;
using documents::NewDocumentFields;
using documents::SaveOutcome;

// Celkem 1250.30, ZaObaly 50, ZaokrNew -0.30: the amount due is 1250.30 - 50 - 0.30 = 1200. The proposal and the
// question's amount are what is still due after the prepayment ZaplSklad: 1200 - 0 = 1200, 1200 - 200 = 1000.
// Entering the whole 1200 on a document prepaid 200 would make the driver take 200 twice: it asks, quoting 1000.
TEST(CashReceipt, ProposalStoreAndClosingCheck) {
    struct Case {
        const char* name;
        double zaplSklad;
        const char* entered;
        bool answer; // answer to the question, when one is asked
        bool asks;
        bool closes;
        double zaplacenoAfter;
    } cases[] = {
        {"exact amount", 0, "1200", false, false, true, 1200},
        {"paid before the route", 200, "1000", false, false, true, 1200},
        {"whole amount although prepaid", 200, "1200", false, true, false, 1400},
        {"less, No keeps the form open", 0, "1150", false, true, false, 1150},
        {"less, Yes closes", 0, "1150", true, true, true, 1150},
        {"within the tolerance", 0, "1199.995", false, false, true, 1200},
        {"empty field stores nothing", 0, "", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTables t;
        t.addAddress(5, "U Lípy");
        t.addDocument(
            {.Celkem = 1250.30, .Zaplaceno = c.zaplSklad, .ZaplSklad = c.zaplSklad, .ZaObaly = 50, .ZaokrNew = -0.30});
        const std::string due = c.zaplSklad == 0 ? "1200" : "1000";
        CashReceipt receipt(t.context);
        const auto& view = receipt.open();
        EXPECT_EQ(view.proposal, due);
        EXPECT_EQ(view.ZbyvaDoplatit, due + " Kč");
        EXPECT_EQ(view.OdberneMisto, "U Lípy, provozovna, Hlavní 1, 60200, Brno");
        EXPECT_EQ(t.DBAdresy.filter(), "ID = 5");
        t.dialogs.answer(c.answer);
        EXPECT_EQ(receipt.ok(c.entered), c.closes);
        EXPECT_FALSE(receipt.failed());
        EXPECT_EQ(t.dialogs.questions.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(t.dialogs.questions[0].title, "Příjem hotovosti");
            EXPECT_EQ(t.dialogs.questions[0].text, std::string("Částka ") + c.entered +
                                                       " Kč neodpovídá doplatku za doklad ve výši " + due +
                                                       " Kč.\r\nPokračovat?");
        }
        t.gotoDocument(1001);
        EXPECT_NEAR(t.DBDoklad.asFloat("Zaplaceno"), c.entered[0] ? c.zaplacenoAfter : c.zaplSklad, 0.0101);
        EXPECT_EQ(t.DBDoklad.asDateTime("DatZaplace") > 0, c.entered[0] != 0);
        receipt.close();
        EXPECT_FALSE(t.DBAdresy.filtered());
        EXPECT_EQ(t.log.lines.front(), "Zadava se platba dokladu 1001");
        EXPECT_EQ(t.log.lines.back(), "Zadavani ukonceno.");
    }
}

// Sums of two-decimal amounts carry binary noise: 100.10 - 100.30 + 0.20 is -2.8e-15 in doubles. What the form
// shows is rounded to the haléř first, so a document whose packaging covers it proposes "0", not "-2.83e-15".
TEST(CashReceipt, ComputedAmountsShowNoBinaryNoise) {
    DocumentTables t;
    t.addDocument({.Celkem = 100.10, .ZaObaly = 100.30, .ZaokrNew = 0.20});
    CashReceipt receipt(t.context);
    const auto& view = receipt.open();
    EXPECT_EQ(view.proposal, "0");
    EXPECT_EQ(view.ZbyvaDoplatit, "0 Kč");
    EXPECT_TRUE(receipt.ok("0"));
    EXPECT_TRUE(t.dialogs.questions.empty());
}

// A device-made document has no address (IDADRESY -1); the address table may still stand on the customer of
// the document opened before. The receipt shows the document's own OdberMisto, never that customer.
TEST(CashReceipt, DocumentWithoutAddressShowsItsOwnDeliveryPoint) {
    DocumentTables t;
    t.addAddress(5, "U Lípy");
    t.addDocument({.TypDokladu = 999, .IDAdresy = -1, .Celkem = 0, .OdberMisto = "Za fakturu 88"});
    t.DBAdresy.first();
    CashReceipt receipt(t.context);
    EXPECT_EQ(receipt.open().OdberneMisto, "Za fakturu 88");
    receipt.close();
}

TEST(CashReceipt, AmountThatIsNoNumberLeavesThePaymentUnchanged) {
    DocumentTables t;
    t.addDocument({.Celkem = 100, .Zaplaceno = 30, .ZaplSklad = 30});
    CashReceipt receipt(t.context);
    receipt.open();
    EXPECT_TRUE(receipt.ok("12x"));
    EXPECT_TRUE(receipt.failed());
    t.gotoDocument(1001);
    EXPECT_DOUBLE_EQ(t.DBDoklad.asFloat("Zaplaceno"), 30);
    EXPECT_DOUBLE_EQ(t.DBDoklad.asDateTime("DatZaplace"), 0);
    EXPECT_EQ(t.dialogs.boxes, (std::vector<RecordedBox>{
                                   {BoxKind::Warning, "Příjem hotovosti.", "Uvedená částka se nepovedla uložit."}}));
    EXPECT_TRUE(t.log.lines.back().starts_with("Chyba TPrijemHotForm.Button1Click: "));
}

class NewDocuments : public ::testing::Test {
protected:
    NewDocuments() {
        t.addRouteSheet(1234567, false);
        TAdrInfo first, second;
        first.ID = 11;
        first.Oznaceni = "Pivovar";
        second.ID = 42;
        second.Jmeno = "Limonády a.s.";
        t.konfigurace.Firmy = {first, second};
        t.addPackType({"PREP", "Přepravka", 10, "ks", 21, 0, 1});
        t.addPackType({"KEG", "Sud", 1500, "ks", 21, 2, 2});
    }
    DocumentTables t;
};

TEST_F(NewDocuments, ProposedNumberAndCounter) {
    LocalConfig::NastavitCitacDokladu(t.dir.path(), 6);
    NewDocument cash(t.context, 999);
    EXPECT_EQ(cash.proposedNumber(), "4567007");
    EXPECT_EQ(cash.companies(), (std::vector<std::string>{"Pivovar", "Limonády a.s."}));
    int previews = 0;
    EXPECT_EQ(cash.UlozDoklad({"4567007", "Za fakturu 88", "350", "88", 1},
                              [&](const documents::PreviewRequest& r) {
                                  ++previews;
                                  EXPECT_EQ(r.question, documents::kPrintClosesQuestion);
                              }),
              SaveOutcome::Stored);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(LocalConfig::CitacDokladu(t.dir.path()), 7);
    EXPECT_EQ(cash.proposedNumber(), "4567008");
    t.konfigurace.AutomatickeCislovaniNovychDokladu = false;
    EXPECT_EQ(cash.proposedNumber(), "");
    // The counter also grows when the number was typed by hand.
    EXPECT_EQ(cash.UlozDoklad({"5", "Ruční", "1", "", 0}), SaveOutcome::Stored);
    EXPECT_EQ(LocalConfig::CitacDokladu(t.dir.path()), 8);
}

// Route sheet 1234567, counter 6: the automatic numbers are 4567007, 4567008, 4567009, ... Server documents
// already hold 4567007 and 4567008 (one of them hidden by a filter), so the proposal skips to 4567009; storing it
// moves the counter to 9, and the next proposal is 4567010. Before, 4567007 was proposed, refused as a duplicate,
// and the counter never moved.
TEST_F(NewDocuments, ProposalSkipsNumbersAlreadyUsed) {
    LocalConfig::NastavitCitacDokladu(t.dir.path(), 6);
    t.addDocument({.CisloDokl = 4567007, .IDAdresy = 5, .Poradi = 1});
    t.addDocument({.CisloDokl = 4567008, .IDAdresy = 6, .Poradi = 2});
    documents::applyFilter(t.DBDoklad, "IDAdresy = 5");
    NewDocument cash(t.context, 999);
    ASSERT_EQ(cash.proposedNumber(), "4567009");
    documents::dropFilter(t.DBDoklad);
    EXPECT_EQ(cash.UlozDoklad({cash.proposedNumber(), "Za fakturu 88", "350", "", 0}), SaveOutcome::Stored);
    EXPECT_TRUE(t.dialogs.boxes.empty());
    EXPECT_EQ(LocalConfig::CitacDokladu(t.dir.path()), 9);
    EXPECT_EQ(cash.proposedNumber(), "4567010");
}

TEST_F(NewDocuments, StoredFields) {
    NewDocument expense(t.context, 998);
    EXPECT_THROW(expense.UlozDoklad({"776", "Nafta", "12x", "V1", 1}), std::invalid_argument);
    EXPECT_EQ(t.DBDoklad.physicalCount(), 0);
    ASSERT_EQ(expense.UlozDoklad({"777", "Nafta", "1234.5", "V1", 1}), SaveOutcome::Stored);
    t.gotoDocument(777);
    const dbf::Table& d = t.DBDoklad;
    EXPECT_EQ(d.asInteger("TypDokladu"), 998);
    EXPECT_EQ(d.asInteger("IDFirmy"), 42); // the configured ID, not the position 1
    EXPECT_EQ(d.asInteger("IDADRESY"), -1);
    EXPECT_DOUBLE_EQ(d.asFloat("Zaplaceno"), 1234.5);
    EXPECT_EQ(d.asString("Poznamka2"), "Nafta");
    EXPECT_EQ(d.asString("OdberMisto"), "Nafta");
    EXPECT_EQ(d.asString("VarSymb"), "V1");
    EXPECT_EQ(d.asInteger("Sklad"), 1);
    EXPECT_EQ(d.asInteger("Prijem"), 0);
    EXPECT_EQ(d.asInteger("Poradi"), 1);
    EXPECT_GT(d.asInteger("Rok"), 2000);
    EXPECT_GT(d.asDateTime("DatZaplace"), 0);
    EXPECT_DOUBLE_EQ(d.asDateTime("DatOdeslan"), 0);
    EXPECT_FALSE(d.asBoolean("Uzavren"));
}

TEST_F(NewDocuments, IncompleteFieldsAreRefused) {
    struct Case {
        int type;
        NewDocumentFields fields;
        SaveOutcome outcome;
    } cases[] = {
        {999, {"", "poznámka", "10", "", 0}, SaveOutcome::Incomplete},
        {999, {"12", "  ", "10", "", 0}, SaveOutcome::Incomplete},
        {998, {"12", "poznámka", " ", "", 0}, SaveOutcome::Incomplete},
        {997, {"12", "poznámka", "", "", 0}, SaveOutcome::Stored}, // a packaging receipt needs no amount
    };
    for (const Case& c : cases) {
        DocumentTables f;
        NewDocument doc(f.context, c.type);
        EXPECT_EQ(doc.UlozDoklad(c.fields), c.outcome) << c.type << " '" << c.fields.number << "'";
        if (c.outcome == SaveOutcome::Incomplete) {
            EXPECT_EQ(f.dialogs.boxes, (std::vector<RecordedBox>{{BoxKind::Warning, "Vytvoření nového dokladu.",
                                                                  "Nejsou vyplněny všechny položky."}}));
            EXPECT_EQ(f.DBDoklad.physicalCount(), 0);
            EXPECT_EQ(LocalConfig::CitacDokladu(f.dir.path()), 0);
        }
    }
}

TEST_F(NewDocuments, DuplicateNumberIsRefusedEvenWhenHiddenByAFilter) {
    t.addDocument({.CisloDokl = 4242, .IDAdresy = 5});
    documents::applyFilter(t.DBDoklad, "CisloDokl = 1");
    ASSERT_EQ(t.DBDoklad.recordCount(), 0);
    NewDocument cash(t.context, 999);
    EXPECT_TRUE(cash.DokladExistuje("4242"));
    EXPECT_FALSE(cash.DokladExistuje("4243"));
    EXPECT_EQ(cash.UlozDoklad({"4242", "Za fakturu", "10", "", 0}), SaveOutcome::Duplicate);
    EXPECT_EQ(t.dialogs.boxes.back().text,
              "Doklad se zadaným číslem již existuje.\r\nMusíte změnit číslo dokladu,\r\njinak doklad neuložíte.");
    EXPECT_EQ(t.DBDoklad.physicalCount(), 1);
    EXPECT_EQ(t.DBDoklad.filter(), "CisloDokl = 1"); // the shared table's filter is not involved
    EXPECT_THROW(cash.DokladExistuje("1 or 1=1"), std::invalid_argument);
}

TEST_F(NewDocuments, TwoUniversalReceiptsMakeTwoSetsOfAccountRows) {
    for (const char* number : {"9001", "9002"}) {
        NewDocument receipt(t.context, 997);
        ASSERT_EQ(receipt.UlozDoklad({number, "Vratky", "", "", 0}), SaveOutcome::Stored);
        EXPECT_FALSE(t.vkladani);
        EXPECT_EQ(t.DBDoklad.asString("CisloDokl"), number);
        EXPECT_GT(t.DBDoklad.asDateTime("DatOdeslan"), 0);
    }
    EXPECT_EQ(t.accountRows(-1, "PREP"), 2);
    // The chosen company (ID 11) has no keg: KEG belongs to company 2, so the receipts offer only the common PREP.
    EXPECT_EQ(t.accountRows(-1, "KEG"), 0);
    t.gotoDocument(9002);
    documents::applyFilter(t.DBVraceneObaly, documents::documentKeyFilter(t.DBDoklad));
    EXPECT_EQ(t.DBVraceneObaly.recordCount(), 1);
    for (t.DBVraceneObaly.first(); !t.DBVraceneObaly.eof(); t.DBVraceneObaly.next()) {
        EXPECT_DOUBLE_EQ(t.DBVraceneObaly.asFloat("Vraceno"), 0);
        EXPECT_EQ(t.DBVraceneObaly.asInteger("AdresaID"), -1);
    }
    // Returning on the second receipt moves one account row of the code, and the totals agree.
    t.storeReturned("PREP", 4);
    EXPECT_NEAR(t.accountVraceno(-1, "PREP"), 4, 1e-9);
    t.gotoDocument(9002);
    EXPECT_NEAR(t.DBDoklad.asFloat("ZaObaly"), 40, 1e-9);
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

// The values printed under a label line ("Celkem za obaly:", "Za vrácené obaly:"), section by section.
std::vector<std::string> valuesAfter(const documents::PrintLines& lines, const std::string& label) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == label)
            values.push_back(lines[i + 1].substr(lines[i + 1].find_first_not_of(' ')));
    return values;
}

// Rows added on the device carry their document's company. Document 1001 of company 42 gets its PREP row from
// "Ostatní obaly" (KEG belongs to company 2 and is left out) and returns 3 x 10 = 30; a 997 receipt for the first
// company (ID 11) returns 4 x 10 = 40. Per company both summaries must say the same: 11 -> 40.00, 42 -> 30.00.
// Rows without IDFirmy counted under company 0, so both companies' packaging summaries read 0.00.
TEST_F(NewDocuments, EveryReturnedRowCarriesItsDocumentsCompany) {
    t.konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    t.konfigurace.PlatbyRozpiskyPodleIDFirmy = true;
    t.addAddress(5, "U Lípy");
    t.addDocument({.CisloDokl = 1001, .IDAdresy = 5, .IDFirmy = 42, .Celkem = 1000});
    t.rules->DoplnitOstatniObaly();
    t.storeReturned("PREP", 3);
    NewDocument receipt(t.context, 997);
    ASSERT_EQ(receipt.UlozDoklad({"9001", "Vratky", "", "", 0}), SaveOutcome::Stored);
    t.storeReturned("PREP", 4);

    documents::dropFilter(t.DBVraceneObaly);
    for (t.DBVraceneObaly.first(); !t.DBVraceneObaly.eof(); t.DBVraceneObaly.next())
        EXPECT_EQ(t.DBVraceneObaly.asInteger("IDFirmy"), t.DBVraceneObaly.asInteger("CisloDokl") == 1001 ? 42 : 11)
            << t.DBVraceneObaly.asString("Kod");

    FormatSettings dot;
    dot.decimalSeparator = ".";
    documents::PrintTables tables{t.DBRozpiska, t.DBDoklad, t.DBDoklDPH, t.DBVraceneObaly, t.konfigurace, dot};
    documents::PrintLines packaging, payments;
    documents::printPackagingSummary(packaging, tables);
    documents::printRouteSheetPayments(payments, tables);
    const std::vector<std::string> perCompany = {"40.00", "30.00"}; // the list's order: 11, then 42
    EXPECT_EQ(valuesAfter(packaging, "Celkem za obaly:"), perCompany);
    EXPECT_EQ(valuesAfter(payments, "Za vrácené obaly:"), perCompany);
}

} // namespace
} // namespace rozpisky::test
