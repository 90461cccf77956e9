// Single-byte character sets of the printers: the code-page table of the Czech and Slovak letters and the
// conversions from UTF-8 to code page 852 and between the table's columns.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace rozpisky {

// Columns of the code-page table. The numbers are the column indexes.
enum class CodePageColumn {
    Ascii = 0,       // the letter without diacritics
    Cp852 = 1,       // IBM code page 852 (DOS Latin-2)
    Kamenicky = 2,   // the Kamenický code page (KEYBCS2)
    Windows1250 = 3, // Windows-1250
};

// One row of the code-page table: the character (UTF-8, for reading the table) and its byte in each column.
struct CodePageRow {
    const char* character;
    std::array<unsigned char, 4> code; // indexed by CodePageColumn
};

inline constexpr std::size_t kCodePageRows = 48;

// The 48 rows in their fixed order: Á á Ä ä Č č Ď ď É é Ě ě Ë ë Í í Ĺ ĺ Ľ ľ Ň ň Ó ó Ö ö Ô ô Ř ř Ŕ ŕ Š š Ť ť
// Ú ú Ů ů Ü ü Ý ý Ž ž, the no-break space, the section sign. Kamenický has no Ë/ë: those cells hold E/e.
// The no-break space is a blank in every column but Windows-1250; the section sign's column 0 cell is 223.
const std::array<CodePageRow, kCodePageRows>& CodePageTable();

// UTF-8 text to code page 852, byte by byte:
// - a byte below 195 is copied;
// - a two-byte sequence led by 195, 196 or 197 whose letter is one of Á Ä É Ë Í Ó Ö Ú Ü Ý á ä é ë í ó ö ú ü ý
//   Č č Ď ď Ě ě Ň ň Ř ř Š š Ť ť Ů ů Ž ž becomes that letter's code page 852 byte; with any other second byte
//   only the second byte is copied; such a lead byte as the very last byte is dropped;
// - every other byte (lead bytes 198 and above and their continuation bytes) is copied.
// Raw control bytes below 128 therefore pass unchanged.
std::string PrevedNaCP852(std::string_view text);

// Byte-wise conversion between two columns of the code-page table: each byte above 127 is looked up in column
// `from` (rows in table order, first match) and replaced by the same row's byte in column `to`; other bytes
// stay. The text is returned unchanged when `from` is column 0 or equals `to`.
std::string PrevedKodovani(std::string_view text, CodePageColumn from, CodePageColumn to);

} // namespace rozpisky
