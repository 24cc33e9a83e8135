#include "engine/api/run/runCutterPathMaps.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/api/run/runOrderState.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/cellmap/cmapEvents.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

namespace {

// The sheet's own outline: its rectangle, or its drawing (the run's copy of the sheet type's
// drawing when it holds one), punched profiles as holes as the sheet preparation takes them.
std::unique_ptr<nestDrawing> sheetOutlineDrawing(nestEngine& engine, const sheetRecord& sheet)
{
    if (sheet.shape.kind == partShapeRectangle) {
        auto drawing = dwgNewDrawing();
        const geomBox box{0.0, 0.0, sheet.shape.x1 - sheet.shape.x0, sheet.shape.y1 - sheet.shape.y0};
        if (!dwgAddRectangleProfile(box, *drawing)) return nullptr;
        return drawing;
    }
    std::unique_ptr<nestDrawing> drawing;
    if (const std::unique_ptr<nestDrawing>& cache = runOrderStateOf(engine).sheetDrawing) {
        drawing = dwgCopyDrawing(*cache);
    } else {
        std::string name(sheet.nameView());
        if (!dwgFetchDrawing(name, dwgFetchSheet, drawing) || !drawing || drawing->count == 0) return nullptr;
    }
    for (int i = 0; i < drawing->count; ++i)
        if (drawing->at(i)->punch == 1) drawing->at(i)->kind = profileHole;
    return drawing;
}

// A placed copy's material (punched and lead profiles included) and its holes, as they lie.
bool addPlacedCopy(const nestDrawing& part, const partPosnOnSheet& at, nestDrawing& sheet)
{
    nestDrawing mirrored(part.pageSize(), part.capacity());
    const bool mirror = at.mirror >= 1 && at.mirror <= 3;
    if (mirror) cmapMirrorDrawing(part, mirrored);
    std::unique_ptr<nestDrawing> copy = cmapRotateDrawing(mirror ? mirrored : part, at.angle);
    cmapMoveDrawing(*copy, at.refX, at.refY);
    for (int i = 0; i < copy->count; ++i) {
        nestPartProfile& profile = *copy->at(i);
        if (!profile.entities || profile.entities->count == 0) continue;
        const bool material = profile.kind == profileBoundary || profile.punch == 1 || profile.kind == profileLeads ||
                              profile.kind == profileAngleLeads;
        if (!material && profile.kind != profileHole) continue;
        profile.kind = material ? profileBoundary : profileHole;
        profile.punch = 0;
        // The parts' own offsets would widen the raster's repairs for every later map.
        profile.offset = -1.0;
        if (!dwgAppendProfileChecked(sheet, std::move(profile))) return false;
    }
    return true;
}

cellMapPtr bladeMap(double width, double cellSize)
{
    if (std::fabs(width) <= 1e-6) return cmapCreate(1, 1, cmapCompactPageSize, cmapCompactRectCapacity);
    nestDrawing drawing(1, 1);
    nestPartProfile circle = dwgNewProfile();
    circle.kind = profileBoundary;
    circle.entities = dwgNewEntityList(1, 1);
    circle.entities->append(geomMakeCircle(width, width, std::fabs(width)));
    drawing.append(std::move(circle));
    return std::move(cmapCreateFromProfiles(drawing, cellSize, cmapKind::compact, 1).map);
}

// The cells the parts' material touches, on the grid of the sheet's map: the part raster counts a
// hole's cells free only when wholly inside it, and a part within another's hole as material.
cellMapPtr occupiedCells(const nestDrawing& parts, const double box[4], const cellMap& sheet, double cellSize)
{
    cmapEventSet events;
    if (!cmapEventSetInit(events, sheet.rows, sheet.columns, cmapPartEventCapacity)) return nullptr;
    events.cellSize = cellSize;
    cmapRasteriseProfiles(parts, box, events);
    cmapMapSet set;
    set.map = cmapCreate(sheet.rows, sheet.columns, cmapCompactPageSize, cmapPartEventCapacity);
    if (!set.map || !cmapFillMapRows(events, set, cmapKind::compact, 1, 0)) return nullptr;
    return std::move(set.map);
}

} // namespace

cutterPathMaps& cutterPathMapsOf(nestEngine& engine) { return engine.layerState<cutterPathMaps>(); }

void cutterPathFreeMaps(nestEngine& engine)
{
    if (cutterPathMaps* maps = engine.findLayerState<cutterPathMaps>()) *maps = cutterPathMaps{};
}

int cutterPathBuildMaps(nestEngine& engine, const sheetRecord& sheet, const nestParameters& params,
                        const std::vector<partRunRecord>& placed)
{
    cutterPathFreeMaps(engine);
    std::unique_ptr<nestDrawing> drawing = sheetOutlineDrawing(engine, sheet);
    if (!drawing) return 0;
    auto parts = dwgNewDrawing();
    for (const partRunRecord& record : placed) {
        if (!record.positions || record.positions->count == 0) continue;
        std::string name(record.type.name.data());
        std::unique_ptr<nestDrawing> part;
        // The fetch tells its own failure; the copies of that part are left out.
        if (!dwgFetchDrawing(name, dwgFetchPart, part) || !part) continue;
        for (int i = 0; i < record.positions->count; ++i)
            if (!addPlacedCopy(*part, *record.positions->at(i), *parts)) return 0;
    }
    // The sheet's map offers the cells wholly inside it; the parts' cells are taken out of it.
    profileListFlipOrientationFlag(*drawing);
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (!cmapProfilesBox(*drawing, box)) return 0;
    const double fixup = engine.cmapRowFixupDistance;
    cmapMapSet sheetMaps = cmapCreateFromProfiles(*drawing, params.Resolution, cmapKind::working, 1);
    cellMapPtr taken = sheetMaps.map ? occupiedCells(*parts, box, *sheetMaps.map, params.Resolution) : nullptr;
    cellMapPtr blade = bladeMap(params.ParamsSetBladeWidth, params.Resolution);
    engine.cmapRowFixupDistance = fixup;
    if (!sheetMaps.map || !taken || !blade) return 0;
    cellMap& free = *sheetMaps.map;
    for (int i = 0; i < free.rows; ++i) {
        const cellMapRow& row = taken->row(i);
        for (int j = 0; j < row.runCount; ++j)
            cmapMarkRange(free.row(i), free.columns, row.runs[j].first, row.runs[j].length);
    }
    cmapRowStatistics(free);
    cmapRowStatistics(*blade);
    cutterPathMaps& maps = cutterPathMapsOf(engine);
    maps.bladeRowOrder = cmapBuildRowOrder(*blade);
    maps.freeCells = std::move(sheetMaps.map);
    maps.blade = std::move(blade);
    maps.originX = box[0];
    maps.originY = box[1];
    maps.cellSize = params.Resolution;
    maps.bladeWidth = params.ParamsSetBladeWidth;
    return 1;
}

void cutterPathMapsForLayout(nestEngine& engine, const sheetRecord& sheet, const nestParameters& params,
                             const std::vector<partRunRecord>& placed)
{
    if (params.ParamsEnableCutterPathGeneration == 1 && !placed.empty())
        cutterPathBuildMaps(engine, sheet, params, placed);
}

} // namespace zorafit
