// Keeps the previous route sheet's table files before a new route sheet replaces them.
#pragma once

#include "transfer/RouteSheetStore.h"

#include <filesystem>

namespace rozpisky {

class RouteSheetArchive {
public:
    // Copies the files of the nine tables (.dbf and, where present, .dbt and .mdx) into a new folder
    // "Archiv/<yyyymmdd-hhmmss>" of the program directory ("-2", "-3" ... appended when that folder exists)
    // and returns it. Returns an empty path and creates nothing when no table file exists or every table is
    // open and empty. Open tables are flushed first. Throws std::filesystem::filesystem_error when a copy
    // fails.
    static std::filesystem::path archivovat(RouteSheetStore& store);
};

} // namespace rozpisky
