// The print preview's lines of the current document, as "Tisk dokladu" of the document menu fills them.
#include "documents/DocumentPrint.h"

#include "documents/PackagingSectionAdapter.h"
#include "printing/TiskDokladu.h"
#include "store/DocumentFilters.h"
#include "store/dbf/TableTransaction.h"

namespace rozpisky::documents {

namespace {

void dropVatFilter(dbf::Table& dph) {
    dph.setFiltered(false);
    dph.setFilter("");
}

} // namespace

void PrintCurrentDocument(PrintLines& lines, Tabulky& tabulky, const Konfigurace& konfigurace, const FormatSettings& fs,
                          LogSink& log) {
    lines.clear();
    PrintTables tables = PrintTables::of(tabulky, konfigurace, fs);
    PackagingSectionAdapter section(tables, log);
    TiskDokladu tisk(tabulky, konfigurace, section, ExpressionFormats::from(fs));
    const TemplatePrinter templatePrinter = [&tisk](PrintLines& out) { tisk.TiskDokladuPodleSablony(out); };

    // A template print closes DBDoklDPH at its end; the addendum of a later print reads the VAT rows again.
    if (!tabulky.DBDoklDPH.isOpen())
        tabulky.DBDoklDPH.open();
    NastavitFiltrDokladu(tabulky.DBDoklDPH, tabulky.DBDoklad);
    try {
        tabulky.DBVraceneObaly.setIndex(konfigurace.SouhrnVracenychObaluPodleIDFirmy ? "IDFirmyPoradi" : "Poradi");
        // What the printouts correct (the credit, the VAT rows) is stored together or not at all.
        dbf::TableTransaction tx(tabulky.cestaZurnalu(), {&tabulky.DBDoklad, &tabulky.DBDoklDPH});
        PripravTiskDokladu(lines, tables, templatePrinter);
        tx.commit();
    } catch (...) {
        dropVatFilter(tabulky.DBDoklDPH);
        throw;
    }
    dropVatFilter(tabulky.DBDoklDPH);
}

} // namespace rozpisky::documents
