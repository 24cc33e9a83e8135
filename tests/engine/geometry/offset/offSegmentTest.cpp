/*
 * Checks the offset of a single entity, the segment it yields, and the records that hold lists of
 * entities or segments. An offset either keeps the entity's kind or collapses to a point, and a
 * collapsed segment is expected to get a box but no place in a list. The last test follows list
 * ownership through filling, reading, clearing and copying a holder.
 */
#include "engine/geometry/offset/offSegment.h"

#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

TEST(offOffsetEntity, SidesGrowthAndCollapse)
{
    struct row {
        const char* what;
        profileEntity e;
        double d;
        offSide side;
        int result, state;
        double g0, g1, g2; // a line's start and end x, a circle's centre and radius, or the point in the point state
    };
    // Sides follow the direction of travel, so left is the inside of a counter-clockwise curve and
    // the outside of a clockwise arc. Radius 5 moved inward by 7 ends 2 beyond the centre,
    // opposite the arc's middle at 45 degrees, hence the point (-1.414, -1.414). A circle that
    // shrinks away gives result 0 instead of a point.
    const row rows[] = {
        {"line left", line(0, 0, 10, 0), 2, offSide::left, 1, offStateKept, 0, 2, 10},
        {"line right", line(0, 0, 10, 0), 2, offSide::right, 1, offStateKept, 0, -2, 10},
        {"circle outside", circle(0, 0, 5), 1, offSide::right, 1, offStateKept, 0, 0, 6},
        {"circle inside", circle(0, 0, 5), 1, offSide::left, 1, offStateKept, 0, 0, 4},
        {"circle leaving 0.00005", circle(0, 0, 5), 4.99995, offSide::left, 0, offStateKept, 0, 0, 0},
        {"circle shrunk away", circle(0, 0, 5), 5, offSide::left, 0, offStateKept, 0, 0, 0},
        {"ccw arc outward", arc(0, 0, 5, 0, 90), 1, offSide::right, 1, offStateKept, 0, 0, 6},
        {"ccw arc inward", arc(0, 0, 5, 0, 90), 1, offSide::left, 1, offStateKept, 0, 0, 4},
        {"ccw arc to its centre", arc(0, 0, 5, 0, 90), 5.00005, offSide::left, 1, offStatePoint, 0, 0, 0},
        {"ccw arc turned inside out", arc(0, 0, 5, 0, 90), 7, offSide::left, 1, offStatePoint, -std::sqrt(2.0),
         -std::sqrt(2.0), 0},
        {"cw arc grows on the left", arc(0, 0, 5, 90, -90), 1, offSide::left, 1, offStateKept, 0, 0, 6},
        {"cw arc shrinks on the right", arc(0, 0, 5, 90, -90), 1, offSide::right, 1, offStateKept, 0, 0, 4},
    };
    for (const row& r : rows) {
        offSegment s;
        ASSERT_EQ(offOffsetEntity(r.e, r.d, r.side, s), r.result) << r.what;
        // Result 0 means there is no segment to check; the state and numbers in such rows are
        // fillers.
        if (!r.result) continue;
        EXPECT_EQ(s.state, r.state) << r.what;
        EXPECT_EQ(s.origin, offOriginEntity) << r.what;
        if (s.state == offStatePoint) {
            EXPECT_NEAR(s.point.x, r.g0, 1e-9) << r.what;
            EXPECT_NEAR(s.point.y, r.g1, 1e-9) << r.what;
        } else {
            ASSERT_EQ(s.entity.kind, r.e.kind);
            bool line = r.e.kind == entityLine;
            Dpoint2 first = line ? s.entity.lineStart() : s.entity.centre();
            EXPECT_NEAR(first.x, r.g0, 1e-9) << r.what;
            EXPECT_NEAR(first.y, r.g1, 1e-9) << r.what;
            EXPECT_NEAR(line ? s.entity.lineEnd().x : s.entity.radius(), r.g2, 1e-9) << r.what;
            if (r.e.kind == entityArc) {
                EXPECT_EQ(s.entity.startAngle(), r.e.startAngle()) << "angles stay: " << r.what;
            }
        }
    }
}

TEST(offSegmentAppend, PointSegmentsGetAPointBoxAndStayOut)
{
    offSegment s;
    // Radius 5 moved inward by 5 leaves no arc, so s should come back in the point state.
    ASSERT_EQ(offOffsetEntity(arc(0, 0, 5, 0, 90), 5, offSide::left, s), 1);
    offSegmentUpdateBox(s);
    EXPECT_EQ(s.boxMin.x, s.point.x);
    EXPECT_EQ(s.boxMax.y, s.point.y);
    auto list = offSegmentListNew(10, 30);
    offSegmentAppend(s, *list);
    EXPECT_EQ(list->count, 0);
    // s is used again without a reset, so the offset has to replace the point state, or the append
    // would be dropped and the count stay at 0.
    offOffsetEntity(line(0, 0, 1, 0), 1, offSide::left, s);
    offSegmentAppend(s, *list);
    EXPECT_EQ(list->count, 1);
}

// The holder names its list by what it holds, counts and reads that list alone, and releases only
// a list it holds by itself; a copied link record owns lists of its own.
TEST(profileHolder, KindCountReadAndReleaseFollowTheListHeld)
{
    // Entity i runs from x = i to i + 1, so a line's start tells which entry was read.
    auto entities = [](int n) {
        auto list = std::make_unique<profileEntityList>(2, 10);
        for (int i = 0; i < n; ++i) list->append(line(i, 0, i + 1, 0));
        return list;
    };
    auto segments = [](int n) {
        auto list = offSegmentListNew(2, 10);
        for (int i = 0; i < n; ++i) {
            offSegment s;
            s.entity = line(0, i, 1, i);
            list->append(s);
        }
        return list;
    };
    struct row {
        const char* what;
        int entityCount, segmentCount; // -1: no list
        // Kind is 0 for entities alone, 1 for segments alone, and 2 when neither or both are held;
        // current is the count of a list held alone, otherwise 0.
        int kind, current;
        bool entitiesAfterClear, segmentsAfterClear;
    };
    const row rows[] = {
        {"nothing", -1, -1, 2, 0, false, false},
        {"an entity list", 3, -1, 0, 3, false, false},
        {"a segment list", -1, 4, 1, 4, false, false},
        {"both: nothing is released", 3, 4, 2, 0, true, true},
    };
    for (const row& r : rows) {
        profileHolder h;
        if (r.entityCount >= 0) h.setList(entities(r.entityCount));
        if (r.segmentCount >= 0) h.setSingle(segments(r.segmentCount));
        EXPECT_EQ(h.kind(), r.kind) << r.what;
        EXPECT_EQ(h.current(), r.current) << r.what;
        // The sevens mark a target that a failed read has left untouched.
        profileEntity e = line(7, 7, 8, 8);
        EXPECT_EQ(h.entityAt(1, e), r.entityCount > 1) << r.what;
        EXPECT_DOUBLE_EQ(e.lineStart().x, r.entityCount > 1 ? 1.0 : 7.0) << r.what;
        // Past the count the target stays as it was.
        EXPECT_FALSE(h.entityAt(r.entityCount < 0 ? 0 : r.entityCount, e)) << r.what;
        offSegment s;
        // With both lists held the reads still have to succeed, although kind is 2 and current is
        // 0.
        EXPECT_EQ(h.segmentAt(3, s), r.segmentCount > 3) << r.what;
        h.clear();
        EXPECT_EQ(h.getList() != nullptr, r.entitiesAfterClear) << r.what;
        EXPECT_EQ(h.getSingle() != nullptr, r.segmentsAfterClear) << r.what;
    }

    offLinkRecord source;
    source.keep = 1;
    source.tag = 5;
    source.firstEntity = 2;
    source.setList(entities(3));
    offLinkRecord copy;
    // The target starts with a segment list; kind 0 after the copy shows it is gone, since both
    // lists together would give 2.
    copy.setSingle(segments(1));
    offLinkRecordCopy(copy, source);
    EXPECT_EQ(copy.keep, 1);
    EXPECT_EQ(copy.tag, 5);
    EXPECT_EQ(copy.firstEntity, 2);
    EXPECT_EQ(copy.kind(), 0);
    ASSERT_NE(copy.getList(), source.getList());
    // Changing and then clearing the source must not show in the copy, whose first line still
    // starts at 0 and whose count is still 3.
    source.getList()->at(0)->setLineStart({9, 9});
    source.clear();
    profileEntity e;
    ASSERT_TRUE(copy.entityAt(0, e));
    EXPECT_DOUBLE_EQ(e.lineStart().x, 0.0);
    EXPECT_EQ(copy.current(), 3);
    offLinkRecordInit(copy);
    EXPECT_EQ(copy.kind(), 2);
    EXPECT_EQ(copy.keep + copy.tag + copy.firstEntity, 0);

    // A segment stored past the count makes the pages up to it.
    auto list = offSegmentListNew(2, 6);
    offSegment s;
    s.entity = line(0, 0, 3, 0);
    // With two slots to a page, slot 5 lies on the third page, so storing it in the empty list
    // makes 3 pages.
    EXPECT_TRUE(offSegmentListSet(*list, 5, s));
    EXPECT_EQ(list->pagesMade(), 3);
    EXPECT_DOUBLE_EQ(list->at(5)->entity.lineEnd().x, 3.0);
}
