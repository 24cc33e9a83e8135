#include "engine/geometry/contour/contourContain.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

namespace {

// A point, the contour it is tested against and the answer with its code.
struct pointCase {
    const char* name;
    const contourList* contour;
    Dpoint2 p;
    int inside;
    int code;
};

} // namespace

TEST(contourPointInside, SquareCircleAndTheShiftedRay)
{
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    contourList clockwise = contourTest::polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    contourList round;
    round.appendCopy(circle(0, 0, 2));
    const pointCase cases[] = {
        {"middle", &square, {0.5, 0.5}, 1, contourInsideByRay},
        {"right of it", &square, {2, 0.5}, 0, contourInsideByRay},
        {"a vertex", &square, {0, 0}, 1, contourInsideVertex},
        {"on the bottom", &square, {0.5, 0}, 1, contourInsideOnEntity},
        {"on the top within 1e-6", &square, {0.5, 1.0000005}, 1, contourInsideOnEntity},
        {"level with the top edge", &square, {-0.5, 1}, 0, contourInsideByRay},
        {"level with the bottom edge", &square, {-0.5, 0}, 0, contourInsideByRay},
        {"clockwise middle", &clockwise, {0.5, 0.5}, 1, contourInsideByRay},
        {"inside the circle", &round, {1, 0}, 1, contourInsideCircle},
        {"on the circle", &round, {2, 0}, 1, contourInsideOnEntity},
        {"outside the circle", &round, {3, 0}, 0, contourInsideByRay},
    };
    for (const pointCase& c : cases) {
        int code = -1;
        EXPECT_EQ(contourPointInside(c.p, *c.contour, code) != 0, c.inside != 0) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(contourInsideTest, PointsAtTheReachOfEachSidesTests)
{
    // Each point lies where a side's test takes it but just outside the side's own box (or past a
    // circle that decides alone), so a test that passes over the sides a point cannot meet must
    // still reach these.
    // A side rising 2e-6 over 10 holds points well beyond its end along x.
    contourList flat = contourTest::polygon({{0, 0}, {10, 2e-6}, {5, 5}});
    // An arc of radius 1e5 over a hundredth of a degree each side of its top, closed by its chord.
    const double r = 1e5, endAngle = 89.99, pastEnd = (endAngle - 5e-5) * std::numbers::pi / 180.0;
    contourList crown;
    crown.appendCopy(arc(0, 0, r, endAngle, 0.02));
    crown.appendCopy(
        line(r * std::cos(90.01 * std::numbers::pi / 180.0), r * std::sin(90.01 * std::numbers::pi / 180.0),
             r * std::cos(endAngle * std::numbers::pi / 180.0), r * std::sin(endAngle * std::numbers::pi / 180.0)));
    // A circle first, then a square that only the vertex test sees.
    contourList circleFirst;
    circleFirst.appendCopy(circle(0, 0, 5));
    const contourList square = contourTest::rectangle(20, -1, 30, 1);
    for (const contourNode* n = square.head(); n; n = n->next()) circleFirst.appendCopy(*n->entity());
    // A side that is not a number beside a square.
    contourList withNaN = contourTest::rectangle(0, 0, 10, 10);
    withNaN.appendCopy(line(std::nan(""), 0, 20, 20));
    // A half disc, with a point over its top off the circle by half the arcs' radius slack.
    contourList dome;
    dome.appendCopy(line(-1, 0, 1, 0));
    dome.appendCopy(arc(0, 0, 1, 0, 180));
    const double huge = 1e300;
    const pointCase cases[] = {
        {"over an arc within its radius slack", &dome, {0, 1 + 5e-6}, 1, contourInsideOnEntity},
        {"over an arc past its radius slack", &dome, {0, 1 + 2e-5}, 0, contourInsideByRay},
        {"on a flat side 4 past its end", &flat, {14, 2e-6}, 1, contourInsideOnEntity},
        {"under a flat side", &flat, {5, 1e-3}, 1, contourInsideByRay},
        {"on an arc past its end", &crown, {r * std::cos(pastEnd), r * std::sin(pastEnd)}, 1, contourInsideOnEntity},
        {"below the crown", &crown, {0, r - 1}, 0, contourInsideByRay},
        {"inside the crown", &crown, {0, r - 1e-3}, 1, contourInsideByRay},
        {"inside the first circle", &circleFirst, {3, 0}, 1, contourInsideCircle},
        {"on the square after the circle", &circleFirst, {25, 1}, 0, contourInsideByRay},
        {"a vertex after the circle", &circleFirst, {20, -1}, 1, contourInsideVertex},
        {"inside beside a side not a number", &withNaN, {5, 5}, 1, contourInsideByRay},
        {"far outside beside a side not a number", &withNaN, {5, 1e7}, 0, contourInsideByRay},
        {"a point far away", &flat, {huge, 0}, 0, contourInsideByRay},
        {"a point not a number", &flat, {std::nan(""), 1}, 0, contourInsideByRay},
    };
    for (const pointCase& c : cases) {
        const contourInsideTest test(*c.contour);
        int code = -1;
        EXPECT_EQ(test.pointInside(c.p, code) != 0, c.inside != 0) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(contourInsideTest, TheReachHoldsEveryPointTheSidesTake)
{
    // A point is tested on a side only where the side's reach holds it: the reach must hold the
    // points the on-entity tests take beyond the sides' own boxes.
    contourList flat = contourTest::polygon({{0, 0}, {10, 2e-6}, {5, 5}});
    const double r = 1e5, pastEnd = (89.99 - 5e-5) * std::numbers::pi / 180.0;
    contourList crown;
    crown.appendCopy(arc(0, 0, r, 89.99, 0.02));
    crown.appendCopy(line(0, r - 1, 1, r - 1));
    contourList round;
    round.appendCopy(circle(0, 0, 5));
    struct reachCase {
        const char* name;
        const contourList* contour;
        Dpoint2 p;
    };
    const reachCase cases[] = {
        {"a flat side 4 past its end", &flat, {14, 2e-6}},
        {"an arc past its end", &crown, {r * std::cos(pastEnd), r * std::sin(pastEnd)}},
        {"a circle's leftmost point within its tolerance", &round, {-5 - 5e-7, 0}},
    };
    for (const reachCase& c : cases) {
        const profileEntity& e = *c.contour->head()->entity();
        ASSERT_TRUE(contourPointOnEntity(e, c.p)) << c.name;
        const contourInsideTest test(*c.contour);
        const geomBox& reach = test.reach();
        EXPECT_TRUE(c.p.x > reach.xmin && c.p.x < reach.xmax && c.p.y > reach.ymin && c.p.y < reach.ymax) << c.name;
    }
    // A side not a number or too large reaches everywhere.
    for (double bad : {std::nan(""), 1e300}) {
        contourList square = contourTest::rectangle(0, 0, 10, 10);
        square.appendCopy(line(bad, 0, 20, 20));
        const contourInsideTest test(square);
        const geomBox& reach = test.reach();
        EXPECT_TRUE(std::isinf(reach.xmin) && std::isinf(reach.ymin) && std::isinf(reach.xmax) &&
                    std::isinf(reach.ymax))
            << bad;
    }
}

TEST(contourPointInside, RayTangentToAnArcTopKeepsTheParity)
{
    // A half disc over the x axis: the ray from (-2, 1) runs along its top.
    contourList dome;
    dome.appendCopy(line(-1, 0, 1, 0));
    dome.appendCopy(arc(0, 0, 1, 0, 180));
    int code = 0;
    EXPECT_EQ(contourPointInside({-2, 1}, dome, code), 0);
    EXPECT_EQ(contourPointInside({0, 0.5}, dome, code), 1);
    EXPECT_EQ(contourPointInside({-2, 0.5}, dome, code), 0) << "the ray crosses the arc twice";
    // The same dome lifted, with a point level with the top inside a surrounding box.
    contourList box = contourTest::rectangle(-3, -3, 3, 3);
    EXPECT_EQ(contourPointInside({-2, 1}, box, code), 1);
}

TEST(contourPointInside, ACrossingNextToAVertexOfTwoArcsCountsOnce)
{
    // The floor of the contour is two arcs of one circle meeting at a vertex 9 degrees off level.
    // A point level with the vertex takes the shifted ray, which passes the vertex by less than
    // the arcs' end tolerance: both arcs report the crossing there, and it must count once.
    const double pi = std::numbers::pi;
    auto on = [&](double degrees) {
        return Dpoint2{10 * std::cos(degrees * pi / 180), 10 + 10 * std::sin(degrees * pi / 180)};
    };
    Dpoint2 right = on(280), vertex = on(261), left = on(250);
    contourList dent;
    dent.appendCopy(line(-5, -5, 5, -5));
    dent.appendCopy(line(5, -5, right.x, right.y));
    dent.appendCopy(arc(0, 10, 10, 280, -19));
    dent.appendCopy(arc(0, 10, 10, 261, -11));
    dent.appendCopy(line(left.x, left.y, -5, -5));
    int code = 0;
    EXPECT_EQ(contourPointInside({-2, vertex.y}, dent, code), 1);
    EXPECT_EQ(contourPointInside({-4, vertex.y}, dent, code), 0);
    EXPECT_EQ(contourPointInside({0, -1}, dent, code), 1);
}

TEST(contourInsideTest, RaysAcrossLinesAndArcsOfBothSenses)
{
    // A slab with a pointed left end, a round right end and a round bite out of its top: every
    // ray from a point left of the round end meets its circle twice, once on the arc; from a point
    // left of the bite, its circle twice and both on the arc. A grid of points across it, each
    // answered as the shape says, leaving out those within 0.02 of a side.
    contourList slab;
    slab.appendCopy(line(0, 0, 10, 0));
    slab.appendCopy(arc(10, 5, 5, -90, 180));
    slab.appendCopy(line(10, 10, 6, 10));
    slab.appendCopy(arc(4, 10, 2, 0, -180));
    slab.appendCopy(line(2, 10, 0, 10));
    slab.appendCopy(line(0, 10, -5, 5));
    slab.appendCopy(line(-5, 5, 0, 0));
    auto shape = [](double x, double y) {
        if (y <= 0 || y >= 10 || x <= std::fabs(y - 5) - 5) return false;
        if (x > 10 && (x - 10) * (x - 10) + (y - 5) * (y - 5) >= 25) return false;
        return (x - 4) * (x - 4) + (y - 10) * (y - 10) > 4;
    };
    const contourInsideTest test(slab);
    int tested = 0;
    for (double x = -6.03; x < 16.5; x += 0.37)
        for (double y = -1.01; y < 11.5; y += 0.29) {
            const bool inside = shape(x, y);
            bool near = false;
            for (const Dpoint2 d : {Dpoint2{0.02, 0}, Dpoint2{-0.02, 0}, Dpoint2{0, 0.02}, Dpoint2{0, -0.02}})
                near = near || shape(x + d.x, y + d.y) != inside;
            if (near) continue;
            int code = -1;
            EXPECT_EQ(test.pointInside({x, y}, code) != 0, inside) << x << " " << y;
            ++tested;
        }
    EXPECT_GT(tested, 1000);
}

TEST(contourEntityCrosses, AwayFromItsOwnEnds)
{
    contourList square = contourTest::rectangle(0, 0, 2, 2);
    EXPECT_EQ(contourEntityCrosses(line(3, 1, 2, 1), square), 0) << "ends on the boundary, outside otherwise";
    EXPECT_EQ(contourEntityCrosses(line(-1, 1, 3, 1), square), 1);
    EXPECT_EQ(contourEntityCrosses(circle(3, 1, 1), square), 1) << "a circle touching the right side";
    profileEntity unbounded = line(3, 1, 4, 1);
    unbounded.unbounded = 1;
    EXPECT_EQ(contourEntityCrosses(unbounded, square), 0) << "taken as bounded";
    EXPECT_EQ(unbounded.unbounded, 1);
}

TEST(contourEntityInside, TheCrossingTestOfModeOne)
{
    // A 10 x 4 rectangle with two notches from its top down to y = 2.
    contourList notched = contourTest::polygon(
        {{0, 0}, {10, 0}, {10, 4}, {7, 4}, {7, 2}, {6, 2}, {6, 4}, {4, 4}, {4, 2}, {3, 2}, {3, 4}, {0, 4}});
    profileEntity through = line(1, 3, 9, 3);
    EXPECT_EQ(contourEntityInside(through, notched, 0), 1) << "ends and middle in the solid parts";
    EXPECT_EQ(contourEntityInside(through, notched, 1), 0);
    EXPECT_EQ(contourEntityInside(line(1, 1, 9, 1), notched, 1), 1);
    EXPECT_EQ(contourEntityInside(circle(5, 1, 0.5), notched, 0), 1);
    EXPECT_EQ(contourInsideContour(contourTest::rectangle(1, 0.5, 2, 1.5), notched, 1), 1);
    EXPECT_EQ(contourInsideContour(contourTest::rectangle(1, 0.5, 12, 1.5), notched, 1), 0);
}

namespace {

// An entity and whether the inside test takes it as inside.
struct entityCase {
    const char* name;
    profileEntity e;
    int inside;
};

} // namespace

TEST(contourInsideTest, EntitiesOfEachKindByTheirEndsAndMiddle)
{
    contourList square = contourTest::rectangle(0, 0, 10, 10);
    profileEntity unknown = line(2, 2, 3, 3);
    unknown.kind = 0;
    const entityCase cases[] = {
        {"a line inside", line(2, 2, 8, 3), 1},
        {"a line ending outside", line(2, 2, 12, 3), 0},
        {"a line starting outside", line(-2, 2, 8, 3), 0},
        {"an arc over the top, its middle outside", arc(5, 8, 3, 180, -180), 0},
        {"an arc under, inside", arc(5, 8, 3, 180, 180), 1},
        {"an arc from outside", arc(5, 11, 2, 0, 180), 0},
        {"a circle's centre inside", circle(5, 5, 20), 1},
        {"an entity of no known kind", unknown, 0},
    };
    for (const entityCase& c : cases) {
        const contourInsideTest test(square);
        EXPECT_EQ(test.entityInside(c.e), c.inside) << c.name;
        EXPECT_EQ(contourEntityInside(c.e, square, 0), c.inside) << c.name;
    }
}

TEST(contourInsideTest, ChainsAskedInTurnAnswerAsAFreshTest)
{
    // A rectangle of many sides with a circle among them: the sides before the circle and the
    // circle itself are tested for a point on them, the circle then decides alone. One test is
    // asked about a chain of entities in turn, each answered as a fresh test answers it: along
    // sides next to each other, along the circle, then along a side after it (which the circle
    // decides, whatever side was found last), and just off a side found last.
    contourList ring;
    for (int i = 0; i < 10; ++i) ring.appendCopy(line(i, 0, i + 1, 0));
    ring.appendCopy(circle(5, 5, 1));
    ring.appendCopy(line(10, 0, 10, 10));
    for (int i = 0; i < 5; ++i) ring.appendCopy(line(10 - 2 * i, 10, 8 - 2 * i, 10));
    ring.appendCopy(line(0, 10, 0, 0));
    const entityCase chain[] = {
        {"along the bottom", line(2.2, 0, 2.8, 0), 1},
        {"on to the next side of the bottom", line(2.8, 0, 3.5, 0), 1},
        {"along the circle", arc(5, 5, 1, 0, 90), 1},
        {"along the right side, after the circle", line(10, 2, 10, 8), 0},
        {"along the bottom again", line(5.2, 0, 5.8, 0), 1},
        {"just under the bottom", line(5.2, -1e-3, 5.8, -1e-3), 0},
        {"back on the circle", arc(5, 5, 1, 90, 90), 1},
        {"inside the circle", line(5, 5, 5.5, 5), 1},
        {"along the top, after the circle", line(7, 10, 3, 10), 0},
    };
    const contourInsideTest test(ring);
    for (const entityCase& c : chain) {
        EXPECT_EQ(test.entityInside(c.e), c.inside) << c.name;
        EXPECT_EQ(contourEntityInside(c.e, ring, 0), c.inside) << c.name;
    }
}

TEST(contourRemoveCoincident, SharedSideAndApartBoxes)
{
    contourList a = contourTest::rectangle(0, 0, 1, 1);
    contourList b = contourTest::polygon({{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    std::vector<const profileEntity*> matches;
    int count = 0;
    EXPECT_EQ(contourRemoveCoincident(a, b, matches, count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a.count(), 3);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0], b.entityAt(3)) << "B's left side (1,1)-(1,0)";
    EXPECT_EQ(b.count(), 4);

    contourList far = contourTest::rectangle(5, 5, 6, 6);
    matches.clear();
    EXPECT_EQ(contourRemoveCoincident(a, far, matches, count), 0);
    EXPECT_EQ(a.count(), 3);

    // B holding two equals of one side of A: the first in B's order is the match.
    contourList twice;
    twice.appendCopy(line(1, 1, 1, 0));
    twice.appendCopy(line(1, 0, 1, 1));
    contourList square = contourTest::rectangle(0, 0, 1, 1);
    matches.clear();
    EXPECT_EQ(contourRemoveCoincident(square, twice, matches, count), 1);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0], twice.entityAt(0));
    EXPECT_EQ(square.count(), 3);

    // A against itself: each entity is its own equal.
    contourList self = contourTest::rectangle(0, 0, 1, 1);
    matches.clear();
    EXPECT_EQ(contourRemoveCoincident(self, self, matches, count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(self.count(), 0);

    contourList c = contourTest::rectangle(0, 0, 2, 1);
    contourList d = contourTest::rectangle(1, 0, 3, 1);
    std::vector<int> positions;
    EXPECT_EQ(contourRemoveOverlapping(c, d, positions, count), 1);
    EXPECT_EQ(count, 2) << "the bottom and the top share stretches";
    EXPECT_EQ(positions, (std::vector<int>{0, 2}));
    EXPECT_EQ(c.count(), 2);
}
