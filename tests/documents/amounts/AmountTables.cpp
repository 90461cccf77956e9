// Test fixture: the real tables in a temporary program directory with documents, packaging and VAT rows added.
#include "AmountTables.h"

#include "platform/DateTimeNumber.h"
#include "store/DocumentFilters.h"

#include <stdexcept>

namespace rozpisky::test {

// The header declares dir, konfigurace, log and dialogs before tabulky, so they are built before
// this initializer hands them over. VytvoritDbfSoubory(true) runs before any test appends rows. fs
// is the device's format: comma decimals, space thousands and dd/mm/yy dates. The expected
// printouts depend on it, e.g. 2 March 2026 prints as 02/03/26.
AmountTables::AmountTables() : tabulky(dir.path(), konfigurace, log, dialogs) {
    tabulky.VytvoritDbfSoubory(true);
    fs.decimalSeparator = ",";
    fs.thousandSeparator = " ";
    fs.shortDateFormat = "dd/mm/yy";
    fs.dateSeparator = "/";
    fs.longTimeFormat = "hh:nn:ss";
    fs.timeSeparator = ":";
}

namespace {

// A document, its packaging rows and its VAT rows share this key. Rok, Sklad and Prijem are fixed,
// so only cislo and typ tell rows apart. A row whose cislo or typ differs from its document's
// belongs to another document.
void writeKey(dbf::Table& t, long long cislo, long long typ) {
    t.setInteger("CisloDokl", cislo);
    t.setInteger("Rok", 2026);
    t.setInteger("TypDokladu", typ);
    t.setInteger("Sklad", 1);
    t.setInteger("Prijem", 0);
}

} // namespace

// Each call appends and posts exactly one record. DBDoklad stays on that record, so its fields can
// be read back right after.
void AmountTables::addDocument(const TestDocument& d) {
    dbf::Table& t = tabulky.DBDoklad;
    t.append();
    writeKey(t, d.CisloDokl, d.TypDokladu);
    t.setInteger("Poradi", d.Poradi);
    t.setInteger("IDFirmy", d.IDFirmy);
    t.setFloat("Celkem", d.Celkem);
    t.setFloat("ZaObaly", d.ZaObaly);
    t.setFloat("Zaplaceno", d.Zaplaceno);
    t.setFloat("ZaplSklad", d.ZaplSklad);
    t.setFloat("ZaokrNew", d.ZaokrNew);
    t.setString("VarSymb", d.VarSymb);
    t.setString("Jmeno", d.Jmeno);
    t.setString("Jmeno2", d.Jmeno2);
    t.setString("Mesto", d.Mesto);
    t.setString("Poznamka2", d.Poznamka2);
    t.setString("IDFormular", d.IDFormular);
    // The VAT rows appended for packaging take their Rok from DatOdeslan, as the import does.
    t.setDateTime("DatOdeslan", d.DatOdeslan != 0 ? d.DatOdeslan : EncodeDate(2026, 3, 2));
    t.setDateTime("DatumZdani", d.DatumZdani);
    t.setDateTime("DatZaplace", d.DatZaplace);
    t.setInteger("Splatnost", d.Splatnost);
    t.post();
}

void AmountTables::addPackaging(long long cislo, long long typ, long long poradi, const std::string& nazev,
                                double procDph, double vraceno, double cenaKar, long long idFirmy) {
    dbf::Table& t = tabulky.DBVraceneObaly;
    t.append();
    writeKey(t, cislo, typ);
    t.setInteger("Poradi", poradi);
    t.setInteger("IDFirmy", idFirmy);
    t.setString("Kod", nazev);
    t.setString("Nazev", nazev);
    t.setFloat("ProcDPH", procDph);
    t.setFloat("Vraceno", vraceno);
    t.setFloat("CenaKAR", cenaKar);
    t.post();
}

void AmountTables::addVat(long long cislo, long long typ, long long poradi, double procento, double zaklad, double dan,
                          const std::string& popis) {
    dbf::Table& t = tabulky.DBDoklDPH;
    t.append();
    writeKey(t, cislo, typ);
    t.setInteger("Poradi", poradi);
    t.setFloat("Procento", procento);
    t.setFloat("Zaklad", zaklad);
    t.setFloat("Dan", dan);
    t.setString("Popis", popis);
    t.post();
}

// The scan matches on CisloDokl alone, ignores the type, and stops at the first match. DBDoklad is
// left on that record, which NastavitFiltrDokladu receives together with DBDoklDPH. If no record
// matches, it throws instead of leaving the previous selection in place.
void AmountTables::selectDocument(long long cislo) {
    dbf::Table& t = tabulky.DBDoklad;
    for (t.first(); !t.eof(); t.next())
        if (t.asInteger("CisloDokl") == cislo) {
            NastavitFiltrDokladu(tabulky.DBDoklDPH, t);
            return;
        }
    throw std::runtime_error("no document " + std::to_string(cislo));
}

// The now callback captures this, so the print reads the fixture's now when it is called, not when
// tables() was called. The returned PrintTables must not outlive the fixture.
documents::PrintTables AmountTables::tables() {
    documents::PrintTables t = documents::PrintTables::of(tabulky, konfigurace, fs);
    t.now = [this] { return now; };
    return t;
}

} // namespace rozpisky::test
