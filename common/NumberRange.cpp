#include "common/NumberRange.h"

#include <cctype>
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

} // namespace tarnex
