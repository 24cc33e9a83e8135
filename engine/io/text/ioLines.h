#pragma once

// Lines of a text held in memory, each at most a fixed number of characters as a C line buffer
// of that size would take them: a longer line comes in pieces, and nothing is ever overrun.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace zorafit {

class ioLines {
public:
    ioLines(std::string_view text, std::size_t limit) : text_(text), limit_(limit) {}

    // The next line without its line feed and carriage return; none at the end.
    std::optional<std::string_view> next()
    {
        if (pos_ >= text_.size()) return std::nullopt;
        const std::size_t end = text_.find('\n', pos_);
        std::size_t take = end == std::string_view::npos ? text_.size() - pos_ : end - pos_ + 1;
        if (take > limit_) take = limit_;
        std::string_view line = text_.substr(pos_, take);
        pos_ += take;
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++count_;
        return line;
    }
    int count() const { return count_; }
    bool atEnd() const { return pos_ >= text_.size(); }
    // Lines not yet read (each piece of a long line counts once it is read).
    std::size_t linesLeft() const
    {
        std::size_t n = 0;
        for (std::size_t i = pos_; i < text_.size(); ++i)
            if (text_[i] == '\n') ++n;
        return n + (pos_ < text_.size() && text_.back() != '\n' ? 1 : 0);
    }

private:
    std::string_view text_;
    std::size_t limit_;
    std::size_t pos_ = 0;
    int count_ = 0;
};

// A whole file as text; none when it can't be opened.
inline std::optional<std::string> ioReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace zorafit
