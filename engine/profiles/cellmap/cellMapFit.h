#pragma once

// The row fits and markings of placement over cell maps: a part map (occupied runs) is fitted
// against the free runs of a sheet or working map, marked into it, or its gaps added to it.

#include <cstdint>
#include <vector>

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

// The leftmost column >= column at which length free cells begin.
int cmapRowFindFree(const cellMapRow& sheetRow, int length, int column, int* found);
// The leftmost column >= startColumn at which the whole part row fits within lastColumn.
int cmapRowFit(const cellMapRow& sheetRow, const cellMapRow& partRow, int partColumns, int startColumn, int lastColumn,
               int* column);
// The leftmost column at which every part row fits with the part's first row on sheetRow; rows
// of the nest extent (sheet rows up to extentRow) are tested first. rowOrder may be null.
int cmapFindFitInRows(const cellMap& sheetMap, const cellMap& partMap, const std::uint16_t* rowOrder, int sheetRow,
                      int startColumn, int lastColumn, int extentRow, int* column);
// The same search, giving the order position of the part row that failed (when one did).
int cmapFindFitInRowsFailing(const cellMap& sheetMap, const cellMap& partMap, const std::uint16_t* rowOrder,
                             int sheetRow, int startColumn, int lastColumn, int extentRow, int* column,
                             int* failingPosition);
// Removes the part's cells from the sheet's free runs at (row, column); 0 beyond the position limit.
int cmapMarkPlacedPart(cellMap& sheetMap, const cellMap& partMap, int row, int column);
// Marks copies of the part placed on one row at the given columns (count of them, in the order
// given), leaving what marking them one after another leaves; 0 beyond the position limit.
int cmapMarkPlacedParts(cellMap& sheetMap, const cellMap& partMap, int row, const int* columns, int count);
// Marks what the map of a full rectangle of rows by columns cells marks at (row, column), without
// making the map.
int cmapMarkRectangle(cellMap& sheetMap, int row, int column, int rows, int columns);
// Adds the empty cells between a part row's runs to the target's runs at (row, column).
int cmapAddPartGaps(cellMap& targetMap, const cellMap& partMap, int row, int column);
// The order in which a part map's rows are tried: the fullest row first, then the ends, then
// the rest by bisection, so that a misfit shows early.
std::vector<std::uint16_t> cmapBuildRowOrder(const cellMap& partMap);

} // namespace zorafit
