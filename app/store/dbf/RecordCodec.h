// Turns field values into the bytes of a dBase record and back (C, N, L, D; M holds a memo block number).
#pragma once

#include "FieldDef.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rozpisky::dbf::codec {

// Text (C): UTF-8, padded with blanks on the right; a longer text is cut to the width at a UTF-8
// character boundary. Read back right-trimmed of blanks (and of NUL bytes some writers pad with).
void putText(char* field, int width, std::string_view text);
std::string getText(const char* field, int width);

// Number (N): right-aligned decimal with exactly `decimals` digits after '.', blank-padded on the left,
// rounded half away from zero at the last decimal.
// Returns false when the value is not finite or does not fit the width (the field is left unchanged).
// A blank or unreadable field reads as 0.
bool putNumber(char* field, int width, int decimals, double value);
double getNumber(const char* field, int width);
// The number as its text in the field (trimmed): "12.50" for 12.5 in N(8,2).
std::string formatNumber(double value, int width, int decimals, bool& fits);

// Logical (L): 'T' or 'F'. 'T', 't', 'Y', 'y' read as true; anything else (blank, '?', 'F') as false.
void putLogical(char* field, bool value);
bool getLogical(const char* field);

// Date (D): "yyyymmdd" from a date-time number (days since 30 Dec 1899; the fraction, the time of day, is
// dropped). 0 writes 8 blanks (an empty date) and an empty or unreadable date reads as 0. Dates before
// year 1 or after 9999 write as blanks.
void putDate(char* field, double dateTime);
double getDate(const char* field);

// Memo (M): the number of the first .dbt block, right-aligned in 10 characters; 0 (no memo) is blanks.
void putMemoBlock(char* field, std::uint32_t block);
std::uint32_t getMemoBlock(const char* field);

// Days since 30 Dec 1899 of a civil date (proleptic Gregorian), and back.
long daysFromCivil(int year, int month, int day);
void civilFromDays(long days, int& year, int& month, int& day);

} // namespace rozpisky::dbf::codec
