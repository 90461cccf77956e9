// The packaging-and-VAT section of a document template print.
#include "documents/PackagingSection.h"

#include "documents/DocumentAmounts.h"
#include "documents/PackagingVat.h"
#include "platform/NumberText.h"
#include "store/DocumentFilters.h"

#include <cmath>

namespace rozpisky::documents {

namespace {

// Filtering is switched off before the expression is cleared; both the normal path and the catch
// block call this, so the document filter never stays on DBVraceneObaly after the section.
void removeRowFilter(dbf::Table& table) {
    table.setFiltered(false);
    table.setFilter("");
}

} // namespace

void TiskniObalyADph(PackagingSectionTarget& report, PrintTables& tables, LogSink& log) {
    dbf::Table& obaly = tables.DBVraceneObaly;
    dbf::Table& doklad = tables.DBDoklad;
    SeznamDphObalu seznam;
    double soucetObalu = 0;

    // The filter is set outside the try block; once it is set, any throw from open() or a macro
    // reaches the catch block, which removes the filter before passing the error on.
    obaly.setFilter(FiltrDokladu(doklad));
    obaly.setFiltered(true);
    try {
        if (!obaly.isOpen())
            obaly.open();
        obaly.first();
        // The skipping happens before macro 4, so that macro already sees the cursor on the first
        // row with a quantity, or at eof with _TISKOPE set to 2.
        if (report.promenna("_TISKOPE") > 0) {
            while (!obaly.eof() && std::fabs(obaly.asFloat("Vraceno")) < 0.001)
                obaly.next();
            if (obaly.eof())
                report.nastavPromennou("_TISKOPE", 2);
        }
        report.TiskniMakro(4);
        for (; !obaly.eof(); obaly.next()) {
            const double vraceno = obaly.asFloat("Vraceno");
            // Zero-quantity rows are skipped here as well, so the sum and the rate list hold only
            // counted rows. For example, Vraceno 3 at CenaKAR 2.50 adds 7.50 both to soucetObalu
            // and to the gross of its rate.
            if (std::fabs(vraceno) < 0.001)
                continue;
            report.TiskniMakro(5);
            soucetObalu += vraceno * obaly.asFloat("CenaKAR");
            PridejObalDoDph(seznam, obaly);
        }
        log.ZapisDoLogu(doklad.asString("CisloDokl") + "-" + "Pocet obalu: " + std::to_string(seznam.size()));
        for (std::size_t i = 0; i < seznam.size(); ++i)
            log.ZapisDoLogu("Obal" + std::to_string(i) + "  -\tProcento:\t" +
                            FloatToStrGeneral(seznam[i].sazba, tables.fs) + "\tDPH:\t" +
                            FloatToStrGeneral(seznam[i].dph, tables.fs) + "\tsDPH:\t" +
                            FloatToStrGeneral(seznam[i].sDph, tables.fs));
        report.TiskniMakro(6);
        report.TiskniMakro(7);
        // Macro 8 runs once per rate, in the order the rates were first met among the rows.
        for (const SazbaObalu& entry : seznam) {
            report.nastavPromennou("DO_PROCENTO", entry.sazba);
            report.nastavPromennou("DO_SDPH", entry.sDph);
            report.nastavPromennou("DO_DPH", entry.dph);
            report.TiskniMakro(8);
        }
    } catch (...) {
        removeRowFilter(obaly);
        throw;
    }
    removeRowFilter(obaly);

    report.TiskniMakroZnak('A');
    // A credit that disagrees with the rows is corrected (with its rounding) before the statement uses it.
    if (std::fabs(soucetObalu - doklad.asFloat("ZaObaly")) >= 0.01)
        UlozZaObaly(doklad, soucetObalu);
    dbf::Table& dph = tables.DBDoklDPH;
    // The VAT rows are completed before the walk, so every packaging rate gets a 'B' line even
    // when the document had no row at that rate. A zero-rate row is then ensured for a nonzero
    // rounding.
    DoplnRadkyDph(seznam, dph, doklad);
    DoplnRadekZaokrouhleni(dph, doklad);
    // This is built after the correction above, so it hands out the ZaokrNew that UlozZaObaly may
    // just have recomputed.
    ZaokrouhleniDph zaokrouhleni(doklad.asFloat("ZaokrNew"));
    // DoplnRadkyDph leaves the position anywhere, so the walk restarts from the first row.
    for (dph.first(); !dph.eof(); dph.next()) {
        const double procento = dph.asFloat("Procento");
        const int i = NajdiSazbu(seznam, procento);
        // Templates take _ZAOKR off the zero-rate base; the rounding belongs to the amount due, so the first
        // zero-rate row gets it negated (the base then includes it) and every other row 0.
        report.nastavPromennou("_ZAOKR", 0.0 - zaokrouhleni.rounding(procento)); // 0, never -0
        // A rate without packaging gets a zeroed entry, so DO_ variables read 0 and not the values
        // of the previous row.
        const SazbaObalu entry = i < 0 ? SazbaObalu{} : seznam[static_cast<std::size_t>(i)];
        report.nastavPromennou("DO_PROCENTO", entry.sazba);
        report.nastavPromennou("DO_SDPH", entry.sDph);
        report.nastavPromennou("DO_DPH", entry.dph);
        report.TiskniMakroZnak('B');
    }
    report.TiskniMakro(12);
}

} // namespace rozpisky::documents
