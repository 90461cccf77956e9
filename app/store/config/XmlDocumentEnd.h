// Whether an XML document holds anything but comments and blanks outside its one root element.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace rozpisky {

// A check made after the XML reader accepted a document: the reader silently drops text and further elements
// outside the root element, so "<K>...</K>junk" would otherwise be taken as a whole document. Outside the root
// element only white space, comments, processing instructions and (before it) a document type may stand, as
// XML 1.0 allows. The check reads a document parsed as a fragment (pugi::parse_fragment), where such text and
// elements stay as nodes of the document itself.
class XmlDocumentEnd {
public:
    // For a document parsed with pugi::parse_fragment: the byte offset of the first text or second element at
    // the top level; nothing when the document has exactly one root element and nothing else that counts. A
    // document without any element gives its own offset 0.
    static std::optional<std::size_t> obsahMimoKoren(const pugi::xml_document& fragment);

    // The same for raw bytes (UTF-8, optionally starting with a byte-order mark), parsed here as a fragment.
    // Nothing is returned when the bytes are not well-formed: the caller's reader reports such a document itself.
    static std::optional<std::size_t> obsahMimoKoren(std::string_view bytes);
};

} // namespace rozpisky
