// A driver's day end to end, through the built tool against the real rozpisky-server on loopback: the route
// sheet is downloaded, a payment and returned packaging are recorded, and the results are uploaded. The file
// that arrives in the server's inbox is compared byte for byte with the upload file written out below.
#include "TempDir.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <sys/wait.h>

using namespace rozpisky::test;

namespace {

// One customer with a keg account, one invoice of company 1 whose texts carry XML markup characters, one
// packaging type. Every field element carries an attribute, as head office sends them.
const char* const kRouteSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<Data>
  <Adresy>
    <Adresa>
      <ID t="N">7</ID>
      <Jmeno t="C">Hospoda U Zlatého lva</Jmeno>
      <OBALOVEKONTO>
        <Radek>
          <Kod t="C">KEG50</Kod>
          <Nazev t="C">Sud 50 l</Nazev>
          <CenaKAR t="N">1500</CenaKAR>
          <Zustatek t="N">4</Zustatek>
        </Radek>
      </OBALOVEKONTO>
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
          <Celkem t="N">5000</Celkem>
          <VarSymb t="C">261001</VarSymb>
          <ICO t="C">12345678</ICO>
          <DIC t="C">CZ12345678</DIC>
          <Poznamka2 t="C">Pivo &amp; limo &lt;sud&gt;</Poznamka2>
        </Doklad>
      </DokladyRozpisky>
    </Rozpiska>
  </Rozpisky>
  <VratneObaly>
    <Obal>
      <Kod t="C">KEG50</Kod>
      <Nazev t="C">Sud 50 l</Nazev>
      <Cena t="N">1500</Cena>
    </Obal>
  </VratneObaly>
</Data>
)";

// The upload of company 1 after 300 paid and 2 kegs returned (credit 2 x 1500), never printed: the document
// carries no DatTisku line. CR LF after every line.
std::string expectedUpload() {
    const char* lines[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>",
        "  <Transfer>",
        "    <Verze>1.18</Verze>",
        "    <Autor>RozpiskyPDA</Autor>",
        "    <Rozpisky>",
        "      <Rozpiska>",
        "        <HlavickaRozpisky>",
        "          <Cislo>1001</Cislo>",
        "          <IDRidice>R07</IDRidice>",
        "          <Ridic>Jan Novák</Ridic>",
        "        </HlavickaRozpisky>",
        "        <DokladyRozpisky>",
        "          <Doklad>",
        "            <Prijem>False</Prijem>",
        "            <Sklad>2</Sklad>",
        "            <Rok>2026</Rok>",
        "            <TypDokladu>1</TypDokladu>",
        "            <CisloDokl>261001</CisloDokl>",
        "            <VarSymb>261001</VarSymb>",
        "            <ICO>12345678</ICO>",
        "            <DIC>CZ12345678</DIC>",
        "            <Poznamka2>Pivo &amp; limo &lt;sud&gt;</Poznamka2>",
        "            <Zaplaceno>300</Zaplaceno>",
        "            <ZaObaly>3000</ZaObaly>",
        "            <VRACENEOBALY>",
        "              <Obal>",
        "                <Kod>KEG50</Kod>",
        "                <Cena>1500</Cena>",
        "                <Vraceno>2</Vraceno>",
        "              </Obal>",
        "            </VRACENEOBALY>",
        "          </Doklad>",
        "        </DokladyRozpisky>",
        "      </Rozpiska>",
        "    </Rozpisky>",
        "  </Transfer>",
    };
    std::string text;
    for (const char* l : lines)
        text += std::string(l) + "\r\n";
    return text;
}

std::string quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs rozpisky-tool on the program directory; returns the exit code, standard error appended to err.txt.
int tool(const TempDir& program, const std::string& args) {
    const std::string command = quote(ROZPISKY_BIN_DIR "/rozpisky-tool") + " --dir " + quote(program.path().string()) +
                                " --locale C " + args + " >/dev/null 2>>" + quote(program.file("err.txt").string());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(RouteDayEndToEnd, DownloadPaymentReturnsAndUploadArriveByteForByte) {
    TestServer server;
    server.offer("Rozpiska1001.xml", kRouteSheet);
    TempDir program;
    program.write("Predvolby.ini", "[Predvolba1]\nFirma=Demo\nIPAdresa=127.0.0.1\nPort=" +
                                       std::to_string(server.port()) + "\nUzivatel=ridic\nHeslo=heslo\n");
    program.write("Rozpisky.ini", "[Connect]\nFirma=Demo\nIDRidice=R07\n");
    program.write("Rozpisky.cfg", "<Nastaveni><Firmy><F><ID>1</ID><Jmeno>Pivovar</Jmeno></F></Firmy></Nastaveni>");
    const auto errors = [&] { return TempDir::read(program.file("err.txt")); };
    program.write("err.txt", "");

    ASSERT_EQ(tool(program, "download 1001"), 0) << errors();
    ASSERT_EQ(tool(program, "--yes pay 261001 300"), 0) << errors();
    ASSERT_EQ(tool(program, "return 261001 KEG50 2"), 0) << errors();
    ASSERT_EQ(tool(program, "upload"), 0) << errors();

    ASSERT_EQ(server.inboxNames(), std::vector<std::string>{"Rozp1001.XPR"}) << server.log();
    const std::string arrived = TempDir::read(server.inbox() / "Rozp1001.XPR");
    EXPECT_EQ(arrived, expectedUpload());
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_string(arrived.c_str()));
    EXPECT_STREQ(xml.select_node("//Poznamka2").node().child_value(), "Pivo & limo <sud>");
}
