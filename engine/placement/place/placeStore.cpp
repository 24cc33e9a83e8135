#include "engine/placement/place/placeStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"
#include "engine/base/nestInvariant.h"
#include "engine/base/runHookTable.h"
#include "engine/placement/commonedge/clusterCommonEdges.h"
#include "engine/placement/place/placeClusterMembers.h"
#include "engine/placement/place/placeGridWork.h"
#include "engine/placement/place/placeIslandFill.h"
#include "engine/placement/place/placeMultiCorner.h"
#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/parts/gridClusterQuantities.h"

namespace zorafit {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;
constexpr int progressNestSize = 6004;

int atLeastOne(int value) { return value < 1 ? 1 : value; }

// Rotates (x, y) by t radians about the origin.
void rotate(double t, double& x, double& y)
{
    double c = std::cos(t), s = std::sin(t);
    double rx = x * c - y * s, ry = x * s + y * c;
    x = rx;
    y = ry;
}

// The turned layout's published position: the reference point turned back by the nesting angle,
// and the box corner the turn brings to the lower left, turned likewise.
void turnBack(partPosnOnSheet& position, double nestingAngle)
{
    double t = -nestingAngle * degrees;
    position.angle -= nestingAngle;
    rotate(t, position.refX, position.refY);
    double s = std::sin(t);
    double cornerX = 0.0, cornerY = 0.0;
    if (std::fabs(s) < 1e-4) {
        cornerX = position.x + position.boxLength;
        cornerY = position.y + position.boxWidth;
    } else if (std::fabs(s - 1.0) < 1e-4) {
        cornerX = position.x;
        cornerY = position.y + position.boxWidth;
        std::swap(position.boxLength, position.boxWidth);
    } else if (std::fabs(s + 1.0) < 1e-4) {
        cornerX = position.x + position.boxLength;
        cornerY = position.y;
        std::swap(position.boxLength, position.boxWidth);
    }
    rotate(t, cornerX, cornerY);
    position.x = cornerX;
    position.y = cornerY;
}

} // namespace

void placeTurnToMapFrame(double nestingAngle, double boxLength, double boxWidth, double& x, double& y)
{
    if (std::fabs(nestingAngle) <= 0.5) return;
    double t = -nestingAngle * degrees;
    rotate(-t, x, y);
    double s = std::sin(t);
    if (std::fabs(s) < 1e-4) {
        x -= boxLength;
        y -= boxWidth;
    } else if (std::fabs(s - 1.0) < 1e-4) {
        y -= boxWidth;
    } else if (std::fabs(s + 1.0) < 1e-4) {
        x -= boxLength;
    }
}

namespace {

// Rotates (x, y) by the extra angle h in degrees the way the store turns a position.
void extraTurn(double h, double& x, double& y)
{
    if (h == 0.0) return;
    double c = std::cos(h * degrees), s = std::sin(h * degrees);
    double rx = x * c + y * s, ry = -x * s + y * c;
    x = rx;
    y = ry;
}

// The cells of a map placed at (row, column) that lie on a sheet of the size, counted by marking
// them into a free map of that size.
int cellsMarked(cellMap& target, const cellMap& part, int row, int column)
{
    int before = 0, after = 0;
    cmapCountCells(target, 1, 1, target.rows, target.columns, &before);
    cmapMarkPlacedPart(target, part, row, column);
    cmapCountCells(target, 1, 1, target.rows, target.columns, &after);
    return before - after;
}

bool sameRuns(const cellMap& a, const cellMap& b)
{
    if (a.rows != b.rows || a.columns != b.columns) return false;
    for (int r = 0; r < a.rows; ++r) {
        const cellMapRow& x = a.row(r);
        const cellMapRow& y = b.row(r);
        if (x.runCount != y.runCount) return false;
        for (int k = 0; k < x.runCount; ++k)
            if (x.runs[k].first != y.runs[k].first || x.runs[k].length != y.runs[k].length) return false;
    }
    return true;
}

// Called only where the invariants are checked: clang would call it unneeded in a build without them.
[[maybe_unused]] placeWorker::sheetLedger& ledgerOf(placeWorker& worker, const cellMap& sheet)
{
    for (placeWorker::sheetLedger& ledger : worker.ledgers)
        if (ledger.sheet == &sheet) return ledger;
    placeWorker::sheetLedger ledger;
    ledger.sheet = &sheet;
    ledger.usable = cellMapHolder(cmapCopyTo(sheet, cmapKind::working));
    worker.ledgers.push_back(std::move(ledger));
    return worker.ledgers.back();
}

// The part-in-part and island-fill maps take the placements of the run's own passes, and those of
// a group's trial when they are its own copies.
bool marksHoleMaps(const placeWorker& worker, const placeParams& params)
{
    return !params.quiet || worker.trialOwnsMaps;
}

// Marks a row's cells under a copy's columns occupied, when the row is on the sheet map.
void blockColumns(cellMap& sheet, int row, int column, int columns)
{
    if (row < 1 || row > sheet.rows) return;
    const int first = std::max(column, 1), last = std::min(column + columns - 1, static_cast<int>(sheet.columns));
    if (last < first) return;
    cellMapRow& cells = sheet.row(row - 1);
    cmapRowRemoveCells(cells, sheet.columns, first, last - first + 1, 1, 0);
    cells.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(cells));
}

// Marks a placed map into the sheet map, keeping the ledger where the checks are evaluated.
int markSheet(placeWorker& worker, cellMap& sheet, const cellMap& part, int row, int column, const placeParams& params)
{
    if constexpr (nestInvariantsChecked) {
        placeWorker::sheetLedger& ledger = ledgerOf(worker, sheet);
        ledger.marks.push_back({cellMapHolder(cmapCopyTo(part, cmapKind::compact)), row, column});
        if (params.guillotine) ledger.exact = false;
        if (params.exactStore() || params.commonEdge) ledger.disjoint = false;
    }
    if (!cmapMarkPlacedPart(sheet, part, row, column)) return 0;
    if (params.guillotine) {
        // The guillotine cut runs along the row after the part, the row its map gave up. A new cut
        // blocks it along its length; without one (the cut ahead already there) the row is still
        // blocked under the part's columns, or the next copy would stand a row nearer than its
        // offset allows. The row before the part keeps no free cell under its columns.
        worker.module().guillotineRow(row + part.rows);
        if (worker.guillotine) worker.guillotine->blockCut(sheet, row + part.rows);
        blockColumns(sheet, row + part.rows, column, part.columns);
        blockColumns(sheet, row - 1, column, part.columns);
    }
    return 1;
}

} // namespace

void placePositionFromCell(const angularCmap& sheet, const placeEntry& part, int row, int column,
                           const placeParams& params, partPosnOnSheet& out)
{
    double c = params.cellSize;
    out.angle = part.header.angle;
    out.x = (atLeastOne(column) - 1) * c + part.header.originX - sheet.originX - sheet.refX;
    out.y = (atLeastOne(row) - 1) * c + part.header.originY - sheet.originY - sheet.refY;
    out.refX = out.x + part.header.refX;
    out.refY = out.y + part.header.refY;
}

void placeCellOriginPosition(const angularCmap& sheet, const placeEntry& part, int row, int column,
                             const placeParams& params, partPosnOnSheet& out, const double moduleBox[6])
{
    double c = params.cellSize;
    out.angle = part.header.angle;
    if (params.mirrored) {
        double x0 = moduleBox && params.exactDistance ? moduleBox[0] : 0.0;
        double y0 = moduleBox && params.exactDistance ? moduleBox[1] : 0.0;
        out.x = (atLeastOne(column) - 1) * c + x0 + sheet.lengthRemainder;
        out.y = (atLeastOne(row) - 1) * c + y0;
    } else {
        out.x = (atLeastOne(column) - 1) * c - sheet.originX - sheet.refX;
        out.y = (atLeastOne(row) - 1) * c - sheet.originY - sheet.refY;
    }
    out.refX = out.x;
    out.refY = out.y;
}

void placeMirroredPositionFromCell(const angularCmap& sheet, const placeEntry& part, int row, int column,
                                   const placeParams& params, partPosnOnSheet& out)
{
    if (params.mirrored && sheet.cmap) column = sheet.cmap->columns - column - part.cmap().columns + 2;
    placePositionFromCell(sheet, part, row, column, params, out);
}

void placeMirroredCellOrigin(const angularCmap& sheet, const placeEntry& part, int row, int column,
                             const placeParams& params, partPosnOnSheet& out)
{
    double c = params.cellSize;
    out.angle = part.header.angle;
    out.x = (atLeastOne(column) - 1) * c - sheet.originX - sheet.refX;
    out.y = (atLeastOne(row) - 1) * c - sheet.originY - sheet.refY;
    out.refX = params.mirrored ? out.x + part.header.refX : out.x;
    out.refY = params.mirrored ? out.y + part.header.refY : out.y;
}

int cmapCellToSheetPosition(placeWorker& worker, const angularCmap& sheet, const placeEntry& part,
                            const placeParams& params, int row, int column, int mirrorValue)
{
    double c = params.cellSize;
    if (params.mirrored && sheet.cmap) column = sheet.cmap->columns + 2 - (part.cmap().columns + column);
    partPosnOnSheet& p = worker.candidate;
    p.x = (column - 1) * c + part.header.originX - worker.sheetOriginX - worker.sheetRefX;
    p.y = (row - 1) * c + part.header.originY - worker.sheetOriginY - worker.sheetRefY;
    p.refX = p.x + part.header.refX;
    p.refY = p.y + part.header.refY;
    p.angle = part.header.angle;
    p.boxLength = part.header.boxLength;
    p.boxWidth = part.header.boxWidth;
    worker.candidateMirror = mirrorValue;
    if (std::fabs(params.nestingAngle) > 0.5) turnBack(p, params.nestingAngle);
    return 1;
}

namespace {

// The gaps between a placed map's cells, in sheet columns, each cut short at its far end by the
// columns its copy lies ahead of its cells: the cells that stay inside the copy's gaps wherever
// it lies in between. Calls each(sheet row, first, length) for a gap that keeps a cell and
// cut(sheet row, first, length) for the cells cut off.
template <class Keep, class Cut>
void forGapsInLine(const cellMap& part, int row, int column, int ahead, Keep each, Cut cut)
{
    for (int i = 0; i < part.rows; ++i) {
        const cellMapRow& cells = part.row(i);
        for (int k = 0; k + 1 < cells.runCount; ++k) {
            const int first = column + cells.runs[k].first + cells.runs[k].length - 1;
            const int last = column + cells.runs[k + 1].first - 2;
            const int kept = last - ahead;
            if (kept >= first) each(row + i, first, kept - first + 1);
            const int from = std::max(first, kept + 1);
            if (last >= from) cut(row + i, from, last - from + 1);
        }
    }
}

} // namespace

int placeMarkPart(placeWorker& worker, const partToBeNested& part, const placeEntry& record, int row, int column,
                  cellMap& sheetMap, const placeParams& params)
{
    const cellMap& map = record.cmap();
    bool exact = params.exactStore();
    int markRow = row, markColumn = column;
    if (exact && worker.firstPlacementDone) {
        markRow = std::max(row - 1, 0);
        markColumn = std::max(column - 1, 0);
    }
    if (!markSheet(worker, sheetMap, map, markRow, markColumn, params)) return 0;
    if (worker.holesOutOfLine) {
        // The cut gaps take more than the part's cells, as a guillotine cut does.
        if constexpr (nestInvariantsChecked) ledgerOf(worker, sheetMap).exact = false;
        forGapsInLine(
            map, markRow, markColumn, worker.holesOutOfLine, [](int, int, int) {},
            [&](int r, int first, int length) { blockColumns(sheetMap, r, first, length); });
    }
    if (params.anyMultiCorner() && worker.corners) {
        multiCornerMaps& corners = *worker.corners;
        if (exact) corners.markPlacedMap(params, map, std::max(row - 1, 0), std::max(column - 1, 0));
        else if (worker.cornerListsCurrent) corners.markPlacedByAngle(params, record.header.angle, row, column);
        else corners.markPlacedMap(params, map, row, column);
    }
    if (params.partInPart && marksHoleMaps(worker, params) && worker.partInPartMap && worker.partInPartMap->cmap) {
        cellMap& holes = *worker.partInPartMap->cmap;
        if (worker.inHole) {
            if (!cmapMarkPlacedPart(holes, map, markRow, markColumn)) return 0;
        } else {
            const cellMap* gaps = nullptr;
            if (part.hasPunchProfiles && part.holeCount > 0 && worker.currentMap) gaps = worker.currentMap;
            else if (worker.holeMaps)
                for (const placeEntry& hole : *worker.holeMaps)
                    if (std::fabs(hole.header.angle - record.header.angle) <= 1e-6) {
                        gaps = &hole.cmap();
                        break;
                    }
            if (gaps && worker.holesOutOfLine) {
                const int columns = holes.columns;
                forGapsInLine(
                    *gaps, markRow, markColumn, worker.holesOutOfLine,
                    [&](int r, int first, int length) {
                        if (r < 1 || r > holes.rows) return;
                        const int low = std::max(first, 1), high = std::min(first + length - 1, columns);
                        if (high < low) return;
                        cellMapRow& target = holes.row(r - 1);
                        cmapRowAddRun(target, columns, low, high - low + 1, 0);
                        target.longestRun = static_cast<std::uint16_t>(cmapRowLongestRun(target));
                    },
                    [](int, int, int) {});
            } else if (gaps && !cmapAddPartGaps(holes, *gaps, markRow, markColumn)) {
                return 0;
            }
        }
    }
    if (params.islandFill && marksHoleMaps(worker, params) && worker.islandFill)
        if (!worker.islandFill->markPlaced(map, markRow, markColumn)) return 0;
    return 1;
}

int placeNextInstanceNumber(const placeWorker& worker) { return worker.instanceCounter + 1; }
void placeCountInstance(placeWorker& worker) { ++worker.instanceCounter; }

void placeResetCounter(placeWorker& worker)
{
    placeReleaseWorkArea(worker);
    worker.instanceCounter = 0;
    worker.firstPlacementDone = 0;
    worker.ledgers.clear();
}

int placeAppendPartRecord(placeWorker& worker, placeSheetResult& result, const partPosnOnSheet& position,
                          const partType& type, int notFirst)
{
    auto holds = [&](const partRunRecord& record) {
        const char* name = record.type.name.data();
        return std::strcmp(name, type.name.data()) == 0 || std::strcmp(name, type.parentName.data()) == 0;
    };
    int index = -1;
    int remembered = worker.lastRecordIndex;
    if (notFirst && remembered >= 0 && remembered < static_cast<int>(result.parts.size()) &&
        holds(result.parts[static_cast<std::size_t>(remembered)]))
        index = remembered;
    for (int i = 0; index < 0 && i < static_cast<int>(result.parts.size()); ++i)
        if (holds(result.parts[static_cast<std::size_t>(i)])) index = i;
    if (index < 0) {
        partRunRecord record;
        record.type = type;
        if (type.mirrorOption == 1 || type.mirrorOption == 2) nestSetText(record.type.name, type.parentName.data());
        result.parts.push_back(record);
        index = static_cast<int>(result.parts.size()) - 1;
    }
    partRunRecord& record = result.parts[static_cast<std::size_t>(index)];
    // The position goes straight into its slot, numbered there (as append would, without the
    // copies of the element on the way).
    partPositionList& list = record.positions ? *record.positions : record.positionList();
    if (partPosnOnSheet* slot = list.itemAt(list.count)) {
        *slot = position;
        slot->instance = static_cast<std::int16_t>(placeNextInstanceNumber(worker));
        ++list.count;
    }
    record.copyTotal += position.copyCount;
    worker.lastRecordIndex = index;
    worker.lastPlacedType = worker.keptPlacedType = index + 1;
    worker.lastPlacedInstance = worker.keptPlacedInstance = record.positions ? record.positions->count : 0;
    placeCountInstance(worker);
    return 1;
}

namespace {

// The copy's stored values and its record in the sheet's placement list, or its cluster's
// members; 0 when the stop was asked for during a cluster placement.
int appendStored(placeWorker& worker, partToBeNested& part, const angularCmap& sheetMapRecord, const placeEntry& record,
                 const partPosnOnSheet& position, const partType& typeCopy, int row, int column, int notFirst,
                 const placeParams& params, placeSheetResult& result)
{
    const cellMap& map = record.cmap();
    const cellMap& sheet = *sheetMapRecord.cmap;
    double c = params.cellSize;
    double h = 0.0; // the extra-angle hook's default
    partPosnOnSheet stored = position;
    // A grid part's pattern is made of its copies as pre-rotated: its members lie in the frame of
    // the maps and turn with the maps' angle; each member takes off the pre-rotation itself.
    const bool turnedMembers = gridSelfClusterCopies(part) > 0;
    stored.angle = turnedMembers ? record.header.angle : runHookStoredAngle(record.header.angle, part.preRotationAngle);
    int a = column;
    if (params.mirrored) a = std::max(sheet.columns - map.columns - column + 2, 1);
    if (params.exactStore() || params.commonEdge) {
        extraTurn(h, stored.x, stored.y);
        extraTurn(h, stored.refX, stored.refY);
    } else {
        stored.x = (a - 1) * c + record.header.originX - sheetMapRecord.originX - sheetMapRecord.refX;
        stored.y = (row - 1) * c + record.header.originY - sheetMapRecord.originY - sheetMapRecord.refY;
        double rx = record.header.refX, ry = record.header.refY;
        extraTurn(h, stored.x, stored.y);
        extraTurn(h, rx, ry);
        stored.refX = stored.x + rx;
        stored.refY = stored.y + ry;
    }
    stored.mapValue = record.header.workValue;
    stored.mirror = part.type.mirrorOption;
    stored.placed = 1;
    stored.copyCount = 1;
    stored.boxLength = record.header.boxLength;
    stored.boxWidth = record.header.boxWidth;
    if (std::fabs(params.nestingAngle) > 0.5) turnBack(stored, params.nestingAngle);

    bool cluster = part.clusterFlag == 1 && part.cluster;
    if (cluster && part.cluster->unifiedGeometry != 1) {
        const int firstMember = placeNextInstanceNumber(worker);
        if (!placeClusterElements(worker, part, stored, params, result)) return 0;
        // The edges between the cluster's own copies go on the sheet with them, named by them.
        if (params.commonEdge == 1)
            clusterPlaceCommonEdges(stored.refX, stored.refY, stored.angle, stored.refX, stored.refY, stored.angle,
                                    part, firstMember);
    } else {
        const clusterElement* first =
            !cluster && part.singlePartGrid && part.cluster ? part.cluster->members.find(0) : nullptr;
        if (first && first->positionCount() > 0) {
            const clusterElementPosn& at = first->positions[0];
            stored.angle = std::fmod(stored.angle + at.angle, 360.0);
            if (stored.angle < 0.0) stored.angle += 360.0;
            double x = at.marginX + at.translateX, y = at.marginY + at.translateY;
            rotate(stored.angle * degrees, x, y);
            stored.refX += x;
            stored.refY += y;
        }
        placeAppendPartRecord(worker, result, stored, typeCopy, notFirst);
    }
    return 1;
}

// The nest size after a stored copy, to the progress callback (none after a cluster placement);
// an answer of 0 asks for the stop.
void reportStored(placeWorker& worker, const partToBeNested& part, const placeParams& params,
                  const placeSheetResult& result, bool followUp = false)
{
    if (!(part.clusterFlag == 1 && part.cluster && part.cluster->unifiedGeometry != 1)) {
        nestEngine& engine = nestCurrentEngine();
        // Without a callback nobody reads the report: its text is not written.
        if (engine.callbacks.progress) {
            const double c = params.cellSize;
            const std::array<nestArg, 4> args{nestArg(result.sheetName), nestArg(worker.instanceCounter),
                                              nestArg(result.columnExtent * c), nestArg(result.rowExtent * c)};
            int state = params.quiet || params.bestDirectionTrial || (followUp && params.quietFollowUps) ? 0 : 1;
            if (nsIOCallShowProgressCB(state, engine.messages.format(progressNestSize, args).c_str()) == 0) {
                worker.stopRequested = 1;
                engine.callbacks.stopRequested = 1;
            }
        }
        worker.lastPlacedType = worker.lastPlacedInstance = 0;
    }
    worker.firstPlacementDone = 1;
}

} // namespace

namespace {
void keepExtents(const cellMap& map, const cellMap& sheet, int row, int column, placeParams& params,
                 placeSheetResult& result);
} // namespace

int placeMarkStoredPart(placeWorker& worker, const partToBeNested& part, angularCmap& sheetMapRecord,
                        const placeEntry& record, int row, int column, placeParams& params, placeSheetResult& result)
{
    const cellMap& map = record.cmap();
    cellMap& sheet = *sheetMapRecord.cmap;
    if (!placeMarkPart(worker, part, record, row, column, sheet, params)) return 0;
    NEST_INVARIANT(placeSheetLedgerHolds(worker, sheet));
    keepExtents(map, sheet, row, column, params, result);
    return 1;
}

namespace {

// The extents after a copy's marks.
void keepExtents(const cellMap& map, const cellMap& sheet, int row, int column, placeParams& params,
                 placeSheetResult& result)
{
    params.nestExtent = std::max(params.nestExtent, map.rows + row - 1);
    if (params.exactDistance) {
        result.rowExtent = std::min(result.rowExtent, static_cast<int>(sheet.rows));
        params.nestExtent = std::min(params.nestExtent, static_cast<int>(sheet.rows));
        result.columnExtent = std::min(result.columnExtent, static_cast<int>(sheet.columns));
    }
    result.rowExtent = std::max(result.rowExtent, map.rows + row - 1);
    result.columnExtent = std::max(result.columnExtent, map.columns + column - 1);
}

} // namespace

int placeMarkOtherSheet(placeWorker& worker, angularCmap& sheetMapRecord, const cellMap& map, int row, int column,
                        placeParams& params)
{
    cellMap& sheet = *sheetMapRecord.cmap;
    // A column before the first is a copy ahead of a mirrored map's first column: the mark clips it.
    if (!markSheet(worker, sheet, map, std::max(row - 1, 0), column - 1, params)) return 0;
    NEST_INVARIANT(placeSheetLedgerHolds(worker, sheet));
    params.nestExtent = std::max(params.nestExtent, map.rows + row - 1);
    return 1;
}

int placeStorePartPosition(placeWorker& worker, partToBeNested& part, angularCmap& sheetMapRecord,
                           const placeEntry& record, const partPosnOnSheet& position, const partType& typeCopy, int row,
                           int column, int notFirst, placeParams& params, placeSheetResult& result)
{
    if (!appendStored(worker, part, sheetMapRecord, record, position, typeCopy, row, column, notFirst, params, result))
        return 0;
    if (!placeMarkStoredPart(worker, part, sheetMapRecord, record, row, column, params, result)) return 0;
    reportStored(worker, part, params, result);
    return 1;
}

bool placeMarksCanWait(const placeWorker& worker, const placeParams& params)
{
    if (params.guillotine || params.exactStore() || params.commonEdge) return false;
    if (params.anyMultiCorner() && worker.corners) return false;
    if (params.partInPart && marksHoleMaps(worker, params) && worker.partInPartMap && worker.partInPartMap->cmap)
        return false;
    return !(params.islandFill && marksHoleMaps(worker, params) && worker.islandFill);
}

int placeStoreHeldMark(placeWorker& worker, partToBeNested& part, angularCmap& sheetMapRecord, const placeEntry& record,
                       const partPosnOnSheet& position, const partType& typeCopy, int row, int column, int notFirst,
                       placeParams& params, placeSheetResult& result, placeHeldMarks& held)
{
    if (!appendStored(worker, part, sheetMapRecord, record, position, typeCopy, row, column, notFirst, params, result))
        return 0;
    const cellMap& map = record.cmap();
    if ((held.map != &map || held.row != row) && !placeFlushHeldMarks(worker, sheetMapRecord, held)) return 0;
    held.map = &map;
    held.row = row;
    held.columns.push_back(column);
    keepExtents(map, *sheetMapRecord.cmap, row, column, params, result);
    reportStored(worker, part, params, result);
    return 1;
}

int placeFlushHeldMarks(placeWorker& worker, angularCmap& sheetMapRecord, placeHeldMarks& held)
{
    if (held.columns.empty()) return 1;
    cellMap& sheet = *sheetMapRecord.cmap;
    if constexpr (nestInvariantsChecked) {
        placeWorker::sheetLedger& ledger = ledgerOf(worker, sheet);
        for (int column : held.columns)
            ledger.marks.push_back({cellMapHolder(cmapCopyTo(*held.map, cmapKind::compact)), held.row, column});
    }
    const int done =
        cmapMarkPlacedParts(sheet, *held.map, held.row, held.columns.data(), static_cast<int>(held.columns.size()));
    held.columns.clear();
    if (!done) return 0;
    NEST_INVARIANT(placeSheetLedgerHolds(worker, sheet));
    return 1;
}

int placeStoreMarkedPart(placeWorker& worker, partToBeNested& part, const angularCmap& sheetMapRecord,
                         const placeEntry& record, const partPosnOnSheet& position, const partType& typeCopy, int row,
                         int column, const placeParams& params, placeSheetResult& result)
{
    if (!appendStored(worker, part, sheetMapRecord, record, position, typeCopy, row, column, 0, params, result))
        return 0;
    reportStored(worker, part, params, result, true);
    return 1;
}

int placeExactFineFitStore(placeWorker& worker, partToBeNested& part, const partPosnOnSheet (&pair)[2], int row,
                           int column)
{
    // A copy the module refused (no exact outline, a cell beyond its range) is not on the sheet.
    return worker.module().exactFineFitStore(part, pair, row, column) ? 1 : 0;
}

void placeLocalAreaWindow(const double* areaBox, const double usableBox[4], double cellSize, int mirrored, int mapRows,
                          int mapColumns, std::uint16_t window[4])
{
    int w[4] = {1, 1, mapRows, mapColumns};
    if (areaBox) {
        const double *a = areaBox, *u = usableBox;
        double c = cellSize;
        if (mirrored) {
            // The mirrored map counts its columns from the far side of its whole cells, which may
            // end short of the usable box by less than a cell.
            const double far = u[0] + mapColumns * c;
            w[1] = int(std::ceil((far - a[2]) / c - 1e-6)) + 1;
            w[3] = int(std::floor((far - a[0]) / c + 1e-6));
        } else {
            w[1] = int(std::ceil((a[0] - u[0]) / c - 1e-6)) + 1;
            w[3] = int(std::floor((a[2] - u[0]) / c + 1e-6));
        }
        w[0] = int(std::ceil((a[1] - u[1]) / c - 1e-6)) + 1;
        w[2] = int(std::floor((a[3] - u[1]) / c + 1e-6));
        for (int& v : w) v = std::clamp(v, 1, cmapMaxCells);
        w[2] = std::max(w[2], w[0]);
        w[3] = std::max(w[3], w[1]);
        const int limits[4] = {mapRows, mapColumns, mapRows, mapColumns};
        for (int i = 0; i < 4; ++i) w[i] = std::min(w[i], limits[i]);
    }
    for (int i = 0; i < 4; ++i) window[i] = static_cast<std::uint16_t>(w[i]);
}

bool placeSheetLedgerHolds(const placeWorker& worker, const cellMap& sheetMap)
{
    for (const placeWorker::sheetLedger& ledger : worker.ledgers) {
        if (ledger.sheet != &sheetMap) continue;
        cellMapPtr expected = cmapCopyTo(*ledger.usable, cmapKind::working);
        cellMapPtr shared = cmapCreate(sheetMap.rows, sheetMap.columns, cmapWorkPageSize, cmapWorkCapacity);
        for (const placeWorker::ledgerMark& mark : ledger.marks) {
            cmapMarkPlacedPart(*expected, *mark.map, mark.row, mark.column);
            cellMapPtr alone = cmapCreate(sheetMap.rows, sheetMap.columns, cmapWorkPageSize, cmapWorkCapacity);
            if (ledger.disjoint && cellsMarked(*alone, *mark.map, mark.row, mark.column) !=
                                       cellsMarked(*shared, *mark.map, mark.row, mark.column))
                return false; // two placed maps share a cell
        }
        return !ledger.exact || sameRuns(*expected, sheetMap);
    }
    return true;
}

placeModules& placeWorker::module()
{
    static placeModules defaults;
    return modules ? *modules : defaults;
}

placeDecodedFile* placeWorker::decodedFile(const std::string& path)
{
    auto it = decoded_.find(path);
    return it == decoded_.end() ? nullptr : &it->second;
}

} // namespace zorafit
