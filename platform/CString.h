/*
 * Holds text as one std::u16string and converts at the edges: narrow text becomes UTF-16 on the
 * way in and UTF-8 again through ToUtf8 and stream output. Constructors are implicit, so literals
 * and single characters can be passed where a CString is expected. The formatting templates pack
 * their arguments into an array for FormatPrintf. Equality, ordering and hashing work on exact
 * code units and agree with each other, so strings can be keys in ordered and hashed containers.
 */
#pragma once

#include "platform/Printf.h"

#include <compare>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

// The program's text type: UTF-16, like the wide strings of its files. Indexes and lengths count
// UTF-16 code units. Narrow text given to it is UTF-8.
class CString {
public:
    CString() = default;
    // A null pointer gives an empty string; std::u16string itself must not be built from null.
    CString(const char16_t* text) : s_(text ? text : u"") {}
    CString(const char16_t* text, int length);
    CString(std::u16string text) : s_(std::move(text)) {}
    CString(std::u16string_view text) : s_(text) {}
    CString(const char* utf8);
    CString(const std::string& utf8) : CString(std::string_view(utf8)) {}
    CString(std::string_view utf8);
    CString(char16_t ch, int repeat = 1);

    static CString FromUtf8(std::string_view utf8) { return CString(utf8); }
    std::string ToUtf8() const;
    // What Str, View and c_str return refers to this string's own storage: copy it if it must
    // outlive the string or a change to it.
    const std::u16string& Str() const { return s_; }
    std::u16string_view View() const { return s_; }
    const char16_t* c_str() const { return s_.c_str(); }

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char16_t GetAt(int index) const;
    void SetAt(int index, char16_t ch);
    // Returns a copy, so characters are written through SetAt. An index outside the string gives
    // 0, which looks the same as a stored zero character.
    char16_t operator[](int index) const { return GetAt(index); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const CString& chars) const;
    CString SpanExcluding(const CString& chars) const;
    // Next token after `start` separated by any of `delimiters`; `start` becomes -1 at the end.
    CString Tokenize(const CString& delimiters, int& start) const;

    int Find(char16_t ch, int start = 0) const;
    int Find(const CString& sub, int start = 0) const;
    int ReverseFind(char16_t ch) const;
    int FindOneOf(const CString& chars) const;

    int Replace(char16_t from, char16_t to);
    int Replace(const CString& from, const CString& to);
    int Remove(char16_t ch);
    int Insert(int index, char16_t ch);
    int Insert(int index, const CString& text);
    int Delete(int index, int count = 1);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& TrimLeft();
    CString& TrimRight();
    CString& Trim(const CString& chars);
    CString& TrimLeft(const CString& chars);
    CString& TrimRight(const CString& chars);

    int Compare(const CString& other) const;
    int CompareNoCase(const CString& other) const;
    // Strings equal here may still differ under operator== and hash differently.
    bool EqualsNoCase(const CString& other) const { return CompareNoCase(other) == 0; }

    // printf-style, with typed arguments (see platform/Printf.h).
    template <class... Args> void Format(const CString& format, const Args&... args)
    {
        // The extra last element keeps the array from having zero length when there are no
        // arguments; the span below counts only the real ones.
        const tarnex::FormatArg list[] = {tarnex::FormatArg(args)..., tarnex::FormatArg(0)};
        // s_ is assigned only after FormatPrintf returns, so this string may itself be the format
        // or an argument, although string arguments are passed as views.
        s_ = tarnex::FormatPrintf(format.s_, std::span<const tarnex::FormatArg>(list, sizeof...(Args)));
    }
    template <class... Args> static CString Formatted(const CString& format, const Args&... args)
    {
        CString s;
        s.Format(format, args...);
        return s;
    }

    CString& operator+=(const CString& other)
    {
        s_ += other.s_;
        return *this;
    }
    CString& operator+=(char16_t ch)
    {
        s_ += ch;
        return *this;
    }
    // Takes `a` by value, so in a chain such as x + y + z the temporary from the first sum is
    // moved along and extended rather than copied.
    friend CString operator+(CString a, const CString& b)
    {
        a += b;
        return a;
    }
    friend CString operator+(CString a, char16_t ch)
    {
        a += ch;
        return a;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.s_ <=> b.s_; }
    // Converts for formatting arguments.
    operator tarnex::FormatArg() const { return tarnex::FormatArg(std::u16string_view(s_)); }

private:
    std::u16string s_;
};

std::ostream& operator<<(std::ostream& out, const CString& s);

namespace tarnex {
// Simple case mapping of one code unit (ASCII, Latin-1, Latin Extended-A, Greek, Cyrillic).
char16_t ToUpperChar(char16_t ch);
char16_t ToLowerChar(char16_t ch);
} // namespace tarnex

template <> struct std::hash<CString> {
    // Hashes the same characters that operator== compares, as hashed containers require; keys
    // differing only in case stay separate.
    size_t operator()(const CString& s) const noexcept { return std::hash<std::u16string>()(s.Str()); }
};
