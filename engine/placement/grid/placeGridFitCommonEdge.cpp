#include "engine/placement/grid/placeGridFitCommonEdge.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/placement/place/placeCommonEdge.h"
#include "engine/placement/grid/placeGridFit.h"
#include "engine/placement/grid/gridPattern.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;

const placeEntry* sameAngle(const std::vector<placeEntry>& records, const placeEntry& record)
{
    for (const placeEntry& e : records)
        if (std::fabs(e.header.angle - record.header.angle) < 1e-4) return &e;
    return nullptr;
}

// The pattern's steps in length units: the cluster's own steps where it measured them (exchanged
// when the orientation is turned a quarter from the part's first), else the whole cells of the
// plain grid's steps. False when a step is zero.
bool exactPitches(const partToBeNested& part, const placeEntry& record, double cellSize, gridPitches& pitch)
{
    const bool turned = std::fabs(std::sin(record.header.angle * degrees)) >= 1e-4;
    if (!gridPatternPitches(part, record, turned, cellSize, pitch)) return false;
    const partClusterInfo* cluster = part.cluster.get();
    if (part.commonEdge == 1 && cluster && cluster->columnStep > 0.0 && cluster->rowStep > 0.0) {
        pitch.column = turned ? cluster->rowStep : cluster->columnStep;
        pitch.row = turned ? cluster->columnStep : cluster->rowStep;
    }
    return pitch.column > 1e-6 && pitch.row > 1e-6;
}

// The cell a copy some length past the first copy's cell is tested at: the first cell that holds
// it whole, at or after the length (before the first copy, the cell at or after it, so that a
// copy never reaches further from the first than its length says).
int cellPast(int first, double length, double cellSize)
{
    const double cells = length / cellSize;
    if (length >= 0.0) return first + static_cast<int>(std::ceil(cells - 1e-6));
    return first - static_cast<int>(std::trunc(-cells + 1e-6));
}

} // namespace

std::vector<commonEdgeRec> gridCopyPairRecords(const std::vector<commonEdgeRec>& own, const gridNodeList& nodes,
                                               const gridNode& node, bool mirrored, double angle, int elementStep)
{
    std::vector<commonEdgeRec> out;
    for (commonEdgeRec record : own) {
        if (record.kind == 1) {
            record.movingId = node.number;
            record.fixedId = node.number + 1;
        } else if (record.kind != 3 && record.kind != 5) {
            continue;
        } else if (!gridNodePairTarget(nodes, node, record, mirrored, angle, elementStep)) {
            continue;
        }
        out.push_back(record);
    }
    return out;
}

int gridFitPlaceCommonEdge(placeCall& call)
{
    partToBeNested& part = call.part;
    const bool edgePart = part.commonEdge == 1;
    // Without both sheet maps, or without the part maps the rectangles are made from, the part
    // takes the orientation search.
    if (!call.counterparts || (edgePart && call.counterparts->empty())) return placeFitType2(call);
    placeWorker& worker = call.worker;
    placeParams& params = call.params;
    angularCmap& edgeMap = *call.sheetMaps.maps[1];
    angularCmap& plain = call.sheetMaps.plain();
    // A common-edge part is tested with its common-cut maps on the common-edge map, where copies one
    // gap apart fit side by side; a part without common edges with its part maps on the plain map.
    std::vector<placeEntry>& partMaps = edgePart ? *call.counterparts : call.records;
    angularCmap& tested = edgePart ? edgeMap : plain;
    worker.lengthUnitMode = 0;

    if (!updateWorkArea(worker, edgeMap)) return 0;
    angularCmap& work = worker.gridWorkArea;
    rectangleOrientations rectangles;
    if (!makeRectangles(partMaps, call.first.row, rectangles)) return 0;
    for (placeEntry& e : call.records) e.startRow = static_cast<std::uint16_t>(std::max(call.first.row, 1));

    const placeCorner windowFirst = call.first, windowLast = call.last;
    const int c0 = std::max(windowFirst.column, 1);
    const double k = params.cellSize;
    const std::vector<commonEdgeRec> own =
        part.cluster ? part.cluster->commonEdges.items : std::vector<commonEdgeRec>{};
    const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
    const int elementStep = element ? element->copies() : 1;
    int placed = 0, notFirst = 0;
    // A map that cannot be made or marked ends the placement with the copies stored so far.
    auto failed = [&] {
        *call.placedCount = placed;
        return 0;
    };
    while (placed < part.stillToNest) {
        // The first copy, searched with the rectangles on the grid working map: clear of every
        // earlier pattern.
        int index = 0, rf = 0, cf = 0;
        {
            // The whole window: a pattern's stamps reach a row past its copies, so a first copy
            // held to the nest extent would find no room above a pattern that reaches it.
            placeCorner first = windowFirst, last = windowLast;
            int rowLimit = windowLast.row, counted = placed;
            worker.sheetOriginX = edgeMap.originX;
            worker.sheetOriginY = edgeMap.originY;
            worker.sheetRefX = edgeMap.refX;
            worker.sheetRefY = edgeMap.refY;
            const gridFewRowsRefinement refinement(params,
                                                   gridFewRowsCount(call.result, part, work.cmap->rows, placed));
            const int found = placeSearchOrientations(worker, work, part, rectangles.entries, params, first, last,
                                                      rowLimit, call.result.rowExtent, counted, &index, &rf, &cf);
            if (worker.stopRequested) return 1; // the run stops without reading the count
            if (!found || rf == 0 || cf == 0) break;
        }
        const placeEntry& partMap =
            partMaps[static_cast<std::size_t>(rectangles.source[static_cast<std::size_t>(index)])];
        const placeEntry* tried = edgePart ? sameAngle(call.records, partMap) : &partMap;
        if (!tried) break;
        const placeEntry& o = *tried;
        const cellMap& map = o.cmap();
        const std::uint16_t* order = o.rowOrder.empty() ? nullptr : o.rowOrder.data();
        // The first copy takes the column its true shape fits at in that row. When that lies well
        // right of the rectangle's, what stands in the way in this row is passed a gap's rows
        // higher, where the copy is taken when it fits there.
        {
            auto fitFrom = [&](int row, int* at) {
                int failing = 0;
                return cmapFindFitInRowsOrdered(*tested.cmap, map, order, &failing, row, cf, windowLast.column,
                                                params.nestExtent, windowLast.row, at) != 0;
            };
            // Where the true shape fits nowhere along the row the copy stays at the rectangle's
            // place (see the pattern's first position below).
            int at = 0, raised = 0;
            if (fitFrom(rf, &at)) {
                const int gapRows = static_cast<int>(std::ceil((params.clearance + params.cutterDiameter) / k - 1e-9));
                if (at > cf + gapRows + 1 && rf > 1 && fitFrom(rf + gapRows, &raised)) {
                    rf += gapRows;
                    at = raised;
                }
                cf = at;
            }
        }
        gridPitches pitch;
        if (!exactPitches(part, partMap, k, pitch)) {
            return failed();
        }
        const double px = pitch.column, py = pitch.row;
        const int np = static_cast<int>(std::trunc((cf - c0) * k / px + 1e-6));

        // The pattern, each position tested once with the true shape. A common-edge part's copies
        // keep their gaps by their steps: their maps, each covering the cells a copy touches, may
        // share a cell, so they are tested on the sheet map as it stands, and the fine fit holds
        // each stored copy to its gaps on the exact outlines. Other parts' copies are stored as
        // found: the copies taken so far are marked on a scratch copy of the sheet.
        cellMapHolder scratch;
        if (!edgePart) {
            scratch = cellMapHolder(cmapCopyTo(*tested.cmap, cmapKind::working));
            if (!scratch) return failed();
        }
        const cellMap& sheetMap = scratch ? *scratch : *tested.cmap;
        gridNodeList nodes;
        int j = 0, firstColumnTaken = -1;
        bool patternEnds = false;
        const int remaining = part.stillToNest - placed;
        for (int r = rf;
             static_cast<int>(nodes.size()) < remaining && r <= windowLast.row && windowLast.row + 1 >= r + map.rows;
             r = cellPast(rf, j * py, k)) {
            ++j;
            int inRow = 0;
            for (int i = j == 1 ? np + 1 : 1; static_cast<int>(nodes.size()) < remaining; ++i) {
                const int c = i == np + 1 ? cf : std::max(cellPast(cf, (i - np - 1) * px, k), 1);
                if (windowLast.column + 1 < c + map.columns) break;
                // The cycle's first position is its first copy, which the fine fit's check takes
                // or refuses; a part without common edges is stored unchecked, so it must fit.
                const bool first = edgePart && nodes.empty() && j == 1 && i == np + 1;
                if (!first && !fitsAt(sheetMap, map, order, r, c, windowLast.row, windowLast.column)) continue;
                if (part.fillByColumns) {
                    if (firstColumnTaken < 0) firstColumnTaken = c;
                    else if (j > 1 && c != firstColumnTaken) {
                        patternEnds = true;
                        break;
                    }
                }
                if (scratch && cmapMarkPlacedPart(*scratch, map, r, c) != 1) return failed();
                gridNodeAppend(nodes, j, i, r, c, (i - np - 1) * px, (j - 1) * py);
                ++inRow;
            }
            if (inRow == 0 || patternEnds) break;
        }
        // The pattern's count is of its linked copies: a pattern of lone copies stores them all.
        const int lone =
            gridNodeLinkNeighbours(nodes, params.mirrored != 0, elementStep, placeNextInstanceNumber(worker));
        const bool fewCopies = static_cast<int>(nodes.size()) - lone < 2;
        if (part.fillByColumns) gridNodeSortByColumn(nodes);

        // Storing: a common-edge part's lone copies wait for a pattern of their own. Each copy
        // goes where its length past the first copy says, within the cell it was tested at.
        const double x0 = (cf - 1) * k, y0 = (rf - 1) * k;
        stampRun stamps(*work.cmap, partMap.cmap());
        const gridNode* columnStart = nullptr;
        int storedInCycle = 0;
        for (const gridNode& n : nodes) {
            if (edgePart && !n.linked && !fewCopies) continue;
            if (part.fillByColumns && (!columnStart || n.patternColumn != columnStart->patternColumn)) {
                if (columnStart && n.patternRow > columnStart->patternRow &&
                    n.patternColumn > columnStart->patternColumn)
                    break;
                columnStart = &n;
            }
            partPosnOnSheet pair[2];
            pairOfCell(tested, o, n.row, n.column, params, pair);
            const double dx = n.xOffset + x0 - (n.column - 1) * k, dy = n.yOffset + y0 - (n.row - 1) * k;
            partPosnOnSheet atCell = pair[0];
            pair[0].x += params.mirrored ? -dx : dx;
            pair[0].refX += params.mirrored ? -dx : dx;
            pair[0].y += dy;
            pair[0].refY += dy;
            // The working map keeps the part map's rectangle where the copy lies.
            int row1 = 0, column1 = 0;
            placeFineCellOnSheet(edgeMap, partMap, pair[0], params, row1, column1);
            if (!stamps.add(row1, column1)) return failed();
            worker.sheetOriginX = tested.originX;
            worker.sheetOriginY = tested.originY;
            worker.sheetRefX = tested.refX;
            worker.sheetRefY = tested.refY;
            cmapCellToSheetPosition(worker, tested, o, params, n.row, n.column, part.type.mirrorOption);
            const placeStoreAt at{notFirst, params, call.result};
            int stored = 0;
            if (edgePart) {
                // The pair records of this copy stand in the cluster's while it is stored.
                if (part.cluster)
                    part.cluster->commonEdges.items =
                        gridCopyPairRecords(own, nodes, n, params.mirrored != 0, o.header.angle, elementStep);
                const double reach = 5.0 * params.cellSize + params.clearance + params.cutterDiameter;
                bool accepted = placeCommonEdgeCheck(worker, part, pair, reach, 1) == 1;
                if (!accepted && (std::fabs(dx) > 1e-9 || std::fabs(dy) > 1e-9)) {
                    // Where the exact place is refused, the copy may still keep its gaps at the
                    // cell it was tested at.
                    pair[0] = atCell;
                    accepted = placeCommonEdgeCheck(worker, part, pair, reach, 1) == 1;
                }
                stored = accepted ? placeCommonEdgeStore(worker, part, call.sheetMaps, o, partMap, pair, at) : -1;
                if (part.cluster) part.cluster->commonEdges.items = own;
            } else {
                placeEntry scratchMap;
                const placeEntry* kind2 = counterpartOf(call, o, 4, scratchMap);
                stored = kind2 && placeBesideCommonEdgeStore(worker, part, call.sheetMaps, *kind2, o, pair, at) ? 1 : 0;
            }
            if (stored < 0) continue; // the copy is left out, its place kept off the working map
            if (stored == 0) break;
            notFirst = 1;
            ++placed;
            ++storedInCycle;
            if (worker.stopRequested) {
                *call.placedCount = placed;
                return stamps.flush() ? 1 : 0;
            }
        }
        if (!stamps.flush()) return failed();
        if (nodes.empty() || storedInCycle == 0) break;
    }
    // A part of which no pattern stored a copy takes the orientation search, which nests its
    // copies or reports it as not fitting: a first copy the fine fit refuses would leave it
    // neither nested nor reported.
    if (placed == 0 && !worker.stopRequested) return placeFitType2(call);
    *call.placedCount = placed;
    return 1;
}

} // namespace zorafit
