#include "engine/placement/grid/placeGridFit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/placement/grid/gridNodes.h"
#include "engine/placement/grid/placeGridCycle.h"
#include "engine/placement/grid/placeGridFitCommonEdge.h"
#include "engine/placement/grid/placeGridFitExact.h"
#include "engine/placement/grid/placeGridFitHoles.h"
#include "engine/placement/grid/gridPattern.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

int stepCells(double length, double cellSize)
{
    return length > 0.0 && cellSize > 0.0 ? static_cast<int>(std::ceil(length / cellSize - 1e-6)) : 0;
}

// The fill-up pass's first copy: the part's last pattern orientation fitted with its true shape
// on the sheet at the last pattern row, else a row step further, across the window.
bool fitRemembered(const partToBeNested& part, const std::vector<placeEntry>& records, const cellMap& sheet, int c0,
                   placeCorner last, const placeParams& params, int& recordIndex, int& row, int& column)
{
    const partToBeNested::gridRecallValues& recall = part.gridRecall;
    if (recall.row < 1 || recall.orientation < 0 || recall.orientation >= static_cast<int>(records.size()))
        return false;
    const placeEntry& o = records[static_cast<std::size_t>(recall.orientation)];
    for (int r : {recall.row, recall.row + recall.rowStep}) {
        int failing = 0, at = 0;
        if (r >= 1 && r <= last.row &&
            cmapFindFitInRowsOrdered(sheet, o.cmap(), o.rowOrder.data(), &failing, r, c0, last.column,
                                     params.nestExtent, last.row, &at)) {
            recordIndex = recall.orientation;
            row = r;
            column = at;
            return true;
        }
    }
    return false;
}

} // namespace

bool gridPatternPitches(const partToBeNested& part, const placeEntry& record, bool turned, double cellSize,
                        gridPitches& out)
{
    const partClusterInfo* cluster = part.cluster.get();
    int columns = 0, rows = 0;
    if (cluster && cluster->columnStepCells > 0 && cluster->rowStepCells > 0) {
        columns = cluster->columnStepCells;
        rows = cluster->rowStepCells;
    } else if (cluster && cluster->columnStep > 0.0 && cluster->rowStep > 0.0) {
        // A step shorter than a cell would put the next copy in the cell of the one before: in
        // the exact modes, which step by the length, every copy would land on one spot.
        if (cluster->columnStep < cellSize - 1e-6 || cluster->rowStep < cellSize - 1e-6) return false;
        columns = stepCells(cluster->columnStep, cellSize);
        rows = stepCells(cluster->rowStep, cellSize);
    } else {
        // The map of the part in this orientation: its steps need no exchange.
        columns = record.cmap().columns;
        rows = record.cmap().rows;
        turned = false;
    }
    if (turned) std::swap(columns, rows);
    if (columns < 1 || rows < 1) return false;
    out.columnCells = columns;
    out.rowCells = rows;
    out.column = columns * cellSize;
    out.row = rows * cellSize;
    return true;
}

int placeGridFit(placeCall& call)
{
    placeWorker& worker = call.worker;
    placeParams& params = call.params;
    partToBeNested& part = call.part;
    angularCmap& sheetRecord = call.sheetMaps.plain();
    cellMap& sheet = *sheetRecord.cmap;
    worker.lengthUnitMode = 0;
    worker.sheetOriginX = sheetRecord.originX;
    worker.sheetOriginY = sheetRecord.originY;
    worker.sheetRefX = sheetRecord.refX;
    worker.sheetRefY = sheetRecord.refY;

    // In the fill-up pass of the filler option the copies go among those already on the sheet,
    // on its plain map; otherwise the first copies are searched on the grid working map: the
    // sheet's free cells less every pattern's rectangles.
    const bool fillUp = params.fillerWithMainQty == 1 && params.fillUpPass == 1;
    angularCmap& work = worker.gridWorkArea;
    if (!fillUp && !updateWorkArea(worker, sheetRecord)) return 0;
    rectangleOrientations rectangles;
    if (!makeRectangles(call.records, call.first.row, rectangles)) return 0;
    gridHoleFit holes(worker, params);

    const placeCorner windowFirst = call.first, windowLast = call.last;
    const int c0 = std::max(windowFirst.column, 1);
    int placed = 0, notFirst = 0;
    // A map that cannot be made or marked ends the placement with the copies stored so far
    // counted, so that they are not nested again.
    auto failed = [&] {
        *call.placedCount = placed;
        return 0;
    };
    // The first copies come from the working map (or, in the fill-up pass, from the part's last
    // pattern) until one is not found there; from then on from the plain sheet map.
    bool firstPhase = true;
    while (placed < part.stillToNest) {
        int recordIndex = -1, rf = 0, cf = 0;
        auto searchRectangles = [&](angularCmap& searched) {
            placeCorner first = windowFirst, last = windowLast;
            // A new cycle may start anywhere in the window: a pattern's stamps reach a row above
            // its copies, so a limit at the nest extent would find no room after a pattern there.
            int rowLimit = windowLast.row, counted = placed, index = 0;
            if (!placeSearchOrientations(worker, searched, part, rectangles.entries, params, first, last, rowLimit,
                                         call.result.rowExtent, counted, &index, &rf, &cf))
                return false;
            recordIndex = rectangles.source[static_cast<std::size_t>(index)];
            return true;
        };
        bool found = false;
        if (firstPhase) {
            // The first copy is searched with the few-rows-above refinement, so a pattern may
            // start a little higher where that leaves the lower rows freer.
            const gridFewRowsRefinement refinement(
                params, gridFewRowsCount(call.result, part, (fillUp ? sheet : *work.cmap).rows, placed));
            if (holes.active()) found = holes.firstCopy(searchRectangles, fillUp ? sheetRecord : work, params);
            else if (!fillUp) found = searchRectangles(work);
            else found = fitRemembered(part, call.records, sheet, c0, windowLast, params, recordIndex, rf, cf);
        }
        if (worker.stopRequested) return 1; // the run stops without reading the count
        if (!found) {
            // The sheet map is searched from the window's first row: the search that found no
            // room has moved the start rows up to where it gave up.
            if (firstPhase)
                for (placeEntry& e : rectangles.entries)
                    e.startRow = static_cast<std::uint16_t>(std::max(windowFirst.row, 1));
            firstPhase = false;
            {
                const gridFewRowsRefinement refinement(params, 0);
                found = searchRectangles(sheetRecord);
            }
            if (worker.stopRequested) return 1;
        }
        params.fewRowsAbove = gridFewRowsCount(call.result, part, sheet.rows, placed);
        if (!found) break;
        placeEntry& o = call.records[static_cast<std::size_t>(recordIndex)];
        // The cluster's steps are measured on its map at 0 degrees, whichever orientation the
        // part's records start with.
        const bool turned = std::fabs(std::sin(o.header.angle * degrees)) >= 1e-4;
        gridPitches pitch;
        if (!gridPatternPitches(part, o, turned, params.cellSize, pitch)) break;
        const int sc = pitch.columnCells, sr = pitch.rowCells;
        if (params.exactStore()) {
            // The exact modes repeat the copy at its pitches in length units.
            stampRun exactStamps(work.cmap ? *work.cmap : sheet, o.cmap());
            const gridExactCycle cycle{
                &o, recordIndex, rf, cf, c0, gridExactPitchesOf(part, turned, sc, sr, params.cellSize), sc, sr, &holes};
            int storedInCycle = 0;
            const int done = gridFitExactCycle(call, sheetRecord, cycle, work.cmap ? &exactStamps : nullptr, placed,
                                               notFirst, storedInCycle);
            if (done == 0 || !exactStamps.flush()) return failed();
            if (done == 2) {
                *call.placedCount = placed;
                return 1;
            }
            if (storedInCycle == 0) break;
            placeGridCycleEnd(worker, storedInCycle, part);
            continue;
        }
        int np = std::max(cf - c0, 0) / sc;
        int cs = cf - np * sc;
        if (fillUp && part.gridRecall.firstColumn > 0 && part.gridRecall.firstColumn <= cf) {
            // The pattern keeps the columns of the part's earlier pattern: the first copy moves
            // on by whole steps to the first of those columns at or past where it was found.
            cs = part.gridRecall.firstColumn;
            np = (cf - cs + sc - 1) / sc;
            cf = cs + np * sc;
        } else if (params.fillerWithMainQty == 1 && !fillUp) {
            part.gridRecall.firstColumn = cs;
        }
        const cellMap& map = o.cmap();

        // The pattern, each position tested once with the true shape. A step smaller than the map
        // along either side could let two copies of the pattern share a cell: there the copies
        // taken so far are marked on a scratch copy of the sheet.
        cellMapHolder scratch;
        if (sc < map.columns || sr < map.rows) {
            scratch = cellMapHolder(cmapCopyTo(sheet, cmapKind::working));
            if (!scratch) return failed();
        }
        const cellMap& tested = scratch ? *scratch : sheet;
        gridNodeList nodes;
        if (!holes.beginPattern()) return failed();
        int storedInCycle = 0;
        bool patternEnds = false;
        stampRun stamps(work.cmap ? *work.cmap : sheet, map);
        int r = rf, c = cf, j = 0, i = np + 1;
        // Fit type 5 goes column by column: after the first pattern row, a copy away from the
        // first copy's column ends the pattern.
        int firstColumnTaken = -1;
        const int remaining = part.stillToNest - placed;
        while (static_cast<int>(nodes.size()) < remaining && r <= windowLast.row &&
               windowLast.row + 1 >= r + map.rows) {
            ++j;
            part.gridRecall = {r, sc, sr, part.gridRecall.firstColumn, recordIndex};
            int inRow = 0, lastFitted = 0;
            // On rows the sheet leaves free in one run, a copy inside that run needs no test.
            const clearColumns clear = scratch || holes.active() ? clearColumns{} : clearColumnsOf(sheet, r, map.rows);
            while (static_cast<int>(nodes.size()) < remaining && windowLast.column + 1 >= c + map.columns) {
                int at = c, holeMap = 0;
                bool fits = false;
                if (holes.active()) {
                    const gridHoleFit::verdict v =
                        holes.fit(tested, o, r, c, windowLast, params.nestExtent, params.exactStore(), sc, lastFitted);
                    if (v.endsRow) break;
                    fits = v.fits && holes.accept(o, r, v.column);
                    at = v.column;
                    holeMap = v.holeMap;
                    if (fits) lastFitted = at;
                } else {
                    fits = clear.hold(map, r, c, std::min<int>(sheet.rows, windowLast.row), windowLast.column) ||
                           fitsAt(tested, map, o.rowOrder.empty() ? nullptr : o.rowOrder.data(), r, c, windowLast.row,
                                  windowLast.column);
                }
                if (fits && part.fillByColumns) {
                    if (firstColumnTaken < 0) firstColumnTaken = at;
                    else if (j > 1 && at != firstColumnTaken) {
                        patternEnds = true;
                        break;
                    }
                }
                if (fits && (!scratch || cmapMarkPlacedPart(*scratch, map, r, at) == 1)) {
                    gridNodeAppend(nodes, j, i, r, at, (i - np - 1) * pitch.column, (j - 1) * pitch.row);
                    gridNodeSetHoleMap(nodes, holeMap);
                    ++inRow;
                }
                c += sc;
                ++i;
            }
            if (inRow == 0 || patternEnds) break;
            i = 1;
            c = cs;
            r += sr;
        }
        const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
        gridNodeLinkNeighbours(nodes, params.mirrored != 0, element ? element->copies() : 1,
                               placeNextInstanceNumber(worker));
        if (part.fillByColumns) gridNodeSortByColumn(nodes);

        // Without hole maps only the sheet map takes a copy's marks: those of a pattern row are
        // marked together (the stored values, extents and reports stay each copy's own).
        placeHeldMarks held;
        const bool holdMarks = !holes.active() && placeMarksCanWait(worker, params);
        const gridNode* columnStart = nullptr;
        // The plain store sets a copy's position from its cell; only the exact and common-edge
        // stores take it as given, so only there is it worked out beforehand.
        const bool positionGiven = params.exactStore() || params.commonEdge;
        partPosnOnSheet position;
        for (const gridNode& n : nodes) {
            // Fit type 5: a column may not start above and right of the one before it.
            if (part.fillByColumns && (!columnStart || n.patternColumn != columnStart->patternColumn)) {
                if (columnStart && n.patternRow > columnStart->patternRow &&
                    n.patternColumn > columnStart->patternColumn)
                    break;
                columnStart = &n;
            }
            if (work.cmap && !stamps.add(n.row, n.column)) {
                placeFlushHeldMarks(worker, sheetRecord, held); // the copies stored keep their marks
                return failed();
            }
            if (positionGiven) placePositionFromCell(sheetRecord, o, n.row, n.column, params, position);
            cmapCellToSheetPosition(worker, sheetRecord, o, params, n.row, n.column, part.type.mirrorOption);
            auto storeCopy = [&] {
                if (holdMarks)
                    return placeStoreHeldMark(worker, part, sheetRecord, o, position, part.type, n.row, n.column,
                                              notFirst, params, call.result, held);
                return placeStorePartPosition(worker, part, sheetRecord, o, position, part.type, n.row, n.column,
                                              notFirst, params, call.result);
            };
            // Without hole maps the copy is stored directly, without wrapping the store for them.
            if ((holes.active() ? holes.store(part, o, n.holeMap, params, storeCopy) : storeCopy()) != 1) break;
            notFirst = 1;
            ++placed;
            ++storedInCycle;
            if (worker.stopRequested) {
                if (!placeFlushHeldMarks(worker, sheetRecord, held)) return failed();
                *call.placedCount = placed;
                return 1;
            }
        }
        if (!placeFlushHeldMarks(worker, sheetRecord, held) || !stamps.flush()) return failed();
        if (storedInCycle == 0) break;
        placeGridCycleEnd(worker, storedInCycle, part);
    }
    *call.placedCount = placed;
    return 1;
}

void gridFitInstall(placeWorker& worker)
{
    worker.gridFit = placeGridFit;
    worker.gridFitCommonEdge = gridFitPlaceCommonEdge;
}

} // namespace zorafit
