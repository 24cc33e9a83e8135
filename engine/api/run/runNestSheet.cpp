#include "engine/api/run/runNestSheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "engine/api/run/runBestDirection.h"
#include "engine/api/run/runCommonEdgeSheet.h"
#include "engine/api/run/runGroupSheet.h"
#include "engine/api/run/runHookSteps.h"
#include "engine/api/run/runLiveControl.h"
#include "engine/api/run/runPartOrder.h"
#include "engine/api/run/runPrepareParts.h"
#include "engine/api/run/runSheetPrepare.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/modules/exactplace/exactPlaceModule.h"
#include "engine/placement/place/placeIslandFill.h"
#include "engine/placement/place/placeMultiCorner.h"
#include "engine/placement/place/placePartOnSheet.h"
#include "engine/placement/place/placeSheetModules.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/parts/gridClusterQuantities.h"

namespace zorafit {

namespace {

constexpr int progressPlaced = 0;
constexpr int textFittedOne = 6001;
constexpr int textFittedMany = 6002;

// The placement of one part's remaining copies; the number placed.
int placeOne(runOrderState& run, const sheetRecord& sheet, placeSheetMaps& maps, partToBeNested& part,
             placeParams& placement, nestSheetResult& result)
{
    int placed = 0;
    if (part.groupMode == 1 || part.groupMode == -1) return 0; // groups are placed whole by runPlaceGroup
    // The last cluster of a grid part nested as clusters of several copies makes no pattern: it
    // takes the orientation search, which places it or reports it as not fitting.
    const bool lastCluster = part.fitType == 3 && part.stillToNest <= 1 && gridSelfClusterCopies(part) > 1;
    if (lastCluster) part.fitType = 2;
    placePartOnSheet(run.worker, sheet, maps, part, placement, result.layout, &placed);
    if (lastCluster) part.fitType = 3;
    return placed;
}

bool reportFitted(nestEngine& engine, const sheetRecord& sheet, const partToBeNested& part, int count)
{
    const std::string sheetName(sheet.nameView()), partName(part.nameView());
    std::string text;
    if (count == 1) {
        const std::array<nestArg, 3> args{nestArg(sheetName), nestArg(sheet.copiesUsed), nestArg(partName)};
        text = engine.messages.format(textFittedOne, args);
    } else {
        const std::array<nestArg, 4> args{nestArg(sheetName), nestArg(sheet.copiesUsed), nestArg(count),
                                          nestArg(partName)};
        text = engine.messages.format(textFittedMany, args);
    }
    return runProgress(engine, progressPlaced, text);
}

void countPlaced(nestSheetResult& result, partToBeNested& part, int count)
{
    result.layout.nestedArea += count * part.type.measures[2];
    result.layout.secondTotal += count * part.type.measures[3];
    part.nestedOnSheet += count;
    part.totalNested += count;
}

void takeSnapshot(runOrderState& run, nestPartList& parts) { run.flatEndSnapshot = runPartCountsOf(parts); }

void restoreSnapshot(const runOrderState& run, nestPartList& parts)
{
    runRestorePartCounts(parts, run.flatEndSnapshot);
}

// The status of a nested copy, and with flat end on the next pass: a copy that took every part is
// nested again with the flat-end fit and then, when that came out taller or left parts, once more
// as first.
int flatEndStatus(runOrderState& run, nestParameters& params, nestPartList& parts, int remaining, int rowExtent)
{
    if (!params.FlatEndActive) return remaining == 0 || run.lastSheet ? runOrderComplete : runSheetDone;
    switch (params.RunPassCount) {
    case 0:
        params.RunPassValue = static_cast<std::int16_t>(std::min(rowExtent, 32767));
        if (remaining > 0) return runSheetDone;
        params.DefaultFitType = 52;
        params.RunPassCount = 1;
        restoreSnapshot(run, parts);
        return runSheetAgain;
    case 1:
        if (remaining == 0 && rowExtent <= params.RunPassValue) return runOrderComplete;
        params.DefaultFitType = 2;
        params.RunPassCount = 2;
        restoreSnapshot(run, parts);
        return runSheetAgain;
    default:
        return runOrderComplete;
    }
}

// The end of a sheet with a corner type: the keeper may ask for the plain nesting of the last
// sheet (status again, not reported), or keep the better of the two layouts.
void compareCornerTrial(runOrderState& run, const sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                        placeParams placement, nestSheetResult& result, int* status)
{
    if (!run.cornerTrial) return;
    cornerSheetFacts facts;
    facts.masterPlate = params.MasterPlate;
    facts.stopNesting = params.StopNesting;
    facts.copiesPossible = layoutCopiesPossible(parts, runLayoutRecords(result));
    facts.copiesUsed = sheet.copiesUsed;
    facts.copiesAvailable = sheet.copies;
    std::vector<partToBeNested> list = runPartsCopy(parts);
    int report = 1;
    // The kept layout is reported as the run's own, not as a trial's.
    placement.quiet = 0;
    run.cornerTrial->compareSheet(placement, sheet, result.layout, list, facts, *status, report);
    runPartsTakeCounters(parts, list);
    run.cornerAgain = *status == runSheetAgain ? 1 : 0;
}

} // namespace

std::vector<layoutRecord> runLayoutRecords(const nestSheetResult& result)
{
    std::vector<layoutRecord> layout;
    for (const partRunRecord& record : result.layout.parts) {
        int twin = 0;
        if (record.positions)
            for (int i = 0; i < record.positions->count; ++i)
                if (const partPosnOnSheet* p = std::as_const(*record.positions).at(i);
                    p && (p->mirror == 1 || p->mirror == 2))
                    twin += p->copyCount;
        layout.push_back({std::string(record.type.name.data()), record.type.mirrorOption,
                          std::string(record.type.parentName.data()), record.copyTotal, twin});
    }
    return layout;
}

std::vector<partToBeNested> runPartsCopy(const nestPartList& parts)
{
    std::vector<partToBeNested> copy;
    copy.reserve(static_cast<std::size_t>(parts.count()));
    for (int i = 0; i < parts.count(); ++i) copy.push_back(*parts.at(i));
    return copy;
}

namespace {

// Puts the counts a nesting changes back into the order's parts, from full copies or from counts.
template <class Counts> void takeCounts(nestPartList& parts, const std::vector<Counts>& from)
{
    const int n = std::min(parts.count(), static_cast<int>(from.size()));
    for (int i = 0; i < n; ++i) {
        partToBeNested& p = *parts.at(i);
        const Counts& c = from[static_cast<std::size_t>(i)];
        p.minQuantity = c.minQuantity;
        p.maxQuantity = c.maxQuantity;
        p.nestedOnSheet = c.nestedOnSheet;
        p.optionalNested = c.optionalNested;
        p.stillToNest = c.stillToNest;
        p.totalNested = c.totalNested;
    }
}

} // namespace

void runPartsTakeCounters(nestPartList& parts, const std::vector<partToBeNested>& copy) { takeCounts(parts, copy); }

std::vector<runPartCounts> runPartCountsOf(nestPartList& parts)
{
    std::vector<runPartCounts> counts;
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& p = *parts.at(i);
        counts.push_back(
            {p.minQuantity, p.maxQuantity, p.nestedOnSheet, p.optionalNested, p.stillToNest, p.totalNested});
    }
    return counts;
}

void runRestorePartCounts(nestPartList& parts, const std::vector<runPartCounts>& counts) { takeCounts(parts, counts); }

placeParams runPlaceParams(const nestParameters& params)
{
    placeParams p;
    p.cellSize = params.Resolution;
    p.exactDistance = params.ExactDistance;
    p.accurateNesting = params.AccuNest;
    p.commonPunch = params.CommonPunch;
    // Parts reach the holes of placed parts through the sheet map, whose holes stay free; with exact
    // outlines each copy also takes its hole map's border record.
    p.partInPart = runUsesPartHoleMaps(params) ? 1 : 0;
    // Set by the common-edge sheet when its module is in.
    p.commonEdge = 0;
    p.runFitType = params.DefaultFitType;
    p.mirrored = params.SheetMirror;
    p.nestingAngle = params.SheetRotationAngle;
    p.turbo = params.EnableTurboMode;
    // The caller's progress callback follows and steers every orientation search, and only
    // follows it while a best-direction trial nests.
    p.interactive = 1;
    p.bestDirectionTrial = dirTrialRunning(nestCurrentEngine()) ? 1 : 0;
    p.quietFollowUps = params.MasterPlate == 1 && params.MasterPlateQuietProgress == 1 ? 1 : 0;
    p.disablePreCheck = params.DisablePartOrientationPreCheck;
    p.alongSheetWidth = params.NestPartsAlongSheetWidth;
    p.partDistanceType = params.PartDistType;
    p.islandFill = params.IfPrefIsleFill;
    p.guillotine = params.GuillotineCut;
    p.clearance = params.Clearance;
    p.cutterDiameter = params.CutterDiameter;
    p.fillerWithMainQty = params.FillerWithMainQty;
    // The few-rows-above search reads its rows and weight from here: without them the caller's
    // setting installed the search but every refinement ran with no rows.
    p.fewRowsAbove = params.FewRowsAbove;
    p.fewRowsAboveWeight = params.FewRowsAboveFraction;
    return p;
}

int sheetNestParts(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params,
                   nestSheetResult& result, int* status)
{
    runOrderState& run = runOrderStateOf(engine);
    if (params.FlatEndActive) takeSnapshot(run, parts);
    engine.currentSheetName = std::string(sheet.nameView());
    result.layout.sheetName = engine.currentSheetName;
    result.layout.sheetInstance = sheet.copiesUsed;

    std::vector<angularCmap> records = sheetMapRecordsCreate(0, 0);
    sheetOutline outline;
    if (!sheetPrepare(sheet, params, records[0], run.sheetDrawing, &outline)) {
        *status = runSheetFailed;
        return 1;
    }
    currentSheetSet(sheet);
    runLiveSheet live(engine, parts, records[0], params.SheetRotationAngle, params.SheetMirror, params.Resolution);
    placeSheetMaps maps;
    maps.maps[0] = &records[0];
    placeParams placement = runPlaceParams(params);
    // The orientation searches keep the grid working map while grid parts share the run.
    for (int i = 0; i < parts.count(); ++i) placement.gridPartsInRun += parts.at(i)->fitType == 3 ? 1 : 0;
    if (params.FlatEndActive && params.RunPassCount == 1 && records[0].cmap) {
        // The flat-end retry counts rows up to a fraction below the first nesting's extent as low.
        const int bound = static_cast<int>(std::floor((1.0 - params.FlatEndFraction / 100.0) * params.RunPassValue));
        if (bound <= 60000) placement.goodRowBound = std::max(bound, 1);
    }
    // Island filling: the islands of an outline sheet (its material inside its cut-outs) are
    // searched first; a rectangular sheet has none.
    islandFillMap islands;
    struct islandsEnd {
        placeWorker& worker;
        ~islandsEnd() { worker.islandFill = nullptr; }
    } islandMapEnd{run.worker};
    if (placement.islandFill && outline.drawing && records[0].cmap) {
        islands.setSheetProfiles(*outline.drawing);
        islands.build(placement, records[0]);
        run.worker.islandFill = &islands;
    }
    // Exact distance and part-distance type 1 settle every copy on the exact outlines.
    exactSheetModule exact(run.worker, sheet, maps, placement, result.layout, params.AccuNest, params.SheetMirror,
                           {outline.outer, outline.usable, outline.drawing.get()});
    runCommonEdgeSheet commonEdges(run.worker, sheet, maps, placement, params.CommonEdge, params.SheetMirror,
                                   outline.usable, outline.drawing.get());
    if (run.guillotine) {
        angularCmap& map = records[0];
        run.guillotine->sheetStart(map, -(map.originX + map.refX), -(map.originY + map.refY), params.SheetMirror,
                                   params.SheetRotationAngle);
        run.worker.guillotine = run.guillotine.get();
    }
    // Multiple corners: each part takes the sheet's corner type unless it has its own, and the
    // mirrored sheet maps of the types in use follow every placement.
    for (int i = 0; i < parts.count(); ++i) {
        partToBeNested& part = *parts.at(i);
        multiCornerAssignType(sheet, part, placement);
        if (part.multiCornerType >= 1 && part.multiCornerType <= 3) placement.multiCorner[part.multiCornerType - 1] = 1;
    }
    if (run.cornersOff) {
        // The plain nesting of a corner trial: its placements are reported as a trial's.
        std::fill(std::begin(placement.multiCorner), std::end(placement.multiCorner), 0);
        placement.quiet = 1;
    }
    if (placement.anyMultiCorner() && records[0].cmap) {
        run.corners = std::make_unique<multiCornerMaps>();
        run.corners->prepareSheet(placement, records[0]);
        run.worker.corners = run.corners.get();
    }
    struct cornersEnd {
        runOrderState& run;
        ~cornersEnd()
        {
            run.worker.corners = nullptr;
            run.corners.reset();
        }
    } cornerMapsEnd{run};
    struct guillotineEnd {
        runOrderState& run;
        ~guillotineEnd()
        {
            if (!run.guillotine) return;
            run.guillotine->sheetEnd();
            run.worker.guillotine = nullptr;
        }
    } cutsEnd{run};
    placeResetCounter(run.worker);
    result.layout.nestedArea = 0.0;
    result.layout.secondTotal = 0.0;
    result.layout.rowExtent = 0;
    result.layout.columnExtent = 0;
    run.sheetFull = 0;
    runLayoutRepeatState().notRepeatable = 0;
    const auto groupReport = [&](const partToBeNested& member, int count) {
        return reportFitted(engine, sheet, member, count);
    };
    runHookExtension(runHookSheetPartsStart);
    runHookExtension(runHookSheetPartList);
    runHookExtension(runHookSheetMapsStart);
    // The restart pair: with the defaults nothing asks for a restart of the first pass.
    double restart = -1.0;
    runHookRestartAsk(restart);
    if (std::fabs(restart) <= 1e-6) runHookExtension(runHookSheetRestart);

    // First pass: every part's required copies.
    for (int i = 0; i < parts.count(); ++i) {
        params.FillerPhase = 0;
        if (run.sheetFull || params.StopNesting) break;
        partToBeNested& offered = *parts.at(i);
        if (partSkipInPass(parts, offered)) continue;
        partToBeNested* chosen = runLiveChoosePart(engine, parts, offered);
        if (!chosen) break;
        params.StopNesting = nestParams().StopNesting;
        if (params.StopNesting) break;
        partToBeNested& part = *chosen;
        if (part.groupMode == 1) {
            part.stillToNest -=
                runPlaceGroup(engine, sheet, maps, part, parts, placement, result, params, 0, groupReport);
            if (runStopped(engine)) break;
            continue;
        }
        const int count = placeOne(run, sheet, maps, part, placement, result);
        // The caller's selection went first; the run's own choice is offered again next.
        if (&part != &offered && count > 0) --i;
        if (runStopped(engine)) break;
        if (count > 0 && !reportFitted(engine, sheet, part, count)) break;
        countPlaced(result, part, count);
        part.stillToNest -= count;
        if (run.strategies) run.strategies->apply(parts, part, orderPlacedRequired, count);
    }
    if (runStopped(engine)) {
        currentSheetSet(sheet);
        return 1;
    }
    result.layout.typesToNest = partListCountRemaining(parts);
    *status = flatEndStatus(run, params, parts, result.layout.typesToNest, placement.nestExtent);
    if (*status == runSheetAgain) {
        placeReleaseModuleData(run.worker, placement);
        exact.release(placement);
        return 1;
    }

    // Fill pass: optional copies up to each part's maximum.
    bool fill = (result.holdsParts() || exact.recordsCopies()) && !params.StopNesting &&
                (*status != runOrderComplete || params.FitMaxOnLast);
    for (int i = 0; fill && i < parts.count(); ++i) {
        params.FillerPhase = 1;
        placement.fillUpPass = 1;
        partToBeNested& part = *parts.at(i);
        if (part.singlePartGrid || partSkipInPass(parts, part)) continue;
        // A part still short of its required copies found no room in the first pass; counting
        // its copies here as optional would leave the required ones unnested on later sheets.
        if (part.stillToNest > 0) continue;
        const int room = part.maxQuantity - part.minQuantity - part.optionalNested;
        part.stillToNest = part.groupMode == -2 ? part.maxQuantity - part.totalNested : room;
        if (part.stillToNest <= 0) {
            part.stillToNest = 0;
            continue;
        }
        if (part.groupMode == 1) {
            part.optionalNested +=
                runPlaceGroup(engine, sheet, maps, part, parts, placement, result, params, 1, groupReport);
            part.stillToNest = 0;
            if (runStopped(engine)) break;
            continue;
        }
        const int count = placeOne(run, sheet, maps, part, placement, result);
        if (runStopped(engine)) break;
        countPlaced(result, part, count);
        part.optionalNested += count;
        part.stillToNest = 0;
        if (run.strategies) run.strategies->apply(parts, part, orderPlacedExtra, count);
    }
    params.FillerPhase = 0;
    placement.fillUpPass = 0;
    if (!runStopped(engine)) exact.shake();
    result.layout.rowExtent = placement.nestExtent;
    if (!runStopped(engine)) compareCornerTrial(run, sheet, parts, params, placement, result, status);
    commonEdges.finish(params.SheetRotationAngle);
    placeReleaseModuleData(run.worker, placement);
    exact.release(placement);
    return 1;
}

int runEngineSheetPlacement::runPlaceSheet(int, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                                           nestSheetResult* result, int* count)
{
    nestParameters copy = params;
    // The flat-end state lives in the run, from one copy of the sheet to the next.
    runFlatEnd& flat = runOrderStateOf(engine_).flatEnd;
    copy.FlatEndActive = flat.active;
    copy.RunPassCount = flat.passCount;
    copy.RunPassValue = static_cast<std::int16_t>(flat.passValue);
    copy.DefaultFitType = flat.fitType;
    int status = runSheetDone;
    int done = sheetNestParts(engine_, sheet, parts, copy, *result, &status);
    flat.passCount = copy.RunPassCount;
    flat.passValue = copy.RunPassValue;
    flat.fitType = copy.DefaultFitType;
    *count = status;
    return done;
}

} // namespace zorafit
