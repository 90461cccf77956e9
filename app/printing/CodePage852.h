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

// The character (Unicode code point) that code page 852 puts at `byte`; bytes below 128 are ASCII.
char32_t ZnakCP852(unsigned char byte);

// The code page 852 byte of character `c`, or -1 when the code page does not have it.
int BajtCP852(char32_t c);

// UTF-8 text to the bytes of a code page 852 printer, character by character:
// - a byte below 128 is copied (text and the printer's control bytes);
// - a character that code page 852 has becomes its byte (Ž 166, ° 248, × 158, § 245, the no-break space 255);
// - any other character becomes its readable stand-in, NejblizsiAscii ("-" for dashes, "EUR" for €, the
//   letter without its marks where code page 852 lacks the letter, "?" otherwise);
// - a byte of 128 or above that does not start a well-formed UTF-8 sequence (a raw byte a template wrote with
//   CHAR) is copied unchanged.
std::string PrevedNaCP852(std::string_view text);

// UTF-8 text to plain ASCII for the text printer path: every character becomes NejblizsiAscii of it (Ž → Z,
// – → -, € → EUR); bytes below 128 and raw bytes that start no well-formed UTF-8 sequence are copied.
std::string PrevedNaAscii(std::string_view text);

// What a printer puts on paper for a text, as UTF-8: the code page 852 characters of PrevedNaCP852's bytes,
// or PrevedNaAscii's text when `ascii` is set. Control bytes and raw bytes of the ASCII path stay as they are.
std::string TextNaPapire(std::string_view text, bool ascii);

// Byte-wise conversion between two columns of the code-page table: each byte above 127 is looked up in column
// `from` (rows in table order, first match) and replaced by the same row's byte in column `to`; other bytes
// stay. The text is returned unchanged when `from` is column 0 or equals `to`. The table holds only the Czech and
// Slovak letters, the no-break space and the section sign; no print path reads it any more.
std::string PrevedKodovani(std::string_view text, CodePageColumn from, CodePageColumn to);

} // namespace rozpisky
