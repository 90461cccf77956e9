// A driver's route day with the awkward money cases, end to end through the built tool against the real
// rozpisky-server on loopback: a credit note with a prepaid amount and a rounding, a document without goods value
// that takes packaging back, "Ostatní obaly" on documents of two companies, a packaging price of the customer's
// own, a device-made 997 and 999 numbered automatically past a server document's number, two companies sharing
// the upload suffix "XPR", and an upload refused by the server and then retried.
#include "TempDir.h"
#include "TestServer.h"
#include "ToolRun.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <memory>
#include <sstream>

using namespace rozpisky::test;

namespace {

// Route sheet 1001. Companies: 1 "Pivovar" (suffix XPR), 2 "Limonady" (suffix XP2); the current company (ID 0,
// default suffix XPR) is appended by the program and takes the device-made documents.
//
// Packaging types (all companies may take PR12 and LA05; KEG50 belongs to company 1):
//   KEG50 Sud 50 l 1500.00, PR12 Přepravka 80.00, LA05 Láhev 3.10.
// Customer 7 holds 4 KEG50 at the customer's own price 1400.00; customer 8 has no account.
//
// Documents and the working of every figure (amount due = Celkem − ZaObaly + ZaokrNew):
//   261001 company 1, customer 7, goods 5000 (VAT 21 %: 4132.23 + 867.77). KEG50 is pre-filled from the account
//          (1400); PR12 is not and comes through "Ostatní obaly". Returned KEG50 1 × 1400 + PR12 3 × 80 = 1640.00; due
//          5000 − 1640 = 3360.00, paid 3360 in cash. Upload: Zaplaceno 3360, ZaObaly 1640, rows KEG50 1400/1, PR12
//          80/3. VAT statement: 21 % 4132.23 / 867.77 and the packaging at 0 % −1640.00 / 0.00; 4132.23 + 867.77 − 1640
//          = 3360.00, the amount due.
//   261002 company 1, customer 7, credit note sent as 121 with rounding 0.40 and 30 prepaid. Stored Celkem
//          −(121 − 0.40) = −120.60, ZaokrNew −0.40, ZaplSklad = Zaplaceno = −30; due −121.00; the cash proposal is
//          what is still due after the prepayment: −121 − (−30) = −91.00, paid out. Zaplaceno −91 + (−30) = −121.
//          Upload: Zaplaceno (−121) − (−30) = −91, ZaObaly 0, no rows.
//   261003 company 2, customer 7, no goods (Celkem 0). KEG50 is another company's, so nothing is pre-filled:
//          PR12 1 × 80 + LA05 11 × 3.10 = 114.10 through "Ostatní obaly"; x = 0 − 114.10, ZaokrNew =
//          Zaokrouhli(x) − x = −114 + 114.10 = +0.10; due −114.00, paid out (−114). Upload: Zaplaceno −114,
//          ZaObaly 114.1, rows PR12 80/1, LA05 3.1/11. VAT statement: one 0 % row, the packaging −114.10 plus the
//          untaxed rounding +0.10 = −114.00 / 0.00, the amount due.
//   1001001 company 2, customer 8, goods 250, untouched: it holds the first automatic number "1001" + "001".
//   997 new, for company 1 (the keg is company 1's: a universal receipt offers only its company's packaging and the
//          common types): proposal 1001001 is taken, so 1001002. KEG50 2 × 1500 (list price) = 3000.00;
//          x = −3000, ZaokrNew 0; nothing paid, so 3000.00 is left to pay out (−3000.00). Upload: Zaplaceno 0,
//          ZaObaly 3000, row KEG50 1500/2.
//   999 new, company 0, 500 received: counter moved to 2, so 1001003. Upload: Zaplaceno 500, ZaObaly 0.
//
// Payments summary (all documents, table order), "Celkem" = Celkem + ZaokrNew, then ZaObaly / cash of the route:
//   261001 5000.00, 1640.00 / 3360.00;  261002 −121.00, 0.00 / −91.00;  261003 0.10, 114.10 / −114.00;
//   1001001 250.00, 0.00 / 0.00, "Zbývá doplatit" 250.00 (the only document with something left);
//   1001002 0.00, 3000.00 / 0.00;  1001003 0.00, 0.00 / 500.00.
//   Celkem zaplaceno 3360 − 91 − 114 + 500 = 3655.00; za vrácené obaly 1640 + 114.10 + 3000 = 4754.10.
// Packaging summary: Sud 50 l at 1400.00 / 1 and at 1500.00 / 2 (two prices, two lines), Přepravka 80.00 / 4,
//   Láhev 3.10 / 11; Celkem za obaly 1400 + 3000 + 320 + 34.10 = 4754.10 (equal to the payments summary).
// Per company: 1: Sud 50 l 1400.00 / 1 and 1500.00 / 2, Přepravka 80.00 / 3, total 1400 + 3000 + 240 = 4640.00;
//   payments 261001, 261002, 1001002, paid 3360 − 91 = 3269.00, packaging 4640.00.  2: Přepravka 80.00 / 1,
//   Láhev 3.10 / 11, total 114.10; payments 261003, 1001001, paid −114.00, packaging 114.10.  0: no packaging;
//   payments 1001003, paid 500.00, packaging 0.00.
// Upload: Rozp1001.XPR holds companies 1 and 0 (261001, 261002, 1001002, 1001003); Rozp1001.XP2 holds company 2
//   (261003, 1001001).
const char* const kRouteSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<Data>
  <Adresy>
    <Adresa>
      <ID t="N">7</ID>
      <Jmeno t="C">Hospoda U Lva</Jmeno>
      <OBALOVEKONTO>
        <Radek>
          <Kod t="C">KEG50</Kod>
          <Nazev t="C">Sud 50 l</Nazev>
          <CenaKAR t="N">1400</CenaKAR>
          <Zustatek t="N">4</Zustatek>
        </Radek>
      </OBALOVEKONTO>
    </Adresa>
    <Adresa>
      <ID t="N">8</ID>
      <Jmeno t="C">Bufet Na Rohu</Jmeno>
    </Adresa>
  </Adresy>
  <Rozpisky>
    <Rozpiska>
      <HlavickaRozpisky>
        <Cislo t="N">1001</Cislo>
        <Datum t="D">13/12/26</Datum>
        <Ridic t="C">Jan Novák</Ridic>
      </HlavickaRozpisky>
      <DokladyRozpisky>
        <Doklad>
          <IDAdresy t="N">7</IDAdresy>
          <CisloDokl t="N">261001</CisloDokl>
          <Prijem t="N">0</Prijem>
          <Sklad t="N">2</Sklad>
          <TypDokladu t="N">1</TypDokladu>
          <IDFirmy t="N">1</IDFirmy>
          <DatOdeslan t="D">13/12/26</DatOdeslan>
          <Jmeno t="C">Hospoda U Lva</Jmeno>
          <Celkem t="N">5000</Celkem>
          <TABDPH t="T">
            <Radek>
              <Popis t="C">DPH 21 %</Popis>
              <Procento t="N">21</Procento>
              <Zaklad t="N">4132.23</Zaklad>
              <Dan t="N">867.77</Dan>
            </Radek>
          </TABDPH>
        </Doklad>
        <Doklad>
          <IDAdresy t="N">7</IDAdresy>
          <CisloDokl t="N">261002</CisloDokl>
          <Prijem t="N">1</Prijem>
          <Sklad t="N">2</Sklad>
          <TypDokladu t="N">5</TypDokladu>
          <IDFirmy t="N">1</IDFirmy>
          <DatOdeslan t="D">13/12/26</DatOdeslan>
          <JeDobropis t="L">TRUE</JeDobropis>
          <ZaokrOld t="N">0.40</ZaokrOld>
          <Jmeno t="C">Hospoda U Lva</Jmeno>
          <Celkem t="N">121</Celkem>
          <Zaplaceno t="N">30</Zaplaceno>
        </Doklad>
        <Doklad>
          <IDAdresy t="N">7</IDAdresy>
          <CisloDokl t="N">261003</CisloDokl>
          <Prijem t="N">0</Prijem>
          <Sklad t="N">2</Sklad>
          <TypDokladu t="N">1</TypDokladu>
          <IDFirmy t="N">2</IDFirmy>
          <DatOdeslan t="D">13/12/26</DatOdeslan>
          <Jmeno t="C">Hospoda U Lva</Jmeno>
          <Celkem t="N">0</Celkem>
        </Doklad>
        <Doklad>
          <IDAdresy t="N">8</IDAdresy>
          <CisloDokl t="N">1001001</CisloDokl>
          <Prijem t="N">0</Prijem>
          <Sklad t="N">2</Sklad>
          <TypDokladu t="N">1</TypDokladu>
          <IDFirmy t="N">2</IDFirmy>
          <DatOdeslan t="D">13/12/26</DatOdeslan>
          <Jmeno t="C">Bufet Na Rohu</Jmeno>
          <Celkem t="N">250</Celkem>
        </Doklad>
      </DokladyRozpisky>
    </Rozpiska>
  </Rozpisky>
  <VratneObaly>
    <Obal>
      <Kod t="C">KEG50</Kod>
      <Poradi t="N">1</Poradi>
      <Nazev t="C">Sud 50 l</Nazev>
      <Cena t="N">1500</Cena>
      <IDFirmy t="N">1</IDFirmy>
    </Obal>
    <Obal>
      <Kod t="C">PR12</Kod>
      <Poradi t="N">2</Poradi>
      <Nazev t="C">Přepravka</Nazev>
      <Cena t="N">80</Cena>
      <IDFirmy t="N">0</IDFirmy>
    </Obal>
    <Obal>
      <Kod t="C">LA05</Kod>
      <Poradi t="N">3</Poradi>
      <Nazev t="C">Láhev</Nazev>
      <Cena t="N">3.10</Cena>
      <IDFirmy t="N">0</IDFirmy>
    </Obal>
  </VratneObaly>
</Data>
)";

// Company 1 names the suffix the appended current company has by default; the packaging-credit check is off so
// that a document without goods value can take packaging back.
const char* const kSettings =
    "<Nastaveni><Firmy>"
    "<F><ID>1</ID><Jmeno>Pivovar</Jmeno><PriponaOdeslaneRozpisky>XPR</PriponaOdeslaneRozpisky></F>"
    "<F><ID>2</ID><Jmeno>Limonady</Jmeno><PriponaOdeslaneRozpisky>XP2</PriponaOdeslaneRozpisky></F>"
    "</Firmy><KontrolovatCastkuObaluNaDokladu>FALSE</KontrolovatCastkuObaluNaDokladu>"
    "</Nastaveni>";

// What one run of the tool printed: its exit code and its standard output, each line without its end and the
// blanks around it.
struct ToolLines {
    int exit = -1;
    std::vector<std::string> lines;
};

// Runs rozpisky-tool on the program directory; standard error is appended to err.txt.
ToolLines tool(const TempDir& program, const std::string& args) {
    const ToolRun run = runToolIn(program, "--locale C " + args);
    program.write("err.txt", TempDir::read(program.file("err.txt")) + run.err);
    ToolLines result;
    result.exit = run.exitCode;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        const auto first = line.find_first_not_of(" \r");
        const auto last = line.find_last_not_of(" \r");
        result.lines.push_back(first == std::string::npos ? "" : line.substr(first, last - first + 1));
    }
    return result;
}

// The line that follows the first line equal to label, "" when there is none.
std::string after(const std::vector<std::string>& lines, const std::string& label) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == label)
            return lines[i + 1];
    return "";
}

// What follows label on the first line that starts with it (blanks around taken off); for a label that is a line
// of its own, the next line. "(none)" when no line starts with it.
std::string field(const std::vector<std::string>& lines, const std::string& label) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == label)
            return i + 1 < lines.size() ? lines[i + 1] : "";
        if (lines[i].rfind(label, 0) == 0) {
            const std::string rest = lines[i].substr(label.size());
            const auto first = rest.find_first_not_of(' ');
            return first == std::string::npos ? "" : rest.substr(first);
        }
    }
    return "(none)";
}

std::string collapsed(const std::string& line) {
    std::string out; // the padding between a label and its value, as one blank
    for (char c : line)
        if (!(c == ' ' && !out.empty() && out.back() == ' '))
            out += c;
    return out;
}

// The rows of the combined VAT statement of a print ("rate base / tax"), blanks collapsed.
std::vector<std::string> vatStatement(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "Celkové vyúčtování DPH:")
        ++i;
    for (i += 2; i < lines.size() && !lines[i].empty(); ++i)
        rows.push_back(collapsed(lines[i]));
    return rows;
}

// A summary cut into its company sections, each starting at its title line.
std::vector<std::vector<std::string>> sections(const std::vector<std::string>& lines, const std::string& title) {
    std::vector<std::vector<std::string>> out;
    for (const std::string& l : lines) {
        if (l == title)
            out.emplace_back();
        if (!out.empty())
            out.back().push_back(l);
    }
    return out;
}

// The packaging summary's groups: each name line with its "price / quantity" line.
std::vector<std::string> packagingGroups(const std::vector<std::string>& lines) {
    std::vector<std::string> groups;
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "Cena / ks")
        ++i;
    for (i += 2; i + 1 < lines.size() && !lines[i].empty(); i += 3)
        groups.push_back(lines[i] + " | " + lines[i + 1]);
    return groups;
}

// The document numbers of a payments summary section, in order.
std::vector<std::string> paymentDocuments(const std::vector<std::string>& lines) {
    std::vector<std::string> numbers;
    for (const std::string& l : lines)
        if (l.rfind("Doklad číslo:", 0) == 0)
            numbers.push_back(l.substr(l.find_last_of(' ') + 1));
    return numbers;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The payments summary's lines of one document after its "Doklad číslo:" line, up to the dashes.
std::vector<std::string> paymentBlock(const std::vector<std::string>& lines, const std::string& number) {
    std::vector<std::string> block;
    bool in = false;
    for (const std::string& l : lines) {
        if (l.rfind("Doklad číslo:", 0) == 0) {
            const auto value = l.substr(l.find_last_of(' ') + 1);
            in = value == number;
            continue;
        }
        if (in && !l.empty() && l.find_first_not_of('-') == std::string::npos)
            break;
        if (in)
            block.push_back(collapsed(l));
    }
    return block;
}

// A document block of an upload file: its money and its returned rows as "code price/quantity".
struct Uploaded {
    std::string zaplaceno, zaObaly;
    std::vector<std::string> rows;
    bool operator==(const Uploaded&) const = default;
};
std::ostream& operator<<(std::ostream& s, const Uploaded& u) {
    s << "Zaplaceno " << u.zaplaceno << " ZaObaly " << u.zaObaly << " rows";
    for (const auto& r : u.rows)
        s << ' ' << r;
    return s;
}

// The documents of an upload file by number, in file order; fails the test when the file is no XML.
std::vector<std::pair<std::string, Uploaded>> documentsOf(const std::string& bytes) {
    std::vector<std::pair<std::string, Uploaded>> documents;
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_string(bytes.c_str());
    EXPECT_TRUE(parsed) << parsed.description() << "\n" << bytes;
    for (const pugi::xpath_node& n : xml.select_nodes("/Transfer/Rozpisky/Rozpiska/DokladyRozpisky/Doklad")) {
        const pugi::xml_node d = n.node();
        Uploaded u{d.child_value("Zaplaceno"), d.child_value("ZaObaly"), {}};
        for (const pugi::xml_node o : d.child("VRACENEOBALY").children("Obal"))
            u.rows.push_back(std::string(o.child_value("Kod")) + " " + o.child_value("Cena") + "/" +
                             o.child_value("Vraceno"));
        documents.emplace_back(d.child_value("CisloDokl"), u);
    }
    return documents;
}

// The route sheet's "sent" mark as the table holds it: "T" or "F" (from the CSV dump; the mark is a logical field
// and no text field of the route sheet here holds a comma).
std::string sentMark(const TempDir& program) {
    const ToolLines dump = tool(program, "dump DBRozpiska");
    if (dump.exit != 0 || dump.lines.size() < 2)
        return "no dump";
    auto cells = [](const std::string& line) {
        std::vector<std::string> out;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ',');)
            out.push_back(cell);
        return out;
    };
    const auto names = cells(dump.lines[0]);
    const auto values = cells(dump.lines[1]);
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i)
        if (names[i] == "Odeslano" || names[i] == "ODESLANO")
            return values[i];
    return "no column";
}

void pointAt(TempDir& program, const TestServer& server) {
    program.write("Predvolby.ini", "[Predvolba1]\nFirma=Demo\nIPAdresa=127.0.0.1\nPort=" +
                                       std::to_string(server.port()) + "\nUzivatel=ridic\nHeslo=heslo\n");
}

} // namespace

TEST(RouteDayMoneyEndToEnd, CreditNotesEmptyDocumentsDeviceDocumentsSharedSuffixAndRetriedUpload) {
    TestServer::Options small;
    small.maxUpload = 1800; // the file of company 2 fits, the shared file of companies 1 and 0 does not
    auto first = std::make_unique<TestServer>(small);
    first->offer("Rozpiska1001.xml", kRouteSheet);
    TempDir program;
    pointAt(program, *first);
    program.write("Rozpisky.ini", "[Connect]\nFirma=Demo\nIDRidice=R07\n");
    program.write("Rozpisky.cfg", kSettings);
    program.write("err.txt", "");
    const auto errors = [&] { return TempDir::read(program.file("err.txt")); };

    ASSERT_EQ(tool(program, "download 1001").exit, 0) << errors();

    // 261001: a pre-filled row at the customer's price and an "Ostatní obaly" row, then paid in full.
    ToolLines r = tool(program, "return 261001 KEG50 1");
    ASSERT_EQ(r.exit, 0) << errors();
    EXPECT_TRUE(contains(r.lines, "ZaObaly=1400.00"));
    r = tool(program, "return 261001 PR12 3");
    ASSERT_EQ(r.exit, 0) << errors();
    EXPECT_TRUE(contains(r.lines, "ZaObaly=1640.00"));
    EXPECT_TRUE(contains(r.lines, "ZaokrNew=0.00"));
    ASSERT_EQ(tool(program, "--yes pay 261001 3360").exit, 0) << errors();

    // 261002: the credit note's remaining −91 paid out; the closing check takes it without a question.
    ASSERT_EQ(tool(program, "--no pay 261002 -91").exit, 0) << errors();

    // 261003: no goods, two "Ostatní obaly" rows; the amount due becomes whole crowns again.
    ASSERT_EQ(tool(program, "return 261003 PR12 1").exit, 0) << errors();
    r = tool(program, "return 261003 LA05 11");
    ASSERT_EQ(r.exit, 0) << errors();
    EXPECT_TRUE(contains(r.lines, "ZaObaly=114.10"));
    EXPECT_TRUE(contains(r.lines, "ZaokrNew=0.10"));
    ASSERT_EQ(tool(program, "--no pay 261003 -114").exit, 0) << errors();

    // Automatic numbers skip the server document 1001001.
    r = tool(program, "new 997 --note Vratka --company 0");
    ASSERT_EQ(r.exit, 0) << errors();
    EXPECT_TRUE(contains(r.lines, "CisloDokl=1001002"));
    EXPECT_TRUE(contains(r.lines, "IDFirmy=1"));
    r = tool(program, "return 1001002 KEG50 2");
    ASSERT_EQ(r.exit, 0) << errors();
    EXPECT_TRUE(contains(r.lines, "ZaObaly=3000.00"));
    r = tool(program, "new 999 --note Zaloha --amount 500");
    ASSERT_EQ(r.exit, 0) << errors();
    EXPECT_TRUE(contains(r.lines, "CisloDokl=1001003"));

    // Receipts. A document with returned packaging prints its addendum (rows, then "Celkem k úhradě" …), one with
    // cash its receipt ("Fakturováno" …); the credit note takes no packaging and prints the receipt only.
    struct Expected {
        std::string label, value;
    };
    const auto checkPrint = [&](const std::string& number, const std::vector<Expected>& expected,
                                const std::vector<std::string>& absent, const std::vector<std::string>& vat = {}) {
        const ToolLines print = tool(program, "print " + number);
        ASSERT_EQ(print.exit, 0) << errors();
        std::string all;
        for (const auto& l : print.lines)
            all += l + "\n";
        for (const Expected& e : expected)
            EXPECT_EQ(field(print.lines, e.label), e.value) << number << ": " << e.label << "\n" << all;
        for (const std::string& label : absent)
            EXPECT_EQ(field(print.lines, label), "(none)") << number << ": " << label << "\n" << all;
        EXPECT_EQ(vatStatement(print.lines), vat) << number << "\n" << all;
    };
    checkPrint("261001",
               {{"Sud 50 l", "1 / 1 400.00 / 1 400.00"},
                {"Přepravka", "3 / 80.00 / 240.00"},
                {"Celkem k úhradě:", "5 000.00"},
                {"Za obaly       :", "-1 640.00"},
                {"Zaplaceno dříve:", "0.00"},
                {"Zaplaceno      :", "3 360.00"},
                {"Fakturováno :", "5 000.00"},
                {"Za obaly    :", "-1 640.00"},
                {"Zapl. dříve :", "0.00"},
                {"Zaplaceno   :", "3 360.00"}},
               {"Zbývá k úhradě :", "Zaokrouhlení:", "Zaokrouhlení   :"},
               {"DPH 21 % 4 132.23 / 867.77", "0% -1 640.00 / 0.00"});
    checkPrint("261002",
               {{"Fakturováno :", "-120.60"},
                {"Za obaly    :", "0.00"},
                {"Zapl. dříve :", "-30.00"},
                {"Zaokrouhlení:", "-0.40"},
                {"Zaplaceno   :", "-91.00"}},
               {"Celkem k úhradě:"});
    checkPrint("261003",
               {{"Přepravka", "1 / 80.00 / 80.00"},
                {"Láhev", "11 / 3.10 / 34.10"},
                {"Celkem k úhradě:", "0.00"},
                {"Za obaly       :", "-114.10"},
                {"Zaplaceno dříve:", "0.00"},
                {"Zaokrouhlení   :", "0.10"},
                {"Zaplaceno      :", "-114.00"},
                {"Fakturováno :", "0.00"},
                {"Za obaly    :", "-114.10"},
                {"Zaokrouhlení:", "0.10"},
                {"Zaplaceno   :", "-114.00"}},
               {"Zbývá k úhradě :"}, {"0% -114.00 / 0.00"});
    // The universal receipt pays 3000 out for the kegs; nothing was paid on it yet.
    checkPrint("1001002",
               {{"Sud 50 l", "2 / 1 500.00 / 3 000.00"},
                {"Celkem k úhradě:", "0.00"},
                {"Za obaly       :", "-3 000.00"},
                {"Zaplaceno      :", "0.00"},
                {"Zbývá k úhradě :", "-3 000.00"}},
               {"Zaokrouhlení   :"}, {"0% -3 000.00 / 0.00"});
    checkPrint("1001003", {{"Příjem hotovosti", ""}, {"Zaplaceno  :", "500.00"}}, {});

    // Summaries.
    const ToolLines payments = tool(program, "summary payments");
    ASSERT_EQ(payments.exit, 0) << errors();
    using Block = std::vector<std::string>;
    EXPECT_EQ(paymentBlock(payments.lines, "261001"), (Block{"Hospoda U Lva", "5 000.00", "1 640.00 / 3 360.00"}));
    EXPECT_EQ(paymentBlock(payments.lines, "261002"), (Block{"Hospoda U Lva", "-121.00", "0.00 / -91.00"}));
    EXPECT_EQ(paymentBlock(payments.lines, "261003"), (Block{"Hospoda U Lva", "0.10", "114.10 / -114.00"}));
    EXPECT_EQ(paymentBlock(payments.lines, "1001001"),
              (Block{"Bufet Na Rohu", "250.00", "0.00 / 0.00", "Zbývá doplatit: 250.00"}));
    EXPECT_EQ(paymentBlock(payments.lines, "1001002"), (Block{"0.00", "3 000.00 / 0.00"}));
    EXPECT_EQ(paymentBlock(payments.lines, "1001003"), (Block{"0.00", "0.00 / 500.00"}));
    EXPECT_EQ(after(payments.lines, "Celkem zaplaceno:"), "3 655.00");
    EXPECT_EQ(after(payments.lines, "Za vrácené obaly:"), "4 754.10");

    const ToolLines packaging = tool(program, "summary packaging");
    ASSERT_EQ(packaging.exit, 0) << errors();
    using Lines = std::vector<std::string>;
    const auto whole = sections(packaging.lines, "Seznam vrácených obalů");
    ASSERT_EQ(whole.size(), 1u);
    // The keg comes at two prices: two lines.
    EXPECT_EQ(packagingGroups(whole[0]), (Lines{"Sud 50 l | 1 400.00 / 1", "Sud 50 l | 1 500.00 / 2",
                                                "Přepravka | 80.00 / 4", "Láhev | 3.10 / 11"}));
    EXPECT_EQ(after(whole[0], "Celkem za obaly:"), "4 754.10");

    // Per company (companies 1, 2, then the current company 0): every row made on the device counts under its
    // document's company, and each company's packaging total equals its payments summary's.
    program.write("Rozpisky.cfg", std::string(kSettings).replace(
                                      std::string(kSettings).find("</Nastaveni>"), 12,
                                      "<SouhrnVracenychObaluPodleIDFirmy>TRUE</SouhrnVracenychObaluPodleIDFirmy>"
                                      "<PlatbyRozpiskyPodleIDFirmy>TRUE</PlatbyRozpiskyPodleIDFirmy></Nastaveni>"));
    const ToolLines packagingByCompany = tool(program, "summary packaging");
    ASSERT_EQ(packagingByCompany.exit, 0) << errors();
    const auto obaly = sections(packagingByCompany.lines, "Seznam vrácených obalů");
    ASSERT_EQ(obaly.size(), 3u);
    EXPECT_EQ(packagingGroups(obaly[0]),
              (Lines{"Sud 50 l | 1 400.00 / 1", "Sud 50 l | 1 500.00 / 2", "Přepravka | 80.00 / 3"}));
    EXPECT_EQ(after(obaly[0], "Celkem za obaly:"), "4 640.00");
    EXPECT_EQ(packagingGroups(obaly[1]), (Lines{"Přepravka | 80.00 / 1", "Láhev | 3.10 / 11"}));
    EXPECT_EQ(after(obaly[1], "Celkem za obaly:"), "114.10");
    EXPECT_EQ(packagingGroups(obaly[2]), (Lines{}));
    EXPECT_EQ(after(obaly[2], "Celkem za obaly:"), "0.00");

    const ToolLines paymentsByCompany = tool(program, "summary payments");
    ASSERT_EQ(paymentsByCompany.exit, 0) << errors();
    const auto platby = sections(paymentsByCompany.lines, "Výběr hotovosti za rozpisku:");
    ASSERT_EQ(platby.size(), 3u);
    EXPECT_EQ(paymentDocuments(platby[0]), (Lines{"261001", "261002", "1001002"}));
    EXPECT_EQ(after(platby[0], "Celkem zaplaceno:"), "3 269.00");
    EXPECT_EQ(after(platby[0], "Za vrácené obaly:"), "4 640.00");
    EXPECT_EQ(paymentDocuments(platby[1]), (Lines{"261003", "1001001"}));
    EXPECT_EQ(after(platby[1], "Celkem zaplaceno:"), "-114.00");
    EXPECT_EQ(after(platby[1], "Za vrácené obaly:"), "114.10");
    EXPECT_EQ(paymentDocuments(platby[2]), (Lines{"1001003"}));
    EXPECT_EQ(after(platby[2], "Celkem zaplaceno:"), "500.00");
    EXPECT_EQ(after(platby[2], "Za vrácené obaly:"), "0.00");

    // First upload: the shared file is too big for this server; only company 2's file arrives.
    EXPECT_NE(tool(program, "upload").exit, 0);
    ASSERT_EQ(first->inboxNames(), std::vector<std::string>{"Rozp1001.XP2"}) << first->log() << errors();
    using Documents = std::vector<std::pair<std::string, Uploaded>>;
    EXPECT_EQ(documentsOf(TempDir::read(first->inbox() / "Rozp1001.XP2")),
              (Documents{{"261003", {"-114", "114.1", {"PR12 80/1", "LA05 3.1/11"}}}, {"1001001", {"0", "0", {}}}}));
    EXPECT_EQ(sentMark(program), "F");

    // Retry against a server with the normal limit: only the refused file goes.
    first.reset();
    TestServer second;
    pointAt(program, second);
    ASSERT_EQ(tool(program, "upload").exit, 0) << errors() << second.log();
    ASSERT_EQ(second.inboxNames(), std::vector<std::string>{"Rozp1001.XPR"}) << second.log();
    EXPECT_EQ(documentsOf(TempDir::read(second.inbox() / "Rozp1001.XPR")),
              (Documents{{"261001", {"3360", "1640", {"KEG50 1400/1", "PR12 80/3"}}},
                         {"261002", {"-91", "0", {}}},
                         {"1001002", {"0", "3000", {"KEG50 1500/2"}}},
                         {"1001003", {"500", "0", {}}}}));
    // Now the route sheet counts as sent: no new document any more.
    EXPECT_EQ(sentMark(program), "T");
    EXPECT_NE(tool(program, "new 999 --note Pozde --amount 1").exit, 0);
}
