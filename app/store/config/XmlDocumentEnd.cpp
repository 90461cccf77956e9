// A small scanner over the document level of XML text: the prolog, the root element's tags, what follows.
#include "store/config/XmlDocumentEnd.h"

namespace rozpisky {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The offset just past `end` searched from `from`; npos when it does not occur.
std::size_t after(std::string_view bytes, std::size_t from, std::string_view end) {
    const std::size_t at = bytes.find(end, from);
    return at == std::string_view::npos ? at : at + end.size();
}

// Skips one comment or processing instruction at i; returns i unchanged when there is none, npos when it is
// not closed.
std::size_t skipMisc(std::string_view bytes, std::size_t i) {
    if (bytes.substr(i, 4) == "<!--")
        return after(bytes, i + 4, "-->");
    if (bytes.substr(i, 2) == "<?")
        return after(bytes, i + 2, "?>");
    return i;
}

// Skips a document type declaration at i (with an internal subset in brackets); npos when it is not closed.
std::size_t skipDoctype(std::string_view bytes, std::size_t i) {
    int brackets = 0;
    char quote = 0;
    for (i += 9; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// Past the '>' of the tag that starts at i (attribute values may hold '>'); npos when it is not closed.
std::size_t skipTag(std::string_view bytes, std::size_t i, bool& selfClosing) {
    char quote = 0;
    for (++i; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            selfClosing = bytes[i - 1] == '/';
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::optional<std::size_t> XmlDocumentEnd::obsahMimoKoren(std::string_view bytes) {
    constexpr std::size_t npos = std::string_view::npos;
    std::size_t i = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // The prolog: declaration, comments, processing instructions, document type.
    for (;;) {
        while (i < bytes.size() && isSpace(bytes[i]))
            ++i;
        if (i >= bytes.size())
            return std::nullopt;
        std::size_t next = skipMisc(bytes, i);
        if (next == i && bytes.substr(i, 9) == "<!DOCTYPE")
            next = skipDoctype(bytes, i);
        if (next == npos)
            return std::nullopt;
        if (next == i) {
            if (bytes[i] != '<')
                return i; // text before the root element
            break;
        }
        i = next;
    }
    // The root element: count open tags until the one that closes it.
    int depth = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '<') {
            ++i;
            continue;
        }
        std::size_t next;
        if (bytes.substr(i, 4) == "<!--" || bytes.substr(i, 2) == "<?") {
            next = skipMisc(bytes, i);
        } else if (bytes.substr(i, 9) == "<![CDATA[") {
            next = after(bytes, i + 9, "]]>");
        } else if (bytes.substr(i, 2) == "</") {
            next = after(bytes, i + 2, ">");
            --depth;
        } else {
            bool selfClosing = false;
            next = skipTag(bytes, i, selfClosing);
            if (!selfClosing)
                ++depth;
        }
        if (next == npos)
            return std::nullopt;
        i = next;
        if (depth <= 0)
            break;
    }
    // After the root element.
    for (;;) {
        while (i < bytes.size() && isSpace(bytes[i]))
            ++i;
        if (i >= bytes.size())
            return std::nullopt;
        const std::size_t next = skipMisc(bytes, i);
        if (next == npos || next == i)
            return i;
        i = next;
    }
}

} // namespace rozpisky
