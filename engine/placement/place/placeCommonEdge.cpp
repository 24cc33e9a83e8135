#include "engine/placement/place/placeCommonEdge.h"

#include <algorithm>
#include <cmath>

#include "engine/placement/place/placeStore.h"
#include "engine/placement/place/placeWorkFileMap.h"

namespace zorafit {

namespace {

constexpr int borderMapsCode = 2;    // ".ext"
constexpr int commonCutMapsCode = 5; // ".exc"

int cellOf(double offset, double cellSize)
{
    return std::max(1, static_cast<int>(std::trunc(offset / cellSize + 1e-6)));
}

// The record's map of the angle from the part's work file of the code, when it is the record's
// border map (a cell wider on every side), with the record's box; in the exact stores only.
bool borderMapOf(const partToBeNested& part, const placeEntry& record, const placeParams& params, int code,
                 placeEntry& border)
{
    if (!params.exactStore() || !record.map) return false;
    if (!placeReadWorkFileMap(part, record.header.angle, params, code, border)) return false;
    // The file holds the maps themselves when the analysis made no border maps.
    const cellMap& own = record.cmap();
    if (border.cmap().rows != own.rows + 2 || border.cmap().columns != own.columns + 2) return false;
    // The copy keeps the box of its own orientation.
    border.header.boxLength = record.header.boxLength;
    border.header.boxWidth = record.header.boxWidth;
    return true;
}

// The columns a copy lies ahead of its cell by the move along x (sheet units), none when it is
// not ahead. Within the cell grid a copy is less than a cell ahead; in a mirrored map a copy at the
// first column may lie further, in the map's slack and the sheet's remainder before it, where no
// cell can follow it: its marks then go before the first column, where the map clips them.
int columnsAhead(double move, double cellSize)
{
    if (move <= 1e-6) return 0;
    return std::max(1, static_cast<int>(std::ceil(move / cellSize - 1e-6)));
}

// Without its border map a copy moved off the cell grid reaches into the next cells: its map is
// marked there too, so that the raster never offers a place the copy already covers (the next
// column of a mirrored map lies to the left of its cell). 0 when marking failed.
int markNextCells(placeWorker& worker, const partToBeNested& part, angularCmap& sheet, const placeEntry& record,
                  const partPosnOnSheet& fine, int row, int column, placeParams& params, placeSheetResult& result)
{
    partPosnOnSheet atCell;
    placeMirroredPositionFromCell(sheet, record, row, column, params, atCell);
    const int nextColumns = columnsAhead(fine.x - atCell.x, params.cellSize);
    const int nextRow = fine.y - atCell.y > 1e-6 ? 1 : 0;
    const int step = params.mirrored ? -1 : 1;
    // The copy's holes were opened in the part-in-part map at its cell; at the next cells its
    // outline closes what it covers of them, as for a copy put in a hole, instead of opening more.
    const int inHole = worker.inHole;
    worker.inHole = 1;
    int marked = 1;
    for (int r = 0; r <= nextRow && marked; ++r)
        for (int c = 0; c <= nextColumns && marked; ++c)
            if ((r || c) &&
                !placeMarkStoredPart(worker, part, sheet, record, row + r, column + c * step, params, result))
                marked = 0;
    worker.inHole = inHole;
    return marked;
}

// Marks the copy at the fine position into the other sheet map with the record's border map of
// the code. Without one the record's own map goes on the copy's cell and the next ones, which
// covers a copy anywhere within its cell. 0 when marking failed.
int markOther(placeWorker& worker, const partToBeNested& part, angularCmap& other, const placeEntry& record, int code,
              const partPosnOnSheet& fine, placeParams& params)
{
    int row = 0, column = 0;
    placeFineCellOnSheet(other, record, fine, params, row, column);
    partPosnOnSheet atCell;
    placeMirroredPositionFromCell(other, record, row, column, params, atCell);
    const int ahead = columnsAhead(fine.x - atCell.x, params.cellSize);
    const int step = params.mirrored ? -1 : 1;
    placeEntry border;
    if (borderMapOf(part, record, params, code, border)) {
        // The border map covers a copy up to a cell off its own.
        for (int c = 0; c < std::max(ahead, 1); ++c)
            if (!placeMarkOtherSheet(worker, other, border.cmap(), row, column + c * step, params)) return 0;
        return 1;
    }
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= std::max(ahead, 1); ++c)
            if (!placeMarkOtherSheet(worker, other, record.cmap(), row + r + 1, column + c * step + 1, params))
                return 0;
    return 1;
}

// Two passes: stored on the first sheet map with the first record's border map, marked into the
// second with the second record's.
int storeThenMark(placeWorker& worker, partToBeNested& part, angularCmap& first, const placeEntry& firstRecord,
                  int firstCode, angularCmap& second, const placeEntry& secondRecord, int secondCode,
                  const partPosnOnSheet& fine, const placeStoreAt& at)
{
    int row = 0, column = 0;
    placeFineCellOnSheet(first, firstRecord, fine, at.params, row, column);
    placeEntry border;
    if (borderMapOf(part, firstRecord, at.params, firstCode, border)) {
        if (!placeStorePartPosition(worker, part, first, border, fine, part.type, row, column, at.notFirst, at.params,
                                    at.result))
            return 0;
    } else if (!placeStorePartPosition(worker, part, first, firstRecord, fine, part.type, row, column, at.notFirst,
                                       at.params, at.result) ||
               !markNextCells(worker, part, first, firstRecord, fine, row, column, at.params, at.result)) {
        return 0;
    }
    return markOther(worker, part, second, secondRecord, secondCode, fine, at.params);
}

// Stamped with the copy's instance number and appended to the run's common-edge parts (its lead-in
// allowance measured when asked and the option is on), then stored on the plain sheet map and
// marked into the common-edge one.
int storePlainFirst(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets, const placeEntry& kind2,
                    const placeEntry& kind1, const partPosnOnSheet (&pair)[2], const placeStoreAt& at,
                    int commonEdgeMark, bool measureAllowance)
{
    partPosnOnSheet fine = placeEdgeFinePosition(worker, part, pair, at.params);
    placeModules& edge = worker.module();
    edge.edgeStampRecord(placeNextInstanceNumber(worker));
    double allowance = measureAllowance && at.params.removeLeadinsOnCommonEdge ? edge.edgeLeadinAllowance() : 0.0;
    // A copy without its outline among the sheet's would not be seen by later fits.
    if (!edge.edgeAppendRecord(commonEdgeMark, allowance)) return 0;
    return storeThenMark(worker, part, sheets.plain(), kind1, borderMapsCode, *sheets.maps[1], kind2, commonCutMapsCode,
                         fine, at);
}

} // namespace

void placeFineCellOnSheet(const angularCmap& sheet, const placeEntry& part, const partPosnOnSheet& position,
                          const placeParams& params, int& row, int& column)
{
    double c = params.cellSize;
    column = cellOf(position.x - part.header.originX + sheet.originX + sheet.refX + c, c);
    row = cellOf(position.y - part.header.originY + sheet.originY + sheet.refY + c, c);
    if (params.mirrored && sheet.cmap) column = std::max(1, sheet.cmap->columns - column - part.cmap().columns + 2);
}

partPosnOnSheet placeEdgeFinePosition(placeWorker& worker, const partToBeNested& part, const partPosnOnSheet (&pair)[2],
                                      const placeParams& params)
{
    Dpoint2 reference{pair[1].x, pair[1].y};
    worker.module().edgeReadPartProfile(part, pair, reference);
    if (params.mirrored) reference.x = 2.0 * pair[1].x - reference.x;
    partPosnOnSheet fine = pair[0];
    double dx = reference.x - pair[1].x, dy = reference.y - pair[1].y;
    // A move below 1e-4 keeps the raster cell: truncating a move just below it would take the
    // cell before, where the map was never tried.
    if (std::fabs(dx) < 1e-4) dx = 0.0;
    if (std::fabs(dy) < 1e-4) dy = 0.0;
    fine.x += dx;
    fine.y += dy;
    fine.refX += dx;
    fine.refY += dy;
    return fine;
}

int placeCommonEdgeStore(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets,
                         const placeEntry& kind2, const placeEntry& kind1, const partPosnOnSheet (&pair)[2],
                         const placeStoreAt& at)
{
    partPosnOnSheet fine = placeEdgeFinePosition(worker, part, pair, at.params);
    worker.module().edgeFreeRecord();
    return storeThenMark(worker, part, *sheets.maps[1], kind2, commonCutMapsCode, sheets.plain(), kind1, borderMapsCode,
                         fine, at);
}

int placePlainStoreInCommonEdgeRun(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets,
                                   const placeEntry& kind2, const placeEntry& kind1, const partPosnOnSheet (&pair)[2],
                                   const placeStoreAt& at)
{
    return storePlainFirst(worker, part, sheets, kind2, kind1, pair, at, 1, true);
}

int placeBesideCommonEdgeStore(placeWorker& worker, partToBeNested& part, const placeSheetMaps& sheets,
                               const placeEntry& kind2, const placeEntry& kind1, const partPosnOnSheet (&pair)[2],
                               const placeStoreAt& at)
{
    return storePlainFirst(worker, part, sheets, kind2, kind1, pair, at,
                           part.fitType == 3 && part.commonEdge == 1 ? 1 : 0, false);
}

int placeCommonEdgeFitStore(placeWorker& worker, partToBeNested& part, angularCmap& sheet, const placeEntry& record,
                            const partPosnOnSheet (&pair)[2], int notFirst, placeParams& params,
                            placeSheetResult& result)
{
    const double reach = 5.0 * params.cellSize + params.clearance + params.cutterDiameter;
    if (placeCommonEdgeCheck(worker, part, pair, reach, 1) != 1) return placeCommonEdgeRefused;
    const partPosnOnSheet fine = placeEdgeFinePosition(worker, part, pair, params);
    int row = 0, column = 0;
    placeFineCellOnSheet(sheet, record, fine, params, row, column);
    placeEntry border;
    if (placeCommonCutBorderMap(part, record, params, border))
        return placeStorePartPosition(worker, part, sheet, border, fine, part.type, row, column, notFirst, params,
                                      result);
    if (!placeStorePartPosition(worker, part, sheet, record, fine, part.type, row, column, notFirst, params, result))
        return 0;
    return markNextCells(worker, part, sheet, record, fine, row, column, params, result);
}

bool placeCommonCutBorderMap(const partToBeNested& part, const placeEntry& record, const placeParams& params,
                             placeEntry& border)
{
    return borderMapOf(part, record, params, commonCutMapsCode, border);
}

int placeCommonEdgeCheck(placeWorker& worker, partToBeNested& part, const partPosnOnSheet (&pair)[2], double distance,
                         int count)
{
    return worker.module().edgeCheck(part, pair, distance, count);
}

} // namespace zorafit
