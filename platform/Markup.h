#pragma once

#include "platform/CString.h"

#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
} // namespace pugi

// Why SetDoc refused a text: where the parser stopped, in UTF-16 units of the text, and the
// parser's own words.
struct CMarkupParseError {
    size_t offset = 0;
    CString description;
};

// An XML text in memory with three positions in it: the parent, the main element and the current
// child of the main element. Reads and edits work at those positions; the layout of text that was
// read in (line breaks, the declaration) is kept as it was.
class CMarkup {
public:
    CMarkup();
    CMarkup(const CMarkup&) = delete;
    CMarkup& operator=(const CMarkup&) = delete;
    CMarkup(CMarkup&&) noexcept;
    CMarkup& operator=(CMarkup&&) noexcept;
    virtual ~CMarkup();

    // Replaces the whole document; false when the text is not well formed (the document is then
    // left as it was).
    bool SetDoc(const CString& text, CMarkupParseError* error = nullptr);
    CString GetDoc() const;

    // Without `child`: a sibling after the main element that becomes the main position.
    // With `child`: a child of the main element after the current child that becomes the child
    // position (fails without a main element).
    bool AddElem(const CString& name, const CString& text = {});
    bool AddChildElem(const CString& name, const CString& text = {});

    bool IntoElem();
    bool OutOfElem();
    // Next sibling after the main position with the name (any name when empty).
    bool FindElem(const CString& name = {});
    // Next child of the main element after the child position (finds a main element first when
    // there is none).
    bool FindChildElem(const CString& name = {});
    void ResetChildPos();
    void ResetMainPos();
    void ResetPos();

    CString GetTagName() const;
    CString GetChildTagName() const;
    CString GetAttrib(const CString& name) const; // "" when missing
    std::vector<CString> GetAttribNames() const;  // of the main element, in file order
    CString GetChildAttrib(const CString& name) const;
    // The same values as the parser holds them, in UTF-8 ("" when missing), valid until the
    // document changes: a number read from them needs no conversion to a CString and back.
    const char* GetAttribUtf8(const CString& name) const;
    const char* GetChildAttribUtf8(const CString& name) const;
    bool SetAttrib(const CString& name, const CString& value);
    bool SetChildAttrib(const CString& name, const CString& value);
    // The text of an element without child elements.
    CString GetData() const;
    CString GetChildData() const;

    bool HasMain() const;
    bool HasChild() const;
    // The line (from 1) of the text on which the main or the child element starts, as the text was
    // read; -1 for an element added since or when there is none.
    int MainLine() const;
    int ChildLine() const;

private:
    bool AddElement(const CString& name, const CString& text, bool asChild);

    std::unique_ptr<pugi::xml_document> doc_;
    // The declaration with the blanks after it, and the blanks at the end, kept byte for byte.
    CString prolog_;
    CString epilog_;
    pugi::xml_node_struct* parent_ = nullptr;
    pugi::xml_node_struct* main_ = nullptr;
    pugi::xml_node_struct* child_ = nullptr;
};
