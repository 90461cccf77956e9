// Whether an XML document holds anything but comments and blanks outside its one root element.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rozpisky {

// A check made after the XML reader accepted a document: the reader silently drops text outside the root
// element, so "<K>...</K>junk" would otherwise be taken as a whole document. Outside the root element only white
// space, comments, processing instructions and (before it) a document type may stand, as XML 1.0 allows.
class XmlDocumentEnd {
public:
    // The byte offset of the first thing before or after the root element that is not white space, a comment,
    // a processing instruction or the document type; nothing when there is none. Expects UTF-8 (or ASCII-compatible)
    // bytes, optionally starting with a byte-order mark. Nothing is returned, too, when the bytes end inside the prolog
    // or the root element: the reader reports such a document itself.
    static std::optional<std::size_t> obsahMimoKoren(std::string_view bytes);
};

} // namespace rozpisky
