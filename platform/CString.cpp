/*
 * Does the text type's case mapping, slicing, searching and in-place editing on a single
 * std::u16string. Int indexes and counts are clamped or rejected before the cast to size_t, since
 * a negative one would become huge. Slicing returns new strings, with Left and Right going through
 * Mid, while the Make and Trim methods change the string itself and return it for chaining.
 * Position searches turn npos into -1. Case changes and case-blind comparison share the two
 * character maps at the top.
 */
#include "platform/CString.h"

#include "platform/TextEncoding.h"

#include <algorithm>

namespace tarnex {

// Maps one code unit to one code unit, so the length of a string cannot change. The German sharp s
// (0xDF), whose usual capital form is two letters, comes back as it is, and so do surrogates.
char16_t ToUpperChar(char16_t c)
{
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 32);
    if (c < 0x80)
        return c;
    // 0xF7 is the division sign, sitting among the letters; ToLowerChar skips the multiplication
    // sign 0xD7 in the same way.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 32);
    // This capital lies outside Latin-1; subtracting 32 would give 0xDF, a different letter.
    if (c == 0xFF)
        return 0x178;
    // The codes left out have no case partner next to them: dotless i (0x131) would otherwise
    // become 0x130, the dotted capital I.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs: even upper, odd lower, except 0x139..0x148 and 0x179..0x17E.
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x101 is odd in an even-upper stretch and gives 0x100; 0x13A is even in an odd-upper
        // stretch and gives 0x139.
        if (oddUpper ? (c % 2 == 0) : (c % 2 == 1))
            return static_cast<char16_t>(c - 1);
        return c;
    }
    // Final sigma (0x3C2) is left alone because 32 below it lies 0x3A2, which is no character.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 32);
    // These Cyrillic letters sit 80 above their capitals, not 32: 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    return c;
}

char16_t ToLowerChar(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c < 0x80)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char16_t>(c + 32);
    // Must come before the range test below, which would take the even 0x178 for the capital of a
    // pair and return 0x179.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0))
            return static_cast<char16_t>(c + 1);
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    return c;
}

} // namespace tarnex

namespace {

// Only ASCII white space counts, so the plain Trim methods keep a no-break space (0xA0).
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

} // namespace

CString::CString(const char16_t* text, int length)
{
    // The length decides where the text ends, so zero characters inside it are kept.
    if (text && length > 0)
        s_.assign(text, static_cast<size_t>(length));
}

CString::CString(const char* utf8) : s_(tarnex::Utf8ToUtf16(utf8 ? utf8 : "")) {}

CString::CString(std::string_view utf8) : s_(tarnex::Utf8ToUtf16(utf8)) {}

CString::CString(char16_t ch, int repeat)
{
    if (repeat > 0)
        s_.assign(static_cast<size_t>(repeat), ch);
}

std::string CString::ToUtf8() const { return tarnex::Utf16ToUtf8(s_); }

char16_t CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        return 0;
    return s_[static_cast<size_t>(index)];
}

void CString::SetAt(int index, char16_t ch)
{
    if (index >= 0 && index < GetLength())
        s_[static_cast<size_t>(index)] = ch;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    // The start is clamped first because the room left for the count depends on it. On "hello",
    // Mid(3, 10) gives "lo"; Mid(-1, 2) starts at 0 and still takes two characters, "he".
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(const CString& chars) const
{
    // When no other character is found n is npos, and substr then takes the whole string.
    size_t n = s_.find_first_not_of(chars.s_);
    return CString(s_.substr(0, n));
}

CString CString::SpanExcluding(const CString& chars) const
{
    size_t n = s_.find_first_of(chars.s_);
    return CString(s_.substr(0, n));
}

// Call it in a loop with `start` at 0 and stop when it becomes -1, not when it reaches the length.
// On "a,,b" with ",", the calls give "a" (start 2), "b" (start 4), then an empty string with start
// -1. Runs of delimiters are skipped, so no empty token comes out between them.
CString CString::Tokenize(const CString& delimiters, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return {};
    }
    size_t from = s_.find_first_not_of(delimiters.s_, static_cast<size_t>(start));
    if (from == std::u16string::npos) {
        start = -1;
        return {};
    }
    size_t to = s_.find_first_of(delimiters.s_, from);
    if (to == std::u16string::npos)
        to = s_.size();
    // Steps over the delimiter that ended the token, but not past the end when the token was the
    // last.
    start = static_cast<int>(std::min(to + 1, s_.size()));
    return CString(s_.substr(from, to - from));
}

int CString::Find(char16_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = s_.find(ch, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const CString& sub, int start) const
{
    // Unlike the single-character search, a start equal to the length is allowed, so an empty
    // `sub` is found there.
    if (start < 0 || start > GetLength())
        return -1;
    size_t p = s_.find(sub.s_, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t ch) const
{
    size_t p = s_.rfind(ch);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const CString& chars) const
{
    size_t p = s_.find_first_of(chars.s_);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char16_t from, char16_t to)
{
    int n = 0;
    for (char16_t& c : s_)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int CString::Replace(const CString& from, const CString& to)
{
    // An empty string matches at every position, so the loop below would not end.
    if (from.IsEmpty())
        return 0;
    int n = 0;
    size_t p = 0;
    while ((p = s_.find(from.s_, p)) != std::u16string::npos) {
        s_.replace(p, from.s_.size(), to.s_);
        // The search resumes after the inserted text, so replacing "a" with "aa" ends and new text
        // is not replaced again.
        p += to.s_.size();
        ++n;
    }
    return n;
}

int CString::Remove(char16_t ch)
{
    const size_t before = s_.size();
    // std::remove only moves the kept characters forward; erase then cuts off the leftover tail.
    s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char16_t ch) { return Insert(index, CString(ch)); }

// GCC 12 at -O3 reports -Wrestrict inside std::basic_string::insert inlined here, for sizes no string
// can have (its bug 105329); the copy is the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
int CString::Insert(int index, const CString& text)
{
    index = Clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), text.s_);
    return GetLength();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

int CString::Delete(int index, int count)
{
    if (index < 0)
        index = 0;
    // A negative index has become 0 with the count unchanged, so Delete(-2, 3) on "abcdef" leaves
    // "def". Comparing the count with the room left avoids adding it to the index, which could
    // overflow.
    if (index < GetLength() && count > 0)
        s_.erase(static_cast<size_t>(index), static_cast<size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::MakeUpper()
{
    for (char16_t& c : s_)
        c = tarnex::ToUpperChar(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char16_t& c : s_)
        c = tarnex::ToLowerChar(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(s_.begin(), s_.end());
    return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < s_.size() && IsSpace(s_[n]))
        ++n;
    s_.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    while (!s_.empty() && IsSpace(s_.back()))
        s_.pop_back();
    return *this;
}

CString& CString::Trim(const CString& chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft(const CString& chars)
{
    size_t n = s_.find_first_not_of(chars.s_);
    // npos means that each character is in `chars`, or that the string is empty, and everything
    // goes.
    s_.erase(0, n == std::u16string::npos ? s_.size() : n);
    return *this;
}

CString& CString::TrimRight(const CString& chars)
{
    size_t n = s_.find_last_not_of(chars.s_);
    s_.erase(n == std::u16string::npos ? 0 : n + 1);
    return *this;
}

int CString::Compare(const CString& other) const
{
    const int c = s_.compare(other.s_);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const CString& other) const
{
    // The first differing pair after lower-casing decides; if the shared length matches, the
    // shorter string sorts first, so "AB" comes before "abc".
    const size_t n = std::min(s_.size(), other.s_.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t a = tarnex::ToLowerChar(s_[i]);
        const char16_t b = tarnex::ToLowerChar(other.s_[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (s_.size() == other.s_.size())
        return 0;
    return s_.size() < other.s_.size() ? -1 : 1;
}

std::ostream& operator<<(std::ostream& out, const CString& s) { return out << s.ToUtf8(); }
