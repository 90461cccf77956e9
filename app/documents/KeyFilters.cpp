// The filter texts the document operations put on the shared tables (one document, one customer, one code).
#include "documents/KeyFilters.h"

#include "store/DocumentFilters.h"

namespace rozpisky::documents {

std::string documentKeyFilter(const dbf::Table& doklad) {
    return FiltrDokladu(doklad);
}

std::string addressFilter(long long idAdresy) {
    return FiltrAdresy(idAdresy);
}

std::string accountFilter(long long adresaId) {
    return FiltrObalKonta(adresaId);
}

std::string accountCodeFilter(long long adresaId, const std::string& kod) {
    return FiltrObalKontaKod(adresaId, kod);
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
