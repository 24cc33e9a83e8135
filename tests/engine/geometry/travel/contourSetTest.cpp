#include "engine/geometry/travel/contourSet.h"

#include <gtest/gtest.h>

#include "tests/engine/geometry/travel/travelFixtures.h"

using namespace zorafit;
using travelTest::setOf;
using travelTest::slot;
using travelTest::square;

TEST(ContourSets, BuiltWithBoxesOnEveryLevel)
{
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
    contourSetTranslateCopy(copy, {1, 1}, {3.5, -1}, moved);
    EXPECT_DOUBLE_EQ(moved.box.xmin, 2.5);
    EXPECT_DOUBLE_EQ(moved.box.ymax, 2);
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
    contourSetMirror(set, 1, 7);
    EXPECT_DOUBLE_EQ(set.box.ymin, -0.5);
    EXPECT_EQ(mirrorValueAbout(3, 1, 1), -1);
    EXPECT_EQ(mirrorValueAbout(3, 1, 0), 3);
}
