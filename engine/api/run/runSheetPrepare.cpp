#include "engine/api/run/runSheetPrepare.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/api/run/runHookSteps.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/placement/place/placeSheetModules.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/drawing/dwgDebugWriters.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/prep/negCollar.h"

namespace zorafit {

namespace {

constexpr double unsetSlack = 1e-6;

// The box (x0, y0, x1, y1) turned about the origin by k quarter turns.
geomBox turnedBox(const geomBox& b, int k)
{
    partGeomLib shape;
    shape.kind = partShapeRectangle;
    shape.x0 = b.xmin, shape.y0 = b.ymin, shape.x1 = b.xmax, shape.y1 = b.ymax;
    geomBox turned = b;
    sheetBoxAtAngle(shape, 90.0 * k, turned);
    return turned;
}

int reportNoMap(const sheetRecord& sheet)
{
    nestReportMessage(nestMsgSheetAnalysis, nestSeverity::warning, nestOutput::shown, std::string(sheet.nameView()));
    return 0;
}

// The collar the sheet is nested with: the run's edge offset, none where the local area is
// preferred, and a negative one limited by the run's collar.
double sheetCollar(sheetRecord& sheet, const nestParameters& params)
{
    double c = params.SheetEdgeOffset;
    if (sheet.preferLocalArea == 1) {
        if (sheet.collarKind == 1) sheet.collarLeft = sheet.collarBottom = sheet.collarRight = sheet.collarTop = 0.0;
        else if (c >= -unsetSlack) c = 0.0;
    }
    if (c <= -unsetSlack)
        if (const negCollar* limit = negCollarCurrent()) limit->computeSheetOffset(params, c);
    return c;
}

// The map window of the local area (the whole map without one), into the sheet and the record.
void setWindow(sheetRecord& sheet, const nestParameters& params, const geomBox& usable, angularCmap& record)
{
    const cellMap& map = *record.cmap;
    const sheetLocalArea& area = sheet.localArea;
    geomBox local{area.minX, area.minY, area.maxX, area.maxY};
    local = turnedBox(local, std::max(sheetQuarterTurn(params.SheetRotationAngle), 0));
    const double areaBox[4] = {local.xmin, local.ymin, local.xmax, local.ymax};
    const double usableBox[4] = {usable.xmin, usable.ymin, usable.xmax, usable.ymax};
    std::uint16_t window[4];
    placeLocalAreaWindow(area.windowFlag == 1 && area.present ? areaBox : nullptr, usableBox, params.Resolution,
                         params.SheetMirror, map.rows, map.columns, window);
    for (int i = 0; i < 4; ++i) sheet.localArea.window[i] = window[i];
    record.windowFirstRow = window[0];
    record.windowFirstColumn = window[1];
    record.windowLastRow = window[2];
    record.windowLastColumn = window[3];
}

// With script output on, the sheet as the run takes it can be looked at in a CAD program.
void writeSheetScript(const sheetRecord& sheet, const nestDrawing& drawing)
{
    const std::string path = dwgScriptPathFor(std::string(sheet.nameView()));
    if (!path.empty()) dwgWriteScriptFile(path, 1, drawing, 0);
}

// The runs of a row united with more runs.
void addFreeRuns(cellMapRow& row, std::vector<cellRun>& more)
{
    for (int k = 0; k < row.runCount; ++k) more.push_back(row.runs[k]);
    std::sort(more.begin(), more.end(), [](const cellRun& a, const cellRun& b) { return a.first < b.first; });
    std::vector<cellRun> merged;
    for (const cellRun& r : more) {
        if (r.length == 0) continue;
        if (!merged.empty() && r.first <= merged.back().first + merged.back().length) {
            const int end = std::max(merged.back().first + merged.back().length, r.first + r.length);
            merged.back().length = static_cast<std::uint16_t>(end - merged.back().first);
        } else {
            merged.push_back(r);
        }
    }
    row.runCount = 0;
    for (const cellRun& r : merged) {
        cellRun* slot = row.runs.itemAt(row.runCount);
        if (!slot) return;
        *slot = r;
        ++row.runCount;
    }
}

// The free cells (r, c) of the map whose neighbours (r, c + 1), (r + 1, c) and (r + 1, c + 1) are
// free too, per row: such a cell moved by less than a cell up and right stays inside the free
// region.
std::vector<std::vector<cellRun>> erodedRuns(const cellMap& map)
{
    std::vector<std::vector<cellRun>> rows(map.rows);
    for (int r = 0; r + 1 < map.rows; ++r) {
        const cellMapRow &a = map.row(r), &b = map.row(r + 1);
        for (int i = 0; i < a.runCount; ++i)
            for (int j = 0; j < b.runCount; ++j) {
                const int first = std::max(a.runs[i].first, b.runs[j].first);
                const int end = std::min(a.runs[i].first + a.runs[i].length, b.runs[j].first + b.runs[j].length);
                if (end - first >= 2)
                    rows[static_cast<std::size_t>(r)].push_back(
                        {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(end - first - 1)});
            }
    }
    return rows;
}

bool boxWithin(const geomBox& inner, const geomBox& outer)
{
    return inner.xmin >= outer.xmin && inner.ymin >= outer.ymin && inner.xmax <= outer.xmax && inner.ymax <= outer.ymax;
}

// The islands of an outline sheet (material inside its cut-outs, each with the defects inside
// it) join the free cells of its map: the map of the outline offers only the material outside
// the cut-outs. Each island is mapped on its own and put on the sheet's cells that lie wholly
// inside it; the drawing is the usable one, before its kinds are turned for the map.
void addIslandCells(const nestDrawing& usableDrawing, const geomBox& usable, double cellSize, cellMap& map)
{
    std::vector<geomBox> boxes(static_cast<std::size_t>(usableDrawing.count));
    for (int i = 0; i < usableDrawing.count; ++i)
        if (const nestPartProfile* profile = usableDrawing.at(i); profile && profile->entities)
            geomProfileExtents(*profile->entities, boxes[static_cast<std::size_t>(i)]);
    for (int i = 1; i < usableDrawing.count; ++i) {
        const nestPartProfile* island = usableDrawing.at(i);
        if (!island || island->kind != profileBoundary) continue;
        const geomBox& box = boxes[static_cast<std::size_t>(i)];
        bool inCutOut = false;
        for (int h = 0; h < usableDrawing.count; ++h) {
            const nestPartProfile* hole = usableDrawing.at(h);
            inCutOut =
                inCutOut || (hole && hole->kind == profileHole && boxWithin(box, boxes[static_cast<std::size_t>(h)]));
        }
        if (!inCutOut) continue;
        std::unique_ptr<nestDrawing> copy = cmapCopyDrawing(usableDrawing);
        nestDrawing own(usableDrawing.pageSize(), usableDrawing.capacity());
        own.append(std::move(*copy->at(i)));
        for (int h = 1; h < usableDrawing.count; ++h) {
            const nestPartProfile* defect = usableDrawing.at(h);
            if (h != i && defect && defect->kind == profileHole && boxWithin(boxes[static_cast<std::size_t>(h)], box))
                own.append(std::move(*copy->at(h)));
        }
        profileListFlipOrientationFlag(own);
        cmapMapSet set = cmapCreateFromProfiles(own, cellSize, cmapKind::working, 1);
        if (!set.map) continue;
        const int rowShift = static_cast<int>(std::ceil((box.ymin - usable.ymin) / cellSize - 1e-6));
        const int columnShift = static_cast<int>(std::ceil((box.xmin - usable.xmin) / cellSize - 1e-6));
        std::vector<std::vector<cellRun>> rows = erodedRuns(*set.map);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const int at = r + rowShift;
            if (at < 0 || at >= map.rows || rows[static_cast<std::size_t>(r)].empty()) continue;
            std::vector<cellRun> more;
            for (cellRun run : rows[static_cast<std::size_t>(r)]) {
                const int first = run.first + columnShift, end = std::min(first + run.length, map.columns + 1);
                if (first >= 1 && end > first)
                    more.push_back({static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(end - first)});
            }
            addFreeRuns(map.row(at), more);
        }
    }
    cmapRowStatistics(map);
}

int prepareRectangle(sheetRecord& sheet, const nestParameters& params, angularCmap& record, geomBox& usable,
                     sheetOutline* outline)
{
    runHookExtension(runHookRectangleSheet);
    const double L = sheet.shape.x1 - sheet.shape.x0, W = sheet.shape.y1 - sheet.shape.y0;
    sheet.area = L * W;
    sheet.extentMinX = 0.0;
    sheet.extentMinY = 0.0;
    sheet.length = L;
    sheet.width = W;
    const double c = sheetCollar(sheet, params);
    const int k = sheetQuarterTurn(params.SheetRotationAngle);
    if (k < 0) return reportNoMap(sheet);
    const geomBox outer = turnedBox({0.0, 0.0, L, W}, k);
    if (outline) outline->outer = outer;
    if (sheet.collarKind == 1) {
        // Left, bottom, right, top; a quarter turn takes the sheet's left side to the bottom.
        const double h = params.Clearance / 2.0;
        const double margins[4] = {sheet.collarLeft + h, sheet.collarBottom + h, sheet.collarRight + h,
                                   sheet.collarTop + h};
        double turned[4];
        for (int i = 0; i < 4; ++i) turned[(i + k) % 4] = margins[i];
        usable = {outer.xmin + turned[0], outer.ymin + turned[1], outer.xmax - turned[2], outer.ymax - turned[3]};
        sheet.usableLength = L - (sheet.collarLeft + sheet.collarRight + params.Clearance);
        sheet.usableWidth = W - (sheet.collarBottom + sheet.collarTop + params.Clearance);
    } else {
        usable = {outer.xmin + c, outer.ymin + c, outer.xmax - c, outer.ymax - c};
        sheet.usableLength = L - 2.0 * c;
        sheet.usableWidth = W - 2.0 * c;
    }
    record.originX = outer.xmin - usable.xmin;
    record.originY = outer.ymin - usable.ymin;
    record.refX = -outer.xmin;
    record.refY = -outer.ymin;
    const double rows = usable.ymax - usable.ymin, columns = usable.xmax - usable.xmin;
    if (params.SheetMirror == 1 && params.ExactDistance == 1) {
        const double n = std::floor(columns / params.Resolution + 1e-6);
        record.lengthRemainder = columns - n * params.Resolution;
    }
    if (rows > 1e-4 && columns > 1e-4)
        record.cmap = cellMapHolder(cmapFromRectangle(rows, columns, params.Resolution, cmapKind::working));
    if (!dwgScriptPathFor(std::string(sheet.nameView())).empty()) {
        nestDrawing rectangle(1, 1);
        if (dwgAddRectangleProfile({0.0, 0.0, L, W}, rectangle)) writeSheetScript(sheet, rectangle);
    }
    return 1;
}

int prepareOutline(sheetRecord& sheet, const nestParameters& params, angularCmap& record, geomBox& usable,
                   std::unique_ptr<nestDrawing>& cache, sheetOutline* outline)
{
    runHookExtension(runHookOutlineSheet);
    const std::string name(sheet.nameView());
    std::unique_ptr<nestDrawing> drawing;
    if (cache) {
        drawing = cmapCopyDrawing(*cache);
    } else {
        std::string fetched = name;
        if (!dwgFetchDrawing(fetched, dwgFetchSheet, drawing)) return 0;
        if (!drawing || drawing->count == 0) {
            nestReportMessage(nestMsgSheetDrawing, nestSeverity::warning, nestOutput::shown, name);
            return 0;
        }
        cache = cmapCopyDrawing(*drawing);
    }
    writeSheetScript(sheet, *drawing);
    // Punched profiles of a sheet are holes in it.
    for (int i = 0; i < drawing->count; ++i)
        if (drawing->at(i)->punch == 1) drawing->at(i)->kind = profileHole;
    int largestIndex = 0;
    double largest = 0.0, net = 0.0;
    dwgDrawingNetArea(*drawing, largestIndex, largest, net);
    sheet.area = net;
    runHookExtension(runHookSheetDrawing);
    geomBox box;
    if (!dwgDrawingExtents(*drawing, box)) return reportNoMap(sheet);
    sheet.extentMinX = box.xmin;
    sheet.extentMinY = box.ymin;
    const int k = sheetQuarterTurn(params.SheetRotationAngle);
    if (k < 0) return reportNoMap(sheet);

    auto usableDrawing = std::make_unique<nestDrawing>(drawing->pageSize(), drawing->capacity());
    const bool boxOutline = std::fabs((box.xmax - box.xmin) * (box.ymax - box.ymin) - net) <= 1e-4;
    if (sheet.collarKind == 1 && drawing->count == 1 && boxOutline) {
        const double h = params.Clearance / 2.0;
        geomBox inner{box.xmin + sheet.collarLeft + h, box.ymin + sheet.collarBottom + h,
                      box.xmax - sheet.collarRight - h, box.ymax - sheet.collarTop - h};
        if (!dwgAddRectangleProfile(turnedBox(inner, k), *usableDrawing)) return 0;
    }
    if (k != 0) drawing = cmapRotateDrawing(*drawing, 90.0 * k);
    if (usableDrawing->count == 0) {
        if (sheet.preferLocalArea == 1 && drawing->count > 0) drawing->at(0)->offset = 0.0;
        double c = sheetCollar(sheet, params);
        nestDrawing source(drawing->pageSize(), drawing->capacity());
        dwgAppendProfiles(source, *drawing);
        // The sheet keeps at least its collar from the edge, and a defect grows by the part
        // offset as a neighbouring copy does, whatever own offsets the drawing input gave its
        // profiles (a cutter's of its own, or those of part-distance type 1): the offset of the
        // drawing leaves defects as they are but for their own offsets.
        for (int i = 0; i < source.count; ++i) {
            nestPartProfile& profile = *source.at(i);
            const bool defect = profile.kind == profileHole;
            const double least = defect ? params.PartOffsetDistance : c;
            if (profile.offset < least - unsetSlack) profile.offset = defect ? least : -1.0;
        }
        if (!runSheetOffset(source, params.PartOffsetDistance, c, *usableDrawing)) return 0;
    }
    geomBox outer;
    dwgDrawingExtents(*drawing, outer);
    bool bounded = false;
    for (int i = 0; i < usableDrawing->count; ++i) bounded = bounded || usableDrawing->at(i)->kind == profileBoundary;
    if (!bounded || !dwgDrawingExtents(*usableDrawing, usable)) return reportNoMap(sheet);
    const bool across = k % 2 == 1;
    placeTakeDrawnSheetBoxes(sheet, record, outer, usable, across);
    // The map offers only the cells wholly inside the sheet and outside its defects.
    profileListFlipOrientationFlag(*usableDrawing);
    cmapMapSet set = cmapCreateFromProfiles(*usableDrawing, params.Resolution, cmapKind::working, 1);
    profileListFlipOrientationFlag(*usableDrawing);
    if (set.map) addIslandCells(*usableDrawing, usable, params.Resolution, *set.map);
    profileListFlipOrientationFlag(*usableDrawing);
    record.cmap = cellMapHolder(std::move(set.map));
    if (outline) {
        outline->outer = outer;
        outline->drawing = std::move(usableDrawing);
    }
    return 1;
}

} // namespace

int sheetQuarterTurn(double angle)
{
    double a = std::fmod(angle, 360.0);
    if (a < 0.0) a += 360.0;
    for (int k = 0; k <= 4; ++k)
        if (std::fabs(a - 90.0 * k) <= 0.5) return k % 4;
    return -1;
}

int sheetPrepare(sheetRecord& sheet, const nestParameters& params, angularCmap& record,
                 std::unique_ptr<nestDrawing>& cache, sheetOutline* outline)
{
    nestCurrentEngine().currentSheetName = std::string(sheet.nameView());
    record = angularCmap{};
    record.angle = params.SheetRotationAngle;
    geomBox usable;
    int done = sheet.shape.kind == partShapeRectangle ? prepareRectangle(sheet, params, record, usable, outline)
                                                      : prepareOutline(sheet, params, record, usable, cache, outline);
    if (!done) return 0;
    if (outline) outline->usable = usable;
    record.boxLength = sheet.length;
    record.boxWidth = sheet.width;
    if (!record.cmap) return reportNoMap(sheet);
    if (params.SheetMirror == 1) cmapMirrorColumns(*record.cmap);
    setWindow(sheet, params, usable, record);
    runHookExtension(runHookSheetMapDone);
    return 1;
}

} // namespace zorafit
