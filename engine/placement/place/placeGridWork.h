#pragma once

// What the grid fit's routines share: the rectangle orientations of a first copy's search, the
// grid working map of the sheet (its free cells less every pattern's rectangles) and the stamps
// marked into it, and the test of one pattern position.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/runHookTable.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// A full rectangle of the given rows and columns.
cellMapPtr fullRectangle(int rows, int columns);

// The search orientations: the part's first record and the first later one a quarter turn on,
// each with its map replaced by its full rectangle.
struct rectangleOrientations {
    std::vector<placeEntry> entries;
    std::vector<int> source; // the record each was made from
    std::vector<cellMapPtr> maps;
};

// False when a map could not be made.
bool makeRectangles(const std::vector<placeEntry>& records, int startRow, rectangleOrientations& out);

// The rectangles of the stored copies, one cell larger each way, marked into the grid working map
// so that no later cycle starts inside the pattern. Copies side by side in one sheet row are
// marked as one rectangle over all of them: the same cells at a fraction of the marks.
class stampRun {
public:
    stampRun(cellMap& work, const cellMap& part) : work_(work), rows_(part.rows + 1), columns_(part.columns + 1) {}

    bool add(int row, int column);
    // Marks the run in hand, clipped to the map at its far sides.
    bool flush();

private:
    cellMap& work_;
    int rows_, columns_;
    bool open_ = false;
    int row_ = 0, first_ = 0, last_ = 0;
};

// Whether the part's true shape fits with its first cell at (row, column), entirely inside the
// sheet's rows up to lastRow and its columns up to lastColumn: each run of each part row lies in
// one free run of its sheet row. The pattern asks only this, where a search would also look for
// the next column that fits.
bool fitsAt(const cellMap& sheet, const cellMap& part, const std::uint16_t* rowOrder, int row, int column, int lastRow,
            int lastColumn);
// The columns that the sheet rows row .. row + rows - 1 all leave free in their one free run
// (first > last when a row lies off the sheet or has another number of runs): a copy on those
// rows whose box lies in them fits as fitsAt finds, without its rows being tested.
struct clearColumns {
    int first = 1, last = 0;
    bool hold(const cellMap& part, int row, int column, int lastRow, int lastColumn) const
    {
        return row >= 1 && column >= first && column + part.columns - 1 <= std::min(last, lastColumn) &&
               row + part.rows - 1 <= lastRow;
    }
};
clearColumns clearColumnsOf(const cellMap& sheet, int row, int rows);

// The grid working map brought up to the sheet: made from it on the sheet's first call; on later
// calls every cell the sheet has taken since is taken from it too (the sheet's occupied cells,
// inverted, marked into it), so the earlier patterns' rectangles stay. False when a map could not
// be made or marked.
bool updateWorkArea(placeWorker& worker, const angularCmap& sheetRecord);

// The orientation search's copies beside grid parts: the grid working map made from the sheet
// map when the sheet has none yet, and the rectangle of each stored copy (its map's rows by
// columns) marked into it at the copy's cell. False when a map could not be made or marked.
bool keepWorkArea(placeWorker& worker, const angularCmap& sheetRecord);
bool markWorkRectangle(placeWorker& worker, const cellMap& part, int row, int column);

// Releases the grid working map of the sheet, at the start of every sheet.
void placeReleaseWorkArea(placeWorker& worker);

// How many rows above the found one a pattern's first copy may be taken nearer the first column:
// none on a sheet that holds no copy yet or with fewer than two copies to go (the part's count
// less those placed so far), else a fifth of the searched map's rows and one more.
int gridFewRowsCount(const placeSheetResult& result, const partToBeNested& part, int rows, int placed = 0);

// A grid part whose preparation left its cell steps at zero takes them from its first loaded map
// (a kind-12 pair at its preset pair pitch): only with the plain raster distances, that is without
// common edges and, unless part-hole maps are in use, without the exact distance. True when the
// steps were measured.
bool gridPitchesOfLoadedMaps(partToBeNested& part, const std::vector<placeEntry>& records, const placeParams& params);

// The few-rows-above refinement for a pattern's first-copy search: installed with weight 0.5 and
// the given count while the value lives; the refinement hook and the weight are put back after,
// the count stays for later searches.
class gridFewRowsRefinement {
public:
    gridFewRowsRefinement(placeParams& params, int count);
    ~gridFewRowsRefinement();
    gridFewRowsRefinement(const gridFewRowsRefinement&) = delete;
    gridFewRowsRefinement& operator=(const gridFewRowsRefinement&) = delete;

private:
    static void setHook(runHookRoutine routine);

    placeParams& params_;
    double weight_;
    runHookRoutine hook_;
};

} // namespace zorafit
