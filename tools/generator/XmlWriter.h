// Writes an indented XML text element by element, escaping every value, with the field forms of a route sheet.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rozpisky::sample {

// Appends to a caller-owned string that must outlive the writer. Elements are indented two blanks per level
// and every line ends with LF. Field elements carry the attribute t with the dBase kind of the target field
// (C, N, L, D), which is what makes them field elements for the import. Decimal values are written with the
// configured decimal separator, dates as dd/mm/yy.
class XmlWriter {
public:
    XmlWriter(std::string& out, char decimalSeparator);

    void declaration();
    void open(std::string_view name);
    void open(std::string_view name, std::string_view attribute, std::string_view value);
    void close();

    // An empty text writes no element: the import leaves a field of an empty element as it is, so it says nothing.
    void text(std::string_view name, std::string_view value);
    void integer(std::string_view name, long long value);
    // A decimal given as a whole number of units of 10^-decimals (cents for decimals = 2).
    void decimal(std::string_view name, std::int64_t scaled, int decimals);
    void logical(std::string_view name, bool value);
    void date(std::string_view name, std::chrono::year_month_day value);

    // The text with & < > " ' replaced by entities. Throws std::invalid_argument for a control character
    // that XML 1.0 cannot carry (below 0x20 except tab, LF and CR).
    static std::string escape(std::string_view value);
    // "-12.30" for (-1230, 2) with '.' as the separator.
    static std::string formatDecimal(std::int64_t scaled, int decimals, char separator);
    static std::string formatDate(std::chrono::year_month_day value);

private:
    void indent();
    void field(std::string_view name, char kind, std::string_view escapedValue);

    std::string& out_;
    char separator_;
    std::vector<std::string> open_;
};

} // namespace rozpisky::sample
