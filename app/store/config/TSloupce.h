// One column of a configured grid layout, and a layout as a list of columns.
#pragma once

#include <string>
#include <vector>

namespace rozpisky {

struct TSloupce {
    std::string FieldName;     // table field shown; a field the table lacks leaves the column out
    std::string DisplayLabel;  // column title
    int Width = 0;             // pixels
    std::string DisplayFormat; // number picture of the column
    int Alignment = 0;         // 0 left, 1 right, 2 centre
    bool ReadOnly = false;

    bool operator==(const TSloupce&) const = default;
};

// Columns in display order; an entry with an empty FieldName (from a child that was not a column) is skipped
// when the layout is applied to a grid.
using TSloupceArr = std::vector<TSloupce>;

} // namespace rozpisky
