/*
 * Checks the slide that moves one drawing along x or y towards another, first as a plain slide to
 * contact, then as a common-edge search that stops one gap away and records the facing edges.
 * Fixed cases pin down exact distances and signs. Seeded shapes check the answer independently, by
 * moving the first outline and measuring how far it lies from the second. The common-edge tests
 * set the engine's parameters before sliding, because the slide call isn't handed them, and judge
 * the recorded edges through one shared helper.
 */
#include "engine/modules/slide/pairSlide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "engine/base/nestParameters.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "tests/engine/geometry/travel/travelFixtures.h"
#include "tests/engine/placement/commonedge/commonEdgeFixtures.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using commonEdgeTest::drawingOf;
using commonEdgeTest::outlineDistance;
using commonEdgeTest::rectangle;
using engineTest::arc;
using engineTest::line;
using engineTest::lShape;

namespace {

using outline = std::vector<profileEntity>;

// Works on a copy, so one outline can be shifted several times from the same starting position.
outline moved(const outline& o, double dx, double dy)
{
    outline out = o;
    for (profileEntity& e : out) entityMoveGeometry(e, dx, dy);
    return out;
}

class PairSlide : public engineTest::fixture {};

// The engine's parameters for a common-edge search.
nestParameters& commonEdgeParameters(double minimumLength, double resolution)
{
    // This is a reference to the engine's own settings, not a copy, so it has to be filled in
    // before the slide runs. Callers keep the returned reference to read the minimum length back.
    nestParameters& prm = nestParams();
    prm.CommonEdge = 1;
    prm.MinComnEdgeLength = minimumLength;
    prm.Resolution = resolution;
    return prm;
}

// Every recorded pair lies one gap apart and faces over at least the minimum length.
void expectRecordsOneGapApart(const commonEdgeRecList& edges, double gap, double minimum)
{
    // An empty list passes without a single check, so callers make sure there are records first.
    // The moving edge is measured as recorded, with no shift added, which means it must already be
    // stored at its position after the move.
    for (const commonEdgeRec& r : edges.items) {
        double d = 0.0;
        geomSegmentSegmentDistance({r.movingEdge[0], r.movingEdge[1]}, {r.movingEdge[2], r.movingEdge[3]},
                                   {r.fixedEdge[0], r.fixedEdge[1]}, {r.fixedEdge[2], r.fixedEdge[3]}, d);
        EXPECT_NEAR(d, gap, 1e-6);
        double length = 0.0, dir = 0.0;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(geomParallelOverlapLength({r.movingEdge[0], r.movingEdge[1]}, {r.movingEdge[2], r.movingEdge[3]},
                                            {r.fixedEdge[0], r.fixedEdge[1]}, {r.fixedEdge[2], r.fixedEdge[3]}, length,
                                            dir),
                  1);
        EXPECT_GE(length, minimum - 1e-6);
    }
}

// A result of 1 means a stop was found and 0 that nothing is in the way; in the latter case the
// expected distance is 0.
struct slideCase {
    const char* what;
    outline a;
    outline b;
    int axis;
    int result;
    double distance;
};

} // namespace

TEST_F(PairSlide, WorkedCases)
{
    const outline a = rectangle(0, 0, 10, 10);
    // Distances are signed moves of A. With A spanning 0 to 10, a B starting at 13 gives 13 - 10 =
    // 3. A B from -9 to -4 gives -4 - 0 = -4, and one from -8 to -3 along y gives -3.
    const slideCase cases[] = {
        {"B 3 to the right: 3 along x", a, rectangle(13, 2, 5, 5), slideAxisX, 1, 3.0},
        {"nothing in the way along y", a, rectangle(13, 2, 5, 5), slideAxisY, 0, 0.0},
        {"a limit of 4e-7 is exactly 0", a, rectangle(10.0000004, 2, 5, 5), slideAxisX, 1, 0.0},
        {"y extents overlapping by 5e-5 do not stop", a, rectangle(13, 9.99995, 5, 5), slideAxisX, 0, 0.0},
        {"B left: the negative limit", a, rectangle(-9, 2, 5, 5), slideAxisX, 1, -4.0},
        {"B below: the negative limit along y", a, rectangle(2, -8, 5, 5), slideAxisY, 1, -3.0},
        {"an axis code of 3 slides nowhere", a, rectangle(13, 2, 5, 5), 3, 0, 0.0},
    };
    for (const slideCase& c : cases) {
        SCOPED_TRACE(c.what);
        double distance = 0.0;
        EXPECT_EQ(pairSlideDistance(drawingOf({c.a}), drawingOf({c.b}), nullptr, nullptr, c.axis, 0, 0.0, distance,
                                    nullptr, 0),
                  c.result);
        EXPECT_NEAR(distance, c.distance, 1e-9);
        // An expected zero has to be exact: a leftover such as 1e-12 would pass the tolerance
        // above but fail here.
        if (c.distance == 0.0) {
            EXPECT_EQ(distance, 0.0);
        }
    }
}

TEST_F(PairSlide, EqualLimitsEitherWayTakeThePositiveOne)
{
    // A inside B's frame-shaped hole, the same room on both sides along x.
    const nestDrawing a = drawingOf({rectangle(10, 10, 4, 4)});
    // A spans 10 to 14 and the hole 5 to 19, so the room is 19 - 14 = 5 to the right and 10 - 5 =
    // 5 to the left. The tie must give +5, not -5.
    const nestDrawing b = drawingOf({rectangle(0, 0, 24, 24), rectangle(5, 5, 14, 14)});
    double distance = 0.0;
    ASSERT_EQ(pairSlideDistance(a, b, nullptr, nullptr, slideAxisX, 0, 0.0, distance, nullptr, 0), 1);
    EXPECT_NEAR(distance, 5.0, 1e-9);
}

namespace {

// Whether an entity of one outline and an entity of the other end across the slide within 1e-3
// of the 1e-4 by which the slide lets such extents overlap without a stop: there the slide's
// answer turns on that tolerance, not on the geometry.
bool nearOverlapTolerance(const outline& a, const outline& b, int axis)
{
    auto across = [axis](const profileEntity& e, bool high) {
        Dpoint2 lo, hi;
        geomEntityExtents(e, lo, hi);
        const Dpoint2& p = high ? hi : lo;
        return axis == slideAxisX ? p.y : p.x;
    };
    // Both pairings are needed, since either outline may be the upper one. The absolute difference
    // catches a slight overlap and a slight clearance alike: a top at 10 and a bottom at 10.0005
    // count as near.
    for (const profileEntity& ea : a)
        for (const profileEntity& eb : b)
            for (const auto& [top, bottom] :
                 {std::pair{across(ea, true), across(eb, false)}, std::pair{across(eb, true), across(ea, false)}})
                if (std::fabs(top - bottom) <= 1e-4 + 1e-3) return true;
    return false;
}

} // namespace

// Seeded pairs of rectangles, L-shapes and slots side by side: moving the first by the distance
// touches the second, and stopping 1e-4 short leaves them apart. Pairs whose extents across the
// slide meet within 1e-3 of the overlap tolerance are left out.
TEST_F(PairSlide, SeededSlidesTouch)
{
    // The fixed seed makes runs repeatable, but the shapes depend on the order of the draws, so
    // adding or moving one changes all the later cases.
    std::mt19937 random(22);
    std::uniform_real_distribution<double> size(2.0, 12.0), offset(-6.0, 6.0);
    auto shape = [&](int kind, double x, double y) {
        const double w = size(random), h = size(random);
        if (kind == 0) return rectangle(x, y, w, h);
        if (kind == 1) return lShape(x, y, w, h, w / 2.0, h / 2.0);
        return travelTest::slot(x, y, w, h / 4.0);
    };
    int tried = 0;
    for (int seed = 0; seed < 80; ++seed) {
        const int axis = seed % 2 == 0 ? slideAxisX : slideAxisY;
        // The first kind changes with each seed and the second every third, so 9 seeds cover all
        // pairings and 18 cover them on both axes.
        const outline a = shape(seed % 3, 0.0, 0.0);
        outline b = shape((seed / 3) % 3, 0.0, 0.0);
        b = axis == slideAxisX ? moved(b, 25.0, offset(random)) : moved(b, offset(random), 25.0);
        if (nearOverlapTolerance(a, b, axis)) continue;
        double distance = 0.0;
        const int result =
            pairSlideDistance(drawingOf({a}), drawingOf({b}), nullptr, nullptr, axis, 0, 0.0, distance, nullptr, 0);
        // The random offset can carry the shapes past each other, leaving nothing to touch. Such
        // pairs aren't counted, and the final check on tried keeps the test from passing on
        // skipped pairs alone.
        if (result == 0) continue;
        ++tried;
        SCOPED_TRACE(seed);
        auto shifted = [&](double by) { return axis == slideAxisX ? moved(a, by, 0.0) : moved(a, 0.0, by); };
        const double touching = outlineDistance(shifted(distance), b);
        EXPECT_LE(touching, 1e-6);
        // Stepping back means towards the start, so the sign matters: 13 becomes 12.9999, while -4
        // becomes -3.9999.
        const double shortOf = distance > 0.0 ? distance - 1e-4 : distance + 1e-4;
        EXPECT_GT(outlineDistance(shifted(shortOf), b), 0.0);
    }
    EXPECT_GT(tried, 20);
}

TEST_F(PairSlide, CommonEdgeSearchRecordsEdgesOneGapApart)
{
    const nestParameters& prm = commonEdgeParameters(2.0, 1.0);
    const double gap = 0.5;
    struct searchCase {
        const char* what;
        outline b;
        int axis;
        int result;
        double distance;
    };
    const outline a = rectangle(0, 0, 10, 10);
    // Walls 2 to the left of A and 4 to its right, the floor out of reach.
    const outline uShape = {line(-5, -10, 17, -10), line(17, -10, 17, 12), line(17, 12, 14, 12), line(14, 12, 14, -8),
                            line(14, -8, -2, -8),   line(-2, -8, -2, 12),  line(-2, 12, -5, 12), line(-5, 12, -5, -10)};
    // Each expected move is the clearance less the 0.5 gap: 13 - 10 - 0.5 = 2.5 for the square and
    // 12 - 10 - 0.5 = 1.5 for the L. The third shape faces A only from y 9 to 10, a length of 1
    // against the minimum of 2. In the U, moving left would take just 1.5, but 3.5 to the right is
    // expected.
    const searchCase cases[] = {
        {"a square 3 to the right: moved to one gap", rectangle(13, 2, 6, 6), slideAxisX, 1, 2.5},
        {"an L above: moved up to one gap", lShape(1, 12, 8, 8, 4, 4), slideAxisY, 1, 1.5},
        {"facing over less than the minimum", rectangle(13, 9, 6, 6), slideAxisX, 0, 0.0},
        {"inside a U, both walls facing over 10: the sort's order, not the shorter move", uShape, slideAxisX, 1, 3.5},
    };
    for (const searchCase& c : cases) {
        SCOPED_TRACE(c.what);
        double distance = 0.0;
        commonEdgeRecList edges;
        const nestDrawing da = drawingOf({a}), db = drawingOf({c.b});
        // Unlike the plain slide, the search gets both drawings a second time, the flag 1, the gap
        // and a list to fill.
        const int result = pairSlideDistance(da, db, &da, &db, c.axis, 1, gap, distance, &edges, 0);
        if (c.result == 0) {
            EXPECT_TRUE(edges.items.empty());
            continue;
        }
        EXPECT_EQ(result, 1);
        EXPECT_NEAR(distance, c.distance, 1e-9);
        ASSERT_FALSE(edges.items.empty());
        expectRecordsOneGapApart(edges, gap, prm.MinComnEdgeLength);
    }
}

// Seeded rectangles and L-shapes beside each other: where the search moves the first, it keeps at
// least the gap to the second, and every pair it records lies one gap apart over the minimum.
TEST_F(PairSlide, SeededCommonEdgeSearches)
{
    const nestParameters& prm = commonEdgeParameters(1.5, 0.5);
    const double gap = 0.4;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> size(3.0, 10.0), offset(-4.0, 4.0), apart(0.5, 2.5);
    auto shape = [&](int kind) {
        const double w = size(random), h = size(random);
        return kind == 0 ? rectangle(0, 0, w, h) : lShape(0, 0, w, h, w / 2.0, h / 2.0);
    };
    int found = 0;
    for (int seed = 0; seed < 120; ++seed) {
        SCOPED_TRACE(seed);
        const int axis = seed % 2 == 0 ? slideAxisX : slideAxisY;
        // The kind follows the same parity as the axis, so a rectangle is moved along x and an
        // L-shape along y. The second shape changes every two seeds, so four seeds cover all the
        // combinations used.
        const outline a = shape(seed % 2);
        const outline b0 = shape((seed / 2) % 2);
        // Shapes are under 10 long and this offset is at least 10.5, so each pair starts at least
        // 0.5 apart, more than the 0.4 gap.
        const double far = 10.0 + apart(random);
        const outline b = axis == slideAxisX ? moved(b0, far, offset(random)) : moved(b0, offset(random), far);
        double distance = 0.0;
        commonEdgeRecList edges;
        const nestDrawing da = drawingOf({a}), db = drawingOf({b});
        // A case counts only if the search both reports a move and records an edge; the check on
        // found after the loop demands more than 10 of these.
        if (pairSlideDistance(da, db, &da, &db, axis, 1, gap, distance, &edges, 0) != 1 || edges.items.empty())
            continue;
        ++found;
        const outline at = axis == slideAxisX ? moved(a, distance, 0.0) : moved(a, 0.0, distance);
        EXPECT_GE(outlineDistance(at, b), gap - 1e-6);
        expectRecordsOneGapApart(edges, gap, prm.MinComnEdgeLength);
    }
    EXPECT_GT(found, 10);
}
