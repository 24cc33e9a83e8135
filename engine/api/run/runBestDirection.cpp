#include "engine/api/run/runBestDirection.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/api/run/runNestSheet.h"
#include "engine/api/run/runOrder.h"
#include "engine/api/run/runSheetServices.h"

namespace zorafit {

namespace {

constexpr double tie = 1e-6;

struct dirTrialState {
    int trialling = 0;
};

dirTrialState& trialState(nestEngine& engine) { return engine.layerState<dirTrialState>(); }

// One trial: the sheet copy in the direction, nested from the counts as they stand.
dirTrialMeasure trial(nestEngine& engine, const sheetRecord& sheet, int direction, nestPartList& parts,
                      const nestParameters& params)
{
    sheetRecord copy = sheet;
    copy.nestingDirection = static_cast<std::int16_t>(direction);
    nestParameters p = params;
    runSheetFrame(copy.referenceCorner, copy.nestingDirection, &p.SheetRotationAngle, &p.SheetMirror);
    p.FlatEndActive = 0;
    nestSheetResult result;
    int status = runSheetDone;
    sheetNestParts(engine, copy, parts, p, result, &status);
    if (status == runSheetFailed) return {};
    return dirTrialMeasureOf(result, copy, p.Resolution);
}

} // namespace

int dirTrialChoose(const dirTrialMeasure& one, const dirTrialMeasure& two, int keep)
{
    if (std::fabs(two.utilisation - one.utilisation) > tie) return two.utilisation > one.utilisation - tie ? 2 : 1;
    if (std::fabs(two.density - one.density) <= tie) return keep;
    return two.density > one.density - tie ? 2 : 1;
}

dirTrialMeasure dirTrialMeasureOf(const nestSheetResult& result, const sheetRecord& sheet, double cellSize)
{
    dirTrialMeasure m;
    if (!result.holdsParts()) return m;
    const double part = result.layout.nestedArea;
    const double box = result.layout.rowExtent * cellSize * result.layout.columnExtent * cellSize;
    // A sheet or a box of no area counts 0, never a division by zero.
    if (sheet.area > 0.0) m.utilisation = part * 100.0 / sheet.area;
    if (box > 0.0) m.density = part * 100.0 / box;
    return m;
}

bool dirTrialRunning(const nestEngine& engine)
{
    const dirTrialState* state = engine.findLayerState<dirTrialState>();
    return state && state->trialling != 0;
}

void dirTrialRunSheet(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params)
{
    runOrderState& run = runOrderStateOf(engine);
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
    for (int d = 1; d <= 2 && !runStopped(engine); ++d) {
        measures[d - 1] = trial(engine, sheet, d, parts, params);
        runRestorePartCounts(parts, counts);
    }
    trialState(engine).trialling = 0;
    sheet.nestingDirection =
        static_cast<std::int16_t>(dirTrialChoose(measures[0], measures[1], sheet.nestingDirection));
    runSheetFrame(sheet.referenceCorner, sheet.nestingDirection, &params.SheetRotationAngle, &params.SheetMirror);
    currentSheetSet(sheet);
}

} // namespace zorafit
