/*
 * Builds one table of message texts from the catalogue and a list of own wordings, then serves
 * look-ups, rewording and formatting from it. The constructor fills the rows, parses each text and
 * sorts an index of number and position pairs. Since no row is added or moved afterwards, those
 * positions stay valid for find, which lookup and format both use. A rewording changes a row in
 * place and parses it again, so the stored conversions match the stored text.
 */
#include "engine/base/nestMessageTable.h"

#include "engine/base/nestMessageCatalogue.h"

#include <algorithm>

namespace zorafit {

namespace {

// Catalogue messages that are not offered for inquiry or replacement.
bool leftOut(int number)
{
    // Only catalogue entries pass through this test; ownTexts rows are added without it. The last
    // condition is strict: 8008 stays in the table and 8009 is dropped.
    return number == 303 || (number >= 644 && number <= 649) || (number >= 1023 && number <= 1025) || number == 1030 ||
           number == 1031 || number == 1034 || number == 1035 || number == 7010 || number > 8008;
}

struct ownText {
    int number;
    std::string_view text;
};

// Rows whose wording differs from the catalogue, and the rows the catalogue does not have.
constexpr ownText ownTexts[] = {
    {42, "Local area point %lf %lf is outside sheet bound"},
    {1027, "Specify the path for DXF file output."},
    {1032, "Specify the path for SCR file output."},
    {7005, "Invalid state. Can not add informatio nested parts."},
    {735, "Sheet : %s. No part could be nested."},
    {2001, "File : %s, Line : %d, Expr : %s. Internal error."},
    {6001, "Sheet : '%s', Instance : %d. Fitting 1 copy of part '%s'"},
    {6002, "Sheet : '%s', Instance : %d. Fitting %d copies of part '%s'"},
    {6003, "SHEET : \"%s\", INSTANCE : %d"},
    {6004, "Sheet : '%s', Instance : %d. Nest size : %lf X %lf"},
    {6005, "Part : '%s'. Analysing the part."},
    {6006, "Part : '%s'. Orientation : %5.2lf Degrees."},
    {6007, "Cluster : '%s'. Analysing the cluster."},
    {6008, "Part : '%s'. Analysing for grid."},
    {6009, "Trying for master plate."},
    {6010, "Clearing the trial layout."},
    {6012, "Part : '%s'. Reading the preprocessed data."},
    {6013, "Part : '%s'. Writing the preprocessed data."},
};

} // namespace

nestMessageTable::nestMessageTable()
{
    for (const nestCatalogueEntry& entry : nestMessageCatalogue()) {
        if (leftOut(entry.number)) continue;
        rows_.push_back({entry.number, nestArgumentFormat(entry.text), std::string(entry.text), 0, {}, false});
    }
    // Runs after the catalogue so that an own wording replaces the catalogue's text and argument
    // format. A number not found gets a new row at the end, so rows_ need not be in ascending
    // order.
    for (const ownText& own : ownTexts) {
        auto it = std::find_if(rows_.begin(), rows_.end(), [&](const row& r) { return r.number == own.number; });
        // The iterator returned by insert has to be taken over, because growing the vector can
        // invalidate the old one.
        if (it == rows_.end()) it = rows_.insert(rows_.end(), row{own.number, {}, {}, 0, {}, false});
        it->text = own.text;
        it->argumentFormat = nestArgumentFormat(own.text);
    }
    index_.reserve(rows_.size());
    // Parsing and indexing wait until both sources are merged: a replaced text is parsed once, and
    // the stored positions are final.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        parseText(rows_[i]);
        index_.emplace_back(rows_[i].number, i);
    }
    // Pairs sort by number and then by position, so of equal numbers the earliest row comes first.
    // That is the row find returns and the one set changes.
    std::sort(index_.begin(), index_.end());
}

void nestMessageTable::parseText(row& r) { r.parsed = nestParseConversions(r.text, r.conversions); }

const nestMessageTable::row* nestMessageTable::find(int number) const
{
    // The comparison looks at the number alone. It stops at the first entry not below the number,
    // which may be a larger one or the end, hence the check that follows.
    auto it = std::lower_bound(index_.begin(), index_.end(), number,
                               [](const std::pair<int, std::size_t>& e, int n) { return e.first < n; });
    return it == index_.end() || it->first != number ? nullptr : &rows_[it->second];
}

int nestMessageTable::lookup(int number, int* type, std::string* text) const
{
    const row* r = find(number);
    if (!r) return 0;
    if (type) *type = r->type;
    if (text) *text = r->text;
    return 1;
}

int nestMessageTable::set(int number, int type, std::string_view text)
{
    auto it = std::find_if(rows_.begin(), rows_.end(), [&](const row& r) { return r.number == number; });
    // A text of 256 characters is still accepted, but the next line keeps its first 255; 257
    // characters are refused.
    if (it == rows_.end() || text.size() > textLimit + 1) return 0;
    std::string_view kept = text.substr(0, textLimit);
    // The check uses the argument format fixed at construction, which set leaves alone, so
    // repeated rewordings are all measured against the same arguments. It runs before any change
    // to the row, so a refusal leaves text and type as they were.
    if (!nestTextFitsArguments(kept, it->argumentFormat)) return 0;
    it->text = kept;
    parseText(*it);
    it->type = type;
    return 1;
}

std::string nestMessageTable::format(int number, std::span<const nestArg> args) const
{
    const row* r = find(number);
    if (!r) return nestFormatText(nestUnknownMessageText, args, textLimit);
    return nestFormatParsed(r->text, r->parsed, r->conversions, args, textLimit);
}

} // namespace zorafit
