// Reads and writes the header of a dBase IV table file.
#include "DbfHeader.h"

#include "DbfError.h"

#include <cctype>
#include <ctime>

namespace rozpisky::dbf {

namespace {

// Little-endian: the byte at `at` holds the lowest 8 bits. Each byte is made unsigned first so a
// high byte does not sign-extend. The caller keeps at+3 inside b.
std::uint32_t readU32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t readU16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Writes v little-endian into four bytes that already exist in b, so 0x12345678 becomes 78 56 34
// 12; putU16 does the same with two bytes.
void putU32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void putU16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// The width range the engine reads and writes for each type; false for a type it does not know.
bool widthAllowed(FieldType type, int width, int decimals) {
    switch (type) {
    case FieldType::Character:
        return width >= 1 && width <= 254 && decimals == 0;
    case FieldType::Numeric:
        // When a Numeric field has decimals, it needs two places beyond them, one for the point
        // and one for a digit before it. Width 5 allows up to 3 decimals.
        return width >= 1 && width <= 20 && decimals >= 0 && (decimals == 0 || decimals <= width - 2);
    case FieldType::Logical:
        return width == 1;
    case FieldType::Date:
        return width == 8;
    case FieldType::Memo:
        return width == 10;
    }
    // Reached only for a value outside the five enumerators.
    return false;
}

bool knownType(char c) {
    return c == 'C' || c == 'N' || c == 'L' || c == 'D' || c == 'M';
}

std::vector<int> offsetsOf(const std::vector<FieldDef>& fields) {
    std::vector<int> offsets;
    // Byte 0 of every record is the deletion flag, so the first field starts at 1. Widths 10 and 8
    // give offsets 1 and 11.
    int at = 1;
    for (const auto& f : fields) {
        offsets.push_back(at);
        at += f.width;
    }
    return offsets;
}

// Field names are ASCII; bytes outside a-z stay as they are, whatever the locale.
char asciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Names of different lengths never match. Otherwise each byte is upper-cased in ASCII before the
// comparison, so "kod" equals "KOD", while other bytes must match exactly.
bool sameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    return true;
}

bool DbfHeader::hasMemo() const {
    for (const auto& f : fields)
        if (f.type == FieldType::Memo)
            return true;
    return false;
}

// Returns the first field whose name matches by sameFieldName.
int DbfHeader::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameFieldName(fields[i].name, name))
            return static_cast<int>(i);
    return -1;
}

DbfHeader DbfHeader::forFields(const std::vector<FieldDef>& fields, const std::string& file) {
    if (fields.empty())
        throw DbfError(file, "a table needs at least one field");
    // Starts at 1 for the deletion flag. A long holds sums past 65535, so the check below catches
    // them before the narrowing cast.
    long recordLength = 1;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        if (f.name.empty() || f.name.size() > 10)
            throw DbfError(file, "field name \"" + f.name + "\" must have 1 to 10 characters");
        for (unsigned char c : f.name)
            if (!std::isalnum(c) && c != '_')
                throw DbfError(file, "field name \"" + f.name + "\" may hold only letters, digits and _");
        // Each name is compared only with the names before it, which still finds every duplicate.
        for (std::size_t j = 0; j < i; ++j)
            if (sameFieldName(fields[j].name, f.name))
                throw DbfError(file, "field name \"" + f.name + "\" appears twice");
        if (!knownType(static_cast<char>(f.type)) || !widthAllowed(f.type, f.width, f.decimals))
            throw DbfError(file, "field \"" + f.name + "\" has an invalid type, width or decimals");
        recordLength += f.width;
    }
    if (recordLength > 65535)
        throw DbfError(file, "record longer than 65535 bytes");
    DbfHeader h;
    h.fields = fields;
    h.offsets = offsetsOf(fields);
    // A table with a Memo field gets the memo version byte; any other table gets the plain one.
    h.version = h.hasMemo() ? kVersionMemo : kVersionNoMemo;
    // Prefix, one descriptor per field, then the terminator: two fields give 32 + 64 + 1 = 97.
    h.headerLength = static_cast<std::uint16_t>(kPrefixSize + kDescriptorSize * fields.size() + 1);
    h.recordLength = static_cast<std::uint16_t>(recordLength);
    // The cast above keeps only 16 bits, so a header longer than 65535 bytes is stored as a
    // smaller number, and this comparison finds the difference.
    if (h.headerLength < kPrefixSize + kDescriptorSize * fields.size() + 1)
        throw DbfError(file, "too many fields");
    return h;
}

DbfHeader DbfHeader::parse(const std::string& bytes, std::uint64_t fileSize, const std::string& file) {
    // Both the file and the bytes read must cover the 32-byte prefix before any prefix offset is
    // read.
    if (fileSize < static_cast<std::uint64_t>(kPrefixSize) || bytes.size() < static_cast<std::size_t>(kPrefixSize))
        throw DbfError(file, "not a dBase file: shorter than its " + std::to_string(kPrefixSize) + "-byte header");
    DbfHeader h;
    h.version = static_cast<std::uint8_t>(bytes[0]);
    h.recordCount = readU32(bytes, 4);
    h.headerLength = readU16(bytes, 8);
    h.recordLength = readU16(bytes, 10);
    // A valid header holds at least one descriptor and the terminator, which makes 65 bytes the
    // minimum.
    if (h.headerLength < kPrefixSize + kDescriptorSize + 1)
        throw DbfError(file, "damaged header: header length " + std::to_string(h.headerLength) + " is too small");
    // Bounding headerLength by bytes.size() keeps every read in the descriptor loop inside the
    // buffer.
    if (h.headerLength > fileSize || h.headerLength > bytes.size())
        throw DbfError(file, "damaged header: header length " + std::to_string(h.headerLength) +
                                 " runs past the end of the file (" + std::to_string(fileSize) + " bytes)");
    std::size_t at = kPrefixSize;
    // Descriptors follow the prefix until the terminator byte, and each one must lie wholly inside
    // the header length.
    while (at < h.headerLength && bytes[at] != kTerminator) {
        if (at + kDescriptorSize > h.headerLength)
            throw DbfError(file, "damaged header: field descriptors run past the header length");
        FieldDef f;
        std::size_t nameLength = 0;
        // A name takes at most 11 bytes and ends at its first zero byte; an 11-byte name has no
        // zero.
        while (nameLength < 11 && bytes[at + nameLength] != '\0')
            ++nameLength;
        f.name = bytes.substr(at, nameLength);
        const char type = bytes[at + 11];
        f.width = static_cast<unsigned char>(bytes[at + 16]);
        f.decimals = static_cast<unsigned char>(bytes[at + 17]);
        if (f.name.empty())
            throw DbfError(file, "damaged header: a field descriptor without a name");
        if (!knownType(type))
            throw DbfError(file, "field \"" + f.name + "\" has the unsupported type '" +
                                     (std::isprint(static_cast<unsigned char>(type)) ? std::string(1, type) : "?") +
                                     "'");
        f.type = static_cast<FieldType>(type);
        if (!widthAllowed(f.type, f.width, f.decimals))
            throw DbfError(file, "field \"" + f.name + "\" has an invalid width or decimals");
        h.fields.push_back(std::move(f));
        at += kDescriptorSize;
    }
    // Leaving the loop without meeting the terminator means at reached headerLength.
    if (at >= h.headerLength)
        throw DbfError(file, "damaged header: no field terminator inside the header length");
    if (h.fields.empty())
        throw DbfError(file, "damaged header: no fields");
    h.offsets = offsetsOf(h.fields);
    // The stored record length must equal the flag byte plus all widths, so widths 10 and 8
    // require 19.
    long sum = 1;
    for (const auto& f : h.fields)
        sum += f.width;
    if (sum != h.recordLength)
        throw DbfError(file, "damaged header: record length " + std::to_string(h.recordLength) +
                                 " disagrees with the fields (" + std::to_string(sum) + ")");
    return h;
}

std::string DbfHeader::encodePrefix() const {
    std::string b(12, '\0');
    b[0] = static_cast<char>(version);
    // Bytes 1-3 hold the current local date. The year is counted from 1900 and taken modulo 256 so
    // it fits in one byte.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    b[1] = static_cast<char>(local.tm_year % 256);
    b[2] = static_cast<char>(local.tm_mon + 1);
    b[3] = static_cast<char>(local.tm_mday);
    putU32(b, 4, recordCount);
    putU16(b, 8, headerLength);
    putU16(b, 10, recordLength);
    return b;
}

std::string DbfHeader::encode() const {
    // The buffer starts as zeros, so the reserved bytes and the unused tail of each name stay
    // zero. For a header from forFields, headerLength ends exactly at the terminator.
    std::string b(headerLength, '\0');
    b.replace(0, 12, encodePrefix());
    std::size_t at = kPrefixSize;
    for (const auto& f : fields) {
        // Each 32-byte descriptor holds the name from byte 0, the type at byte 11, the width at 16
        // and the decimals at 17.
        b.replace(at, f.name.size(), f.name);
        b[at + 11] = static_cast<char>(f.type);
        b[at + 16] = static_cast<char>(f.width);
        b[at + 17] = static_cast<char>(f.decimals);
        at += kDescriptorSize;
    }
    b[at] = kTerminator;
    return b;
}

} // namespace rozpisky::dbf
