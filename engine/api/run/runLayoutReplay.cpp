/*
 * Plays recorded layouts back through the caller's callbacks. For each layout the replay first
 * sets the current sheet, a private copy of the result and the common edges in the shared run
 * state, then raises the progress codes and the nested-sheet callback, and drops the result again.
 * A guard object swaps in the trial's part list and puts the former one back on every way out.
 */
#include "engine/api/run/runLayoutReplay.h"

#include "engine/api/run/runCutterPathMaps.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/profiles/parts/nestOrderLists.h"

namespace zorafit {

namespace {

constexpr int replayProgressPlaced = 1;
constexpr int replayProgressSheetStart = 3;
constexpr int replayProgressBetweenSteps = 15;

} // namespace

nestSheetResult storedLayoutCopy(const nestSheetResult& result)
{
    // The plain copy still points to the original's position lists, so each is rebuilt below entry
    // by entry; a record without a list stays without one.
    nestSheetResult copy = result;
    for (partRunRecord& record : copy.layout.parts) {
        if (!record.positions) continue;
        const partPositionList& from = *record.positions;
        auto own = std::make_shared<partPositionList>(from.pageSize(), from.capacity());
        for (int i = 0; i < from.count; ++i) own->append(*from.at(i));
        record.positions = std::move(own);
    }
    return copy;
}

void dirTrialReplay(nestEngine& engine, const std::vector<storedLayout>& layouts, nestSheetList& orderSheets,
                    std::unique_ptr<nestPartList>& trialParts)
{
    runOrderState& run = runOrderStateOf(engine);
    engine.order.timer.endOrder();
    // The block is copied, so a callback that changes the engine's callbacks does not alter a
    // replay under way.
    const nestCallbackBlock callbacks = engine.callbacks;
    bool stop = runStopped(engine);

    // The destructor does the clean-up, so an early stop or an exception also leaves no result or
    // current sheet behind and hands the trial's list back through trialParts.
    struct replayEnd {
        nestEngine& engine;
        runOrderState& run;
        std::unique_ptr<nestPartList>& trialParts;
        std::unique_ptr<nestPartList> previous;
        ~replayEnd()
        {
            run.result.reset();
            run.resultsAvailable = 0;
            run.worker.lastPlacedType = run.worker.lastPlacedInstance = 0;
            runCurrentSheetState().present = false;
            trialParts = nestSetPartList(engine, std::move(previous));
        }
    } end{engine, run, trialParts, nestSetPartList(engine, std::move(trialParts))};

    // Nothing the caller could steer is open while the replay reports.
    engine.order.progressState = replayProgressBetweenSteps;
    int copies = 0;
    for (const storedLayout& stored : layouts) {
        if (stop) break;
        currentSheetSet(stored.sheet);
        orderSheets.setNestedCountByName(stored.sheet);
        run.result = std::make_unique<nestSheetResult>(storedLayoutCopy(stored.result));
        run.resultsAvailable = 1;
        run.torchCursor = 0;
        // The edges the inquiries read are the last nested sheet's, the other direction's perhaps.
        commonEdgeSheetRestore(stored.commonEdges);
        if (callbacks.progress && callbacks.progress(replayProgressSheetStart, "") == 0) stop = true;
        const std::vector<partRunRecord>& types = run.result->layout.parts;
        for (std::size_t j = 0; j < types.size() && !stop; ++j) {
            const int instances = types[j].positions ? types[j].positions->count : 0;
            for (int k = 1; k <= instances && !stop; ++k) {
                // Types and instances count from 1, and 0 means none: the second type with two
                // instances is reported as 2/1, then 2/2.
                run.worker.lastPlacedType = static_cast<int>(j) + 1;
                run.worker.lastPlacedInstance = k;
                if (callbacks.progress && callbacks.progress(replayProgressPlaced, "") == 0) stop = true;
                run.worker.lastPlacedInstance = 0;
            }
            run.worker.lastPlacedType = 0;
        }
        copies += stored.copies;
        if (stop) break;
        cutterPathMapsForLayout(engine, stored.sheet, run.params, types);
        // A missing nested-sheet callback ends the replay, whereas a missing progress callback is
        // just passed over.
        if (!callbacks.nestedSheet || callbacks.nestedSheet(stored.copies) == 0) stop = true;
        // types refers into this result, so the reset must come after its last use.
        run.result.reset();
        run.resultsAvailable = 0;
        runCurrentSheetState().present = false;
    }
    // Two layouts with 3 and 2 copies are reported as 2 and 5.
    if (!stop && callbacks.nestedOrder) callbacks.nestedOrder(static_cast<int>(layouts.size()), copies);
}

} // namespace zorafit
