#pragma once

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
