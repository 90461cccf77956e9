// Route sheets whose documents are parsed one at a time give the same tables, and the same error texts, as
// parsing the whole text; the texts that cannot be cut safely are parsed whole.
#include "ImportFixture.h"
#include "RouteSheetGenerator.h"
#include "transfer/RouteSheetSplitter.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

namespace rozpisky {
namespace {

using test::TempDir;

// The bytes of the eight data tables after importing `xml` into a fresh program folder, with the header's
// date of last update (bytes 1-3) blanked so that two imports on either side of midnight compare equal.
std::map<std::string, std::string> tablesAfterImport(const std::string& xml) {
    TempDir dir;
    SilentDialogs dialogs;
    NullLog log;
    NullRouteSheetView view;
    {
        TabulkyStore store(dir.path(), dialogs, log);
        store.VytvoritDbfSoubory(false);
        store.setVkladaniObalu(true);
        RouteSheetImportOptions options;
        options.format = test::applicationFormat();
        options.archive = false;
        RouteSheetImport(store, view, dialogs, log, options).ZpracujRozpisku(xml);
    }
    std::map<std::string, std::string> files;
    for (const TableSchema& s : tableSchemas()) {
        std::string bytes = TempDir::read(dir.file(s.fileName));
        bytes.replace(1, 3, 3, '\0');
        files[s.fileName] = std::move(bytes);
    }
    return files;
}

// The same content, with a document type declaration in front: the import never cuts such a text, and the
// parser ignores the declaration, so this is the result of parsing the whole text.
std::string parsedWhole(const std::string& xml) {
    const std::size_t start = xml.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::size_t declarationEnd = xml.substr(start).starts_with("<?xml") ? xml.find("?>") + 2 : start;
    return xml.substr(0, declarationEnd) + "<!DOCTYPE Transfer>" + xml.substr(declarationEnd);
}

std::string doklad(int cislo, const std::string& more = "") {
    return "<Doklad><CisloDokl t='N'>" + std::to_string(cislo) +
           "</CisloDokl><ZaokrOld t='N'>0.4</ZaokrOld><Celkem t='N'>121</Celkem>"
           "<TABDPH t='T'><R a='1'><Procento>21</Procento><Zaklad>100</Zaklad></R>"
           "<R a='2'><Procento>0</Procento><Zaklad>10.40</Zaklad></R></TABDPH>"
           "<SEZNAMOPERACI t='T'><L><Kod>A" +
           std::to_string(cislo) + "</Kod><Mnozstvi>2</Mnozstvi></L><L><Kod>B</Kod></L></SEZNAMOPERACI>" + more +
           "</Doklad>";
}

std::string sheet(const std::string& doklady, const std::string& pred = "", const std::string& po = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transfer>\r\n<Adresy><A><ID t='N'>5</ID>"
           "<OBALOVEKONTO><R><Kod t='C'>K1</Kod></R></OBALOVEKONTO></A></Adresy>\n" +
           pred + "<Rozpisky><Rozpiska><HlavickaRozpisky><Cislo t='N'>77</Cislo></HlavickaRozpisky>" +
           "<DokladyRozpisky>" + doklady + "</DokladyRozpisky></Rozpiska>" + po +
           "</Rozpisky>\r<VratneObaly><T><Kod t='C'>K1</Kod></T></VratneObaly></Transfer>\r\n";
}

TEST(DocumentAtATime, GivesTheTablesOfTheWholeParse) {
    sample::RouteSheetSpec spec;
    spec.documents = 40;
    spec.linesPerDocument = 5;
    spec.customers = 10;
    spec.accountRowsPerCustomer = 3;
    struct Case {
        const char* name;
        std::string xml;
        bool cut; // the import parses the documents one at a time
    };
    const Case cases[] = {
        {"generated route sheet", sample::generateRouteSheet(spec), true},
        {"comments and white space between and inside documents",
         sheet(" <!-- a <Doklad> in a comment -->\r\n" + doklad(1, "<!-- </Doklad> -->") + "\n\t" + doklad(2)), true},
        {"an empty document element and one without fields", sheet(doklad(1) + "<Doklad/><Doklad><X>y</X></Doklad>"),
         true},
        {"attribute values holding markup characters",
         sheet("<Doklad a='>' b=\"/>\"><CisloDokl t='N>'>3</CisloDokl><Jmeno t='C'>a &amp; b</Jmeno></Doklad>"), true},
        {"CDATA and a processing instruction inside a document",
         sheet("<Doklad><Jmeno t='C'><![CDATA[</Doklad>]]></Jmeno><?pi </Doklad> ?></Doklad>" + doklad(2)), true},
        {"later lists of the same names are not read",
         sheet(doklad(1), "", "<Rozpiska><DokladyRozpisky>" + doklad(9) + "</DokladyRozpisky></Rozpiska>"), true},
        {"a byte-order mark", "\xEF\xBB\xBF" + sheet(doklad(1) + doklad(2)), true},
        {"text directly inside the list", sheet("d" + doklad(1)), false},
        {"CDATA directly inside the list", sheet(doklad(1) + "<![CDATA[x]]>"), false},
        {"an empty list element",
         sheet("").replace(sheet("").find("<DokladyRozpisky></DokladyRozpisky>"), 35, "<DokladyRozpisky/>"), false},
        {"a document list under the second Rozpiska only",
         "<T><Rozpisky><Rozpiska/><Rozpiska><DokladyRozpisky>" + doklad(1) +
             "</DokladyRozpisky></Rozpiska>"
             "</Rozpisky></T>",
         false},
        {"another encoding declared",
         "<?xml version='1.0' encoding='windows-1250'?><T><Rozpisky><Rozpiska><DokladyRozpisky>" + doklad(1) +
             "</DokladyRozpisky></Rozpiska></Rozpisky></T>",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RouteSheetSplitter::split(c.xml).has_value(), c.cut);
        const auto cut = tablesAfterImport(c.xml);
        const auto whole = tablesAfterImport(parsedWhole(c.xml));
        ASSERT_FALSE(RouteSheetSplitter::split(parsedWhole(c.xml)).has_value());
        for (const auto& [file, bytes] : whole)
            EXPECT_TRUE(cut.at(file) == bytes) << file;
    }
}

// Damage the cutting reader does not look for, inside a document or in the rest of the text: the error is the
// whole parse's, at the same byte of the received text.
TEST(DocumentAtATime, DamageIsReportedAtItsByteOfTheWholeText) {
    const std::string cases[] = {
        sheet(doklad(1) + "<Doklad><CisloDokl t=2>2</CisloDokl></Doklad>" + doklad(3)), // in a document
        sheet(doklad(1) + doklad(2), "<Jina a=1/>"),                                    // before the list
        sheet(doklad(1) + doklad(2), "", "<Jina a=1/>"),                                // after the list
    };
    for (const std::string& xml : cases) {
        SCOPED_TRACE(xml);
        ASSERT_TRUE(RouteSheetSplitter::split(xml).has_value());
        std::string copy = xml;
        pugi::xml_document doc;
        const pugi::xml_parse_result whole = doc.load_buffer_inplace(
            copy.data(), copy.size(), pugi::parse_default | pugi::parse_fragment | pugi::parse_embed_pcdata);
        ASSERT_FALSE(whole);
        const std::string expected = std::string("Rozpiska není platný XML dokument: ") + whole.description() +
                                     " (bajt " + std::to_string(whole.offset) + ")";
        try {
            tablesAfterImport(xml);
            ADD_FAILURE() << "imported";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

constexpr unsigned kVolby = pugi::parse_default | pugi::parse_fragment | pugi::parse_embed_pcdata;

std::string zapis(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// Random route sheets made of markup the cutting reader has to get right (comments, CDATA, processing
// instructions and attribute values holding markup characters, empty elements, namesakes of the path, text,
// a document type declaration, end tags that close the wrong element, cut-off text): whenever the reader cuts,
// the rest parses to the whole parse without the documents, and each document to the whole parse's document;
// whenever the whole parse fails, some part fails too.
TEST(DocumentAtATime, CutPartsParseToThePartsOfTheWholeParse) {
    const std::vector<std::string> kusy = {
        "<!-- <Doklad> -->",
        "<![CDATA[</DokladyRozpisky>]]>",
        "<?pi <a> ?>",
        "<Doklad a='>' b=\"/>\"/>",
        "<Doklad/>",
        "<Rozpisky/>",
        "<Rozpiska/>",
        "<DokladyRozpisky/>",
        "text",
        " \r\n\t",
        "<!DOCTYPE x>",
        "</Doklad>",
        "</Rozpiska>",
        "<X>",
        "</X>",
        "<Doklad><A t='N'>1</A></Doklad>",
        "&amp;",
        "<",
        ">",
        "'",
        "\"",
    };
    const std::string zaklad = sheet(doklad(1) + " " + doklad(2) + "\n" + doklad(3));
    std::mt19937 nahoda(20261214);
    int cut = 0;
    for (int pokus = 0; pokus < 3000; ++pokus) {
        std::string xml = zaklad;
        const int zmen = 1 + static_cast<int>(nahoda() % 3);
        for (int z = 0; z < zmen; ++z) {
            // Half of the changes go just before a tag, where the structure is decided.
            std::size_t kde = nahoda() % (xml.size() + 1);
            if (nahoda() % 2 == 0)
                kde = std::min(xml.find('<', kde), xml.size());
            if (nahoda() % 5 == 0)
                xml.erase(kde, 1 + nahoda() % 8);
            else
                xml.insert(kde, kusy[nahoda() % kusy.size()]);
        }
        SCOPED_TRACE(xml);
        const std::optional<RouteSheetSplit> split = RouteSheetSplitter::split(xml);
        if (!split)
            continue;
        ++cut;
        std::string whole = xml;
        pugi::xml_document wholeDoc;
        const bool wholeOk = static_cast<bool>(wholeDoc.load_buffer_inplace(whole.data(), whole.size(), kVolby));

        std::string kostra = xml.substr(0, split->contentBegin) + xml.substr(split->contentEnd);
        pugi::xml_document kostraDoc;
        bool partsOk = static_cast<bool>(kostraDoc.load_buffer_inplace(kostra.data(), kostra.size(), kVolby));
        std::vector<std::string> dokladyPoJednom;
        std::string text = xml;
        for (const RouteSheetSplit::Range& r : split->documents) {
            pugi::xml_document d;
            if (!d.load_buffer_inplace(text.data() + r.begin, r.end - r.begin, kVolby, pugi::encoding_utf8)) {
                partsOk = false;
                break;
            }
            dokladyPoJednom.push_back(zapis(d.first_child()));
        }
        ASSERT_EQ(partsOk, wholeOk);
        if (!wholeOk)
            continue;
        pugi::xml_node list = wholeDoc.document_element().child("Rozpisky").child("Rozpiska").child("DokladyRozpisky");
        ASSERT_TRUE(list);
        std::vector<std::string> dokladyCele;
        for (const pugi::xml_node& d : list.children())
            dokladyCele.push_back(zapis(d));
        EXPECT_EQ(dokladyPoJednom, dokladyCele);
        while (list.first_child())
            list.remove_child(list.first_child());
        EXPECT_EQ(zapis(kostraDoc), zapis(wholeDoc));
    }
    EXPECT_GT(cut, 300); // enough of the variants were cut to show something
}

} // namespace
} // namespace rozpisky
