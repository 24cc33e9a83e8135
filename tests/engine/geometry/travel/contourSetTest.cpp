/*
 * Checks contour sets: lists of profiles in which the entities, the profiles and the whole set
 * carry bounding boxes. The tests build sets from outlines, then copy, shift, mirror and measure
 * them, and check that the boxes follow the geometry. They also fix which fields a copy carries
 * and who owns the profiles: copies are deep, while appending shares the same profile objects. A
 * separate test judges whether a drawing's first outline nearly fills its box.
 */
#include "engine/geometry/travel/contourSet.h"

#include <gtest/gtest.h>

#include "tests/engine/geometry/travel/travelFixtures.h"

using namespace zorafit;
using travelTest::setOf;
using travelTest::slot;
using travelTest::square;

TEST(ContourSets, BuiltWithBoxesOnEveryLevel)
{
    // The first outline becomes the boundary and the second a hole. The slot's end arcs of radius
    // 2.5 are centred at x = 0 and 10, so it reaches from -2.5 to 12.5.
    const contourSet set = setOf({slot(0, 0, 10, 2.5), square(-1, -1, 2)});
    ASSERT_EQ(set.profileCount(), 2);
    const contourProfile& outer = *set.profiles[0];
    EXPECT_EQ(outer.type, profileBoundary);
    EXPECT_EQ(set.profiles[1]->type, profileHole);
    EXPECT_DOUBLE_EQ(outer.box.xmin, -2.5);
    EXPECT_DOUBLE_EQ(outer.box.xmax, 12.5);
    EXPECT_DOUBLE_EQ(outer.box.ymax, 2.5);
    // The arc's box takes its axis crossing; whole-number boxes round outward.
    const intBox& arcBox = outer.entities[1].box;
    EXPECT_EQ(arcBox.xmin, 10);
    EXPECT_EQ(arcBox.xmax, 13);
    EXPECT_EQ(arcBox.ymin, -3);
    EXPECT_EQ(arcBox.ymax, 3);
    EXPECT_DOUBLE_EQ(set.box.xmin, -2.5);
    EXPECT_DOUBLE_EQ(set.box.ymin, -2.5);
}

TEST(ContourSets, CopyLeavesLeadsOutAndTranslateRecomputesBoxes)
{
    contourSet set = setOf({square(0, 0, 4), square(1, 1, 1), square(2, 2, 1)});
    // The middle profile becomes a lead and is dropped, so index 1 of the copy is the former third
    // square, whose box starts at 2.
    set.profiles[1]->type = profileLeads;
    contourSet copy;
    contourSetCopy(set, copy);
    ASSERT_EQ(copy.profileCount(), 2);
    EXPECT_EQ(copy.profiles[0]->type, profileBoundary);
    EXPECT_DOUBLE_EQ(copy.profiles[1]->box.xmin, 2);
    EXPECT_NE(copy.profiles[0].get(), set.profiles[0].get());

    contourSet moved;
    contourSetTranslateCopy(copy, {0, 0}, {0, 0}, moved);
    EXPECT_DOUBLE_EQ(moved.box.xmax, copy.box.xmax);
    EXPECT_EQ(moved.profiles[0]->entities[1].box.xmax, copy.profiles[0]->entities[1].box.xmax);
    // The shift is the second point minus the first, (2.5, -2). The target already holds a result,
    // which is replaced: the combined set below gets two profiles from it, not four.
    contourSetTranslateCopy(copy, {1, 1}, {3.5, -1}, moved);
    EXPECT_DOUBLE_EQ(moved.box.xmin, 2.5);
    EXPECT_DOUBLE_EQ(moved.box.ymax, 2);
    // The bottom side now starts at 2.5, and its whole-number box rounds that down to 2.
    EXPECT_EQ(moved.profiles[0]->entities[0].box.xmin, 2);
    EXPECT_EQ(moved.profiles[0]->entities[0].box.ymin, -2);
    EXPECT_DOUBLE_EQ(copy.box.xmin, 0); // the source stays

    // Appended profiles are shared; releasing either set leaves the other's profiles alive.
    auto combined = std::make_unique<contourSet>();
    contourSetAppendProfiles(copy, *combined);
    contourSetAppendProfiles(moved, *combined);
    EXPECT_EQ(combined->profileCount(), 4);
    EXPECT_EQ(combined->profiles[0].get(), copy.profiles[0].get());
    combined.reset();
    EXPECT_EQ(copy.profiles[0]->entityCount(), 4);
}

TEST(ContourSets, Mirrors)
{
    // A start s becomes 180 - s, plus 360 when negative: 200 gives -20 and then 340. The centre
    // goes from 2 to 2 * 5 - 2 = 8.
    const struct {
        double start;
        double mirrored;
    } starts[] = {{30, 150}, {200, 340}, {0, 180}, {360, 180}, {180, 0}};
    for (const auto& c : starts) {
        contourSet set = setOf({{engineTest::arc(2, 3, 1, c.start, 40)}});
        contourSetMirror(set, 5, mirrorAboutVertical);
        const profileEntity& e = set.profiles[0]->entities[0].entity;
        EXPECT_DOUBLE_EQ(e.startAngle(), c.mirrored) << c.start;
        EXPECT_EQ(e.sweep(), -40);
        EXPECT_EQ(e.centre().x, 8);
    }
    contourSet set = setOf({square(0, 0.5, 2)});
    contourSetMirror(set, 1, mirrorAboutHorizontal);
    EXPECT_DOUBLE_EQ(set.box.ymin, -0.5);
    EXPECT_DOUBLE_EQ(set.box.ymax, 1.5);
    EXPECT_DOUBLE_EQ(set.profiles[0]->box.ymin, -0.5);
    const intBox& bottom = set.profiles[0]->entities[0].box; // the side at y = 0.5, now at 1.5
    EXPECT_EQ(bottom.ymin, 1);
    EXPECT_EQ(bottom.ymax, 2);
    // An unknown mirror type leaves the set as it was.
    contourSetMirror(set, 1, 7);
    EXPECT_DOUBLE_EQ(set.box.ymin, -0.5);
    EXPECT_EQ(mirrorValueAbout(3, 1, 1), -1);
    EXPECT_EQ(mirrorValueAbout(3, 1, 0), 3);
}

namespace {

std::vector<profileEntity> polygon(const std::vector<Dpoint2>& points)
{
    std::vector<profileEntity> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Dpoint2& a = points[i];
        // The index wraps so that the last point joins back to the first and the outline closes.
        const Dpoint2& b = points[(i + 1) % points.size()];
        out.push_back(engineTest::line(a.x, a.y, b.x, b.y));
    }
    return out;
}

} // namespace

TEST(ContourSets, NearlyRectangularByTheSignedAreaOfTheFirstProfile)
{
    // A 100 x 10 box (area 1000) with a notch cut into its top edge.
    auto notched = [](double width, double depth) {
        // The notch takes width * depth from 1000: 1 x 0.8 leaves 999.2, a ratio of 0.9992, and 4
        // x 5 leaves 980, a ratio of 0.98.
        return polygon({{0, 0},
                        {100, 0},
                        {100, 10},
                        {50 + width, 10},
                        {50 + width, 10 - depth},
                        {50, 10 - depth},
                        {50, 10},
                        {0, 10}});
    };
    struct row {
        const char* what;
        std::vector<profileEntity> outline;
        bool nearly;
    };
    // A ratio of exactly 0.98 is refused. The clockwise rectangle fills its box, but its signed
    // area is negative, so it fails too; an outline must run counter-clockwise to pass.
    const row cases[] = {
        {"a rectangle", polygon({{0, 0}, {100, 0}, {100, 10}, {0, 10}}), true},
        {"0.9992 of its box", notched(1, 0.8), true},
        {"0.98 exactly", notched(4, 5), false},
        {"a right triangle", polygon({{0, 0}, {10, 0}, {0, 10}}), false},
        {"clockwise", polygon({{0, 0}, {0, 10}, {100, 10}, {100, 0}}), false},
    };
    for (const row& c : cases)
        EXPECT_EQ(profileIsNearlyRectangular(travelTest::drawingOf({c.outline})), c.nearly) << c.what;
}

TEST(ContourSets, CopyAllExtentsAndCornerBoxMirror)
{
    contourSet source = setOf({slot(0, 0, 10, 2.5), square(-1, -1, 2)}, contourSetPart, 1);
    source.angle = 90;
    source.halfGap = 0.5;
    source.aux = 3;
    source.profiles[1]->subType = 5;
    source.profiles[1]->profileId = 4;
    contourSet copy;
    contourSetCopyAll(source, copy);
    EXPECT_EQ(copy.tag, 1);
    EXPECT_EQ(copy.kind, contourSetPart);
    EXPECT_EQ(copy.aux, 3);
    EXPECT_EQ(copy.angle, 0); // not carried
    EXPECT_EQ(copy.halfGap, 0);
    ASSERT_EQ(copy.profileCount(), 2);
    EXPECT_EQ(copy.profiles[1]->subType, 5);
    EXPECT_EQ(copy.profiles[1]->profileId, 0);
    EXPECT_NE(copy.profiles[0].get(), source.profiles[0].get()); // deep
    EXPECT_EQ(copy.profiles[0]->entityCount(), 4);

    // Extents come from the entities, the arcs' crossings included, not from the stored boxes.
    copy.profiles[0]->box = {};
    copy.box = {};
    cornerBox extents;
    extents.zmin = 7;
    ASSERT_EQ(contourSetExtents(copy, extents), 1);
    EXPECT_DOUBLE_EQ(extents.xmin, -2.5);
    EXPECT_DOUBLE_EQ(extents.ymin, -2.5);
    // The arcs' end points alone would give an xmax of 10, not 12.5.
    EXPECT_DOUBLE_EQ(extents.xmax, 12.5);
    EXPECT_DOUBLE_EQ(extents.ymax, 2.5);
    EXPECT_EQ(extents.zmin, 7); // untouched
    EXPECT_EQ(contourSetExtents(contourSet{}, extents), 0);

    struct row {
        int type;
        cornerBox expected;
    };
    // Mirrored about 10, y from 2 to 4 becomes 18 to 16, so the low and high ends swap to keep
    // ymin below ymax. Type 7 moves nothing, yet z is still set to 0.
    const row cases[] = {
        {1, {1, 16, 0, 4, 18, 0}},
        {2, {16, 2, 0, 19, 4, 0}},
        {7, {1, 2, 0, 4, 4, 0}},
    };
    for (const row& c : cases) {
        cornerBox b{1, 2, 5, 4, 4, 6};
        cornerBoxMirror(b, 10, c.type);
        EXPECT_EQ(b.xmin, c.expected.xmin) << c.type;
        EXPECT_EQ(b.ymin, c.expected.ymin) << c.type;
        EXPECT_EQ(b.xmax, c.expected.xmax) << c.type;
        EXPECT_EQ(b.ymax, c.expected.ymax) << c.type;
        EXPECT_EQ(b.zmin, 0) << c.type;
        EXPECT_EQ(b.zmax, 0) << c.type;
    }
}
