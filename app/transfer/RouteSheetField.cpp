// Field conversion of the route-sheet import.
#include "transfer/RouteSheetField.h"

#include "platform/DateTimeNumber.h"
#include "platform/NumberText.h"
#include "store/dbf/Value.h"

#include <optional>

namespace rozpisky {

// Removes only the ' ' character; tabs and other whitespace stay.
std::string RouteSheetField::bezMezer(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ')
            out.push_back(c);
    return out;
}

// Drops a final byte of 0x80 or above that follows a plain ASCII byte, which is a lead byte cut
// off from the rest of its sequence. Example: "ab\xC3" becomes "ab". Text shorter than two bytes
// is returned unchanged.
std::string RouteSheetField::OpravKonecUtf8(std::string text) {
    const std::size_t n = text.size();
    if (n >= 2 && static_cast<unsigned char>(text[n - 1]) >= 0x80 && static_cast<unsigned char>(text[n - 2]) < 0x80)
        text.pop_back();
    return text;
}

// True only for exactly three non-negative integer parts with at least one zero. Examples with
// ".": "00.00.0000" and "1.0.2020" give true; "1.1.2020" gives false; "1..2020" has an empty part
// and gives false.
bool RouteSheetField::jeNulaveDatum(std::string_view text, std::string_view separator) {
    const std::string t = bezMezer(text);
    if (separator.empty())
        return false;
    int parts = 0;
    bool zero = false;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = t.find(separator, from);
        const std::string part = t.substr(from, at == std::string::npos ? std::string::npos : at - from);
        const std::optional<int> value = part.empty() ? std::nullopt : parseInteger(part);
        if (!value || *value < 0)
            return false;
        zero = zero || *value == 0;
        ++parts;
        if (at == std::string::npos)
            break;
        from = at + separator.size();
    }
    return parts == 3 && zero;
}

// A field the table lacks is skipped silently, and so is an element with neither its own text nor
// a child.
void RouteSheetField::NastavPole(dbf::Table& table, std::string_view fieldName, const pugi::xml_node& element,
                                 const FormatSettings& fs) {
    const int index = table.fieldIndex(fieldName);
    if (index < 0)
        return;
    // The text of the first child node: kept as the element's own value when the document was parsed with
    // embedded text, else in that node.
    std::string_view text = element.value();
    if (text.empty()) {
        const pugi::xml_node first = element.first_child();
        if (!first)
            return;
        // An element node has no text of its own (any embedded text of it belongs to its children).
        text = first.type() == pugi::node_element ? std::string_view() : std::string_view(first.value());
    }
    const dbf::FieldDef& field = table.fields()[static_cast<std::size_t>(index)];
    const std::string& name = field.name;
    switch (field.type) {
    case dbf::FieldType::Logical:
        table.setBoolean(name, dbf::upperCase(text) == "TRUE");
        return;
    case dbf::FieldType::Date: {
        // A zero date leaves the field unchanged. An unparseable date is stored as 0.0.
        if (jeNulaveDatum(text, fs.dateSeparator))
            return;
        const std::optional<double> date = StrToDate(bezMezer(text), fs);
        table.setDateTime(name, date.value_or(0.0));
        return;
    }
    case dbf::FieldType::Numeric:
        if (field.decimals > 0) {
            table.setFloat(name, parseDecimal(bezMezer(text), fs).value_or(0.0));
            return;
        }
        // For integers of width 9 or less, "TRUE" and "FALSE" (any case) become 1 and 0. Other
        // text is parsed, with 0 when parsing fails. Wider fields without decimals keep the raw
        // text.
        if (field.width <= 9) {
            const std::string upper = dbf::upperCase(text);
            if (upper == "TRUE")
                table.setInteger(name, 1);
            else if (upper == "FALSE")
                table.setInteger(name, 0);
            else
                table.setInteger(name, parseInteger(bezMezer(text)).value_or(0));
            return;
        }
        table.setString(name, text);
        return;
    case dbf::FieldType::Character: {
        table.setString(name, text);
        // The mend applies to the value as stored: the cut one, or the whole text when it fitted.
        const std::string stored =
            text.size() > static_cast<std::size_t>(field.width) ? table.asString(name) : std::string(text);
        std::string mended = OpravKonecUtf8(stored);
        // The field is written again only when a byte was actually dropped.
        if (mended.size() != stored.size())
            table.setString(name, mended);
        return;
    }
    case dbf::FieldType::Memo:
        table.setString(name, text);
        return;
    }
}

} // namespace rozpisky
