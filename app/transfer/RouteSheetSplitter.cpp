// Reads the markup of a route sheet up to the end of its document list and returns where each document lies.
#include "transfer/RouteSheetSplitter.h"

#include <algorithm>
#include <array>
#include <string>

namespace rozpisky {

namespace {

bool mezera(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool stejneBezVelikosti(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
               return up(x) == up(y);
           });
}

// True when the XML declaration names an encoding other than UTF-8 (which the parser would convert).
bool jineKodovani(std::string_view declaration) {
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return false;
    at = declaration.find_first_of("\"'", at);
    if (at == std::string_view::npos)
        return true;
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return true;
    const std::string_view value = declaration.substr(at + 1, end - at - 1);
    return !stejneBezVelikosti(value, "UTF-8") && !stejneBezVelikosti(value, "UTF8");
}

} // namespace

std::optional<RouteSheetSplit> RouteSheetSplitter::split(std::string_view text) {
    const std::size_t n = text.size();
    // UTF-16 and UTF-32 (with or without a byte-order mark) have a NUL, 0xFE or 0xFF among their first bytes.
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 4); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0 || c == 0xFE || c == 0xFF)
            return std::nullopt;
    }
    std::size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    if (text.substr(pos).starts_with("<?xml")) {
        const std::size_t end = text.find("?>", pos);
        if (end == std::string_view::npos || jineKodovani(text.substr(pos, end - pos)))
            return std::nullopt;
    }

    // The path to the list: the root element (any name), then the first child of each name below.
    static constexpr std::array<std::string_view, 4> kCesta = {"", "Rozpisky", "Rozpiska", "DokladyRozpisky"};
    std::vector<std::string_view> open; // names of the open elements
    std::size_t matched = 0;            // elements of the path open now (they are open[0 .. matched-1])
    std::array<bool, 4> taken{};        // the path element of that level was found (a later namesake is not it)
    RouteSheetSplit split;

    while (true) {
        const std::size_t lt = text.find('<', pos);
        if (lt == std::string_view::npos)
            return std::nullopt; // the text ends before the list does
        const bool inList = matched == 4 && open.size() == 4;
        if (inList && !std::all_of(text.begin() + static_cast<std::ptrdiff_t>(pos),
                                   text.begin() + static_cast<std::ptrdiff_t>(lt), mezera))
            return std::nullopt; // text beside the documents would be a node of the list

        const std::string_view rest = text.substr(lt);
        if (rest.starts_with("<!--")) {
            const std::size_t end = text.find("-->", lt + 4);
            if (end == std::string_view::npos)
                return std::nullopt;
            pos = end + 3;
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            const std::size_t end = text.find("]]>", lt + 9);
            if (inList || end == std::string_view::npos)
                return std::nullopt;
            pos = end + 3;
            continue;
        }
        if (rest.starts_with("<!"))
            return std::nullopt; // a document type declaration may define what the plain reading cannot see
        if (rest.starts_with("<?")) {
            const std::size_t end = text.find("?>", lt + 2);
            if (end == std::string_view::npos)
                return std::nullopt;
            pos = end + 2;
            continue;
        }

        if (rest.starts_with("</")) {
            std::size_t i = lt + 2;
            while (i < n && !mezera(text[i]) && text[i] != '>')
                ++i;
            const std::string_view name = text.substr(lt + 2, i - lt - 2);
            while (i < n && mezera(text[i]))
                ++i;
            if (i >= n || text[i] != '>' || open.empty() || open.back() != name)
                return std::nullopt;
            open.pop_back();
            pos = i + 1;
            if (matched == 4 && open.size() == 4) {
                split.documents.back().end = pos;
            } else if (matched == 4 && open.size() == 3) {
                split.contentEnd = lt;
                return split;
            } else if (open.size() < matched) {
                return std::nullopt; // a path element ended without the list: the import reads no documents
            }
            continue;
        }

        // A start tag: the name, then attributes up to '>' (quoted values may hold '>').
        std::size_t i = lt + 1;
        while (i < n && !mezera(text[i]) && text[i] != '/' && text[i] != '>')
            ++i;
        const std::string_view name = text.substr(lt + 1, i - lt - 1);
        if (name.empty())
            return std::nullopt;
        while (i < n && text[i] != '>') {
            if (text[i] == '"' || text[i] == '\'') {
                const std::size_t close = text.find(text[i], i + 1);
                if (close == std::string_view::npos)
                    return std::nullopt;
                i = close + 1;
            } else {
                ++i;
            }
        }
        if (i >= n)
            return std::nullopt;
        const bool empty = text[i - 1] == '/';
        pos = i + 1;
        const std::size_t depth = open.size();
        if (depth == 0) {
            if (taken[0])
                return std::nullopt; // a second root element
            taken[0] = true;
            matched = 1;
        } else if (depth == matched && matched < 4 && !taken[matched] && name == kCesta[matched]) {
            if (empty)
                return std::nullopt; // the path ends here: the import reads no documents
            taken[matched] = true;
            ++matched;
            if (matched == 4)
                split.contentBegin = pos;
        } else if (matched == 4 && depth == 4) {
            split.documents.push_back({lt, empty ? pos : 0});
        }
        if (!empty)
            open.push_back(name);
    }
}

} // namespace rozpisky
