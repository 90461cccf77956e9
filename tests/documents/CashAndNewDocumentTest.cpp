// Tests of the cash receipt (proposal, storing, closing check) and of device-made documents.
#include "DocumentTables.h"
#include "documents/CashReceipt.h"
#include "documents/KeyFilters.h"
#include "documents/NewDocument.h"
#include "store/config/LocalConfig.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

using documents::CashReceipt;
using documents::NewDocument;
using documents::NewDocumentFields;
using documents::SaveOutcome;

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
        CashReceipt receipt(t.context);
        const auto& view = receipt.open();
        EXPECT_EQ(view.proposal, "1200");
        EXPECT_EQ(view.ZbyvaDoplatit, c.zaplSklad == 0 ? "1200 Kč" : "1000 Kč");
        EXPECT_EQ(view.OdberneMisto, "U Lípy, provozovna, Hlavní 1, 60200, Brno");
        EXPECT_EQ(t.DBAdresy.filter(), "ID = 5");
        t.dialogs.answer(c.answer);
        EXPECT_EQ(receipt.ok(c.entered), c.closes);
        EXPECT_EQ(t.dialogs.questions.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(t.dialogs.questions[0].title, "Příjem hotovosti");
            EXPECT_EQ(t.dialogs.questions[0].text, std::string("Částka ") + c.entered +
                                                       " Kč neodpovídá doplatku za doklad ve výši 1200 Kč.\r\n"
                                                       "Pokračovat?");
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

TEST(CashReceipt, AmountThatIsNoNumberLeavesThePaymentUnchanged) {
    DocumentTables t;
    t.addDocument({.Celkem = 100, .Zaplaceno = 30, .ZaplSklad = 30});
    CashReceipt receipt(t.context);
    receipt.open();
    EXPECT_TRUE(receipt.ok("12x"));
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

} // namespace
} // namespace rozpisky::test
