#include "engine/io/nip/nipFields.h"

#include <cctype>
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

namespace {

nipBadNumber& firstBadNumber()
{
    static nipBadNumber first;
    return first;
}

bool spellsNonFinite(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::string word;
    for (; i < text.size() && word.size() < 9 && std::isalpha(static_cast<unsigned char>(text[i])); ++i)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return word == "nan" || word == "inf" || word == "infinity";
}

bool pieceDamaged(std::string_view text, bool integer)
{
    if (spellsNonFinite(text)) return true;
    if (integer) {
        // Digits that ioParseInt refuses are a number beyond the int range.
        std::size_t i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        int v = 0;
        return i < text.size() && text[i] >= '0' && text[i] <= '9' && ioParseInt(text, v) == 0;
    }
    double v = 0;
    return ioParseDouble(text, v) != 0 && !std::isfinite(v);
}

} // namespace

const nipBadNumber& nipFirstBadNumber() { return firstBadNumber(); }

void nipClearBadNumber() { firstBadNumber() = nipBadNumber(); }

bool nipNumberDamaged(std::string_view text, bool integer)
{
    // A list of angles is damaged when any of its pieces is.
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (pieceDamaged(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start),
                         integer))
            return true;
        if (comma == std::string_view::npos || integer) return false;
        start = comma + 1;
    }
}

void nipNoteBadNumber(std::string_view key, const std::string& value)
{
    if (!firstBadNumber().key.empty()) return;
    firstBadNumber().key = std::string(key);
    firstBadNumber().value = value.size() > 40 ? value.substr(0, 40) + "..." : value;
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
