// What the fixed-layout printouts and the packaging-and-VAT section read and change: shared tables and options.
#pragma once

#include "platform/DateTimeNumber.h"
#include "platform/FormatSettings.h"
#include "store/Tabulky.h"
#include "store/config/Konfigurace.h"
#include "store/dbf/Table.h"

#include <functional>

namespace rozpisky::documents {

// Every member refers to an object of the data module (or of a test) that outlives the printout. The tables
// are the shared instances: their positions, filters and orders change as each printout describes.
// DBDoklad's current record is "the document"; DBRozpiska's current record is the route sheet. The caller
// of a document printout has restricted DBDoklDPH to the document's VAT rows.
struct PrintTables {
    dbf::Table& DBRozpiska;
    dbf::Table& DBDoklad;
    dbf::Table& DBDoklDPH;
    dbf::Table& DBVraceneObaly;
    const Konfigurace& konfigurace;
    const FormatSettings& fs;           // the device's regional settings
    std::function<double()> now = &Now; // the clock of the summaries' date line

    static PrintTables of(Tabulky& tabulky, const Konfigurace& konfigurace, const FormatSettings& fs) {
        return PrintTables{tabulky.DBRozpiska,     tabulky.DBDoklad, tabulky.DBDoklDPH,
                           tabulky.DBVraceneObaly, konfigurace,      fs};
    }
};

} // namespace rozpisky::documents
