#pragma once

// What the grid fit's routines share: the rectangle orientations of a first copy's search, the
// stamps of the stored copies marked into the grid working map, and the test of one pattern
// position.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/runHookTable.h"
#include "engine/placement/place/placeGridWork.h"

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

// How many rows above the found one a pattern's first copy may be taken nearer the first column:
// none on a sheet that holds no copy yet or with fewer than two copies to go (the part's count
// less those placed so far), else a fifth of the searched map's rows and one more.
int gridFewRowsCount(const placeSheetResult& result, const partToBeNested& part, int rows, int placed = 0);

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
