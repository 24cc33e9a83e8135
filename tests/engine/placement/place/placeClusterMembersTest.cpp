/*
 * Checks how a cluster is split into the copies of its members, where such a copy lies once the
 * cluster is on the sheet, and which parts count as members. The first test expands the elements'
 * positions into copies in the cluster's own frame, by the cluster's kind. The second hands copies
 * of that form to the placement step, which turns and shifts them with the cluster. The third
 * looks parts up by the element names that the shared cluster builder gives out.
 */
#include "engine/placement/place/placeClusterMembers.h"

#include <gtest/gtest.h>

namespace zorafit {
namespace {

clusterElementPosn at(double x, double y, double angle, double marginX = 0.0, double marginY = 0.0, int mirror = 0)
{
    clusterElementPosn p;
    p.x = x;
    p.y = y;
    p.angle = angle;
    p.marginX = marginX;
    p.marginY = marginY;
    p.mirror = mirror;
    return p;
}

// The outer list holds the elements, the inner lists their positions. Element i is named "m" plus
// its index, and the membership test relies on these names.
partClusterInfo clusterOf(int kind, std::vector<std::vector<clusterElementPosn>> elements)
{
    partClusterInfo cluster;
    cluster.kind = kind;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        clusterElement* e = cluster.members.at(static_cast<int>(i));
        nestSetText(e->name, "m" + std::to_string(i));
        e->positions = elements[i];
    }
    cluster.memberCount = static_cast<int>(elements.size());
    return cluster;
}

TEST(ClusterMembers, CopiesInTheClusterFrameByKind)
{
    struct copyCase {
        const char* label;
        partClusterInfo cluster;
        std::vector<clusterMemberCopy> copies;
    };
    // The position (12, 7) is the step between cells, so two columns and two rows give (0, 0),
    // (12, 0), (0, 7), (12, 7), columns running first. The position (3, 1) gives no copy here.
    partClusterInfo grid = clusterOf(clusterKindMatrix, {{at(0, 0, 0), at(3, 1, 180), at(12, 7, 0)}});
    grid.gridColumns = 2;
    grid.gridRows = 2;
    // Element kind 3 puts a pair in each cell: in the second row the first copy is at (0, 7) and
    // its partner at (0 + 3, 7 + 1) = (3, 8), turned 180.
    partClusterInfo pairGrid = grid;
    pairGrid.gridColumns = 1;
    pairGrid.members.at(0)->kind = 3;
    const copyCase cases[] = {
        // A pair takes the two positions of its one element, whatever else the element holds.
        {"pair", clusterOf(7, {{at(0, 0, 0), at(10, 0, 180), at(5, 5, 0)}}), {{0, 0, 0, 0, 0}, {0, 10, 0, 180, 0}}},
        // A user cluster's copies lie at their margins plus their positions, element by element.
        {"user",
         clusterOf(clusterKindUser, {{at(1, 2, 90, 4, 0)}, {at(5, 0, 0, 0, 0, 1), at(0, 6, 270, 1, 1)}}),
         {{0, 5, 2, 90, 0}, {1, 5, 0, 0, 1}, {1, 1, 7, 270, 0}}},
        // A grid steps its cells by the third position, one copy per cell, or two for pairs.
        {"grid", grid, {{0, 0, 0, 0, 0}, {0, 12, 0, 0, 0}, {0, 0, 7, 0, 0}, {0, 12, 7, 0, 0}}},
        {"grid of pairs", pairGrid, {{0, 0, 0, 0, 0}, {0, 3, 1, 180, 0}, {0, 0, 7, 0, 0}, {0, 3, 8, 180, 0}}},
        {"other kind", clusterOf(0, {{at(1, 1, 0)}}), {}},
    };
    for (const copyCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<clusterMemberCopy> copies = clusterMemberCopies(c.cluster);
        // A wrong count must end the test here, as the loop indexes the expected list by the
        // returned copies.
        ASSERT_EQ(copies.size(), c.copies.size());
        for (std::size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i].element, c.copies[i].element) << i;
            EXPECT_DOUBLE_EQ(copies[i].u, c.copies[i].u) << i;
            EXPECT_DOUBLE_EQ(copies[i].v, c.copies[i].v) << i;
            EXPECT_DOUBLE_EQ(copies[i].angle, c.copies[i].angle) << i;
            EXPECT_EQ(copies[i].mirror, c.copies[i].mirror) << i;
        }
    }
}

// Offsets turn about the cluster's position and angles add up within one turn: (10, 5) at 180
// becomes (-10, -5), so the copy lies at (10, 25), and 180 + 270 = 450 comes out as 90.
TEST(ClusterMembers, CopyPlacementTurnsWithTheCluster)
{
    struct placementCase {
        double clusterAngle, u, v, ownAngle;
        double x, y, angle;
    };
    // The cluster at (20, 30) with its reference point 1 right and 2 up of it.
    const placementCase cases[] = {
        {90, 10, 0, 0, 20, 40, 90},    {90, 10, 0, 180, 20, 40, 270}, {0, 10, 5, 0, 30, 35, 0},
        {180, 10, 5, 270, 10, 25, 90}, {270, 0, 4, 180, 24, 30, 90},
    };
    for (const placementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clusterAngle << " " << c.u << "," << c.v << " " << c.ownAngle);
        partPosnOnSheet cluster;
        cluster.angle = c.clusterAngle;
        cluster.x = 20;
        cluster.y = 30;
        // The copy's reference point keeps this offset of (1, 2) unturned at each cluster angle.
        cluster.refX = 21;
        cluster.refY = 32;
        // Set to 2 so that the expected 1 can't simply be the cluster's own count.
        cluster.copyCount = 2;
        const partPosnOnSheet p = clusterMemberPlacement(cluster, {0, c.u, c.v, c.ownAngle, 0});
        EXPECT_NEAR(p.x, c.x, 1e-9);
        EXPECT_NEAR(p.y, c.y, 1e-9);
        EXPECT_NEAR(p.refX - p.x, 1.0, 1e-9);
        EXPECT_NEAR(p.refY - p.y, 2.0, 1e-9);
        EXPECT_NEAR(p.angle, c.angle, 1e-9);
        EXPECT_EQ(p.copyCount, 1);
    }
}

// Names match whatever their case, so "M1" finds m1, while "m2" lies past the two elements.
TEST(ClusterMembers, Membership)
{
    partToBeNested cluster;
    cluster.clusterFlag = 1;
    cluster.cluster = std::make_unique<partClusterInfo>(clusterOf(clusterKindUser, {{at(0, 0, 0)}, {at(0, 0, 0)}}));
    auto part = [](const char* name, int mirror = 0, const char* parent = "", int clusterFlag = 0) {
        partToBeNested p;
        nestSetText(p.type.name, name);
        nestSetText(p.type.parentName, parent);
        p.type.mirrorOption = mirror;
        p.clusterFlag = clusterFlag;
        return p;
    };
    struct memberCase {
        partToBeNested part;
        bool member;
    };
    const memberCase cases[] = {
        {part("m0"), true},
        {part("M1"), true},
        {part("m2"), false},
        {part("twin", 1, "M0"), true},
        // The parent counts only for a mirrored part.
        {part("twin", 0, "m0"), false},
        // A cluster is never a member of another.
        {part("m0", 0, "", 1), false},
    };
    for (const memberCase& c : cases) EXPECT_EQ(nestIsClusterMember(cluster, c.part), c.member) << c.part.nameView();
    // The same part name was accepted above; with the flag cleared it must be refused.
    partToBeNested plain = cluster;
    plain.clusterFlag = 0;
    EXPECT_FALSE(nestIsClusterMember(plain, part("m0")));
}

} // namespace
} // namespace zorafit
