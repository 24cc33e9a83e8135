/*
 * Places copies of one part and checks how the counters of the part tied to it change. The manager
 * tests append parts to a list, scan it, apply a placement and read the other part back by name.
 * Scanning comes before applying on a manager, while the last test applies the base strategy
 * directly, without a scan.
 */
#include "engine/modules/order/nestingOrder.h"

#include <memory>
#include <string>

#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

// A twin is tied to its parent through parentName alone. One quantity fills the minimum, the
// maximum and the remaining count, so a parent made with 0 starts out finished.
partToBeNested part(const std::string& name, int remaining, const std::string& parent = "noParent", int mirror = 0)
{
    partToBeNested p;
    nestSetText(p.type.name, name);
    nestSetText(p.type.parentName, parent);
    p.type.mirrorOption = mirror;
    p.minQuantity = p.maxQuantity = p.stillToNest = remaining;
    return p;
}

class OrderStrategies : public fixture {
protected:
    nestPartList parts{1000};
    nestSheetList sheets;
    NestingOrderManager manager;

    partToBeNested& named(const std::string& name) { return *parts.at(parts.findExact(name)); }
    void scan() { manager.scanParts(parts, sheets, nestParameters{}); }
};

TEST_F(OrderStrategies, AnOrderWithoutDependentsMakesNoStrategy)
{
    parts.append(part("A", 5));
    parts.append(part("B", 5));
    scan();
    manager.apply(parts, *parts.at(0), orderPlacedRequired, 3);
    EXPECT_FALSE(manager.baseOrder || manager.clusterOrder || manager.groupOrder || manager.multitorchOrder ||
                 manager.masterPlateOrder);
    EXPECT_EQ(named("B").stillToNest, 5);
    EXPECT_EQ(named("B").totalNested, 0);
}

TEST_F(OrderStrategies, TwinQuantities)
{
    struct row {
        const char* what;
        const char* placed;
        int twinMirror;
        int parentHalfCount;
        int parentRemaining;
        int mode;
        int count;
        const char* partner;
        int remaining;
        int onSheet;
        int total;
        int extra;
    };
    // A shared twin goes from 10 to 10 - 3 = 7, with 3 on the sheet and 3 in total. A finished
    // parent stays at 0 rather than dropping to -3, yet its placed counts still rise. With mirror
    // option 2, placing the twin adds 3 to the parent's counts but leaves its remaining 10 alone.
    const row rows[] = {
        {"parent placed: its shared twin", "A", 1, 0, 10, orderPlacedRequired, 3, "MirrorA", 7, 3, 3, 0},
        {"twin placed: its parent", "MirrorA", 1, 0, 10, orderPlacedRequired, 3, "A", 7, 3, 3, 0},
        {"twin placed on a finished parent", "MirrorA", 1, 0, 0, orderPlacedRequired, 3, "A", 0, 3, 3, 0},
        {"half-count twin placed", "MirrorA", 2, 0, 10, orderPlacedRequired, 3, "A", 10, 3, 3, 0},
        {"half-count parent placed", "A", 2, 1, 10, orderPlacedRequired, 3, "MirrorA", 10, 0, 0, 0},
        {"extra copies finish the partner", "A", 1, 0, 10, orderPlacedExtra, 2, "MirrorA", 0, 0, 2, 2},
        {"no copies, no change", "A", 1, 0, 10, orderPlacedRequired, 0, "MirrorA", 10, 0, 0, 0},
    };
    for (const row& r : rows) {
        // Each row gets its own list and manager, so counters changed by one row can't leak into
        // the next.
        nestPartList list(1000);
        auto named = [&](const char* name) -> partToBeNested& { return *list.at(list.findExact(name)); };
        partToBeNested parent = part("A", r.parentRemaining);
        parent.halfCount = r.parentHalfCount;
        list.append(parent);
        list.append(part("MirrorA", 10, "A", r.twinMirror));
        NestingOrderManager m;
        m.scanParts(list, sheets, nestParameters{});
        m.apply(list, named(r.placed), r.mode, r.count);
        const partToBeNested& p = named(r.partner);
        EXPECT_EQ(p.stillToNest, r.remaining) << r.what;
        EXPECT_EQ(p.nestedOnSheet, r.onSheet) << r.what;
        EXPECT_EQ(p.totalNested, r.total) << r.what;
        EXPECT_EQ(p.optionalNested, r.extra) << r.what;
    }
}

TEST_F(OrderStrategies, AClusterOrUserClusterParentUpdatesNoTwin)
{
    // Either mark alone must block the update: the first pass sets clusterFlag, the second only
    // the user kind. The same pair without a cluster drops to 7 in TwinQuantities.
    for (int asCluster : {1, 0}) {
        nestPartList list(1000);
        partToBeNested parent = part("A", 10);
        parent.cluster = std::make_unique<partClusterInfo>();
        if (asCluster) parent.clusterFlag = 1;
        else parent.cluster->kind = clusterKindUser;
        list.append(parent);
        list.append(part("MirrorA", 10, "A", 1));
        NestingOrderBase base;
        base.apply(list, *list.at(0), orderPlacedRequired, 3);
        EXPECT_EQ(list.at(1)->stillToNest, 10) << asCluster;
    }
}

} // namespace
