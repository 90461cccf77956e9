// The import of a received route sheet (ZpracujRozpisku): the XML is checked, the tables are re-created and
// filled, and the returned-packaging rows are prepared.
#pragma once

#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "transfer/RouteSheetStore.h"
#include "transfer/RouteSheetView.h"

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string_view>

namespace rozpisky {

struct RouteSheetImportOptions {
    // Decimal separator and short date format of the values ("dd/mm/yy" with "/" in the application).
    FormatSettings format = programFormatSettings();
    // Copy the previous table files to Archiv/ before the tables are re-created.
    bool archive = true;
    // Import into scratch tables in a temporary directory first, so that a route sheet that fails anywhere
    // leaves the previous one in the tables. Off only where the tables hold nothing worth keeping.
    bool trialRun = true;
};

// One import: borrows the store, view, dialogs and log for its lifetime. The caller switches VkladaniObalu
// on before ZpracujRozpisku and off afterwards (the download does).
class RouteSheetImport {
public:
    RouteSheetImport(RouteSheetStore& store, RouteSheetView& view, Dialogs& dialogs, LogSink& log,
                     RouteSheetImportOptions options = {});

    // ZpracujRozpisku: parses the content as XML (CR, LF and CR LF line ends alike) and imports it. Content
    // that is not well-formed XML, or whose values do not fit the tables, throws before any table is touched
    // (std::runtime_error, DbfError). Otherwise the previous table files are archived, all nine tables
    // re-created, filled, the returned-packaging rows prepared and the eight data tables checked. During the
    // writes the tables defer their durable flush to one flush each at the end.
    void ZpracujRozpisku(std::string_view content);

    // Steps 4 to 6 of ZpracujRozpisku on the document element: addresses, route sheet, packaging types.
    void nactiObsah(const pugi::xml_node& root);

    // The steps, each taking the element it reads; a null element does nothing.
    void NactiAdresy(const pugi::xml_node& adresy);
    void NactiAdresu(const pugi::xml_node& adresa);
    void NactiObalKonto(const pugi::xml_node& konto);
    void NactiRozpisky(const pugi::xml_node& rozpisky);
    void NactiHlavicku(const pugi::xml_node& hlavicka);
    void NactiDoklady(const pugi::xml_node& doklady);
    void NactiDPH(const pugi::xml_node& tabDph, int sign);
    void NactiOperace(const pugi::xml_node& seznam, std::int64_t poradiDokladu);
    void NactiObaly(const pugi::xml_node& obaly);
    // One returned-packaging row per document and packaging code of the customer's account whose type
    // belongs to the document's company or to every company; linear in the rows of the three tables.
    void PripravVraceneObaly();

    // The folder the previous table files went to in the last ZpracujRozpisku (empty when none).
    const std::filesystem::path& archiv() const { return archiv_; }

    // True when the tables hold documents of a route sheet whose results were not uploaded (DBRozpiska's
    // Odeslano false while DBDoklad has records).
    static bool neodeslaneVysledky(RouteSheetStore& store);

private:
    dbf::Table& t(TableId id) { return store_.table(id); }

    RouteSheetStore& store_;
    RouteSheetView& view_;
    Dialogs& dialogs_;
    LogSink& log_;
    RouteSheetImportOptions options_;
    std::int64_t dokladu_ = 0; // documents stored by this import (the next document's Poradi)
    std::int64_t radku_ = 0;   // document lines stored by this import
    std::filesystem::path archiv_;
};

} // namespace rozpisky
