/*
 * Fills one sheet with whole part groups and keeps count of what was placed. groupNestOnSheet
 * copies the group's members out of the order, works out how many copies each may still use, and
 * hands them to one of two loops: one places members directly and can carry an unfinished group
 * over to a later call, the other rehearses each group on copied maps first. Both place through
 * placeForReal, which adds to the member records. Those records are the shared state, and
 * groupCommitMembers turns them into order counts at the end, after a stop as well.
 */
#include "engine/placement/group/groupNestOnSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/placement/group/groupQuantities.h"
#include "engine/placement/place/placeIslandFill.h"
#include "engine/placement/place/placeMultiCorner.h"
#include "engine/placement/place/placePartOnSheet.h"

namespace zorafit {

namespace {

// The collected parts follow the order list, not the sequence of the group's records, so
// indexes[i] is the only link from part i to its record.
groupMember& recordOf(partToBeNested& group, const std::vector<int>& indexes, std::size_t i)
{
    return group.group->members[static_cast<std::size_t>(indexes[i])];
}

// Up to quantity copies of the member placed where the call says; the number placed.
int placeCopies(placeWorker& worker, const sheetRecord& sheet, placeSheetMaps& maps, partToBeNested& member,
                int quantity, placeParams& params, placeSheetResult& result)
{
    int placed = 0;
    // The quantity reaches placePartOnSheet only through the member, so the caller's part is
    // overwritten here.
    member.stillToNest = quantity;
    if (quantity > 0) placePartOnSheet(worker, sheet, maps, member, params, result, &placed);
    return placed;
}

// A member's copies placed on the real sheet, counted into the sheet's result and told to the
// caller; false when the stop was asked for.
bool placeForReal(groupSheetPlacement& at, partToBeNested& member, int quantity, groupMember& record,
                  groupSheetOutcome& outcome, int* placed)
{
    *placed = placeCopies(at.worker, at.sheet, at.maps, member, quantity, at.params, at.result);
    // Counted before the stop is tested, so copies already on the sheet are recorded even when the
    // run ends here.
    record.placedTotal += *placed;
    record.placedSheet += *placed;
    outcome.area += *placed * member.type.measures[2];
    at.result.nestedArea += *placed * member.type.measures[2];
    at.result.secondTotal += *placed * member.type.measures[3];
    if (at.worker.stopRequested) return false;
    if (*placed > 0 && at.placedReport && !at.placedReport(member, *placed)) return false;
    return true;
}

// A trial on copies of the sheet maps: the real sheet's maps, its result, its corner, island,
// part-in-part and guillotine state, the exact modules and the copy counters are left as they
// were. The trial places under the sheet's own rules, each on its own copy of that state, so that
// a group that fits its trial fits the sheet whole.
class groupTrial {
public:
    groupTrial(groupSheetPlacement& at) : at_(at), params_(at.params), saved_(save(at.worker))
    {
        for (int i = 0; i < 3; ++i)
            if (at.maps.maps[i]) {
                copies_[i] = *at.maps.maps[i];
                maps_.maps[i] = &copies_[i];
            }
        params_.quiet = 1;
        params_.interactive = 0;
        result_.sheetName = at.result.sheetName;
        result_.sheetInstance = at.result.sheetInstance;
        placeWorker& w = at.worker;
        // The exact and common-edge modules settle the trial's copies on its maps as they will
        // settle the sheet's, so a group that fits its trial fits the sheet whole.
        moduleInTrial_ =
            w.modules && (params_.exactStore() || params_.commonEdge) && w.modules->beginTrial(maps_, params_, result_);
        // Without a module trial the modules must not see these copies, so the worker loses its
        // pointer to them and the settings below are zeroed in the trial's own params_; the
        // sheet's parameters keep their values.
        if (!moduleInTrial_) {
            params_.commonEdge = 0;
            params_.exactDistance = 0;
            params_.accurateNesting = 0;
            params_.commonPunch = 0;
            params_.partDistanceType = 0;
            w.modules = nullptr;
        }
        if (w.corners) {
            corners_ = w.corners->trialCopy();
            w.corners = corners_.get();
        }
        if (w.islandFill) {
            islandFill_ = w.islandFill->trialCopy();
            w.islandFill = islandFill_.get();
        }
        if (w.guillotine) {
            guillotine_ = w.guillotine->clone();
            w.guillotine = guillotine_.get();
        }
        if (w.partInPartMap) {
            partInPart_ = *w.partInPartMap;
            w.partInPartMap = &partInPart_;
        }
        w.trialOwnsMaps = 1;
    }
    ~groupTrial()
    {
        placeWorker& w = at_.worker;
        if (moduleInTrial_) w.modules->endTrial();
        // Ledgers are matched by map address. One left behind would refer to a map that is freed
        // with copies_, and a later map at the same address could be taken for it.
        std::erase_if(w.ledgers, [&](const placeWorker::sheetLedger& ledger) {
            for (const angularCmap& copy : copies_)
                if (copy.cmap && ledger.sheet == copy.cmap.get()) return true;
            return false;
        });
        // Until this call the worker may still point at the copies held by this object, so it must
        // run before the members are destroyed.
        restore(w);
    }
    // The worker and maps_ hold pointers into this object, so a copied trial would leave them
    // aimed at the wrong one.
    groupTrial(const groupTrial&) = delete;
    groupTrial& operator=(const groupTrial&) = delete;

    // Successive calls fill the same copied maps, so each member has to fit beside those placed
    // earlier in this trial.
    int place(partToBeNested& member, int quantity)
    {
        return placeCopies(at_.worker, at_.sheet, maps_, member, quantity, params_, result_);
    }

private:
    struct counters {
        placeModules* modules;
        multiCornerMaps* corners;
        islandFillMap* islandFill;
        placeGuillotine* guillotine;
        angularCmap* partInPartMap;
        int trialOwnsMaps, cornerListsCurrent, columnsMirrored, rowsMirrored;
        int instanceCounter, firstPlacementDone, lastRecordIndex;
        int lastPlacedType, lastPlacedInstance, keptPlacedType, keptPlacedInstance;
        const partToBeNested* currentPart;
    };
    static counters save(const placeWorker& w)
    {
        // Filled by position, so this list must keep the sequence of the fields in counters; two
        // swapped int fields would still compile. A new field needs an entry here and in restore.
        return {w.modules,
                w.corners,
                w.islandFill,
                w.guillotine,
                w.partInPartMap,
                w.trialOwnsMaps,
                w.cornerListsCurrent,
                w.columnsMirrored,
                w.rowsMirrored,
                w.instanceCounter,
                w.firstPlacementDone,
                w.lastRecordIndex,
                w.lastPlacedType,
                w.lastPlacedInstance,
                w.keptPlacedType,
                w.keptPlacedInstance,
                w.currentPart};
    }
    void restore(placeWorker& w) const
    {
        w.modules = saved_.modules;
        w.corners = saved_.corners;
        w.islandFill = saved_.islandFill;
        w.guillotine = saved_.guillotine;
        w.partInPartMap = saved_.partInPartMap;
        w.trialOwnsMaps = saved_.trialOwnsMaps;
        w.cornerListsCurrent = saved_.cornerListsCurrent;
        w.columnsMirrored = saved_.columnsMirrored;
        w.rowsMirrored = saved_.rowsMirrored;
        w.instanceCounter = saved_.instanceCounter;
        w.firstPlacementDone = saved_.firstPlacementDone;
        w.lastRecordIndex = saved_.lastRecordIndex;
        w.lastPlacedType = saved_.lastPlacedType;
        w.lastPlacedInstance = saved_.lastPlacedInstance;
        w.keptPlacedType = saved_.keptPlacedType;
        w.keptPlacedInstance = saved_.keptPlacedInstance;
        w.currentPart = saved_.currentPart;
    }

    groupSheetPlacement& at_;
    placeParams params_;
    // Initialised before the constructor body swaps the worker's pointers, so it holds the sheet's
    // own ones.
    counters saved_;
    angularCmap copies_[3];
    placeSheetMaps maps_;
    placeSheetResult result_;
    bool moduleInTrial_ = false;
    std::unique_ptr<multiCornerMaps> corners_;
    std::unique_ptr<islandFillMap> islandFill_;
    std::unique_ptr<placeGuillotine> guillotine_;
    angularCmap partInPart_;
};

void nestSequential(groupSheetPlacement& at, partToBeNested& group, std::vector<partToBeNested>& members,
                    const std::vector<int>& indexes, int wanted, int finalPass, groupSheetOutcome& outcome)
{
    partGroupMembers& g = *group.group;
    while (outcome.groups < wanted) {
        if (g.state == groupExhausted && !finalPass) return;
        const bool partly = g.state == groupPartlyPlaced;
        // A fresh group starts only when each member can still supply a full set. The test is
        // skipped for a started group, whose missing copies may be fewer than a set.
        if (!partly)
            for (std::size_t i = 0; i < members.size(); ++i) {
                const groupMember& r = recordOf(group, indexes, i);
                if (r.remaining < r.quantity) {
                    g.state = groupExhausted;
                    return;
                }
            }
        // A group left partly placed on the last sheet is finished first.
        g.state = groupReady;
        for (std::size_t i = 0; i < members.size(); ++i) {
            groupMember& r = recordOf(group, indexes, i);
            int quantity = r.quantity;
            // placedTotal runs on across sheets, so the gap to the next whole group is what is
            // missing: with 2 whole groups, 3 copies per group and 7 placed, (2 + 1) * 3 - 7 = 2.
            if (partly) quantity = (g.wholeGroups + 1) * r.quantity - r.placedTotal;
            // std::clamp needs an upper bound that is not negative; groupCollectMembers provides
            // it by raising remaining to at least 0.
            quantity = std::clamp(quantity, 0, r.remaining);
            int placed = 0;
            const bool go = placeForReal(at, members[i], quantity, r, outcome, &placed);
            // Taken off before the stop is looked at, so the counts committed after a stop match
            // the copies placed.
            r.remaining -= placed;
            // A short member does not end the round: the members after it are still placed, and
            // the group waits as partly placed.
            if (placed < quantity) g.state = groupPartlyPlaced;
            if (!go) {
                outcome.stopped = 1;
                g.state = groupPartlyPlaced;
                return;
            }
        }
        // No new group is started here after an unfinished one; a later call resumes it from the
        // state and placedTotal.
        if (g.state != groupReady) return;
        ++g.wholeGroups;
        ++outcome.groups;
    }
}

void nestByTrial(groupSheetPlacement& at, partToBeNested& group, std::vector<partToBeNested>& members,
                 const std::vector<int>& indexes, int wanted, groupSheetOutcome& outcome)
{
    partGroupMembers& g = *group.group;
    double wholeArea = 0.0;
    int wholeCount = 0;
    // With no member found in the order wholeCount stays 0, and the loop below returns without
    // placing anything.
    for (std::size_t i = 0; i < members.size(); ++i) {
        wholeArea += recordOf(group, indexes, i).quantity * members[i].type.measures[2];
        wholeCount += recordOf(group, indexes, i).quantity;
    }
    while (outcome.groups < wanted) {
        double trialArea = 0.0;
        int trialCount = 0;
        {
            // The block ends the trial before real placement starts, since its destructor gives
            // the worker back its own state.
            groupTrial trial(at);
            for (std::size_t i = 0; i < members.size(); ++i) {
                const groupMember& r = recordOf(group, indexes, i);
                // Breaking off leaves this member and those after it out of the sums, so the trial
                // normally falls short of a whole group and the loop ends.
                if (r.remaining < r.quantity) break;
                // placeCopies overwrites stillToNest, and the copy keeps that away from the part
                // used for the real placement.
                partToBeNested copy = members[i];
                const int placed = trial.place(copy, r.quantity);
                trialArea += placed * members[i].type.measures[2];
                trialCount += placed;
                if (at.worker.stopRequested) break;
            }
        }
        // The trial does not restore stopRequested, so a stop raised inside it is still seen here;
        // a trial cut short must not be judged.
        if (at.worker.stopRequested) {
            outcome.stopped = 1;
            return;
        }
        // Judged by area, or by copies when the members have no area. With members of 2 x 50 and 1
        // x 100 the whole is 200; a trial that places only the first two reaches 100, or 50
        // percent, and fails.
        const bool fitted =
            wholeArea > 0.0 ? groupTrialFitted(trialArea, wholeArea) : groupTrialFitted(trialCount, wholeCount);
        if (!fitted || wholeCount == 0) return;
        ++outcome.groups;
        ++g.wholeGroups;
        for (std::size_t i = 0; i < members.size(); ++i) {
            groupMember& r = recordOf(group, indexes, i);
            r.remaining -= r.quantity;
            int placed = 0;
            if (!placeForReal(at, members[i], r.quantity, r, outcome, &placed)) {
                outcome.stopped = 1;
                return;
            }
        }
    }
}

} // namespace

bool groupTrialFitted(double trialArea, double groupArea)
{
    // The margin absorbs rounding in the summed areas: 199 of 200 gives 99.5 and is refused. For 0
    // of 0 the quotient is not a number, and the comparison is false.
    const double percent = trialArea / groupArea * 100.0;
    return percent >= 100.0 - 1e-6;
}

std::vector<partToBeNested> groupCollectMembers(partToBeNested& group, const nestPartList& parts, int finalPass,
                                                int fitMaxOnLast, std::vector<int>& indexes)
{
    std::vector<partToBeNested> members;
    indexes.clear();
    if (!group.group) return members;
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& part = *parts.at(i);
        int m = 0;
        if (part.groupMode == 1 || !groupFindMember(part.nameView(), group, &m)) continue;
        groupMember& record = group.group->members[static_cast<std::size_t>(m)];
        // With a maximum of 10 and 4 nested, 6 copies are left for groups.
        if (finalPass && fitMaxOnLast) record.remaining = part.maxQuantity - part.totalNested;
        else if (record.mode == groupAlsoOnItsOwn && !finalPass && part.minQuantity >= part.totalNested)
            record.remaining = part.minQuantity - part.totalNested;
        else record.remaining = part.stillToNest;
        record.remaining = std::max(record.remaining, 0);
        // Restarts with each call because groupCommitMembers adds it to the order; placedTotal is
        // left alone, as a partly placed group is finished from it.
        record.placedSheet = 0;
        members.push_back(part);
        members.back().stillToNest = record.quantity;
        indexes.push_back(m);
    }
    return members;
}

void groupMarkExhausted(partToBeNested& group)
{
    if (!group.group || group.group->state == groupExhausted) return;
    for (const groupMember& m : group.group->members)
        if (m.remaining > 0) return;
    group.group->state = groupExhausted;
}

int groupCheckShortMembers(const partToBeNested& group, const nestPartList& parts)
{
    if (!group.group) return 0;
    bool shortMember = false;
    for (const groupMember& m : group.group->members) shortMember = shortMember || m.remaining < m.quantity;
    if (!shortMember) return 0;
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& part = *parts.at(i);
        // Looks at the whole order, so a waiting part of another group counts too. The mode tested
        // here is the one groupSumMemberTotals writes into member parts.
        if (part.groupMode == groupNestedOnlyInside) return 1;
    }
    return 0;
}

void groupCommitMembers(const partToBeNested& group, nestPartList& parts)
{
    if (!group.group) return;
    for (int i = 0; i < parts.count(); ++i) {
        partToBeNested& part = *parts.at(i);
        int m = 0;
        if (part.groupMode == 1 || !groupFindMember(part.nameView(), group, &m)) continue;
        const groupMember& record = group.group->members[static_cast<std::size_t>(m)];
        // The placed copies are added, so this must run just once for each groupCollectMembers; a
        // second run would count the sheet's copies twice.
        part.totalNested += record.placedSheet;
        part.nestedOnSheet += record.placedSheet;
        part.stillToNest = record.remaining;
    }
}

int groupNestOnSheet(groupSheetPlacement& at, partToBeNested& group, nestPartList& parts, int masterPlate,
                     int finalPass, int fitMaxOnLast, groupSheetOutcome& outcome)
{
    outcome = {};
    if (group.groupMode != 1 || !group.group) return 1;
    std::vector<int> indexes;
    std::vector<partToBeNested> members = groupCollectMembers(group, parts, finalPass, fitMaxOnLast, indexes);
    // Reads the remaining counts, so it has to follow groupCollectMembers.
    groupMarkExhausted(group);
    // The group's own stillToNest is only read here; the caller learns the number of groups placed
    // from the outcome.
    const int wanted = std::max(group.stillToNest, 0);
    if (group.group->state == groupExhausted && wanted == 0) return 1;
    const bool sequential = group.group->groupType == groupSequential && !masterPlate;
    if (sequential) nestSequential(at, group, members, indexes, wanted, finalPass, outcome);
    else nestByTrial(at, group, members, indexes, wanted, outcome);
    groupCommitMembers(group, parts);
    outcome.shortage = groupCheckShortMembers(group, parts);
    return 1;
}

} // namespace zorafit
