#pragma once

// From a found cell to a stored copy: the position builders, the published candidate, the
// marking of a placed map into the sheet's maps, the sheet's placement list and the checks that
// hold after every placement.

#include <vector>

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// ---- Position builders (column or row 0 counts as 1).

// The part's placed position of the cell: its map origin and reference point on the sheet.
void placePositionFromCell(const angularCmap& sheet, const placeEntry& part, int row, int column,
                           const placeParams& params, partPosnOnSheet& out);
// The sheet position of the cell itself; in mirrored nesting from the box of the exact module.
void placeCellOriginPosition(const angularCmap& sheet, const placeEntry& part, int row, int column,
                             const placeParams& params, partPosnOnSheet& out, const double moduleBox[6] = nullptr);
// As placePositionFromCell; in mirrored nesting the column is counted from the far side first.
void placeMirroredPositionFromCell(const angularCmap& sheet, const placeEntry& part, int row, int column,
                                   const placeParams& params, partPosnOnSheet& out);
void placeMirroredCellOrigin(const angularCmap& sheet, const placeEntry& part, int row, int column,
                             const placeParams& params, partPosnOnSheet& out);

// Publishes the candidate position of the cell for the progress callback, from the worker's
// conversion values; 1.
int cmapCellToSheetPosition(placeWorker& worker, const angularCmap& sheet, const placeEntry& part,
                            const placeParams& params, int row, int column, int mirrorValue);
// The inverse of the published position: the lower-left corner (x, y) of a box given on the sheet
// brought into the turned frame of the map, where the box of the orientation is boxLength by
// boxWidth.
void placeTurnToMapFrame(double nestingAngle, double boxLength, double boxWidth, double& x, double& y);

// Marks a placed map everywhere it must go: the sheet map, the part-in-part map and the
// island-fill map. 0 when a mark failed.
int placeMarkPart(placeWorker& worker, const partToBeNested& part, const placeEntry& record, int row, int column,
                  cellMap& sheetMap, const placeParams& params);
// Appends one placed copy to the sheet's placement list under the part's record; 1.
int placeAppendPartRecord(placeWorker& worker, placeSheetResult& result, const partPosnOnSheet& position,
                          const partType& type, int notFirst);
// Stores a placed copy at the cell: its position, its record in the sheet list, its marks, the
// extents and the progress. 1, or 0 when marking failed or the stop was asked for during a
// cluster placement.
int placeStorePartPosition(placeWorker& worker, partToBeNested& part, angularCmap& sheetMapRecord,
                           const placeEntry& record, const partPosnOnSheet& position, const partType& typeCopy, int row,
                           int column, int notFirst, placeParams& params, placeSheetResult& result);
// Copies stored with their marks held back: the columns of the copies of one map on one row,
// marked into the sheet map together when the row or map changes or the caller flushes.
struct placeHeldMarks {
    const cellMap* map = nullptr;
    int row = 0;
    std::vector<int> columns;
};
// Whether a copy's marks may be held back: only the sheet map takes them (no guillotine, corner,
// hole or island maps, no exact or common-edge store).
bool placeMarksCanWait(const placeWorker& worker, const placeParams& params);
// placeStorePartPosition with the copy's marks held back in held; the stored values, extents and
// progress are those of the plain store.
int placeStoreHeldMark(placeWorker& worker, partToBeNested& part, angularCmap& sheetMapRecord, const placeEntry& record,
                       const partPosnOnSheet& position, const partType& typeCopy, int row, int column, int notFirst,
                       placeParams& params, placeSheetResult& result, placeHeldMarks& held);
// Marks the held copies into the sheet map; 0 when marking failed.
int placeFlushHeldMarks(placeWorker& worker, angularCmap& sheetMapRecord, placeHeldMarks& held);
// The marking half of the store, for a copy recorded now and stored later: its marks and the
// extents. 0 when marking failed.
int placeMarkStoredPart(placeWorker& worker, const partToBeNested& part, angularCmap& sheetMapRecord,
                        const placeEntry& record, int row, int column, placeParams& params, placeSheetResult& result);
// A copy stored on one sheet map, marked into the other of a common-edge run: its map one row (not
// below 0) and one column lower (before the first, clipped), the nest extent raised to its top row.
// 0 when marking failed.
int placeMarkOtherSheet(placeWorker& worker, angularCmap& sheetMapRecord, const cellMap& map, int row, int column,
                        placeParams& params);
// The other half, for a copy marked when it was recorded: its position and record in the sheet
// list, and the progress; 1, or 0 when the stop was asked for during a cluster placement.
int placeStoreMarkedPart(placeWorker& worker, partToBeNested& part, const angularCmap& sheetMapRecord,
                         const placeEntry& record, const partPosnOnSheet& position, const partType& typeCopy, int row,
                         int column, const placeParams& params, placeSheetResult& result);
// The module 2 store of an exact-distance copy: 1 when the module stored it, 0 when it refused it
// (the routine then counts no copy).
int placeExactFineFitStore(placeWorker& worker, partToBeNested& part, const partPosnOnSheet (&pair)[2], int row,
                           int column);

int placeNextInstanceNumber(const placeWorker& worker);
void placeCountInstance(placeWorker& worker);
// Before each sheet: no placed copy counted, no ledger kept, no grid working map.
void placeResetCounter(placeWorker& worker);

// The window of a local area on a sheet map (first row, first column, last row, last column):
// the area's box (min x, min y, max x, max y) in cells of the usable box, clamped to 1..60000 and
// to the map, at least one cell; mirrored nesting counts columns from the usable box's far side.
// Without a local area (null box) the whole map.
void placeLocalAreaWindow(const double* areaBox, const double usableBox[4], double cellSize, int mirrored, int mapRows,
                          int mapColumns, std::uint16_t window[4]);

// ---- What holds after every placement (NEST_INVARIANT in the builds that check them).

// The sheet map is its usable map less the placed maps, and no two placed maps share a cell.
bool placeSheetLedgerHolds(const placeWorker& worker, const cellMap& sheetMap);

} // namespace zorafit
