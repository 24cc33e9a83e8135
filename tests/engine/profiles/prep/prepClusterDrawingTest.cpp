/*
 * Checks three steps of preparing a cluster drawing: merging one drawing into another, renumbering
 * or tagging its profile groups, and recording the cell map and placement of one copy. The merge
 * appends to its first argument and leaves the second alone, so group numbers are the state that
 * has to stay distinct between the two. Failures are seen through the fixture's error callback.
 */
#include "engine/profiles/prep/prepClusterDrawing.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

nestPartProfile square(double x, double y, double size, int group)
{
    nestPartProfile profile = cellMapTest::rectangleProfile(x, y, size, size);
    profile.instanceNo = group;
    return profile;
}

class PrepClusterDrawing : public engineTest::fixture {
protected:
    PrepClusterDrawing() { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(PrepClusterDrawing, MergedCopiesKeepApartByGroup)
{
    // The highest group in the first drawing is 3, so the merged groups are shifted by 4: 0
    // becomes 4 and 1 becomes 5. Without the shift, both drawings' group 0 would run together.
    nestDrawing first(10, 100), second(10, 100);
    first.append(square(0, 0, 2, 0));
    first.append(square(5, 0, 2, 3));
    second.append(square(0, 5, 1, 0));
    second.append(square(2, 5, 1, 1));
    ASSERT_EQ(prepMergeDrawings(first, second), 1);
    ASSERT_EQ(first.count, 4);
    EXPECT_EQ(first.at(2)->instanceNo, 4);
    EXPECT_EQ(first.at(3)->instanceNo, 5);
    // The copies share nothing with the source, which keeps its groups.
    EXPECT_NE(first.at(2)->entities.get(), second.at(0)->entities.get());
    EXPECT_EQ(second.at(1)->instanceNo, 1);
    nestDrawing empty(10, 10);
    // An empty first drawing has no group to keep clear of, so the shift is zero and group 1 stays
    // 1.
    profileListShiftGroups(empty, second);
    EXPECT_EQ(second.at(1)->instanceNo, 1);
    profileListClearGroups(first);
    profileListSetTag(first, 7);
    for (int p = 0; p < first.count; ++p) {
        EXPECT_EQ(first.at(p)->instanceNo, 0);
        EXPECT_EQ(first.at(p)->elementIndex, 7);
    }
}

TEST_F(PrepClusterDrawing, MergeBeyondTheProfileLimitChangesNothing)
{
    nestDrawing target(100, 20000), source(100, 20000);
    // One more profile would make exactly 15000, and that is already refused. The target keeps its
    // 14999 profiles, with no partial merge left behind.
    for (int i = 0; i < 14999; ++i) target.append(square(0, 0, 1, 0));
    source.append(square(0, 0, 1, 0));
    EXPECT_EQ(prepMergeDrawings(target, source), 0);
    EXPECT_EQ(target.count, 14999);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 1107);
}

TEST_F(PrepClusterDrawing, CopyMapRecordStoresThePlacementOfTheCopy)
{
    nestDrawing drawing(10, 10), grown(10, 10);
    drawing.append(square(2, 3, 4, 0));
    grown.append(square(1.5, 2.5, 5, 0));
    partToBeNested part;
    cmapPrepParams params;
    params.resolution = 1.0;
    angularCmap record;
    ASSERT_EQ(prepBuildCopyMapRecord(part, params, 1, 30.0, 0.25, 0.75, drawing, grown, record), 1);
    ASSERT_TRUE(record.cmap);
    EXPECT_EQ(record.cmap->columns, 5);
    // The margin between the drawing and its grown form is 2 - 1.5 = 0.5. The reference point is
    // the negated lower corner of the ungrown drawing, here -3 in y.
    EXPECT_DOUBLE_EQ(record.originX, 0.5);
    EXPECT_DOUBLE_EQ(record.refY, -3.0);
    EXPECT_DOUBLE_EQ(record.boxLength, 4.0);
    EXPECT_DOUBLE_EQ(record.centroidY, 0.75);
    const clusterElement* element = part.cluster->members.find(0);
    ASSERT_TRUE(element);
    // The record was built for copy index 1, so the element ends up with two placements and the
    // values are read from the second.
    ASSERT_EQ(element->positionCount(), 2);
    EXPECT_DOUBLE_EQ(element->positions[1].marginY, 0.5);
    EXPECT_DOUBLE_EQ(element->positions[1].translateX, -2.0);
    EXPECT_DOUBLE_EQ(element->positions[1].angle, 30.0);
    prepFreeCopyMaps(record, nullptr, params);
    EXPECT_FALSE(record.cmap);
}

} // namespace
