// Letter-case and blank handling of UTF-8 texts, for names and values compared without regard to case.
#pragma once

#include <string>

namespace rozpisky {

// Upper-cases ASCII letters and the Latin letters with diacritics of U+00E0..U+017F (Czech, Slovak,
// German and the other Central European letters); every other byte sequence is kept.
std::string upperCase(const std::string& text);
// True when both texts are equal after upperCase.
bool equalsNoCase(const std::string& a, const std::string& b);
// The text without blanks, tabs, carriage returns and line feeds at both ends.
std::string trimmed(const std::string& text);

} // namespace rozpisky
