// The VAT list of a document's returned packaging and its merge into the document's VAT rows.
#pragma once

#include "platform/FormatSettings.h"
#include "store/dbf/Table.h"

#include <string>
#include <vector>

namespace rozpisky::documents {

// One VAT rate of the returned packaging. Prices include VAT, so gross is what the customer is credited;
// tax is the VAT contained in gross, computed from the rate's total (not summed per row).
struct SazbaObalu {
    double sazba = 0; // rate in percent
    double sDph = 0;  // gross: sum of Vraceno x CenaKAR at this rate
    double dph = 0;   // tax contained in gross
    double zaklad() const { return sDph - dph; }
};

// Built afresh for each printout, one entry per rate in the order the rates were first met.
using SeznamDphObalu = std::vector<SazbaObalu>;

// Adds one returned-packaging row: the entry whose rate differs from procDph by less than 0.0001 (the first
// such), or a new one at the end; its rate becomes procDph, vraceno x cenaKar is added to its gross and its
// tax is recomputed as gross - Zaokrouhli(gross x 100 / (100 + rate), 0.01).
void PridejObalDoDph(SeznamDphObalu& seznam, double procDph, double vraceno, double cenaKar);
// The same for the current row of DBVraceneObaly (ProcDPH, Vraceno, CenaKAR).
void PridejObalDoDph(SeznamDphObalu& seznam, const dbf::Table& vraceneObaly);

// The index of the first entry whose rate differs from sazba by less than 0.01, or -1.
int NajdiSazbu(const SeznamDphObalu& seznam, double sazba);

// Makes sure the visible rows of DBDoklDPH (the caller has restricted them to the current document of
// DBDoklad) hold a row for every rate of the list: a rate no row's Procento comes within 0.01 of gets a new
// row with the document's key (Rok the year of DatOdeslan), Poradi the number of visible rows before it,
// Zaklad 0, Dan 0, Procento the rate; posted (and so kept). The position of DBDoklDPH is left anywhere.
void DoplnRadkyDph(const SeznamDphObalu& seznam, dbf::Table& doklDph, const dbf::Table& doklad);

// Makes sure the rounding of the document (ZaokrNew of at least half a haléř) has a place in the combined
// statement: when no visible row of DBDoklDPH has a zero rate (below 0.01), a zero-rate row is appended as
// DoplnRadkyDph does (Zaklad 0, Dan 0). The rounding is not taxed, so it belongs to the zero rate.
void DoplnRadekZaokrouhleni(dbf::Table& doklDph, const dbf::Table& doklad);

// One line of the combined VAT statement of a document: its VAT row less the packaging credited at that rate.
struct RadekSouhrnuDph {
    std::string popis; // Popis, or the rate as "#0.##" + "%" when Popis is empty
    double zaklad = 0;
    double dan = 0;
};

// The combined statement of the current DBDoklDPH row: a zero-rate row (below 0.01) adds `zaokrouhleni` to its
// base; a rate with returned packaging takes off its base and tax. The document's bases and taxes then add up
// to its amount due (Celkem - ZaObaly + ZaokrNew) when the caller passes ZaokrNew for the first zero-rate row
// of the document and 0 for every other row (Celkem carries no rounding since the import).
RadekSouhrnuDph SouhrnDph(const dbf::Table& doklDph, const SeznamDphObalu& seznam, double zaokrouhleni,
                          const FormatSettings& fs);

// Hands the document's rounding to the first zero-rate row of a walk through DBDoklDPH: rounding() is ZaokrNew
// for that row and 0 for every other one.
class ZaokrouhleniDph {
public:
    explicit ZaokrouhleniDph(double zaokrNew) : zaokrNew_(zaokrNew) {}
    double rounding(double procento) {
        if (placed_ || procento >= 0.01)
            return 0;
        placed_ = true;
        return zaokrNew_;
    }

private:
    double zaokrNew_;
    bool placed_ = false;
};

} // namespace rozpisky::documents
