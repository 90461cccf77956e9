// Test fixture: the real tables in a temporary program directory with documents, packaging and VAT rows added.
#pragma once

#include "RecordingLog.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "documents/PrintTables.h"
#include "store/Tabulky.h"

#include <string>
#include <vector>

namespace rozpisky::test {

// One DBDoklad record; the key is CisloDokl with Rok 2026, Sklad 1, Prijem 0 and the type.
struct TestDocument {
    long long CisloDokl = 0;
    long long TypDokladu = 300;
    long long Poradi = 0;
    long long IDFirmy = 0;
    double Celkem = 0;
    double ZaObaly = 0;
    double Zaplaceno = 0;
    double ZaplSklad = 0;
    double ZaokrNew = 0;
    std::string VarSymb;
    std::string Jmeno;
    std::string Jmeno2;
    std::string Mesto;
    std::string Poznamka2;
    std::string IDFormular;
    double DatOdeslan = 0; // 0: 2 March 2026
    double DatumZdani = 0;
    double DatZaplace = 0;
    long long Splatnost = 0;
};

class AmountTables {
public:
    AmountTables();

    // Appends a document (DBDoklad is left on it).
    void addDocument(const TestDocument& doc);
    // Appends a returned-packaging row of document `cislo` (its key as addDocument writes it).
    void addPackaging(long long cislo, long long typ, long long poradi, const std::string& nazev, double procDph,
                      double vraceno, double cenaKar, long long idFirmy = 0);
    // Appends a VAT row of document `cislo`.
    void addVat(long long cislo, long long typ, long long poradi, double procento, double zaklad, double dan,
                const std::string& popis = "");
    // Makes document `cislo` the current one and restricts DBDoklDPH to its rows, as the document menu does.
    void selectDocument(long long cislo);
    documents::PrintTables tables();

    TempDir dir;
    Konfigurace konfigurace;
    RecordingLog log;
    ScriptedDialogs dialogs;
    Tabulky tabulky;
    FormatSettings fs;
    double now = 0;
};

// A text of n blanks.
inline std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

} // namespace rozpisky::test
