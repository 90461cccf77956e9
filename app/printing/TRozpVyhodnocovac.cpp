// The print variables of document prints over the table fields.
#include "TRozpVyhodnocovac.h"

#include "ExpressionValue.h"
#include "store/dbf/Value.h"

#include <array>
#include <string_view>

namespace rozpisky {

namespace {

// Print variables get negative handles so they never meet the table handles (which are positive).
constexpr std::array<std::string_view, 25> kNazvy = {
    "_POCETMJ",     "_CENA",       "_DPH",           "_CENASDPH",   "_TISKOPE",       "DO_PROCENTO", "DO_SDPH",
    "DO_DPH",       "_ZAOKR",      "_ZAOBALY",       "_ZAPLCELKEM", "_VRACENOCELKEM", "_NASOBEK",    "FIR.ID",
    "FIR.OZNACENI", "FIR.JMENO",   "FIR.JMENO2",     "FIR.ULICE",   "FIR.OBEC",       "FIR.PSC",     "FIR.ICO",
    "FIR.DIC",      "FIR.TELEFON", "FIR.PROVOZOVNA", "FIR.UCET"};

} // namespace

TRozpVyhodnocovac::TRozpVyhodnocovac(const std::string& alias, dbf::Table* table, ExpressionFormats formats)
    : TDatasetVyhodnocovac(alias, table, std::move(formats)) {}

int32_t TRozpVyhodnocovac::NajdiPromennou(const std::string& name) {
    // The comparison uses the upper-cased name, while the table lookup gets the name as it was
    // given.
    std::string upper = dbf::upperCase(name);
    for (size_t i = 0; i < kNazvy.size(); ++i) {
        // The negative handle encodes the position: "_CENA" at index 1 gives -2, "FIR.UCET" at
        // index 24 gives -25.
        if (upper == kNazvy[i])
            return -int32_t(i + 1);
    }
    return TDatasetVyhodnocovac::NajdiPromennou(name);
}

bool TRozpVyhodnocovac::DejPromennou(int32_t handle, int& kind) {
    // Zero and positive handles belong to the table fields.
    if (handle >= 0)
        return TDatasetVyhodnocovac::DejPromennou(handle, kind);
    // This undoes the encoding: handle -2 gives index 1, and handle -26 gives 25, which is refused
    // below.
    size_t i = size_t(-handle - 1);
    if (i >= kNazvy.size())
        return false;
    // The order here must match the first 14 names of kNazvy; FIR.ID is the last number, and the
    // names after it are texts.
    const double cisla[] = {PocetMJ, Cena,  Dph,     CenaSDph,   double(TiskOpe), DoProcento,      DoSDph,
                            DoDph,   Zaokr, ZaObaly, ZaplCelkem, VracenoCelkem,   double(Nasobek), double(Firma.ID)};
    if (i < std::size(cisla)) {
        kind = expr::kKindNumber;
        NastavVysledekCislo(cisla[i]);
        return true;
    }
    const std::string* texty[] = {&Firma.Oznaceni, &Firma.Jmeno,      &Firma.Jmeno2, &Firma.Ulice,
                                  &Firma.Obec,     &Firma.PSC,        &Firma.ICO,    &Firma.DIC,
                                  &Firma.Telefon,  &Firma.Provozovna, &Firma.Ucet};
    kind = expr::kKindText;
    // Texts start after the numbers: handle -15 gives i = 14, which is texty[0], Firma.Oznaceni.
    NastavVysledekText(*texty[i - std::size(cisla)]);
    return true;
}

} // namespace rozpisky
