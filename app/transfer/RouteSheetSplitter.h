// Finds the document elements in a route sheet's text, so that the import can parse them one at a time instead of
// holding the parsed form of the whole route sheet.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rozpisky {

// Byte ranges in the text of the document list: the first DokladyRozpisky element of the first Rozpiska of the
// first Rozpisky of the root element (the list the import reads).
struct RouteSheetSplit {
    std::size_t contentBegin = 0; // the byte after the list's start tag
    std::size_t contentEnd = 0;   // the '<' of the list's end tag
    struct Range {
        std::size_t begin = 0; // the '<' of a child element's start tag
        std::size_t end = 0;   // the byte after its end tag (or after its start tag when it is empty)
    };
    std::vector<Range> documents; // every child element of the list, in order
};

class RouteSheetSplitter {
public:
    // Reads the markup up to the end of the document list: start and end tags (names compared, quoted attribute
    // values skipped), comments, processing instructions and CDATA sections. Returns the ranges when the cut is
    // sure to give what parsing the whole text gives: the text is UTF-8 (no other encoding declared, no UTF-16
    // or UTF-32), it has no document type declaration before the list's end, every end tag up to there closes
    // the element it should, and between the list's children there is only white space and comments. Otherwise
    // (and when there is no such list, or it is an empty-element tag) nullopt: the caller parses the whole text,
    // which also finds any damage this reader did not look for.
    static std::optional<RouteSheetSplit> split(std::string_view text);
};

} // namespace rozpisky
