// The filter texts by which the shared tables are restricted to one document, customer or packaging type.
#pragma once

#include "store/dbf/Table.h"

#include <string>

namespace rozpisky {

// The five fields that identify a document; DBDoklDPH and DBVraceneObaly rows repeat them.
struct KlicDokladu {
    long long CisloDokl = 0;
    long long Rok = 0;
    long long TypDokladu = 0;
    long long Sklad = 0;
    long long Prijem = 0;

    // The key of a table's current record (DBDoklad, or a row table); fields looked up by name.
    static KlicDokladu zTabulky(const dbf::Table& table);
    bool operator==(const KlicDokladu&) const = default;
};

// Every text below writes its numbers as plain decimal integers (no leading zeros, no blanks, no grouping),
// independent of the regional settings, and is built afresh at each call.

// "(CisloDokl = v1) and (Rok = v2) and (TypDokladu = v3) and (Sklad = v4) and (Prijem = v5)".
std::string FiltrDokladu(const KlicDokladu& klic);
// The document key filter of the current DBDoklad record.
std::string FiltrDokladu(const dbf::Table& doklad);
// DBAdresy: "ID = " + the document's IDAdresy.
std::string FiltrAdresy(long long idAdresy);
// DBObalKonto: "AdresaID = " + the customer's address identifier.
std::string FiltrObalKonta(long long adresaId);
// DBObalKonto: "(AdresaID = n) and (Kod = \"code\")". The code is put between double quotes as it is; the
// filter language has no escape, so a code holding a double quote gives a text that does not compile.
std::string FiltrObalKontaKod(long long adresaId, const std::string& kod);
// DBOperace: "GUIDDOKLAD =" + the document's Poradi (no blank after "=").
std::string FiltrOperaci(long long poradiDokladu);

// Sets the document key filter of the current DBDoklad record on a row table and switches it on.
void NastavitFiltrDokladu(dbf::Table& radky, const dbf::Table& doklad);

} // namespace rozpisky
