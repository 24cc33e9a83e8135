#pragma once

// The stores of a common-edge run: a found cell is refined by the edge module on the part's true
// outline, then stored on one sheet map and marked into the other, in the order each store fixes.

#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The cell of a fine position on a sheet map, for the part's map record: truncated after adding
// 1e-6, at least 1; in mirrored nesting the column is counted from the map's far side.
void placeFineCellOnSheet(const angularCmap& sheet, const placeEntry& part, const partPosnOnSheet& position,
                          const placeParams& params, int& row, int& column);

// The fine position of the pair's placed copy: moved by the edge module's reference point less
// the cell's position (mirrored about the cell's x in mirrored nesting); a move below 1e-4 along an
// axis is none.
partPosnOnSheet placeEdgeFinePosition(placeWorker& worker, const partToBeNested& part, const partPosnOnSheet (&pair)[2],
                                      const placeParams& params);

// What a store hands on to the sheet's store: whether the part has a copy on the sheet already,
// the run values and the sheet's result.
struct placeStoreAt {
    int notFirst;
    placeParams& params;
    placeSheetResult& result;
};

// The stores of the two sheet maps of a common-edge run. Each stores the copy at its fine position
// on one map with its border map there and marks it into the other one row and one column lower;
// 1, or 0 when storing or marking failed.
// A common-edge part the fine fit placed: stored on the common-edge sheet map from its common-cut
// border map, marked into the plain sheet map from its part border map.
int placeCommonEdgeStore(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets,
                         const placeEntry& kind2, const placeEntry& kind1, const partPosnOnSheet (&pair)[2],
                         const placeStoreAt& at);
// A common-edge part the fine fit refused, found on the plain sheet map: its contour record joins
// the run's common-edge parts (so later fits see it), then it is stored on the plain sheet map and
// marked into the common-edge one.
int placePlainStoreInCommonEdgeRun(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets,
                                   const placeEntry& kind2, const placeEntry& kind1, const partPosnOnSheet (&pair)[2],
                                   const placeStoreAt& at);
// A part without common edges in a common-edge run: as the plain store, its record marked as a
// common-edge part only for a grid part with common edges.
int placeBesideCommonEdgeStore(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets,
                               const placeEntry& kind2, const placeEntry& kind1, const partPosnOnSheet (&pair)[2],
                               const placeStoreAt& at);
inline constexpr int placeCommonEdgeRefused = -1;

// A copy found at its raster cell in a common-edge run on one sheet map: moved by the edge
// module's fine fit and stored at the moved position on the sheet map with its border map. 1 stored;
// placeCommonEdgeRefused when the module found no place for it near the cell; 0 when the store
// failed.
int placeCommonEdgeFitStore(placeWorker& worker, partToBeNested& part, angularCmap& sheet, const placeEntry& record,
                            const partPosnOnSheet (&pair)[2], int notFirst, placeParams& params,
                            placeSheetResult& result);
// The border map of the record's common-cut map (its ".exc" map of the angle, a cell wider on
// every side), with the record's box: what the store marks, one cell below and left of the copy's
// cell once the sheet holds a copy, so that it covers a copy the fine fit moved anywhere within a
// cell. False outside the exact stores or when the file holds no border map of the angle.
bool placeCommonCutBorderMap(const partToBeNested& part, const placeEntry& record, const placeParams& params,
                             placeEntry& border);
// The edge module's verdict on a common edge at the pair's position (1 accepts).
int placeCommonEdgeCheck(placeWorker& worker, partToBeNested& part, const partPosnOnSheet (&pair)[2], double distance,
                         int count);

} // namespace zorafit
