#include "platform/Markup.h"

#include "platform/TextEncoding.h"
#include "platform/XmlWellFormed.h"

#include <pugixml.hpp>

#include <algorithm>

#include <sstream>

namespace {

// A value as UTF-8 without the characters XML cannot hold at all (control characters but tab and
// line breaks, U+FFFE, U+FFFF, halves of surrogate pairs standing alone): written as references
// they would make a file no reader takes, this one's included. Such characters come from old
// binary files, where names were free bytes.
std::string XmlValue(const CString& value)
{
    const std::u16string& in = value.Str();
    std::u16string kept;
    kept.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
                kept += c;
                kept += in[++i];
            }
            continue;
        }
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0xDC00 && c <= 0xDFFF) || c == 0xFFFE ||
            c == 0xFFFF)
            continue;
        kept += c;
    }
    return CString(kept).ToUtf8();
}

} // namespace

namespace {

// Line breaks in text stay as they were read, so a file writes back byte for byte; in attribute
// values each blank becomes a space as XML reads it, so that a value written back means the same.
constexpr unsigned kParseFlags = (pugi::parse_full | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
constexpr unsigned kFormatFlags = pugi::format_raw | pugi::format_no_declaration;

bool IsBlank16(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool IsNameChar(char16_t c, bool first)
{
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':')
        return true;
    return !first && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.');
}

// Length of the declaration and the blanks after it, which are kept byte for byte; 0 when the
// text does not start with a plain declaration (name="value" pairs only), which the parser then
// keeps and writes in its own form.
size_t DeclarationLength(const std::u16string& s)
{
    if (s.compare(0, 5, u"<?xml") != 0)
        return 0;
    size_t i = 5;
    for (;;) {
        const size_t blanks = i;
        while (i < s.size() && IsBlank16(s[i]))
            ++i;
        if (s.compare(i, 2, u"?>") == 0) {
            i += 2;
            break;
        }
        if (i == blanks || i >= s.size() || !IsNameChar(s[i], true))
            return 0;
        while (i < s.size() && IsNameChar(s[i], false))
            ++i;
        while (i < s.size() && IsBlank16(s[i]))
            ++i;
        if (i >= s.size() || s[i] != u'=')
            return 0;
        ++i;
        while (i < s.size() && IsBlank16(s[i]))
            ++i;
        if (i >= s.size() || (s[i] != u'"' && s[i] != u'\''))
            return 0;
        const char16_t quote = s[i++];
        while (i < s.size() && s[i] != quote) {
            if (s[i] == u'<' || s[i] == u'>' || s[i] == u'&' || s[i] == u'?')
                return 0;
            ++i;
        }
        if (i >= s.size())
            return 0;
        ++i;
    }
    while (i < s.size() && IsBlank16(s[i]))
        ++i;
    return i;
}

size_t EpilogStart(const std::u16string& s)
{
    size_t i = s.size();
    while (i > 0 && (s[i - 1] == u' ' || s[i - 1] == u'\t' || s[i - 1] == u'\r' || s[i - 1] == u'\n'))
        --i;
    return i;
}

pugi::xml_node Node(pugi::xml_node_struct* n) { return pugi::xml_node(n); }

bool IsElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

pugi::xml_node NextElement(pugi::xml_node n, const std::string& name)
{
    for (; n; n = n.next_sibling())
        if (IsElement(n) && (name.empty() || name == n.name()))
            return n;
    return {};
}

CString Text(const pugi::xml_node& n)
{
    if (!n)
        return {};
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (IsElement(c))
            return {};
    std::string s;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            s += c.value();
    return CString(s);
}

} // namespace

CMarkup::CMarkup() : doc_(std::make_unique<pugi::xml_document>()) {}

CMarkup::~CMarkup() = default;
CMarkup::CMarkup(CMarkup&&) noexcept = default;
CMarkup& CMarkup::operator=(CMarkup&&) noexcept = default;

bool CMarkup::SetDoc(const CString& text, CMarkupParseError* error)
{
    const std::u16string& s = text.Str();
    // The parser lets through much that is not XML (a second declaration, a stray "?" in a tag),
    // and what it reads of such a text does not write back as the same document.
    tarnex::XmlBreak broken;
    if (!tarnex::CheckXmlWellFormed(s, &broken)) {
        if (error) {
            error->offset = broken.offset;
            error->description = CString(broken.description);
        }
        return false;
    }
    const size_t declEnd = DeclarationLength(s);
    const size_t epilogStart = std::max(declEnd, EpilogStart(s));
    auto doc = std::make_unique<pugi::xml_document>();
    const std::string utf8 = text.ToUtf8();
    const pugi::xml_parse_result r = doc->load_buffer(utf8.data(), utf8.size(), kParseFlags, pugi::encoding_utf8);
    if (!r || !doc->document_element()) {
        if (error) {
            // The parser counts bytes of the UTF-8 copy; the caller knows the text.
            const size_t stop = std::min(static_cast<size_t>(std::max<ptrdiff_t>(r.offset, 0)), utf8.size());
            error->offset = r ? s.size() : tarnex::Utf8ToUtf16(std::string_view(utf8).substr(0, stop)).size();
            error->description = CString(r ? "No document element found" : r.description());
        }
        return false;
    }
    doc_ = std::move(doc);
    const bool hasDeclaration = doc_->first_child().type() == pugi::node_declaration;
    prolog_ = hasDeclaration ? CString(s.substr(0, declEnd)) : CString();
    epilog_ = CString(s.substr(epilogStart));
    ResetPos();
    // The root element is the main position, so a reader can go straight into it.
    main_ = doc_->document_element().internal_object();
    return true;
}

CString CMarkup::GetDoc() const
{
    std::ostringstream out;
    for (pugi::xml_node n = doc_->first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration && !prolog_.IsEmpty())
            continue; // kept verbatim
        n.print(out, "", kFormatFlags, pugi::encoding_utf8);
    }
    return prolog_ + CString(out.str()) + epilog_;
}

bool CMarkup::HasMain() const { return main_ != nullptr; }

namespace {

int LineOf(pugi::xml_node_struct* n)
{
    const pugi::xml_node node(n);
    const ptrdiff_t offset = n ? node.offset_debug() : -1;
    if (offset < 0)
        return -1;
    // The parser keeps the text it read in one buffer, in which the element's name lies at `offset`.
    const char* name = node.name();
    return 1 + static_cast<int>(std::count(name - offset, name, '\n'));
}

} // namespace

int CMarkup::MainLine() const { return LineOf(main_); }

int CMarkup::ChildLine() const { return LineOf(child_); }

bool CMarkup::HasChild() const { return child_ != nullptr; }

bool CMarkup::AddElement(const CString& name, const CString& text, bool asChild)
{
    const std::string n = name.ToUtf8();
    if (n.empty())
        return false;
    pugi::xml_node container;
    pugi::xml_node after;
    if (asChild) {
        if (!main_)
            return false;
        container = Node(main_);
        after = Node(child_);
    } else {
        container = parent_ ? Node(parent_) : pugi::xml_node(*doc_);
        after = Node(main_);
        if (!parent_ && !after && doc_->document_element())
            return false; // one root element only
    }
    if (!after) {
        for (pugi::xml_node c = container.first_child(); c; c = c.next_sibling())
            if (IsElement(c))
                after = c;
    }
    const bool atDocument = container == pugi::xml_node(*doc_);
    pugi::xml_node added;
    if (atDocument) {
        added = after ? container.insert_child_after(pugi::node_element, after)
                      : container.append_child(pugi::node_element);
    } else if (!after) {
        // The first child element: each element stands on a line of its own.
        if (!container.first_child())
            container.append_child(pugi::node_pcdata).set_value("\r\n");
        added = container.append_child(pugi::node_element);
        container.append_child(pugi::node_pcdata).set_value("\r\n");
    } else {
        pugi::xml_node brk = container.insert_child_after(pugi::node_pcdata, after);
        brk.set_value("\r\n");
        added = container.insert_child_after(pugi::node_element, brk);
    }
    if (!added)
        return false;
    added.set_name(n.c_str());
    if (!text.IsEmpty())
        added.append_child(pugi::node_pcdata).set_value(XmlValue(text).c_str());
    if (asChild) {
        child_ = added.internal_object();
    } else {
        main_ = added.internal_object();
        child_ = nullptr;
    }
    return true;
}

bool CMarkup::AddElem(const CString& name, const CString& text) { return AddElement(name, text, false); }

bool CMarkup::AddChildElem(const CString& name, const CString& text) { return AddElement(name, text, true); }

bool CMarkup::IntoElem()
{
    if (!main_)
        return false;
    parent_ = main_;
    main_ = child_;
    child_ = nullptr;
    return true;
}

bool CMarkup::OutOfElem()
{
    if (!parent_)
        return false;
    child_ = main_;
    main_ = parent_;
    pugi::xml_node up = Node(parent_).parent();
    parent_ = (up && up.type() == pugi::node_element) ? up.internal_object() : nullptr;
    return true;
}

bool CMarkup::FindElem(const CString& name)
{
    const std::string n = name.ToUtf8();
    pugi::xml_node start =
        main_ ? Node(main_).next_sibling() : (parent_ ? Node(parent_).first_child() : doc_->first_child());
    pugi::xml_node found = NextElement(start, n);
    if (!found)
        return false;
    main_ = found.internal_object();
    child_ = nullptr;
    return true;
}

bool CMarkup::FindChildElem(const CString& name)
{
    if (!main_ && !FindElem())
        return false;
    const std::string n = name.ToUtf8();
    pugi::xml_node start = child_ ? Node(child_).next_sibling() : Node(main_).first_child();
    pugi::xml_node found = NextElement(start, n);
    if (!found)
        return false;
    child_ = found.internal_object();
    return true;
}

void CMarkup::ResetChildPos() { child_ = nullptr; }

void CMarkup::ResetMainPos()
{
    main_ = nullptr;
    child_ = nullptr;
}

void CMarkup::ResetPos()
{
    parent_ = nullptr;
    main_ = nullptr;
    child_ = nullptr;
}

CString CMarkup::GetTagName() const { return main_ ? CString(Node(main_).name()) : CString(); }

CString CMarkup::GetChildTagName() const { return child_ ? CString(Node(child_).name()) : CString(); }

CString CMarkup::GetAttrib(const CString& name) const
{
    return main_ ? CString(Node(main_).attribute(name.ToUtf8().c_str()).value()) : CString();
}

const char* CMarkup::GetAttribUtf8(const CString& name) const
{
    return main_ ? Node(main_).attribute(name.ToUtf8().c_str()).value() : "";
}

const char* CMarkup::GetChildAttribUtf8(const CString& name) const
{
    return child_ ? Node(child_).attribute(name.ToUtf8().c_str()).value() : "";
}

std::vector<CString> CMarkup::GetAttribNames() const
{
    std::vector<CString> names;
    if (main_)
        for (pugi::xml_attribute a = Node(main_).first_attribute(); a; a = a.next_attribute())
            names.emplace_back(a.name());
    return names;
}

CString CMarkup::GetChildAttrib(const CString& name) const
{
    return child_ ? CString(Node(child_).attribute(name.ToUtf8().c_str()).value()) : CString();
}

namespace {

bool SetAttr(pugi::xml_node n, const CString& name, const CString& value)
{
    const std::string k = name.ToUtf8();
    if (!n || k.empty())
        return false;
    pugi::xml_attribute a = n.attribute(k.c_str());
    if (!a)
        a = n.append_attribute(k.c_str());
    return a.set_value(XmlValue(value).c_str());
}

} // namespace

bool CMarkup::SetAttrib(const CString& name, const CString& value) { return SetAttr(Node(main_), name, value); }

bool CMarkup::SetChildAttrib(const CString& name, const CString& value) { return SetAttr(Node(child_), name, value); }

CString CMarkup::GetData() const { return Text(Node(main_)); }

CString CMarkup::GetChildData() const { return Text(Node(child_)); }
