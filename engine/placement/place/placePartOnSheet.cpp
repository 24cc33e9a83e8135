#include "engine/placement/place/placePartOnSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/base/nestError.h"
#include "engine/base/nestInvariant.h"
#include "engine/base/nestMessageIds.h"
#include "engine/base/runHookTable.h"
#include "engine/placement/place/placeCommonEdge.h"
#include "engine/placement/place/placeGridWork.h"
#include "engine/placement/place/placeIslandFill.h"
#include "engine/placement/place/placeMaps.h"
#include "engine/placement/place/placeMultiCorner.h"
#include "engine/placement/place/placeStore.h"
#include "engine/placement/place/placeWorkFileMap.h"
#include "engine/placement/shake/shakeHoleMaps.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// A common-edge run with both sheet maps: the common-edge map (common-edge parts, their common-cut
// maps) and the plain map (the part maps).
bool twoSheetMaps(const placeSheetMaps& maps, const placeParams& params)
{
    return params.commonEdge == 1 && !params.alternateSheet && maps.maps[1] && maps.maps[1]->cmap;
}

angularCmap& searchedSheet(placeCall& call)
{
    if (call.counterparts && call.part.commonEdge == 1) return *call.sheetMaps.maps[1];
    return call.params.alternateSheet && call.sheetMaps.maps[2] ? *call.sheetMaps.maps[2] : call.sheetMaps.plain();
}

} // namespace

// The record of the angle among the other kind's maps, else that kind's map read from the part's
// work file (code 1 part maps, 4 common-cut maps); null when there is none.
const placeEntry* counterpartOf(const placeCall& call, const placeEntry& record, int code, placeEntry& scratch)
{
    for (const placeEntry& e : *call.counterparts)
        if (std::fabs(e.header.angle - record.header.angle) < 1e-4) return &e;
    if (!placeReadWorkFileMap(call.part, record.header.angle, call.params, code, scratch)) return nullptr;
    return &scratch;
}

// The pair of a found cell: the placed position and the cell's origin.
void pairOfCell(const angularCmap& sheet, const placeEntry& record, int row, int column, const placeParams& params,
                partPosnOnSheet (&pair)[2])
{
    if (params.mirrored && (params.exactStore() || params.commonEdge == 1) && sheet.cmap) {
        // The modules settle and fit on the sheet's own outlines: they get the copy's positions in
        // the sheet's frame, the cell in the mirrored map's.
        placeMirroredPositionFromCell(sheet, record, row, column, params, pair[0]);
        const int own = std::max(sheet.cmap->columns - record.cmap().columns - column + 2, 1);
        placeMirroredCellOrigin(sheet, record, row, own, params, pair[1]);
    } else {
        placePositionFromCell(sheet, record, row, column, params, pair[0]);
        placeCellOriginPosition(sheet, record, row, column, params, pair[1]);
    }
}

namespace {

// The frame shared by the routines: the fillers' height and every orientation's start row.
void beginRoutine(placeCall& call)
{
    if (call.params.fillersUpToHeight) {
        call.last.row = call.result.rowExtent;
        call.rowLimit = call.result.rowExtent;
    }
    for (placeEntry& e : call.records) e.startRow = static_cast<std::uint16_t>(std::max(call.first.row, 1));
}

constexpr int copyStored = 1;
constexpr int copyFailed = 0;
constexpr int copyRefused = -1; // the common-edge fine fit found no place near the cell

// Stores a found copy through the store of the run's mode.

// A copy the fine fit refused: its orientation tries again from the next row, as its raster's
// next place. False when no row is left.
bool retryNextRow(placeEntry& e, int row, int lastRow)
{
    if (row + 1 > lastRow) return false;
    e.startRow = static_cast<std::uint16_t>(std::max(static_cast<int>(e.startRow), row + 1));
    return true;
}

// Under guillotine cuts a found cell holds the copy only where the cuts allow it. A refused cell
// moves the orientation's search on by the shift: rows move its start row, columns retry the
// same rows further along. 1 with the accepted column.
int guillotineAccept(placeCall& call, const cellMap& sheet, placeEntry& e, int row, int& column)
{
    placeGuillotine& check = *call.worker.guillotine;
    const cellMap& map = e.cmap();
    const int lastRow = call.last.row - 1; // the cut takes the map's last row
    int rows = 0, columns = 0;
    int at = column;
    int verdict = 0;
    for (;;) {
        // The cut row is blocked along the cut and under the copies below it, so the map gives it
        // up; against the sheet's own edges the copy still needs it.
        if (!e.cutRow || check.clearOfEdges(*e.cutRow, row + map.rows, at)) {
            verdict = check.evaluate(sheet, map, row, at, rows, columns);
            if (verdict != 0 || rows != 0 || columns <= 0) break;
        } else {
            columns = 1;
        }
        int next = 0;
        if (!cmapFindFitInRowsOrdered(sheet, map, e.rowOrder.data(), &e.failingRow, row, at + columns, call.last.column,
                                      call.params.nestExtent, lastRow, &next)) {
            verdict = 0;
            rows = 0;
            break;
        }
        at = next;
        rows = columns = 0;
    }
    if (verdict == 1) {
        column = at;
        return 1;
    }
    const int start = std::min(row + std::max(rows, 1), 65535);
    e.startRow = static_cast<std::uint16_t>(std::max(static_cast<int>(e.startRow), start));
    return 0;
}

// A common-edge part the fine fit refused, on the plain sheet map with its part maps: stored as
// found, its outline joining the sheet's. copyStored, or copyRefused when the plain map holds no
// place for it either.
int storeOnPlainMap(placeCall& call, int index, int row, int column, int notFirst)
{
    placeEntry& kind1 = (*call.counterparts)[static_cast<std::size_t>(index)];
    angularCmap& plain = call.sheetMaps.plain();
    cmapCellToSheetPosition(call.worker, plain, kind1, call.params, row, column, call.part.type.mirrorOption);
    partPosnOnSheet pair[2];
    pairOfCell(plain, kind1, row, column, call.params, pair);
    std::vector<placeEntry>* searched = call.counterparts;
    call.counterparts = &call.records; // the common-cut maps are this search's other kind
    placeEntry scratch;
    const placeEntry* kind2 = counterpartOf(call, kind1, 4, scratch);
    call.counterparts = searched;
    const placeStoreAt at{notFirst, call.params, call.result};
    return kind2 && placePlainStoreInCommonEdgeRun(call.worker, call.part, call.sheetMaps, *kind2, kind1, pair, at)
               ? copyStored
               : copyFailed;
}

// The window of a sheet map: its record's window fields, or the whole map when it has none.
void windowOf(const angularCmap& map, placeCorner& first, placeCorner& last)
{
    first = {map.windowFirstRow, map.windowFirstColumn};
    last = {map.windowLastRow, map.windowLastColumn};
    if (last.row == 0) {
        first = {1, 1};
        last = {map.cmap->rows, map.cmap->columns};
    }
}

// The conversion of found cells follows the sheet map being searched.
void convertFrom(placeWorker& worker, const angularCmap& map)
{
    worker.sheetOriginX = map.originX;
    worker.sheetOriginY = map.originY;
    worker.sheetRefX = map.refX;
    worker.sheetRefY = map.refY;
}

// Both sheet maps, a common-edge part of fit type 2 or 4: each map is searched within its own
// window, the common-edge map with the common-cut maps and, where the fine fit refuses a copy, the
// plain map with the part maps. The driver's corners give only the start row of every orientation.
int placeFitType2BothMaps(placeCall& call)
{
    placeWorker& worker = call.worker;
    placeParams& params = call.params;
    angularCmap& edgeMap = *call.sheetMaps.maps[1];
    angularCmap& plain = call.sheetMaps.plain();
    placeCorner edgeFirst, edgeLast, plainFirst, plainLast;
    windowOf(edgeMap, edgeFirst, edgeLast);
    windowOf(plain, plainFirst, plainLast);
    beginRoutine(call);
    // The plain map's searches start at its window's first row too, not at the map's.
    for (placeEntry& e : *call.counterparts) e.startRow = static_cast<std::uint16_t>(std::max(plainFirst.row, 1));
    // Both maps' searches compare orientations in length units: the maps' cells are alike, but a
    // common-cut map and a part map of one orientation are not.
    worker.lengthUnitMode = 1;
    if (params.gridPartsInRun > 0 && !keepWorkArea(worker, edgeMap)) return 0;
    if (params.fillersUpToHeight) edgeLast.row = plainLast.row = call.result.rowExtent;
    int edgeLimit = std::min(call.rowLimit, edgeLast.row);
    int plainLimit = std::min(call.rowLimit, plainLast.row);
    int placed = 0, notFirst = 0;
    do {
        int index = 0, row = 0, column = 0;
        convertFrom(worker, edgeMap);
        int found = placeSearchOrientations(worker, edgeMap, call.part, call.records, params, edgeFirst, edgeLast,
                                            edgeLimit, call.result.rowExtent, placed, &index, &row, &column);
        if (worker.stopRequested) return 1; // the run stops without reading the count
        if (!found) break;
        placeEntry& record = call.records[static_cast<std::size_t>(index)];
        cmapCellToSheetPosition(worker, edgeMap, record, params, row, column, call.part.type.mirrorOption);
        int stored = placeStoreFoundCopy(call, edgeMap, record, row, column, notFirst);
        if (stored == copyRefused) {
            --placed;
            int limit = plainLimit;
            if (call.part.clusterFlag == 1 && placed != 0) {
                // A cluster's part map is larger than its common-cut map by the rows it keeps off
                // its neighbours: the plain search reaches as far above the nest as that.
                placeEntry scratch;
                const placeEntry* kind1 = counterpartOf(call, record, 1, scratch);
                if (kind1)
                    limit =
                        params.nestExtent + static_cast<int>(kind1->cmap().rows) - static_cast<int>(record.cmap().rows);
            }
            convertFrom(worker, plain);
            found = placeSearchOrientations(worker, plain, call.part, *call.counterparts, params, plainFirst, plainLast,
                                            limit, call.result.rowExtent, placed, &index, &row, &column);
            if (worker.stopRequested) return 1;
            if (!found) break;
            stored = storeOnPlainMap(call, index, row, column, notFirst);
            if (stored == copyStored && params.gridPartsInRun > 0 &&
                !markWorkRectangle(worker, (*call.counterparts)[static_cast<std::size_t>(index)].cmap(), row, column))
                stored = copyFailed;
        } else if (stored == copyStored && params.gridPartsInRun > 0 &&
                   !markWorkRectangle(worker, record.cmap(), row, column)) {
            stored = copyFailed;
        }
        if (stored != copyStored) {
            --placed;
            break;
        }
        NEST_INVARIANT(placePlacedCountHolds(call.part, placed));
        call.rowLimit = std::min(params.nestExtent + 1, call.last.row);
        edgeLimit = std::min(params.nestExtent + 1, edgeLast.row);
        plainLimit = std::min(params.nestExtent + 1, plainLast.row);
        notFirst = 1;
    } while (placed < call.part.stillToNest);
    *call.placedCount = placed;
    return 1;
}

} // namespace

bool placePlacedCountHolds(const partToBeNested& part, int placedCount)
{
    return placedCount >= 0 && placedCount <= part.stillToNest;
}

int placeStoreFoundCopy(placeCall& call, angularCmap& sheet, const placeEntry& record, int row, int column,
                        int notFirst)
{
    placeParams& params = call.params;
    partPosnOnSheet pair[2];
    pairOfCell(sheet, record, row, column, params, pair);
    if (call.counterparts) {
        // Both sheet maps: a common-edge part fitted on the common-edge map, a part without common
        // edges placed as found on the plain map.
        placeEntry scratch;
        const placeStoreAt at{notFirst, params, call.result};
        if (call.part.commonEdge == 1) {
            // The part map that goes on the plain map is had first: a fitted copy's outline joins
            // the sheet's with its fit, so the copy must then be stored.
            const placeEntry* kind1 = counterpartOf(call, record, 1, scratch);
            if (!kind1) return copyFailed;
            const double reach = 5.0 * params.cellSize + params.clearance + params.cutterDiameter;
            if (placeCommonEdgeCheck(call.worker, call.part, pair, reach, 1) != 1) return copyRefused;
            return placeCommonEdgeStore(call.worker, call.part, call.sheetMaps, record, *kind1, pair, at) ? copyStored
                                                                                                          : copyFailed;
        }
        const placeEntry* kind2 = counterpartOf(call, record, 4, scratch);
        return kind2 && placeBesideCommonEdgeStore(call.worker, call.part, call.sheetMaps, *kind2, record, pair, at)
                   ? copyStored
                   : copyFailed;
    }
    if (params.commonEdge == 1) {
        const int stored =
            placeCommonEdgeFitStore(call.worker, call.part, sheet, record, pair, notFirst, params, call.result);
        return stored == 1 ? copyStored : stored == placeCommonEdgeRefused ? copyRefused : copyFailed;
    }
    if (params.exactStore()) {
        // The module stores the copy from its exact-distance map, which is larger than the part:
        // the copy keeps the box of its own orientation.
        pair[0].boxLength = record.header.boxLength;
        pair[0].boxWidth = record.header.boxWidth;
        if (params.accurateNesting && call.worker.module().accurateStore(call.part, pair, row, column))
            return copyStored;
        return placeExactFineFitStore(call.worker, call.part, pair, row, column) == 1 ? copyStored : copyFailed;
    }
    return placeStorePartPosition(call.worker, call.part, sheet, record, pair[0], call.part.type, row, column, notFirst,
                                  params, call.result) == 1
               ? copyStored
               : copyFailed;
}

int placeFitType1(placeCall& call)
{
    placeWorker& worker = call.worker;
    placeParams& params = call.params;
    angularCmap& sheetRecord = searchedSheet(call);
    const cellMap& sheet = *sheetRecord.cmap;
    worker.lengthUnitMode = 0;
    beginRoutine(call);
    int placed = 0, notFirst = 0;
    int startRow = call.first.row, holeStartRow = call.first.row;
    int holeLimit = call.rowLimit;
    do {
        int index = 0, row = 0, column = 0;
        bool found = false;
        if (params.partInPart && worker.partInPartMap && worker.partInPartMap->cmap) {
            worker.inHole = 1;
            int counted = placed;
            found = placeFindLowestRow(worker, *worker.partInPartMap->cmap, call.records, params, call.first, call.last,
                                       holeStartRow, holeLimit, placed, &index, &row, &column);
            // A hole cell holds the copy only where the sheet map has room at the same cell.
            if (found) {
                const placeEntry& e = call.records[static_cast<std::size_t>(index)];
                int at = 0;
                found = cmapFindFitInRows(sheet, e.cmap(), e.rowOrder.data(), row, column, call.last.column,
                                          params.nestExtent, &at) &&
                        at == column;
                if (!found) placed = counted;
            }
            if (!found) worker.inHole = 0;
        }
        if (!found)
            found = placeFindLowestRow(worker, sheet, call.records, params, call.first, call.last, startRow,
                                       call.rowLimit, placed, &index, &row, &column);
        if (!found && !worker.stopRequested && !params.guillotine && call.rowLimit < call.last.row) {
            // Nothing starts at or below the row over the copies placed (on an empty sheet, its
            // first row): a copy that fits the sheet starts higher up, past a notch or a defect,
            // rather than the part being left off a sheet it fits. Guillotine cuts run row by row
            // over the copies placed: a copy above them would stand across the cuts to come.
            const int below = call.rowLimit;
            call.rowLimit = call.last.row;
            found = placeFindLowestRow(worker, sheet, call.records, params, call.first, call.last, startRow,
                                       call.rowLimit, placed, &index, &row, &column);
            if (!found) call.rowLimit = below;
        }
        if (worker.stopRequested) return 1; // the run stops without reading the count
        if (!found) break;
        if (params.guillotine && worker.guillotine) {
            placeEntry& e = call.records[static_cast<std::size_t>(index)];
            if (!guillotineAccept(call, sheet, e, row, column)) {
                // The lowest row is shared by the orientations: it moves on with the refused one.
                --placed;
                startRow = std::max(startRow, static_cast<int>(e.startRow));
                continue;
            }
        }
        placeEntry& found1 = call.records[static_cast<std::size_t>(index)];
        int stored = placeStoreFoundCopy(call, sheetRecord, found1, row, column, notFirst);
        if (stored == copyRefused && call.counterparts) {
            // Refused on the common-edge map: the copy is looked for on the plain map with the
            // part maps, from the shared start row; no place there ends the part's placement.
            --placed;
            found = placeFindLowestRow(worker, *call.sheetMaps.plain().cmap, *call.counterparts, params, call.first,
                                       call.last, startRow, call.rowLimit, placed, &index, &row, &column);
            if (worker.stopRequested) return 1;
            stored = found ? storeOnPlainMap(call, index, row, column, notFirst) : copyFailed;
            if (!found) break;
        }
        if (stored != copyStored) {
            --placed;
            if (stored == copyRefused && !call.counterparts && retryNextRow(found1, row, call.last.row)) {
                startRow = std::max(startRow, static_cast<int>(found1.startRow));
                continue;
            }
            break;
        }
        NEST_INVARIANT(placePlacedCountHolds(call.part, placed));
        call.rowLimit = std::min(call.last.row, std::min(static_cast<int>(sheet.rows), params.nestExtent + 1));
        holeLimit = call.rowLimit;
        if (worker.stopRequested) return 1;
        notFirst = 1;
    } while (placed < call.part.stillToNest);
    worker.inHole = 0;
    *call.placedCount = placed;
    return 1;
}

int placeFitType2(placeCall& call)
{
    placeWorker& worker = call.worker;
    placeParams& params = call.params;
    angularCmap& sheetRecord = searchedSheet(call);
    // Beside common edges the search compares in length units, as on both maps.
    worker.lengthUnitMode = call.counterparts ? 1 : 0;
    worker.sheetOriginX = sheetRecord.originX;
    worker.sheetOriginY = sheetRecord.originY;
    worker.sheetRefX = sheetRecord.refX;
    worker.sheetRefY = sheetRecord.refY;
    worker.interaction.manualUsed = 0;
    worker.columnsMirrored = worker.rowsMirrored = 0;
    if (call.counterparts && call.part.commonEdge == 1) return placeFitType2BothMaps(call);
    beginRoutine(call);
    // Beside grid parts every copy's rectangle goes on the grid working map (in a common-edge run
    // the common-edge map's, which the grid fit keeps), so that no later pattern starts inside it.
    const bool keepsWork = params.gridPartsInRun > 0;
    if (keepsWork && !keepWorkArea(worker, call.counterparts ? *call.sheetMaps.maps[1] : sheetRecord)) return 0;
    bool corners = params.anyMultiCorner() && worker.corners && call.part.multiCornerType != 0;
    if (params.anyMultiCorner() && worker.corners) {
        if (params.multiCorner[1] || params.multiCorner[2])
            for (placeEntry& e : call.records)
                e.startRowMirrored =
                    static_cast<std::uint16_t>(std::max(sheetRecord.cmap->rows - (call.last.row - 1), 1));
        worker.corners->buildPartLists(call.records, params);
        worker.cornerListsCurrent = 1;
    }
    int placed = 0, notFirst = 0;
    do {
        int index = 0, row = 0, column = 0;
        worker.interaction.localAreaApplied = 0;
        int found = 0;
        angularCmap* islands =
            params.islandFill && !params.guillotine && worker.islandFill ? &worker.islandFill->record() : nullptr;
        if (islands && islands->cmap)
            found =
                placeSearchIslandsFirst(worker, sheetRecord, *islands, call.part, call.records, params, call.first,
                                        call.last, call.rowLimit, call.result.rowExtent, placed, &index, &row, &column);
        else if (params.partInPart && worker.partInPartMap && worker.partInPartMap->cmap)
            found = placeSearchHolesFirst(worker, sheetRecord, *worker.partInPartMap, call.part, call.records, params,
                                          call.first, call.last, call.rowLimit, call.result.rowExtent, placed, &index,
                                          &row, &column);
        else
            found = placeSearchOrientations(worker, sheetRecord, call.part, call.records, params, call.first, call.last,
                                            call.rowLimit, call.result.rowExtent, placed, &index, &row, &column);
        if (worker.stopRequested) return 1; // the run stops without reading the count
        if (!found) break;
        if (corners && !params.guillotine) {
            worker.corners->searchCorners(worker, sheetRecord, call.part, call.records, params, call.first, call.last,
                                          call.rowLimit, call.result.rowExtent, placed, &index, &row, &column);
            if (worker.stopRequested) return 1;
        }
        if (params.guillotine && worker.guillotine &&
            !guillotineAccept(call, *sheetRecord.cmap, call.records[static_cast<std::size_t>(index)], row, column)) {
            --placed;
            continue;
        }
        placeEntry& record = call.records[static_cast<std::size_t>(index)];
        cmapCellToSheetPosition(worker, sheetRecord, record, params, row, column, call.part.type.mirrorOption);
        const int stored = placeStoreFoundCopy(call, sheetRecord, record, row, column, notFirst);
        if (stored != copyStored) {
            --placed;
            if (stored == copyRefused && !call.counterparts && retryNextRow(record, row, call.last.row)) continue;
            break;
        }
        if (keepsWork && !markWorkRectangle(worker, record.cmap(), row, column)) {
            *call.placedCount = placed; // the copy is stored; the working map could not take it
            return 0;
        }
        NEST_INVARIANT(placePlacedCountHolds(call.part, placed));
        worker.interaction.manualUsed = 0;
        if (worker.interaction.localAreaApplied) {
            const std::uint16_t* area = worker.interaction.localArea;
            call.first = {area[0], area[1]};
            call.last = {area[2], area[3]};
            call.rowLimit = area[2];
            for (placeEntry& e : call.records) e.startRow = area[0];
        } else if (!worker.interaction.localAreaMode) {
            call.rowLimit = params.guillotine ? std::max(params.nestExtent + 1, call.last.row)
                                              : std::min(params.nestExtent + 1, call.last.row);
        }
        if (worker.stopRequested) return 1;
        notFirst = 1;
    } while (placed < call.part.stillToNest);
    worker.inHole = 0;
    worker.suppressStartRowUpdate = 0;
    worker.cornerListsCurrent = 0;
    *call.placedCount = placed;
    return 1;
}

int placePartOnSheet(placeWorker& worker, const sheetRecord& sheet, placeSheetMaps& sheetMaps, partToBeNested& part,
                     placeParams& params, placeSheetResult& result, int* placedCount)
{
    worker.partName = std::string(part.nameView());
    worker.searchCount = 0;
    *placedCount = 0;
    if (!part.prepared || part.stillToNest <= 0 || part.userSkipped) return 1;
    worker.currentPart = &part;
    int fitType = placeGetFitType(part, params);
    angularCmap& sheetRecord = params.alternateSheet && sheetMaps.maps[2] ? *sheetMaps.maps[2] : sheetMaps.plain();
    if (!sheetRecord.cmap) return 1;

    std::vector<placeEntry> records;
    // With common edges the raster searches the common-cut maps: a copy found keeps the common
    // gap to every neighbour, and the fine fit moves it closer along one edge only. With both
    // sheet maps a part without common edges searches the plain map with its part maps, and each
    // part also has the other kind's maps at hand, quietly: they may be fewer.
    const bool bothMaps = twoSheetMaps(sheetMaps, params);
    const int searchedKind = params.commonEdge == 1 && (!bothMaps || part.commonEdge == 1) ? 2 : 1;
    if (!cmapLoadPartMaps(worker, sheet, sheetMaps, part, params, records, searchedKind)) {
        nestReportMessage(nestMsgPartResultsRead, nestSeverity::warning, nestOutput::shown, worker.partName);
        return 1;
    }
    std::vector<placeEntry> counterparts;
    if (bothMaps) cmapLoadPartMaps(worker, sheet, sheetMaps, part, params, counterparts, 3 - searchedKind, true);
    std::vector<placeEntry> holeRecords;
    if (params.partInPart) {
        if (!cmapLoadPartMaps(worker, sheet, sheetMaps, part, params, holeRecords, 4)) {
            nestReportMessage(nestMsgPartResultsRead, nestSeverity::warning, nestOutput::shown, worker.partName);
            return 1;
        }
        if (params.accurateNesting == 1) {
            shakeSetHoleMapCount(static_cast<int>(holeRecords.size()));
            shakeSetHoleMaps(holeRecords.empty() ? nullptr : &holeRecords.front().header);
        } else {
            worker.holeMaps = &holeRecords;
        }
    }
    if (records.empty()) return 1;
    gridPitchesOfLoadedMaps(part, records, params);

    const cellMap& sheetMap = *sheetRecord.cmap;
    placeCorner first{sheetRecord.windowFirstRow, sheetRecord.windowFirstColumn};
    placeCorner last{sheetRecord.windowLastRow, sheetRecord.windowLastColumn};
    if (last.row == 0) {
        first = {1, 1};
        last = {sheetMap.rows, sheetMap.columns};
    }
    int rowLimit = params.guillotine ? std::max(static_cast<int>(sheetMap.rows), params.nestExtent + 1)
                                     : std::min(static_cast<int>(sheetMap.rows), params.nestExtent + 1);
    rowLimit = std::min(std::max(rowLimit, first.row), last.row);

    placeCall call{worker, sheet, sheetMaps, part, records, params, first, last, rowLimit, result, placedCount};
    if (bothMaps) call.counterparts = &counterparts;
    // With common edges the routines' stores move each copy by the fine fit. The grid fit stores
    // on the sheet map, plainly or settled by the exact module, holes first with part-in-part (in
    // the exact modes at whole cells, each copy settling from its cell), or with both sheet maps
    // of a common-edge run through the common-edge stores; with guillotine cuts, multiple corners
    // or the alternate sheet its part takes the orientation search.
    const bool plainGrid =
        params.commonEdge != 1 && !params.guillotine && !params.anyMultiCorner() && !params.alternateSheet;
    if (fitType == 3 && plainGrid && worker.gridFit) {
        worker.gridFit(call);
    } else if (fitType == 3 && bothMaps && !params.guillotine && !params.anyMultiCorner() && worker.gridFitCommonEdge) {
        worker.gridFitCommonEdge(call);
    } else if (fitType == 3) {
        placeFitType2(call);
    } else if (fitType == 1) {
        placeFitType1(call);
    } else if (fitType == 2 || fitType == 4) {
        if (fitType == 4) {
            params.fewRowsAboveWeight = 0.5;
            params.fewRowsAbove = static_cast<int>(0.005 * (sheet.nestingDirection == 1 ? sheet.length : sheet.width));
            if (runHooksCurrent().slots[runHookFewRowsAbove] == runHookRoutine::defaultRoutine) {
                runHookTable table = runHooksCurrent();
                table.slots[runHookFewRowsAbove] = runHookRoutine::fewRowsAboveSearch;
                runHooksInstall(table);
            }
        }
        placeFitType2(call);
    }
    worker.holeMaps = nullptr;
    worker.cornerListsCurrent = 0;
    if (params.partInPart && params.accurateNesting == 1) {
        shakeSetHoleMapCount(0);
        shakeSetHoleMaps(nullptr);
    }
    worker.currentPart = nullptr;
    return 1;
}

} // namespace zorafit
