// Boxes of entities and drawings, and how boxes lie to each other.

#include "engine/geometry/geomExtents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::line;

namespace {

TEST(GeomEntityExtents, ArcsReachTheAxisPointsTheyPass)
{
    // An arc's box depends on the axis points within its sweep, not just on its ends. The sweep of
    // 180 from 45 ends at 225 and passes 90 and 180, so maxY is 1 and minX is -1, while the other
    // two sides come from the ends.
    struct arcCase {
        double start, sweep;
        geomExtentBox box;
    } cases[] = {{0, 90, {0, 0, 1, 1}},
                 {90, -90, {0, 0, 1, 1}},
                 {45, 180, {-1, std::sin(-3.141592653589793 / 4), std::cos(3.141592653589793 / 4), 1}}};
    for (const arcCase& c : cases) {
        geomExtentBox b;
        geomEntityExtents(arc(0, 0, 1, c.start, c.sweep), b);
        EXPECT_NEAR(b.minX, c.box.minX, 1e-12) << c.start;
        EXPECT_NEAR(b.minY, c.box.minY, 1e-12) << c.start;
        EXPECT_NEAR(b.maxX, c.box.maxX, 1e-12) << c.start;
        EXPECT_NEAR(b.maxY, c.box.maxY, 1e-12) << c.start;
    }
}

TEST(GeomBoxContainment, StrictInsideSharedSidesAndSlack)
{
    const geomExtentBox outer{0, 0, 10, 10};
    EXPECT_EQ(geomBoxContainment(outer, geomExtentBox{1, 1, 9, 9}), boxSecondInside);
    // The two directions differ: a first box may share a side and still be inside, but a second
    // box that shares one only overlaps. Equal boxes therefore answer as first inside.
    EXPECT_EQ(geomBoxContainment(geomExtentBox{0, 1, 9, 9}, outer), boxFirstInside);
    EXPECT_EQ(geomBoxContainment(outer, geomExtentBox{0, 1, 9, 9}), boxOverlapping);
    EXPECT_EQ(geomBoxContainment(outer, outer), boxFirstInside);
    EXPECT_EQ(geomBoxesOverlap(outer, geomExtentBox{10 + 1.5e-5, 0, 12, 1}), 0);
    EXPECT_EQ(geomBoxesOverlap(outer, geomExtentBox{10 + 0.5e-5, 0, 12, 1}), 1);
    EXPECT_EQ(geomBoxesOverlapFine(outer, geomExtentBox{10 + 5e-6, 0, 12, 1}), 0);
}

TEST(DwgDrawingExtents, RunningUnionTakesValuesWithinTheSlack)
{
    nestDrawing d(10, 10);
    for (double x : {0.0, 0.00005, 0.0001}) {
        nestPartProfile p;
        p.entities = engineTest::entities({line(x, 0, 5, 5)});
        d.append(std::move(p));
    }
    geomExtentBox box;
    geomExtentBoxList boxes(10, 10);
    dwgDrawingExtents(d, box, &boxes);
    EXPECT_EQ(box.minX, 0.0001);
    EXPECT_EQ(boxes.count, 3);
    EXPECT_EQ(boxes.at(1)->minX, 0.00005);
}

} // namespace
