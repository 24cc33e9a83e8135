#pragma once

// The few-rows-above refinement of the orientation search: after the lowest fitting row of an
// orientation was found, a position up to a few rows higher is taken when it brings the part far
// enough toward the first column. The weight says how much a column counts against a row.

#include <cstdint>

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

// Tries the orientation's map with its first row on a sheet row, over the search's own column
// range and row order; true with the first column at which it fits.
class fewRowsAboveProbe {
public:
    virtual ~fewRowsAboveProbe() = default;
    virtual bool fitsAt(int row, int* column) = 0;
};

// The plain probe over the sheet map: the part map's rows in the given order, columns from
// firstColumn to lastColumn, the nest extent tested first.
class fewRowsAboveMapProbe : public fewRowsAboveProbe {
public:
    fewRowsAboveMapProbe(const cellMap& sheetMap, const cellMap& partMap, const std::uint16_t* rowOrder,
                         int firstColumn, int lastColumn, int extentRow)
        : sheetMap_(sheetMap), partMap_(partMap), rowOrder_(rowOrder), firstColumn_(firstColumn),
          lastColumn_(lastColumn), extentRow_(extentRow)
    {}
    bool fitsAt(int row, int* column) override;

private:
    const cellMap& sheetMap_;
    const cellMap& partMap_;
    const std::uint16_t* rowOrder_;
    int firstColumn_;
    int lastColumn_;
    int extentRow_;
};

struct fewRowsAboveInput {
    int found = 0;         // the search found a position for the orientation
    int rows = 0;          // FewRowsAbove: how many rows higher may be taken
    double fraction = 0.5; // FewRowsAboveFraction: the weight of the column against the row
    // The orientation: its map's row count and the offsets of its reference point from the map
    // origin (the centroid values of its map record), in lengths.
    int mapRows = 0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    int rowLimit = 0;      // a probe is made only where row + mapRows stays below it
    double cellSize = 1.0; // Resolution
};

// Takes the orientation's values from its map record.
fewRowsAboveInput fewRowsAboveInputFor(const angularCmap& orientation, int found, int rows, double fraction,
                                       int rowLimit, double cellSize);

// Moves (row, column) to a better position a few rows higher. 0 when nothing was found; 1 when
// FewRowsAbove is 0, when the part fits straight above the found column, or when the position
// moved; else 0 with the position unchanged.
int fewRowsAboveSearch(const fewRowsAboveInput& input, fewRowsAboveProbe& probe, int& row, int& column);

} // namespace zorafit
