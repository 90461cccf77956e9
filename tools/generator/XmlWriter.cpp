// Indented XML output with escaped values and the route-sheet field forms.
#include "XmlWriter.h"

#include <cstdio>
#include <stdexcept>

namespace rozpisky::sample {

// The writer holds only a reference to out, so the caller's string must outlive it. open_ starts
// empty, which means depth zero.
XmlWriter::XmlWriter(std::string& out, char decimalSeparator) : out_(out), separator_(decimalSeparator) {}

// The declaration is appended with no indent at the current end of out. It belongs before the
// first open() for the text to be well-formed XML.
void XmlWriter::declaration() {
    out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

// Indentation is two blanks per element still open. For example, depth 2 gives four blanks.
void XmlWriter::indent() {
    out_.append(open_.size() * 2, ' ');
}

void XmlWriter::open(std::string_view name) {
    indent();
    out_ += '<';
    out_ += name;
    out_ += ">\n";
    // The name is pushed only after the tag is written. This puts the element's own tag at its
    // parent's depth and its children one level deeper.
    open_.emplace_back(name);
}

void XmlWriter::open(std::string_view name, std::string_view attribute, std::string_view value) {
    indent();
    out_ += '<';
    out_ += name;
    out_ += ' ';
    out_ += attribute;
    out_ += "=\"";
    // Only the attribute value is escaped; element and attribute names are written as given.
    out_ += escape(value);
    out_ += "\">\n";
    open_.emplace_back(name);
}

void XmlWriter::close() {
    if (open_.empty())
        throw std::logic_error("XmlWriter::close without an open element");
    // The name is moved out before pop_back, and indent() runs after the pop. This way the end tag
    // lines up with its start tag.
    std::string name = std::move(open_.back());
    open_.pop_back();
    indent();
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

// The value is appended without escaping. The public callers pass either escape() output or
// formatted numbers, dates and TRUE/FALSE.
void XmlWriter::field(std::string_view name, char kind, std::string_view escapedValue) {
    indent();
    out_ += '<';
    out_ += name;
    out_ += " t=\"";
    out_ += kind;
    out_ += "\">";
    out_ += escapedValue;
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

void XmlWriter::text(std::string_view name, std::string_view value) {
    if (!value.empty())
        field(name, 'C', escape(value));
}

void XmlWriter::integer(std::string_view name, long long value) {
    field(name, 'N', std::to_string(value));
}

void XmlWriter::decimal(std::string_view name, std::int64_t scaled, int decimals) {
    field(name, 'N', formatDecimal(scaled, decimals, separator_));
}

void XmlWriter::logical(std::string_view name, bool value) {
    field(name, 'L', value ? "TRUE" : "FALSE");
}

void XmlWriter::date(std::string_view name, std::chrono::year_month_day value) {
    field(name, 'D', formatDate(value));
}

std::string XmlWriter::escape(std::string_view value) {
    std::string result;
    result.reserve(value.size());
    for (char c : value) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        case '\'':
            result += "&apos;";
            break;
        default:
            // The unsigned comparison lets UTF-8 bytes of 0x80 and above pass through unchanged.
            // Only the C0 controls other than tab, LF and CR are rejected.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                throw std::invalid_argument("a control character (code " +
                                            std::to_string(static_cast<int>(static_cast<unsigned char>(c))) +
                                            ") cannot be written into the route sheet");
            result += c;
        }
    }
    return result;
}

std::string XmlWriter::formatDecimal(std::int64_t scaled, int decimals, char separator) {
    bool negative = scaled < 0;
    // Negation is done in unsigned arithmetic so that the most negative int64 value has a
    // magnitude without overflow.
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string digits = std::to_string(magnitude);
    if (decimals <= 0)
        return (negative ? "-" : "") + digits;
    // The digits are padded so at least one digit stays before the separator. For example, (5, 2)
    // becomes "005" and then "0.05", while (-1230, 2) keeps "1230" and gives "-12.30".
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    std::string result = negative ? "-" : "";
    result.append(digits, 0, digits.size() - decimals);
    result += separator;
    result.append(digits, digits.size() - decimals, std::string::npos);
    return result;
}

std::string XmlWriter::formatDate(std::chrono::year_month_day value) {
    char buffer[16];
    // The year is reduced to two digits. For example, 2026-03-16 is written as "16/03/26".
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%02d", static_cast<unsigned>(value.day()),
                  static_cast<unsigned>(value.month()), static_cast<int>(value.year()) % 100);
    return buffer;
}

} // namespace rozpisky::sample
