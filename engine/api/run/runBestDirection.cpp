/*
 * Nests on trial in direction 1 and direction 2 and keeps the one that uses the material better.
 * For one sheet, dirTrialRunSheet nests a copy in each direction and puts the part counts back
 * after each trial. For a whole order, dirTrialRunOrder runs the order pass on copied lists while
 * dirTrialRecordLayout stores and measures the layouts, then replays those of the chosen
 * direction. Both share the dirTrialState held by the engine; its flags tell the rest of the run
 * that a trial is on, so guards clear them on every way out.
 */
#include "engine/api/run/runBestDirection.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/api/run/runLayoutReplay.h"
#include "engine/api/run/runNestSheet.h"
#include "engine/api/run/runOrder.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/profiles/parts/nestOrderLists.h"

namespace zorafit {

namespace {

// In percentage points, as both measures are percentages.
constexpr double tie = 1e-6;

constexpr std::size_t storedLayoutsCapacity = 1000;

// The sums of the layouts a whole-order trial recorded, and the last of them.
struct dirTrialSums {
    // The last layout is also kept apart from the sums so that closing can take it out again.
    double sheetArea = 0.0, partArea = 0.0;
    double lastSheetArea = 0.0, lastPartArea = 0.0;
    int lastCopies = 0, copiesRecorded = 0;
};

struct dirTrialState {
    int trialling = 0;
    int direction = 1;
    int wholeOrder = 0; // 1 while the whole-order trials run: layouts are recorded, not reported
    dirTrialMeasure measures[2];
    dirTrialSums sums;
    std::vector<storedLayout> layouts[2];
};

dirTrialState& trialState(nestEngine& engine) { return engine.layerState<dirTrialState>(); }

// One trial: the sheet copy in the direction, nested from the counts as they stand.
dirTrialMeasure trial(nestEngine& engine, const sheetRecord& sheet, int direction, nestPartList& parts,
                      const nestParameters& params)
{
    // The sheet and the parameters are copies, so the frame set here stays within the trial. The
    // parts are not copied: their counts change, and the caller has to restore them.
    sheetRecord copy = sheet;
    copy.nestingDirection = static_cast<std::int16_t>(direction);
    nestParameters p = params;
    runSheetFrame(copy.referenceCorner, copy.nestingDirection, &p.SheetRotationAngle, &p.SheetMirror);
    p.FlatEndActive = 0;
    nestSheetResult result;
    int status = runSheetDone;
    sheetNestParts(engine, copy, parts, p, result, &status);
    // Zero measures let a failed trial lose to a direction that nested something.
    if (status == runSheetFailed) return {};
    return dirTrialMeasureOf(result, copy, p.Resolution);
}

double percentOf(double part, double whole) { return whole > 0.0 ? part * 100.0 / whole : 0.0; }

// One whole-order trial: the pass over copies of the lists in the direction, the copied part
// list being the engine's meanwhile. The copies are handed back for the replay.
void orderTrial(nestEngine& engine, int direction, nestSheetList& sheets, const nestPartList& parts,
                const nestParameters& params, nestSheetList& trialSheets, std::unique_ptr<nestPartList>& trialParts)
{
    dirTrialState& state = trialState(engine);
    trialSheets = nestSheetList();
    for (int i = 0; i < sheets.count(); ++i) {
        sheetRecord sheet = *sheets.at(i);
        sheet.nestingDirection = static_cast<std::int16_t>(direction);
        trialSheets.append(sheet);
    }
    trialParts = std::make_unique<nestPartList>(parts.capacity());
    for (int i = 0; i < parts.count(); ++i) trialParts->append(*parts.at(i));
    nestParameters p = params;
    // Selects the slot of measures and layouts that dirTrialRecordLayout fills during the pass.
    state.direction = direction;
    state.trialling = 1;
    // Creating the guard hands the copied list to the engine and keeps the engine's own in
    // previous. Its destructor swaps them back, also when the pass throws, so trialParts then
    // holds the copy with the trial's totals.
    struct trialEnd {
        nestEngine& engine;
        std::unique_ptr<nestPartList>& trialParts;
        std::unique_ptr<nestPartList> previous;
        ~trialEnd()
        {
            trialState(engine).trialling = 0;
            trialParts = nestSetPartList(engine, std::move(previous));
        }
    } end{engine, trialParts, nestSetPartList(engine, std::move(trialParts))};
    runOrderPass(engine, trialSheets, *nestPartListOf(engine), p);
}

// The stored layouts of the direction take the nested counts the trial gave their sheets.
void takeNestedCounts(std::vector<storedLayout>& layouts, nestSheetList& trialSheets)
{
    // Sheets are matched by name; one that is not found keeps the count it was recorded with.
    for (storedLayout& stored : layouts) {
        const int i = trialSheets.find(stored.sheet.nameView());
        if (i >= 0) stored.sheet.nestedCount = trialSheets.at(i)->nestedCount;
    }
}

// After the replay the order's parts hold the totals of the layouts reported.
void takePartTotals(nestPartList& parts, const nestPartList& trial)
{
    for (int i = 0; i < parts.count(); ++i) {
        partToBeNested& part = *parts.at(i);
        const int t = trial.findExact(part.nameView());
        if (t < 0) continue;
        const partToBeNested& from = *trial.at(t);
        part.totalNested = from.totalNested;
        part.optionalNested = from.optionalNested;
        part.stillToNest = from.stillToNest;
        part.nestedOnSheet = from.nestedOnSheet;
    }
}

} // namespace

int dirTrialChooseOrder(const dirTrialMeasure& one, const dirTrialMeasure& two)
{
    // Utilisations of 82 and 82.0000005 tie, so densities of 70 and 75 choose direction 2. Equal
    // densities give 1, as there is no earlier direction to keep.
    if (std::fabs(two.utilisation - one.utilisation) <= tie) return one.density >= two.density ? 1 : 2;
    return two.utilisation > one.utilisation - tie ? 2 : 1;
}

bool dirTrialRecording(const nestEngine& engine)
{
    const dirTrialState* state = engine.findLayerState<dirTrialState>();
    return state && state->trialling != 0 && state->wholeOrder != 0;
}

void dirTrialRecordLayout(nestEngine& engine, int copies, int closing)
{
    dirTrialState& state = trialState(engine);
    dirTrialSums& sums = state.sums;
    // Any direction other than 2 goes to the first slot.
    dirTrialMeasure& measure = state.measures[state.direction == 2 ? 1 : 0];
    if (closing) {
        // More than one layout: the last, which took what the others left, does not count.
        if (sums.copiesRecorded != sums.lastCopies) {
            // Three copies with 90 of 100 used and one last sheet with 30 of 100 sum to 300 of
            // 400, or 75 percent; without the last it is 270 of 300, or 90 percent. A single
            // layout stays in, however many copies it has.
            sums.sheetArea -= sums.lastCopies * sums.lastSheetArea;
            sums.partArea -= sums.lastCopies * sums.lastPartArea;
        }
        measure.utilisation = percentOf(sums.partArea, sums.sheetArea);
        // Cleared so that the next direction's pass starts from zero; the measure itself stays for
        // the choice.
        sums = {};
        return;
    }
    runOrderState& run = runOrderStateOf(engine);
    const runCurrentSheet& current = runCurrentSheetState();
    if (!run.result || !current.present) return;
    std::vector<storedLayout>& layouts = state.layouts[state.direction == 2 ? 1 : 0];
    if (layouts.size() >= storedLayoutsCapacity)
        nestReportMessage(nestMsgArrayLimit, nestSeverity::fatal, nestOutput::shown);
    const double cell = nestParams().Resolution;
    const double part = run.result->layout.nestedArea;
    // The extents are in cells, so each is multiplied by the cell size to match the units of the
    // areas.
    const double box = run.result->layout.rowExtent * cell * run.result->layout.columnExtent * cell;
    sums.lastSheetArea = current.sheet.area;
    sums.lastPartArea = part;
    sums.lastCopies = copies;
    sums.sheetArea += copies * current.sheet.area;
    sums.partArea += copies * part;
    sums.copiesRecorded += copies;
    // Updated with each layout and not only at closing, so the measure already has a value if the
    // pass ends early.
    measure.utilisation = percentOf(sums.partArea, sums.sheetArea);
    measure.density = percentOf(part, box * copies);
    layouts.push_back({copies, storedLayoutCopy(*run.result), current.sheet, commonEdgeSheetSave()});
}

int dirTrialRunOrder(nestEngine& engine, nestSheetList& sheets, nestPartList& parts, nestParameters& params)
{
    dirTrialState& state = trialState(engine);
    state = dirTrialState{};
    state.wholeOrder = 1;
    // Drops the recorded layouts and clears wholeOrder on every return, so a later per-sheet trial
    // is not taken for a recording one.
    struct managerEnd {
        dirTrialState& state;
        ~managerEnd() { state = dirTrialState{}; }
    } end{state};
    nestSheetList trialSheets[2];
    std::unique_ptr<nestPartList> trialParts[2];
    for (int d = 1; d <= 2; ++d) {
        // After a stop the second measure stays zero and the choice falls on direction 1.
        if (d == 2 && runStopped(engine)) break;
        orderTrial(engine, d, sheets, parts, params, trialSheets[d - 1], trialParts[d - 1]);
        // Has to follow the pass, as only then do the trial sheets hold their final counts.
        takeNestedCounts(state.layouts[d - 1], trialSheets[d - 1]);
    }
    const int chosen = dirTrialChooseOrder(state.measures[0], state.measures[1]);
    for (int i = 0; i < sheets.count(); ++i) sheets.at(i)->nestingDirection = static_cast<std::int16_t>(chosen);
    if (runStopped(engine) || !trialParts[chosen - 1]) return 0;
    // The guard in orderTrial has already cleared trialling, so dirTrialRecording is false during
    // the replay and its layouts are not recorded again.
    dirTrialReplay(engine, state.layouts[chosen - 1], sheets, trialParts[chosen - 1]);
    takePartTotals(parts, *trialParts[chosen - 1]);
    return 0;
}

int dirTrialChoose(const dirTrialMeasure& one, const dirTrialMeasure& two, int keep)
{
    // Past this test the two differ by more than the tie, so the slack in the comparison no longer
    // affects the result.
    if (std::fabs(two.utilisation - one.utilisation) > tie) return two.utilisation > one.utilisation - tie ? 2 : 1;
    if (std::fabs(two.density - one.density) <= tie) return keep;
    return two.density > one.density - tie ? 2 : 1;
}

dirTrialMeasure dirTrialMeasureOf(const nestSheetResult& result, const sheetRecord& sheet, double cellSize)
{
    dirTrialMeasure m;
    if (!result.holdsParts()) return m;
    // A nested area of 40000 on a sheet of 100000 gives a utilisation of 40; extents of 40 by 50
    // cells of size 5 make a box of 200 by 250, or 50000, and a density of 80.
    const double part = result.layout.nestedArea;
    const double box = result.layout.rowExtent * cellSize * result.layout.columnExtent * cellSize;
    // A sheet or a box of no area counts 0, never a division by zero.
    if (sheet.area > 0.0) m.utilisation = part * 100.0 / sheet.area;
    if (box > 0.0) m.density = part * 100.0 / box;
    return m;
}

bool dirTrialRunning(const nestEngine& engine)
{
    // True for both kinds of trial, unlike dirTrialRecording; an engine without the state has no
    // trial running.
    const dirTrialState* state = engine.findLayerState<dirTrialState>();
    return state && state->trialling != 0;
}

void dirTrialRunSheet(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params)
{
    runOrderState& run = runOrderStateOf(engine);
    // Taken before the first trial and restored after each one, the second included, so that the
    // real nesting also starts from these counts.
    const std::vector<runPartCounts> counts = runPartCountsOf(parts);
    // The twins' and clusters' strategies follow the real placements only.
    std::unique_ptr<NestingOrderManager> strategies = std::move(run.strategies);
    struct trialEnd {
        nestEngine& engine;
        runOrderState& run;
        std::unique_ptr<NestingOrderManager>& strategies;
        ~trialEnd()
        {
            trialState(engine).trialling = 0;
            run.strategies = std::move(strategies);
        }
    } end{engine, run, strategies};
    trialState(engine).trialling = 1;
    dirTrialMeasure measures[2];
    // A stop before the first trial leaves both measures zero, which tie, so the sheet keeps its
    // direction.
    for (int d = 1; d <= 2 && !runStopped(engine); ++d) {
        measures[d - 1] = trial(engine, sheet, d, parts, params);
        runRestorePartCounts(parts, counts);
    }
    // Cleared before the guard would do it, so that the sheet is set up below with no trial
    // running.
    trialState(engine).trialling = 0;
    sheet.nestingDirection =
        static_cast<std::int16_t>(dirTrialChoose(measures[0], measures[1], sheet.nestingDirection));
    // Works on the caller's parameters, unlike the frame in a trial, and needs the chosen
    // direction to be on the sheet first.
    runSheetFrame(sheet.referenceCorner, sheet.nestingDirection, &params.SheetRotationAngle, &params.SheetMirror);
    currentSheetSet(sheet);
}

} // namespace zorafit
