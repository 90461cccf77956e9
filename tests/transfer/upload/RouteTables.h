// Test fixture: the route-sheet tables as real dBase files in a temporary program directory, with the
// indexes the application makes current, and helpers that add documents and returned-packaging rows.
#pragma once

#include "TempDir.h"
#include "store/TableSchemas.h"
#include "store/dbf/Table.h"
#include "transfer/ResultsUpload.h"

#include <string>

namespace rozpisky::test {

// One document of DBDoklad (the fields the upload reads, plus Poradi and Uzavren).
struct TestDocument {
    int poradi = 1;
    int idFirmy = 1;
    long long cisloDokl = 1000;
    int rok = 2026;
    int typDokladu = 1;
    int sklad = 1;
    int prijem = 0;
    std::string varSymb{};
    double datTisku = 0;
    std::string ico{};
    std::string dic{};
    std::string poznamka2{};
    double zaplaceno = 0;
    double zaplSklad = 0;
    double zaObaly = 0;
    bool uzavren = false;
};

// One returned-packaging row; the document key is copied from the document it belongs to.
struct TestPackaging {
    int poradi = 1;
    std::string kod{};
    double cenaKAR = 0;
    double vraceno = 0;
};

class RouteTables {
public:
    // Creates and opens DBRozpiska, DBDoklad, DBVraceneObaly, DBAdresy, DBObalKonto and DBObaly in dir;
    // DBDoklad ordered by Poradi, DBVraceneObaly by Str(Poradi)+';'+Kod; one route-sheet record.
    RouteTables(const TempDir& dir, long long cislo = 12345, const std::string& ridic = "Jan Novák") {
        open(rozpiska, dir, TableId::DBRozpiska);
        open(doklad, dir, TableId::DBDoklad);
        open(vraceneObaly, dir, TableId::DBVraceneObaly);
        open(adresy, dir, TableId::DBAdresy);
        open(obalKonto, dir, TableId::DBObalKonto);
        open(obaly, dir, TableId::DBObaly);
        doklad.addIndex("Poradi", "Poradi");
        doklad.setIndex("Poradi");
        vraceneObaly.addIndex("Poradi", "Str(Poradi)+';'+Kod");
        vraceneObaly.setIndex("Poradi");
        rozpiska.append();
        rozpiska.setInteger("Cislo", cislo);
        rozpiska.setString("Ridic", ridic);
        rozpiska.setBoolean("Odeslano", false);
        rozpiska.post();
    }

    UploadTables tables() { return UploadTables{rozpiska, doklad, vraceneObaly, &adresy, &obalKonto, &obaly}; }

    void add(const TestDocument& d) {
        doklad.append();
        doklad.setInteger("Poradi", d.poradi);
        doklad.setInteger("IDFirmy", d.idFirmy);
        doklad.setInteger("CisloDokl", d.cisloDokl);
        doklad.setInteger("Rok", d.rok);
        doklad.setInteger("TypDokladu", d.typDokladu);
        doklad.setInteger("Sklad", d.sklad);
        doklad.setInteger("Prijem", d.prijem);
        doklad.setString("VarSymb", d.varSymb);
        doklad.setFloat("DatTisku", d.datTisku);
        doklad.setString("ICO", d.ico);
        doklad.setString("DIC", d.dic);
        doklad.setString("Poznamka2", d.poznamka2);
        doklad.setFloat("Zaplaceno", d.zaplaceno);
        doklad.setFloat("ZaplSklad", d.zaplSklad);
        doklad.setFloat("ZaObaly", d.zaObaly);
        doklad.setBoolean("Uzavren", d.uzavren);
        doklad.post();
    }

    void add(const TestDocument& d, const TestPackaging& p) {
        vraceneObaly.append();
        vraceneObaly.setInteger("Poradi", p.poradi);
        vraceneObaly.setInteger("CisloDokl", d.cisloDokl);
        vraceneObaly.setInteger("Rok", d.rok);
        vraceneObaly.setInteger("TypDokladu", d.typDokladu);
        vraceneObaly.setInteger("Sklad", d.sklad);
        vraceneObaly.setInteger("Prijem", d.prijem);
        vraceneObaly.setInteger("IDFirmy", d.idFirmy);
        vraceneObaly.setString("Kod", p.kod);
        vraceneObaly.setFloat("CenaKAR", p.cenaKAR);
        vraceneObaly.setFloat("Vraceno", p.vraceno);
        vraceneObaly.post();
    }

    dbf::Table rozpiska, doklad, vraceneObaly, adresy, obalKonto, obaly;

private:
    static void open(dbf::Table& table, const TempDir& dir, TableId id) {
        const TableSchema& schema = tableSchema(id);
        const std::string path = dir.file(schema.fileName).string();
        dbf::Table::create(path, schema.fields);
        table.setPath(path);
        table.setAutoFlush(false);
        table.open();
    }
};

} // namespace rozpisky::test
