/*
 * Checks lengths, signed areas, centroids and net areas of drawings against values worked out
 * another way. For random polygons, randomStar makes the corners, shoelaceOf measures them
 * directly, and polygon turns the same corners into line entities for the kernel to measure. Areas
 * are positive counterclockwise and negative clockwise. The centroid call takes the area as an
 * argument, so the area is measured first and passed on with its sign.
 */
#include "engine/geometry/primitives/geomMeasure.h"

#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "tests/engine/support/entityBuilders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::entities;
using engineTest::line;

namespace {

// The shoelace formula, written independently of the kernel: signed area and centroid.
struct shoelace {
    double area = 0.0;
    double cx = 0.0;
    double cy = 0.0;
};

// Sums the cross products of neighbouring corners, positive for counterclockwise order. The
// polygon closes itself, so the first corner must not be repeated at the end. An area of zero, as
// with no points, would divide zero by zero and leave no usable centroid.
shoelace shoelaceOf(const std::vector<Dpoint2>& pts)
{
    shoelace s;
    double a = 0, x = 0, y = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Dpoint2& p = pts[i];
        const Dpoint2& q = pts[(i + 1) % pts.size()];
        double cross = p.x * q.y - q.x * p.y;
        a += cross;
        x += (p.x + q.x) * cross;
        y += (p.y + q.y) * cross;
    }
    s.area = a / 2.0;
    // The centroid sum is divided by six times the area, and a is twice the area, hence 3a. For
    // clockwise corners both sums change sign, so the centroid stays the same.
    s.cx = x / (3.0 * a);
    s.cy = y / (3.0 * a);
    return s;
}

std::unique_ptr<profileEntityList> polygon(const std::vector<Dpoint2>& pts)
{
    auto list = entities({});
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Dpoint2& p = pts[i];
        // The modulo joins the last corner back to the first, which gives a closed profile with
        // one line per corner.
        const Dpoint2& q = pts[(i + 1) % pts.size()];
        list->append(line(p.x, p.y, q.x, q.y));
    }
    return list;
}

// A star-shaped polygon around (cx, cy): random radii at increasing angles, so it never crosses itself.
std::vector<Dpoint2> randomStar(std::mt19937& random, double cx, double cy)
{
    std::uniform_real_distribution<double> radius(0.5, 5.0);
    // This gives 3 to 22 corners. Even with 3 the angle step is 120 degrees, below half a turn, so
    // the centre stays inside.
    int n = 3 + static_cast<int>(random() % 20);
    std::vector<Dpoint2> pts;
    for (int i = 0; i < n; ++i) {
        double t = 2.0 * geomPi * (i + 0.3) / n;
        double r = radius(random);
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
    return pts;
}

} // namespace

TEST(geomProfileArea, SquareInBothDirections)
{
    auto ccw = entities({line(0, 0, 2, 0), line(2, 0, 2, 2), line(2, 2, 0, 2), line(0, 2, 0, 0)});
    auto cw = entities({line(0, 0, 0, 2), line(0, 2, 2, 2), line(2, 2, 2, 0), line(2, 0, 0, 0)});
    EXPECT_DOUBLE_EQ(geomProfileArea(*ccw, 0), 4.0);
    EXPECT_DOUBLE_EQ(geomProfileArea(*cw, 0), -4.0);
    EXPECT_DOUBLE_EQ(geomProfileArea(*cw, 1), 4.0);
    // The sign is kept for a flag of 2, so the flag is not a plain true or false.
    EXPECT_DOUBLE_EQ(geomProfileArea(*cw, 2), -4.0) << "only the flag value 1 takes the magnitude";
    EXPECT_DOUBLE_EQ(geomProfileLength(*ccw), 8.0);
    EXPECT_EQ(geomProfileArea(*entities({}), 1), 0.0);
}

TEST(geomProfileArea, MatchesTheShoelaceFormulaOnRandomPolygons)
{
    // The fixed seed repeats the same polygons on each run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(20261216);
    for (int trial = 0; trial < 200; ++trial) {
        // The centres lie off the origin, with y from 10 to 14, so the large terms measured from
        // the axes have to cancel out properly.
        std::vector<Dpoint2> pts = randomStar(random, (trial % 7) - 3.0, (trial % 5) + 10.0);
        // Odd trials run clockwise, so negative areas and their centroids are covered too.
        if (trial % 2) std::reverse(pts.begin(), pts.end());
        shoelace expected = shoelaceOf(pts);
        auto list = polygon(pts);
        double area = geomProfileArea(*list, 0);
        EXPECT_NEAR(area, expected.area, 1e-9 * std::fabs(expected.area)) << trial;
        double cx = 0, cy = 0;
        geomProfileCentroid(*list, area, cx, cy);
        EXPECT_NEAR(cx, expected.cx, 1e-9) << trial;
        EXPECT_NEAR(cy, expected.cy, 1e-9) << trial;
    }
}

TEST(geomProfileArea, ArcsAgreeWithAFinePolygon)
{
    // A slot: two half circles of radius 1.5 joined by lines, centres (0, 4) and (6, 4), with an
    // arc crossing 0 degrees and one running clockwise in the reversed copy.
    auto slot =
        entities({line(0, 2.5, 6, 2.5), arc(6, 4, 1.5, 270, 180), line(6, 5.5, 0, 5.5), arc(0, 4, 1.5, 90, 180)});
    std::vector<Dpoint2> pts;
    const int n = 20000;
    // Both ends of each half circle are included, so the straight sides arise from joining one run
    // of points to the next and the last back to the first.
    for (int i = 0; i <= n; ++i)
        pts.push_back(
            {6 + 1.5 * std::cos(geomPi * (1.5 + double(i) / n)), 4 + 1.5 * std::sin(geomPi * (1.5 + double(i) / n))});
    for (int i = 0; i <= n; ++i)
        pts.push_back(
            {1.5 * std::cos(geomPi * (0.5 + double(i) / n)), 4 + 1.5 * std::sin(geomPi * (0.5 + double(i) / n))});
    shoelace expected = shoelaceOf(pts);
    double area = geomProfileArea(*slot, 0);
    // The middle is 6 long and 3 high, and the two halves make one circle of radius 1.5: 18 +
    // 7.0686 = 25.0686. This exact value gets a tight tolerance; the polygon cuts slightly inside
    // the arcs, so it gets a looser one.
    EXPECT_NEAR(area, 6 * 3 + geomPi * 1.5 * 1.5, 1e-12);
    EXPECT_NEAR(area, expected.area, 1e-6);
    double cx = 0, cy = 0;
    geomProfileCentroid(*slot, area, cx, cy);
    EXPECT_NEAR(cx, expected.cx, 1e-6);
    EXPECT_NEAR(cy, expected.cy, 1e-6);

    auto reversed =
        entities({arc(0, 4, 1.5, 270, -180), line(0, 5.5, 6, 5.5), arc(6, 4, 1.5, 90, -180), line(6, 2.5, 0, 2.5)});
    double back = geomProfileArea(*reversed, 0);
    EXPECT_NEAR(back, -area, 1e-12);
    geomProfileCentroid(*reversed, back, cx, cy);
    EXPECT_NEAR(cx, expected.cx, 1e-6);
    EXPECT_NEAR(cy, expected.cy, 1e-6);
}

TEST(geomProfileCentroid, HalfDiscCircleAndDegenerateArea)
{
    for (bool ccw : {true, false}) {
        auto half = ccw ? entities({arc(3, 2, 2, 0, 180), line(1, 2, 5, 2)})
                        : entities({line(5, 2, 1, 2), arc(3, 2, 2, 180, -180)});
        double area = geomProfileArea(*half, 0);
        EXPECT_NEAR(std::fabs(area), 2 * geomPi, 1e-12);
        double cx = 0, cy = 0;
        geomProfileCentroid(*half, area, cx, cy);
        EXPECT_NEAR(cx, 3.0, 1e-12);
        // The centroid of a half disc lies 4r / (3 pi) above its flat side, here 8 / (3 pi) or
        // about 0.849 above y = 2. The clockwise form has a negative area but must give the same
        // point.
        EXPECT_NEAR(cy, 2.0 + 8.0 / (3.0 * geomPi), 1e-12) << (ccw ? "ccw" : "cw");
    }
    auto disc = entities({circle(1, 2, 1)});
    EXPECT_DOUBLE_EQ(geomProfileArea(*disc, 0), geomPi);
    EXPECT_DOUBLE_EQ(geomProfileLength(*disc), 2 * geomPi);
    double cx = 0, cy = 0;
    geomProfileCentroid(*disc, geomPi, cx, cy);
    EXPECT_EQ(cx, 1.0);
    EXPECT_EQ(cy, 2.0);
    auto square = entities({line(0, 0, 2, 0), line(2, 0, 2, 2), line(2, 2, 0, 2), line(0, 2, 0, 0)});
    // The area passed in is deliberately tiny instead of the true 4. The centroid is then set to
    // (0, 0) and not computed by division; the real centre would be (1, 1).
    geomProfileCentroid(*square, 1e-7, cx, cy);
    EXPECT_EQ(cx, 0.0);
    EXPECT_EQ(cy, 0.0);
}

TEST(geomEntityArea, TermsByKind)
{
    // This equals the strip between the line and the x axis: width 2 times mean height (1 + 3) / 2
    // = 2.
    EXPECT_DOUBLE_EQ(geomLineEntityArea(line(0, 1, 2, 3)), 4.0);
    // Starts of 300 and -60 degrees are the same direction, so the area term must not depend on
    // which is used.
    EXPECT_NEAR(geomArcEntityArea(arc(1, 5, 2, 300, 120)), geomArcEntityArea(arc(1, 5, 2, -60, 120)), 1e-12);
    EXPECT_DOUBLE_EQ(geomEntityArea(circle(9, 9, 2)), 4 * geomPi);
    profileEntity none;
    EXPECT_EQ(geomEntityArea(none), 0.0);
    EXPECT_EQ(geomEntityLength(none), 0.0);
    // Length ignores the sense of the sweep: a quarter turn at radius 2 is pi either way.
    EXPECT_NEAR(geomEntityLength(arc(0, 0, 2, 90, -90)), geomPi, 1e-12);
    EXPECT_DOUBLE_EQ(geomEntityLength(line(0, 0, 3, 4)), 5.0);
    // For a disc of radius 2 about its own centre, pi r^4 / 2 is 8 pi.
    EXPECT_NEAR(geomProfileSecondMomentRatio(*entities({circle(0, 0, 2)}), 0, 0, 2), 8 * geomPi, 1e-12);
}

// Arcs' areas are kept by their five values once measured: thousands of arcs differing in one value
// alone, more than the areas kept, meet in the table, and each has its own area in any order.
TEST(geomArcEntityArea, IsTheArcsOwnWhateverWasMeasuredBefore)
{
    // These two arcs differ only in the sign of a zero sweep, values that compare equal but have
    // different bits.
    std::vector<profileEntity> arcs = {arc(0, 0, 0, 0, 0), arc(0, 0, 0, 0, -0.0)};
    for (int i = 0; i < 1200; ++i) {
        const double v = 0.25 + i * 0.0137;
        for (const profileEntity& a : {arc(v, 1, 2, 30, 120), arc(1, v, 2, 30, 120), arc(1, 1, v, 30, 120),
                                       arc(1, 1, 2, v * 7, 120), arc(1, 1, 2, 30, v * 7)})
            arcs.push_back(a);
    }
    std::vector<double> first;
    for (const profileEntity& a : arcs) first.push_back(geomArcEntityArea(a));
    EXPECT_EQ(first[0], 0.0);
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t k = 0; k < arcs.size(); ++k) {
            // The first pass runs backwards, the second jumps by 7919. That prime is larger than
            // the 6002 arcs and so shares no factor with their number, which means each arc is
            // still visited once per pass.
            const std::size_t i = pass == 0 ? arcs.size() - 1 - k : (k * 7919) % arcs.size();
            // Comparing bits catches a difference in the last digit, and a zero of the other sign,
            // which a plain comparison would let through.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(geomArcEntityArea(arcs[i])), std::bit_cast<std::uint64_t>(first[i]))
                << i;
        }
    }
}

TEST(dwgDrawingNetArea, BoundariesLessHolesWithoutLeadsAndPunches)
{
    nestDrawing drawing(100, 15000);
    drawing.append(engineTest::profile(profileBoundary, polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})));
    drawing.append(engineTest::profile(profileHole, polygon({{1, 1}, {6, 1}, {6, 7}, {1, 7}})));
    int index = -1;
    double largest = 0, net = 0;
    dwgDrawingNetArea(drawing, index, largest, net);
    // The boundary of 100 less the 5 by 6 hole leaves 70.
    EXPECT_DOUBLE_EQ(net, 70.0);
    EXPECT_DOUBLE_EQ(largest, 100.0);
    EXPECT_EQ(index, 0);

    drawing.append(engineTest::profile(profileLeads, polygon({{-50, -50}, {50, -50}, {50, 50}})));
    // Profiles 3 and 4 are boundaries of 900 with sub-kinds 1 and 5. dwgDrawingNetArea passes over
    // both, so its three results stay as they were.
    drawing.append(engineTest::profile(profileBoundary, polygon({{0, 0}, {30, 0}, {30, 30}, {0, 30}}), 1));
    drawing.append(engineTest::profile(profileBoundary, polygon({{0, 0}, {30, 0}, {30, 30}, {0, 30}}), 5));
    dwgDrawingNetArea(drawing, index, largest, net);
    EXPECT_DOUBLE_EQ(net, 70.0);
    EXPECT_DOUBLE_EQ(largest, 100.0);
    EXPECT_EQ(index, 0);

    double boundaries = 0;
    dwgDrawingBoundaryAndNetArea(drawing, index, boundaries, net);
    EXPECT_DOUBLE_EQ(boundaries, 100.0 + 900.0 + 900.0) << "this sum does not skip punch profiles";
    // All three boundaries count here, 1900 in total, less the hole of 30.
    EXPECT_DOUBLE_EQ(net, 70.0 + 1800.0);
    EXPECT_EQ(index, 3) << "a tie keeps the earlier profile";

    double result = 0;
    dwgLargestBoundaryNetArea(drawing, index, largest, result);
    EXPECT_DOUBLE_EQ(largest, 900.0);
    EXPECT_EQ(index, 4) << "sub-kind 5 is counted here, and a later equal profile takes the place";
    // This is the largest boundary alone less the hole, 900 - 30, without the other boundaries.
    EXPECT_DOUBLE_EQ(result, 870.0);
}
