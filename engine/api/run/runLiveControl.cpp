/*
 * Keeps the live state that lets the caller steer a sheet while it is nested. A runLiveSheet
 * object publishes the sheet's map record and frame in the engine's state for as long as it lives,
 * and the window calculation reads them from there, so it needs such an object alive. The part
 * choice uses the same state to pass a part name to the progress callback and take one back.
 */
#include "engine/api/run/runLiveControl.h"

#include <algorithm>
#include <cmath>

#include "engine/api/run/runBestDirection.h"
#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runPartOrder.h"
#include "engine/api/run/runSheetPrepare.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

namespace {

// A point of the sheet in the turned frame its map lies in, as the sheet preparation turns the
// local area.
void turnedPoint(const runLiveState& live, double& x, double& y)
{
    // The point goes in as a box of no size, so its turned minimum corner is the turned point
    // itself. A negative quarter turn is taken as 0, no turn.
    partGeomLib shape;
    shape.kind = partShapeRectangle;
    shape.x0 = shape.x1 = x;
    shape.y0 = shape.y1 = y;
    geomBox turned{x, y, x, y};
    sheetBoxAtAngle(shape, 90.0 * std::max(sheetQuarterTurn(live.nestingAngle), 0), turned);
    x = turned.xmin;
    y = turned.ymin;
}

// The map's usable box in the turned frame: from its first cell to the end of its last.
void usableBox(const runLiveState& live, double box[4])
{
    const angularCmap& record = *live.sheetMap;
    // With refX -10, originX 0, 200 columns and a cell size of 0.5, the box runs in X from 10 to
    // 110.
    box[0] = -record.refX - record.originX;
    box[1] = -record.refY - record.originY;
    box[2] = box[0] + record.cmap->columns * live.cellSize;
    box[3] = box[1] + record.cmap->rows * live.cellSize;
}

} // namespace

runLiveState& runLiveStateOf(nestEngine& engine) { return engine.layerState<runLiveState>(); }

// Only the map's address is kept, so the map must outlive this object. Two of them must not
// overlap on one engine, as the end of either clears the shared pointer.
runLiveSheet::runLiveSheet(nestEngine& engine, nestPartList& parts, angularCmap& sheetMap, double nestingAngle,
                           int mirrored, double cellSize)
    : engine_(engine)
{
    runLiveState& live = runLiveStateOf(engine);
    live.sheetMap = &sheetMap;
    live.nestingAngle = nestingAngle;
    live.mirrored = mirrored;
    // A cell size of zero would shrink the usable box to nothing, so 1 stands in for zero or less.
    live.cellSize = cellSize > 0.0 ? cellSize : 1.0;
    for (int i = 0; i < parts.count(); ++i) parts.at(i)->userSkipped = 0;
    placeWorker& worker = runOrderStateOf(engine).worker;
    // A stop answered in an earlier run's search ended that run only.
    worker.stopRequested = 0;
    placeInteraction& talk = worker.interaction;
    talk.localAreaChanged = 0;
    talk.localAreaMode = 0;
    talk.manualGiven = 0;
}

runLiveSheet::~runLiveSheet()
{
    runLiveStateOf(engine_).sheetMap = nullptr;
    engine_.order.progressState = runProgressBetweenSteps;
}

partToBeNested* runLiveChoosePart(nestEngine& engine, nestPartList& parts, partToBeNested& choice)
{
    // A best-direction trial offers the caller nothing to choose.
    if (dirTrialRunning(engine)) return runProgress(engine, 0, "") ? &choice : nullptr;
    runLiveState& live = runLiveStateOf(engine);
    // The offered name is set before the callback, so finding it unchanged afterwards means that
    // the caller made no other choice.
    live.selectedPart = std::string(choice.nameView());
    engine.order.progressState = runProgressNextPart;
    const bool goesOn = runProgress(engine, runProgressNextPart, "");
    engine.order.progressState = runProgressBetweenSteps;
    if (!goesOn) return nullptr;
    int allow = 0;
    nestParams().IfAllowUserPart.Get(&allow);
    if (!allow || nestParams().StopNesting || live.selectedPart == choice.nameView()) return &choice;
    partToBeNested* picked = parts.at(parts.findExact(live.selectedPart));
    // A name that yields no part, or a part this pass skips, falls back to the run's own choice
    // instead of stopping the run.
    if (!picked || partSkipInPass(parts, *picked)) return &choice;
    return picked;
}

void runLiveAreaWindow(const runLiveState& live, double xMin, double yMin, double xMax, double yMax,
                       std::uint16_t window[4])
{
    turnedPoint(live, xMin, yMin);
    turnedPoint(live, xMax, yMax);
    // Turning can swap which corner has the smaller coordinate, so the bounds are sorted again:
    // turned x values of -20 and -50 give an area from -50 to -20.
    const double area[4] = {std::min(xMin, xMax), std::min(yMin, yMax), std::max(xMin, xMax), std::max(yMin, yMax)};
    double box[4];
    usableBox(live, box);
    placeLocalAreaWindow(area, box, live.cellSize, live.mirrored, live.sheetMap->cmap->rows,
                         live.sheetMap->cmap->columns, window);
}

} // namespace zorafit
