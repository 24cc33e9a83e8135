#include "engine/io/nip/nipFields.h"

#include <charconv>

#include "engine/io/text/ioNumber.h"

namespace zorafit {

bool nipKeyMatches(nipKeyTest test, std::string_view key, std::string_view word)
{
    switch (test) {
    case nipKeyTest::contains:
        return key.find(word) != std::string_view::npos;
    case nipKeyTest::equals:
        return key == word;
    case nipKeyTest::begins17:
        return key.substr(0, 17) == word.substr(0, 17);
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
    return ioParseDouble(text, value) ? value : 0.0;
}

std::string nipEntryValue(const Node& child)
{
    const auto* entry = dynamic_cast<const Attribute*>(&child);
    return entry ? entry->value() : std::string();
}

bool nipIsGroup(const Node& child) { return child.children() && child.children()->count() > 0; }

std::string nipRealText(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

} // namespace zorafit
