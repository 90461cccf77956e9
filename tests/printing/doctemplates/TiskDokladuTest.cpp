// Document prints through the built-in and configured templates over real tables.
#include "DokladFixture.h"

#include "printing/ESestava.h"
#include "printing/SablonaDokladu.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Fixture for the document print tests; each test fills the tables through the DokladFixture
// helpers and reads the printed lines back from tisk().
class TiskDokladuTest : public DokladFixture {
protected:
    // Invoice 4711 (position 7): one 21 % item, a rounding item, a 21 % VAT row, returned packaging at 21 %
    // and 12 % worth 207 while ZaObaly says 0, 30 paid. Beside it document 4712 with rows of its own.
    void naplnFakturu() {
        pridejDoklad({});
        Doklad jiny;
        jiny.poradi = 8;
        jiny.cislo = 4712;
        pridejDoklad(jiny);
        // Items are tied to a document by position (7 or 8), while packaging and VAT rows are tied
        // by number (4711 or 4712), as the arguments of these calls show.
        pridejPolozku(7, "PIVO10", "Pivo světlé 10° 0,5 l", 20, "ks", 10, 21, 42);
        pridejPolozku(8, "JINE", "Cizí položka", 3, "ks", 5, 21, 3.15);
        pridejPolozku(7, "ZAOKROUHLENÍ", "Zaokrouhlení", 1, "", 0, 0, 0);
        // Arguments after the document are name, price, VAT rate and returned count; the
        // credit-note test below bears this order out by printing count 2 at 12.10 as 24.20.
        pridejObal(4711, "Přepravka", 121, 21, 1);
        pridejObal(4712, "Cizí obal", 99, 21, 4);
        pridejObal(4711, "Láhev 0,5 l", 3, 21, 10);
        // A returned count of 0 adds nothing to the sum: 121×1 + 3×10 + 1000×0 + 56×1 = 207, the
        // figure the receipt prints and the print stores in ZaObaly.
        pridejObal(4711, "Sud 50 l", 1000, 21, 0);
        pridejObal(4711, "Paleta", 56, 12, 1);
        // The other document's VAT row goes in first, so the print cannot find 4711's row just by
        // taking the first row in the table.
        pridejDph(4712, 21, 15, 3.15);
        pridejDph(4711, 21, 200, 42);
        // The print works on the current document record, so 4711 is selected only after all rows
        // are added.
        vyberDoklad(4711);
    }
};

TEST_F(TiskDokladuTest, BuiltInTemplatePrintsItemsPackagingVatAndReceipt) {
    naplnFakturu();
    std::vector<std::string> expected = {
        // macro 0
        "Daňový doklad č.:4711",
        "Dodavatel:",
        "PIVOVAR HORA",
        "Sladovní 1",
        "12345  Hora",
        "11223344 CZ11223344",
        "123/0100",
        "Sklad Hora",
        "",
        "Odběratel:",
        "Hostinec U Lípy",
        "Náves 3",
        "54321  Lhota",
        "IČ: 87654321  DIČ: CZ87654321",
        "",
        "Datum vystavení: 10.12.2026",
        "DUZP           : 10.12.2026",
        "Datum splatn.  : 24.12.2026",
        "Forma úhrady   : hotově",
        "Název",
        sp(13) + "Počet MJ  Cena/MJ %DPH Celkem s DPH",
        // macro 1, once: the rounding item prints nothing, the other document's item is filtered away
        "Pivo světlé 10° 0,5 l",
        sp(16) + "20 ks    10.00   21%      242.00",
        // macro 3
        std::string(48, '-'),
        "Mezisoučet:   #21 bez DPH: 200.00 vč.DPH: 242.00",
    };
    // The packaging section comes from a fixture helper and sits between the subtotal (macro 3)
    // and the receipt (macro F).
    const std::vector<std::string> packaging = sekceObaluFaktury();
    expected.insert(expected.end(), packaging.begin(), packaging.end());
    // Za vr.obaly prints 207 even though the document's ZaObaly field was 0, so the receipt uses
    // the sum worked out during this print.
    expected.insert(expected.end(), {
        // macro F
        "Stvrzenka o zapl. faktury",
        sp(22) + "4711" + sp(22),
        "",
        "PIVOVAR HORA",
        "Sladovní 1",
        "12345  Hora",
        "11223344",
        "CZ11223344",
        "Sklad Hora",
        "123/0100",
        "",
        "Fakturováno :     242.00",
        "Za vr.obaly :     207.00",
        "Zapl. dříve :       0.00",
        "Zaplaceno   :      30.00",
        "",
        "Převzal     :",
        "",
        "Podpis      :",
        "",
        "",
        "",
        "",
        "",
    });
    // The injected packaging section must run exactly once for the whole print.
    EXPECT_EQ(tisk(), expected);
    EXPECT_EQ(obaly.volani, 1);
}

// Every table the print touched must end in the state the test set up: the VAT table closed, and
// the item and packaging tables unfiltered. The item table still holds the rows of both documents
// (3 records).
TEST_F(TiskDokladuTest, PrintLeavesTablesAsFoundAndStoresThePackagingSum) {
    naplnFakturu();
    tisk();
    EXPECT_FALSE(tabulky.DBDoklDPH.isOpen());
    EXPECT_FALSE(tabulky.DBOperace.filtered());
    EXPECT_EQ(tabulky.DBOperace.filter(), "");
    EXPECT_EQ(tabulky.DBOperace.recordCount(), 3);
    EXPECT_FALSE(tabulky.DBVraceneObaly.filtered());
    EXPECT_DOUBLE_EQ(tabulky.DBDoklad.asFloat("ZaObaly"), 207);
    // The zero row for 12 % stays in the table.
    tabulky.DBDoklDPH.open();
    EXPECT_EQ(tabulky.DBDoklDPH.physicalCount(), 3);
}

// The default width is 48 (the first test prints 48 dashes), and the heading is 13 blanks plus 35
// characters. At 28, the first 20 characters are dropped, so the heading starts at the "J" of
// "MJ".
TEST_F(TiskDokladuTest, LineWidth28CutsTheColumnHeadingToItsLastCharacters) {
    naplnFakturu();
    konfigurace.DelkaRadku = 28;
    std::vector<std::string> lines = tisk();
    ASSERT_GT(lines.size(), 21u);
    EXPECT_EQ(lines[19], "Název");
    EXPECT_EQ(lines[20], "J  Cena/MJ %DPH Celkem s DPH");
}

// The document's own identifier FA2 beats the default FA1, and of the two FA2 entries only the
// first is used. "Hned" comes before any macro and prints at once. The .K line adds nothing to the
// output. The template mixes CRLF and LF line ends.
TEST_F(TiskDokladuTest, ConfiguredTemplateChosenByTheDocumentsIdentifier) {
    Doklad d;
    d.idFormular = "FA2";
    pridejDoklad(d);
    pridejPolozku(7, "A", "Prvni", 3, "ks", 0.335, 21, 0.21);
    pridejPolozku(7, "B", "Druha", 3, "ks", 0.335, 21, 0.21);
    vyberDoklad(4711);
    konfigurace.VychoziFormular = "FA1";
    konfigurace.TiskoveFormulare = {
        {"FA1", ".M0Vychozi"},
        {"FA2", "Hned\r\n.M0Hlava #DOK.CisloDokl #FIR.OZNACENI #FIR.ID\r\n.M1- #OPE.Nazev #OPE.PocetMJ\r\n"
                ".M3#_POCETMJ #_CENA #_DPH #_CENASDPH #_TISKOPE\n.M4Obaly #_TISKOPE\n.MFZaplaceno #DOK.Zaplaceno\n"
                ".KSkonec\n"},
        {"FA2", ".M0Druhy stejneho jmena"},
    };
    // Each item: 3 × 0.335 = 1.005, rounded 1.01; with VAT 1.215, rounded 1.22 (unrounded sums would give
    // 2.01 and 2.43). No returned rows: the packaging section turns _TISKOPE to 2.
    EXPECT_EQ(tisk(), (std::vector<std::string>{"Hned", "Hlava 4711 PH 5", "- Prvni 3", "- Druha 3",
                                                "6 2.02 0.42 2.44 1", "Obaly 2", "Zaplaceno 30"}));
}

// The blanks around the default identifier are trimmed before it is looked up. The packaging
// section runs once even though this template has no macro 4.
TEST_F(TiskDokladuTest, VychoziFormularAppliesWhenTheDocumentNamesNone) {
    pridejDoklad({});
    vyberDoklad(4711);
    konfigurace.VychoziFormular = "  FA1 ";
    konfigurace.TiskoveFormulare = {{"FA1", ".M0Vychozi #DOK.CisloDokl\n.MFpaid"}};
    EXPECT_EQ(tisk(), (std::vector<std::string>{"Vychozi 4711", "paid"}));
    EXPECT_EQ(obaly.volani, 1);
}

// "X" finds nothing because lookup is exact and only "x" exists. "PRAZDNY" exists but has empty
// text. Both cases give the built-in template, and falling back shows no dialog box.
TEST_F(TiskDokladuTest, UnknownOrEmptyConfiguredTemplateFallsBackToTheBuiltInOne) {
    for (const char* id : {"X", "PRAZDNY"}) {
        SCOPED_TRACE(id);
        Konfigurace k;
        k.VychoziFormular = id;
        k.TiskoveFormulare = {{"PRAZDNY", ""}, {"x", ".M0jiny"}};
        EXPECT_EQ(NactiSablonuDokladu("", k), VychoziSablonaDokladu());
    }
    Doklad d;
    d.idFormular = "X";
    pridejDoklad(d);
    vyberDoklad(4711);
    std::vector<std::string> lines = tisk();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Daňový doklad č.:4711");
    // Falling back to the built-in template must not raise a message box.
    EXPECT_TRUE(dialogs.boxes.empty());
}

// With nothing paid (0.005 counts as nothing here), no packaging asked for and item printing off,
// the output is empty. This holds although the template has a line that would print at once and a
// packaging row exists. The packaging section is not called either.
TEST_F(TiskDokladuTest, NothingPaidNoPackagingAndNoItemsPrintsNothing) {
    konfigurace.TiskDokladuSOperacemi = false;
    Doklad d;
    d.zaplaceno = 0.005;
    d.zadanyObal = 0;
    pridejDoklad(d);
    pridejObal(4711, "Přepravka", 121, 21, 1);
    vyberDoklad(4711);
    konfigurace.TiskoveFormulare = {{"T", "Hned tisknuto\n.M4Obaly"}};
    konfigurace.VychoziFormular = "T";
    EXPECT_TRUE(tisk().empty());
    EXPECT_EQ(obaly.volani, 0);
    EXPECT_FALSE(tabulky.DBDoklDPH.isOpen());
}

// Returned goods worth 24.20 at 21 % split into a 20.00 base and 4.20 tax, because 24.20 / 1.21 =
// 20. At width 40, "  21%" plus 23 blanks plus "20.00 / 4.20" fills exactly 40 characters.
TEST_F(TiskDokladuTest, CreditNoteWithoutItemsPrintsTheAddendumOfReturnedGoods) {
    konfigurace.TiskDokladuSOperacemi = false;
    konfigurace.DelkaRadku = 40;
    Doklad d;
    d.dobropis = true;
    d.celkem = -100;
    d.zaplaceno = 0;
    d.zaObaly = 24.2;
    d.zadanyObal = 2;
    pridejDoklad(d);
    pridejPolozku(7, "PIVO10", "Pivo", 1, "ks", -100, 21, -21);
    pridejObal(4711, "Pivo vrácené", 12.1, 21, 2);
    pridejDph(4711, 21, -100, -21);
    vyberDoklad(4711);
    const std::vector<std::string> expected = {
        "Dodatek k fak.č.:      4711",
        "Var.sym.: 4711",
        "Datum vystavení: 10.12.2026",
        "DUZP           : 10.12.2026",
        "Datum splatn.  : 24.12.2026",
        "",
        "Vrácené zboží:",
        "Název",
        sp(13) + "Vráceno ks / Cena / Hodnota",
        "Pivo vrácené",
        sp(23) + "2 / 12.10 / 24.20",
        "",
        "Vyúčtování DPH za vr.zboží",
        sp(28) + "Základ / Daň",
        "  21%" + sp(23) + "20.00 / 4.20",
        "",
        "Celkové vyúčtování DPH:",
        sp(28) + "Základ / Daň",
        // -100 - 24.20 - 4.20 = -128.40; -21 - 4.20 = -25.20
        "21%   " + sp(18) + "-128.40 / -25.20",
        "",
        "Celkem k úhradě:     -100.00",
        "Za vr.zboží    :       24.20",
        "Zaplaceno dříve:        0.00",
        "Zaplaceno      :        0.00",
        "Vrácené zboží převzal  :",
        "",
        "Podpis:",
        "",
    };
    EXPECT_EQ(tisk(), expected);
}

// Indexes 0 to 7 are the supplier block. With every address field empty, the customer heading is
// followed straight by the blank line and then the dates.
TEST_F(TiskDokladuTest, DocumentWithoutAddressPrintsOnlyTheCustomerHeading) {
    Doklad d;
    d.jmeno = d.ulice = d.mesto = d.psc = d.ico = d.dic = "";
    pridejDoklad(d);
    vyberDoklad(4711);
    std::vector<std::string> lines = tisk();
    ASSERT_GT(lines.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 14),
              (std::vector<std::string>{"", "Odběratel:", "", "Datum vystavení: 10.12.2026",
                                        "DUZP           : 10.12.2026", "Datum splatn.  : 24.12.2026"}));
}

// A #ALIAS.FIELD with an unknown alias or field, or a bare name, prints exactly as written. An
// expression that fails (division by zero, unknown field, bad syntax) prints nothing. An .IF whose
// condition fails still prints its body. Later macros keep printing after all of these.
TEST_F(TiskDokladuTest, TemplateMistakesShowOnPaperAndThePrintContinues) {
    Doklad d;
    d.idFormular = "CHYBY";
    pridejDoklad(d);
    pridejPolozku(7, "A", "Prvni", 1, "ks", 1, 21, 0.21);
    vyberDoklad(4711);
    konfigurace.TiskoveFormulare = {{"CHYBY", ".M0#OPE.Xyz|#XYZ.Nazev|#Nazev|#{1/0}|#{OPE.Xyz+1}|#{\"a\"+}|konec\n"
                                              ".M1.IF{OPE.Xyz>0;podminka s chybou #OPE.Nazev}\n"
                                              ".M1.IF{1/0;deleni nulou}\n"
                                              ".M3po chybach #DOK.CisloDokl"}};
    EXPECT_EQ(tisk(), (std::vector<std::string>{"#OPE.Xyz|#XYZ.Nazev|#Nazev||||konec", "podminka s chybou Prvni",
                                                "deleni nulou", "po chybach 4711"}));
}

TEST_F(TiskDokladuTest, HeadersThatFillAPageRefuseTheTemplateByItsName) {
    // Line 1 prints at once, lines 2-64 are 63 header lines: the headers reach a page at template line 64.
    Doklad d;
    d.idFormular = "HLAVA";
    pridejDoklad(d);
    vyberDoklad(4711);
    std::string obsah = "Hned\r\n";
    for (int i = 0; i < 63; ++i)
        obsah += ".H2Hlavicka\r\n";
    konfigurace.TiskoveFormulare = {{"HLAVA", obsah + ".M0Text"}};
    // The refusal must come out as an ESestava exception; a print that returns normally fails the
    // test.
    try {
        tisk();
        FAIL() << "not refused";
    } catch (const ESestava& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("Šablona \"HLAVA\", řádek 64: ")) << e.what();
    }
}

// DPH.Zaklad-_ZAOKR gives 100 - 0.4 = 99.60. The description is cut to 6 characters ("Osvobo").
// The amount still due is 242 + 0.40 - 0 = 242.40.
TEST_F(TiskDokladuTest, ItemsWithoutReturnedQuantitiesLeaveOutTheReturnedGoodsHeadings) {
    Doklad d;
    d.zaplaceno = 0;
    d.zaokrNew = 0.4;
    pridejDoklad(d);
    pridejPolozku(7, "PIVO10", "Pivo", 20, "ks", 10, 21, 42);
    pridejObal(4711, "Přepravka", 121, 21, 0);
    pridejDph(4711, 0, 100, 0, "Osvobozeno");
    vyberDoklad(4711);
    std::vector<std::string> lines = tisk();
    // After macro 3 (its two lines end at index 24): macro 4 without headings, 6 to 8 silent, A, B (the
    // zero-rate row less the rounding), C.
    ASSERT_EQ(lines.size(), 25u + 16u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 25, lines.end()), (std::vector<std::string>{
                                                                             "Var.sym.: 4711",
                                                                             "",
                                                                             "",
                                                                             "Celkové vyúčtování DPH:",
                                                                             sp(36) + "Základ / Daň",
                                                                             "Osvobo" + sp(30) + "99.60 / 0.00",
                                                                             "",
                                                                             "Celkem k úhradě:      242.00",
                                                                             "Za vr.obaly    :        0.00",
                                                                             "Zaplaceno dříve:        0.00",
                                                                             "Zaokrouhlení   :        0.40",
                                                                             "Zaplaceno      :        0.00",
                                                                             "Zbývá k úhradě :      242.40",
                                                                             "",
                                                                             "Podpis:",
                                                                             "",
                                                                         }));
}

// A packaging section that fails half-way, as a table error would.
class SelhavajiciObaly : public TiskObalu {
public:
    // Prints the packaging macro and then throws, so the print fails after output has already
    // started.
    void TiskniObalyADph(TSestava& s, TRozpVyhodnocovac&) override {
        s.TiskniMakro(4);
        throw std::runtime_error("tabulka nedostupna");
    }
};

// The failing section is injected through the constructor. The exception passes through unchanged,
// the output vector ends empty even though it started with "stale", and the tables are put back as
// they were.
TEST_F(TiskDokladuTest, AnErrorOfThePackagingSectionIsPassedOnAndTheTablesArePutBack) {
    naplnFakturu();
    SelhavajiciObaly selhani;
    TiskDokladu tisk(tabulky, konfigurace, selhani);
    std::vector<std::string> lines{"stale"};
    EXPECT_THROW(tisk.TiskDokladuPodleSablony(lines), std::runtime_error);
    EXPECT_TRUE(lines.empty());
    EXPECT_FALSE(tabulky.DBDoklDPH.isOpen());
    EXPECT_FALSE(tabulky.DBOperace.filtered());
    EXPECT_EQ(tabulky.DBOperace.filter(), "");
}

// Each case gives a document type, the default template, the document's identifier, the item-print
// flag and the expected choice.
TEST(TiskDokladuVolba, TemplatePrintIsUsedOutsideCashDocumentsWhenATemplateOrItemsAreAsked) {
    struct Pripad {
        long long typ;
        std::string vychozi, idFormular;
        bool operace, ocekavano;
    };
    // For type 10, any one of default, identifier or item flag turns template printing on, and
    // none of them leaves it off. Types 989 and 1000 follow the same rule. Types 990, 997 and 999
    // stay off even with every option set.
    const Pripad pripady[] = {
        {10, "", "", false, false},    {10, "FA", "", false, true},  {10, "", "FA", false, true},
        {10, "", "", true, true},      {989, "", "", true, true},    {990, "FA", "FA", true, false},
        {999, "FA", "", false, false}, {997, "", "FA", true, false}, {1000, "", "FA", false, true},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.typ);
        Konfigurace k;
        k.VychoziFormular = p.vychozi;
        k.TiskDokladuSOperacemi = p.operace;
        EXPECT_EQ(TiskDokladu::PouzitSablonu(k, p.typ, p.idFormular), p.ocekavano);
    }
}

} // namespace
} // namespace rozpisky::test
