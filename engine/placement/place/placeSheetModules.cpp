/*
 * Turns a sheet, given as boxes, a rectangle or a drawing, into the outlines the fine-fit and edge
 * modules fit against and, for common edges, into the cell map the copies are placed on. The
 * common-edge path goes through one entry that clears the record and branches on the sheet's
 * shape; both branches fill the sizes, origin and reference, build the map, hand the widened
 * outline to the edge module and end in a shared step that adds the local-area window. The sheet
 * record is changed along the way, and the map is attached to its record last, so a failed
 * preparation attaches none.
 */
#include "engine/placement/place/placeSheetModules.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

std::vector<angularCmap> sheetMapRecordsCreate(int commonEdge, int alternateSheet)
{
    // The common-edge flag serves as a number here: 0 gives one record and 1 gives two, or one
    // with the alternate sheet. Alternate without common edges gives 0, which the lower bound of 1
    // below lifts, so the first record can be taken without a check.
    int n = alternateSheet ? commonEdge : commonEdge + 1;
    return std::vector<angularCmap>(static_cast<std::size_t>(std::max(n, 1)));
}

int moduleSheetFromBoxes(placeWorker& worker, const geomBox& usable, const geomBox& clipped, const placeParams& params)
{
    placeModules& modules = worker.module();
    if (params.exactDistance) {
        modules.initModule3();
        modules.initModule2();
    }
    // Room for exactly the two rectangles, usable box first. The drawing lives only until this
    // function returns.
    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile(usable, sheet);
    dwgAddRectangleProfile(clipped, sheet);
    // Module 3 takes the outlines in either mode; its initialisation above and the whole of module
    // 2 depend on exact distance.
    modules.module3Sheet(sheet);
    if (params.exactDistance) modules.module2Sheet(sheet);
    return 1;
}

int moduleSheetFromDrawing(placeWorker& worker, const nestDrawing& sheet, const placeParams& params,
                           const sheetRecord* localArea)
{
    if (!params.exactDistance) return 1;
    placeModules& modules = worker.module();
    modules.initModule3();
    modules.initModule2();
    // The local area joins the outline as one more profile, so that no settle leaves it.
    nestDrawing bounded(sheet.pageSize(), sheet.capacity() + 1);
    dwgAppendProfiles(bounded, sheet);
    // The kerf is 0 here, so the area joins at its own size, turned to the nesting angle like the
    // sheet.
    if (localArea) addLocalAreaProfile(*localArea, params.nestingAngle, 0.0, bounded);
    modules.module3Sheet(bounded);
    modules.module2Sheet(bounded);
    return 1;
}

int placeReleaseModuleData(placeWorker& worker, const placeParams& params)
{
    placeModules& modules = worker.module();
    if (!params.commonPunch) {
        // Common edges take precedence: with exact distance on as well, only this branch runs.
        if (params.commonEdge) {
            modules.freeEdgeModuleLists();
            modules.freeModule3ContourSets();
            modules.freeModule2ContourSets();
        } else if (params.exactDistance) {
            modules.resetModule2List();
            modules.freeModule3ContourSets();
        }
    }
    modules.releaseModule3Records();
    return 1;
}

namespace {

// Quarter turns of an angle within 0.5 degrees of one, 0 to 3.
int quarterTurns(double angle)
{
    // Rounds to the nearest quarter, so 89.6 gives 1. The remainder keeps its sign in C++: -90
    // gives -1, and adding 4 before the second remainder makes it 3; 450 gives 5 and then 1.
    int k = static_cast<int>(std::lround(angle / 90.0));
    return ((k % 4) + 4) % 4;
}

// The box turned by k quarter turns about the origin.
geomBox turnBox(const geomBox& b, int k)
{
    // Negating a coordinate swaps its minimum and maximum, so each case picks the opposite side to
    // keep the minimum first. A box from (0, 0) to (10, 4) turned once runs from (-4, 0) to (0,
    // 10). The corner does not return to the origin; callers carry that shift in the reference
    // point.
    switch (k) {
    case 1:
        return {-b.ymax, b.xmin, -b.ymin, b.xmax};
    case 2:
        return {-b.xmax, -b.ymax, -b.xmin, -b.ymin};
    case 3:
        return {b.ymin, -b.xmax, b.ymax, -b.xmin};
    default:
        return b;
    }
}

} // namespace

namespace {

// The box clipped to the local area turned by the angle and widened by the kerf; a side of the
// box that lies outside the area by no more than the slack is kept.
int clipToArea(const sheetRecord& sheet, double nestingAngle, double kerf, double slack, geomBox& box)
{
    const sheetLocalArea& area = sheet.localArea;
    if (!area.present) return 0;
    geomBox local =
        turnBox({area.minX - kerf, area.minY - kerf, area.maxX + kerf, area.maxY + kerf}, quarterTurns(nestingAngle));
    // Sides only move inwards, so an area reaching past the box leaves that side as it was. With a
    // slack of 0.00001, a box side at 0 stays for an area starting at 0.000005 but moves for one
    // starting at 0.1. The result is 1 even when no side moved.
    if (local.xmin > box.xmin + slack) box.xmin = local.xmin;
    if (local.ymin > box.ymin + slack) box.ymin = local.ymin;
    if (local.xmax < box.xmax - slack) box.xmax = local.xmax;
    if (local.ymax < box.ymax - slack) box.ymax = local.ymax;
    return 1;
}

} // namespace

int clipBoxToLocalAreaWithKerf(const sheetRecord& sheet, double nestingAngle, double kerf, geomBox& box)
{
    // Without slack, a side outside the widened area moves however small the difference.
    return clipToArea(sheet, nestingAngle, kerf, 0.0, box);
}

void placeTakeDrawnSheetBoxes(sheetRecord& sheet, angularCmap& record, const geomBox& outer, const geomBox& usable,
                              bool across)
{
    // Both boxes are already turned, so across the nesting direction the sheet's own length lies
    // along y. A 100 by 50 sheet turned once has a box 50 wide and 100 high, and still gets length
    // 100 and width 50.
    sheet.length = across ? outer.ymax - outer.ymin : outer.xmax - outer.xmin;
    sheet.width = across ? outer.xmax - outer.xmin : outer.ymax - outer.ymin;
    sheet.usableLength = across ? usable.ymax - usable.ymin : usable.xmax - usable.xmin;
    sheet.usableWidth = across ? usable.xmax - usable.xmin : usable.ymax - usable.ymin;
    // Origin and reference together add up to minus the usable corner, and the position formulas
    // subtract both, which puts column 1, row 1 on that corner. With the outline starting at x =
    // -50 and the usable box at -45, the origin is -5 and the reference 50, and 0 + 5 - 50 gives
    // -45.
    record.originX = outer.xmin - usable.xmin;
    record.originY = outer.ymin - usable.ymin;
    record.refX = -outer.xmin;
    record.refY = -outer.ymin;
}

int clipBoxToLocalArea(const sheetRecord& sheet, double nestingAngle, geomBox& box)
{
    return clipToArea(sheet, nestingAngle, 0.0, localAreaClipSlack, box);
}

namespace {

// The local-area map window and the map attached: the end both sheet forms share.
int finishCommonEdgeSheetMap(sheetRecord& sheet, const placeParams& params, const geomBox& usable, cellMapPtr map,
                             angularCmap& record)
{
    // The map is mirrored before the window is computed, and the flag goes along so that the
    // window's columns are counted from the same side as the map's.
    if (params.mirrored) cmapMirrorColumns(*map);
    const sheetLocalArea& area = sheet.localArea;
    const geomBox local = turnBox({area.minX, area.minY, area.maxX, area.maxY}, quarterTurns(params.nestingAngle));
    const double areaBox[4] = {local.xmin, local.ymin, local.xmax, local.ymax};
    const double usableBox[4] = {usable.xmin, usable.ymin, usable.xmax, usable.ymax};
    std::uint16_t window[4];
    // The window holds first row, first column, last row, last column, counted from 1, and takes
    // in only cells wholly inside the area. With cells of 2 and a usable box from x = 10, an
    // unmirrored area from 15 to 25 gives columns 4 to 7, that is 16 to 24. Without an area the
    // null pointer gives the whole map.
    placeLocalAreaWindow(area.present ? areaBox : nullptr, usableBox, params.cellSize, params.mirrored, map->rows,
                         map->columns, window);
    for (int i = 0; i < 4; ++i) sheet.localArea.window[i] = window[i];
    record.windowFirstRow = window[0];
    record.windowFirstColumn = window[1];
    record.windowLastRow = window[2];
    record.windowLastColumn = window[3];
    // The move empties the pointer, so the map's rows and columns have to be read before this.
    record.cmap = cellMapHolder(std::move(map));
    return 1;
}

int reportNoMap(const sheetRecord& sheet)
{
    nestReportMessage(nestMsgSheetAnalysis, nestSeverity::warning, nestOutput::shown, std::string(sheet.nameView()));
    // The result is 0 so that callers can report and fail in one return statement.
    return 0;
}

int rectangleCommonEdgeSheetMap(placeWorker& worker, sheetRecord& sheet, const placeParams& params, double offset,
                                angularCmap& record)
{
    sheet.area = sheet.length * sheet.width;
    // Left, bottom, right, top.
    double margins[4] = {offset, offset, offset, offset};
    if (sheet.collarKind == 1) {
        const double extra = params.clearance + params.cutterDiameter / 2.0;
        margins[0] = sheet.collarLeft + extra;
        margins[1] = sheet.collarBottom + extra;
        margins[2] = sheet.collarRight + extra;
        margins[3] = sheet.collarTop + extra;
    }
    // These sizes stay in the sheet's own frame, so they use the margins before the turn.
    sheet.usableLength = sheet.length - margins[0] - margins[2];
    sheet.usableWidth = sheet.width - margins[1] - margins[3];
    // The collars turn with the sheet: a quarter turn takes the left side to the bottom.
    const int k = quarterTurns(params.nestingAngle);
    double turned[4];
    // Sides are numbered counter-clockwise, so a quarter turn moves each one on by one. A 100 by
    // 50 sheet with margins 5, 6, 7, 8 turned once gets 8, 5, 6, 7, and its usable box runs from
    // (-42, 5) to (-6, 93): 36 by 88, the same usable sizes as before the turn.
    for (int i = 0; i < 4; ++i) turned[(i + k) % 4] = margins[i];
    const geomBox box = turnBox({0.0, 0.0, sheet.length, sheet.width}, k);
    const geomBox usable{box.xmin + turned[0], box.ymin + turned[1], box.xmax - turned[2], box.ymax - turned[3]};
    record.originX = -turned[0];
    record.originY = -turned[1];
    record.refX = -box.xmin;
    record.refY = -box.ymin;
    record.boxLength = sheet.length;
    record.boxWidth = sheet.width;

    cellMapPtr map =
        cmapFromRectangle(usable.ymax - usable.ymin, usable.xmax - usable.xmin, params.cellSize, cmapKind::working);
    // Leaves before the edge module is given an outline for a sheet that has no map.
    if (!map) return reportNoMap(sheet);
    const double kerf = params.cutterDiameter / 2.0;
    // The edge module works with the cut line, half a cutter outside the usable box: with an
    // offset of 5 and a cutter of 4 the map starts 5 inside the sheet and this box 3 inside. The
    // local area is widened by the same half cutter before the two are compared.
    geomBox edge{usable.xmin - kerf, usable.ymin - kerf, usable.xmax + kerf, usable.ymax + kerf};
    clipBoxToLocalAreaWithKerf(sheet, params.nestingAngle, kerf, edge);
    worker.module().edgeRectangleSheet(edge);
    return finishCommonEdgeSheetMap(sheet, params, usable, std::move(map), record);
}

// The sheet's outline drawing offset inwards by d: the outer boundary shrinks, every hole and
// defect grows.
std::unique_ptr<nestDrawing> offsetSheetDrawing(const nestDrawing& drawing, double d)
{
    // The distances are written into the profiles, so a copy takes them; the caller's drawing is
    // constant and is offset a second time by another distance.
    nestDrawing source(drawing.pageSize(), drawing.capacity());
    dwgAppendProfiles(source, drawing);
    for (int i = 0; i < source.count; ++i) source.at(i)->offset = d;
    auto out = std::make_unique<nestDrawing>(drawing.pageSize(), drawing.capacity());
    double other = d, main = d;
    offOffsetDrawing(source, other, main, offModeShrink, 1, 1, *out);
    return out;
}

int drawingCommonEdgeSheetMap(placeWorker& worker, sheetRecord& sheet, const placeParams& params, double offset,
                              angularCmap& record)
{
    const std::string name(sheet.nameView());
    std::unique_ptr<nestDrawing> drawing;
    if (worker.sheetDrawing) {
        drawing = worker.sheetDrawing(sheet);
    } else {
        // The fetch reports its own failure.
        std::string fetched = name;
        if (!dwgFetchDrawing(fetched, dwgFetchSheet, drawing)) return 0;
    }
    if (!drawing || drawing->count == 0) {
        nestReportMessage(nestMsgSheetDrawing, nestSeverity::warning, nestOutput::shown, name);
        return 0;
    }
    int largestIndex = 0;
    double largest = 0.0, net = 0.0;
    dwgDrawingNetArea(*drawing, largestIndex, largest, net);
    // Taken before the turn, which does not change the area; holes make it smaller than the
    // outline's own area.
    sheet.area = net;
    const nestSheetList* list = nestSheetListOf(nestCurrentEngine());
    // A missing sheet list is treated like a sheet that is not on it.
    if (!list || list->find(name) < 0) {
        nestReportMessage(nestMsgSheetNotListed, nestSeverity::error, nestOutput::shown, name);
        return 0;
    }
    if (params.nestingAngle > 0.5) drawing = cmapRotateDrawing(*drawing, params.nestingAngle);
    std::unique_ptr<nestDrawing> usableDrawing = offsetSheetDrawing(*drawing, offset);
    geomBox box, usable;
    dwgDrawingExtents(*drawing, box);
    // An outline that the offset closed leaves at most grown defects: no room at all.
    bool outline = false;
    for (int i = 0; i < usableDrawing->count; ++i) outline = outline || usableDrawing->at(i)->kind == profileBoundary;
    if (!outline || !dwgDrawingExtents(*usableDrawing, usable)) return reportNoMap(sheet);
    // The sine is near 0 at 0 and 180 degrees and near 1 or -1 at 90 and 270, so this is true just
    // for the turns that exchange length and width.
    const bool across = std::fabs(std::sin(params.nestingAngle * std::numbers::pi / 180.0)) >= 1e-4;
    placeTakeDrawnSheetBoxes(sheet, record, box, usable, across);
    record.boxLength = sheet.length;
    record.boxWidth = sheet.width;

    // The map offers only the cells wholly inside the sheet and outside its defects.
    profileListFlipOrientationFlag(*usableDrawing);
    cmapMapSet set = cmapCreateFromProfiles(*usableDrawing, params.cellSize, cmapKind::working, 1);
    if (!set.map) return reportNoMap(sheet);

    // Starts again from the turned drawing, not from the usable one, so this outline lies half a
    // cutter outside the map's.
    std::unique_ptr<nestDrawing> edge = offsetSheetDrawing(*drawing, offset - params.cutterDiameter / 2.0);
    addLocalAreaProfile(sheet, params.nestingAngle, params.cutterDiameter / 2.0, *edge);
    geomBox edgeBox;
    // Measured after the local area has joined, so the box covers that profile too.
    dwgDrawingExtents(*edge, edgeBox);
    worker.module().edgeDrawingSheet(*edge, edgeBox);
    return finishCommonEdgeSheetMap(sheet, params, usable, std::move(set.map), record);
}

} // namespace

int addLocalAreaProfile(const sheetRecord& sheet, double nestingAngle, double kerf, nestDrawing& drawing)
{
    const sheetLocalArea& area = sheet.localArea;
    if (!area.present) return 0;
    const geomBox local =
        turnBox({area.minX - kerf, area.minY - kerf, area.maxX + kerf, area.maxY + kerf}, quarterTurns(nestingAngle));
    return dwgAddRectangleProfile(local, drawing);
}

int prepareCommonEdgeSheetMap(placeWorker& worker, sheetRecord& sheet, const placeParams& params, double offset,
                              angularCmap& record)
{
    // Drops whatever an earlier sheet left in the record, so that after a failure no old map can
    // be taken for this sheet's.
    record = angularCmap{};
    record.angle = params.nestingAngle;
    if (sheet.shape.kind == partShapeRectangle)
        return rectangleCommonEdgeSheetMap(worker, sheet, params, offset, record);
    return drawingCommonEdgeSheetMap(worker, sheet, params, offset, record);
}

} // namespace zorafit
