#pragma once

// The replaceable message table: the texts that message inquiries return, that a caller or a
// message file may reword, and from which the run takes its progress texts.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/nestTextFormat.h"

namespace zorafit {

class nestMessageTable {
public:
    // Longest text a row keeps, without the end mark.
    static constexpr std::size_t textLimit = 255;

    struct row {
        int number = 0;
        std::string argumentFormat;
        std::string text;
        int type = 0;
        // The text's conversions, parsed whenever the text is set: the run formats some texts
        // for every copy it stores.
        std::vector<nestConversion> conversions;
        bool parsed = false;
    };

    nestMessageTable();

    // 1 with the row's text and type, 0 when the table has no row of the number (outputs untouched).
    int lookup(int number, int* type, std::string* text) const;

    // Replaces a row's text and type: 1 done; 0 when there is no such row, the text is longer than
    // 256 characters or it takes other arguments than the row's (the old text then stays).
    int set(int number, int type, std::string_view text);

    // The row's text filled with the arguments; the unknown-message text for a missing row.
    std::string format(int number, std::span<const nestArg> args) const;

    const row* find(int number) const;

private:
    static void parseText(row& r);

    std::vector<row> rows_;
    // The rows' numbers in ascending order with their places, the first of equal numbers first.
    std::vector<std::pair<int, std::size_t>> index_;
};

} // namespace zorafit
