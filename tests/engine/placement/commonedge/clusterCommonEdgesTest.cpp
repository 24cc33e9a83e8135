// A cluster's own common edges put on the sheet with a placed copy: each line turned and moved by
// its own placement, the ids those of the member copies, and the records a part leaves to others
// skipped.

#include "engine/placement/commonedge/clusterCommonEdges.h"
#include "tests/engine/placement/commonedge/commonEdgeFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zorafit;

class ClusterCommonEdges : public commonEdgeTest::fixture {
protected:
    // The edges on the sheet as (moving id, line, fixed id, line).
    struct edge {
        int moving, fixed;
        double m[4], f[4];
    };
    std::vector<edge> edges()
    {
        std::vector<edge> out;
        int count = 0;
        sheetCommonEdgeCount(count);
        for (int i = 0; i < count; ++i) {
            edge e{};
            sheetCommonEdgeGet(i, e.moving, e.m[0], e.m[1], e.m[2], e.m[3], e.fixed, e.f[0], e.f[1], e.f[2], e.f[3]);
            out.push_back(e);
        }
        return out;
    }
};

// Two plates side by side: the second's left edge against the first's right edge, 0.5 apart.
partToBeNested pairOfPlates(int fitType, int clusterEdgeFlag, double extra)
{
    partToBeNested part;
    part.fitType = fitType;
    part.clusterEdgeFlag = clusterEdgeFlag;
    part.cluster = std::make_unique<partClusterInfo>();
    commonEdgeRec rec;
    rec.movingId = 2; // the member copies, numbered from 1
    rec.fixedId = 1;
    const double moving[4] = {4.5, 0.0, 4.5, 2.0}, fixed[4] = {4.0, 2.0, 4.0, 0.0};
    std::copy(moving, moving + 4, rec.movingEdge);
    std::copy(fixed, fixed + 4, rec.fixedEdge);
    rec.extra = extra;
    part.cluster->commonEdges.items.push_back(rec);
    return part;
}

TEST_F(ClusterCommonEdges, LinesFollowTheirPlacementsAndNameTheMemberCopies)
{
    const partToBeNested part = pairOfPlates(2, 0, 0.0);
    // Both lines at one placement, a quarter turn about the origin then moved to (10, 5).
    ASSERT_EQ(clusterPlaceCommonEdges(10.0, 5.0, 90.0, 10.0, 5.0, 90.0, part, 7), 1);
    // Each line at its own placement.
    ASSERT_EQ(clusterPlaceCommonEdges(0.0, 0.0, 0.0, 20.0, 1.0, 180.0, part, 3), 1);
    const std::vector<edge> e = edges();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].moving, 8);
    EXPECT_EQ(e[0].fixed, 7);
    const double turned[2][4] = {{10.0, 9.5, 8.0, 9.5}, {8.0, 9.0, 10.0, 9.0}};
    const double apart[2][4] = {{4.5, 0.0, 4.5, 2.0}, {16.0, -1.0, 16.0, 1.0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(e[0].m[k], turned[0][k], 1e-12) << k;
        EXPECT_NEAR(e[0].f[k], turned[1][k], 1e-12) << k;
        EXPECT_NEAR(e[1].m[k], apart[0][k], 1e-12) << k;
        EXPECT_NEAR(e[1].f[k], apart[1][k], 1e-12) << k;
    }
    EXPECT_EQ(e[1].moving, 4);
    EXPECT_EQ(e[1].fixed, 3);
    // Edges taken over from a cluster are in the sheet's frame already: the sheet's turn leaves them.
    ASSERT_EQ(sheetCommonEdgesRotate(90.0), 1);
    EXPECT_NEAR(edges()[0].m[1], 9.5, 1e-12);
}

TEST_F(ClusterCommonEdges, RecordsLeftToOthersAreSkipped)
{
    struct row {
        int fitType, clusterEdgeFlag;
        double extra;
        int placed;
    };
    const row rows[] = {
        {2, 0, 0.0, 1}, // a cluster placed as one part
        {1, 1, 0.0, 1}, // the flag acts on fit type 2 only
        {2, 1, 1.0, 1}, // a record marked 1 goes on with the flag
        {2, 1, 0.0, 0}, // others do not
        {3, 0, 1.0, 0}, // a grid part's grid fit records its own
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "fit type " << r.fitType << " flag " << r.clusterEdgeFlag);
        sheetCommonEdgesFree();
        sheetCommonEdgesCreate();
        EXPECT_EQ(clusterPlaceCommonEdges(1.0, 1.0, 0.0, 1.0, 1.0, 0.0,
                                          pairOfPlates(r.fitType, r.clusterEdgeFlag, r.extra), 1),
                  r.placed);
        EXPECT_EQ(static_cast<int>(edges().size()), r.placed);
    }
    // Without a cluster, or with a cluster that keeps no edges, nothing goes on.
    partToBeNested single;
    EXPECT_EQ(clusterPlaceCommonEdges(1.0, 1.0, 0.0, 1.0, 1.0, 0.0, single, 1), 0);
    single.cluster = std::make_unique<partClusterInfo>();
    EXPECT_EQ(clusterPlaceCommonEdges(1.0, 1.0, 0.0, 1.0, 1.0, 0.0, single, 1), 0);
}

} // namespace
