#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnex {

// Where a text stops being well-formed XML: the place in UTF-16 units of the text and why.
struct XmlBreak {
    size_t offset = 0;
    std::string description;
};

// Whether the text is one well-formed XML 1.0 document: an optional declaration, comments,
// processing instructions and a document type before and after exactly one root element; names,
// characters, references, comments, CDATA sections and tags as XML writes them; every element
// closed by its own end tag and no attribute twice. References name a character or one of XML's
// five entities: entities that a document type declares are not expanded here, so a text that
// uses one is refused too. When the text is not, `where` (when given) tells where and why.
bool CheckXmlWellFormed(std::u16string_view text, XmlBreak* where = nullptr);

} // namespace tarnex
