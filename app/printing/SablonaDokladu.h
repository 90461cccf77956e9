// The template of a document print: a configured template by identifier, or the built-in one.
#pragma once

#include "store/config/Konfigurace.h"

#include <string>
#include <vector>

namespace rozpisky {

// The built-in document template (88 lines; its first line .NP switches paging off).
const std::vector<std::string>& VychoziSablonaDokladu();

// A template text split into lines at CR LF, a lone CR or a lone LF. A final line break ends the last line
// and adds no empty line; an empty text gives no lines.
std::vector<std::string> RozdelSablonuNaRadky(const std::string& text);

// The template of a document: the identifier is idFormular, or the trimmed VychoziFormular when idFormular is
// empty; the first configured template whose ID equals it exactly gives its lines. When none matches or its
// text is empty, the built-in template (without a message).
std::vector<std::string> NactiSablonuDokladu(const std::string& idFormular, const Konfigurace& konfigurace);

// The name of the template NactiSablonuDokladu gives, for messages: the configured template's ID, or
// "vestavěná" for the built-in template.
std::string NazevSablonyDokladu(const std::string& idFormular, const Konfigurace& konfigurace);

} // namespace rozpisky
