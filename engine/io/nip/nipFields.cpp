#include "engine/io/nip/nipFields.h"

#include <charconv>
#include <cmath>

#include "engine/io/text/ioNumber.h"

namespace zorafit {

bool nipKeyMatches(nipKeyTest test, std::string_view key, std::string_view word)
{
    switch (test) {
    case nipKeyTest::contains:
        return key.find(word) != std::string_view::npos;
    case nipKeyTest::equals:
        return key == word;
    case nipKeyTest::begins:
        return key.substr(0, word.size()) == word;
    }
    return false;
}

int nipLeadingInt(const std::string& text)
{
    int value = 0;
    return ioParseInt(text, value) ? value : 0;
}

double nipLeadingReal(const std::string& text)
{
    double value = 0;
    // A number beyond the range of a double reads as infinite, which no option can use and whose
    // written form ("inf") is no number to read back: it counts as no number, as text does.
    return ioParseDouble(text, value) && std::isfinite(value) ? value : 0.0;
}

std::string nipEntryValue(const Node& child)
{
    const auto* entry = dynamic_cast<const Attribute*>(&child);
    return entry ? entry->value() : std::string();
}

bool nipIsGroup(const Node& child) { return child.children() && child.children()->count() > 0; }

void nipAngleList::append(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        if (count < limit) angles[count++] = nipLeadingReal(std::string(text.substr(start, end - start)));
        else cut = true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
}

std::string nipRealText(double value)
{
    // As %g writes it, with six digits when they hold the value exactly and more only when needed.
    char buffer[40];
    for (int digits = 6;; ++digits) {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits).ptr;
        double back = 0;
        std::from_chars(buffer, end, back);
        if (back == value || digits >= 17) return std::string(buffer, end);
    }
}

} // namespace zorafit
