// Boxes of entities and drawings, and how boxes lie to each other.

#include "engine/geometry/primitives/geomExtents.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::line;

namespace {

TEST(GeomEntityExtents, ArcsReachTheAxisPointsTheyPass)
{
    struct arcCase {
        double start, sweep;
        geomBox box;
    } cases[] = {{0, 90, {0, 0, 1, 1}},
                 {90, -90, {0, 0, 1, 1}},
                 {45, 180, {-1, std::sin(-3.141592653589793 / 4), std::cos(3.141592653589793 / 4), 1}}};
    // The first two cases are one quarter arc drawn either way, so the sign of the sweep must not
    // change the box. The third runs from 45 to 225 degrees: it passes 90 and 180, giving y = 1
    // and x = -1, while its other two sides come from its ends.
    for (const arcCase& c : cases) {
        Dpoint2 lo, hi;
        geomEntityExtents(arc(0, 0, 1, c.start, c.sweep), lo, hi);
        const geomBox b{lo.x, lo.y, hi.x, hi.y};
        EXPECT_NEAR(b.xmin, c.box.xmin, 1e-12) << c.start;
        EXPECT_NEAR(b.ymin, c.box.ymin, 1e-12) << c.start;
        EXPECT_NEAR(b.xmax, c.box.xmax, 1e-12) << c.start;
        EXPECT_NEAR(b.ymax, c.box.ymax, 1e-12) << c.start;
    }
}

TEST(GeomBoxContainment, StrictInsideSharedSidesAndSlack)
{
    const geomBox outer{0, 0, 10, 10};
    EXPECT_EQ(geomBoxContainment(outer, geomBox{1, 1, 9, 9}), boxSecondInside);
    // The shared side x = 0 does not stop the first box from being inside the second, but with the
    // boxes exchanged the answer is boxOverlapping. The order of the arguments matters, and equal
    // boxes give boxFirstInside.
    EXPECT_EQ(geomBoxContainment(geomBox{0, 1, 9, 9}, outer), boxFirstInside);
    EXPECT_EQ(geomBoxContainment(outer, geomBox{0, 1, 9, 9}), boxOverlapping);
    EXPECT_EQ(geomBoxContainment(outer, outer), boxFirstInside);
    EXPECT_EQ(geomBoxesOverlap(outer, geomBox{10 + 1.5e-5, 0, 12, 1}), 0);
    EXPECT_EQ(geomBoxesOverlap(outer, geomBox{10 + 0.5e-5, 0, 12, 1}), 1);
    // The same 5e-6 gap that geomBoxesOverlap accepts is too wide for the fine test.
    EXPECT_EQ(geomBoxesOverlapFine(outer, geomBox{10 + 5e-6, 0, 12, 1}), 0);
}

TEST(DwgDrawingExtents, RunningUnionTakesValuesWithinTheSlack)
{
    nestDrawing d(10, 10);
    for (double x : {0.0, 0.00005, 0.0001}) {
        nestPartProfile p;
        p.entities = engineTest::entities({line(x, 0, 5, 5)});
        d.append(std::move(p));
    }
    geomBox box;
    geomBoxList boxes(10, 10);
    dwgDrawingExtents(d, box, &boxes);
    // Each xmin is 5e-5 above the one before, within the slack, so it replaces the running value:
    // 0, then 0.00005, then 0.0001. The union can creep past the true minimum, while the list
    // keeps each profile's own box.
    EXPECT_EQ(box.xmin, 0.0001);
    EXPECT_EQ(boxes.count, 3);
    EXPECT_EQ(boxes.at(1)->xmin, 0.00005);
}

} // namespace
