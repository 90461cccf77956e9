// The filter texts the document operations put on the shared tables (one document, one customer, one code).
#pragma once

#include "store/dbf/Table.h"

#include <string>

namespace rozpisky::documents {

// The texts are the data module's (store/DocumentFilters.h); numbers are plain decimal integers, whatever the
// regional settings.
// "(CisloDokl = v1) and (Rok = v2) and (TypDokladu = v3) and (Sklad = v4) and (Prijem = v5)" of the current
// DBDoklad record.
std::string documentKeyFilter(const dbf::Table& doklad);
// DBAdresy: "ID = " + id.
std::string addressFilter(long long idAdresy);
// DBObalKonto: "AdresaID = " + id.
std::string accountFilter(long long adresaId);
// DBObalKonto: "(AdresaID = n) and (Kod = \"code\")".
std::string accountCodeFilter(long long adresaId, const std::string& kod);

// Sets a filter text on a table and switches filtering on.
void applyFilter(dbf::Table& table, const std::string& text);
// Switches a table's filter off and clears its text (a closed table too).
void dropFilter(dbf::Table& table);

} // namespace rozpisky::documents
