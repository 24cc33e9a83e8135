/*
 * Turns a part's work file into the list of orientations that may go on the current sheet.
 * cmapLoadPartMaps decodes the file or picks up the worker's decoded records, passes them through
 * the rotation rules, the grain test and the window size, then prepares an entry for each survivor
 * and sorts the entries. Depending on the mode, an entry owns a changed copy, takes over the
 * decoded map or points into the worker's store, so the store has to outlive entries that borrow
 * from it.
 */
#include "engine/placement/place/placeMaps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"

namespace zorafit {

namespace {

// Brings an angle into the range from 0 up to 360: -90 becomes 270. Values within 1e-4 below 360
// fold to 0, so that 359.99995 and 0 compare as the same direction.
double wrap360(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0) a += 360.0;
    if (std::fabs(a - 360.0) < 1e-4) a = 0.0;
    return a;
}

bool near(double a, double b, double tolerance) { return std::fabs(a - b) < tolerance; }

int fileCodeOf(int kind) { return kind == 2 ? 4 : kind == 4 ? 6 : 1; }

// The orientation filter of the part's rotation rules (index i in file order).
bool rotationAllows(const partToBeNested& part, const placeParams& params, int i, double angle, double reference)
{
    if (!part.angles.empty()) {
        // The record's index stands for its quarter turn here: nesting angle 90 accepts i = 1,
        // whatever angle the record carries. The order of the decoded records therefore matters.
        if (part.fitType == 3 && !part.singlePartGrid) return std::fabs(i * 90.0 - params.nestingAngle) <= 1e-4;
        return placeAngleInList(part, params, angle);
    }
    if (near(part.stepAngle, 360.0, 1e-4)) {
        double d = wrap360(angle - reference);
        // Measured the short way round, so an angle of 359.8 against reference 0 is 0.2 off and
        // passes.
        return std::min(d, 360.0 - d) <= 0.5;
    }
    if (near(part.stepAngle, 60.0, 1e-4) || near(part.stepAngle, 180.0, 1e-4) || part.quarterTurnFlag) {
        double d = std::fmod(angle - reference, 360.0);
        if (d < 0.0) d += 360.0;
        double remainder = std::fmod(d, part.stepAngle);
        // The remainder can lie just above 0 or just below the step. With step 60 and a difference
        // of 119.7 it is 59.7, which is 0.3 short of a full step and passes.
        return std::fabs(remainder) <= 0.5 || std::fabs(remainder - part.stepAngle) <= 0.5;
    }
    return true;
}

// The window a kind's maps must fit: first row, first column, last row, last column.
void windowOf(const sheetRecord& sheet, const placeSheetMaps& maps, const placeParams& params, int kind, int window[4])
{
    // Kind 2 is measured against the window of the second sheet map, kind 1 against the first. The
    // local area of the sheet stands in for an alternate sheet, for kind 4 and when that record is
    // absent.
    const angularCmap* record = kind == 2 ? maps.maps[1] : maps.maps[0];
    if (params.alternateSheet || kind == 4 || !record) {
        for (int i = 0; i < 4; ++i) window[i] = sheet.localArea.window[i];
    } else {
        window[0] = record->windowFirstRow;
        window[1] = record->windowFirstColumn;
        window[2] = record->windowLastRow;
        window[3] = record->windowLastColumn;
    }
    // A window not set yet is the whole map.
    const angularCmap* plain = maps.maps[0];
    if (window[2] == 0 && plain && plain->cmap) {
        window[0] = 1;
        window[1] = 1;
        window[2] = plain->cmap->rows;
        window[3] = plain->cmap->columns;
    }
}

// The map record and its statistics as the searches need them.
void prepareMap(cellMap& map) { cmapRowStatistics(map); }

// The maps of the work file: decoded now, or the ones decoded before. Null when the file cannot be
// opened; an unreadable map ends the file with 650.
placeDecodedFile* decodeFile(placeWorker& worker, const partToBeNested& part, const placeParams& params, int kind,
                             placeDecodedFile& scratch)
{
    std::string shortId(part.type.shortId.data());
    int code = fileCodeOf(kind);
    // The extension is part of the key because one part has a separate file for each map kind.
    std::string key = shortId + cmapWorkFileExtension(code);
    if (worker.reuseMaps)
        if (placeDecodedFile* known = worker.decodedFile(key)) return known;
    std::int32_t count = 0;
    std::unique_ptr<cmapByteSource> file = cmapOpenWorkFile(shortId, params.cellSize, 2, &count, code, worker.partName);
    if (!file) return nullptr;
    // The worker's slot lasts beyond this load, while scratch belongs to the caller and ends with
    // it.
    placeDecodedFile& target = worker.reuseMaps ? worker.decodedSlot(key) : scratch;
    target.records.clear();
    for (int i = 0; i < count; ++i) {
        angularCmap record;
        record.cmap = cmapReadFromFile(*file, record, cmapKind::compact);
        if (!record.cmap) {
            nestReportMessage(nestMsgPartMapsUnreadable, nestSeverity::warning, nestOutput::shown, worker.partName);
            // Records read before the failure stay in use, whereas an empty map further down is
            // skipped and reading goes on.
            break;
        }
        if (record.cmap->rows == 0) {
            nestReportMessage(nestMsgPartMapsUnreadable, nestSeverity::warning, nestOutput::shown, worker.partName);
            continue;
        }
        prepareMap(*record.cmap);
        target.records.push_back(std::move(record));
    }
    return &target;
}

// A working copy of a part map that the load may change.
cellMapPtr ownCopy(const cellMap& map)
{
    cellMapPtr copy = cmapCopyTo(map, cmapKind::compact);
    cmapRowStatistics(*copy);
    return copy;
}

} // namespace

int placeGetFitType(const partToBeNested& part, const placeParams& params)
{
    if (params.runFitType == 52) return 2;
    if (partCheckFitType(part.fitType)) return part.fitType;
    if (partCheckFitType(params.runFitType)) return params.runFitType;
    return 2;
}

int partCheckFitType(int type) { return type >= 1 && type <= 5 ? 1 : 0; }

bool placeGrainAllows(grainDirection sheetGrain, grainDirection partGrain, double d)
{
    double r = d * std::numbers::pi / 180.0;
    // A sine near 0 means a multiple of 180 degrees, a cosine near 0 an odd quarter turn. With
    // both grains along X, 0 and 180 pass and 90 fails; with one along X and the other along Y it
    // is the reverse. A part without an X or Y grain passes at any angle.
    bool alongSin = std::fabs(std::sin(r)) < 1e-4, alongCos = std::fabs(std::cos(r)) < 1e-4;
    using enum grainDirection;
    if (partGrain == alongX) return sheetGrain == alongX ? alongSin : sheetGrain == alongY ? alongCos : false;
    if (partGrain == alongY) return sheetGrain == alongX ? alongCos : sheetGrain == alongY ? alongSin : false;
    return true;
}

bool placeAngleInList(const partToBeNested& part, const placeParams& params, double mapAngle)
{
    auto listed = [&](double angle) {
        double a = wrap360(angle);
        for (double v : part.angles) {
            // The sum is cut to whole degrees and wrapped: a listed 270 with nesting angle 180
            // gives 450, then 90.
            double allowed = std::fmod(std::trunc(v + params.nestingAngle), 360.0);
            if (allowed < 0.0) allowed += 360.0;
            if (std::fabs(wrap360(allowed) - a) <= 1e-4) return true;
        }
        return false;
    };
    const clusterElement* first = part.cluster ? part.cluster->members.find(0) : nullptr;
    if (part.fitTwoOption == 1 && first && first->positionCount() > 0) {
        for (const clusterElementPosn& position : first->positions)
            if (!listed(mapAngle + position.angle)) return false;
        return true;
    }
    // The map shows the cluster, so the first member's own angle is added to get the direction in
    // which the part itself lies.
    if (part.singlePartGrid && first && first->positionCount() > 0) mapAngle += first->positions[0].angle;
    return listed(mapAngle);
}

bool cmapCompareMapRecords(const placeEntry& a, const placeEntry& b)
{
    // Centroids within 1e-6 count as the same row, which leaves the order to the angle.
    if (std::fabs(a.header.centroidY - b.header.centroidY) > 1e-6) return a.header.centroidY < b.header.centroidY;
    return a.header.angle < b.header.angle;
}

int cmapLoadPartMaps(placeWorker& worker, const sheetRecord& sheet, const placeSheetMaps& sheetMaps,
                     const partToBeNested& part, const placeParams& params, std::vector<placeEntry>& out, int kind,
                     bool quiet)
{
    out.clear();
    // Success with an empty list: a return of 1 does not promise the caller an orientation.
    if (!part.prepared || part.stillToNest <= 0) return 1;
    int window[4];
    windowOf(sheet, sheetMaps, params, kind, window);
    const angularCmap* referenceMap =
        params.alternateSheet && sheetMaps.maps[2] ? sheetMaps.maps[2] : sheetMaps.maps[0];
    double reference = referenceMap ? referenceMap->angle : 0.0;

    placeDecodedFile scratch;
    placeDecodedFile* file = decodeFile(worker, part, params, kind, scratch);
    if (!file) {
        if (quiet) return 0;
        nestReportMessage(nestMsgPartMapsUnreadable, nestSeverity::warning, nestOutput::shown, worker.partName);
        return 1;
    }
    if (file->records.empty()) return 1;
    bool guillotineEmptied = false;
    for (int i = 0; i < static_cast<int>(file->records.size()); ++i) {
        angularCmap& record = file->records[static_cast<std::size_t>(i)];
        const cellMap& map = *record.cmap;
        // The cut takes one row away, so a single-row map would have nothing left to place. The
        // flag later selects the message.
        if (params.guillotine && map.rows <= 1) {
            guillotineEmptied = true;
            continue;
        }
        int rows = map.rows - (params.guillotine ? 1 : 0);
        if (!rotationAllows(part, params, i, record.angle, reference)) continue;
        if (!placeGrainAllows(sheet.grain, part.grain, std::fabs(params.nestingAngle - record.angle))) continue;
        // Compared after the guillotine row is deducted: a 51-row map still fits window rows 1 to
        // 50.
        if (rows > window[2] - window[0] + 1 || map.columns > window[3] - window[1] + 1) continue;

        placeEntry entry;
        angularCmapCopyHeader(record, entry.header);
        if (params.guillotine || params.mirrored) {
            // The guillotine cut takes the map's last row; a mirrored direction counts columns from
            // the far side: both need a map of the placement's own.
            cellMapPtr own = ownCopy(map);
            // Mirrored before the cut, so that the cut row and the remaining rows count columns
            // the same way.
            if (params.mirrored) cmapMirrorColumns(*own);
            if (params.guillotine) {
                cellMapPtr cut = cmapCreateEmpty(1, own->columns);
                cut->row(0) = std::move(own->rowArray.back());
                cmapRowStatistics(*cut);
                entry.cutRow = cellMapHolder(std::move(cut));
                own->rowArray.pop_back();
                // The row count must follow the shortened array, whose last row has been moved
                // into the cut map.
                own->rows = static_cast<std::uint16_t>(rows);
            }
            // Mirroring moves the columns, so the statistics taken by ownCopy no longer hold.
            if (params.mirrored) cmapRowStatistics(*own);
            entry.header.cmap = cellMapHolder(std::move(own));
            entry.map = entry.header.cmap.get();
        } else if (worker.reuseMaps) {
            // Borrowed, not owned: the worker's records must stay in place while the entry is
            // used.
            entry.map = record.cmap.get();
        } else {
            // Read for this call only: the records of the scratch file move into the entries.
            entry.header.cmap = std::move(record.cmap);
            entry.map = entry.header.cmap.get();
        }
        entry.startRow = 1;
        entry.searchState = 0;
        // Built last because the order has to cover the rows left after mirroring and cutting.
        entry.rowOrder = cmapBuildRowOrder(*entry.map);
        out.push_back(std::move(entry));
    }
    // Being stable, the sort leaves orientations that compare equal in file order.
    std::stable_sort(out.begin(), out.end(), cmapCompareMapRecords);
    if (out.empty()) {
        if (quiet) return 0;
        nestReportMessage(params.guillotine && guillotineEmptied ? nestMsgPartTooSmall : nestMsgPartOrientations,
                          nestSeverity::warning, nestOutput::shown, worker.partName);
        return 0;
    }
    return 1;
}

} // namespace zorafit
