// Test fixture of the document tests: the nine tables created in a temporary program directory, with row helpers.
#pragma once

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "documents/DocumentContext.h"
#include "documents/PackagingRules.h"

#include <memory>
#include <string>

namespace rozpisky::test {

// A document row of DBDoklad; fields not named stay blank.
struct DocRow {
    long long CisloDokl = 1001;
    long long Rok = 2026;
    long long TypDokladu = 1;
    long long Sklad = 1;
    long long Prijem = 0;
    long long IDAdresy = 5;
    long long IDFirmy = 0;
    double Celkem = 0;
    double Zaplaceno = 0;
    double ZaplSklad = 0;
    double ZaObaly = 0;
    double ZaokrNew = 0;
    bool Uzavren = false;
    bool JeDobropis = false;
    std::string OdberMisto = "Sklad U Lípy";
    long long Poradi = 1;
};

// A packaging type (DBObaly) and the rows made from it.
struct PackType {
    std::string Kod = "PREP";
    std::string Nazev = "Přepravka";
    double Cena = 10;
    std::string MJ = "ks";
    double ProcDPH = 21;
    long long IDFirmy = 0;
    long long Poradi = 1;
};

// Creates the nine table files of the application in a fresh directory, opens the seven that documents use,
// gives DBDoklad and DBVraceneObaly their indexes, and installs the packaging rules.
class DocumentTables {
public:
    DocumentTables();
    ~DocumentTables();

    void addRouteSheet(long long cislo, bool odeslano);
    void addAddress(long long id, const std::string& kjmeno);
    // Appends a document and leaves DBDoklad on it.
    void addDocument(const DocRow& row);
    void addPackType(const PackType& type);
    void addAccountRow(long long adresaId, const PackType& type, double zustatek, double vraceno);
    // A returned-packaging row of the current document (inserted as the program does, VkladaniObalu set).
    void addReturnedRow(const PackType& type, double vraceno);

    // Moves DBDoklad to the document with this number (physical order, filter off); fails the test if missing.
    void gotoDocument(long long cislo);
    // Finds the account row (AdresaID, Kod) unfiltered; nullopt-like -1 when missing.
    double accountVraceno(long long adresaId, const std::string& kod);
    int accountRows(long long adresaId, const std::string& kod);
    // Stores a quantity on the current document's returned row with this code through the storing rules
    // (edit, set, post); DBVraceneObaly keeps the document filter afterwards.
    void storeReturned(const std::string& kod, double vraceno);
    double returnedVraceno(const std::string& kod);

    TempDir dir;
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    FormatSettings fs;
    bool vkladani = false;
    dbf::Table DBRozpiska, DBObalKonto, DBAdresy, DBDoklad, DBDoklDPH, DBObaly, DBVraceneObaly;
    documents::DocumentContext context;
    std::unique_ptr<documents::PackagingRules> rules;
};

} // namespace rozpisky::test
