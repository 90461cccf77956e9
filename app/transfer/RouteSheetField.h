// How one element of a received route sheet becomes the value of one table field (NastavPole).
#pragma once

#include "platform/FormatSettings.h"
#include "store/dbf/Table.h"

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace rozpisky {

class RouteSheetField {
public:
    // NastavPole: stores the text of the element's first child node into the field of that name of the
    // table's record being edited or appended. No field of that name, or an element without child nodes:
    // nothing changes. By the kind of field:
    //  * N of width up to 9 without decimals: "TRUE"/"FALSE" (any case) are 1/0; otherwise the text with
    //    every blank removed as a decimal integer, 0 when it is none;
    //  * L: true when the text is "TRUE" in any case;
    //  * N with decimals: the text without blanks as a number with fs.decimalSeparator, 0 when it is none;
    //  * D: a zero date ("00/00/00": day, month or year 0) leaves the field as it is; otherwise the text
    //    without blanks read by fs.shortDateFormat, the empty (zero) date when it reads as no date;
    //  * C, M and N of width 10 or more: the text as it is; a C text longer than the field is cut on a UTF-8
    //    character boundary and then mended by OpravKonecUtf8. An N field given no number throws DbfError.
    // A number that does not fit its field throws DbfError.
    static void NastavPole(dbf::Table& table, std::string_view fieldName, const pugi::xml_node& element,
                           const FormatSettings& fs);

    // OpravKonecUtf8: a text of at least 2 bytes whose last byte is 0x80 or above while the byte before it
    // is below 0x80 loses its last byte (a lead byte left alone at the end).
    static std::string OpravKonecUtf8(std::string text);

    // True when the text (blanks removed) is a date of three numbers separated by separator of which the
    // day, the month or the year is 0.
    static bool jeNulaveDatum(std::string_view text, std::string_view separator);

    // The text without any blank (' ').
    static std::string bezMezer(std::string_view text);
};

} // namespace rozpisky
