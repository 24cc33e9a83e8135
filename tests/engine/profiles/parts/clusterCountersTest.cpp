/*
 * Checks how placement counts travel between a part and the clusters that hold it, in both
 * directions, and that counts beyond the demand are noticed. The tests fill a list with bare
 * records from the two helpers, run a counter function on it and read the records back by
 * position, so the order of the append calls fixes which index means which part. A cluster's
 * multiplicity links the two sides: cluster counts are multiplied by it on the way to a member and
 * member counts divided by it on the way back.
 */
#include "engine/profiles/parts/clusterCounters.h"

#include "engine/base/nestInvariant.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

// The remaining need starts at the minimum, not the maximum, and nothing is placed yet; tests that
// need another starting point overwrite the counts before appending, because the list is given the
// record as it is then.
partToBeNested part(const char* name, int minQty, int maxQty)
{
    partToBeNested p;
    nestSetText(p.type.name, name);
    p.minQuantity = minQty;
    p.maxQuantity = maxQty;
    p.stillToNest = minQty;
    p.cluster = std::make_unique<partClusterInfo>();
    return p;
}

// A user cluster of the named members, each with its multiplicity.
partToBeNested cluster(const char* name, int minQty, int maxQty,
                       std::initializer_list<std::pair<const char*, int>> members)
{
    partToBeNested c = part(name, minQty, maxQty);
    c.clusterFlag = 1;
    c.cluster = std::make_unique<partClusterInfo>(clusterMaxElements);
    c.cluster->kind = clusterKindUser;
    for (const auto& [member, n] : members) {
        // The index is the old member count, which then goes up by one. The result is dereferenced
        // unchecked, so a test may not name more than clusterMaxElements members.
        clusterElement& e = *c.cluster->members.at(c.cluster->memberCount++);
        e = clusterElement();
        nestSetText(e.name, member);
        // Multiplicity is not stored as a number: it is the count of positions, so {"A", 2}
        // becomes one element with two default positions.
        e.positions.resize(static_cast<std::size_t>(n));
    }
    return c;
}

class ClusterCounters : public fixture {
protected:
    nestPartList list{1000};
    // Dereferences without a check, so the index must belong to a record already appended.
    partToBeNested& at(int i) { return *list.at(i); }
};

// Three clusters of two copies each add 2 * 3 = 6 to the part and also to its twin, leaving 10 - 6
// = 4 to nest. The member is written "a" while the part is "A", so the match ignores letter case.
TEST_F(ClusterCounters, NestedClusterCountsIntoItsMembersAndTheirTwins)
{
    partToBeNested a = part("A", 10, 12);
    nestSetText(a.type.parentName, "noParent");
    list.append(a);
    list.append(part("MirrorA", 10, 12));
    list.append(cluster("C", 2, 2, {{"a", 2}}));
    ASSERT_EQ(cluCountNestedMembers("C", list, 3), 1);
    EXPECT_EQ(at(0).totalNested, 6);
    EXPECT_EQ(at(0).nestedOnSheet, 6);
    EXPECT_EQ(at(0).stillToNest, 4);
    EXPECT_EQ(at(1).totalNested, 6);
    // Nested 0 times, nothing changes.
    cluCountNestedMembers("C", list, 0);
    EXPECT_EQ(at(0).totalNested, 6);
    EXPECT_EQ(cluExpandNestedCluster("C", list, 0), 0);
}

// With the half count the part and its twin each hold half the quantity: a cluster of the part
// fills the part's half and leaves the twin's for the twin.
TEST_F(ClusterCounters, HalfCountTwinKeepsItsOwnHalf)
{
    partToBeNested a = part("A", 4, 4);
    nestSetText(a.type.parentName, "noParent");
    a.halfCount = 1;
    list.append(a);
    partToBeNested twin = part("MirrorA", 4, 4);
    nestSetText(twin.type.parentName, "A");
    twin.type.mirrorOption = 2;
    list.append(twin);
    list.append(cluster("C", 2, 2, {{"A", 2}}));
    // Two clusters of two copies place 4, exactly the part's own maximum, so nothing spills over
    // to the twin, unlike in the test without the half count.
    ASSERT_EQ(cluCountNestedMembers("C", list, 2), 1);
    EXPECT_EQ(at(0).totalNested, 4);
    EXPECT_EQ(at(1).totalNested, 0);
    EXPECT_EQ(at(1).stillToNest, 4);
}

// With A at its maximum of 6 no further cluster can be placed, so both count as complete: C1 goes
// to 3 nested, of which 3 - 1 = 2 are optional, and C2 to 2 with none optional.
TEST_F(ClusterCounters, MemberAtItsMaximumCompletesEveryClusterHoldingIt)
{
    partToBeNested a = part("A", 4, 6);
    a.totalNested = 6;
    list.append(a);
    list.append(cluster("C1", 1, 3, {{"A", 2}}));
    list.append(cluster("C2", 2, 2, {{"A", 1}}));
    cluSyncPartCounts(list, 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(at(i).totalNested, at(i).maxQuantity);
        EXPECT_EQ(at(i).stillToNest, 0);
        EXPECT_EQ(at(i).optionalNested, at(i).maxQuantity - at(i).minQuantity);
    }
}

TEST_F(ClusterCounters, MemberBelowItsMinimumLimitsWhatTheClusterStillNeeds)
{
    partToBeNested a = part("A", 10, 10);
    a.totalNested = 4;
    list.append(a);
    partToBeNested c = cluster("C", 5, 5, {{"A", 2}});
    c.stillToNest = 5;
    list.append(c);
    // A still lacks 10 - 4 = 6 copies, which three clusters of two supply, so the need drops from
    // 5 to 3. A name that no cluster holds returns 0.
    EXPECT_EQ(cluUpdateClustersOfMember("a", list, 1), 1);
    EXPECT_EQ(at(1).stillToNest, 3);
    EXPECT_EQ(cluUpdateClustersOfMember("Z", list, 1), 0);
}

TEST_F(ClusterCounters, MemberPlacedAloneRecomputesTheClusterNeeds)
{
    partToBeNested a = part("A", 6, 9);
    a.totalNested = 7;
    a.nestedOnSheet = 1;
    a.optionalNested = 1;
    list.append(a);
    list.append(cluster("C", 3, 4, {{"A", 2}}));
    ASSERT_EQ(cluCountMemberPlacement("A", list, 1), 1);
    EXPECT_EQ(at(1).stillToNest, 1);    // trunc((9 - 6 - 1) / 2)
    EXPECT_EQ(at(1).optionalNested, 1); // ceil(1 / 2)
    EXPECT_EQ(nestCountPartsToNest(list), 2);
}

TEST_F(ClusterCounters, ClusterTakesItsMemberCountsDividedByTheMultiplicity)
{
    partToBeNested a = part("A", 4, 8);
    a.nestedOnSheet = 4;
    a.totalNested = 5;
    list.append(a);
    list.append(cluster("C", 2, 4, {{"A", 2}}));
    ASSERT_EQ(cluSetClusterCountsFromMember("A", list), 1);
    EXPECT_EQ(at(1).nestedOnSheet, 2);
    // 5 / 2 is cut down to 2: an odd copy of the member does not make a cluster.
    EXPECT_EQ(at(1).totalNested, 2);
    EXPECT_EQ(at(1).stillToNest, 2); // reached its minimum: the maximum 4 less 2 on this sheet
}

// Both the total and the sheet count are held against the limit, each on its own. With a maximum
// of 5 the limit is 5 for a plain part and for the twin, but 2 * 5 = 10 for the half that has a
// twin, so 10 passes and 11 fails.
TEST_F(ClusterCounters, PlacedCountsNeverExceedDemand)
{
    // The half of a part split with its twin counts the twin's copies too, up to both halves; the
    // twin holds its own half.
    enum kind { plain, halfWithTwin, halfTwin };
    struct counts {
        kind k;
        int maxQty, totalNested, nestedOnSheet;
        bool holds;
    };
    for (const counts& c :
         {counts{plain, 5, 5, 5, true}, counts{plain, 5, 6, 0, false}, counts{plain, 5, 0, 6, false},
          counts{plain, 0, 0, 0, true}, counts{halfWithTwin, 5, 10, 10, true}, counts{halfWithTwin, 5, 11, 0, false},
          counts{halfWithTwin, 5, 0, 11, false}, counts{halfTwin, 5, 6, 0, false}}) {
        partToBeNested p = part("A", 0, c.maxQty);
        p.halfCount = c.k == plain ? 0 : 1;
        nestSetText(p.type.parentName, c.k == halfWithTwin ? "noParent" : c.k == halfTwin ? "B" : "");
        if (c.k == halfTwin) p.type.mirrorOption = 2;
        p.totalNested = c.totalNested;
        p.nestedOnSheet = c.nestedOnSheet;
        EXPECT_EQ(nestPartCountsHold(p), c.holds)
            << c.k << " " << c.maxQty << " " << c.totalNested << " " << c.nestedOnSheet;
        list.append(p);
        EXPECT_EQ(nestPartListCountsHold(list), c.holds);
        // Every row reuses the name A; without the removal an earlier failing record would stay in
        // the list and spoil the list check of later rows.
        list.remove("A");
    }
}

TEST_F(ClusterCounters, ACountPastTheDemandIsAnInternalErrorWhenWrittenBack)
{
    if (!nestInvariantsChecked) GTEST_SKIP() << "this build does not check invariants";
    engine.callbacks.error = recordError;
    partToBeNested a = part("A", 2, 3);
    list.append(a);
    a.totalNested = 3;
    // The check happens on storing, not on changing the local copy: a total of 3 equals the
    // maximum and passes silently, while 4 is reported as error 2001.
    ASSERT_EQ(nestPartListSet(list, 0, a), 1);
    EXPECT_TRUE(errors().empty());
    a.totalNested = 4;
    nestPartListSet(list, 0, a);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 2001);
}

} // namespace
