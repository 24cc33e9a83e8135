#pragma once

// Moving a grid-fit pattern as a whole towards the sheet's first column or first row: which
// copies start a run of neighbours along the row (the ones whose free travel bounds the pattern's),
// the shift kept, and the shift split into whole cells and a remainder in length units.

#include <vector>

#include "engine/placement/grid/gridNodes.h"

namespace zorafit {

struct gridShiftEntry {
    int position = 0; // in the list, from 0
    int patternColumn = 0;
    int patternRow = 0;
    int runStart = 1;
};

// One entry per node in list order; an entry starts a run when it is the first, its pattern
// column is not one more than the entry before it, or it lies in another pattern row.
std::vector<gridShiftEntry> gridShiftEntries(const gridNodeList& nodes);

// The shift kept: 0 when it moves the pattern further than half the part's smaller side (rows and
// columns of its map).
double gridShiftWithinLimit(double shift, int rows, int columns, double cellSize);

// A shift as whole cells off the first row or column and the part of a cell left in length units.
struct gridShiftSplit {
    int cells = 0;
    double remainder = 0.0;
};
// The row shift dy (towards smaller y, so at most 0): the first row drops by trunc(|dy| / k +
// 1e-6) cells, the remainder is dy - trunc(dy / k - 1e-6) x k.
gridShiftSplit gridRowShiftSplit(double dy, double cellSize);
// The column shift dx: trunc(|dx| / k) cells, the remainder dx - trunc(dx / k) x k.
gridShiftSplit gridColumnShiftSplit(double dx, double cellSize);

// Every node's column goes down by trunc(|dx| / k + 1e-6); every node's row by trunc(|dy| / k).
void gridNodesShiftColumns(gridNodeList& nodes, double dx, double cellSize);
void gridNodesShiftRows(gridNodeList& nodes, double dy, double cellSize);

} // namespace zorafit
