#include "engine/placement/place/placeGridFit.h"

#include <algorithm>
#include <cmath>

#include "engine/placement/grid/gridNodes.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

constexpr double degrees = 3.14159265358979323846 / 180.0;

int stepCells(double length, double cellSize)
{
    return length > 0.0 && cellSize > 0.0 ? static_cast<int>(std::ceil(length / cellSize - 1e-6)) : 0;
}

// A full rectangle of the given rows and columns, clipped to the map it is marked into.
cellMapPtr fullRectangle(int rows, int columns)
{
    return cmapCreate(rows, columns, cmapCompactPageSize, cmapCompactRectCapacity);
}

// The search orientations: the part's first record and the first later one a quarter turn on,
// each with its map replaced by its full rectangle.
struct rectangleOrientations {
    std::vector<placeEntry> entries;
    std::vector<int> source; // the record each was made from
    std::vector<cellMapPtr> maps;
};

bool makeRectangles(const std::vector<placeEntry>& records, int startRow, rectangleOrientations& out)
{
    if (records.empty()) return false;
    const double first = records.front().header.angle;
    double turned = first + 90.0;
    if (turned > 360.0) turned -= 360.0;
    std::vector<int> picked{0};
    for (int i = 1; i < static_cast<int>(records.size()); ++i)
        if (std::fabs(records[static_cast<std::size_t>(i)].header.angle - turned) <= 1e-6) {
            picked.push_back(i);
            break;
        }
    for (int i : picked) {
        const placeEntry& record = records[static_cast<std::size_t>(i)];
        cellMapPtr map = fullRectangle(record.cmap().rows, record.cmap().columns);
        if (!map) return false;
        placeEntry e;
        angularCmapCopyHeader(record.header, e.header);
        e.map = map.get();
        e.rowOrder = record.rowOrder;
        e.startRow = static_cast<std::uint16_t>(std::max(startRow, 1));
        out.entries.push_back(std::move(e));
        out.source.push_back(i);
        out.maps.push_back(std::move(map));
    }
    return true;
}

// The rectangles of the stored copies, one cell larger each way, marked into the grid working map
// so that no later cycle starts inside the pattern. Copies side by side in one sheet row are
// marked as one rectangle over all of them: the same cells at a fraction of the marks.
class stampRun {
public:
    stampRun(cellMap& work, const cellMap& part) : work_(work), rows_(part.rows + 1), columns_(part.columns + 1) {}

    bool add(int row, int column)
    {
        if (open_ && row == row_ && column >= first_ && column <= last_ + columns_) {
            last_ = std::max(last_, column);
            return true;
        }
        if (!flush()) return false;
        open_ = true;
        row_ = row;
        first_ = last_ = column;
        return true;
    }

    // Marks the run in hand, clipped to the map at its far sides.
    bool flush()
    {
        if (!open_) return true;
        open_ = false;
        const int rows = std::min(rows_, work_.rows - row_ + 1);
        const int columns = std::min(last_ - first_ + columns_, work_.columns - first_ + 1);
        if (rows < 1 || columns < 1) return true;
        cellMapPtr stamp = fullRectangle(rows, columns);
        return stamp && cmapMarkPlacedPart(work_, *stamp, row_, first_) == 1;
    }

private:
    cellMap& work_;
    int rows_, columns_;
    bool open_ = false;
    int row_ = 0, first_ = 0, last_ = 0;
};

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

    // The grid working map: the sheet's free cells less every pattern's rectangles.
    angularCmap work;
    angularCmapCopyHeader(sheetRecord, work);
    work.cmap = cellMapHolder(cmapCopyTo(sheet, cmapKind::working));
    rectangleOrientations rectangles;
    if (!work.cmap || !makeRectangles(call.records, call.first.row, rectangles)) return 0;

    const placeCorner windowFirst = call.first, windowLast = call.last;
    int placed = 0, notFirst = 0;
    while (placed < part.stillToNest) {
        placeCorner first = windowFirst, last = windowLast;
        int rowLimit = call.rowLimit, counted = placed;
        int index = 0, rf = 0, cf = 0;
        const int found = placeSearchOrientations(worker, work, part, rectangles.entries, params, first, last, rowLimit,
                                                  call.result.rowExtent, counted, &index, &rf, &cf);
        if (worker.stopRequested) return 1; // the run stops without reading the count
        if (!found) break;
        placeEntry& o = call.records[static_cast<std::size_t>(rectangles.source[static_cast<std::size_t>(index)])];
        const bool turned = std::fabs(std::sin((o.header.angle - call.records.front().header.angle) * degrees)) >= 1e-4;
        gridPitches pitch;
        if (!gridPatternPitches(part, o, turned, params.cellSize, pitch)) break;
        const int sc = pitch.columnCells, sr = pitch.rowCells;
        const int c0 = std::max(windowFirst.column, 1);
        const int np = std::max(cf - c0, 0) / sc;
        const int cs = cf - np * sc;
        const cellMap& map = o.cmap();

        // The pattern, each position tested once with the true shape. Steps smaller than the map
        // could let two copies of the pattern share a cell: there the copies taken so far are
        // marked on a scratch copy of the sheet.
        cellMapHolder scratch;
        if (sc < map.columns && sr < map.rows) {
            scratch = cellMapHolder(cmapCopyTo(sheet, cmapKind::working));
            if (!scratch) return 0;
        }
        const cellMap& tested = scratch ? *scratch : sheet;
        gridNodeList nodes;
        int r = rf, c = cf, j = 0, i = np + 1;
        const int remaining = part.stillToNest - placed;
        while (static_cast<int>(nodes.size()) < remaining && r <= windowLast.row &&
               windowLast.row + 1 >= r + map.rows) {
            ++j;
            int inRow = 0;
            while (static_cast<int>(nodes.size()) < remaining && windowLast.column + 1 >= c + map.columns) {
                // Only the pattern column counts, so the search ends where the copy would
                // have to move.
                const int lastColumn = std::min<int>(windowLast.column, c + map.columns - 1);
                int failing = 0, at = 0;
                const bool fits = c >= 1 &&
                                  cmapFindFitInRowsOrdered(tested, map, o.rowOrder.data(), &failing, r, c, lastColumn,
                                                           params.nestExtent, windowLast.row, &at) &&
                                  at == c;
                if (fits && (!scratch || cmapMarkPlacedPart(*scratch, map, r, c) == 1)) {
                    gridNode n;
                    n.patternRow = j;
                    n.patternColumn = i;
                    n.row = static_cast<std::uint16_t>(r);
                    n.column = static_cast<std::uint16_t>(c);
                    n.xOffset = (i - np - 1) * pitch.column;
                    n.yOffset = (j - 1) * pitch.row;
                    nodes.push_back(n);
                    ++inRow;
                }
                c += sc;
                ++i;
            }
            if (inRow == 0) break;
            i = 1;
            c = cs;
            r += sr;
        }
        const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
        gridNodeLinkNeighbours(nodes, params.mirrored != 0, element ? element->copies() : 1,
                               placeNextInstanceNumber(worker));
        if (part.fitType5Marker) gridNodeSortByColumn(nodes);

        int storedInCycle = 0;
        stampRun stamps(*work.cmap, map);
        for (const gridNode& n : nodes) {
            if (!stamps.add(n.row, n.column)) return 0;
            partPosnOnSheet position;
            placePositionFromCell(sheetRecord, o, n.row, n.column, params, position);
            cmapCellToSheetPosition(worker, sheetRecord, o, params, n.row, n.column, part.type.mirrorOption);
            if (placeStorePartPosition(worker, part, sheetRecord, o, position, part.type, n.row, n.column, notFirst,
                                       params, call.result) != 1)
                break;
            notFirst = 1;
            ++placed;
            ++storedInCycle;
            if (worker.stopRequested) {
                *call.placedCount = placed;
                return 1;
            }
        }
        if (!stamps.flush()) return 0;
        if (storedInCycle == 0) break;
        call.rowLimit = std::min(params.nestExtent + 1, static_cast<int>(windowLast.row));
    }
    *call.placedCount = placed;
    return 1;
}

} // namespace zorafit
