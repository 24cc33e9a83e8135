#include "engine/placement/grid/gridPattern.h"

#include <algorithm>
#include <cmath>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

cellMapPtr fullRectangle(int rows, int columns)
{
    return cmapCreate(rows, columns, cmapCompactPageSize, cmapCompactRectCapacity);
}

// Uses the first record and the first later one lying a quarter turn further on; an angle of 300
// looks for 30. One entry comes out when there is no such record. If a map cannot be created the
// result is false, and entries already added stay in the output.
bool makeRectangles(const std::vector<placeEntry>& records, int startRow, rectangleOrientations& out)
{
    if (records.empty()) return false;
    const double first = records.front().header.angle;
    double turned = first + 90.0;
    if (turned > 360.0) turned -= 360.0;
    std::vector<int> picked{0};
    for (int i = 1; i < static_cast<int>(records.size()); ++i)
        if (std::fabs(records[static_cast<std::size_t>(i)].header.angle - turned) <= 1e-6) {
            picked.push_back(i);
            break;
        }
    for (int i : picked) {
        const placeEntry& record = records[static_cast<std::size_t>(i)];
        cellMapPtr map = fullRectangle(record.cmap().rows, record.cmap().columns);
        if (!map) return false;
        placeEntry e;
        angularCmapCopyHeader(record.header, e.header);
        // The entry only borrows the map; ownership goes to the output's map list below, so that
        // list must live as long as the entries.
        e.map = map.get();
        e.rowOrder = record.rowOrder;
        e.startRow = static_cast<std::uint16_t>(std::max(startRow, 1));
        out.entries.push_back(std::move(e));
        out.source.push_back(i);
        out.maps.push_back(std::move(map));
    }
    return true;
}

// Joins copies on one row into a strip, so that overlapping or touching copies are marked in a
// single call. With copies 4 columns wide, a strip covering 1 to 4 accepts column 5, but column 6
// would leave a gap and starts a new strip. The current strip stays pending until flush writes it;
// false means that writing the previous strip failed.
bool stampRun::add(int row, int column)
{
    if (open_ && row == row_ && column >= first_ && column <= last_ + columns_) {
        last_ = std::max(last_, column);
        return true;
    }
    if (!flush()) return false;
    open_ = true;
    row_ = row;
    first_ = last_ = column;
    return true;
}

bool stampRun::flush()
{
    if (!open_) return true;
    // Closed before marking, so a second flush does nothing, even after a failed one.
    open_ = false;
    // Clipped at the far edges of the map: 5 rows from row 98 of 100 leave 3. A strip wholly
    // beyond them counts as success.
    const int rows = std::min(rows_, work_.rows - row_ + 1);
    const int columns = std::min(last_ - first_ + columns_, work_.columns - first_ + 1);
    if (rows < 1 || columns < 1) return true;
    return cmapMarkRectangle(work_, row_, first_, rows, columns) == 1;
}

bool fitsAt(const cellMap& sheet, const cellMap& part, const std::uint16_t* rowOrder, int row, int column, int lastRow,
            int lastColumn)
{
    if (row < 1 || column < 1 || row + part.rows - 1 > std::min<int>(sheet.rows, lastRow) ||
        column + part.columns - 1 > lastColumn)
        return false;
    for (int position = 0; position < part.rows; ++position) {
        // The order holds row numbers from 1 and, as long as it names every row, affects only how
        // soon a misfit is found.
        const int m = rowOrder ? rowOrder[position] : position + 1;
        const cellMapRow& partRow = part.row(m - 1);
        const cellMapRow& sheetRow = sheet.row(row + m - 2);
        // A quick rejection: a part run longer than the longest sheet run cannot lie inside any of
        // them.
        if (partRow.longestRun > sheetRow.longestRun) return false;
        int k = 0; // the sheet runs are in column order, and so are the part's
        for (int p = 0; p < partRow.runCount; ++p) {
            // A part run must lie within a single sheet run. Part columns 3 to 5 placed at column
            // 10 cover 12 to 14; sheet runs 1 to 13 and 15 to 20 both fail. Sheet runs passed over
            // end too early for later part runs too, so k never goes back.
            const int first = column + partRow.runs[p].first - 1, last = first + partRow.runs[p].length - 1;
            while (k < sheetRow.runCount && sheetRow.runs[k].first + sheetRow.runs[k].length - 1 < last) ++k;
            if (k == sheetRow.runCount || sheetRow.runs[k].first > first) return false;
        }
    }
    return true;
}

// Intersects the rows' runs: 3 to 20 and 5 to 18 leave 5 to 18. A row with no run or several gives
// the default value, even if one of its runs would be wide enough.
clearColumns clearColumnsOf(const cellMap& sheet, int row, int rows)
{
    clearColumns clear;
    if (row < 1 || row + rows - 1 > sheet.rows) return clear;
    clear.last = sheet.columns;
    for (int r = row; r < row + rows && clear.first <= clear.last; ++r) {
        const cellMapRow& sheetRow = sheet.row(r - 1);
        if (sheetRow.runCount != 1) return clearColumns{};
        clear.first = std::max<int>(clear.first, sheetRow.runs[0].first);
        clear.last = std::min<int>(clear.last, sheetRow.runs[0].first + sheetRow.runs[0].length - 1);
    }
    return clear;
}

int gridFewRowsCount(const placeSheetResult& result, const partToBeNested& part, int rows, int placed)
{
    if (result.parts.empty() || part.stillToNest - placed < 2) return 0;
    // A fifth of the rows, cut down: 16 rows give 3, and 3 rows give 0.
    return static_cast<int>(std::trunc((rows + 1) * 0.2));
}

// The old weight and hook are read in the initialisers, before the body overwrites them. The row
// count is set as well, but the destructor does not put it back.
gridFewRowsRefinement::gridFewRowsRefinement(placeParams& params, int count)
    : params_(params), weight_(params.fewRowsAboveWeight), hook_(runHooksCurrent().slots[runHookFewRowsAbove])
{
    setHook(runHookRoutine::fewRowsAboveSearch);
    params.fewRowsAboveWeight = 0.5;
    params.fewRowsAbove = count;
}

gridFewRowsRefinement::~gridFewRowsRefinement()
{
    params_.fewRowsAboveWeight = weight_;
    setHook(hook_);
}

void gridFewRowsRefinement::setHook(runHookRoutine routine)
{
    if (runHooksCurrent().slots[runHookFewRowsAbove] == routine) return;
    // The table is installed as a whole, so a copy is changed in one slot to keep the other hooks
    // as they are.
    runHookTable table = runHooksCurrent();
    table.slots[runHookFewRowsAbove] = routine;
    runHooksInstall(table);
}

} // namespace zorafit
