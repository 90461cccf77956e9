// The data-bound evaluators: table fields by ALIAS.FIELD, the print variables, the built-in template.
#include "DokladFixture.h"

#include "printing/ExpressionValue.h"
#include "printing/SablonaDokladu.h"
#include "printing/TDatasetVyhodnocovac.h"

#include <gtest/gtest.h>

namespace rozpisky::test {
namespace {

// Compiles and runs one expression; the result as text (numbers through the language's own conversion).
std::string Vyhodnot(TVyhodnocovac& v, const std::string& expression) {
    // The expression is wrapped in #{...} and put on a single template line, so the first output
    // line is its value; "<nothing>" marks a case where no line came out.
    TSestava sestava;
    sestava.NastavVyhodnocovac(&v, false);
    sestava.ZpracujSablonu({"#{" + expression + "}"});
    std::vector<std::string> lines;
    sestava.DejVystup(lines);
    return lines.empty() ? "<nothing>" : lines[0];
}

// Prints template lines through a report that borrows the evaluator.
std::vector<std::string> Vytiskni(TVyhodnocovac& v, const std::vector<std::string>& sablona) {
    TSestava sestava;
    sestava.NastavVyhodnocovac(&v, false);
    sestava.ZpracujSablonu(sablona);
    std::vector<std::string> lines;
    sestava.DejVystup(lines);
    return lines;
}

// Fixture for the evaluator tests; it reuses DokladFixture's tables.
class DatasetVyhodnocovacTest : public DokladFixture {};

// The alias is given in lower case yet matched in upper case, and field names ignore case. An
// empty Jmeno prints nothing, booleans print as 1 or 0, and ISNUMBER tells a numeric field
// (Splatnost) from a text one (ICO).
TEST_F(DatasetVyhodnocovacTest, FieldsOfTheCurrentRecordByAliasAndName) {
    Doklad d;
    d.jmeno = "";
    d.dobropis = true;
    pridejDoklad(d);
    TDatasetVyhodnocovac v("dok", &tabulky.DBDoklad);
    EXPECT_EQ(Vytiskni(v, {"#DOK.CisloDokl|#dok.cislodokl|#{DOK.CisloDokl+1}|#DOK.Jmeno|#DOK.Uhrada|"
                           "#DOK.JeDobropis|#DOK.Uzavren|#DOK.DatOdeslan|#DOK.DatumObj|#DOK.Vaha|"
                           "#{ISNUMBER(DOK.ICO)}#{ISNUMBER(DOK.Splatnost)}"}),
              (std::vector<std::string>{"4711|4711|4712||hotově|1|0|46366|0|0|01"}));
    // A variable reads the record current when it is evaluated.
    Doklad druhy;
    druhy.cislo = 9;
    pridejDoklad(druhy);
    EXPECT_EQ(Vyhodnot(v, "DOK.CisloDokl"), "9");
}

TEST_F(DatasetVyhodnocovacTest, UnknownNamesAndRegistrationRules) {
    pridejDoklad({});
    pridejPolozku(7, "A", "Polozka", 1, "ks", 1, 21, 0.21);
    // The alias "D.O.K" is stored as "DOK", so dots are dropped and letters upper-cased. Tables
    // keep the order they were registered in.
    TDatasetVyhodnocovac v("D.O.K", &tabulky.DBDoklad);
    v.PridejTabulku("ope", &tabulky.DBOperace);
    v.PridejTabulku("DOK", &tabulky.DBOperace); // the alias is taken: ignored
    v.PridejTabulku("OBL", nullptr);            // no table: ignored
    ASSERT_EQ(v.Tabulky().size(), 2u);
    EXPECT_EQ(v.Tabulky()[0].alias, "DOK");
    EXPECT_EQ(v.Tabulky()[1].alias, "OPE");

    // A known name gives a nonzero code and an unknown one gives 0. The second table's code, as
    // written in the expectation, contains 1024.
    EXPECT_EQ(v.NajdiPromennou("DOK.PORADI"), 1);
    EXPECT_EQ(v.NajdiPromennou("DOK.ROK"), 3);
    EXPECT_EQ(v.NajdiPromennou("OPE.NAZEV"), 1024 + 4 + 1);
    // These names lack an alias, a field or the separating dot, or they name an unregistered
    // table; each one gives 0.
    for (const char* unknown : {"CISLODOKL", "DOK.", ".CISLODOKL", "DOK.XYZ", "OBL.NAZEV", "DOKCISLODOKL", ""}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(v.NajdiPromennou(unknown), 0);
    }
    int kind = -1;
    // Only two tables are registered, so a code that points to a fourth table reads nothing.
    EXPECT_FALSE(v.DejPromennou(3 * 1024 + 1, kind));
    // An unknown field used as a #placeholder prints as written, but the same field inside #{...}
    // prints nothing. DOK.Kod is unknown because the document table has no Kod field.
    EXPECT_EQ(Vytiskni(v, {"#OPE.Nazev #DOK.Kod #OPE.Xyz #{OPE.Xyz} konec"}),
              (std::vector<std::string>{"Polozka #DOK.Kod #OPE.Xyz  konec"}));
}

TEST(RozpVyhodnocovac, PrintVariablesStartEmptyAndReadWhatThePrintSet) {
    // With no table behind it, every print variable starts at 0 and every company text starts
    // empty, as the loop and the JMENO line check.
    TRozpVyhodnocovac v("DOK", nullptr);
    const char* const nazvy[] = {"_POCETMJ",    "_cena",          "_DPH",     "_CENASDPH", "_TISKOPE",
                                 "DO_PROCENTO", "DO_SDPH",        "DO_DPH",   "_ZAOKR",    "_ZAOBALY",
                                 "_ZAPLCELKEM", "_VRACENOCELKEM", "_NASOBEK", "FIR.ID"};
    for (const char* n : nazvy)
        EXPECT_EQ(Vyhodnot(v, n), "0") << n;
    EXPECT_EQ(Vyhodnot(v, "FIR.JMENO+\"|\""), "|");

    // The comma operator sets every variable in one statement.
    v.PocetMJ = 1.5, v.Cena = 2, v.Dph = 3, v.CenaSDph = 4, v.TiskOpe = 2, v.DoProcento = 21, v.DoSDph = 121,
    v.DoDph = 21, v.Zaokr = 0.4, v.ZaObaly = 5, v.ZaplCelkem = 6, v.VracenoCelkem = 7, v.Nasobek = 8;
    // FIR.ID 12 prints 13 through #{FIR.ID+1}. FIR.PRIPONAODESLANEROZPISKY is not resolved and
    // prints as written.
    v.Firma = {12, "OZN", "JM", "JM2", "UL", "OB", "PSC", "ICO", "DIC", "TEL", "PROV", "UCET", "XPR"};
    const std::vector<std::string> sablona = {
        "#_POCETMJ #_CENA #_DPH #_CENASDPH #_TISKOPE #DO_PROCENTO #DO_SDPH #DO_DPH #_ZAOKR",
        "#_ZAOBALY #_ZAPLCELKEM #_VRACENOCELKEM #_NASOBEK #{FIR.ID+1}",
        "#FIR.OZNACENI #fir.jmeno #FIR.JMENO2 #FIR.ULICE #FIR.OBEC #FIR.PSC #FIR.ICO #FIR.DIC",
        "#FIR.TELEFON #FIR.PROVOZOVNA #FIR.UCET #FIR.PRIPONAODESLANEROZPISKY"};
    EXPECT_EQ(Vytiskni(v, sablona),
              (std::vector<std::string>{"1.5 2 3 4 2 21 121 21 0.4", "5 6 7 8 13", "OZN JM JM2 UL OB PSC ICO DIC",
                                        "TEL PROV UCET #FIR.PRIPONAODESLANEROZPISKY"}));
}

TEST(SablonaDokladu, BuiltInTemplateHasItsEightyEightLines) {
    const std::vector<std::string>& s = VychoziSablonaDokladu();
    ASSERT_EQ(s.size(), 88u);
    EXPECT_EQ(s[0], ".NP");
    EXPECT_EQ(s[1], ".M0#{\"Daňový doklad č.:\"+Trim(Str(DOK.CisloDokl,10,0))}");
    EXPECT_EQ(s[25], ".M1.IF{pos(\"ZAOKROUHLENÍ\",OPE.Kod)=0;#{SetRight(Trim(StrNum(OPE.PocetMJ,8))+\" \"+using("
                     "OPE.MJ,3)+StrTh(Str(OPE.CenaMJ,8,2))+StrNum(OPE.ProcDPH,5)+\"% \"+StrTh(Str(OPE.PocetMJ*OPE."
                     "CenaMJ+OPE.DPH,11,2)),LineWidth)}}");
    EXPECT_EQ(s[26], ".M3#{Repeat(\"-\",LineWidth)");
    EXPECT_EQ(s[46], ".MA");
    EXPECT_EQ(s[49], ".MB#{using(if(Trim(DPH.Popis)<>\"\",DPH.Popis,Trim(StrNum(DPH.Procento,4))+\"%\"),6)+SetRight("
                     "Trim(StrTh(Str(DPH.Zaklad-_ZAOKR-DO_SDPH-DO_DPH,8,2)))+\" / \"+Trim(StrTh(Str(DPH.Dan-DO_DPH,8,2)"
                     ")),LineWidth-6)}");
    EXPECT_EQ(s[67], ".MF.IF{(Trim(FIR.PSC)<>\"\")or(Trim(FIR.OBEC)<>\"\") ;#FIR.PSC  #FIR.OBEC}");
    EXPECT_EQ(s[77], ".MF.IF{DOK.ZaokrNew>0.0099;Zaokrouhlení:#{Str(DOK.ZaokrNew,11,2)}})");
    // The five bare .MF lines are the five empty lines that end the receipt in the first print
    // test.
    for (size_t i = 83; i < 88; ++i)
        EXPECT_EQ(s[i], ".MF") << i;
}

// CRLF, LF and CR each end one line. A break at the very end adds no extra line, so "\n\r" gives
// two empty lines rather than three.
TEST(SablonaDokladu, TemplateTextIsSplitAtEveryKindOfLineBreak) {
    struct Pripad {
        std::string text;
        std::vector<std::string> radky;
    };
    const Pripad pripady[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"\n\r", {"", ""}},
    };
    for (const Pripad& p : pripady)
        EXPECT_EQ(RozdelSablonuNaRadky(p.text), p.radky) << p.text;
}

// Among duplicates, the first "A" entry wins. An empty identifier falls to the default "B". An
// identifier that matches nothing ("a") goes straight to the built-in template without trying the
// default.
TEST(SablonaDokladu, DocumentIdentifierWinsOverTheDefaultTemplate) {
    Konfigurace k;
    k.VychoziFormular = "B";
    k.TiskoveFormulare = {{"A", "a1\na2"}, {"B", "b"}, {"A", "druhe A"}};
    EXPECT_EQ(NactiSablonuDokladu("A", k), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(NactiSablonuDokladu("", k), (std::vector<std::string>{"b"}));
    EXPECT_EQ(NactiSablonuDokladu("a", k), VychoziSablonaDokladu()); // identifiers compare exactly
}

} // namespace
} // namespace rozpisky::test
