// The document-level check of XML text: one root element and nothing but markup without content beside it.
#include "store/config/XmlDocumentEnd.h"

namespace rozpisky {

std::optional<std::size_t> XmlDocumentEnd::obsahMimoKoren(const pugi::xml_document& fragment) {
    bool root = false;
    for (const pugi::xml_node& n : fragment.children()) {
        const pugi::xml_node_type type = n.type();
        // The reader's offsets point at a node's name or value; the check gives the node's first byte.
        if (type == pugi::node_element) {
            if (root)
                return static_cast<std::size_t>(n.offset_debug()) - 1; // "<"
            root = true;
        } else if (type == pugi::node_cdata) {
            return static_cast<std::size_t>(n.offset_debug()) - 9; // "<![CDATA["
        } else if (type == pugi::node_pcdata) {
            return static_cast<std::size_t>(n.offset_debug());
        }
    }
    if (*fragment.value()) // text before the first element, kept as the document's own value
        return 0;
    if (!root)
        return 0;
    return std::nullopt;
}

std::optional<std::size_t> XmlDocumentEnd::obsahMimoKoren(std::string_view bytes) {
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_fragment))
        return std::nullopt;
    const std::optional<std::size_t> at = obsahMimoKoren(doc);
    if (!at)
        return at;
    // A text node begins with the blanks before its first character; point at that character.
    std::size_t i = *at;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() ? i : *at;
}

} // namespace rozpisky
