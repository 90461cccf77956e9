// The closest plain-ASCII text of a character, for printers that cannot show it as it is.
#pragma once

#include <string>

namespace rozpisky {

// The plain-ASCII text that stands for character `c` (a Unicode code point) on paper:
// - an ASCII character stands for itself;
// - a Latin letter with marks is the letter without them (Ž → Z, ľ → l, Ő → O), a ligature or a letter
//   without a plain form is spelled out (Æ → AE, ß → ss, Þ → Th, Ł → L);
// - dashes and the minus sign are "-", the euro sign "EUR", the no-break and narrow spaces a blank,
//   typographic quotes the straight quote (‘ ’ ‚ → ', “ ” „ → "), « » are << >>, … is "...", × is "x",
//   ÷ is "/", ° is "o", § is "S", line-drawing characters are "-", "=", "|" or "+", shades and blocks "#",
//   and a few other signs their usual spelling (© (C), ® (R), ™ TM, ± +-, ½ 1/2);
// - every other character is "?".
// Never empty, except for the soft hyphen, which only marks where a word may be hyphenated.
std::string NejblizsiAscii(char32_t c);

} // namespace rozpisky
