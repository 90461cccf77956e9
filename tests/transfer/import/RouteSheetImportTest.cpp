// ZpracujRozpisku over small route sheets: which elements count, derived values and numbering, credit-note
// signs, the returned-packaging rows, and what a failing route sheet leaves behind.
#include "ImportFixture.h"
#include "transfer/UploadFileWriter.h"

#include <pugixml.hpp>

#include <filesystem>

namespace rozpisky {
namespace {

using test::applicationFormat;
using test::ImportTest;

// A route sheet from its parts (each the inner XML of its list element; empty = list missing).
std::string sheet(const std::string& doklady, const std::string& adresy = "", const std::string& obaly = "",
                  const std::string& hlavicka = "<Cislo t='N'>77</Cislo>") {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transfer>\r\n";
    if (!adresy.empty())
        xml += "<Adresy>" + adresy + "</Adresy>\n";
    xml += "<Rozpisky><Rozpiska><HlavickaRozpisky>" + hlavicka + "</HlavickaRozpisky><DokladyRozpisky>" + doklady +
           "</DokladyRozpisky></Rozpiska></Rozpisky>\r";
    if (!obaly.empty())
        xml += "<VratneObaly>" + obaly + "</VratneObaly>";
    return xml + "</Transfer>\r\n";
}

std::string doklad(const std::string& inner) {
    return "<Doklad>" + inner + "</Doklad>";
}

TEST_F(ImportTest, OnlyElementsWithAnAttributeAreFieldsOfARecord) {
    importuj(sheet(
        doklad("<Jmeno>Firma</Jmeno><CisloDokl t='N'>1</CisloDokl>") +
            doklad("<Jmeno x=''>Firma</Jmeno><CisloDokl t='N'>2</CisloDokl>") + doklad("<Jmeno>bez atributu</Jmeno>") +
            doklad("<TABDPH>"
                   "<R a='1'><Zaklad>1</Zaklad></R></TABDPH>"
                   "<seznamoperaci t='T'><L><Kod>X</Kod></L></seznamoperaci><CisloDokl t='N'>3</CisloDokl>") +
            doklad("<TabDph t='T'><R a='4'><Zaklad>10</Zaklad></R></TabDph>"),
        "<A><ID t='N'>5</ID><OBALOVEKONTO x='1'><R><Kod t='C'>K</Kod></R></OBALOVEKONTO></A>"
        "<A><ID t='N'>6</ID><obalovekonto><R><Kod t='C'>K</Kod></R></obalovekonto></A>"
        "<A><OBALOVEKONTO><R><Kod t='C'>L</Kod></R></OBALOVEKONTO></A>"));
    EXPECT_EQ(column(TableId::DBDoklad, "Jmeno"), (std::vector<std::string>{"", "Firma", "", ""}));
    EXPECT_EQ(column(TableId::DBDoklad, "CisloDokl"), (std::vector<std::string>{"1", "2", "3", ""}));
    EXPECT_EQ(column(TableId::DBDoklad, "Poradi"), (std::vector<std::string>{"0", "1", "2", "3"}));
    // TABDPH needs an attribute (the third document's is ignored); the fourth document has only its TABDPH
    // and is stored with its derived values.
    EXPECT_EQ(column(TableId::DBDoklDPH, "Zaklad"), (std::vector<std::string>{"10.00"}));
    EXPECT_EQ(column(TableId::DBOperace, "Kod"), (std::vector<std::string>{"X"}));
    // An OBALOVEKONTO with an attribute is a (missing) field; the address without fields is not stored,
    // but its account rows are, with the address ID read so far (none: 0).
    EXPECT_EQ(column(TableId::DBAdresy, "ID"), (std::vector<std::string>{"5", "6"}));
    EXPECT_EQ(column(TableId::DBObalKonto, "AdresaID"), (std::vector<std::string>{"6", "0"}));
}

TEST_F(ImportTest, DerivedValuesAndNumbering) {
    importuj(
        sheet(doklad("<CisloDokl t='N'>100</CisloDokl><Prijem t='N'>1</Prijem><Sklad t='N'>2</Sklad>"
                     "<TypDokladu t='N'>3</TypDokladu><DatOdeslan t='D'>16/03/26</DatOdeslan>"
                     "<ZaokrOld t='N'>0.30</ZaokrOld><Celkem t='N'>100.30</Celkem><Zaplaceno t='N'>50</Zaplaceno>"
                     "<TABDPH t='T'><R p='7'><Procento>21</Procento></R><R><Procento>0</Procento></R>"
                     "<R p='x'><Popis>bez</Popis></R></TABDPH>"
                     "<SEZNAMOPERACI t='T'><L><Kod>A</Kod><PROCENTODPH>21</PROCENTODPH><KodPrepravka>P1</KodPrepravka>"
                     "</L><L><Kod>B</Kod><procentodph>15</procentodph></L></SEZNAMOPERACI>") +
                  doklad("<Poznamka>bez pole</Poznamka>") +
                  doklad("<CisloDokl t='N'>101</CisloDokl><SEZNAMOPERACI t='T'><L><Kod>C</Kod></L></SEZNAMOPERACI>"),
              "<A><ID t='N'>9</ID><OBALOVEKONTO><R><Kod t='C'>K1</Kod></R><R><Kod t='C'>K2</Kod><MJ t='C'>bal</MJ></R>"
              "</OBALOVEKONTO></A>",
              "<T><Kod t='C'>K1</Kod></T><T><Kod>bez pole</Kod></T>"));

    dbf::Table& d = table(TableId::DBDoklad);
    d.first();
    EXPECT_EQ(d.asInteger("Rok"), 2026);
    EXPECT_DOUBLE_EQ(d.asFloat("ZaokrNew"), 0.3);
    EXPECT_DOUBLE_EQ(d.asFloat("Celkem"), 100.0);
    EXPECT_DOUBLE_EQ(d.asFloat("ZaplSklad"), 50.0);
    EXPECT_EQ(column(TableId::DBDoklad, "Poradi"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(column(TableId::DBDoklad, "Rok"), (std::vector<std::string>{"2026", "1899"}));

    // VAT rows: the document key and year, Poradi from the first attribute (0 when no number, empty when none).
    EXPECT_EQ(column(TableId::DBDoklDPH, "Poradi"), (std::vector<std::string>{"7", "", "0"}));
    dbf::Table& v = table(TableId::DBDoklDPH);
    for (v.first(); !v.eof(); v.next()) {
        EXPECT_EQ(v.asInteger("Rok"), 2026);
        EXPECT_EQ(v.asInteger("CisloDokl"), 100);
        EXPECT_EQ(v.asInteger("Prijem"), 1);
        EXPECT_EQ(v.asInteger("Sklad"), 2);
        EXPECT_EQ(v.asInteger("TypDokladu"), 3);
    }

    // Lines: running GUID, the owning document's Poradi, position in the list, the two renamed elements.
    dbf::Table& o = table(TableId::DBOperace);
    o.setIndex("");
    EXPECT_EQ(column(TableId::DBOperace, "GUID"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(column(TableId::DBOperace, "GUIDDOKLAD"), (std::vector<std::string>{"0", "0", "1"}));
    EXPECT_EQ(column(TableId::DBOperace, "Poradi"), (std::vector<std::string>{"0", "1", "0"}));
    EXPECT_EQ(column(TableId::DBOperace, "ProcDPH"), (std::vector<std::string>{"21.00", "15.00", ""}));
    EXPECT_EQ(column(TableId::DBOperace, "KodPreprav"), (std::vector<std::string>{"P1", "", ""}));

    // Account rows and packaging types: unit "ks" when none was sent.
    EXPECT_EQ(column(TableId::DBObalKonto, "Poradi"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(column(TableId::DBObalKonto, "MJ"), (std::vector<std::string>{"ks", "bal"}));
    EXPECT_EQ(column(TableId::DBObaly, "MJ"), (std::vector<std::string>{"ks"}));
    EXPECT_EQ(column(TableId::DBRozpiska, "Cislo"), (std::vector<std::string>{"77"}));
}

// Documents with a rounding of 0.40 and a zero-rate VAT row carrying it, credit notes or not.
// Worked by hand (the server's total 121 includes the rounding 0.40; 20 was paid before the route):
//   credit note: Celkem (121 - 0.40) x -1 = -120.60, ZaokrNew 0.40 x -1 = -0.40,
//                amount due Celkem - ZaObaly + ZaokrNew = -120.60 - 0 - 0.40 = -121.00 (whole crowns);
//                ZaplSklad 20 x -1 = -20, Zaplaceno = ZaplSklad + cash taken (none) = -20, so the
//                upload's paid-on-the-device amount Zaplaceno - ZaplSklad is 0.
//   invoice:     120.60 + 0.40 = 121.00 due, Zaplaceno = ZaplSklad = 20.
TEST_F(ImportTest, CreditNoteSignsApplyOnceFromTheMomentJeDobropisIsRead) {
    const std::string dph = "<TABDPH t='T'><R a='1'><Procento>21</Procento><Zaklad>100</Zaklad><Dan>21</Dan></R>"
                            "<R a='2'><Procento>0</Procento><Zaklad>10.40</Zaklad><Dan>0</Dan></R>"
                            "<R a='3'><Procento>0</Procento><Zaklad>5</Zaklad><Dan>0</Dan></R></TABDPH>";
    const std::string castky = "<ZaokrOld t='N'>0.4</ZaokrOld><Celkem t='N'>121</Celkem>"
                               "<Zaplaceno t='N'>20</Zaplaceno><Sleva t='N'>3</Sleva><Bonus t='N'>2</Bonus>";
    importuj(sheet(doklad(castky + "<JeDobropis t='L'>TRUE</JeDobropis>" + dph) + doklad(castky + dph) +
                   doklad(castky + dph + "<JeDobropis t='L'>TRUE</JeDobropis>")));

    struct Row {
        const char* field;
        std::vector<std::string> values;
    };
    const Row doklady[] = {
        {"Celkem", {"-120.60", "120.60", "-120.60"}}, {"ZaplSklad", {"-20.00", "20.00", "-20.00"}},
        {"Zaplaceno", {"-20.00", "20.00", "-20.00"}}, {"Sleva", {"-3.00", "3.00", "-3.00"}},
        {"Bonus", {"-2.00", "2.00", "-2.00"}},        {"ZaokrOld", {"0.40", "0.40", "0.40"}},
        {"ZaokrNew", {"-0.40", "0.40", "-0.40"}},
    };
    for (const Row& r : doklady)
        EXPECT_EQ(column(TableId::DBDoklad, r.field), r.values) << r.field;
    dbf::Table& d = table(TableId::DBDoklad);
    std::vector<double> due;
    for (d.first(); !d.eof(); d.next())
        due.push_back(d.asFloat("Celkem") - d.asFloat("ZaObaly") + d.asFloat("ZaokrNew"));
    ASSERT_EQ(due.size(), 3u);
    EXPECT_NEAR(due[0], -121.0, 0.001);
    EXPECT_NEAR(due[1], 121.0, 0.001);
    EXPECT_NEAR(due[2], -121.0, 0.001);
    // Only the first zero-rate row gives the rounding back, and a credit note's base is negated once:
    // (10.40 - 0.40) x -1 = -10.00. JeDobropis after TABDPH leaves that document's VAT rows positive.
    EXPECT_EQ(
        column(TableId::DBDoklDPH, "Zaklad"),
        (std::vector<std::string>{"-100.00", "-10.00", "-5.00", "100.00", "10.00", "5.00", "100.00", "10.00", "5.00"}));
    EXPECT_EQ(column(TableId::DBDoklDPH, "Dan"),
              (std::vector<std::string>{"-21.00", "0.00", "0.00", "21.00", "0.00", "0.00", "21.00", "0.00", "0.00"}));
}

// What was paid before the route is not paid on the device. Worked by hand, company 1:
//   credit note, 30 prepaid: ZaplSklad 30 x -1 = -30, Zaplaceno = ZaplSklad = -30, uploaded -30 - (-30) = 0;
//   invoice, 500 prepaid:    ZaplSklad = Zaplaceno = 500, uploaded 0;
//   invoice, nothing paid:   uploaded 0.
TEST_F(ImportTest, UntouchedDocumentsUploadNothingPaidOnTheDevice) {
    auto dok = [](int cislo, const std::string& more) {
        return doklad("<CisloDokl t='N'>" + std::to_string(cislo) + "</CisloDokl><IDFirmy t='N'>1</IDFirmy>" + more);
    };
    importuj(sheet(dok(1, "<JeDobropis t='L'>TRUE</JeDobropis><Celkem t='N'>121</Celkem>"
                          "<Zaplaceno t='N'>30</Zaplaceno>") +
                   dok(2, "<Celkem t='N'>500</Celkem><Zaplaceno t='N'>500</Zaplaceno>") +
                   dok(3, "<Celkem t='N'>80</Celkem>")));
    UploadFileWriter writer(table(TableId::DBRozpiska), table(TableId::DBDoklad), table(TableId::DBVraceneObaly),
                            applicationFormat());
    TAdrInfo firma;
    firma.ID = 1;
    std::string text;
    ASSERT_EQ(writer.build(firma, "R1", text), 3);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
    std::vector<std::string> paid;
    for (const pugi::xml_node& d :
         doc.child("Transfer").child("Rozpisky").child("Rozpiska").child("DokladyRozpisky").children("Doklad"))
        paid.push_back(d.child_value("Zaplaceno"));
    EXPECT_EQ(paid, (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(ImportTest, ReturnedPackagingRowsPerDocumentAndAccountCode) {
    const std::string adresy =
        "<A><ID t='N'>1</ID><OBALOVEKONTO>"
        "<R><Kod t='C'>PR</Kod><Nazev t='C'>Přepravka</Nazev><CenaKAR t='N'>80</CenaKAR><ProcDPH t='N'>21</ProcDPH>"
        "<IDDPH t='N'>2</IDDPH><PopisDPH t='C'>Základní</PopisDPH></R>"
        "<R><Kod t='C'>LA</Kod><CenaKAR t='N'>3</CenaKAR></R>"
        "<R><Kod t='C'>PR</Kod><CenaKAR t='N'>99</CenaKAR></R>" // the same code again: no second row
        "<R><Kod t='C'>XX</Kod></R>"                            // no packaging type of that code
        "<R><Kod t='C'>JI</Kod></R>"                            // only a type of another company
        "</OBALOVEKONTO></A>"
        "<A><ID t='N'>2</ID><OBALOVEKONTO><R><Kod t='C'>LA</Kod><CenaKAR t='N'>4</CenaKAR></R></OBALOVEKONTO></A>";
    const std::string obaly = "<T><Kod t='C'>LA</Kod><Poradi t='N'>2</Poradi><IDFirmy t='N'>0</IDFirmy></T>"
                              "<T><Kod t='C'>PR</Kod><Poradi t='N'>1</Poradi><IDFirmy t='N'>1</IDFirmy></T>"
                              "<T><Kod t='C'>PR</Kod><Poradi t='N'>5</Poradi><IDFirmy t='N'>1</IDFirmy></T>"
                              "<T><Kod t='C'>JI</Kod><Poradi t='N'>3</Poradi><IDFirmy t='N'>2</IDFirmy></T>";
    auto dok = [](int cislo, int adresa, const std::string& more = "") {
        return doklad("<CisloDokl t='N'>" + std::to_string(cislo) + "</CisloDokl><IDFirmy t='N'>1</IDFirmy>" +
                      (adresa == 0 ? std::string() : "<IDAdresy t='N'>" + std::to_string(adresa) + "</IDAdresy>") +
                      "<DatOdeslan t='D'>02/01/26</DatOdeslan><TypDokladu t='N'>1</TypDokladu>" + more);
    };
    importuj(sheet(dok(10, 1) + dok(11, -1) + dok(12, 2) + dok(13, 0) + dok(14, 1), adresy, obaly));

    dbf::Table& v = table(TableId::DBVraceneObaly);
    v.setIndex("");
    EXPECT_EQ(column(TableId::DBVraceneObaly, "CisloDokl"), (std::vector<std::string>{"10", "10", "12", "14", "14"}));
    EXPECT_EQ(column(TableId::DBVraceneObaly, "Kod"), (std::vector<std::string>{"PR", "LA", "LA", "PR", "LA"}));
    EXPECT_EQ(column(TableId::DBVraceneObaly, "Poradi"), (std::vector<std::string>{"1", "2", "2", "1", "2"}));
    EXPECT_EQ(column(TableId::DBVraceneObaly, "CenaKAR"),
              (std::vector<std::string>{"80.00", "3.00", "4.00", "80.00", "3.00"}));
    EXPECT_EQ(column(TableId::DBVraceneObaly, "AdresaID"), (std::vector<std::string>{"1", "1", "2", "1", "1"}));
    v.first();
    EXPECT_EQ(v.asString("Nazev"), "Přepravka");
    EXPECT_EQ(v.asString("PopisDPH"), "Základní");
    EXPECT_EQ(v.asInteger("IDDPH"), 2);
    EXPECT_DOUBLE_EQ(v.asFloat("ProcDPH"), 21);
    EXPECT_EQ(v.asString("MJ"), "ks");
    EXPECT_EQ(v.asInteger("Rok"), 2026);
    EXPECT_EQ(v.asInteger("TypDokladu"), 1);
    EXPECT_EQ(v.asInteger("IDFirmy"), 1);
    EXPECT_EQ(v.asString("Vraceno"), "0.00");
    EXPECT_FALSE(table(TableId::DBObalKonto).filtered());
    EXPECT_EQ(table(TableId::DBObalKonto).filter(), "");
}

// Text directly inside a list element counts as a child where every child is a record: a blank line, a VAT
// row without values (which, being a zero-rate row, takes the rounding: (0 - 0.40) x 1 = -0.40), and a step
// in the account rows' numbering. In the other lists it stores nothing.
TEST_F(ImportTest, TextDirectlyInsideAListCountsAsAChild) {
    importuj("<T><Adresy>a<A><ID t='N'>3</ID><OBALOVEKONTO>z<R><Kod t='C'>K</Kod></R></OBALOVEKONTO></A></Adresy>"
             "<Rozpisky><Rozpiska><DokladyRozpisky>d<Doklad><CisloDokl t='N'>1</CisloDokl>"
             "<ZaokrOld t='N'>0.40</ZaokrOld>"
             "<TABDPH t='T'>y<R a='5'><Procento>21</Procento><Zaklad>100</Zaklad></R></TABDPH>"
             "<SEZNAMOPERACI t='T'>x<L><Kod>A</Kod></L></SEZNAMOPERACI>"
             "</Doklad></DokladyRozpisky></Rozpiska></Rozpisky>"
             "<VratneObaly>o<T><Kod t='C'>K</Kod></T></VratneObaly></T>");
    EXPECT_EQ(column(TableId::DBDoklad, "CisloDokl"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(column(TableId::DBAdresy, "ID"), (std::vector<std::string>{"3"}));
    EXPECT_EQ(column(TableId::DBObalKonto, "Poradi"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(column(TableId::DBObaly, "Kod"), (std::vector<std::string>{"K"}));
    EXPECT_EQ(column(TableId::DBDoklDPH, "Poradi"), (std::vector<std::string>{"", "5"}));
    EXPECT_EQ(column(TableId::DBDoklDPH, "Zaklad"), (std::vector<std::string>{"-0.40", "100.00"}));
    table(TableId::DBOperace).setIndex("");
    EXPECT_EQ(column(TableId::DBOperace, "Kod"), (std::vector<std::string>{"", "A"}));
    EXPECT_EQ(column(TableId::DBOperace, "Poradi"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(column(TableId::DBOperace, "GUID"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ImportTest, MissingListsLeaveTheirTablesEmpty) {
    importuj("<R><Rozpisky><Jina/><Rozpiska><DokladyRozpisky>" + doklad("<IDAdresy t='N'>1</IDAdresy>") +
             "</DokladyRozpisky></Rozpiska><Rozpiska><HlavickaRozpisky><Cislo t='N'>9</Cislo></HlavickaRozpisky>"
             "</Rozpiska></Rozpisky><adresy><A><ID t='N'>1</ID></A></adresy></R>");
    EXPECT_EQ(table(TableId::DBDoklad).recordCount(), 1);
    for (TableId id : {TableId::DBRozpiska, TableId::DBAdresy, TableId::DBObalKonto, TableId::DBObaly,
                       TableId::DBVraceneObaly, TableId::DBDoklDPH, TableId::DBOperace})
        EXPECT_EQ(table(id).recordCount(), 0) << tableSchema(id).name;
}

TEST_F(ImportTest, ShowsItsStepsAndChecksTheFilesAfterwards) {
    importuj(sheet(doklad("<CisloDokl t='N'>1</CisloDokl>") + doklad("<CisloDokl t='N'>2</CisloDokl>")));
    EXPECT_EQ(view.positions, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 1, 2, 3, 0}));
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"Příprava databáze vrácených obalů."}));
    EXPECT_FALSE(view.progressVisible);
    std::vector<std::string> checked;
    for (const std::string& line : log.lines)
        if (line.starts_with("Hlavicka souboru "))
            checked.push_back(std::filesystem::path(line.substr(17, line.find(" a jeho") - 17)).filename().string());
    EXPECT_EQ(checked,
              (std::vector<std::string>{"DBRozpiska.dbf", "DBObalKonto.dbf", "DBAdresy.dbf", "DBDoklad.dbf",
                                        "DBDoklDPH.dbf", "DBObaly.dbf", "DBVraceneObaly.dbf", "DBOperace.dbf"}));
    EXPECT_TRUE(log.contains("Hlavicka souboru " + (dir.path() / "DBDoklad.dbf").string() +
                             " a jeho velikost souhlasi. Soubor je OK. Obsahuje 2 zaznamu."));
}

TEST_F(ImportTest, FailingRouteSheetLeavesThePreviousOneAndNoArchive) {
    importuj(sheet(doklad("<CisloDokl t='N'>1</CisloDokl>") + doklad("<CisloDokl t='N'>2</CisloDokl>")));
    std::filesystem::remove_all(dir.path() / "Archiv");
    const std::string failing[] = {
        "",
        "<Transfer><Rozpisky>",
        "<Transfer><a></b></Transfer>",
        "nic",
        sheet(doklad("<CisloDokl t='N'>3</CisloDokl>") + doklad("<CisloDokl t='N'>číslo</CisloDokl>")),
        sheet(doklad("<Prijem t='N'>123</Prijem>")),
        // Anything after the root element: the content is not one document.
        sheet(doklad("<CisloDokl t='N'>3</CisloDokl>")) + "<Transfer/>",
        sheet(doklad("<CisloDokl t='N'>3</CisloDokl>")) + "zbytek",
        sheet(doklad("<CisloDokl t='N'>3</CisloDokl>")) + "<![CDATA[x]]>",
    };
    for (const std::string& xml : failing) {
        SCOPED_TRACE(xml);
        EXPECT_ANY_THROW(importuj(xml));
        EXPECT_EQ(column(TableId::DBDoklad, "CisloDokl"), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(column(TableId::DBRozpiska, "Cislo"), (std::vector<std::string>{"77"}));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "Archiv"));
    }
}

TEST_F(ImportTest, PreviousTablesAreArchivedBeforeTheyAreReplaced) {
    importuj(sheet(doklad("<CisloDokl t='N'>1</CisloDokl>") + doklad("<CisloDokl t='N'>2</CisloDokl>")));
    importuj(sheet(doklad("<CisloDokl t='N'>3</CisloDokl>")));
    ASSERT_FALSE(archiv.empty());
    EXPECT_EQ(archiv.parent_path(), dir.path() / "Archiv");
    EXPECT_EQ(archiv.filename().string().size(), std::string("yyyymmdd-hhmmss").size());
    for (const TableSchema& s : tableSchemas())
        EXPECT_TRUE(std::filesystem::exists(archiv / s.fileName)) << s.fileName;
    dbf::Table old((archiv / "DBDoklad.dbf").string());
    old.open();
    std::vector<long long> cisla;
    for (; !old.eof(); old.next())
        cisla.push_back(old.asInteger("CisloDokl"));
    EXPECT_EQ(cisla, (std::vector<long long>{1, 2}));
    EXPECT_EQ(column(TableId::DBDoklad, "CisloDokl"), (std::vector<std::string>{"3"}));
    EXPECT_TRUE(log.contains("Predchozi tabulky ulozeny do " + archiv.string()));

    // A second archive within the same second gets its own folder.
    importuj(sheet(doklad("<CisloDokl t='N'>4</CisloDokl>")));
    const auto second = archiv;
    importuj(sheet(doklad("<CisloDokl t='N'>5</CisloDokl>")));
    EXPECT_NE(archiv, second);
}

} // namespace
} // namespace rozpisky
