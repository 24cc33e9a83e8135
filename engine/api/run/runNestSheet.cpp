#include "engine/api/run/runNestSheet.h"

#include <array>
#include <string>

#include "engine/api/run/runPartOrder.h"
#include "engine/api/run/runSheetPrepare.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/placement/place/placePartOnSheet.h"
#include "engine/placement/place/placeSheetModules.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

namespace {

constexpr int progressPlaced = 0;
constexpr int progressNextPart = 19;
constexpr int textFittedOne = 6001;
constexpr int textFittedMany = 6002;

// The placement of one part's remaining copies; the number placed.
int placeOne(runOrderState& run, const sheetRecord& sheet, placeSheetMaps& maps, partToBeNested& part,
             placeParams& placement, nestSheetResult& result)
{
    int placed = 0;
    if (part.groupMode == 1 || part.groupMode == -1) return 0; // groups are placed through their own stage
    placePartOnSheet(run.worker, sheet, maps, part, placement, result.layout, &placed);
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

} // namespace

placeParams runPlaceParams(const nestParameters& params)
{
    placeParams p;
    p.cellSize = params.Resolution;
    p.exactDistance = params.ExactDistance;
    p.commonPunch = params.CommonPunch;
    // Parts reach the holes of placed parts through the sheet map, whose holes stay free.
    p.partInPart = 0;
    // Common edges are shared by a stage of their own; until it is there the parts keep their
    // full distance.
    p.commonEdge = 0;
    p.runFitType = params.DefaultFitType;
    p.mirrored = params.SheetMirror;
    p.nestingAngle = params.SheetRotationAngle;
    p.turbo = params.EnableTurboMode;
    p.disablePreCheck = params.DisablePartOrientationPreCheck;
    p.alongSheetWidth = params.NestPartsAlongSheetWidth;
    p.partDistanceType = params.PartDistType;
    p.clearance = params.Clearance;
    p.cutterDiameter = params.CutterDiameter;
    return p;
}

int sheetNestParts(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params,
                   nestSheetResult& result, int* status)
{
    runOrderState& run = runOrderStateOf(engine);
    engine.currentSheetName = std::string(sheet.nameView());
    result.layout.sheetName = engine.currentSheetName;
    result.layout.sheetInstance = sheet.copiesUsed;

    std::vector<angularCmap> records = sheetMapRecordsCreate(0, 0);
    if (!sheetPrepare(sheet, params, records[0], run.sheetDrawing)) {
        *status = runSheetFailed;
        return 1;
    }
    currentSheetSet(sheet);
    placeSheetMaps maps;
    maps.maps[0] = &records[0];
    placeParams placement = runPlaceParams(params);
    placeResetCounter(run.worker);
    result.layout.nestedArea = 0.0;
    result.layout.secondTotal = 0.0;
    result.layout.rowExtent = 0;
    result.layout.columnExtent = 0;
    run.sheetFull = 0;

    // First pass: every part's required copies.
    for (int i = 0; i < parts.count(); ++i) {
        params.FillerPhase = 0;
        if (run.sheetFull || params.StopNesting) break;
        partToBeNested& part = *parts.at(i);
        if (partSkipInPass(parts, part)) continue;
        if (!runProgress(engine, progressNextPart, "")) break;
        params.StopNesting = nestParams().StopNesting;
        if (params.StopNesting) break;
        const int count = placeOne(run, sheet, maps, part, placement, result);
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
    *status = result.layout.typesToNest == 0 || run.lastSheet ? runOrderComplete : runSheetDone;

    // Fill pass: optional copies up to each part's maximum.
    bool fill = result.holdsParts() && !params.StopNesting && (*status != runOrderComplete || params.FitMaxOnLast);
    for (int i = 0; fill && i < parts.count(); ++i) {
        params.FillerPhase = 1;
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
        const int count = placeOne(run, sheet, maps, part, placement, result);
        if (runStopped(engine)) break;
        countPlaced(result, part, count);
        part.optionalNested += count;
        part.stillToNest = 0;
        if (run.strategies) run.strategies->apply(parts, part, orderPlacedExtra, count);
    }
    params.FillerPhase = 0;
    result.layout.rowExtent = placement.nestExtent;
    placeReleaseModuleData(run.worker, placement);
    return 1;
}

int runEngineSheetPlacement::runPlaceSheet(int, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                                           nestSheetResult* result, int* count)
{
    nestParameters copy = params;
    int status = runSheetDone;
    int done = sheetNestParts(engine_, sheet, parts, copy, *result, &status);
    *count = status;
    return done;
}

} // namespace zorafit
