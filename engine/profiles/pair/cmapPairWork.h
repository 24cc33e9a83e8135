#pragma once

// What every pair and grid search on cell maps shares: the search values of the run, a wholly
// free working map with the first copy marked, and the measures of a pair's box.

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

// The run values the searches read.
struct cmapPairParams {
    double cellSize = 1.0;
    double hvCutOff = 2.0;       // percent of the pair's area that must lie in the boxes' overlap
    double overlapCutOff = 10.0; // the same for overlapping pairs
    int jumpStep = 15;           // strides per pass of the overlap search
};

// What a trial of one pair reports.
struct cmapPairTrial {
    double utilisation = 0.0; // area over the pair's box, percent
    int shift = 0;            // columns (side by side, overlap) or rows (stacked) of the searched copy
    int rowShift = 0;         // rows of the overlap search, negative above the first copy
    double ratio = 0.0;       // the box's smaller side over its larger
    double overlapArea = 0.0; // free area inside the boxes' overlap once the first copy is marked
    double boxArea = 0.0;
};

// A wholly free map of rows x columns with the first map marked at (row, column); null when it
// cannot be made or marked.
cellMapPtr cmapWorkingMapWith(int rows, int columns, const cellMap& first, int row, int column);
// The map of both copies' sizes with the first at (1, 1).
cellMapPtr cmapWorkingPairMap(const cellMap& first, const cellMap& second);
// The box's sides in cells, the smaller over the larger.
double cmapBoxRatio(int boxRows, int boxColumns);
// Ratio, box area and utilisation of area in a box of boxRows x boxColumns cells; false below
// the cut-off (percent).
bool cmapMeasurePairBox(int boxRows, int boxColumns, double cellSize, double area, double cutOff, cmapPairTrial& trial);
// A copy of the map's first rows, its runs cut at the given column: a pair map's own box.
cellMapPtr cmapCutMap(const cellMap& map, int rows, int columns);

} // namespace zorafit
