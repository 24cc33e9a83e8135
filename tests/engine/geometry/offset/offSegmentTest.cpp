#include "engine/geometry/offset/offSegment.h"

#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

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
    ASSERT_EQ(offOffsetEntity(arc(0, 0, 5, 0, 90), 5, offSide::left, s), 1);
    offSegmentUpdateBox(s);
    EXPECT_EQ(s.boxMin.x, s.point.x);
    EXPECT_EQ(s.boxMax.y, s.point.y);
    auto list = offSegmentListNew(10, 30);
    offSegmentAppend(s, *list);
    EXPECT_EQ(list->count, 0);
    offOffsetEntity(line(0, 0, 1, 0), 1, offSide::left, s);
    offSegmentAppend(s, *list);
    EXPECT_EQ(list->count, 1);
}
