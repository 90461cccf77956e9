// Where the previous route sheet's table files go when a new route sheet replaces them.
#pragma once

#include "transfer/RouteSheetStore.h"

#include <filesystem>

namespace rozpisky {

class RouteSheetArchive {
public:
    // The folder "Archiv/<yyyymmdd-hhmmss>" of the program directory ("-2", "-3" ... appended when that
    // folder exists) into which the swap of a new route sheet moves the previous table files; nothing is
    // created here. Empty when the previous tables hold nothing worth keeping: no table file exists, or every
    // table is open and empty (a table file that is not open counts as worth keeping).
    static std::filesystem::path cilArchivu(RouteSheetStore& store);
};

} // namespace rozpisky
