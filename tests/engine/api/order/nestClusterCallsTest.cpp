/*
 * Checks how clusters of listed parts are built, stored as list entries of their own and refused.
 * A cluster is started, given settings and elements, and ended; ending it works out its quantities
 * from the element parts and marks those parts. User clusters (type 4) need settings from
 * NAddClusterInfo, while automatic ones (type 7) take theirs from the element part. Reports are
 * compared in order, since one bad step often leads to another report at the end.
 */
#include "engine/api/zorafit.h"
#include "tests/engine/support/partListFixture.h"

using namespace engineTest;
using zorafit::grainDirection;
using zorafit::partToBeNested;

namespace {

class ClusterCalls : public partListFixture {
protected:
    // A user cluster of the given element copies with its settings, ended.
    int userCluster(const char* name, std::initializer_list<const char*> copies, int keep = 1)
    {
        // With keep 0 the element parts are no longer nested on their own.
        NStartCluster(name, 4, keep, 0, 0);
        // Without this call the end would refuse a type 4 cluster with 645.
        NAddClusterInfo(name, 90.0, 'N', 1, 2, 0);
        for (const char* element : copies) NAddClusterElement(element, 0, 1.0, 2.0, 90.0);
        return NEndCluster();
    }
};

TEST_F(ClusterCalls, UserClusterQuantitiesComeFromItsElements)
{
    add("A", 5, 9);
    add("B", 3, 3);
    ASSERT_EQ(userCluster("C", {"A", "A", "B"}), 1);
    const partToBeNested& c = part("C");
    // Each cluster uses two of A and one of B. The minimums allow 5 / 2 = 2 and 3 / 1 = 3
    // clusters, and the smaller counts. The maximum is 2 as well, although 9 / 2 and 3 would allow
    // 3.
    EXPECT_EQ(c.minQuantity, 2);
    EXPECT_EQ(c.maxQuantity, 2);
    EXPECT_EQ(c.clusterFlag, 1);
    EXPECT_STREQ(c.type.shortId.data(), "cp2");
    EXPECT_EQ(c.priority, 1);
    // The two copies of A share one member with two positions, so three elements make two members.
    ASSERT_EQ(c.cluster->memberCount, 2);
    EXPECT_EQ(c.cluster->kind, 4);
    EXPECT_EQ(c.cluster->members.find(0)->positionCount(), 2);
    EXPECT_EQ(c.cluster->members.find(0)->positions[1].angle, 90.0);
    EXPECT_EQ(c.cluster->members.find(1)->nameView(), "B");
    EXPECT_EQ(part("A").clusterBits & zorafit::partClusterElement, zorafit::partClusterElement);
    EXPECT_EQ(part("A").standAlone, 1);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ClusterCalls, WithdrawingClusterTakesItsPartsTwinsAndTheirClustersOut)
{
    add("A", 4, 4, 1, 3);
    // This cluster is stored first, so that withdrawing A through U has an existing cluster to
    // take out along with the mirror twin.
    NStartCluster("Auto", 7, 1, 0, 0);
    NAddClusterElement("A", 2, 0, 0, 0);
    ASSERT_EQ(NEndCluster(), 1);
    ASSERT_EQ(userCluster("U", {"A"}, 0), 1);
    EXPECT_EQ(part("A").standAlone, 0);
    EXPECT_EQ(part("A").fitType, 2);
    EXPECT_EQ(part("MirrorA").standAlone, 0);
    EXPECT_EQ(part("Auto").standAlone, 0);
    // The withdrawn cluster stays in the list, but its kind drops from 7 to 0.
    EXPECT_EQ(part("Auto").cluster->kind, 0);
    EXPECT_EQ(part("U").minQuantity, 4);
}

TEST_F(ClusterCalls, AutomaticClusterTakesItsSettingsFromTheElementPart)
{
    double angles[] = {0.0, 90.0};
    NDefineAngleList(2, angles);
    NAddPartInfo("A", 4, 6, 0, 0, 0, 30.0, 'X', 2, 4, 0, 0);
    // Settings given to one cluster do not count for the next.
    userCluster("U", {"A"});
    NStartCluster("P", 7, 1, 0, 0);
    // For an automatic cluster the second argument gives the copies: one call makes two positions,
    // so quantities 4 to 6 become 2 to 3.
    ASSERT_EQ(NAddClusterElement("A", 2, 0, 0, 0), 1);
    NSetClusterPreferCommonEdge(1);
    ASSERT_EQ(NEndCluster(), 1);
    const partToBeNested& p = part("P");
    EXPECT_EQ(p.cluster->members.find(0)->positionCount(), 2);
    EXPECT_EQ(p.automaticFirst, 1);
    EXPECT_EQ(p.minQuantity, 2);
    EXPECT_EQ(p.maxQuantity, 3);
    // Fit type 4 and priority 2 are those of part A; U was given 2 and 1.
    EXPECT_EQ(p.fitType, 4);
    EXPECT_EQ(p.priority, 2);
    EXPECT_EQ(p.grain, grainDirection::alongX);
    EXPECT_EQ(p.angles, (std::vector<double>{0.0, 90.0}));
    // The part was added with a step of 30 and an angle list; the cluster ends up with 90.
    EXPECT_EQ(p.stepAngle, 90.0);
    EXPECT_EQ(p.cluster->preferCommonEdge, 0);
}

TEST_F(ClusterCalls, MatrixClusterOfOnePart)
{
    add("A", 12, 12);
    NStartCluster("M", 5, 1, 0, 0);
    ASSERT_EQ(NAddMatrixInfo("M", 90.0, 0, 5, 0, 4, "A", 3, 0), 1);
    // The two reports don't stop the call, which returns 1, and the cluster is still stored.
    EXPECT_EQ(numbers(), (std::vector<int>{635, 634}));
    ASSERT_EQ(NEndCluster(), 1);
    const partToBeNested& m = part("M");
    EXPECT_EQ(m.cluster->gridColumns, 3);
    EXPECT_EQ(m.cluster->gridRows, 0);
    EXPECT_EQ(m.fitType, 3);
    EXPECT_TRUE(m.fillByColumns);
    // The part's 12 is carried over and not divided by the three columns.
    EXPECT_EQ(m.minQuantity, 12);
}

TEST_F(ClusterCalls, RefusalsOfElementsAndEnds)
{
    add("A");
    add("H", 4, 4, 2);
    EXPECT_EQ(NAddClusterElement("A", 0, 0, 0, 0), 0); // no open cluster
    NStartCluster("C", 4, 1, 0, 0);
    EXPECT_EQ(NAddClusterElement("H", 0, 0, 0, 0), 0); // a half-count part
    EXPECT_EQ(NAddClusterElement("Z", 0, 0, 0, 0), 0); // not listed: the cluster is dropped
    EXPECT_EQ(NEndCluster(), 0);
    // The half-count part is refused but the cluster stays open; the unlisted part drops it, so
    // the end finds nothing to store.
    EXPECT_EQ(numbers(), (std::vector<int>{644, 641, 631, 649}));
    EXPECT_EQ(errors()[2].text, "Cluster : C. The part Z has not been defined in input partlist.");
    errors().clear();
    // Names are compared without regard to case, so "a" clashes with the listed part A.
    EXPECT_EQ(NStartCluster("a", 4, 1, 0, 0), 0);
    EXPECT_EQ(NStartCluster("E", 4, 1, 0, 0), 1);
    EXPECT_EQ(NEndCluster(), 0);
    EXPECT_EQ(numbers(), (std::vector<int>{614, 649}));
}

TEST_F(ClusterCalls, UserClusterWithoutSettingsIsReportedNotStored)
{
    add("A");
    NStartCluster("C", 4, 1, 0, 0);
    NAddClusterElement("A", 0, 0, 0, 0);
    EXPECT_EQ(NEndCluster(), 0);
    EXPECT_EQ(numbers(), std::vector<int>{645});
    EXPECT_EQ(list().count(), 1);
}

TEST_F(ClusterCalls, ThousandPositionsAtMost)
{
    // The part has 2000 copies, so the position limit is met before the quantity runs out.
    add("A", 2000, 2000);
    NStartCluster("C", 4, 1, 0, 0);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(NAddClusterElement("A", 0, i, 0, 0), 1);
    EXPECT_EQ(NAddClusterElement("A", 0, 0, 0, 0), 0);
    EXPECT_EQ(numbers(), std::vector<int>{628});
}

TEST_F(ClusterCalls, MirrorFlagGoesToTheLastCopyAlsoAfterTheEnd)
{
    add("A", 4, 4);
    NStartCluster("C", 4, 1, 0, 0);
    NAddClusterInfo("C", 90.0, 'Q', -1, 9, 3);
    // One report for each bad value; the defaults checked below take their place.
    EXPECT_EQ(numbers(), (std::vector<int>{620, 621, 622, 630}));
    NAddClusterElement("A", 0, 0, 0, 0);
    NAddClusterElement("A", 0, 1, 0, 0);
    NSetIfMirrorElement("A", 1);
    ASSERT_EQ(NEndCluster(), 1);
    // The cluster has ended, but this call and the next still reach the stored one.
    NSetIfMirrorElement("A", 1);
    NSetClusterUnifiedGeometry(1);
    const partToBeNested& c = part("C");
    EXPECT_EQ(c.grain, grainDirection::none);
    EXPECT_EQ(c.priority, 0);
    EXPECT_EQ(c.fitType, 2);
    const auto& positions = c.cluster->members.find(0)->positions;
    EXPECT_EQ(positions[0].mirror, 0);
    EXPECT_EQ(positions[1].mirror, 1);
    EXPECT_EQ(c.cluster->unifiedGeometry, 1);
    EXPECT_EQ(engine.order.unifiedGeometrySwitch, 1);
    // Ending it again finds its name listed.
    EXPECT_EQ(NEndCluster(), 0);
}

TEST_F(ClusterCalls, CutoffIsCopiedWhenTheClusterStarts)
{
    add("A", 4, 4);
    engine.order.params.ClusterCutoffUtil = 40.0;
    NStartCluster("C", 7, 1, 0, 0);
    // Too late for C, which took 40 at its start.
    engine.order.params.ClusterCutoffUtil = 70.0;
    NAddClusterElement("A", 2, 0, 0, 0);
    NEndCluster();
    EXPECT_EQ(part("C").cluster->cutoffUtil, 40.0);
}

TEST_F(ClusterCalls, StateRules)
{
    NEndNewPartList();
    NStartSetParams();
    errors().clear();
    // In the parameter state some cluster calls answer -1, while adding an element or ending
    // answers 0 and NSetClusterType still works.
    EXPECT_EQ(NStartCluster("C", 4, 1, 0, 0), -1);
    EXPECT_EQ(NAddClusterElement("A", 0, 0, 0, 0), 0);
    std::string journal = journalAfter([] { EXPECT_EQ(NAddClusterInfo("C", 90, 'N', 0, 2, 0), -1); });
    // A call barred by the state leaves no line of its own in the journal.
    EXPECT_EQ(journal.find("NAddClusterInfo"), std::string::npos);
    EXPECT_EQ(NDefineClusterAngleList(0, nullptr), -1);
    EXPECT_EQ(NEndCluster(), 0);
    EXPECT_EQ(NSetClusterType("C", 4), 1);
    EXPECT_EQ(numbers(), (std::vector<int>{21, 21, 21, 626, 645}));
}

} // namespace
