// The filter texts the document operations put on the shared tables (one document, one customer, one code).
#include "documents/KeyFilters.h"

namespace rozpisky::documents {

std::string documentKeyFilter(const dbf::Table& doklad) {
    return "(CisloDokl = " + std::to_string(doklad.asInteger("CisloDokl")) + ") and (Rok = " +
           std::to_string(doklad.asInteger("Rok")) + ") and (TypDokladu = " +
           std::to_string(doklad.asInteger("TypDokladu")) + ") and (Sklad = " +
           std::to_string(doklad.asInteger("Sklad")) + ") and (Prijem = " + std::to_string(doklad.asInteger("Prijem")) +
           ")";
}

std::string addressFilter(long long idAdresy) { return "ID = " + std::to_string(idAdresy); }

std::string accountFilter(long long adresaId) { return "AdresaID = " + std::to_string(adresaId); }

std::string accountCodeFilter(long long adresaId, const std::string& kod) {
    return "(AdresaID = " + std::to_string(adresaId) + ") and (Kod = \"" + kod + "\")";
}

void applyFilter(dbf::Table& table, const std::string& text) {
    table.setFilter(text);
    table.setFiltered(true);
}

void dropFilter(dbf::Table& table) {
    table.setFiltered(false);
    table.setFilter("");
}

} // namespace rozpisky::documents
