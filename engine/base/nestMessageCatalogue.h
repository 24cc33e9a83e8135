#pragma once

// The engine's fixed message catalogue: the text of every numbered engine message.

#include <span>
#include <string>
#include <string_view>

namespace zorafit {

struct nestCatalogueEntry {
    int number;
    std::string_view text;
};

// One catalogue lookup: the number, its text format and the argument format the text takes.
struct nestMessageEntry {
    int number = 0;
    std::string_view text;
    std::string argumentFormat;
};

// Text of a number the catalogue does not hold.
inline constexpr std::string_view nestUnknownMessageText = "Error type is unknown";

// Every entry, in number order.
std::span<const nestCatalogueEntry> nestMessageCatalogue();

// The entry of the number; a number without an entry gives nestUnknownMessageText and no arguments.
nestMessageEntry nestMessageFormat(int number);

} // namespace zorafit
