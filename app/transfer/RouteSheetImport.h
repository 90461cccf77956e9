// The import of a received route sheet (ZpracujRozpisku): the XML is checked, the tables are re-created and
// filled, and the returned-packaging rows are prepared.
#pragma once

#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/LogSink.h"
#include "transfer/RouteSheetSplitter.h"
#include "transfer/RouteSheetStore.h"
#include "transfer/RouteSheetView.h"

#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace rozpisky {

struct RouteSheetImportOptions {
    // Decimal separator and short date format of the values ("dd/mm/yy" with "/" in the application).
    FormatSettings format = programFormatSettings();
    // Move the previous table files to Archiv/ when the new ones replace them (else they are replaced).
    bool archive = true;
};

// One import: borrows the store, view, dialogs and log for its lifetime. The caller switches VkladaniObalu
// on before ZpracujRozpisku and off afterwards (the download does).
class RouteSheetImport {
public:
    RouteSheetImport(RouteSheetStore& store, RouteSheetView& view, Dialogs& dialogs, LogSink& log,
                     RouteSheetImportOptions options = {});

    // ZpracujRozpisku: parses the content as XML (CR, LF and CR LF line ends alike; exactly one root element
    // and nothing but markup after it) and imports it in one pass: every table is written anew into the
    // staging folder beside the tables (TableSetSwap), the returned-packaging rows are prepared there, the
    // staged files are made durable and then replace the live ones by renames (the previous files move to
    // Archiv/ by the same renames), the tables are reopened with their indexes and the eight data tables
    // checked. The documents are parsed one at a time when RouteSheetSplitter can cut them out of the text
    // (the parsed form of the whole route sheet is then never held), else the text is parsed whole; the tables
    // come out the same. Content that is not well-formed XML, or whose values do not fit the tables, throws
    // (std::runtime_error, DbfError) with the live tables untouched and the staging folder removed. The
    // rvalue form parses the text in place and releases it once read.
    void ZpracujRozpisku(std::string_view content);
    void ZpracujRozpisku(std::string&& content);

    // Steps 4 to 6 of ZpracujRozpisku on the document element: addresses, route sheet, packaging types.
    void nactiObsah(const pugi::xml_node& root);

    // The steps, each taking the element it reads; a null element does nothing.
    void NactiAdresy(const pugi::xml_node& adresy);
    void NactiAdresu(const pugi::xml_node& adresa);
    void NactiObalKonto(const pugi::xml_node& konto);
    void NactiRozpisky(const pugi::xml_node& rozpisky);
    void NactiHlavicku(const pugi::xml_node& hlavicka);
    void NactiDoklady(const pugi::xml_node& doklady);
    // One child of the document list: a document with its VAT rows and lines (nothing when it has no field).
    void NactiDoklad(const pugi::xml_node& doklad);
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
    // The tables being written: the staging set during ZpracujRozpisku, else the store's own.
    dbf::Table& t(TableId id) { return (target_ ? *target_ : store_).table(id); }
    // The staging, swap and reopening after the content has been parsed. `doc` is parsed from `kostra` (the
    // content without its documents) when `split` is given, else from `content`; both texts are released once read.
    void nahraditTabulky(pugi::xml_document& doc, std::string& content, std::string& kostra,
                         const RouteSheetSplit* split);
    // The documents of the route sheet, each parsed from its range of the content (split_) when it is read.
    void NactiDokladyPoJednom();
    // The live tables opened again (after the swap or after a failed one), with their indexes.
    void otevritTabulky();

    RouteSheetStore& store_;
    RouteSheetStore* target_ = nullptr;
    RouteSheetView& view_;
    Dialogs& dialogs_;
    LogSink& log_;
    RouteSheetImportOptions options_;
    std::string* text_ = nullptr;            // the content while its documents are read one at a time
    const RouteSheetSplit* split_ = nullptr; // where they lie in it; nullptr when the whole text was parsed
    std::int64_t dokladu_ = 0;               // documents stored by this import (the next document's Poradi)
    std::int64_t radku_ = 0;                 // document lines stored by this import
    std::filesystem::path archiv_;
};

} // namespace rozpisky
