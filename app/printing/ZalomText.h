// Word wrap of a long text to the print line width, used by the fixed-layout printouts.
#pragma once

#include <string>
#include <string_view>

namespace rozpisky {

// Wraps `text` to lines of at most `width` bytes, each line preceded by `indent`; lines are joined with CR LF.
// Widths and lengths are in bytes, so a UTF-8 letter counts as two.
// - Every CR LF pair of the text is removed first (a lone CR or LF stays and is an ordinary byte).
// - A word is the bytes up to and including the first byte below 128 that is not an ASCII letter or digit
//   (a blank, a punctuation mark), or all remaining bytes; bytes of 128 and above belong to the word. So a
//   line keeps the blank that ended its last word.
// - Words are gathered on a line while the line stays within the width.
// - A word longer than the width ends the line being gathered and is written from the start of a line,
//   without the indent, with CR LF after every width-th byte of it (a word of exactly twice the width ends
//   with CR LF).
// - The line being gathered is written last, also when it is empty: after a long word at the end of the
//   text the result ends with CR LF and the indent; an empty text gives the indent alone.
// - Lines are separated by CR LF: every line written after something else is preceded by CR LF.
// A width below 1 counts as 1.
std::string ZalomText(std::string_view text, int width, std::string_view indent);

} // namespace rozpisky
