/*
 * Keeps one sheet result as a trial and decides whether it or a later result for the same sheet
 * stands. beginSheet snapshots the part list and the sheet entry's place in its list; compareSheet
 * then either stores the result with its parts, or weighs the current one against what was stored.
 * The two calls share the stored result and part snapshots, so beginSheet has to run first. When
 * the stored result wins, result and part counters are put back together, since the counters must
 * match the copies on the sheet.
 */
#include "engine/placement/place/placeCornerTrial.h"

#include <array>
#include <cmath>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"

namespace zorafit {

namespace {

constexpr int progressNestSize = 6004;

// Only the quantity counters move; every other field of the target part stays as it is.
void copyCounters(const partToBeNested& from, partToBeNested& to)
{
    to.minQuantity = from.minQuantity;
    to.maxQuantity = from.maxQuantity;
    to.nestedOnSheet = from.nestedOnSheet;
    to.stillToNest = from.stillToNest;
    to.optionalNested = from.optionalNested;
    to.totalNested = from.totalNested;
}

// A deep copy: every record gets placement lists of its own.
void copyResult(const placeSheetResult& from, placeSheetResult& to)
{
    // Cleared before reading, so from and to must be different objects. The sheet name and
    // instance are not copied.
    to.parts.clear();
    for (const partRunRecord& record : from.parts) {
        partRunRecord copy = record;
        // The record copy still shares the source's list; a new one keeps later appends to one
        // result out of the other.
        copy.positions = std::make_shared<partPositionList>(partPositionsPage, partPositionsCapacity);
        if (record.positions)
            for (int i = 0; i < record.positions->count; ++i) copy.positions->append(*record.positions->at(i));
        to.parts.push_back(copy);
    }
    to.typesToNest = from.typesToNest;
    to.rowExtent = from.rowExtent;
    to.columnExtent = from.columnExtent;
    to.secondValue = from.secondValue;
    to.nestedArea = from.nestedArea;
    to.secondTotal = from.secondTotal;
}

void reportInstance(const placeParams& params, const placeSheetResult& result)
{
    nestEngine& engine = nestCurrentEngine();
    if (!engine.callbacks.progress) return;
    const std::array<nestArg, 4> args{nestArg(result.sheetName), nestArg(result.sheetInstance),
                                      nestArg(result.columnExtent * params.cellSize),
                                      nestArg(result.rowExtent * params.cellSize)};
    // Quiet runs still call back, with state 0, so a stop request is noticed there too.
    int state = params.bestDirectionTrial || params.quiet || params.quietFollowUps ? 0 : 1;
    if (nsIOCallShowProgressCB(state, engine.messages.format(progressNestSize, args).c_str()) == 0)
        engine.callbacks.stopRequested = 1;
}

} // namespace

// Nested area over the used rectangle: 10 rows by 20 columns of cell size 2 give 800, so an area
// of 600 is 0.75. An empty extent gives 0.
double placeResultDensity(const placeSheetResult& result, double cellSize)
{
    double box = double(result.rowExtent) * double(result.columnExtent) * cellSize * cellSize;
    return box > 0.0 ? result.nestedArea / box : 0.0;
}

void multiCornerTrial::beginSheet(const sheetRecord& sheet, const std::vector<partToBeNested>& parts, int entryCount,
                                  int entryIndex)
{
    if (sheet.multipleCornerType == 0) return;
    saveStartParts(parts);
    entryCount_ = entryCount;
    entryIndex_ = entryIndex;
}

void multiCornerTrial::restoreStartCounters(std::vector<partToBeNested>& parts) const
{
    // The same index is tried first, then a search by name, so a reordered list still matches; a
    // saved part no longer listed is skipped.
    for (std::size_t i = 0; i < startParts_.size(); ++i) {
        const partToBeNested& saved = startParts_[i];
        partToBeNested* target = i < parts.size() && parts[i].nameView() == saved.nameView() ? &parts[i] : nullptr;
        for (std::size_t k = 0; !target && k < parts.size(); ++k)
            if (parts[k].nameView() == saved.nameView()) target = &parts[k];
        if (target) copyCounters(saved, *target);
    }
}

void multiCornerTrial::restoreTrialCounters(std::vector<partToBeNested>& parts) const
{
    // Matched by index alone, so the parts must still be in the order they were saved in.
    for (std::size_t i = 0; i < trialParts_.size() && i < parts.size(); ++i) copyCounters(trialParts_[i], parts[i]);
}

void multiCornerTrial::saveTrialResult(const placeSheetResult& result) { copyResult(result, stored_); }

double multiCornerTrial::storedDensity(double cellSize) const { return placeResultDensity(stored_, cellSize); }

// One progress call per placed copy, all with the sheet's final extents. A stop request does not
// end the loop or change the returned 1.
int multiCornerTrial::reportResult(const placeParams& params, const placeSheetResult& result) const
{
    for (const partRunRecord& record : result.parts)
        for (int j = 0; record.positions && j < record.positions->count; ++j) reportInstance(params, result);
    return 1;
}

int multiCornerTrial::restoreTrialResult(const placeParams& params, placeSheetResult& result) const
{
    std::string name = result.sheetName;
    int instance = result.sheetInstance;
    copyResult(stored_, result);
    result.sheetName = name;
    result.sheetInstance = instance;
    return reportResult(params, result);
}

void multiCornerTrial::compareSheet(const placeParams& params, const sheetRecord& sheet, placeSheetResult& result,
                                    std::vector<partToBeNested>& parts, const cornerSheetFacts& facts, int& passState,
                                    int& reportFlag)
{
    if (sheet.multipleCornerType == 0 || facts.masterPlate) return;
    bool lastSheet = false;
    if (!result.parts.empty() && passState != cornerPassNothing && !facts.stopNesting) {
        int copies = facts.copiesPossible;
        // With 5 available, 3 used and 4 possible, copies becomes 2; 2 + 3 reaches 5, so this is
        // the last sheet if its entry is also the last.
        if (facts.copiesAvailable < copies + facts.copiesUsed) copies = facts.copiesAvailable - facts.copiesUsed;
        lastSheet = copies + facts.copiesUsed == facts.copiesAvailable && entryCount_ == entryIndex_ + 1;
    }
    if (!params.anyMultiCorner()) {
        reportFlag = 1;
        double c = params.cellSize;
        // The larger area wins; areas within 1e-6 are decided by density, where the current result
        // must be denser by at least 1e-6. An exact tie therefore goes to the stored result.
        bool currentWins = std::fabs(stored_.nestedArea - result.nestedArea) > 1e-6
                               ? result.nestedArea + 1e-6 > stored_.nestedArea
                               : storedDensity(c) <= placeResultDensity(result, c) - 1e-6;
        if (currentWins) {
            reportResult(params, result);
            return;
        }
        result.parts.clear();
        restoreTrialCounters(parts);
        restoreTrialResult(params, result);
        passState = cornerPassNothing;
        return;
    }
    // In a trial pass the result is stored when no pass is pending, or on the last sheet whatever
    // the state.
    if (passState == cornerPassNothing || lastSheet) {
        reportFlag = 0;
        saveTrialResult(result);
        saveTrialParts(parts);
        passState = cornerPassAgain;
    }
}

} // namespace zorafit
