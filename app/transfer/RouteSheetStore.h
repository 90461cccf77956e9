// The tables and data-module services that the route-sheet import works on.
#pragma once

#include "store/TableSchemas.h"
#include "store/dbf/Table.h"

#include <filesystem>

namespace rozpisky {

// The data module provides the real one (its nine shared tables); TabulkyStore is a self-contained
// one over a directory. The store owns the tables; the import only borrows them for one call.
class RouteSheetStore {
public:
    virtual ~RouteSheetStore() = default;

    // One of the nine tables (open after VytvoritDbfSoubory).
    virtual dbf::Table& table(TableId id) = 0;
    // Creates the table files (all of them anew when znovu is true, else the missing ones), opens every
    // table and rebuilds the indexes where the returned-packaging table was created.
    virtual void VytvoritDbfSoubory(bool znovu) = 0;
    // VytvoritIndexy: rebuilds the indexes of the indexed tables (errors are reported, not passed on).
    virtual void VytvoritIndexy() = 0;
    // Tests one table file's header against its size and repairs it; the outcome goes to the event log.
    virtual void KontrolaSouboru(TableId id) = 0;
    // VkladaniObalu: while on, the returned-packaging insert guard and storing rules let the program's own
    // rows through.
    virtual void setVkladaniObalu(bool on) = 0;
    // The directory of every data file (AdresarProgramu).
    virtual std::filesystem::path AdresarProgramu() const = 0;
};

} // namespace rozpisky
