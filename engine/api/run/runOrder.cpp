/*
 * Runs a whole nesting order: it prepares the parameters and parts, then makes passes over the
 * sheet types until a pass answers 0 or the run is stopped. A pass takes the sheet types in list
 * order and nests each copy by copy, or as master plates; a finished layout is reported and
 * multiplied by the identical copies the quantities allow. The functions share the engine's
 * runOrderState, whose pass objects are built at the start of a pass and dropped at its end. A
 * stop abandons the copy under way, while StopNesting in the parameter store lets a finished copy
 * count and then ends the order.
 */
#include "engine/api/run/runOrder.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/run/runBestDirection.h"
#include "engine/api/run/runCutterPathMaps.h"
#include "engine/api/run/runHookSteps.h"
#include "engine/api/run/runMasterPlate.h"
#include "engine/api/run/runNestSheet.h"
#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runPartOrder.h"
#include "engine/api/run/runPrepareParts.h"
#include "engine/api/run/runReconcileOptions.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/placement/grid/placeGridFit.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageCatalogue.h"
#include "engine/base/nestMessageIds.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/prep/negCollar.h"

namespace zorafit {

namespace {

constexpr int progressSheetStart = 3;
constexpr int textSheetStart = 6003;

// A fatal report of the run itself: told at once, and the run answers 0.
int reportRunFailure(int number)
{
    nestDispatchError(number, nestSeverity::fatal, nestOutput::shown, nestMessageFormat(number).text.data());
    return 0;
}

// Parts and sheets are added at run time only while the order-run hook slot still holds the
// default routine.
bool orderRunIsDefault(const nestEngine& engine)
{
    return engine.order.hooks.slots[runHookOrderRun] == runHookRoutine::defaultRoutine;
}

// Rebuilds the open quantities from the order's totals. totalNested also counts optional copies,
// so these are added back and do not use up required ones: with minQuantity 10, optionalNested 2
// and totalNested 9, 3 copies are left.
void recomputeRemaining(nestPartList& parts)
{
    for (int i = 0; i < parts.count(); ++i) {
        partToBeNested& part = *parts.at(i);
        part.nestedOnSheet = 0;
        part.stillToNest = part.minQuantity + part.optionalNested - part.totalNested;
    }
}

} // namespace

// Lets the caller add parts after a reported sheet. Only an answer of 1 counts as an addition; the
// engine's list is then prepared, sorted and recounted as a whole. The status is set from the new
// remainder, so an order that was complete goes back to runSheetDone when the additions leave
// copies open.
void runtimePartAddition(nestEngine& engine, nestPartList& parts, nestParameters& params, int* status)
{
    if (!orderRunIsDefault(engine) || nestParams().StopNesting) return;
    engine.order.timer.startCallback();
    engine.order.inPartAddition = 1;
    const int added = nsIOCallRuntimePartAdditionCB();
    engine.order.inPartAddition = 0;
    engine.order.timer.endCallback();
    if (added != 1) return;
    nestPartList* list = nestPartListOf(engine);
    if (!list) return;
    prepOrderParts(engine, *list, params);
    partListSortForRun(*list, params);
    recomputeRemaining(*list);
    *status = partListCountRemaining(parts) == 0 ? runOrderComplete : runSheetDone;
}

namespace {

// A finished copy: reported with the identical copies the remaining quantities allow, which are
// then counted; an empty first copy means the sheet is too small for every part.
void sheetDone(nestEngine& engine, sheetRecord& sheet, nestParameters& params, nestPartList& parts,
               nestSheetResult& result, int* status)
{
    runOrderState& run = runOrderStateOf(engine);
    const std::vector<layoutRecord> layout = runLayoutRecords(result);
    int n = 0;
    if (result.holdsParts() && *status != runOrderComplete && !params.StopNesting) {
        n = layoutCopiesPossible(parts, layout);
        // The identical copies are held to the stock: with 5 copies, 3 used and 4 possible, n
        // becomes 2.
        if (sheet.copiesUsed + n > sheet.copies) n = sheet.copies - sheet.copiesUsed;
    }
    if (result.holdsParts()) {
        cutterPathMapsForLayout(engine, sheet, params, result.layout.parts);
        run.resultsAvailable = 1;
        // A recording direction trial stores the layout instead of showing it. Otherwise the
        // caller is told n + 1 copies, the one just nested and its n repeats, and an answer other
        // than 1 stops the run.
        if (dirTrialRecording(engine)) dirTrialRecordLayout(engine, n + 1, 0);
        else if (nsIOCallShowNestedSheetCB(n + 1) == 1) runtimePartAddition(engine, parts, params, status);
        else runSetStop(engine);
        run.resultsAvailable = 0;
        if (n > 0 && !runStopped(engine)) {
            // The repeats are counted only after the caller has accepted the layout. Moving
            // copiesUsed on makes the loop in nestSheetType skip them.
            layoutApplyCopies(parts, layout, n);
            sheet.copiesUsed += n;
            result.layout.typesToNest = partListCountRemaining(parts);
            if (result.layout.typesToNest == 0) *status = runOrderComplete;
        }
    } else if (sheet.copiesUsed == 1) {
        nestReportMessage(nestMsgSheetTooSmall, nestSeverity::error, nestOutput::shown, std::string(sheet.nameView()));
    }
}

// The finished pass: totals, the run-time sheet addition, and the nested-order callback when
// nothing is left or no sheet was added. Its answer, or 1 for another pass over added sheets.
int finishOrder(nestEngine& engine, nestSheetList& sheets, nestPartList& parts, int typesUsed, int sheetsUsed)
{
    // The totals add up over several passes, as the return for added sheets leaves them standing;
    // they are cleared only once reported or when a trial is recorded.
    runOrderState& run = runOrderStateOf(engine);
    run.sheetTypesUsed += typesUsed;
    run.sheetsUsed += sheetsUsed;
    recomputeRemaining(parts);
    if (dirTrialRecording(engine)) {
        dirTrialRecordLayout(engine, 1, 1);
        run.sheetTypesUsed = 0;
        run.sheetsUsed = 0;
        return 0;
    }
    bool added = false;
    if (partListCountRemaining(parts) > 0 && orderRunIsDefault(engine) && !nestParams().StopNesting) {
        const int before = sheets.count();
        engine.order.timer.startCallback();
        nsIOCallRuntimeSheetAdditionCB();
        engine.order.timer.endCallback();
        // An addition is recognised by a longer sheet list, so a callback that leaves the number
        // of sheet types unchanged leads to the final report.
        added = sheets.count() > before;
    }
    if (added && partListCountRemaining(parts) > 0) return 1;
    engine.order.timer.endOrder();
    // A nonzero answer from the caller makes runOrderRun start another pass, unless StopNesting is
    // set.
    const int answer = nsIOCallShowNestedOrderCB(run.sheetTypesUsed, run.sheetsUsed);
    run.sheetTypesUsed = 0;
    run.sheetsUsed = 0;
    return answer;
}

// The three corner options, in the run's copy and in the store.
void switchCornersOff(nestParameters& params)
{
    for (nestParameters* p : {&params, &nestParams()})
        p->MultiCornerType1 = p->MultiCornerType2 = p->MultiCornerType3 = 0;
}

// The copies of one sheet type; false when the order is complete or the run stops.
bool nestSheetType(nestEngine& engine, nestSheetList& sheets, int j, nestPartList& parts, nestParameters& params,
                   int* typesUsed, int* sheetsUsed)
{
    runOrderState& run = runOrderStateOf(engine);
    // The loop works on its own copy of the record, which is written back at the end; sheet.copies
    // therefore stays the fixed bound while copies are nested.
    sheetRecord sheet = *sheets.at(j);
    // A type used up in an earlier pass is passed over, and true lets the next type have its turn.
    if (sheet.copies <= 0) return true;
    run.sheetDrawing.reset();
    runHookExtension(runHookSheetTypeStart);
    runSheetFrame(sheet.referenceCorner, sheet.nestingDirection, &params.SheetRotationAngle, &params.SheetMirror);
    runHookExtension(runHookSheetFrame);
    params.SheetEdgeOffset = params.Clearance / 2.0 + sheet.collar;

    runEngineSheetPlacement placement(engine);
    run.cornersOff = 0;
    int status = runSheetDone;
    bool emptyEnd = false;
    // k is the number of the next copy and t that of the next layout. When copy 1 has 2 identical
    // repeats, k goes from 1 to 4 but t only to 2.
    int k = 1, t = 1;
    // Master plates take the place of the copy-by-copy loop.
    if (params.MasterPlate == 1) {
        if (nestParamSettings().ApplyBestNestingDirection == 1 && nestParamSettings().BestNestingDirectionVariant == 1)
            dirTrialRunSheet(engine, sheet, parts, params);
        // The 1 is added because the count below is taken as k - 1, as after the copy loop.
        if (!runStopped(engine)) k = masterPlateNestSheetType(engine, placement, sheet, parts, params) + 1;
        if (partListCountRemaining(parts) == 0) status = runOrderComplete;
    }
    while (params.MasterPlate != 1 && k <= sheet.copies) {
        sheet.copiesUsed = k;
        sheet.sheetNumber = t;
        // On the last copy of the last type the placement may answer runOrderComplete even with
        // parts left over, as no sheet follows.
        run.lastSheet = j == sheets.count() - 1 && k == sheet.copies;
        for (int i = 0; i < parts.count(); ++i) parts.at(i)->nestedOnSheet = 0;
        run.result = std::make_unique<nestSheetResult>();
        run.torchCursor = 0;
        run.resultsAvailable = 0;
        currentSheetSet(sheet);
        // A trial's sheet start is a plain report, at which nothing can be steered.
        const int start = dirTrialRunning(engine) ? 0 : progressSheetStart;
        if (start) engine.order.progressState = progressSheetStart;
        const std::string name(sheet.nameView());
        const std::array<nestArg, 2> args{nestArg(name), nestArg(k)};
        if (!runProgress(engine, start, engine.messages.format(textSheetStart, args))) break;
        if (nestParamSettings().ApplyBestNestingDirection == 1 &&
            nestParamSettings().BestNestingDirectionVariant == 1) {
            dirTrialRunSheet(engine, sheet, parts, params);
            if (runStopped(engine)) break;
        }
        status = runSheetDone;
        run.cornerAgain = 0;
        // The part counts are handed over before anything is placed, because a plain repeat of
        // this sheet has to start from them.
        if (run.cornerTrial && sheet.multipleCornerType != 0)
            run.cornerTrial->beginSheet(sheet, runPartsCopy(parts), sheets.count(), j);
        runPlaceSheetEntry(placement, sheet, parts, params, run.result.get(), &status);
        if (runStopped(engine)) break;
        if (status == runSheetAgain && run.cornerAgain && sheet.multipleCornerType != 0) {
            // The last sheet once more without corners, from the quantities it started with.
            std::vector<partToBeNested> list = runPartsCopy(parts);
            run.cornerTrial->restoreStartCounters(list);
            runPartsTakeCounters(parts, list);
            run.cornersOff = 1;
            run.cornerTrial->setPlainPass(1);
            // The corner trials are over: the next order starts without them.
            switchCornersOff(params);
        }
        // A layout that is to be nested again is not reported, and k stays as it is, so the next
        // round nests the same copy.
        if (status != runSheetFailed && status != runSheetAgain)
            sheetDone(engine, sheet, params, parts, *run.result, &status);
        if (runStopped(engine)) break;
        const bool heldParts = run.result->holdsParts();
        if (nestParams().StopNesting) {
            // A copy holding parts is still counted when nesting ends here; an empty one leaves k
            // alone and so stays out of the count.
            if (heldParts) ++k, ++t;
            break;
        }
        if (status == runSheetAgain) continue;
        if (status == runSheetFailed) break;
        // Parts are left but none went on this copy, so further copies of the type are not tried;
        // the next type gets its turn.
        if (status == runSheetDone && !heldParts) break;
        if (status == runSheetDone || status == runOrderComplete) {
            // copiesUsed already includes the identical repeats, so this jumps past them.
            k = sheet.copiesUsed + 1;
            ++t;
        }
        if (status == runOrderComplete) {
            // The last sheet can complete the order without holding a part, yet k has already
            // moved past it.
            emptyEnd = !heldParts;
            break;
        }
    }
    // k - 1 copies were used, less one for an empty end: if copy 3 stayed empty and completed the
    // order, k is 4 and 2 copies count.
    sheet.nestedCount = emptyEnd ? k - 2 : k - 1;
    // After a stop the copy under way is not counted: stopped at copy 3, the count is 2. The lower
    // bound covers a stop before the first copy.
    if (runStopped(engine)) sheet.nestedCount = std::max(sheet.copiesUsed - 1, 0);
    // Only the unused copies stay in stock for a later pass.
    sheet.copies -= sheet.nestedCount;
    *sheets.at(j) = sheet;
    if (sheet.nestedCount > 0) {
        ++*typesUsed;
        *sheetsUsed += sheet.nestedCount;
    }
    run.sheetDrawing.reset();
    return !runStopped(engine) && status != runOrderComplete && !nestParams().StopNesting;
}

} // namespace

// One pass over the sheet types, answering nonzero when another should follow. The strategies are
// built from the sorted parts, so the sort comes first. After a stop finishOrder is skipped, so
// the nested-order callback is not made.
int runOrderPass(nestEngine& engine, nestSheetList& sheets, nestPartList& parts, nestParameters& params)
{
    runOrderState& run = runOrderStateOf(engine);
    partListSortForRun(parts, params);
    run.strategies = std::make_unique<NestingOrderManager>();
    run.strategies->scanParts(parts, sheets, params);
    run.strategies->createStrategies();
    run.cornerTrial = std::make_unique<multiCornerTrial>();
    if (params.GuillotineCut) run.guillotine = std::make_unique<runGuillotine>(params);
    for (int i = 0; i < parts.count(); ++i) {
        partToBeNested& part = *parts.at(i);
        part.stillToNest = part.minQuantity + part.optionalNested - part.totalNested;
    }
    // Flat end: a sheet that takes every remaining part is nested again with the flat-end fit,
    // whose layout is kept when it is no taller.
    params.FlatEndActive = params.FlatEndMethod == 1 ? 1 : 0;
    if (params.FlatEndActive) params.DefaultFitType = 2;
    params.RunPassCount = 0;
    params.RunPassValue = 0;
    // The flat-end state is kept in the run because runPlaceSheet works on a copy of the
    // parameters; it reads the state from here and writes it back after each nesting.
    run.flatEnd = {params.FlatEndActive, 0, 0, params.DefaultFitType};
    int typesUsed = 0, sheetsUsed = 0;
    for (int j = 0; j < sheets.count(); ++j)
        if (!nestSheetType(engine, sheets, j, parts, params, &typesUsed, &sheetsUsed)) break;
    runHookExtension(runHookPassEnd);
    run.lastSheet = 0;
    int answer = 0;
    if (!runStopped(engine)) answer = finishOrder(engine, sheets, parts, typesUsed, sheetsUsed);
    run.strategies.reset();
    run.cornerTrial.reset();
    run.cornersOff = 0;
    run.sheetDrawing.reset();
    run.guillotine.reset();
    runCurrentSheetState().present = false;
    if (runStopped(engine)) return 0;
    return nestParams().StopNesting ? 0 : answer;
}

// Looks up the rotation and mirroring of the sheet. Corner 3 gives 270 degrees with a flip for
// direction 1, and 180 degrees without one for any other direction. A corner outside 1 to 4 is
// taken as corner 1.
void runSheetFrame(int corner, int direction, double* angle, int* flip)
{
    static constexpr double angles[2][4] = {{90.0, 270.0, 270.0, 90.0}, {0.0, 0.0, 180.0, 180.0}};
    static constexpr int flips[2][4] = {{1, 0, 1, 0}, {0, 1, 0, 1}};
    const int d = direction == 1 ? 0 : 1;
    const int c = corner >= 1 && corner <= 4 ? corner - 1 : 0;
    *angle = angles[d][c];
    *flip = flips[d][c];
}

runOrderState::runOrderState() { gridFitInstall(worker); }

runOrderState& runOrderStateOf(nestEngine& engine) { return engine.layerState<runOrderState>(); }

// Reports progress and answers whether to go on. A zero stops the run only when a progress
// callback is installed; without one it means nothing.
bool runProgress(nestEngine& engine, int code, const std::string& text)
{
    if (nsIOCallShowProgressCB(code, text.c_str()) != 0 || !engine.callbacks.progress) return true;
    runSetStop(engine);
    return false;
}

// Answers 0 when parameters, part list or sheets are lacking, and 1 at the normal end, which a
// stopped run reaches too.
int runOrderRun(nestEngine& engine)
{
    nestParameters params;
    if (!nestCopyParameters(&params)) return reportRunFailure(nestMsgNoParameters);
    negCollarBegin();
    struct collarEnd {
        // Ends the collar handling on every return after this point, the failure returns included.
        ~collarEnd() { negCollarEnd(); }
    } collarGuard;
    nestPartList* parts = nestPartListOf(engine);
    if (!parts) return reportRunFailure(nestMsgNoPartList);
    nestSheetList* sheets = nestSheetListOf(engine);
    if (!sheets || sheets->count() == 0) return reportRunFailure(nestMsgNoSheetList);

    runOrderState& run = runOrderStateOf(engine);
    // The totals of this run are walked from its first part, whatever an earlier walk left.
    run.partCursor = -1;
    // No sheet is current before this run's first, whatever an earlier run or engine left.
    runCurrentSheetState().present = false;
    for (int slot = runHookRunParameters; slot <= runHookRunParametersLast; ++slot) runHookExtension(slot);
    engine.order.timer.reset();
    engine.order.timer.markPreparation();
    runHookCollectDrawings(engine, *parts);
    runHookExtension(runHookBeforeParts1);
    runHookExtension(runHookBeforeParts2);
    // Grid pairs may ask for the direction trials per sheet, for this run only.
    struct directionBack {
        int variant;
        ~directionBack() { nestParamSettings().BestNestingDirectionVariant = variant; }
    } directionGuard{nestParamSettings().BestNestingDirectionVariant};
    prepOrderParts(engine, *parts, params);
    orderReconcileOptions(params);
    engine.order.timer.endPreparation();

    int another = 1;
    while (another && !runStopped(engine)) {
        // The list is fetched anew for each pass, as callbacks of the pass before may have changed
        // it.
        sheets = nestSheetListOf(engine);
        if (!sheets) return reportRunFailure(nestMsgNoSheetList);
        run.params = params;
        run.passRunning = 1;
        const nestParameterSettings& settings = nestParamSettings();
        // Variant 0 tries the directions over the whole order; variant 1 is left to nestSheetType,
        // which tries them sheet by sheet.
        if (settings.ApplyBestNestingDirection == 1 && settings.BestNestingDirectionVariant == 0)
            another = dirTrialRunOrder(engine, *sheets, *parts, params);
        else another = runOrderPass(engine, *sheets, *parts, params);
        run.passRunning = 0;
    }
    // The direction request holds for one run and has to be set again for the next.
    nestParamSettings().ApplyBestNestingDirection = 0;
    run.result.reset();
    run.resultsAvailable = 0;
    runHookEndOfRunCleanup(engine);
    cutterPathFreeMaps(engine);
    runHookEndOfRunDrawings(engine);
    return 1;
}

} // namespace zorafit
