// The header of a dBase IV table file: the 32-byte prefix and the field descriptors, read and written.
#pragma once

#include "FieldDef.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rozpisky::dbf {

// Layout (all numbers little-endian), see docs/dbf-format.md:
//   0 version, 1-3 date of last update (YY-1900, MM, DD), 4-7 record count, 8-9 header length,
//   10-11 record length (deletion flag included), 12-27 reserved, 28 production-index flag,
//   29 language driver, 30-31 reserved; then 32 bytes per field; then the terminator 0x0D.
struct DbfHeader {
    static constexpr std::uint8_t kVersionNoMemo = 0x03;
    static constexpr std::uint8_t kVersionMemo = 0x8B;
    static constexpr int kPrefixSize = 32;
    static constexpr int kDescriptorSize = 32;
    static constexpr char kTerminator = 0x0D;
    static constexpr char kEndOfFile = 0x1A;

    std::uint8_t version = kVersionNoMemo;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    std::vector<FieldDef> fields;
    std::vector<int> offsets; // byte offset of each field inside a record (the flag byte is offset 0)

    bool hasMemo() const;

    // A header for a new, empty table. Throws DbfError (naming `file`) for an invalid field list:
    // no fields, a name empty, longer than 10 bytes or not letters/digits/underscore, a duplicate name
    // (letter case ignored), a width outside the type's range, a record longer than 65535 bytes.
    static DbfHeader forFields(const std::vector<FieldDef>& fields, const std::string& file);

    // Parses the header from the first bytes of a file of `fileSize` bytes. `bytes` holds at most the
    // first header-length bytes actually present. Throws DbfError (naming `file`) when the file is shorter
    // than its header, the header length or record length disagree with the descriptors, a field type or
    // width is not one the engine reads. The record count is taken as it stands; the caller checks it
    // against the file size.
    static DbfHeader parse(const std::string& bytes, std::uint64_t fileSize, const std::string& file);

    // The full header bytes (prefix, descriptors, terminator) with today's date of last update.
    std::string encode() const;
    // Bytes 0..11 only (version, date, record count, lengths): what a post rewrites.
    std::string encodePrefix() const;

    int fieldIndex(std::string_view name) const; // letter case ignored; -1 when none
};

// Equality of two field names with ASCII letter case ignored.
bool sameFieldName(std::string_view a, std::string_view b);

} // namespace rozpisky::dbf
