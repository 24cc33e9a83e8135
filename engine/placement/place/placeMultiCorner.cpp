/*
 * Keeps up to three mirror images of the sheet map and searches them, so that a part can also
 * start from other corners. The flags in params.multiCorner pick the images: prepareSheet builds
 * them, buildPartLists mirrors the part maps to match, and the mark methods repeat a placement in
 * the images in use. searchCorners begins with a position already found on the plain sheet and
 * replaces it only with one that compares better and fits there. Images must be prepared before
 * marking or searching; while suspended_ is set, both leave the maps and the position alone and
 * return 1.
 */
#include "engine/placement/place/placeMultiCorner.h"

#include <cmath>

#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// Slot t - 1 of multiCorner is the flag of corner type t, so type 3 alone turns on all three
// images.
bool columnsOn(const placeParams& params) { return params.multiCorner[0] || params.multiCorner[2]; }
bool rowsOn(const placeParams& params) { return params.multiCorner[1] || params.multiCorner[2]; }
bool bothOn(const placeParams& params) { return params.multiCorner[2] != 0; }

cellMapPtr mirroredCopy(const cellMap& map, multiCornerMaps::frame kind, cmapKind copyKind)
{
    // Mirroring both ways takes the row flip here and the column mirror on the next statement;
    // rows alone skip the latter. The statistics come last so that they describe the mirrored
    // cells.
    cellMapPtr copy =
        kind == multiCornerMaps::columnsMirrored ? cmapCopyTo(map, copyKind) : cmapCloneFlipRows(map, copyKind);
    if (kind != multiCornerMaps::rowsMirrored) cmapMirrorColumns(*copy);
    cmapRowStatistics(*copy);
    return copy;
}

// The folded distance of a position from the nearer side along the columns, in cells.
double folded(double s, int columns) { return columns - s <= s - 1e-6 ? columns - s : s; }

} // namespace

// Cells count from 1 and name the part's first cell, hence the + 2. On 100 cells a part of 10 at
// cell 5 covers 5 to 14; its mirror covers 87 to 96, and 100 - 10 - 5 + 2 = 87. Applying it again
// gives 5 back.
int multiCornerMirrorCell(int sheetCells, int partCells, int cell) { return sheetCells - partCells - cell + 2; }

void multiCornerAssignType(const sheetRecord& sheet, partToBeNested& part, placeParams& params)
{
    if (part.multiCornerFlag) return;
    part.multiCornerType =
        sheet.multipleCornerType >= 1 && sheet.multipleCornerType <= 3 ? sheet.multipleCornerType : 0;
    if (part.multiCornerType) params.multiCorner[part.multiCornerType - 1] = 1;
}

void multiCornerMaps::setSheetMap(frame kind, const angularCmap& sheetMap)
{
    angularCmapCopyHeader(sheetMap, sheets_[kind]);
    sheets_[kind].cmap = cellMapHolder(mirroredCopy(*sheetMap.cmap, kind, cmapKind::working));
}

std::unique_ptr<multiCornerMaps> multiCornerMaps::trialCopy() const
{
    auto copy = std::make_unique<multiCornerMaps>();
    // The part lists and their owner stay unset in the copy, so listsOf is false there until
    // buildPartLists runs.
    copy->suspended_ = suspended_;
    for (int kind = 0; kind < 3; ++kind) copy->sheets_[kind] = sheets_[kind];
    return copy;
}

void multiCornerMaps::prepareSheet(const placeParams& params, const angularCmap& sheetMap)
{
    // Images left from an earlier sheet go first: a null cmap is what makes marks and
    // searchCorners pass over a frame that is off.
    for (angularCmap& sheet : sheets_) sheet.cmap = nullptr;
    if (columnsOn(params)) setSheetMap(columnsMirrored, sheetMap);
    if (rowsOn(params)) setSheetMap(rowsMirrored, sheetMap);
    if (bothOn(params)) setSheetMap(bothMirrored, sheetMap);
}

void multiCornerMaps::buildPartLists(const std::vector<placeEntry>& records, const placeParams& params)
{
    const bool on[3] = {columnsOn(params), rowsOn(params), bothOn(params)};
    for (int kind = 0; kind < 3; ++kind) {
        parts_[kind].clear();
        if (!on[kind]) continue;
        for (const placeEntry& e : records) {
            cornerMapEntry entry;
            entry.angle = e.header.angle;
            entry.map = mirroredCopy(e.cmap(), frame(kind), cmapKind::compact);
            entry.rowOrder = cmapBuildRowOrder(*entry.map);
            parts_[kind].push_back(std::move(entry));
        }
    }
    // Only the address is kept, for comparison in listsOf. Records changed in place still match,
    // so the lists must then be built again.
    listOwner_ = &records;
}

const cornerMapEntry* multiCornerMaps::partMap(frame kind, double angle) const
{
    for (const cornerMapEntry& entry : parts_[kind])
        if (std::fabs(entry.angle - angle) <= 1e-6) return &entry;
    return nullptr;
}

// A frame that is off, or lacks its part or sheet map, is skipped and does not count as a failure.
// The first failed mark returns 0 at once, and marks already made in earlier frames stay.
int multiCornerMaps::marks(const placeParams& params, const cellMap* columns, const cellMap* rows, const cellMap* both,
                           int row, int column)
{
    if (suspended_) return 1;
    if (columnsOn(params) && columns && sheets_[columnsMirrored].cmap) {
        cellMap& sheet = *sheets_[columnsMirrored].cmap;
        if (!cmapMarkPlacedPart(sheet, *columns, row, multiCornerMirrorCell(sheet.columns, columns->columns, column)))
            return 0;
    }
    if (rowsOn(params) && rows && sheets_[rowsMirrored].cmap) {
        cellMap& sheet = *sheets_[rowsMirrored].cmap;
        if (!cmapMarkPlacedPart(sheet, *rows, multiCornerMirrorCell(sheet.rows, rows->rows, row), column)) return 0;
    }
    if (bothOn(params) && both && sheets_[bothMirrored].cmap) {
        cellMap& sheet = *sheets_[bothMirrored].cmap;
        if (!cmapMarkPlacedPart(sheet, *both, multiCornerMirrorCell(sheet.rows, both->rows, row),
                                multiCornerMirrorCell(sheet.columns, both->columns, column)))
            return 0;
    }
    return 1;
}

int multiCornerMaps::markPlacedByAngle(const placeParams& params, double angle, int row, int column)
{
    auto mapOf = [&](frame kind) {
        // An angle without an entry gives null, so that frame goes unmarked and the result can
        // still be 1.
        const cornerMapEntry* entry = partMap(kind, angle);
        return entry ? entry->map.get() : nullptr;
    };
    return marks(params, mapOf(columnsMirrored), mapOf(rowsMirrored), mapOf(bothMirrored), row, column);
}

int multiCornerMaps::markPlacedMap(const placeParams& params, const cellMap& partMap, int row, int column)
{
    if (suspended_) return 1;
    cellMapPtr columns = mirroredCopy(partMap, columnsMirrored, cmapKind::compact);
    cellMapPtr rows = mirroredCopy(partMap, rowsMirrored, cmapKind::compact);
    cellMapPtr both = mirroredCopy(partMap, bothMirrored, cmapKind::compact);
    return marks(params, columns.get(), rows.get(), both.get(), row, column);
}

int multiCornerMaps::searchCorners(placeWorker& worker, angularCmap& plainSheet, partToBeNested& part,
                                   std::vector<placeEntry>& records, const placeParams& params, placeCorner first,
                                   placeCorner last, int rowLimit, int sheetRowExtent, int& placedCount, int* index,
                                   int* row, int* column)
{
    if (suspended_) {
        worker.columnsMirrored = worker.rowsMirrored = 0;
        return 1;
    }
    const cellMap& sheet = *plainSheet.cmap;
    int w = sheet.columns, h = sheet.rows;
    double k = params.cellSize;
    // Centroid distances in cells from the starting edges of the frame searched: p along the rows,
    // s along the columns, folded to the nearer side. A flipped map measures its centroid from the
    // opposite side: with 12 rows, a centroid 5 cells up and r = 4, p is 5 + 3 = 8 plain and 12 -
    // 5 + 3 = 10 flipped.
    auto distances = [&](const placeEntry& m, int r, int c, bool columnsFlipped, bool rowsFlipped, double& p,
                         double& s) {
        int rows = m.cmap().rows, columns = m.cmap().columns;
        p = rowsFlipped ? rows - m.header.centroidY / k + r - 1 : m.header.centroidY / k + r - 1;
        // A run that is itself mirrored already measures from the right, so a column flip on top
        // of it cancels out.
        bool fromRight = columnsFlipped != (params.mirrored != 0);
        s = fromRight ? columns - m.header.centroidX / k + c - 1 : m.header.centroidX / k + c - 1;
        s = folded(s, w);
    };
    double p = 0.0, s = 0.0;
    distances(records[static_cast<std::size_t>(*index)], *row, *column, false, false, p, s);

    std::vector<frame> tries;
    int type = part.multiCornerType;
    if (type == 1 || type == 3) tries.push_back(columnsMirrored);
    if (type == 2 || type == 3) tries.push_back(rowsMirrored);
    if (type == 3) tries.push_back(bothMirrored);
    for (frame kind : tries) {
        angularCmap* mirrored = sheetMap(kind);
        if (!mirrored) continue;
        bool columnsFlipped = kind != rowsMirrored, rowsFlipped = kind != columnsMirrored;
        // The copy in hand is already counted, and a successful search counts its find again.
        // Taking one off first keeps the count level; a failed search adds nothing, so it is put
        // back by hand.
        --placedCount;
        worker.columnsMirrored = columnsFlipped ? 1 : 0;
        worker.rowsMirrored = rowsFlipped ? 1 : 0;
        int mw = mirrored->cmap->columns, mh = mirrored->cmap->rows;
        placeCorner mFirst = first, mLast = last;
        if (columnsFlipped) {
            // The window's corners change places so that first stays below last: of 100 columns,
            // 11 to 40 become 61 to 90. These are single cells, not part origins, hence + 1 and no
            // part size.
            mFirst.column = mw - last.column + 1;
            mLast.column = mw - first.column + 1;
        }
        if (rowsFlipped) {
            mFirst.row = mh - last.row + 1;
            mLast.row = mh - first.row + 1;
        }
        int limit = rowLimit;
        int m = 0, r2 = 0, c2 = 0;
        if (!placeSearchOrientations(worker, *mirrored, part, records, params, mFirst, mLast, limit, sheetRowExtent,
                                     placedCount, &m, &r2, &c2)) {
            ++placedCount;
            continue;
        }
        const placeEntry& candidate = records[static_cast<std::size_t>(m)];
        double p2 = 0.0, s2 = 0.0;
        distances(candidate, r2, c2, columnsFlipped, rowsFlipped, p2, s2);
        // Rows decide, and columns only when the rows agree within 1e-6. A tie keeps the current
        // position, and since p and s follow each accepted find, later frames must beat the best
        // so far.
        bool beats = std::fabs(p - p2) <= 1e-6 ? s2 <= s - 1e-6 : p2 < p;
        if (!beats) continue;
        int backColumn = columnsFlipped ? multiCornerMirrorCell(w, candidate.cmap().columns, c2) : c2;
        int backRow = rowsFlipped ? multiCornerMirrorCell(h, candidate.cmap().rows, r2) : r2;
        int memory = 0, at = 0;
        // The mirrored-back cell is tested on the plain sheet itself. The fit search starts at
        // backColumn and may settle further along the row, so the column handed back is at.
        if (!cmapFindFitInRowsOrdered(sheet, candidate.cmap(), candidate.rowOrder.data(), &memory, backRow, backColumn,
                                      last.column, params.nestExtent, last.row, &at))
            continue;
        *index = m;
        *row = backRow;
        *column = at;
        p = p2;
        s = s2;
    }
    // Some tries leave the loop early with the flags still set; clearing them here lets the next
    // ordinary search run unmirrored.
    worker.columnsMirrored = worker.rowsMirrored = 0;
    return 1;
}

} // namespace zorafit
