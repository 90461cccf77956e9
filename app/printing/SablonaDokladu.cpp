// Choosing the template of a document print.
#include "SablonaDokladu.h"

namespace rozpisky {

namespace {

// Strips spaces, tabs, CR and LF from both ends; a text made only of these gives an empty string.
std::string trim(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

} // namespace

// For example, "a\r\nb\n\nc" gives "a", "b", "", "c", while "a\n" gives just "a".
std::vector<std::string> RozdelSablonuNaRadky(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // CR LF is consumed as one break, but "\r\r" counts as two breaks and so yields an
            // empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

namespace {

// The configured template of a document, or nullptr when the built-in template serves.
const TFormularInfo* NastavenaSablona(const std::string& idFormular, const Konfigurace& konfigurace) {
    // Only the configured default is trimmed; a given identifier is looked up exactly as passed.
    std::string id = idFormular.empty() ? trim(konfigurace.VychoziFormular) : idFormular;
    const TFormularInfo* formular = konfigurace.NajitFormular(id);
    // A matching template with empty text counts as no template, so the built-in template is used.
    return formular != nullptr && !formular->Obsah.empty() ? formular : nullptr;
}

} // namespace

std::vector<std::string> NactiSablonuDokladu(const std::string& idFormular, const Konfigurace& konfigurace) {
    if (const TFormularInfo* formular = NastavenaSablona(idFormular, konfigurace))
        return RozdelSablonuNaRadky(formular->Obsah);
    return VychoziSablonaDokladu();
}

std::string NazevSablonyDokladu(const std::string& idFormular, const Konfigurace& konfigurace) {
    const TFormularInfo* formular = NastavenaSablona(idFormular, konfigurace);
    // This uses the same choice as NactiSablonuDokladu, so the name always matches the lines that
    // function returns.
    return formular != nullptr ? formular->ID : std::string("vestavěná");
}

} // namespace rozpisky
