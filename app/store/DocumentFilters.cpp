// The filter texts by which the shared tables are restricted to one document, customer or packaging type.
#include "store/DocumentFilters.h"

namespace rozpisky {

// The braces fill KlicDokladu in member order (CisloDokl, Rok, TypDokladu, Sklad, Prijem), so this
// list must follow the order of the fields in the struct.
KlicDokladu KlicDokladu::zTabulky(const dbf::Table& table) {
    return {table.asInteger("CisloDokl"), table.asInteger("Rok"), table.asInteger("TypDokladu"),
            table.asInteger("Sklad"), table.asInteger("Prijem")};
}

// For example, the key {12, 7, 1, 3, 0} gives "(CisloDokl = 12) and (Rok = 7) and (TypDokladu = 1)
// and (Sklad = 3) and (Prijem = 0)".
std::string FiltrDokladu(const KlicDokladu& k) {
    // std::to_string on integers never uses the locale's separators.
    return "(CisloDokl = " + std::to_string(k.CisloDokl) + ") and " + "(Rok = " + std::to_string(k.Rok) + ") and " +
           "(TypDokladu = " + std::to_string(k.TypDokladu) + ") and " + "(Sklad = " + std::to_string(k.Sklad) +
           ") and " + "(Prijem = " + std::to_string(k.Prijem) + ")";
}

std::string FiltrDokladu(const dbf::Table& doklad) {
    return FiltrDokladu(KlicDokladu::zTabulky(doklad));
}

std::string FiltrAdresy(long long idAdresy) {
    return "ID = " + std::to_string(idAdresy);
}

std::string FiltrObalKonta(long long adresaId) {
    return "AdresaID = " + std::to_string(adresaId);
}

std::string FiltrObalKontaKod(long long adresaId, const std::string& kod) {
    return "(AdresaID = " + std::to_string(adresaId) + ") and " + "(Kod = \"" + kod + "\")";
}

std::string FiltrOperaci(long long poradiDokladu) {
    return "GUIDDOKLAD =" + std::to_string(poradiDokladu);
}

// The filter text is set before filtering is switched on, so the row table is restricted by the
// key of the document that is current in DBDoklad at this call.
void NastavitFiltrDokladu(dbf::Table& radky, const dbf::Table& doklad) {
    radky.setFilter(FiltrDokladu(doklad));
    radky.setFiltered(true);
}

} // namespace rozpisky
