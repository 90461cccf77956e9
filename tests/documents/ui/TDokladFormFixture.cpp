// A running application with a small route sheet in its tables, for the tests of the document list and menu.
#include "TDokladFormFixture.h"

#include "shell/TDataModule1.h"

#include <fstream>

namespace rozpisky::test {

namespace {

// Every address gets the same second name, street, city and PSC. The telephone ends in the ID so
// the two customers differ.
void addAddress(dbf::Table& t, long long id, const std::string& kjmeno, const std::string& dealer) {
    t.append();
    t.setInteger("ID", id);
    t.setString("KJmeno", kjmeno);
    t.setString("KJmeno2", "provozovna");
    t.setString("KUlice", "Hlavní 1");
    t.setString("KMesto", "Brno");
    t.setString("KPSC", "60200");
    t.setString("Telefon", "555 111 " + std::to_string(id));
    t.setString("DealerJm", dealer);
    t.post();
}

} // namespace

DocumentListApp::DocumentListApp(const std::string& cfg) {
    // The configuration file is written only for a non-empty cfg. Binary mode keeps its bytes
    // unchanged.
    gui = std::make_unique<GuiApp>([&cfg](const std::filesystem::path& dir) {
        if (!cfg.empty())
            std::ofstream(dir / "Rozpisky.cfg", std::ios::binary) << cfg;
    });
    TDataModule1& m = dm();
    m.VytvoritIndexy();
    m.DBRozpiska.append();
    m.DBRozpiska.setInteger("Cislo", 4711);
    m.DBRozpiska.setBoolean("Odeslano", false);
    m.DBRozpiska.post();
    addAddress(m.DBAdresy, 5, "Hospoda U Lípy", "Novák");
    addAddress(m.DBAdresy, 7, "Bar Na Rohu", "Dvořák");
    // ListDoc fields in order: number, Poradi, address, type, total, packaging, paid, closed,
    // rounding. Document 1004 has address -1 and type 500, with total 80 and packaging 0.01.
    addDocument({1003, 3, 5, 1, 300, 20, 50, true});
    addDocument({1001, 1, 5, 1, 1234.5});
    addDocument({1004, 4, -1, 500, 80, 0.01});
    addDocument({1002, 2, 7, 1, 100, 0.02});
    // The list tests start with DBDoklad on 1001.
    gotoDocument(1001);
}

// Year, store and the customer's name and street are the same for every document. OdberMisto
// carries the number, and Poradi fills both order fields.
void DocumentListApp::addDocument(const ListDoc& d) {
    dbf::Table& t = dm().DBDoklad;
    t.append();
    t.setInteger("CisloDokl", d.cislo);
    t.setInteger("Rok", 2026);
    t.setInteger("TypDokladu", d.typ);
    t.setInteger("Sklad", 1);
    t.setInteger("Prijem", 0);
    t.setInteger("IDAdresy", d.idAdresy);
    t.setFloat("Celkem", d.celkem);
    t.setFloat("ZaObaly", d.zaObaly);
    t.setFloat("Zaplaceno", d.zaplaceno);
    t.setFloat("ZaokrNew", d.zaokrNew);
    t.setBoolean("Uzavren", d.uzavren);
    t.setString("OdberMisto", "Místo " + std::to_string(d.cislo));
    t.setString("Jmeno", "Hospoda s.r.o.");
    t.setString("Ulice", "Dlouhá 2");
    t.setString("PSC", "60200");
    t.setString("Mesto", "Brno");
    t.setInteger("Poradi", d.poradi);
    t.setInteger("PoradiNaTr", d.poradi);
    t.post();
}

void DocumentListApp::gotoDocument(long long cislo) {
    dbf::Table& t = dm().DBDoklad;
    // The filter is switched off first so that any stored document can be reached.
    t.setFiltered(false);
    for (t.first(); !t.eof(); t.next())
        if (t.asInteger("CisloDokl") == cislo)
            return;
    // When no document matches, the table is left at eof and the test goes on with a recorded
    // failure.
    ADD_FAILURE() << "no document " << cislo;
}

void DocumentListApp::setOdeslano(bool sent) {
    dbf::Table& t = dm().DBRozpiska;
    // Only the first record of DBRozpiska, route sheet 4711, is changed.
    t.first();
    t.edit();
    t.setBoolean("Odeslano", sent);
    t.post();
}

// The scan covers the rectangle's edges and stops at the first strongly red pixel. A pixel counts
// when its red is above 200 and its green and blue are below 80. An empty rectangle gives false.
bool hasRedPixel(const QImage& image, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

} // namespace rozpisky::test
