/*
 * Checks which holes come through when a part's drawing is offset, by mode, hole mode and the kind
 * of part. The helpers build a square boundary with two holes that belong to members 0 and 1, run
 * the offset and return the hole areas that come out. An area of 1 means a hole was offset, 4 that
 * it was copied, and a missing entry that it was left out.
 */
#include "engine/profiles/offset/offPartDrawing.h"

#include "tests/engine/geometry/offset/offsetFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using namespace offsetTest;

namespace {

nestPartProfile square(std::int16_t kind, double x0, double y0, double side, int member = 0)
{
    // The corners run counter-clockwise from the lower left one, for holes as well as for
    // boundaries.
    nestPartProfile p =
        engineTest::profile(kind, polygon({{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}}));
    p.memberNo = member;
    return p;
}

// A 10 by 10 boundary with a 2 by 2 hole of member 0 and one of member 1.
nestDrawing twoMemberDrawing()
{
    nestDrawing drawing(100, 15000);
    drawing.append(square(profileBoundary, 0, 0, 10));
    drawing.append(square(profileHole, 1, 1, 2, 0));
    drawing.append(square(profileHole, 6, 6, 2, 1));
    return drawing;
}

// A user cluster of two members; the second member's hole flag as given.
partToBeNested userCluster(int secondHoleFlag)
{
    partToBeNested part;
    part.cluster = std::make_unique<partClusterInfo>();
    part.cluster->kind = clusterKindUser;
    // This is the flag that decides whether the member's holes are grown. Member 0 keeps its
    // default, and its hole is grown in the cases below even when this flag is 0.
    part.cluster->members.at(1)->lastValue = secondHoleFlag;
    part.cluster->memberCount = 2;
    return part;
}

// The hole areas of the output, in order.
std::vector<double> holeAreas(const nestDrawing& out)
{
    std::vector<double> areas;
    for (int i = 0; i < out.count; ++i)
        if (out.at(i)->kind == profileHole) areas.push_back(geomProfileArea(*out.at(i)->entities, 0));
    return areas;
}

std::vector<double> grow(const partToBeNested& part, int holeMode, int mode = offModeGrow)
{
    nestDrawing drawing = twoMemberDrawing();
    nestDrawing out(100, 15000);
    // The two distances differ so that the areas show which one was used: a side of 2 less 0.5 at
    // both ends is 1, while 0.25 would leave 1.5 and an area of 2.25.
    double dOther = 0.5, dMain = 0.25;
    // An ASSERT would not compile here, as it returns without a value. The distances and corners
    // are exact in binary, so the areas can be compared without a tolerance.
    EXPECT_EQ(offOffsetPartDrawing(drawing, dOther, dMain, mode, holeMode, 0, out, part), 1);
    return holeAreas(out);
}

} // namespace

TEST(offOffsetPartDrawing, HoleModeOfAnOrdinaryPart)
{
    partToBeNested plain;
    EXPECT_TRUE(grow(plain, 0).empty()) << "hole mode 0 leaves the holes out when growing";
    EXPECT_EQ(grow(plain, 2), (std::vector<double>{1, 1})) << "hole mode 2 shrinks both holes by dOther";
    plain.drawingOffsetOption = 0;
    EXPECT_TRUE(grow(plain, 1).empty()) << "hole mode 1 follows the part's flag: clear";
    plain.drawingOffsetOption = 1;
    EXPECT_EQ(grow(plain, 1).size(), 2u) << "hole mode 1 follows the part's flag: set";
    nestDrawing drawing = twoMemberDrawing();
    nestDrawing out(100, 15000);
    double dOther = 0.5, dMain = 0.25;
    // Hole mode 3 still returns 1, so success alone does not tell that anything was offset; here
    // even the boundary is missing from the output.
    EXPECT_EQ(offOffsetPartDrawing(drawing, dOther, dMain, offModeGrow, 3, 0, out, plain), 1);
    EXPECT_EQ(out.count, 0) << "another hole mode offsets nothing";
}

TEST(offOffsetPartDrawing, UserClusterGrowsOnlyTheHolesOfMembersWithTheirFlag)
{
    EXPECT_EQ(grow(userCluster(1), 1), (std::vector<double>{1, 1}));
    EXPECT_EQ(grow(userCluster(0), 1), (std::vector<double>{1})) << "the second member's hole is left out";
    EXPECT_EQ(grow(userCluster(0), 2), (std::vector<double>{1})) << "whatever the hole mode, when it is not 0";
    EXPECT_TRUE(grow(userCluster(1), 0).empty());
    EXPECT_EQ(grow(userCluster(0), 0, offModeShrink), (std::vector<double>{4, 4})) << "shrinking copies every hole";
    // A cluster part or one that asks for one geometry takes the ordinary offset.
    partToBeNested flagged = userCluster(0);
    // userCluster(0) would give one hole if treated member by member. Two holes here and in the
    // next two cases show the ordinary offset, which does not look at the member flags.
    flagged.clusterFlag = 1;
    EXPECT_EQ(grow(flagged, 2).size(), 2u);
    partToBeNested unified = userCluster(0);
    unified.cluster->unifiedGeometry = 1;
    EXPECT_EQ(grow(unified, 2).size(), 2u);
    partToBeNested otherKind = userCluster(0);
    otherKind.cluster->kind = clusterKindMatrix;
    EXPECT_EQ(grow(otherKind, 2).size(), 2u);
    // A hole of a member outside the list is not grown.
    partToBeNested part = userCluster(1);
    nestDrawing drawing = twoMemberDrawing();
    // The cluster has two members, numbers 0 and 1, so 7 has no flag to look up. The hole is left
    // out although the second member's flag is set, and the hole of member 0 remains.
    drawing.at(2)->memberNo = 7;
    nestDrawing out(100, 15000);
    double dOther = 0.5, dMain = 0.25;
    offOffsetPartDrawing(drawing, dOther, dMain, offModeGrow, 1, 0, out, part);
    EXPECT_EQ(holeAreas(out).size(), 1u);
}
