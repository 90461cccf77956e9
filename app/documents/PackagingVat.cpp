// The VAT list of a document's returned packaging and its merge into the document's VAT rows.
#include "documents/PackagingVat.h"

#include "documents/PrintNumbers.h"
#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"

#include <cmath>

namespace rozpisky::documents {

void PridejObalDoDph(SeznamDphObalu& seznam, double procDph, double vraceno, double cenaKar) {
    SazbaObalu* entry = nullptr;
    // The match tolerance here is 0.0001, while NajdiSazbu uses 0.01, so two rates 0.005 apart get
    // separate entries here but are both found under the first one.
    for (SazbaObalu& candidate : seznam)
        if (std::fabs(candidate.sazba - procDph) < 0.0001) {
            entry = &candidate;
            break;
        }
    if (!entry)
        entry = &seznam.emplace_back();
    entry->sazba = procDph;
    entry->sDph += vraceno * cenaKar;
    // Tax comes from the running gross, not from summed row taxes. For example, a gross of 50 at
    // 21 % gives 50 x 100 / 121 = 41.3223…, rounded to 41.32, so dph is 8.68.
    entry->dph = entry->sDph - Zaokrouhli(entry->sDph * 100 / (100 + entry->sazba), 0.01);
}

void PridejObalDoDph(SeznamDphObalu& seznam, const dbf::Table& vraceneObaly) {
    PridejObalDoDph(seznam, vraceneObaly.asFloat("ProcDPH"), vraceneObaly.asFloat("Vraceno"),
                    vraceneObaly.asFloat("CenaKAR"));
}

int NajdiSazbu(const SeznamDphObalu& seznam, double sazba) {
    for (std::size_t i = 0; i < seznam.size(); ++i)
        if (std::fabs(seznam[i].sazba - sazba) < 0.01)
            return static_cast<int>(i);
    return -1;
}

namespace {

// A row of the document's key with Zaklad 0 and Dan 0 at this rate, numbered after the visible rows; posted.
void appendVatRow(dbf::Table& doklDph, const dbf::Table& doklad, double procento) {
    // This is counted before append(), so the new row's Poradi follows the rows already visible.
    const long long poradi = doklDph.recordCount();
    doklDph.append();
    doklDph.setInteger("Rok", DecodeDateTime(doklad.asDateTime("DatOdeslan")).year);
    doklDph.setInteger("CisloDokl", doklad.asInteger("CisloDokl"));
    doklDph.setInteger("Prijem", doklad.asInteger("Prijem"));
    doklDph.setInteger("Sklad", doklad.asInteger("Sklad"));
    doklDph.setInteger("TypDokladu", doklad.asInteger("TypDokladu"));
    doklDph.setInteger("Poradi", poradi);
    doklDph.setFloat("Zaklad", 0);
    doklDph.setFloat("Dan", 0);
    doklDph.setFloat("Procento", procento);
    doklDph.post();
}

} // namespace

void DoplnRadkyDph(const SeznamDphObalu& seznam, dbf::Table& doklDph, const dbf::Table& doklad) {
    for (const SazbaObalu& entry : seznam) {
        bool covered = false;
        // Each rate rescans the visible rows from the first one.
        for (doklDph.first(); !doklDph.eof(); doklDph.next())
            if (std::fabs(doklDph.asFloat("Procento") - entry.sazba) < 0.01) {
                covered = true;
                break;
            }
        if (covered)
            continue;
        appendVatRow(doklDph, doklad, entry.sazba);
    }
}

void DoplnRadekZaokrouhleni(dbf::Table& doklDph, const dbf::Table& doklad) {
    // A rounding below 0.005 in magnitude needs no row.
    if (std::fabs(doklad.asFloat("ZaokrNew")) < 0.005)
        return;
    // Any existing zero-rate row is enough to carry the rounding.
    for (doklDph.first(); !doklDph.eof(); doklDph.next())
        if (doklDph.asFloat("Procento") < 0.01)
            return;
    appendVatRow(doklDph, doklad, 0);
}

RadekSouhrnuDph SouhrnDph(const dbf::Table& doklDph, const SeznamDphObalu& seznam, double zaokrouhleni,
                          const FormatSettings& fs) {
    RadekSouhrnuDph radek;
    const double procento = doklDph.asFloat("Procento");
    radek.popis = doklDph.asString("Popis");
    if (radek.popis.empty())
        radek.popis = rateLabel(procento, fs);
    // This is written as 0.0 - zaokrouhleni so that a zero rounding gives 0 and not -0.
    // Subtracting it below adds the rounding: a Zaklad of 100 with a rounding of 0.40 gives
    // 100.40.
    const double adjustment = procento < 0.01 ? 0.0 - zaokrouhleni : 0;
    const int i = NajdiSazbu(seznam, procento);
    if (i < 0) {
        radek.zaklad = doklDph.asFloat("Zaklad") - adjustment;
        radek.dan = doklDph.asFloat("Dan");
    } else {
        const SazbaObalu& entry = seznam[static_cast<std::size_t>(i)];
        // For example, Zaklad 500 and Dan 105 at 21 %, with a packaging gross of 121 (base 100,
        // tax 21), give a line of 400 / 84.
        radek.zaklad = doklDph.asFloat("Zaklad") - entry.zaklad() - adjustment;
        radek.dan = doklDph.asFloat("Dan") - entry.dph;
    }
    return radek;
}

} // namespace rozpisky::documents
