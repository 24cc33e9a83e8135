/*
 * Checks whether a UTF-16 text is one well-formed XML document, without building a tree. A single
 * cursor moves forward through the text: Document takes the prolog, the root element and what may
 * follow it, calling a method for each construct. A method that meets its construct moves the
 * cursor past it; one that does not records a place and a reason and returns false, which its
 * callers pass straight up. CheckXmlWellFormed then hands that record to its caller. Entities are
 * not expanded, and only XML's own five may be referred to.
 */
#include "platform/XmlWellFormed.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarnex {
namespace {

constexpr char32_t kBad = 0xFFFFFFFF; // a lone surrogate

bool IsBlank(char32_t c) { return c == 0x20 || c == 0x9 || c == 0xD || c == 0xA; }

// The 0 that At gives past the end, and kBad for a lone surrogate, lie outside these ranges, so
// Char refuses both.
bool IsChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// What each ASCII character may be, looked up once rather than tested range by range: the check
// passes over every character of a document.
enum : uint8_t {
    kNameStartBit = 1, // may start a name
    kNameBit = 2,      // may stand in a name
    kTextBit = 4,      // plain text between tags, with no further test
    kValueBit = 8,     // plain text in an attribute's value, with no further test
};

constexpr std::array<uint8_t, 128> MakeAsciiClasses()
{
    std::array<uint8_t, 128> classes{};
    for (int c = 0; c < 128; ++c) {
        const bool start = c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool name = start || c == '-' || c == '.' || (c >= '0' && c <= '9');
        const bool ch = c >= 0x20 || c == 0x9 || c == 0xA || c == 0xD;
        // "]" is kept out of plain text because it may begin "]]>"; both quotes are kept out of
        // plain values because either may be the closing one. Characters below 0x20 other than
        // tab, line feed and carriage return get no bit.
        classes[size_t(c)] = uint8_t((start ? kNameStartBit : 0) | (name ? kNameBit : 0) |
                                     (ch && c != '<' && c != '&' && c != ']' ? kTextBit : 0) |
                                     (ch && c != '<' && c != '&' && c != '"' && c != '\'' ? kValueBit : 0));
    }
    return classes;
}

constexpr std::array<uint8_t, 128> kAscii = MakeAsciiClasses();

bool IsNameStart(char32_t c)
{
    if (c < 0x80)
        return (kAscii[c] & kNameStartBit) != 0;
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c)
{
    if (c < 0x80)
        return (kAscii[c] & kNameBit) != 0;
    return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsPubidChar(char32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c == 0x20 || c == 0xD || c == 0xA ||
           std::u16string_view(u"-'()+,./:=?;!*#@$_%").find(char16_t(c)) != std::u16string_view::npos;
}

// Holds the cursor and the record of the break. Starts, Take and Blanks return false without
// making a record, so a caller that required the match must call Fail itself. A checker serves for
// one run, as Document does not reset the cursor.
class Checker {
public:
    explicit Checker(std::u16string_view s) : s_(s) {}

    bool Document()
    {
        if (At() == 0xFEFF) // the byte-order mark of a text read as UTF-16 or UTF-8
            ++i_;
        // "<?xml" must be followed by a blank or "?>" to count as the declaration:
        // "<?xml-stylesheet" is left for Misc to read as an instruction. "<?xml?>" goes to XmlDecl
        // and fails there for want of a version.
        if (Starts(u"<?xml") && (IsBlank(At(i_ + 5)) || Starts(u"<?xml?>")) && !XmlDecl())
            return false;
        bool doctype = false;
        // Misc stops at the first thing that is no blank, comment or instruction. That may be a
        // DOCTYPE once, after which the loop goes round again, or the start of the root's tag,
        // which ends it.
        for (;;) {
            if (!Misc())
                return false;
            if (End())
                return Fail(i_, "the document has no root element");
            if (Starts(u"<!DOCTYPE")) {
                if (doctype)
                    return Fail(i_, "a second document type declaration");
                doctype = true;
                if (!Doctype())
                    return false;
                continue;
            }
            if (At() == '<' && IsNameStart(At(i_ + 1)))
                break;
            return Fail(i_, At() == '<' ? "markup that XML does not know" : "text before the root element");
        }
        if (!Element())
            return false;
        if (!Misc())
            return false;
        if (!End())
            return Fail(i_, At() == '<' && IsNameStart(At(i_ + 1)) ? "a second root element"
                                                                   : "text after the root element");
        return true;
    }

    XmlBreak Where() const { return {at_, what_}; }

private:
    // The character at a place, surrogate pairs joined; 0 past the end.
    char32_t At(size_t at) const
    {
        // A NUL character in the text reads as 0 as well, so loops ask End() to know that the text
        // is over.
        if (at >= s_.size())
            return 0;
        const char16_t c = s_[at];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // The high unit and the low unit after it each give ten bits: 0xD83D, 0xDE00 makes
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (at + 1 < s_.size() && s_[at + 1] >= 0xDC00 && s_[at + 1] <= 0xDFFF)
                return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s_[at + 1]) - 0xDC00);
            return kBad;
        }
        return c >= 0xDC00 && c <= 0xDFFF ? kBad : c;
    }
    char32_t At() const { return At(i_); }
    // Steps over the ASCII characters of one class.
    void Skip(uint8_t bit)
    {
        const char16_t* d = s_.data();
        const size_t n = s_.size();
        size_t i = i_;
        while (i < n && d[i] < 0x80 && (kAscii[d[i]] & bit) != 0)
            ++i;
        i_ = i;
    }
    size_t Width(char32_t c) const { return c >= 0x10000 && c != kBad ? 2 : 1; }
    bool End() const { return i_ >= s_.size(); }
    // Most tries fail at the first character, which is tested alone first.
    bool Starts(std::u16string_view lit) const
    {
        const char16_t* d = s_.data();
        const char16_t* l = lit.data();
        // `lit` must not be empty, since its first unit is read here. The length test keeps the
        // loop below inside the text.
        if (i_ >= s_.size() || d[i_] != l[0] || s_.size() - i_ < lit.size())
            return false;
        for (size_t k = 1; k < lit.size(); ++k)
            if (d[i_ + k] != l[k])
                return false;
        return true;
    }
    bool Take(std::u16string_view lit)
    {
        if (!Starts(lit))
            return false;
        i_ += lit.size();
        return true;
    }
    bool Blanks()
    {
        const size_t from = i_;
        while (!End() && IsBlank(At()))
            ++i_;
        return i_ > from;
    }
    // Returns false so that a method can record and leave in one statement. A later call replaces
    // the record of an earlier one, which Reference uses to put its own message over the one from
    // Name.
    bool Fail(size_t at, const char* what)
    {
        at_ = std::min(at, s_.size());
        what_ = what;
        return false;
    }
    // One character of character data, comment, CDATA or literal text.
    bool Char(const char* what)
    {
        // Also fails at the end of the text, where At() gives 0; a loop that wants its own message
        // for that asks End() first.
        const char32_t c = At();
        if (!IsChar(c))
            return Fail(i_, what);
        i_ += Width(c);
        return true;
    }

    bool Name(std::u16string_view* name = nullptr)
    {
        const size_t from = i_;
        if (End() || !IsNameStart(At()))
            return Fail(i_, End() ? "the text ends where a name belongs" : "a name is expected here");
        i_ += Width(At());
        // Skip takes the run of ASCII, the loop whatever follows: in "naïve" Skip stops at "ï" and
        // the loop takes "ïve".
        Skip(kNameBit);
        while (!End() && IsNameChar(At()))
            i_ += Width(At());
        if (name)
            *name = s_.substr(from, i_ - from);
        return true;
    }

    bool Eq()
    {
        Blanks();
        if (!Take(u"="))
            return Fail(i_, "\"=\" is expected here");
        Blanks();
        return true;
    }

    // A quoted value of the declaration; `value` without its quotes.
    bool Quoted(std::u16string_view& value)
    {
        const char32_t q = At();
        if (q != '"' && q != '\'')
            return Fail(i_, "a quoted value is expected here");
        const size_t from = ++i_;
        while (!End() && At() != q)
            if (!Char("a character that XML does not allow"))
                return false;
        if (End())
            return Fail(i_, "the quoted value is not closed");
        value = s_.substr(from, i_ - from);
        ++i_;
        return true;
    }

    // The order is fixed: version, then encoding, then standalone, the last two optional. A part
    // that is unknown or out of turn stays under the cursor, and the test for "?>" at the end
    // refuses it there.
    bool XmlDecl()
    {
        i_ += 5;
        std::u16string_view v;
        if (!Blanks() || !Take(u"version"))
            return Fail(i_, "the XML declaration needs its version first");
        if (!Eq())
            return false;
        const size_t versionAt = i_;
        if (!Quoted(v))
            return false;
        // "1.0" and "1.10" pass; "1." is too short and "2.0" has the wrong start.
        if (v.size() < 3 || !v.starts_with(u"1.") ||
            !std::all_of(v.begin() + 2, v.end(), [](char16_t c) { return c >= '0' && c <= '9'; }))
            return Fail(versionAt, "the XML version is not 1.x");
        // Remembers whether a blank came before the next part. In version="1.0"encoding="UTF-8"
        // there is none, so the encoding is not tried and the declaration fails at its "e".
        bool blank = Blanks();
        if (blank && Starts(u"encoding")) {
            i_ += 8;
            if (!Eq())
                return false;
            const size_t at = i_;
            if (!Quoted(v))
                return false;
            const auto ok = [](char16_t c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                       c == '_' || c == '-';
            };
            // Only the form of the name is checked: "UTF-8" passes, "8859-1" fails for its first
            // character. The test for empty comes first because v[0] is read next.
            if (v.empty() || !((v[0] >= 'a' && v[0] <= 'z') || (v[0] >= 'A' && v[0] <= 'Z')) ||
                !std::all_of(v.begin(), v.end(), ok))
                return Fail(at, "the encoding name is not one XML allows");
            blank = Blanks();
        }
        if (blank && Starts(u"standalone")) {
            i_ += 10;
            if (!Eq())
                return false;
            const size_t at = i_;
            if (!Quoted(v))
                return false;
            if (v != u"yes" && v != u"no")
                return Fail(at, "standalone is \"yes\" or \"no\"");
            Blanks();
        }
        if (!Take(u"?>"))
            return Fail(i_, "the XML declaration is not closed by \"?>\" here");
        return true;
    }

    // A comment or a processing instruction, when one starts here; false when it is broken.
    bool CommentOrPi(bool& found)
    {
        // `found` stays true for a broken one too, so callers look at the result first.
        found = true;
        if (Starts(u"<!--"))
            return Comment();
        if (Starts(u"<?"))
            return Pi();
        found = false;
        return true;
    }

    // Comments, processing instructions and blanks.
    bool Misc()
    {
        for (bool found = true; found;) {
            Blanks();
            if (!CommentOrPi(found))
                return false;
        }
        return true;
    }

    bool Comment()
    {
        const size_t from = i_;
        // All four characters are passed first, so the dashes of the opening cannot serve as the
        // closing ones: "<!-->" is still open.
        i_ += 4;
        for (;;) {
            if (End())
                return Fail(from, "the comment is not closed");
            if (Starts(u"--")) {
                // Two dashes may stand only right before ">", so a comment that ends in "--->"
                // fails at the first of the three.
                if (At(i_ + 2) == '>') {
                    i_ += 3;
                    return true;
                }
                return Fail(i_, "\"--\" inside a comment");
            }
            if (!Char("a character that XML does not allow"))
                return false;
        }
    }

    bool Pi()
    {
        const size_t from = i_;
        i_ += 2;
        std::u16string_view target;
        if (!Name(&target))
            return false;
        // Setting bit 0x20 lowers ASCII letters, so "XML" and "Xml" are refused too: 'X' is 0x58
        // and becomes 0x78, 'x'. A longer name such as "xml-stylesheet" passes by its size.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            return Fail(from, "\"<?xml\" is the declaration, which stands only at the very start");
        if (Take(u"?>"))
            return true;
        if (!Blanks())
            return Fail(i_, "a blank or \"?>\" is expected after the instruction's name");
        for (;;) {
            if (End())
                return Fail(from, "the processing instruction is not closed");
            if (Take(u"?>"))
                return true;
            if (!Char("a character that XML does not allow"))
                return false;
        }
    }

    bool Literal(bool pubid)
    {
        const char32_t q = At();
        if (q != '"' && q != '\'')
            return Fail(i_, "a quoted identifier is expected here");
        const size_t from = i_++;
        while (!End() && At() != q) {
            if (pubid && !IsPubidChar(At()))
                return Fail(i_, "a character that a public identifier does not allow");
            if (!Char("a character that XML does not allow"))
                return false;
        }
        if (End())
            return Fail(from, "the quoted identifier is not closed");
        ++i_;
        return true;
    }

    // "<!DOCTYPE" name, an external identifier, an internal subset of declarations, ">".
    bool Doctype()
    {
        i_ += 9;
        if (!Blanks())
            return Fail(i_, "a blank is expected after DOCTYPE");
        if (!Name())
            return false;
        bool blank = Blanks();
        if (blank && (Starts(u"SYSTEM") || Starts(u"PUBLIC"))) {
            // Both keywords have six letters, so one step passes either. PUBLIC takes a public
            // identifier and then a system one, SYSTEM the latter alone.
            const bool pub = Starts(u"PUBLIC");
            i_ += 6;
            if (!Blanks())
                return Fail(i_, "a blank is expected here");
            if (pub) {
                if (!Literal(true))
                    return false;
                if (!Blanks())
                    return Fail(i_, "a blank is expected here");
            }
            if (!Literal(false))
                return false;
            Blanks();
        }
        if (Take(u"[")) {
            if (!InternalSubset())
                return false;
            Blanks();
        }
        if (!Take(u">"))
            return Fail(i_, "the document type declaration is not closed by \">\" here");
        return true;
    }

    // Called with the cursor just after "[", and leaves it just after "]". Comments and
    // instructions are tried before "<!", since "<!--" starts the same way.
    bool InternalSubset()
    {
        for (;;) {
            Blanks();
            if (End())
                return Fail(i_, "the internal subset is not closed by \"]\"");
            if (Take(u"]"))
                return true;
            bool found = false;
            if (!CommentOrPi(found))
                return false;
            if (found)
                continue;
            if (Take(u"%")) {
                if (!Name())
                    return false;
                if (!Take(u";"))
                    return Fail(i_, "\";\" is expected after the parameter entity's name");
            } else if (Starts(u"<!")) {
                if (!Declaration())
                    return false;
            } else {
                return Fail(i_, "a declaration is expected in the internal subset");
            }
        }
    }

    // A markup declaration up to its ">", quoted texts taken whole.
    bool Declaration()
    {
        const size_t from = i_;
        i_ += 2;
        std::u16string_view keyword;
        if (!Name(&keyword))
            return false;
        if (keyword != u"ELEMENT" && keyword != u"ATTLIST" && keyword != u"ENTITY" && keyword != u"NOTATION")
            return Fail(from, "a declaration that XML does not know");
        if (!Blanks())
            return Fail(i_, "a blank is expected after the declaration's keyword");
        // From here the grammar of the declaration is not checked, only its characters, its quotes
        // and its closing ">".
        for (;;) {
            if (End())
                return Fail(from, "the declaration is not closed");
            const char32_t c = At();
            if (c == '>') {
                ++i_;
                return true;
            }
            if (c == '<')
                return Fail(i_, "\"<\" inside a declaration");
            // Without this the ">" in ENTITY a "x > y" would end the declaration early, and a "<"
            // in quotes would be refused.
            if (c == '"' || c == '\'') {
                if (!Literal(false))
                    return false;
                continue;
            }
            if (!Char("a character that XML does not allow"))
                return false;
        }
    }

    // "&name;" of one of XML's five entities, or a character reference of a character XML allows.
    bool Reference()
    {
        const size_t from = i_++;
        if (Take(u"#")) {
            // Only a small x marks a hexadecimal number: "&#X41;" finds no digit at the "X" and
            // fails.
            const bool hex = Take(u"x");
            char32_t v = 0;
            size_t digits = 0;
            for (; !End(); ++i_, ++digits) {
                const char32_t c = At();
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = int(c - '0');
                else if (hex && c >= 'a' && c <= 'f')
                    d = int(c - 'a' + 10);
                else if (hex && c >= 'A' && c <= 'F')
                    d = int(c - 'A' + 10);
                if (d < 0)
                    break;
                // "&#x41;" gives 4, then 4 * 16 + 1 = 65. The value is held at 0x110000, one past
                // the last character, so that a long run of digits cannot wrap round to an allowed
                // one; IsChar then refuses it.
                v = std::min<char32_t>(v * (hex ? 16 : 10) + char32_t(d), 0x110000);
            }
            if (digits == 0 || !Take(u";"))
                return Fail(from, "a character reference is \"&#N;\" or \"&#xH;\"");
            if (!IsChar(v))
                return Fail(from, "a character reference to a character that XML does not allow");
            return true;
        }
        std::u16string_view name;
        // Fail here replaces the record that Name may have made: in "a & b" the break is put at
        // the "&", not at the blank after it.
        if (!Name(&name) || !Take(u";"))
            return Fail(from, "\"&\" begins a reference: \"&amp;\" writes the character itself");
        // An entity declared in the internal subset is refused too, as declarations are not
        // remembered.
        if (name != u"lt" && name != u"gt" && name != u"amp" && name != u"apos" && name != u"quot")
            return Fail(from, "a reference to an entity that is not one of XML's own");
        return true;
    }

    bool AttValue()
    {
        const char32_t q = At();
        if (q != '"' && q != '\'')
            return Fail(i_, "the attribute's value is not quoted");
        const size_t from = i_++;
        for (;;) {
            // Stops at both kinds of quote, so the one that does not close the value comes to Char
            // below, such as the apostrophe of "it's" within double quotes.
            Skip(kValueBit);
            if (End())
                return Fail(from, "the attribute's value is not closed");
            const char32_t c = At();
            if (c == q) {
                ++i_;
                return true;
            }
            if (c == '<')
                return Fail(i_, "\"<\" inside an attribute's value");
            if (c == '&') {
                if (!Reference())
                    return false;
            } else if (!Char("a character that XML does not allow")) {
                return false;
            }
        }
    }

    // A start tag at "<": its name and attributes; `empty` for "/>".
    bool StartTag(std::u16string_view& name, bool& empty)
    {
        ++i_;
        if (!Name(&name))
            return false;
        // The list keeps its storage from tag to tag; names left from the tag before would be
        // taken for repeats.
        names_.clear();
        for (;;) {
            // A blank is needed before an attribute but not before ">" or "/>", so its presence is
            // judged only after those are ruled out: a="1"b="2" is refused at the second name.
            const bool blank = Blanks();
            if (Take(u">")) {
                empty = false;
                break;
            }
            if (Take(u"/>")) {
                empty = true;
                break;
            }
            if (End())
                return Fail(i_, "the start tag is not closed");
            if (!blank)
                return Fail(i_, "a blank, \">\" or \"/>\" is expected here");
            const size_t at = i_;
            std::u16string_view attribute;
            if (!Name(&attribute) || !Eq() || !AttValue())
                return false;
            names_.emplace_back(attribute, at);
        }
        // The first repeat in the text is where it breaks. A tag's few names are each compared
        // with those before it; many are sorted in place (the list is the tag's own, and a copy
        // was an allocation for every tag of a document).
        if (names_.size() <= kFewNames) {
            for (size_t k = 1; k < names_.size(); ++k)
                for (size_t j = 0; j < k; ++j)
                    if (names_[j].first == names_[k].first)
                        return Fail(names_[k].second, "an attribute given twice in one tag");
            return true;
        }
        std::vector<std::pair<std::u16string_view, size_t>>& sorted = names_;
        // Pairs sort by name and then by place, so equal names end up side by side in text order.
        std::sort(sorted.begin(), sorted.end());
        // The text's length stands for no repeat, as a name starts before it. Sorting by name
        // loses the order of the text, so the smallest place among the repeats is sought: b at 30,
        // a at 40, a at 50 and b at 60 give repeats at 50 and 60, and 50 is reported.
        size_t repeat = s_.size();
        for (size_t k = 1; k < sorted.size(); ++k)
            if (sorted[k].first == sorted[k - 1].first)
                repeat = std::min(repeat, sorted[k].second);
        if (repeat < s_.size())
            return Fail(repeat, "an attribute given twice in one tag");
        return true;
    }

    // The root element with everything in it; nesting kept on a list, not on the call stack.
    bool Element()
    {
        // Names of the elements not yet closed, innermost last. The root is pushed before the
        // loop, and the loop ends when its end tag pops it, leaving what follows to Document.
        std::vector<std::u16string_view> open;
        std::u16string_view name;
        bool empty = false;
        if (!StartTag(name, empty))
            return false;
        if (empty)
            return true;
        open.push_back(name);
        while (!open.empty()) {
            Skip(kTextBit);
            if (End())
                return Fail(i_, "an element is not closed by its end tag");
            const char32_t c = At();
            // Plain text, most of what lies between a document's tags, with no further test.
            if (c != '<' && c != '&' && c != ']' && ((c >= 0x20 && c < 0xD800) || c == 0x9 || c == 0xA || c == 0xD)) {
                // The characters let in here are one unit long, so a single step is right;
                // surrogate pairs and the characters from 0xE000 up go on to Char.
                ++i_;
                continue;
            }
            // Must come before the test for "<!" below, which would refuse a comment as unknown
            // markup.
            bool found = false;
            if (!CommentOrPi(found))
                return false;
            if (found)
                continue;
            if (c == '<') {
                if (Starts(u"</")) {
                    i_ += 2;
                    const size_t at = i_;
                    if (!Name(&name))
                        return false;
                    // Only the innermost open element may be closed: a "b" opened inside "a" must
                    // end before "a" does. The loop's condition guarantees that back() exists.
                    if (name != open.back())
                        return Fail(at, "the end tag does not match the start tag");
                    Blanks();
                    if (!Take(u">"))
                        return Fail(i_, "the end tag is not closed by \">\" here");
                    open.pop_back();
                } else if (Starts(u"<![CDATA[")) {
                    const size_t from = i_;
                    i_ += 9;
                    // Inside the section "<" and "&" are plain characters. The end is tried at
                    // each character, so "]]]>" gives one "]" of content and then the end.
                    while (!Take(u"]]>")) {
                        if (End())
                            return Fail(from, "the CDATA section is not closed");
                        if (!Char("a character that XML does not allow"))
                            return false;
                    }
                } else if (Starts(u"<!")) {
                    return Fail(i_, "markup that XML does not know");
                } else {
                    if (!StartTag(name, empty))
                        return false;
                    if (!empty)
                        open.push_back(name);
                }
            } else if (c == '&') {
                if (!Reference())
                    return false;
            } else if (Starts(u"]]>")) {
                // A "]" that does not begin "]]>" is ordinary text and goes to Char.
                return Fail(i_, "\"]]>\" in text");
            } else if (!Char("a character that XML does not allow")) {
                return false;
            }
        }
        return true;
    }

    // At this many names the pairwise way costs at most 16 * 15 / 2 = 120 comparisons.
    static constexpr size_t kFewNames = 16;

    // Not owned: the text must outlive the checker, and the views in names_ and in Element's list
    // point into it too.
    std::u16string_view s_;
    size_t i_ = 0;
    // Place of the break, kept apart from the cursor because Fail often points back to where an
    // unclosed construct began.
    size_t at_ = 0;
    std::string what_;
    std::vector<std::pair<std::u16string_view, size_t>> names_;
};

} // namespace

// `where` may be null and is written only when the check fails, so on success it keeps its old
// content. The place counts UTF-16 units from the start of `text`, a byte-order mark included.
bool CheckXmlWellFormed(std::u16string_view text, XmlBreak* where)
{
    Checker checker(text);
    if (checker.Document())
        return true;
    if (where)
        *where = checker.Where();
    return false;
}

} // namespace tarnex
