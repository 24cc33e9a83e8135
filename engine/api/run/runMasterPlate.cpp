#include "engine/api/run/runMasterPlate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/api/run/runBestDirection.h"
#include "engine/api/run/runCutterPathMaps.h"
#include "engine/api/run/runOrder.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/base/nestCallbacks.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"

namespace zorafit {

namespace {

constexpr int textTrying = 6009;
constexpr int textClearing = 6010;
constexpr int progressTrying = 3;
constexpr int progressClearing = 4;
constexpr int typeSingle = 1;
constexpr int nestMsgNoMasterPlate = 726; // no master plate of the whole order

// The pass of a try: 1 measures the reduced counts, 2 adds the optional copies, 3 keeps the layout.
enum class tryPass { measure = 1, fill = 2, keep = 3 };

struct masterPlateSearch {
    nestEngine& engine;
    runSheetPlacement& placement;
    sheetRecord& sheet;
    nestPartList& parts;
    nestParameters& runParams; // the run's own, which parts added during the run are prepared with
    nestParameters trialParams;
    std::vector<runPartCounts> start; // the real counts, put back after every try
    double sheetArea = 0.0;
    double target = 0.0;
    int type = 2;
    bool keepLayouts = true; // false while the optimum-utilisation search measures
    bool reached = false;
    bool singleFound = false;
    bool evaluated = false;
    double lastUtilisation = 0.0;
    int keptCopies = 0; // the copies of the layout kept by the last try, 0 when none
    int& sheetsUsed;    // kept in the engine, where a sheet's start reads it

    masterPlateSearch(nestEngine& e, runSheetPlacement& p, sheetRecord& s, nestPartList& list, nestParameters& params)
        : engine(e), placement(p), sheet(s), parts(list), runParams(params), trialParams(params),
          start(runPartCountsOf(list)), sheetsUsed(runOrderStateOf(e).masterPlateSheets)
    {
        sheetsUsed = 0;
        // A trial is one plain sheet: no flat-end passes.
        trialParams.FlatEndActive = 0;
        trialParams.RunPassCount = 0;
        trialParams.RunPassValue = 0;
    }
};

int placeable(const runPartCounts& c)
{
    return std::max(c.maxQuantity - c.minQuantity - c.optionalNested + c.stillToNest, 0);
}

double partArea(const partToBeNested& p) { return p.type.measures[2]; }

// The reduced counts of k copies into the real list; false when the try cannot succeed.
bool buildTrialCounts(masterPlateSearch& s, int k, tryPass pass)
{
    double maxArea = 0.0;
    std::vector<runPartCounts> trial;
    for (int i = 0; i < s.parts.count(); ++i) {
        const runPartCounts& c = s.start[static_cast<std::size_t>(i)];
        const int room = placeable(c);
        const int h = c.stillToNest / k, rem = c.stillToNest % k;
        const bool canRaise = (h + 1) * k <= room;
        const int raised = rem == 0 ? h : (canRaise ? h + 1 : -1);
        int required = h, maximum = h;
        if (s.type == typeSingle) {
            if (pass == tryPass::fill && raised < 0) return false;
            if (pass != tryPass::measure) {
                required = raised < 0 ? c.minQuantity : raised;
                maximum = pass == tryPass::fill ? required : room / k;
            }
        } else {
            required = rem > 0 && canRaise ? h + 1 : h;
            maximum = pass == tryPass::measure ? required : room / k;
            if (pass == tryPass::keep) required = h;
        }
        maximum = std::max(maximum, required);
        trial.push_back({required, maximum, 0, 0, required, 0});
        maxArea += maximum * partArea(*s.parts.at(i));
    }
    if (k > 1 && s.sheetArea > 0.0 && maxArea * 100.0 / s.sheetArea <= s.target + 1e-4) return false;
    runRestorePartCounts(s.parts, trial);
    return true;
}

// The trial counts of a part still open: copies required or optional ones left.
int countOpenParts(const nestPartList& parts)
{
    int open = 0;
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& p = *parts.at(i);
        if (p.stillToNest > 0 || p.minQuantity + p.optionalNested < p.maxQuantity) ++open;
    }
    return open;
}

// A trial's start is reported as code 3 and its clearing as code 4, both plain messages inside a
// best-direction trial; the answer steers nothing.
void progressText(masterPlateSearch& s, int number)
{
    const int code = dirTrialRunning(s.engine) ? 0 : (number == textTrying ? progressTrying : progressClearing);
    s.engine.order.progressState = code;
    nsIOCallShowProgressCB(code, s.engine.messages.format(number, {}).c_str());
}

// The kept layout against the real counts, k times (with one copy as often as the remaining
// counts allow), and reported with its copies; as after an ordinary sheet, the caller may then add
// parts, which the next plate takes with the rest.
void keepLayout(masterPlateSearch& s, int k)
{
    runOrderState& run = runOrderStateOf(s.engine);
    const std::vector<layoutRecord> layout = runLayoutRecords(*run.result);
    const std::vector<runPartCounts> trial = runPartCountsOf(s.parts);
    runRestorePartCounts(s.parts, s.start);
    // Clusters and groups count by their own copies on the layout, whose records name their members.
    for (int i = 0; i < s.parts.count(); ++i) {
        partToBeNested& p = *s.parts.at(i);
        if (p.clusterFlag == 1 || p.groupMode == 1) p.nestedOnSheet = trial[static_cast<std::size_t>(i)].nestedOnSheet;
    }
    int copies = k;
    layoutApplyCopies(s.parts, layout, k);
    if (k == 1) {
        const int more = std::min(layoutCopiesPossible(s.parts, layout), s.sheet.copies - s.sheetsUsed - 1);
        if (more > 0) {
            layoutApplyCopies(s.parts, layout, more);
            copies += more;
        }
    }
    s.keptCopies = copies;
    cutterPathMapsForLayout(s.engine, s.sheet, s.trialParams, run.result->layout.parts);
    run.resultsAvailable = 1;
    // A best-direction trial keeps the layout for its replay instead of reporting it.
    if (dirTrialRecording(s.engine)) dirTrialRecordLayout(s.engine, copies, 0);
    else if (dirTrialRunning(s.engine)) dirTrialRecordSheet(s.engine, copies);
    else if (nsIOCallShowNestedSheetCB(copies) != 1) runSetStop(s.engine);
    else {
        // The search's status follows from the counts afterwards.
        int ignored = runSheetDone;
        runtimePartAddition(s.engine, s.parts, s.runParams, &ignored);
    }
    run.resultsAvailable = 0;
}

// One try of k copies in the given pass; false when the counts rule it out. The real counts are
// back afterwards, or hold the kept layout.
bool tryCopies(masterPlateSearch& s, int k, tryPass pass, int* status)
{
    s.keptCopies = 0;
    if (!buildTrialCounts(s, k, pass)) {
        runRestorePartCounts(s.parts, s.start);
        return false;
    }
    runOrderState& run = runOrderStateOf(s.engine);
    run.result = std::make_unique<nestSheetResult>();
    run.torchCursor = 0;
    run.resultsAvailable = 0;
    const int used = masterPlateSheetsUsed(s.engine);
    s.sheet.sheetNumber = used + 1;
    s.sheet.copiesUsed = used + 1;
    currentSheetSet(s.sheet);
    int sheetStatus = runSheetDone;
    if (countOpenParts(s.parts) > 0)
        runPlaceSheetEntry(s.placement, s.sheet, s.parts, s.trialParams, run.result.get(), &sheetStatus);
    if (sheetStatus == runSheetFailed) *status = runSheetFailed;
    if (runStopped(s.engine) || sheetStatus == runSheetFailed) {
        runRestorePartCounts(s.parts, s.start);
        return true;
    }
    s.sheetArea = s.sheet.area;
    s.evaluated = true;
    const double u = s.sheetArea > 0.0 ? run.result->layout.nestedArea / s.sheetArea * 100.0 : 0.0;
    s.reached = u > s.target;
    if (s.reached) s.lastUtilisation = u;
    bool keep = pass == tryPass::keep;
    if (pass == tryPass::fill) {
        s.singleFound = s.type == typeSingle && s.reached && countOpenParts(s.parts) == 0;
        keep = s.type != typeSingle && s.keepLayouts;
        if (!keep) progressText(s, textClearing);
    }
    if (keep && run.result->holdsParts()) keepLayout(s, k);
    else runRestorePartCounts(s.parts, s.start);
    return true;
}

int partsStillToNest(const nestPartList& parts) { return partListCountRemaining(parts); }

// The ordinary sheet when no master plate of two sheets or more is found; false with no default nest.
bool ordinarySheet(masterPlateSearch& s, const nestParameters& params, int* copies, int* status)
{
    if (params.MasterPlateNoDefaultNest) {
        *status = runSheetFailed;
        return false;
    }
    if (!s.keepLayouts) {
        *status = runOrderComplete;
        return false;
    }
    tryCopies(s, 1, tryPass::keep, status);
    *copies = s.keptCopies;
    return true;
}

// The bisection between lo and hi; copies gets the sheets the kept layout stands for.
void searchCopies(masterPlateSearch& s, const nestParameters& params, int hi, int lo, int* copies, int* status)
{
    *copies = 0;
    const auto stopped = [&] { return runStopped(s.engine) || *status == runSheetFailed; };
    if (hi <= 1) {
        ordinarySheet(s, params, copies, status);
        return;
    }
    const int initialHi = hi;
    int best = -1;
    int k = (hi + lo + 1) / 2;
    while (k >= 1) {
        s.reached = false;
        if (!tryCopies(s, k, tryPass::measure, status)) {
            k = k - 1;
            hi = k;
            continue;
        }
        if (stopped()) return;
        if (s.reached) {
            lo = k;
            best = std::max(best, k);
        } else {
            hi = k;
        }
        if (lo + 1 >= hi) {
            if (hi == initialHi && hi != k) {
                s.reached = false;
                if (tryCopies(s, hi, tryPass::measure, status) && s.reached) lo = best = hi;
                if (stopped()) return;
            }
            break;
        }
        k = (hi + lo + 1) / 2;
    }
    if (best <= 1) {
        ordinarySheet(s, params, copies, status);
        return;
    }
    if (s.type == typeSingle) {
        int kept = 0;
        for (int n = best; n >= 1 && !kept; --n) {
            s.singleFound = false;
            if (tryCopies(s, n, tryPass::fill, status) && s.singleFound) {
                if (!s.keepLayouts) return;
                kept = n;
            }
            if (stopped()) return;
        }
        if (kept) {
            tryCopies(s, kept, tryPass::keep, status);
            *copies = s.keptCopies;
            *status = runOrderComplete;
            return;
        }
        if (s.keepLayouts)
            nestReportMessage(nestMsgNoMasterPlate, nestSeverity::error, nestOutput::shown,
                              std::string(s.sheet.nameView()));
        if (ordinarySheet(s, params, copies, status)) *status = runSheetFailed;
        return;
    }
    s.singleFound = false;
    tryCopies(s, best, tryPass::fill, status);
    if (stopped()) return;
    *copies = s.keptCopies;
    *status = partsStillToNest(s.parts) > 0 && s.keepLayouts ? runSheetDone : runOrderComplete;
}

bool hasMixedPriorities(const nestPartList& parts)
{
    if (parts.count() == 0) return false;
    const int first = parts.at(0)->priority;
    for (int i = 0; i < parts.count(); ++i)
        if (parts.at(i)->stillToNest > 0 && parts.at(i)->priority != first) return true;
    return false;
}

int priorityLimit(const nestPartList& parts)
{
    const partToBeNested* top = nullptr;
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested* p = parts.at(i);
        if (p->stillToNest > 0 && (!top || p->priority > top->priority)) top = p;
    }
    return top ? std::max(top->minQuantity - top->totalNested, 0) : 0;
}

// The master plates of the sheet type with the given target; the sheets used.
int nestPlates(masterPlateSearch& s, const nestParameters& params)
{
    const std::string name(s.sheet.nameView());
    double room = 0.0;
    for (int i = 0; i < s.parts.count(); ++i)
        room += placeable(s.start[static_cast<std::size_t>(i)]) * partArea(*s.parts.at(i));
    const auto& shape = s.sheet.shape;
    s.sheetArea = shape.kind == partShapeRectangle ? (shape.x1 - shape.x0) * (shape.y1 - shape.y0) : s.sheet.area;
    if (shape.kind == partShapeRectangle && s.sheetArea <= 1e-4) {
        nestReportMessage(nestMsgSheetTooSmall, nestSeverity::error, nestOutput::shown, name);
        return 0;
    }
    int maxCopies = s.sheet.copies;
    if (s.sheetArea > 0.0)
        maxCopies = std::min(static_cast<int>(room * 100.0 / (s.sheetArea * s.target)) + 1, s.sheet.copies);
    const bool byPriority = params.MasterPlateHonorPriority && hasMixedPriorities(s.parts);
    int upper = byPriority ? std::min(maxCopies, priorityLimit(s.parts)) : maxCopies;
    while (s.sheetsUsed < s.sheet.copies && partsStillToNest(s.parts) > 0) {
        progressText(s, textTrying);
        int copies = 0, status = runSheetDone;
        s.start = runPartCountsOf(s.parts);
        searchCopies(s, params, std::max(upper, 1), 1, &copies, &status);
        s.sheetsUsed += copies;
        if (runStopped(s.engine)) break;
        if (s.type == typeSingle) {
            if (status != runOrderComplete && copies == 0 && s.keepLayouts)
                nestReportMessage(nestMsgNoMasterPlate, nestSeverity::error, nestOutput::shown, name);
            break;
        }
        if (status == runSheetFailed || status == runOrderComplete || copies == 0) break;
        // The next plate's time is its own.
        s.engine.order.timer.markPreparation();
        upper = byPriority ? priorityLimit(s.parts) : std::max(copies, 1);
        upper = std::max(std::min(upper, maxCopies - s.sheetsUsed), 1);
    }
    return s.sheetsUsed;
}

} // namespace

namespace {

// Raises the target as far as master plates are still found; keeps nothing.
void optimiseUtilisation(masterPlateSearch& s, const nestParameters& params)
{
    double target = std::max(nestParams().MasterPlateExpectedUtil, 10.0);
    double lastGood = -1.0;
    s.keepLayouts = false;
    for (;;) {
        s.target = target;
        s.evaluated = s.reached = s.singleFound = false;
        s.sheetsUsed = 0;
        nestPlates(s, params);
        if (runStopped(s.engine) || !s.evaluated) break;
        const bool found = s.type == typeSingle ? s.singleFound : s.reached;
        if (!found) {
            target = lastGood >= 0.0 ? std::floor(lastGood)
                                     : (s.type == typeSingle ? 99.99 : nestParams().MasterPlateExpectedUtil);
            break;
        }
        lastGood = target;
        const double u = s.lastUtilisation;
        double next = std::floor(u + 1.0);
        if (s.type != typeSingle && target < 70.0) {
            const double gap = std::fabs(u - target);
            next = gap > 0.0 ? std::floor(u + 30.0 / gap) : std::floor(u + 5.0);
            if (next > 99.0) next = std::floor(u + 5.0);
        }
        // Targets at or past a full sheet cannot be beaten.
        if (next >= 100.0) break;
        target = next;
    }
    s.keepLayouts = true;
    s.target = target;
    s.sheetsUsed = 0;
}

} // namespace

int masterPlateSheetsUsed(nestEngine& engine) { return runOrderStateOf(engine).masterPlateSheets; }

int masterPlateNestSheetType(nestEngine& engine, runSheetPlacement& placement, sheetRecord& sheet, nestPartList& parts,
                             nestParameters& params)
{
    masterPlateSearch s(engine, placement, sheet, parts, params);
    s.type = params.MasterPlateType == typeSingle ? typeSingle : 2;
    s.target = params.MasterPlateExpectedUtil;
    if (params.MasterPlateOptimumUtil) optimiseUtilisation(s, params);
    if (runStopped(engine)) return 0;
    s.start = runPartCountsOf(parts);
    const int used = nestPlates(s, params);
    params.MasterPlateExpectedUtil = nestParams().MasterPlateExpectedUtil;
    return used;
}

} // namespace zorafit
