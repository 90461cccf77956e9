// Tests of the document menu's core: the lock, the enabled buttons and texts, navigation, print and close.
#include "documents/DocumentMenu.h"
#include "DocumentTables.h"
#include "documents/KeyFilters.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rozpisky::test {
namespace {

using documents::DocumentMenu;
using documents::DocumentMenuState;
using documents::PreviewRequest;

// The question TiskDokladu asks, under the title "Tisk dokladu", when a document has nothing to
// print. It is compared as one whole string, including the \r\n breaks, so any change to the
// wording or line breaks must be made here too.
const char* const kCloseQuestion = "Doklad není ani zaplacen, ani nebyly vráceny žádné obaly.\r\nProto nebude nic "
                                   "vytištěno.\r\nMá se přesto doklad uzavřít?";

// Each case builds fresh tables holding one document 1001 with a total of 10 and checks the state
// that ObnovStavDokladu derives from it. Cash receipt turns off once a closed document has
// anything paid (0.01) or once the route sheet was sent. Returned packaging turns off only for the
// type 500 document without address, and the account view needs an address.
TEST(DocumentMenuState, ButtonsAndDeliveryPointFollowTheDocument) {
    struct Case {
        const char* name;
        long long idAdresy;
        long long typ;
        bool uzavren;
        double zaplaceno;
        bool odeslano;
        const char* odberneMisto;
        bool vracene, prijem, konto;
        // Whether the address table is still open after the refresh. Of these cases, only the type
        // 500 document without address leaves it closed.
        bool addressOpen;
    } cases[] = {
        {"universal receipt", -1, 997, false, 0, false, "Sklad U Lípy", true, false, false, true},
        {"no address", -1, 500, false, 0, false, "Adresa není přidělena.", false, true, false, false},
        {"cash document", -1, 999, false, 0, false, "Sklad U Lípy", false, true, false, true},
        {"customer", 5, 1, false, 0, false, "U Lípy, provozovna, Hlavní 1, Brno", true, true, true, true},
        {"closed, nothing paid", 5, 1, true, 0, false, "U Lípy, provozovna, Hlavní 1, Brno", true, true, true, true},
        {"closed and paid", 5, 1, true, 0.01, false, "U Lípy, provozovna, Hlavní 1, Brno", true, false, true, true},
        {"sent", 5, 1, false, 0, true, "U Lípy, provozovna, Hlavní 1, Brno", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentTables t;
        t.addRouteSheet(123456, c.odeslano);
        t.addAddress(5, "U Lípy");
        t.addDocument({.TypDokladu = c.typ,
                       .IDAdresy = c.idAdresy,
                       .Celkem = 10,
                       .Zaplaceno = c.zaplaceno,
                       .Uzavren = c.uzavren});
        // For customer documents the test filters the address table to customer 5 itself before
        // building the menu, since the refresh reads the delivery point from that table.
        if (c.idAdresy >= 0)
            documents::applyFilter(t.DBAdresy, "ID = 5");
        DocumentMenu menu(t.context);
        // ObnovStavDokladu hands back a reference to the menu's own state, so later calls to
        // state() see the same object.
        const DocumentMenuState& s = menu.ObnovStavDokladu();
        EXPECT_EQ(s.OdberneMisto, c.odberneMisto);
        EXPECT_EQ(s.vraceneObalyEnabled, c.vracene);
        EXPECT_EQ(s.prijemHotovostiEnabled, c.prijem);
        EXPECT_EQ(s.obaloveKontoEnabled, c.konto);
        // Detail, print and back stay enabled in every case, whatever the type, address or lock.
        EXPECT_TRUE(s.detailEnabled && s.tiskEnabled && s.zpetEnabled);
        EXPECT_EQ(t.DBAdresy.isOpen(), c.addressOpen);
        EXPECT_EQ(s.CisloDokl, 1001);
        EXPECT_DOUBLE_EQ(s.Celkem, 10);
    }
}

// A closed document is locked whatever the option is. A sent route sheet locks an open document
// only while PoOdeslaniUzavrit is on, so {false, true, false} stays unlocked.
TEST(DocumentLock, ClosedOrSentUnderTheOption) {
    struct Case {
        bool uzavren, odeslano, option, locked;
    } cases[] = {
        {false, false, true, false}, {true, false, true, true}, {false, true, true, true},
        {false, true, false, false}, {true, true, false, true},
    };
    for (const Case& c : cases) {
        DocumentTables t;
        t.konfigurace.PoOdeslaniUzavrit = c.option;
        t.addRouteSheet(1, c.odeslano);
        t.addDocument({.Uzavren = c.uzavren});
        EXPECT_EQ(documents::JeDokladUzamcen(t.context), c.locked) << c.uzavren << " " << c.odeslano << " " << c.option;
    }
}

// The route sheet 123456 is not sent, and addresses 5 and 6 exist. The menu is built over the
// context before any document is added, and each test adds its own documents.
class MenuFlow : public ::testing::Test {
protected:
    MenuFlow() {
        t.addRouteSheet(123456, false);
        t.addAddress(5, "U Lípy");
        t.addAddress(6, "Na Rohu");
    }
    // t must be declared before menu: members are constructed in declaration order, and menu's
    // initializer reads t.context.
    DocumentTables t;
    DocumentMenu menu{t.context};
};

// The documents go in Poradi order 1, 2, 3. Stepping onto the document without address closes the
// address table, and stepping onto customer 6 reopens it filtered to "ID = 6". next() returns
// false on the last document and stays on 3. close() leaves the address table open, unfiltered and
// with an empty filter text.
TEST_F(MenuFlow, NavigationFiltersTheAddressOfEachDocument) {
    t.addDocument({.CisloDokl = 1, .IDAdresy = 5, .Poradi = 1});
    t.addDocument({.CisloDokl = 2, .IDAdresy = -1, .Poradi = 2});
    t.addDocument({.CisloDokl = 3, .IDAdresy = 6, .Poradi = 3});
    t.DBDoklad.first();
    menu.filterAddress();
    EXPECT_EQ(menu.ObnovStavDokladu().OdberneMisto, "U Lípy, provozovna, Hlavní 1, Brno");
    EXPECT_TRUE(menu.next());
    EXPECT_EQ(menu.state().OdberneMisto, "Adresa není přidělena.");
    EXPECT_FALSE(t.DBAdresy.isOpen());
    EXPECT_TRUE(menu.next());
    EXPECT_EQ(t.DBAdresy.filter(), "ID = 6");
    EXPECT_EQ(menu.state().OdberneMisto, "Na Rohu, provozovna, Hlavní 1, Brno");
    EXPECT_FALSE(menu.next());
    EXPECT_EQ(menu.state().CisloDokl, 3);
    EXPECT_TRUE(menu.previous());
    EXPECT_EQ(menu.state().CisloDokl, 2);
    menu.close();
    EXPECT_TRUE(t.DBAdresy.isOpen());
    EXPECT_FALSE(t.DBAdresy.filtered());
    EXPECT_EQ(t.DBAdresy.filter(), "");
}

// A total of 1000.40 with ZaokrNew of -0.40 leaves 1000 to pay, shown in whole crowns. The
// detail's delivery point carries the postal code, which the menu state's text does not.
// closeDetail removes the address filter again.
TEST_F(MenuFlow, DetailShowsTheRemainingAmountInWholeCrowns) {
    t.addDocument({.IDAdresy = 5, .Celkem = 1000.40, .ZaokrNew = -0.40});
    const documents::DocumentDetail d = menu.detail();
    EXPECT_EQ(d.ZbyvaZaplatit, "1000 Kč");
    EXPECT_EQ(d.OdberneMisto, "U Lípy, provozovna, Hlavní 1, 60200, Brno");
    EXPECT_EQ(d.FakturacniAdresa, "Hospoda s.r.o., , Dlouhá 2, , Brno");
    EXPECT_EQ(d.Telefon, "555 111");
    menu.closeDetail();
    EXPECT_FALSE(t.DBAdresy.filtered());
}

// The address table stands on customer 5 (the document before) when the menu steps to a document without
// address; the detail must not show that customer. Device-made documents show their own OdberMisto.
TEST_F(MenuFlow, DetailOfADocumentWithoutAddressShowsNoCustomersAddress) {
    // A type 500 document shows an empty delivery point. The device-made types 997, 998 and 999
    // show "Sklad U Lípy", and none of them shows the phone or dealer of customer 5.
    struct Case {
        long long typ;
        const char* odberneMisto;
    } cases[] = {{500, ""}, {997, "Sklad U Lípy"}, {998, "Sklad U Lípy"}, {999, "Sklad U Lípy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        DocumentTables f;
        f.addRouteSheet(123456, false);
        f.addAddress(5, "U Lípy");
        f.addDocument({.CisloDokl = 1, .IDAdresy = 5, .Poradi = 1});
        f.addDocument({.CisloDokl = 2, .TypDokladu = c.typ, .IDAdresy = -1, .Poradi = 2});
        f.DBDoklad.first();
        DocumentMenu m(f.context);
        m.filterAddress();
        m.ObnovStavDokladu();
        ASSERT_TRUE(m.next());
        const documents::DocumentDetail d = m.detail();
        EXPECT_EQ(d.OdberneMisto, c.odberneMisto);
        EXPECT_EQ(d.Telefon, "");
        EXPECT_EQ(d.DealerJm, "");
        m.close();
        EXPECT_TRUE(f.DBAdresy.isOpen());
    }
}

TEST_F(MenuFlow, AccountViewIsFilteredToTheCustomer) {
    t.addDocument({.IDAdresy = 5});
    menu.openAccount();
    EXPECT_EQ(t.DBObalKonto.filter(), "AdresaID = 5");
    EXPECT_TRUE(t.DBObalKonto.filtered());
    menu.closeAccount();
    EXPECT_FALSE(t.DBObalKonto.filtered());
    EXPECT_EQ(t.DBObalKonto.filter(), "");
}

// A type 300 document without address has nothing to print, so no preview is made and exactly one
// question is asked. The answer alone decides whether Uzavren is stored. In both runs the log
// starts with "Tisk dokladu 1001" and the VAT filter is removed.
TEST_F(MenuFlow, NothingToPrintAsksToCloseAnOpenDocument) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        DocumentTables f;
        f.addDocument({.TypDokladu = 300, .IDAdresy = -1});
        DocumentMenu m(f.context);
        // The answer is queued before TiskDokladu because the question is asked while that call
        // runs.
        f.dialogs.answer(yes);
        int previews = 0;
        m.TiskDokladu([&](const PreviewRequest&) { ++previews; });
        EXPECT_EQ(previews, 0);
        ASSERT_EQ(f.dialogs.questions.size(), 1u);
        EXPECT_EQ(f.dialogs.questions[0].title, "Tisk dokladu");
        EXPECT_EQ(f.dialogs.questions[0].text, kCloseQuestion);
        // The stored flag is read only after moving back onto the document through gotoDocument.
        f.gotoDocument(1001);
        EXPECT_EQ(f.DBDoklad.asBoolean("Uzavren"), yes);
        EXPECT_EQ(f.log.lines.front(), "Tisk dokladu 1001");
        EXPECT_FALSE(f.DBDoklDPH.filtered());
    }
}

// A document that is already closed and has nothing to print produces neither a question nor a
// message box.
TEST_F(MenuFlow, NothingToPrintOnAClosedDocumentDoesNothingVisible) {
    t.addDocument({.TypDokladu = 300, .Uzavren = true});
    menu.TiskDokladu([](const PreviewRequest&) { FAIL() << "no preview expected"; });
    EXPECT_TRUE(t.dialogs.questions.empty());
    EXPECT_TRUE(t.dialogs.boxes.empty());
}

// A total of 100 with ZaObaly of 20 gives something to print. The preview callback runs once,
// while the VAT rows are filtered to the document's number, year, type, warehouse and Prijem = 0.
// The close question travels in the request, so the menu asks nothing itself.
TEST_F(MenuFlow, SomethingToPrintShowsThePreviewWithTheDocumentsVatRows) {
    t.konfigurace.PocetKopiiDokladu = 2;
    t.addDocument({.IDAdresy = 5, .Celkem = 100, .ZaObaly = 20});
    std::vector<PreviewRequest> requests;
    std::string vatFilterDuringPreview;
    menu.TiskDokladu([&](const PreviewRequest& r) {
        requests.push_back(r);
        vatFilterDuringPreview = t.DBDoklDPH.filtered() ? t.DBDoklDPH.filter() : "";
    });
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].recordPrintMoment);
    EXPECT_EQ(requests[0].copies, 2);
    EXPECT_EQ(requests[0].question, documents::kPrintClosesQuestion);
    EXPECT_EQ(vatFilterDuringPreview,
              "(CisloDokl = 1001) and (Rok = 2026) and (TypDokladu = 1) and (Sklad = 1) and (Prijem = 0)");
    EXPECT_FALSE(t.DBDoklDPH.filtered());
    EXPECT_TRUE(t.dialogs.questions.empty());
}

// An already printed document (DatTisku set) asks the preview not to record the print moment
// again. The exception thrown by the preview leaves TiskDokladu unchanged, yet the VAT filter and
// its text are cleared. Under SouhrnVracenychObaluPodleIDFirmy, the returned rows table ends up on
// the IDFirmyPoradi index.
TEST_F(MenuFlow, PrintedDocumentKeepsItsPrintMomentAndTheFilterGoesOnError) {
    t.konfigurace.SouhrnVracenychObaluPodleIDFirmy = true;
    t.addDocument({.Zaplaceno = 50});
    t.DBDoklad.edit();
    t.DBDoklad.setFloat("DatTisku", 46000.5);
    t.DBDoklad.post();
    bool recorded = true;
    EXPECT_THROW(menu.TiskDokladu([&](const PreviewRequest& r) {
        recorded = r.recordPrintMoment;
        throw std::runtime_error("printer gone");
    }),
                 std::runtime_error);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(t.DBVraceneObaly.indexName(), "IDFirmyPoradi");
    EXPECT_FALSE(t.DBDoklDPH.filtered());
    EXPECT_EQ(t.DBDoklDPH.filter(), "");
}

// With TiskDokladuSOperacemi on and no amounts on either document, the type 255 document makes the
// only preview. The type 256 document instead asks whether to close, and that question is left
// unanswered.
TEST_F(MenuFlow, OperationsAloneMakeAPrintUnderTheOption) {
    t.konfigurace.TiskDokladuSOperacemi = true;
    t.addDocument({.CisloDokl = 1, .TypDokladu = 255});
    t.addDocument({.CisloDokl = 2, .TypDokladu = 256});
    int previews = 0;
    t.gotoDocument(1);
    menu.TiskDokladu([&](const PreviewRequest&) { ++previews; });
    t.gotoDocument(2);
    menu.TiskDokladu([&](const PreviewRequest&) { ++previews; });
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(t.dialogs.unansweredQuestions, 1); // the type 256 document asked whether to close
}

} // namespace
} // namespace rozpisky::test
