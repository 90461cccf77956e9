// The document operations bound to the data module's tables, options, log and dialogs.
#include "documents/DataModuleDocuments.h"

#include <algorithm>
#include <stdexcept>

namespace rozpisky::documents {

// The context is built first and rules receives a reference to it, which relies on context being
// declared before rules. The order of the braced list must follow DocumentContext's fields.
DataModuleDocuments::DataModuleDocuments(TDataModule1& dm)
    : context{dm.DBRozpiska,    dm.DBObalKonto,      dm.DBAdresy,    dm.DBDoklad, dm.DBDoklDPH,
              dm.DBObaly,       dm.DBVraceneObaly,   dm.Konfigurace, dm,          dm.dialogs(),
              dm.VkladaniObalu, dm.formatSettings(), dm.programDir()},
      rules(context) {
    rules.install();
}

void DataModuleDocuments::gotoDocument(const std::string& number) {
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw std::runtime_error("'" + number + "' is no document number (digits only)");
    dbf::Table& d = context.DBDoklad;
    if (!d.isOpen())
        throw std::runtime_error("the document table is not open");
    // The filter is switched off so the scan sees every record, and it stays off after the move.
    d.setFiltered(false);
    // The text is digits only, so stoll cannot reject it, but a number too large for long long
    // throws std::out_of_range.
    const long long wanted = std::stoll(number);
    dbf::Table::Bookmark found;
    int count = 0;
    for (d.first(); !d.eof(); d.next()) {
        if (d.asInteger("CisloDokl") == wanted) {
            if (count++ == 0)
                found = d.bookmark();
        }
    }
    if (count == 0)
        throw std::runtime_error("there is no document " + number);
    if (count > 1)
        throw std::runtime_error("several documents have the number " + number);
    d.gotoBookmark(found);
}

} // namespace rozpisky::documents
