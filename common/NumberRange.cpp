#include "common/NumberRange.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace tarnex {

bool SpellsNonFinite(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::string word;
    for (; i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) && word.size() < 9; ++i)
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return word == "nan" || word == "inf" || word == "infinity";
}

namespace {

// A whole number as one; any other in seven digits: a float field's value without the digits its widening to double makes up.
std::string Short(double v)
{
    char text[32];
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        const auto r = std::to_chars(text, text + sizeof text, static_cast<long long>(v));
        return std::string(text, r.ptr);
    }
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 7);
    return std::string(text, r.ptr);
}

} // namespace

std::string OutOfRangeText(const char* name, double value, double low, double high)
{
    return std::string(name) + " = " + Short(value) + " is outside " + Short(low) + " to " + Short(high);
}

} // namespace tarnex
