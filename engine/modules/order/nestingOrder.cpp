/*
 * Carries the count of a placement over to the records that depend on the placed part. The
 * manager's scanParts raises a flag for each strategy the order needs, createStrategies builds the
 * flagged ones, and apply hands a placement to them in a fixed order. The base strategy finds the
 * twin or parent by name and changes its counters directly; the cluster strategy leaves the
 * counting to the clu functions. Both write into the one part list they are given.
 */
#include "engine/modules/order/nestingOrder.h"

#include <string>

#include "engine/profiles/parts/clusterCounters.h"

namespace zorafit {

namespace {

// Both callers test the result for null before they count into it.
partToBeNested* partner(nestPartList& parts, std::string_view name) { return parts.at(parts.findExact(name)); }

// With 5 still to nest, 2 required copies leave 3, or 5 when lowerRemaining is false. Extra copies
// set stillToNest to 0 in either case.
void countInto(partToBeNested& p, int mode, int count, bool lowerRemaining)
{
    p.totalNested += count;
    if (mode == orderPlacedRequired) {
        p.nestedOnSheet += count;
        if (lowerRemaining) p.stillToNest -= count;
    } else {
        p.optionalNested += count;
        p.stillToNest = 0;
    }
}

bool isAutoCluster(const partToBeNested& p) { return (p.clusterBits & partAutomaticPair) != 0; }

template <class Order> void makeIfNeeded(int need, std::unique_ptr<Order>& order)
{
    if (need == 1 && !order) order = std::make_unique<Order>();
}

} // namespace

int NestingOrderBase::apply(nestPartList& parts, const partToBeNested& part, int mode, int count)
{
    // Zero is the only count turned away, so in required mode a count of -2 takes two copies back
    // off the counters.
    if (count == 0 || (mode != orderPlacedRequired && mode != orderPlacedExtra)) return 1;
    const int mirror = part.type.mirrorOption;
    if (mirror == 1 || mirror == 2) {
        partToBeNested* parent = partner(parts, part.parentView());
        if (!parent) return 1;
        // A twin holding half the quantity leaves its parent's own half alone.
        countInto(*parent, mode, count, mirror == 1 && parent->stillToNest != 0);
        return 1;
    }
    // From here on the placed part may itself be the parent. Its twin is looked up under the same
    // name with Mirror in front, so Plate leads to MirrorPlate.
    if (part.parentView() != "noParent" || part.halfCount != 0) return 1;
    if (part.cluster && (part.clusterFlag == 1 || part.cluster->kind == clusterKindUser)) return 1;
    if (partToBeNested* twin = partner(parts, "Mirror" + std::string(part.nameView())))
        countInto(*twin, mode, count, true);
    return 1;
}

int NestingOrderCluster::apply(nestPartList& parts, const partToBeNested& part, int mode, int count)
{
    if (count <= 0) return 1;
    const std::string name(part.nameView());
    const bool cluster = part.clusterFlag == 1;
    // The automatic pair is tested first inside, so it takes the member route and is not expanded,
    // even with clusterFlag 1.
    if (mode == orderPlacedRequired && (cluster || isAutoCluster(part))) {
        cluCountNestedMembers(name, parts, count);
        if (isAutoCluster(part)) cluCountMemberPlacement(name, parts, count);
        else cluExpandNestedCluster(name, parts, count);
    } else if (mode == orderPlacedExtra && cluster) {
        cluCountNestedMembers(name, parts, count);
        cluExpandNestedCluster(name, parts, count);
    } else if (mode == orderPlacedRequired) {
        cluCountMemberPlacement(name, parts, count);
    } else {
        // Extra copies of a part whose clusterFlag is not 1 end here, and their count is not
        // passed on.
        cluUpdateClustersOfMember(name, parts, 1);
    }
    return 1;
}

// Has to run before the first apply. That call builds the strategies and sets created, so a flag
// raised later has no strategy behind it until createStrategies is called again.
int NestingOrderManager::scanParts(const nestPartList& parts, nestSheetList& sheets, const nestParameters& params)
{
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& p = *parts.at(i);
        if (p.type.mirrorOption == 1 || p.type.mirrorOption == 2) needBase = 1;
        if (p.clusterFlag == 1) needCluster = 1;
        if (p.groupMode == 1 || p.groupMode == -1 || p.groupMode == -2) needGroup = 1;
    }
    for (int i = 0; i < sheets.count(); ++i)
        if (sheets.at(i)->multiTorch.on == 1) needMultitorch = 1;
    if (params.MasterPlate == 1) needMasterPlate = 1;
    return 1;
}

int NestingOrderManager::createStrategies()
{
    makeIfNeeded(needBase, baseOrder);
    makeIfNeeded(needCluster, clusterOrder);
    makeIfNeeded(needGroup, groupOrder);
    makeIfNeeded(needMultitorch, multitorchOrder);
    makeIfNeeded(needMasterPlate, masterPlateOrder);
    created = 1;
    return 1;
}

int NestingOrderManager::apply(nestPartList& parts, const partToBeNested& part, int mode, int count)
{
    if (created == 0) createStrategies();
    // The placed part's record may move while a strategy stores others; each works on a copy.
    const partToBeNested placed = part;
    if (needBase == 1 && baseOrder) baseOrder->apply(parts, placed, mode, count);
    if (needCluster == 1 && clusterOrder) clusterOrder->apply(parts, placed, mode, count);
    if (needGroup == 1 && groupOrder) groupOrder->apply(parts, placed, mode, count);
    if (needMultitorch == 1 && multitorchOrder) multitorchOrder->apply(parts, placed, mode, count);
    if (needMasterPlate == 1 && masterPlateOrder) masterPlateOrder->apply(parts, placed, mode, count);
    return 1;
}

} // namespace zorafit
