#pragma once

#include "platform/CString.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <string_view>

// The words and lines of the part and sheet lists read from text files.
namespace tarnex::nestui {

inline bool IsListBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The next blank-separated word from `at`, which moves past it; empty at the end of the line.
inline std::string_view NextListWord(std::string_view line, size_t& at)
{
    while (at < line.size() && IsListBlank(line[at]))
        ++at;
    const size_t start = at;
    while (at < line.size() && !IsListBlank(line[at]))
        ++at;
    return line.substr(start, at - start);
}

// The longest word a list line may hold, and the longest quoted name kept (a longer one is cut).
inline constexpr size_t kMaxListWord = 255;
inline constexpr size_t kMaxQuotedListName = 254;

// The name that leads a list line: in double quotes when it holds blanks, else the first word;
// `at` moves past it. False when the quote is not closed or the word is too long.
inline bool ReadListName(std::string_view line, size_t& at, std::string_view& name)
{
    while (at < line.size() && IsListBlank(line[at]))
        ++at;
    if (at < line.size() && line[at] == '"') {
        const size_t close = line.find('"', at + 1);
        if (close == std::string_view::npos)
            return false;
        name = line.substr(at + 1, std::min(close - at - 1, kMaxQuotedListName));
        at = close + 1;
        return true;
    }
    name = NextListWord(line, at);
    return name.size() <= kMaxListWord;
}

// A list's text as UTF-8 where it is valid, else as Windows-1252 (lists written by older programs).
inline CString DecodeListText(std::string_view bytes)
{
    return CString(IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : DecodeWindows1252(bytes));
}

// Each line that is not blank, without its line end, until `f` answers false; false then.
template <class F> bool EachListLine(std::string_view text, F f)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        bool blank = true;
        for (char c : line)
            blank = blank && IsListBlank(c);
        if (!blank && !f(line))
            return false;
    }
    return true;
}

} // namespace tarnex::nestui
