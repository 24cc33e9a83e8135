#include "engine/placement/grid/placeGridFitExact.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/placement/grid/gridShift.h"
#include "engine/placement/place/placeCheckCandidateExact.h"
#include "engine/placement/grid/placeGridFitHoles.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

namespace {

constexpr int towardsSmallerX = 1;
constexpr int towardsSmallerY = 4;
constexpr double nothingMet = -1000000.0;
// A node's row or column recomputed from its exact position stays below this.
constexpr int cellLimit = 62001;

bool nearZero(double v) { return std::fabs(v) <= 1e-6; }

int truncated(double v) { return static_cast<int>(std::trunc(v)); }

// The copies' lower-left corners at the positions, as the module reads them.
std::vector<partPosnOnSheet> originsOf(const angularCmap& sheet, const placeEntry& o, const placeParams& params,
                                       const std::vector<Dpoint2>& at)
{
    std::vector<partPosnOnSheet> origins;
    origins.reserve(at.size());
    for (const Dpoint2& p : at) {
        partPosnOnSheet pair[2];
        gridExactPair(sheet, o, p.x, p.y, params, pair);
        origins.push_back(pair[1]);
    }
    return origins;
}

double freeTravel(placeCall& call, const angularCmap& sheet, const placeEntry& o, const std::vector<Dpoint2>& at,
                  int direction)
{
    return call.worker.module().gridFreeTravel(call.part, originsOf(sheet, o, call.params, at), direction);
}

// The whole pattern collected so far moved down together (its first row, when the row shift is
// taken), kept within half the part's smaller side.
double rowShift(placeCall& call, const angularCmap& sheet, const placeEntry& o, const gridNodeList& nodes, double x0,
                double y0)
{
    std::vector<Dpoint2> at;
    for (const gridNode& n : nodes) at.push_back({n.xOffset + x0, n.yOffset + y0});
    const double dy = freeTravel(call, sheet, o, at, towardsSmallerY);
    return gridShiftWithinLimit(dy, o.cmap().rows, o.cmap().columns, call.params.cellSize);
}

// The pattern moved left as far as the first copy of every run along a row may go, and no farther
// than all its copies together may: the row shift may have set copies down onto slopes of the
// parts below them, which a copy met there before its run's first copy meets anything.
double columnShift(placeCall& call, const angularCmap& sheet, const placeEntry& o, const gridNodeList& nodes, double x0,
                   double y0)
{
    double dx = nothingMet;
    std::vector<Dpoint2> all;
    for (const gridShiftEntry& e : gridShiftEntries(nodes)) {
        const gridNode& n = nodes[static_cast<std::size_t>(e.position)];
        all.push_back({n.xOffset + x0, n.yOffset + y0});
        if (e.runStart) dx = std::max(dx, freeTravel(call, sheet, o, {all.back()}, towardsSmallerX));
    }
    if (all.size() > 1) dx = std::max(dx, freeTravel(call, sheet, o, all, towardsSmallerX));
    return gridShiftWithinLimit(dx, o.cmap().rows, o.cmap().columns, call.params.cellSize);
}

// The shifts move the pattern only where its copies are cut apart on the side they close up:
// not for part-distance type 1, a single-part grid or a common-punch kind that shares that side.
bool shiftsPattern(const placeCall& call, int sharedKind)
{
    const partToBeNested& part = call.part;
    return call.params.partDistanceType != 1 && !part.singlePartGrid &&
           (part.commonPunchKind == 0 || part.commonPunchKind == sharedKind);
}

// Whether the raster holds the copy at its exact position (x, y): its map fits at (row, column) and
// at every other cell that the position lies in or touches. A copy between whole cells lies in the
// union of its map at the cells on either side, but can leave its map at one of them (the side of
// its slack turns with a mirrored nesting direction).
bool rasterHoldsCopy(const cellMap& sheet, const placeEntry& o, int row, int column, double x, double y, double k,
                     const placeCorner& last)
{
    const std::uint16_t* order = o.rowOrder.empty() ? nullptr : o.rowOrder.data();
    if (!fitsAt(sheet, o.cmap(), order, row, column, last.row, last.column)) return false;
    if (x < -1e-6 || y < -1e-6) return false;
    const int columns[2] = {truncated(std::floor(x / k + 1e-6)) + 1, truncated(std::ceil(x / k - 1e-6)) + 1};
    const int rows[2] = {truncated(std::floor(y / k + 1e-6)) + 1, truncated(std::ceil(y / k - 1e-6)) + 1};
    for (int r : rows)
        for (int c : columns)
            if ((r != row || c != column) && !fitsAt(sheet, o.cmap(), order, r, c, last.row, last.column)) return false;
    return true;
}

} // namespace

gridExactPitches gridExactPitchesOf(const partToBeNested& part, bool turned, int columnCells, int rowCells,
                                    double cellSize)
{
    // The cell steps come exchanged already.
    gridExactPitches p{columnCells * cellSize, rowCells * cellSize};
    const partClusterInfo* cluster = part.cluster.get();
    if (cluster && cluster->columnStep > 1e-6 && cluster->rowStep > 1e-6) {
        p = {cluster->columnStep, cluster->rowStep};
        if (turned) std::swap(p.column, p.row);
    }
    return p;
}

void gridExactFirstColumns(int cf, int c0, double columnPitch, double cellSize, int& np, int& cs)
{
    np = std::max(truncated((cf - c0) * cellSize / columnPitch + 1e-6), 0);
    const double span = np * columnPitch;
    // The pattern's first position lies that far left of the first copy: its cell is the one
    // that holds it.
    const double rest = std::fmod(span, cellSize);
    if (nearZero(rest) || nearZero(rest - cellSize)) cs = cf - truncated(span / cellSize + 1e-6);
    else cs = cf - truncated(span / cellSize) - 1;
    cs = std::max(cs, 1);
}

void gridExactPair(const angularCmap& sheet, const placeEntry& o, double x, double y, const placeParams& params,
                   partPosnOnSheet (&pair)[2])
{
    // In mirrored nesting the sheet map counts its columns from the far side: the copy's corner
    // lies as far from the sheet's far side as its map's far side lies from the map's first column.
    if (params.mirrored && sheet.cmap) x = (sheet.cmap->columns - o.cmap().columns) * params.cellSize - x;
    partPosnOnSheet& corner = pair[1];
    corner.angle = o.header.angle;
    corner.x = x - sheet.originX - sheet.refX;
    corner.y = y - sheet.originY - sheet.refY;
    corner.refX = corner.x;
    corner.refY = corner.y;
    partPosnOnSheet& placed = pair[0];
    placed.angle = o.header.angle;
    placed.x = corner.x + o.header.originX;
    placed.y = corner.y + o.header.originY;
    placed.refX = placed.x + o.header.refX;
    placed.refY = placed.y + o.header.refY;
    // The copy keeps the box of its own orientation, not of its larger exact-distance map.
    placed.boxLength = o.header.boxLength;
    placed.boxWidth = o.header.boxWidth;
    corner.boxLength = o.header.boxLength;
    corner.boxWidth = o.header.boxWidth;
}

bool gridExactCheck(placeCall& call, const angularCmap& sheet, const placeEntry& o, double x, double y)
{
    const double k = call.params.cellSize;
    if (x < -1e-6 || y < -1e-6) return false;
    // The raster refused the cell that holds the position; it is asked at the whole cells at or
    // past it, where the copy's map covers all of the copy but what lies less than a cell below
    // and left of it. The set's box at the position itself must meet no placed part's box.
    placeCandidate candidate;
    candidate.record = &o;
    candidate.column = truncated(std::ceil(x / k - 1e-6)) + 1;
    candidate.row = truncated(std::ceil(y / k - 1e-6)) + 1;
    partPosnOnSheet pair[2];
    gridExactPair(sheet, o, x, y, call.params, pair);
    candidate.placement = pair[1];
    // The pattern's rows may lie anywhere in the window, above the nest extent too.
    if (placeCheckCandidateExact(call.worker, call.params, call.part, &sheet, candidate, call.last.row,
                                 call.last.column) != 1)
        return false;
    // The box test sees the sheet only as its box: the band between the raster's cell and the
    // position is swept on the exact outlines, so that a drawn sheet's edges and holes are kept.
    const double down = (candidate.row - 1) * k - y, left = (candidate.column - 1) * k - x;
    const double atX = (candidate.column - 1) * k;
    if (!nearZero(down) && -freeTravel(call, sheet, o, {{atX, (candidate.row - 1) * k}}, towardsSmallerY) < down - 1e-9)
        return false;
    return nearZero(left) || -freeTravel(call, sheet, o, {{atX, y}}, towardsSmallerX) >= left - 1e-9;
}

int gridFitExactCycle(placeCall& call, angularCmap& sheet, const gridExactCycle& cycle, stampRun* stamps, int& placed,
                      int& notFirst, int& stored)
{
    placeWorker& worker = call.worker;
    placeParams& params = call.params;
    partToBeNested& part = call.part;
    const placeEntry& o = *cycle.o;
    const cellMap& map = o.cmap();
    const double k = params.cellSize;
    const placeCorner last = call.last;
    // With part-in-part the pattern steps by whole cells, the holes' and the sheet's own unit, and
    // each position's fit decides for the rest of its row.
    std::optional<gridHoleFit> ownHoles;
    gridHoleFit* holes = nullptr;
    if (params.partInPart) holes = cycle.holes ? cycle.holes : &ownHoles.emplace(worker, params);
    const int sc = cycle.columnCells, sr = cycle.rowCells;
    const double px = holes ? sc * k : cycle.pitch.column, py = holes ? sr * k : cycle.pitch.row;
    int rf = cycle.rf, cf = cycle.cf, np = 0, cs = 1;
    gridExactFirstColumns(cf, cycle.c0, px, k, np, cs);
    if (params.fillerWithMainQty == 1 && params.fillUpPass != 1) part.gridRecall.firstColumn = cs;
    if (holes && !holes->beginPattern()) return 0;

    // The pattern, each position tested once: on the raster at the whole cells of its offset,
    // then, when the raster refuses it, on the exact outlines at the position itself.
    gridNodeList nodes;
    const int remaining = part.stillToNest - placed;
    int r = rf, c = cf, j = 0, i = np + 1;
    double fy = 0.0;
    bool rowShiftTried = false, patternEnds = false;
    int firstColumnTaken = -1;
    while (static_cast<int>(nodes.size()) < remaining && r <= last.row && last.row + 1 >= r + map.rows) {
        ++j;
        part.gridRecall = {r, cycle.columnCells, cycle.rowCells, part.gridRecall.firstColumn, cycle.recordIndex};
        int inRow = 0, lastFitted = 0;
        while (static_cast<int>(nodes.size()) < remaining && last.column + 1 >= c + map.columns) {
            // Row rf and the first copy's column are kept as they are; others are at least 1.
            const int row = r == rf ? r : std::max(r, 1);
            const int column = row == rf && c == cf ? c : std::max(c, 1);
            const bool firstCopy = nodes.empty() && j == 1 && i == np + 1;
            bool fits = firstCopy, holeKnown = false;
            int holeMap = 0;
            if (firstCopy) {
                lastFitted = column;
            } else if (holes) {
                const gridHoleFit::verdict v =
                    holes->fit(*sheet.cmap, o, row, column, last, params.nestExtent, true, sc, lastFitted);
                if (v.endsRow) break;
                lastFitted = v.column;
                fits = holeKnown = v.fits;
                holeMap = v.holeMap;
            } else {
                fits = rasterHoldsCopy(*sheet.cmap, o, row, column, (i - np - 1) * px + (cf - 1) * k,
                                       (j - 1) * py + (rf - 1) * k + fy, k, last);
            }
            // A refused position gets the exact test at its position: with part-in-part at its
            // whole cells, without a row shift's remainder.
            if (!fits)
                fits = gridExactCheck(call, sheet, o, (i - np - 1) * px + (cf - 1) * k,
                                      (j - 1) * py + (rf - 1) * k + (holes ? 0.0 : fy));
            if (fits && holes && !holeKnown) holeMap = holes->holeMapAt(o, row, column, last);
            if (fits && part.fillByColumns) {
                if (firstColumnTaken < 0) firstColumnTaken = column;
                else if (j > 1 && column != firstColumnTaken) {
                    patternEnds = true;
                    break;
                }
            }
            // In the in-hole pass a copy taken in a hole is marked on the pattern's scratch map.
            if (fits && holeMap && holes->inHolePass() && !holes->accept(o, row, column)) fits = false;
            if (fits) {
                gridNodeAppend(nodes, j, i, row, column, (i - np - 1) * px, (j - 1) * py);
                if (holes) gridNodeSetHoleMap(nodes, holeMap);
                ++inRow;
            }
            // The next position's cell: the whole cells of its offset from the first copy.
            if (i == np) c = cf;
            else if (i > np) c = holes ? cf + sc * (i - np) : cf + truncated((i - np) * px / k);
            else c = std::max(holes ? cf - sc * (np - i) : cf - truncated((np - i) * px / k), 1);
            ++i;
        }
        if (inRow == 0 || patternEnds) break;
        // Once the first row is known, the pattern moves down as far as that row may go together.
        if (!rowShiftTried) {
            rowShiftTried = true;
            if (!call.result.parts.empty() && rf >= 2 && shiftsPattern(call, 1)) {
                const double dy = rowShift(call, sheet, o, nodes, (cf - 1) * k, (rf - 1) * k);
                const gridShiftSplit split = gridRowShiftSplit(dy, k);
                rf -= split.cells;
                // Copies at whole cells keep to them: each settles the rest on its own.
                fy = holes ? 0.0 : split.remainder;
                gridNodesShiftRows(nodes, dy, k);
            }
        }
        i = 1;
        c = cs;
        // A cell the raster takes holds a copy anywhere in it: after a shift by part of a cell the
        // next row is tested at the cell its copies will lie in.
        if (holes) r = rf + sr * j;
        else if (nearZero(fy)) r = rf + truncated(j * py / k);
        else r = truncated(((rf - 1) * k + j * py + fy) / k + 1e-6) + 1;
    }

    const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
    gridNodeLinkNeighbours(nodes, params.mirrored != 0, element ? element->copies() : 1,
                           placeNextInstanceNumber(worker));
    if (part.fillByColumns) gridNodeSortByColumn(nodes);
    // The whole pattern moves left as far as the first copy of each of its runs may go.
    double fx = 0.0;
    // A lone copy settles from its cell, which the row shift moved by whole cells only: it moves
    // left as far as it may go from there, not from the row shift's whole travel below it.
    const bool settlesFromCell = nodes.size() == 1 && params.partDistanceType != 1;
    if (cf >= 2 && !nodes.empty() && shiftsPattern(call, 2)) {
        const double dx = columnShift(call, sheet, o, nodes, (cf - 1) * k, (rf - 1) * k + (settlesFromCell ? 0.0 : fy));
        const gridShiftSplit split = gridColumnShiftSplit(dx, k);
        cf -= split.cells;
        fx = holes ? 0.0 : split.remainder;
        gridNodesShiftColumns(nodes, dx, k);
    }
    const double x0 = (cf - 1) * k, y0 = (rf - 1) * k;

    stored = 0;
    const gridNode* columnStart = nullptr;
    for (gridNode& n : nodes) {
        // Fit type 5: a column may not start above and right of the one before it.
        if (part.fillByColumns && (!columnStart || n.patternColumn != columnStart->patternColumn)) {
            if (columnStart && n.patternRow > columnStart->patternRow && n.patternColumn > columnStart->patternColumn)
                break;
            columnStart = &n;
        }
        int done = 0;
        if (holes) {
            // The copy settles from its cell like any found copy, the holes it fills or brings
            // marked by its hole flag. A copy stored before it may have settled into its cells.
            if (stored > 0 && !fitsAt(*sheet.cmap, map, o.rowOrder.empty() ? nullptr : o.rowOrder.data(), n.row,
                                      n.column, last.row, last.column))
                continue;
            if (stamps && !stamps->add(n.row, n.column)) return 0;
            cmapCellToSheetPosition(worker, sheet, o, params, n.row, n.column, part.type.mirrorOption);
            done = holes->store(part, o, n.holeMap, params, [&] {
                return placeStoreFoundCopy(call, sheet, o, n.row, n.column, notFirst) == 1 ? 1 : 0;
            });
        } else if (nodes.size() > 1 || params.partDistanceType == 1) {
            // Where the pattern puts the copy, in length units; its cell the one that holds it.
            const double x = n.xOffset + x0 + fx, y = n.yOffset + y0 + fy;
            if (!nearZero(fx) && truncated(x / k + 1e-6) + 1 < cellLimit)
                n.column = static_cast<std::uint16_t>(truncated(x / k + 1e-6) + 1);
            if (!nearZero(fy) && truncated(y / k + 1e-6) + 1 < cellLimit)
                n.row = static_cast<std::uint16_t>(truncated(y / k + 1e-6) + 1);
            if (stamps && !stamps->add(n.row, n.column)) return 0;
            partPosnOnSheet pair[2];
            gridExactPair(sheet, o, x, y, params, pair);
            cmapCellToSheetPosition(worker, sheet, o, params, n.row, n.column, part.type.mirrorOption);
            done = worker.module().gridStoreAt(part, pair, n.row, n.column);
            // Without a module that stores grid copies the copy goes the way of any found copy.
            if (done < 0) done = placeStoreFoundCopy(call, sheet, o, n.row, n.column, notFirst) == 1 ? 1 : 0;
        } else {
            // A lone copy settles on the outlines like any found copy.
            if (stamps && !stamps->add(n.row, n.column)) return 0;
            cmapCellToSheetPosition(worker, sheet, o, params, n.row, n.column, part.type.mirrorOption);
            done = placeStoreFoundCopy(call, sheet, o, n.row, n.column, notFirst) == 1 ? 1 : 0;
        }
        if (done != 1) break;
        notFirst = 1;
        ++placed;
        ++stored;
        if (worker.stopRequested) return 2;
    }
    // Settled copies (every copy with part-in-part, a pattern's lone copy otherwise) lie down and
    // left of the stamps of their cells: the next cycle's first copy, taken without a fit, is
    // searched where the sheet has them (the working map of this sheet is brought up to date in
    // place, its stamps kept).
    if (stored > 0 && worker.gridWorkArea.cmap && worker.gridWorkSheet == sheet.cmap.get() &&
        !updateWorkArea(worker, sheet))
        return 0;
    return 1;
}

} // namespace zorafit
