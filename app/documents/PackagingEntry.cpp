// The returned-packaging entry without its pixels: opening (filter, order, editability) and closing (the sum).
#include "documents/PackagingEntry.h"

#include "documents/DocumentAmounts.h"
#include "documents/DocumentMenu.h"
#include "documents/KeyFilters.h"

#include <cmath>

namespace rozpisky::documents {

// Each step logs its number with the current index name of DBVraceneObaly, so the log shows which
// step ran last and what row order was set.
void PackagingEntry::diagnostic(int step) {
    c_.log.ZapisDoLogu("TMenuDokladForm - zadavani obalu " + std::to_string(step) +
                       " : DataModule1.DBVraceneObaly.IndexName >" + c_.DBVraceneObaly.indexName() + "<");
}

const PackagingEntryState& PackagingEntry::open(const std::function<void()>& restoreWindow,
                                                const std::function<void()>& showForm) {
    dbf::Table& doklad = c_.DBDoklad;
    dbf::Table& rows = c_.DBVraceneObaly;
    c_.dialogs.hourglass(true);
    // off() acts once: the explicit call before showForm and the destructor never both switch the
    // hourglass off, and an exception before that call still switches it off.
    struct Cursor {
        Dialogs& d;
        bool on = true;
        void off() {
            if (on)
                d.hourglass(false);
            on = false;
        }
        ~Cursor() { off(); }
    } cursor{c_.dialogs};

    c_.log.ZapisDoLogu("Zadava se vraceni obalu k dokladu " + doklad.asString("CisloDokl"));
    diagnostic(1);
    // The filter's numbers are written with a point whatever the regional settings say.
    const std::string separator = c_.fs.decimalSeparator;
    c_.fs.decimalSeparator = ".";
    std::string filter;
    try {
        filter = documentKeyFilter(doklad);
    } catch (...) {
        c_.fs.decimalSeparator = separator;
        throw;
    }
    c_.fs.decimalSeparator = separator;
    diagnostic(2);
    applyFilter(rows, filter);
    diagnostic(3);
    // A locked document gets no automatic filling and a read-only grid with neither the calculator
    // nor Ostatní obaly.
    const bool locked = JeDokladUzamcen(c_);
    if (c_.konfigurace.AutomatickyDoplnitObalyVDokladu && !locked)
        rules_.DoplnitOstatniObaly();
    diagnostic(4);
    // Rows are grouped by company first only when the configuration asks for a summary by IDFirmy.
    rows.setIndex(c_.konfigurace.SouhrnVracenychObaluPodleIDFirmy ? "IDFirmyPoradi" : "Poradi");
    diagnostic(5);
    state_.title = "Doklad: " + doklad.asString("CisloDokl");
    state_.ostatniObalyVisible = !c_.konfigurace.ZobrazitMenu && !locked;
    state_.calculatorVisible = !locked;
    state_.readOnly = locked;
    diagnostic(6);
    if (restoreWindow)
        restoreWindow();
    diagnostic(7);
    cursor.off();
    if (showForm)
        showForm();
    diagnostic(8);
    return state_;
}

void PackagingEntry::formShow() {
    c_.log.ZapisDoLogu("TVraceneObalyForm.FormShow : DataModule1.DBVraceneObaly.IndexName >" +
                       c_.DBVraceneObaly.indexName() + "<");
    // The grid always starts on the first row, whatever row the opening steps left current.
    c_.DBVraceneObaly.first();
}

PackagingRules::Outcome PackagingEntry::ulozMnozstvi(double quantity) {
    try {
        return rules_.ulozMnozstvi(quantity);
    } catch (const std::exception& e) {
        try {
            c_.log.ZapisDoLogu(std::string("Chyba TVraceneObalyForm.ulozMnozstvi: ") + e.what());
        } catch (...) {
        }
        c_.dialogs.warning("Vrácení obalů", e.what());
        return PackagingRules::Outcome::Failed;
    }
}

void PackagingEntry::close() {
    dbf::Table& rows = c_.DBVraceneObaly;
    dbf::Table& doklad = c_.DBDoklad;
    if (c_.konfigurace.ZobrazitSWKBD)
        c_.dialogs.softKeyboard(false);
    rows.post(); // a row still being edited is stored first, as leaving the grid does
    double sum = 0;
    // The sum covers only the filtered rows, so the filter is dropped after it: 3 x 2.50 plus 1 x
    // 4.00 is 11.50, a ZaObaly of 11.00 differs by 0.50 and is rewritten, and 11.495 is left as it
    // is.
    for (rows.first(); !rows.eof(); rows.next())
        sum += rows.asFloat("Vraceno") * rows.asFloat("CenaKAR");
    if (std::fabs(sum - doklad.asFloat("ZaObaly")) >= 0.01)
        UlozZaObaly(doklad, NaHalere(sum));
    dropFilter(rows);
    c_.log.ZapisDoLogu("Zadavani ukonceno.");
}

} // namespace rozpisky::documents
