#include "engine/api/run/runPrepareParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/api/run/runHookSteps.h"
#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runPartPreparers.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/base/nestSession.h"
#include "engine/placement/grid/gridPreparePart.h"
#include "engine/placement/group/groupQuantities.h"
#include "engine/profiles/pair/pairClusterSteps.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/parts/partDrawingList.h"
#include "engine/profiles/prep/cmapEngineServices.h"

namespace zorafit {

namespace {

// Whether some group of the list names the part among its members.
bool inAGroup(const nestPartList& parts, const partToBeNested& part)
{
    for (int k = 0; k < parts.count(); ++k) {
        const partToBeNested& group = *parts.at(k);
        int member = 0;
        if (group.groupMode == 1 && groupFindMember(part.nameView(), group, &member)) return true;
    }
    return false;
}

// A grid-fit part that may be nested as more than one copy: laid out for the grid fit as a
// cluster of itself. A mirror twin and its parent are not: a cluster names the drawing of its
// copies, and the twin's would count as the parent's. Nor is a group's member: its group places
// it a group's count at a time, which a cluster of two copies cannot give.
bool preparedForGrid(const nestPartList& parts, const partToBeNested& part)
{
    if (part.fitType != 3 || part.clusterFlag == 1 || part.groupMode != 0 || inAGroup(parts, part)) return false;
    if (part.type.mirrorOption != 0 || parts.findExact("Mirror" + std::string(part.nameView())) >= 0) return false;
    return part.minQuantity > 1 || part.minQuantity != part.maxQuantity;
}

// A grid-fit part of one copy has no grid to make: it is nested like any part of fit type 2.
void nestGridPartsSingly(nestPartList& parts)
{
    for (int k = 0; k < parts.count(); ++k) {
        partToBeNested& part = *parts.at(k);
        if (part.fitType != 3 || part.clusterFlag == 1 || preparedForGrid(parts, part)) continue;
        part.options.word = static_cast<std::uint16_t>(part.options.word | 0x4);
        part.fitType = 2;
        part.freeRotation = 0;
    }
}

// Part distance type 1 keeps parts apart by their profiles' own offsets; with no cutter diameter
// and no profile offset other than half the clearance there is nothing beyond the clearance to
// keep, and the run nests with type 0.
void fallBackDistanceType(nestEngine& engine, nestParameters& params)
{
    if (params.PartDistType != 1 || std::fabs(params.CutterDiameter) > 1e-6) return;
    partDrawingList* drawings = nullptr;
    if (!nestGetPartDrawingList(engine, &drawings) || !drawings) return;
    bool read = false;
    for (int i = 0; i < drawings->count; ++i) {
        std::string name(drawings->at(i)->nameView());
        std::unique_ptr<nestDrawing> drawing;
        if (dwgFetchDrawing(name, dwgFetchPart, drawing) != 1 || !drawing) continue;
        read = true;
        for (int p = 0; p < drawing->count; ++p) {
            const nestPartProfile* profile = drawing->at(p);
            if (profile && std::fabs(profile->offset + 1.0) > 1e-6 &&
                std::fabs(profile->offset - params.Clearance / 2.0) > 1e-6)
                return;
        }
    }
    if (read) params.PartDistType = 0;
}

// The sheet pairs are counted on: the one sheet of the order, when it is a rectangle, less its
// collars and the clearance; none for a part with an angle list.
gridSheetFrame gridFrameOf(nestEngine& engine, const partToBeNested& part, const nestParameters& params)
{
    gridSheetFrame frame;
    nestSheetList* sheets = nestSheetListOf(engine);
    if (!sheets || sheets->count() != 1 || !part.angles.empty()) return frame;
    frame.taken = true;
    const sheetRecord& sheet = *sheets->at(0);
    if (sheet.shape.kind != partShapeRectangle) return frame;
    frame.rectangular = true;
    frame.width = std::max(sheet.shape.x1 - sheet.shape.x0 - 2.0 * sheet.collar - params.Clearance, 0.0);
    frame.height = std::max(sheet.shape.y1 - sheet.shape.y0 - 2.0 * sheet.collar - params.Clearance, 0.0);
    return frame;
}

// What a grid part's pairing switched holds for the rest of the run, in the run's own copy of
// the parameters; the per-sheet direction trials are an engine setting the run puts back at its
// end.
void takeGridSwitches(const gridRunSwitches& switches, nestParameters& params, cmapAnalysisParams& analysis)
{
    if (switches.partHoleMapsOff) {
        params.PartHoleMapsOff = 1;
        analysis.partInPartMaps = 0;
    }
    if (switches.flatEndOff) params.FlatEndMethod = 0;
    if (switches.bestDirectionPerSheet) {
        nestParamSettings().ApplyBestNestingDirection = 1;
        nestParamSettings().BestNestingDirectionVariant = 1;
    }
}

void writeOrderFile(nestEngine& engine, int count)
{
    nestFile file = nestFileOpen(engine, nestWorkPath(engine, "ORDER.DAT"), "w");
    if (file) std::fprintf(file.get(), "%d", count);
}

} // namespace

bool runUsesPartHoleMaps(const nestParameters& params)
{
    return params.FitPartInPart == 1 && params.PartHoleMapsOff == 0 &&
           (params.ExactDistance != 0 || params.PartDistType == 1);
}

cmapAnalysisParams runAnalysisParams(const nestEngine& engine, const nestParameters& params)
{
    cmapAnalysisParams out;
    out.prep.resolution = params.Resolution;
    out.prep.exactDistance = params.ExactDistance;
    out.prep.commonPunch = params.CommonPunch;
    out.prep.commonEdge = params.CommonEdge;
    // Common edges need the common-cut maps and the drawn outlines the fine fit reads.
    out.commonTool = params.CommonEdge == 1 ? 1 : 0;
    out.prep.clearance = params.Clearance;
    out.prep.cutterDiameter = params.CutterDiameter;
    out.prep.partOffset = params.PartOffsetDistance;
    out.prep.partDistanceType = params.PartDistType;
    out.prep.workFolder = engine.workFolder;
    out.partInPartMaps = runUsesPartHoleMaps(params) ? 1 : 0;
    return out;
}

int prepOrderParts(nestEngine& engine, nestPartList& parts, nestParameters& params)
{
    bool anyQuantity = false;
    for (int i = 0; i < parts.count(); ++i) anyQuantity = anyQuantity || parts.at(i)->minQuantity > 0;
    if (!anyQuantity) {
        for (int i = 0; i < parts.count(); ++i) {
            const partToBeNested& part = *parts.at(i);
            std::string name(part.type.mirrorOption == 1 ? part.parentView() : part.nameView());
            nestReportMessage(nestMsgPartQuantityZero, nestSeverity::warning, nestOutput::shown, name);
        }
        return 0;
    }
    fallBackDistanceType(engine, params);
    writeOrderFile(engine, parts.count());
    runHookExtension(runHookPartListReady1);
    runHookExtension(runHookPartListReady2);
    nestGridPartsSingly(parts);

    cmapAnalysisParams analysisParams = runAnalysisParams(engine, params);
    int partsToNest = 0;
    for (int i = 0; i < parts.count(); ++i) partsToNest += parts.at(i)->minQuantity > 0 ? 1 : 0;
    cmapEngineGeometry geometry;
    geometry.fitPartInPart = params.FitPartInPart;
    for (int r = 0; r < parts.count(); ++r) {
        partToBeNested& part = *parts.at(r);
        if (part.minQuantity == 0 && part.maxQuantity == 0) continue;
        if (part.groupMode == 1) continue; // groups are placed through their own stage
        runPartPreparers preparers(part, parts, analysisParams, geometry);
        prepRunPart entry{std::string(part.nameView())};
        if (preparedForGrid(parts, part)) {
            cmapEngineAnalysisServices services(&part);
            pairClusterSteps steps(analysisParams.prep);
            gridPrepRun grid{analysisParams,
                             services,
                             geometry,
                             steps,
                             gridFrameOf(engine, part, params),
                             partsToNest,
                             params.CircleGridType,
                             params.SinglePartGridParams,
                             {}};
            part.prepared = runPrepareGridPart(part, part.stepAngle, grid, false);
            takeGridSwitches(grid.switches, params, analysisParams);
            if (runStopped(engine)) return 1;
            if (part.prepared == 0)
                nestReportMessage(nestMsgInputPartAnalysis, nestSeverity::warning, nestOutput::shown, entry.name);
            continue;
        }
        if (runPreparedAsCluster(part)) {
            entry.clusterKind = part.cluster->kind;
            entry.gridCount1 = part.cluster->gridColumns;
            entry.gridCount2 = part.cluster->gridRows;
            prepPreparePartForRun(entry, part.stepAngle, preparers, 0);
            if (runStopped(engine)) return 1;
            continue;
        }
        if (part.clusterFlag == 1 && (!part.cluster || part.cluster->kind != clusterKindUser)) continue;
        // Plain parts and user clusters: the map cache.
        const int answer = preparers.loadOrBuildPartMaps(entry, part.stepAngle);
        if (runStopped(engine)) return 1;
        if (answer == 0) {
            part.prepared = 0;
            nestReportMessage(nestMsgInputPartAnalysis, nestSeverity::warning, nestOutput::shown, entry.name);
        }
    }
    // Groups: whole groups only, as many as the members' copies make, measured by their members;
    // the members are then nested through their groups.
    for (int r = 0; r < parts.count(); ++r) {
        if (parts.at(r)->groupMode != 1) continue;
        partToBeNested group = *parts.at(r);
        groupLimitQuantities(group, parts, r);
        groupSumMemberTotals(group, parts, r);
    }
    runOrderStateOf(engine).worker.clearMaps();
    return 1;
}

} // namespace zorafit
