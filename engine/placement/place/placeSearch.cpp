/*
 * Finds the cell and orientation for a part's next copy by testing its rows against a sheet map,
 * where rows and columns count from 1. One search walks the rows and stops at the first where some
 * orientation fits; the other scans each orientation by itself, scores the fits and lets the
 * caller steer through the progress callback. The hole and island variants run that second search
 * on another map first, accept a cell only if the sheet map is free there too, and otherwise
 * search the sheet map. The sheet maps are only read here: the result is an index, a row and a
 * column. Start rows kept in the records let the next copy resume where the last scan ended.
 */
#include "engine/placement/place/placeSearch.h"

#include <algorithm>
#include <cmath>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"
#include "engine/base/runHookTable.h"
#include "engine/placement/place/placeMultiCorner.h"
#include "engine/placement/place/placeStore.h"
#include "engine/placement/search/fewRowsAboveSearch.h"
#include "engine/placement/shake/shakeHoleMaps.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

// Scores closer than this count as equal, so rounding noise does not let a later orientation
// displace an earlier one.
constexpr double scoreTie = 1e-6;

// Raises a state of the search by the protocol's rule: to the caller in the interactive mode (or
// always, for the states that must be raised), as a plain progress report in a best-direction
// trial, else not at all, and the answer stays 4. False when the callback asked to stop.
bool raise(placeWorker& worker, const placeParams& params, int state, const char* text, bool always = false)
{
    placeInteraction& talk = worker.interaction;
    // Reset before the call, so an answer left from an earlier report cannot steer this one.
    talk.answer = 4;
    int call = -1;
    // A trial comes first: even a state that must be raised goes out as call 0 then.
    if (params.bestDirectionTrial) call = 0;
    else if (params.interactive || always) call = state;
    if (call < 0) return true;
    nestEngine& engine = nestCurrentEngine();
    talk.state = state;
    engine.order.progressState = state;
    worker.lastPlacedType = worker.lastPlacedInstance = 0;
    int goesOn = nsIOCallShowProgressCB(call, text);
    talk.state = placeStateAnswered;
    // The best candidate taken without a request keeps its state through the copy's report.
    if (state != placeStateBest || talk.answer != 4 || talk.manualGiven)
        engine.order.progressState = placeStateAnswered;
    // A zero return means stop only when a progress callback is installed. The stop is recorded on
    // the worker as well, where the hole and island searches look before starting their second
    // pass.
    if (goesOn == 0 && engine.callbacks.progress) {
        engine.order.progressState = placeStateAnswered;
        worker.stopRequested = 1;
        engine.callbacks.stopRequested = 1;
        return false;
    }
    return true;
}

// A local area the caller set while the search ran becomes the window, the row limit and every
// orientation's start row.
void applyLocalArea(placeWorker& worker, std::vector<placeEntry>& records, placeCorner& first, placeCorner& last,
                    int& rowLimit)
{
    placeInteraction& talk = worker.interaction;
    if (!talk.localAreaChanged) return;
    // Cleared on use, so each change is applied once and later calls leave the window alone.
    talk.localAreaChanged = 0;
    talk.localAreaApplied = 1;
    first = {talk.localArea[0], talk.localArea[1]};
    last = {talk.localArea[2], talk.localArea[3]};
    rowLimit = last.row;
    // This may move a start row back up the sheet, which the normal scan does not do: it only
    // raises them. Without it an area above the rows already scanned would be skipped.
    for (placeEntry& e : records) e.startRow = static_cast<std::uint16_t>(first.row);
}

// The position refinement of the run's hook table: the few-rows-above search when installed.
void refine(const placeParams& params, const cellMap& sheet, const placeEntry& e, placeCorner first, placeCorner last,
            int& row, int& column)
{
    // With anything else in the slot, row and column stay as the scan found them.
    if (runHooksCurrent().slots[runHookFewRowsAbove] != runHookRoutine::fewRowsAboveSearch) return;
    fewRowsAboveMapProbe probe(sheet, e.cmap(), e.rowOrder.data(), first.column, last.column, params.nestExtent);
    fewRowsAboveInput input = fewRowsAboveInputFor(e.header, 1, params.fewRowsAbove, params.fewRowsAboveWeight,
                                                   last.row + 1, params.cellSize);
    fewRowsAboveSearch(input, probe, row, column);
}

bool fitsAtSameCell(const cellMap& other, const placeEntry& e, const placeParams& params, placeCorner last, int row,
                    int column);

// The manual position in the orientation of the given angle: its index and cell, or false. The
// cell is checked as any candidate is, inside the window and free on the sheet map, so that the
// exact move onto the point starts from a place that holds the copy.
bool manualPosition(const placeWorker& worker, const placeParams& params, const angularCmap& sheet,
                    const std::vector<placeEntry>& records, placeCorner first, placeCorner last, int* index, int* row,
                    int* column)
{
    const placeInteraction& talk = worker.interaction;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const placeEntry& e = records[static_cast<std::size_t>(i)];
        // The remainder compares angles across the full turn: 270 and -90 differ by 360, which
        // leaves 0 and matches.
        if (std::fabs(std::remainder(e.header.angle - talk.manualAngle, 360.0)) > 1e-6) continue;
        // Working copies: the turn into the map's frame must not alter the point held in the
        // interaction block.
        double x = talk.manualX, y = talk.manualY;
        placeTurnToMapFrame(params.nestingAngle, e.header.boxLength, e.header.boxWidth, x, y);
        int r = 0, c = 0;
        if (!placeManualCell(x, y, params, sheet, e, &r, &c)) return false;
        // The first record with the angle decides; a refusal here does not go on to a later one.
        // The outputs are written only on success, so the caller's fallback stays usable.
        if (r < first.row || c < first.column || !fitsAtSameCell(*sheet.cmap, e, params, last, r, c)) return false;
        *index = i;
        *row = r;
        *column = c;
        return true;
    }
    return false;
}

// Whether the orientation's map fits the other map at the row exactly at the column.
bool fitsAtSameCell(const cellMap& other, const placeEntry& e, const placeParams& params, placeCorner last, int row,
                    int column)
{
    // The finder may answer with a column further right, so the result must equal the one asked
    // for: a query at column 12 that finds 15 is a refusal. The local memory keeps this check from
    // disturbing the record's own failing row.
    int memory = 0, at = 0;
    return cmapFindFitInRowsOrdered(other, e.cmap(), e.rowOrder.data(), &memory, row, column, last.column,
                                    params.nestExtent, last.row, &at) &&
           at == column;
}

} // namespace

// Tries every orientation at one row and keeps the smallest column. Index and column are written
// only when something fits.
int placeLeftmostAtRow(const cellMap& sheet, const std::vector<placeEntry>& records, int row, int lastRow,
                       int firstColumn, int lastColumn, int extentRow, int* index, int* column)
{
    // One past the last column, so the first fit found wins.
    int best = sheet.columns + 1;
    int found = -1;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const placeEntry& e = records[static_cast<std::size_t>(i)];
        // The last row covered is row + rows - 1. At row 10 a map of 5 rows ends on 14 and is
        // still allowed with lastRow 14.
        if (row + e.cmap().rows > lastRow + 1) continue;
        int at = 0;
        if (!cmapFindFitInRows(sheet, e.cmap(), e.rowOrder.data(), row, firstColumn, lastColumn, extentRow, &at))
            continue;
        // Strictly smaller, so at equal columns the orientation earlier in the records is kept.
        if (at < best) {
            best = at;
            found = i;
        }
    }
    if (found < 0) return 0;
    *index = found;
    *column = best;
    return 1;
}

// Walks down from the start row and takes the first row where placeLeftmostAtRow succeeds, so a
// lower row number beats any column. Returns 0 with the start row and the count unchanged when no
// row up to rowLimit fits.
int placeFindLowestRow(placeWorker& worker, const cellMap& sheet, std::vector<placeEntry>& records,
                       const placeParams& params, placeCorner first, placeCorner last, int& startRow, int rowLimit,
                       int& placedCount, int* index, int* row, int* column)
{
    ++worker.searchCount;
    // The guillotine cut takes the maps' last row, which must still lie in the window.
    const int lastRow = last.row - (params.guillotine ? 1 : 0);
    for (int r = std::max(startRow, 1); r <= rowLimit; ++r) {
        if (!placeLeftmostAtRow(sheet, records, r, lastRow, first.column, last.column, params.nestExtent, index,
                                column))
            continue;
        *row = r;
        if (!worker.stopRequested) {
            // The start row becomes r and not r + 1, because another copy may still fit further
            // right in the same row. After a stop request the cell is still returned, but neither
            // the start row nor the count moves.
            startRow = r;
            ++placedCount;
        }
        return 1;
    }
    return 0;
}

// Tests the part row that failed last time before all others, since it is likely to fail again and
// then saves the full test. failingRow is an index into rowOrder, and 0 means that nothing is
// remembered.
int cmapFindFitInRowsOrdered(const cellMap& sheet, const cellMap& part, const std::uint16_t* rowOrder, int* failingRow,
                             int sheetRow, int startColumn, int lastColumn, int extentRow, int lastSheetRow,
                             int* column)
{
    int rows = part.rows;
    int lastUsable = std::min(static_cast<int>(sheet.rows), lastSheetRow);
    if (sheetRow < 1 || sheetRow + rows - 1 > lastUsable) return 0;
    int c = startColumn;
    if (*failingRow > 0 && *failingRow < rows) {
        // rowOrder holds part rows counted from 1, while row() counts from 0. With sheetRow 10 and
        // m 3 the part row lies on sheet row 12, which is index 11, or 10 + 3 - 2.
        int m = rowOrder ? rowOrder[*failingRow] : *failingRow + 1;
        int fitted = 0;
        if (!cmapRowFit(sheet.row(sheetRow + m - 2), part.row(m - 1), part.columns, c, lastColumn, &fitted)) return 0;
        // This row alone cannot fit left of the column found, so the full test may start there
        // without losing a position.
        c = fitted;
    }
    return cmapFindFitInRowsFailing(sheet, part, rowOrder, sheetRow, c, lastColumn, extentRow, column, failingRow);
}

// Turns a placed position into the cell that holds it. Returns 0, leaving row and column
// untouched, when there is no map or the part would reach past its edges.
int placeManualCell(double x, double y, const placeParams& params, const angularCmap& sheetRecord,
                    const placeEntry& record, int* row, int* column)
{
    if (!sheetRecord.cmap) return 0;
    double c = params.cellSize;
    // The inverse of the placed position of a cell (placePositionFromCell).
    int col =
        static_cast<int>(std::floor((x - record.header.originX + sheetRecord.originX + sheetRecord.refX) / c + 1e-6)) +
        1;
    int r =
        static_cast<int>(std::floor((y - record.header.originY + sheetRecord.originY + sheetRecord.refY) / c + 1e-6)) +
        1;
    // Counts the column from the other edge before the range check. On a sheet of 100 columns a
    // part of 10 at column 1 moves to 91 and covers 91 to 100.
    if (params.mirrored) col = sheetRecord.cmap->columns + 2 - (record.cmap().columns + col);
    if (col < 1 || r < 1 || col + record.cmap().columns - 1 > sheetRecord.cmap->columns ||
        r + record.cmap().rows - 1 > sheetRecord.cmap->rows)
        return 0;
    *row = r;
    *column = col;
    return 1;
}

// Scans each orientation down to its first fit, then takes the best of these fits or the one the
// caller picks. A return of 1 has counted the copy in placedCount; 0 means no fit, a skipped part
// or a stop. The window and rowLimit are references because the caller may replace them in the
// middle of the search.
int placeSearchOrientations(placeWorker& worker, angularCmap& sheetRecord, partToBeNested& part,
                            std::vector<placeEntry>& records, const placeParams& params, placeCorner& first,
                            placeCorner& last, int& rowLimit, int sheetRowExtent, int& placedCount, int* index,
                            int* row, int* column)
{
    const cellMap& sheet = *sheetRecord.cmap;
    std::string name(part.type.mirrorOption == 1 || part.type.mirrorOption == 2 ? part.parentView() : part.nameView());
    ++worker.searchCount;
    worker.searchedName = name;
    part.orientationFound = 0;
    // Answers handled below: 0 takes the fit just found, 1 the committed index, 2 repeats the
    // whole search, 3 skips the part, 5 repeats the orientation and 6 passes over it. The default
    // 4 lets the search go on.
    placeInteraction& talk = worker.interaction;
    double c = params.cellSize;
    // Without a bound every fit lies below rows + 1 and so counts as good.
    int goodBound = params.goodRowBound > 0 ? params.goodRowBound : sheet.rows + 1;
    auto takeBest = [&](int i, int r, int col) {
        *index = i;
        *row = r;
        *column = col;
        ++placedCount;
        return 1;
    };
    // The caller's manual position, converted in the orientation of its angle; else the fallback.
    auto takeManual = [&](int fallbackIndex, int fallbackRow, int fallbackColumn) {
        // Consumed here, so one given point serves one copy at most.
        talk.manualGiven = 0;
        int mi = 0, mr = 0, mc = 0;
        if (!manualPosition(worker, params, sheetRecord, records, first, last, &mi, &mr, &mc))
            return takeBest(fallbackIndex, fallbackRow, fallbackColumn);
        talk.manualUsed = 1;
        return takeBest(mi, mr, mc);
    };

    for (;;) { // the whole search, again when the caller asks for it
        // A starting score meant to lie above that of a real fit, in the unit the scores use:
        // length in length mode, rows otherwise.
        double initial = double(sheet.rows + sheet.columns) * (worker.lengthUnitMode ? c : 1.0);
        int bestTop = sheet.rows + 1;
        double bestScore = initial, bestFullHeight = initial, bestX = initial;
        int bestIndex = -1, bestRow = 0, bestColumn = 0;
        bool good = false, anyFit = false, fullHeightSeen = false;
        bool again = false;
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            placeEntry& e = records[static_cast<std::size_t>(i)];
            worker.tried.SetPrms(part.fitType == 3 || part.type.mirrorOption == 1 ? part.parentView() : name,
                                 e.header.angle - params.nestingAngle);
            if (!raise(worker, params, placeStateTrying, "")) return 0;
            if (talk.answer == 3) {
                part.orientationFound = 1;
                part.userSkipped = 1;
                return 0;
            }
            if (talk.answer == 6) continue;
            // Must follow the report above, because the callback may have set a new area during
            // it, and precede the scan that uses the window.
            applyLocalArea(worker, records, first, last, rowLimit);

            e.searchState = 0;
            // In a corner search the mirrored map of the orientation, scanned from its own start row.
            const cellMap* searched = &e.cmap();
            const std::uint16_t* order = e.rowOrder.data();
            bool rowsMirrored = worker.rowsMirrored != 0;
            if (worker.corners && (worker.columnsMirrored || worker.rowsMirrored)) {
                multiCornerMaps::frame kind = !worker.rowsMirrored     ? multiCornerMaps::columnsMirrored
                                              : worker.columnsMirrored ? multiCornerMaps::bothMirrored
                                                                       : multiCornerMaps::rowsMirrored;
                if (const cornerMapEntry* entry = worker.corners->partMap(kind, e.header.angle)) {
                    searched = entry->map.get();
                    order = entry->rowOrder.data();
                }
            }
            const cellMap& map = *searched;
            // A reference, so the update after the scan goes back to the start row of the
            // direction actually scanned.
            std::uint16_t& scanStart = rowsMirrored ? e.startRowMirrored : e.startRow;
            int memory = 0;
            // A remembered failing row is valid only for the map and row order it came from; a
            // corner map gets a fresh memory instead.
            int& failing = searched == &e.cmap() ? e.failingRow : memory;
            auto centroidScore = [&](int r) {
                // The centroid's row. With centroidY 30, cells of 10 and r 5 it is 3 + 5 - 1 = 7;
                // mirrored in a map of 8 rows it is 8 - 3 + 5 - 1 = 9.
                return rowsMirrored ? map.rows - e.header.centroidY / c + r - 1 : e.header.centroidY / c + r - 1;
            };
            int lastRow = last.row - (params.guillotine ? 1 : 0);
            bool backedOff = false, fit = false;
            int fitRow = 0, fitColumn = 0;
            int r = scanStart;
            // rowLimit bounds the row where the map starts, lastRow the row where it ends.
            while (r <= rowLimit && r + map.rows <= lastRow + 1) {
                // Moving down only worsens the score, so once a good fit exists the scan can end
                // at the first row that cannot beat it. Full-height maps are exempt when scored by
                // centroid row, because they compete by a rule of their own.
                if (!params.disablePreCheck && anyFit && good && !talk.localAreaMode) {
                    if (worker.lengthUnitMode) {
                        if ((r - 1) * c > bestScore) break;
                    } else {
                        double score = centroidScore(r);
                        bool fullHeight = params.alongSheetWidth && map.rows == sheet.rows;
                        if (score > bestScore && !fullHeight) break;
                    }
                }
                int col = 0;
                if (!cmapFindFitInRowsOrdered(sheet, map, order, &failing, r, first.column, last.column,
                                              params.nestExtent, lastRow, &col)) {
                    // Turbo tests every fifth row until the first fit, and goes row by row near
                    // the limit. With rowLimit 30, row 24 is followed by 29, but row 25 by 26.
                    r += params.turbo && !backedOff && r + 5 < rowLimit ? 5 : 1;
                    continue;
                }
                if (params.turbo && !backedOff && r != scanStart) {
                    backedOff = true;
                    // The coarse step may have jumped over a better row. Starting at 10 and
                    // fitting at 20, after 15 failed, the scan returns to 16 and goes on singly;
                    // backedOff keeps this from happening twice.
                    r = std::max(r - 4, static_cast<int>(scanStart));
                    continue;
                }
                fit = true;
                fitRow = r;
                fitColumn = col;
                // The refinement probes with the record's own map and row order, so a cell found
                // with a corner map is left as it is.
                if (searched == &e.cmap()) refine(params, sheet, e, first, last, fitRow, fitColumn);
                e.searchState = 1;
                if (fitRow < goodBound) e.searchState = 3;
                // State 2 means the copy ends within the extent: at extent 40, 10 rows from row 31
                // end on 40 and qualify. It overrides 3, and the ranking below treats both as
                // good.
                if (fitRow + map.rows <= sheetRowExtent + 1) e.searchState = 2;
                if (e.searchState >= 2) good = true;
                bool wins = false;
                // Once any fit is good, only good ones compete. The scores still hold their
                // initial values then, so the first good fit displaces a plain one chosen earlier.
                if (good) {
                    if (e.searchState >= 2) {
                        double score =
                            worker.lengthUnitMode ? (fitRow - 1) * c + e.header.centroidY : centroidScore(fitRow);
                        double xScore = (fitColumn - 1) * c + e.header.centroidX;
                        bool fullHeight = params.alongSheetWidth && map.rows == sheet.rows;
                        if (fullHeight) {
                            // The first good full-height fit settles the contest: with
                            // fullHeightSeen set, no later orientation of this pass can win.
                            if (!fullHeightSeen && score < bestFullHeight - scoreTie) {
                                bestFullHeight = score;
                                fullHeightSeen = true;
                                wins = true;
                            }
                        } else if (!fullHeightSeen && score < bestScore - scoreTie) {
                            bestScore = score;
                            bestX = xScore;
                            wins = true;
                        } else if (!fullHeightSeen && worker.lengthUnitMode &&
                                   std::fabs(score - bestScore) <= scoreTie && xScore < bestX - scoreTie) {
                            // In length mode equal scores are decided by the centroid's smaller
                            // distance along the columns; bestScore stays, so small differences
                            // cannot add up over several ties.
                            bestX = xScore;
                            wins = true;
                        }
                    }
                } else if (fitRow + map.rows - 1 < bestTop) {
                    // While no fit is good, the one that ends on the lowest row number wins: row
                    // 10 with 5 rows ends on 14.
                    bestTop = fitRow + map.rows - 1;
                    wins = true;
                }
                if (wins) {
                    bestIndex = i;
                    bestRow = fitRow;
                    bestColumn = fitColumn;
                }
                anyFit = true;
                break;
            }
            // Uses the scan row r, not the refined fitRow, and only ever raises the start. It is
            // held back during hole and island searches, whose failures say nothing about the
            // sheet map, and in a local area. The cap keeps the value within 16 bits.
            if (!worker.suppressStartRowUpdate && !talk.localAreaMode)
                scanStart = static_cast<std::uint16_t>(std::max(static_cast<int>(scanStart), std::min(r, 65535)));

            if (params.noInteraction) continue;
            if (fit) {
                // Kept per orientation, so that answer 1 after the last report can still take a
                // fit that did not win.
                e.lastRow = static_cast<std::uint16_t>(fitRow);
                e.lastColumn = static_cast<std::uint16_t>(fitColumn);
                talk.publishedIndex = i;
                cmapCellToSheetPosition(worker, sheetRecord, e, params, fitRow, fitColumn, part.type.mirrorOption);
                // Only a point given during the coming report may count.
                talk.manualGiven = 0;
                if (!raise(worker, params, placeStateFound, "")) return 0;
                if (talk.answer == 5) {
                    // The loop's increment undoes this, so the same orientation is searched again.
                    --i;
                    continue;
                }
                if (talk.answer == 0) return takeBest(i, fitRow, fitColumn);
                if (talk.answer == 3) {
                    part.userSkipped = 1;
                    return 0;
                }
                // No orientation of the manual angle, or no cell for it: the current orientation at
                // its own position, never its map at a cell found for another.
                if (talk.manualGiven) return takeManual(i, fitRow, fitColumn);
            } else {
                if (!raise(worker, params, placeStateNotFound, "")) return 0;
                if (talk.answer == 5) {
                    --i;
                    continue;
                }
                if (talk.answer == 3) {
                    part.userSkipped = 1;
                    return 0;
                }
            }
        }

        if (bestIndex < 0) {
            if (params.noInteraction) return 0;
            // Set only for the duration of the report, and cleared before its result is looked at,
            // so a stop does not leave it behind.
            worker.unplacedName = std::string(part.nameView());
            const bool goesOn = raise(worker, params, placeStateNoFit, name.c_str(), true);
            worker.unplacedName.clear();
            if (!goesOn) return 0;
            // A new area has to be in place before answer 2 starts the next pass, or that pass
            // would search the old window again.
            applyLocalArea(worker, records, first, last, rowLimit);
            if (talk.answer == 2) again = true;
            else return 0;
        } else {
            if (params.noInteraction) return takeBest(bestIndex, bestRow, bestColumn);
            placeEntry& best = records[static_cast<std::size_t>(bestIndex)];
            cmapCellToSheetPosition(worker, sheetRecord, best, params, bestRow, bestColumn, part.type.mirrorOption);
            talk.publishedIndex = bestIndex;
            // Preset to the winner, so answer 1 without another index takes the best fit.
            talk.committedIndex = bestIndex;
            talk.manualGiven = 0;
            if (!raise(worker, params, placeStateBest, "")) return 0;
            applyLocalArea(worker, records, first, last, rowLimit);
            if (talk.answer == 3) {
                part.userSkipped = 1;
                return 0;
            }
            if (talk.answer == 2) {
                again = true;
            } else if (talk.answer == 1) {
                int k = talk.committedIndex;
                // The index may have been changed by the caller, so it must lie in range and name
                // an orientation with a fit; otherwise the best one is taken.
                if (k >= 0 && k < static_cast<int>(records.size()) &&
                    records[static_cast<std::size_t>(k)].searchState != 0) {
                    const placeEntry& chosen = records[static_cast<std::size_t>(k)];
                    return takeBest(k, chosen.lastRow, chosen.lastColumn);
                }
                return takeBest(bestIndex, bestRow, bestColumn);
            } else if (talk.manualGiven) {
                return takeManual(bestIndex, bestRow, bestColumn);
            } else {
                return takeBest(bestIndex, bestRow, bestColumn);
            }
        }
        if (!again) return 0;
        for (placeEntry& e : records) e.searchState = 0;
    }
}

int placeSearchHolesFirst(placeWorker& worker, angularCmap& sheetRecord, angularCmap& holeRecord, partToBeNested& part,
                          std::vector<placeEntry>& records, const placeParams& params, placeCorner& first,
                          placeCorner& last, int& rowLimit, int sheetRowExtent, int& placedCount, int* index, int* row,
                          int* column)
{
    worker.inHole = 1;
    if (params.accurateNesting) shakeSetInHoleSearch(1);
    // The start rows belong to the sheet map; raising them here would make the second search miss
    // free rows.
    worker.suppressStartRowUpdate = 1;
    int counted = placedCount;
    auto sameCellOn = [&](const cellMap& other, int i, int r, int col) {
        return fitsAtSameCell(other, records[static_cast<std::size_t>(i)], params, last, r, col);
    };
    if (placeSearchOrientations(worker, holeRecord, part, records, params, first, last, rowLimit, sheetRowExtent,
                                placedCount, index, row, column)) {
        // The hole map alone does not prove the cell free, so the same cell must also fit on the
        // sheet map.
        if (sameCellOn(*sheetRecord.cmap, *index, *row, *column)) return 1;
        // The search has already counted the copy it found, so a refused cell must be taken off
        // again.
        placedCount = counted;
    }
    if (worker.stopRequested) return 0;
    worker.inHole = 0;
    worker.suppressStartRowUpdate = 0;
    if (params.accurateNesting) shakeSetInHoleSearch(0);
    if (!placeSearchOrientations(worker, sheetRecord, part, records, params, first, last, rowLimit, sheetRowExtent,
                                 placedCount, index, row, column))
        return 0;
    // The sheet search can also land in a hole. Testing its cell against the hole map sets the
    // flags as if the first search had found it.
    int inside = sameCellOn(*holeRecord.cmap, *index, *row, *column) ? 1 : 0;
    worker.inHole = inside;
    worker.suppressStartRowUpdate = inside;
    return 1;
}

// Works like the hole search but leaves worker.inHole alone. When an island cell is accepted,
// start row updates remain suppressed on return; they are released only before the sheet search.
int placeSearchIslandsFirst(placeWorker& worker, angularCmap& sheetRecord, angularCmap& islandRecord,
                            partToBeNested& part, std::vector<placeEntry>& records, const placeParams& params,
                            placeCorner& first, placeCorner& last, int& rowLimit, int sheetRowExtent, int& placedCount,
                            int* index, int* row, int* column)
{
    worker.suppressStartRowUpdate = 1;
    int counted = placedCount;
    // The islands lie anywhere on the sheet: their search reaches past the nest's extent, to the
    // window's last row.
    int islandLimit = last.row;
    if (placeSearchOrientations(worker, islandRecord, part, records, params, first, last, islandLimit, sheetRowExtent,
                                placedCount, index, row, column)) {
        if (fitsAtSameCell(*sheetRecord.cmap, records[static_cast<std::size_t>(*index)], params, last, *row, *column))
            return 1;
        // Takes back the count of the refused island cell before the sheet search counts its own.
        placedCount = counted;
    }
    worker.suppressStartRowUpdate = 0;
    if (worker.stopRequested) return 0;
    return placeSearchOrientations(worker, sheetRecord, part, records, params, first, last, rowLimit, sheetRowExtent,
                                   placedCount, index, row, column);
}

} // namespace zorafit
