// Test fixture of the document tests: the nine tables created in a temporary program directory, with row helpers.
#include "DocumentTables.h"

#include "documents/KeyFilters.h"
#include "store/TableSchemas.h"

#include <gtest/gtest.h>

namespace rozpisky::test {

using documents::applyFilter;
using documents::dropFilter;

// Builds a file for every schema from tableSchemas() in the temporary directory, then adds the
// indexes, and installs the rules last.
DocumentTables::DocumentTables()
    : context{DBRozpiska,  DBObalKonto, DBAdresy, DBDoklad, DBDoklDPH, DBObaly,   DBVraceneObaly,
              konfigurace, log,         dialogs,  vkladani, fs,        dir.path()} {
    // Entry i of this array is bound to the i-th schema's file, so tableSchemas() must list these
    // seven tables first and in this order.
    dbf::Table* tables[] = {&DBRozpiska, &DBObalKonto, &DBAdresy, &DBDoklad, &DBDoklDPH, &DBObaly, &DBVraceneObaly};
    int i = 0;
    for (const TableSchema& schema : tableSchemas()) {
        const std::string path = dir.file(schema.fileName).string();
        dbf::Table::create(path, schema.fields);
        // Schemas beyond the seventh only get their file created; no member opens them.
        if (i < 7) {
            tables[i]->setPath(path);
            tables[i]->open();
        }
        ++i;
    }
    // The compound keys are text joined with ';', so the numeric IDFirmy and Poradi go through Str
    // before concatenation.
    DBDoklad.addIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)");
    DBDoklad.addIndex("Poradi", "Poradi");
    DBVraceneObaly.addIndex("IDFirmyPoradi", "Str(IDFirmy)+';'+Str(Poradi)+';'+Kod");
    DBVraceneObaly.addIndex("Poradi", "Str(Poradi)+';'+Kod");
    // Poradi is the active index at the start. The entry tests expect this name in their log
    // lines, or IDFirmyPoradi when summing by company is configured.
    DBVraceneObaly.setIndex("Poradi");
    // The rules come after every table is open and indexed, because they work on the context built
    // from those tables.
    rules = std::make_unique<documents::PackagingRules>(context);
    rules->install();
}

// Releases the rules explicitly, while the context and tables they were given still exist.
DocumentTables::~DocumentTables() {
    rules.reset();
}

// Odeslano true is what makes the entry open read-only in the entry tests.
void DocumentTables::addRouteSheet(long long cislo, bool odeslano) {
    DBRozpiska.append();
    DBRozpiska.setInteger("Cislo", cislo);
    DBRozpiska.setBoolean("Odeslano", odeslano);
    DBRozpiska.post();
}

// Every address gets the same values in all fields other than ID and KJmeno.
void DocumentTables::addAddress(long long id, const std::string& kjmeno) {
    DBAdresy.append();
    DBAdresy.setInteger("ID", id);
    DBAdresy.setString("KJmeno", kjmeno);
    DBAdresy.setString("KJmeno2", "provozovna");
    DBAdresy.setString("KUlice", "Hlavní 1");
    DBAdresy.setString("KMesto", "Brno");
    DBAdresy.setString("KPSC", "60200");
    DBAdresy.setString("Telefon", "555 111");
    DBAdresy.setString("DealerJm", "Jan Novák");
    DBAdresy.post();
}

// Copies every DocRow field, plus a fixed customer name, street and city. After post the cursor
// stays on the new row, so addReturnedRow can copy its key.
void DocumentTables::addDocument(const DocRow& r) {
    DBDoklad.append();
    DBDoklad.setInteger("CisloDokl", r.CisloDokl);
    DBDoklad.setInteger("Rok", r.Rok);
    DBDoklad.setInteger("TypDokladu", r.TypDokladu);
    DBDoklad.setInteger("Sklad", r.Sklad);
    DBDoklad.setInteger("Prijem", r.Prijem);
    DBDoklad.setInteger("IDAdresy", r.IDAdresy);
    DBDoklad.setInteger("IDFirmy", r.IDFirmy);
    DBDoklad.setFloat("Celkem", r.Celkem);
    DBDoklad.setFloat("Zaplaceno", r.Zaplaceno);
    DBDoklad.setFloat("ZaplSklad", r.ZaplSklad);
    DBDoklad.setFloat("ZaObaly", r.ZaObaly);
    DBDoklad.setFloat("ZaokrNew", r.ZaokrNew);
    DBDoklad.setBoolean("Uzavren", r.Uzavren);
    DBDoklad.setBoolean("JeDobropis", r.JeDobropis);
    DBDoklad.setString("OdberMisto", r.OdberMisto);
    DBDoklad.setString("Jmeno", "Hospoda s.r.o.");
    DBDoklad.setString("Ulice", "Dlouhá 2");
    DBDoklad.setString("Mesto", "Brno");
    DBDoklad.setInteger("Poradi", r.Poradi);
    DBDoklad.post();
}

void DocumentTables::addPackType(const PackType& t) {
    DBObaly.append();
    DBObaly.setString("Kod", t.Kod);
    DBObaly.setString("Nazev", t.Nazev);
    DBObaly.setFloat("Cena", t.Cena);
    DBObaly.setString("MJ", t.MJ);
    DBObaly.setFloat("ProcDPH", t.ProcDPH);
    DBObaly.setInteger("IDFirmy", t.IDFirmy);
    DBObaly.setInteger("Poradi", t.Poradi);
    DBObaly.post();
}

void DocumentTables::addAccountRow(long long adresaId, const PackType& t, double zustatek, double vraceno) {
    DBObalKonto.append();
    DBObalKonto.setInteger("AdresaID", adresaId);
    DBObalKonto.setString("Kod", t.Kod);
    DBObalKonto.setString("Nazev", t.Nazev);
    DBObalKonto.setFloat("CenaKAR", t.Cena);
    DBObalKonto.setFloat("Zustatek", zustatek);
    DBObalKonto.setFloat("Vraceno", vraceno);
    DBObalKonto.post();
}

// Sets vkladani around the append because the rules cancel an insert made without it, as
// UserInsertIsCancelled shows. It is cleared after post so later appends count as user inserts
// again. The document key and AdresaID are copied from the current DBDoklad row, so the wanted
// document must be current.
void DocumentTables::addReturnedRow(const PackType& t, double vraceno) {
    vkladani = true;
    DBVraceneObaly.append();
    DBVraceneObaly.setInteger("Poradi", t.Poradi);
    DBVraceneObaly.setString("Kod", t.Kod);
    DBVraceneObaly.setString("Nazev", t.Nazev);
    DBVraceneObaly.setFloat("CenaKAR", t.Cena);
    DBVraceneObaly.setString("MJ", t.MJ);
    DBVraceneObaly.setFloat("ProcDPH", t.ProcDPH);
    DBVraceneObaly.setFloat("Vraceno", vraceno);
    DBVraceneObaly.setInteger("AdresaID", DBDoklad.asInteger("IDAdresy"));
    for (const char* f : {"CisloDokl", "Rok", "TypDokladu", "Sklad", "Prijem"})
        DBVraceneObaly.setInteger(f, DBDoklad.asInteger(f));
    DBVraceneObaly.post();
    vkladani = false;
}

// Clears the filter so every row is scanned, then walks from the first row until CisloDokl
// matches. On a miss the test is marked failed but keeps running, with DBDoklad left at eof.
void DocumentTables::gotoDocument(long long cislo) {
    DBDoklad.setFiltered(false);
    for (DBDoklad.first(); !DBDoklad.eof(); DBDoklad.next())
        if (DBDoklad.asInteger("CisloDokl") == cislo)
            return;
    ADD_FAILURE() << "no document " << cislo;
}

// Counts the rows matching (AdresaID, Kod), then drops the filter again, leaving DBObalKonto
// unfiltered for the rules.
int DocumentTables::accountRows(long long adresaId, const std::string& kod) {
    applyFilter(DBObalKonto, documents::accountCodeFilter(adresaId, kod));
    const int n = static_cast<int>(DBObalKonto.recordCount());
    dropFilter(DBObalKonto);
    return n;
}

// Sums Vraceno over every matching account row, so it returns 0 when there is none and the total
// when the code occurs more than once.
double DocumentTables::accountVraceno(long long adresaId, const std::string& kod) {
    applyFilter(DBObalKonto, documents::accountCodeFilter(adresaId, kod));
    double sum = 0;
    for (DBObalKonto.first(); !DBObalKonto.eof(); DBObalKonto.next())
        sum += DBObalKonto.asFloat("Vraceno");
    dropFilter(DBObalKonto);
    return sum;
}

// Only the current document's rows are visited. The edit, set and post run the rules' storing
// logic, and the filter stays on afterwards. A missing code fails the test and changes nothing.
void DocumentTables::storeReturned(const std::string& kod, double vraceno) {
    applyFilter(DBVraceneObaly, documents::documentKeyFilter(DBDoklad));
    for (DBVraceneObaly.first(); !DBVraceneObaly.eof(); DBVraceneObaly.next()) {
        if (DBVraceneObaly.asString("Kod") == kod) {
            DBVraceneObaly.edit();
            DBVraceneObaly.setFloat("Vraceno", vraceno);
            DBVraceneObaly.post();
            return;
        }
    }
    ADD_FAILURE() << "no returned row " << kod;
}

// Reads the quantity of the first row with this code on the current document; -1 is returned only
// after the failure has been recorded.
double DocumentTables::returnedVraceno(const std::string& kod) {
    applyFilter(DBVraceneObaly, documents::documentKeyFilter(DBDoklad));
    for (DBVraceneObaly.first(); !DBVraceneObaly.eof(); DBVraceneObaly.next())
        if (DBVraceneObaly.asString("Kod") == kod)
            return DBVraceneObaly.asFloat("Vraceno");
    ADD_FAILURE() << "no returned row " << kod;
    return -1;
}

} // namespace rozpisky::test
