/*
 * Checks how two profiles lie to each other, from the box of a single arc and the touch or
 * crossing of two entities up to point containment, relation codes of whole drawings and the
 * separation searches. Prepared entities form profiles, and two drawings are prepared into one
 * pair before their relation is asked for. The last three tests concern what is remembered from
 * one call to the next, either inside the code or in a hint held by the caller. There the order of
 * the calls is part of the test, and remembered data must never change an answer.
 */
#include "engine/geometry/pair/segPairRelation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/geometry/pair/segGapScan.h"
#include "engine/geometry/pair/segPairMeasure.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "tests/engine/geometry/pair/pairFixtures.h"

using namespace zorafit;
using namespace pairTest;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

namespace {

class PairRelation : public pairFixture {};

// Gives 1 for a touch, 0 for a crossing and -1 when the entities do not meet, so a row whose
// entities miss each other cannot pass as a crossing.
int touchOf(const profileEntity& a, const profileEntity& b)
{
    Dpoint2 x[2];
    int n = geomIntersectEntities(a, b, nullptr, x);
    if (n == 0) return -1;
    return segIntersectionIsTouch(segEntityPrepared(a), segEntityPrepared(b), x, n);
}

std::vector<profileEntity> disc(double cx, double cy, double r) { return {circle(cx, cy, r)}; }

// A 4 x 4 square whose right side is a clockwise bite of radius 2 into it.
std::vector<profileEntity> bitten()
{
    // The arc starts at 270 degrees about (4, 2), which is (4, 0), runs clockwise through (2, 2)
    // and ends at (4, 4). The four entities therefore close end to end, with the bite taken out of
    // the square.
    return {line(0, 0, 4, 0), arc(4, 2, 2, 270, -180), line(4, 4, 0, 4), line(0, 4, 0, 0)};
}

} // namespace

// An arc's box takes the circle's axis points its sweep passes and no others, whichever way it
// runs and however its start angle is written.
TEST_F(PairRelation, ArcBoxesByTheAxesTheirSweepPasses)
{
    const double d = 3.14159265358979323846 / 180.0;
    auto c = [&](double degrees) { return std::cos(degrees * d); };
    auto s = [&](double degrees) { return std::sin(degrees * d); };
    // Expected boxes are written as xmin, ymin, xmax, ymax. From 200 degrees with a sweep of -40
    // the arc ends at 160 and passes 180, so xmin is the circle's own -1, while the other three
    // sides come from the arc's ends.
    struct row {
        const char* what;
        double start, sweep;
        geomBox box;
    } rows[] = {
        {"inside the first quadrant", 10, 70, {c(80), s(10), c(10), s(80)}},
        {"the same from a turn on", 730, 70, {c(80), s(10), c(10), s(80)}},
        {"inside the fourth quadrant, from below zero", -80, 70, {c(280), s(280), c(350), s(350)}},
        {"through the top", 60, 60, {c(120), s(60), c(60), 1}},
        {"clockwise through the left", 200, -40, {-1, s(200), c(160), s(160)}},
        {"through the right from the fourth quadrant", 300, 120, {c(300), s(300), 1, s(60)}},
        {"a whole turn", 45, 360, {-1, -1, 1, 1}},
    };
    for (const row& r : rows) {
        const geomBox b = segEntityBox(arc(0, 0, 1, r.start, r.sweep));
        EXPECT_NEAR(b.xmin, r.box.xmin, 1e-9) << r.what;
        EXPECT_NEAR(b.ymin, r.box.ymin, 1e-9) << r.what;
        EXPECT_NEAR(b.xmax, r.box.xmax, 1e-9) << r.what;
        EXPECT_NEAR(b.ymax, r.box.ymax, 1e-9) << r.what;
    }
}

TEST_F(PairRelation, TouchOrCrossingByKinds)
{
    // The number of meeting points does not decide the answer. A line from (-2, 0) to the centre
    // of a unit circle meets it once, at (-1, 0), and crosses, while a line with both ends on an
    // arc meets it twice and only touches.
    struct row {
        const char* what;
        profileEntity a, b;
        int touch;
    } rows[] = {
        {"lines sharing an end", line(0, 0, 1, 0), line(1, 0, 1, 1), 1},
        {"an end on the middle of the other", line(0, 0, 2, 0), line(1, 0, 1, 1), 1},
        {"lines crossing", line(0, 0, 2, 2), line(0, 2, 2, 0), 0},
        {"line into a circle", line(-2, 0, 0, 0), circle(0, 0, 1), 0},
        {"line tangent to a circle", line(-2, 1, 2, 1), circle(0, 0, 1), 1},
        {"circle and a line into it", circle(0, 0, 1), line(-2, 0, 0, 0), 0},
        {"circles touching outside", circle(0, 0, 1), circle(2, 0, 1), 1},
        {"circles overlapping", circle(0, 0, 1), circle(1, 0, 1), 0},
        {"line with both ends on an arc", line(-1, 0, 1, 0), arc(0, 0, 1, 0, 180), 1},
        {"arc crossing a line in two points", arc(0, 0, 1, 0, 180), line(-2, 0.5, 2, 0.5), 0},
        {"arc tangent inside an arc", arc(0, 0, 2, 0, 180), arc(0, 1, 1, 0, 180), 1},
    };
    for (const row& r : rows) EXPECT_EQ(touchOf(r.a, r.b), r.touch) << r.what;
}

TEST_F(PairRelation, PointInProfileBySubtendedAngles)
{
    const segProfile unit = prepared(square(0, 0, 1));
    const segProfile bite = prepared(bitten());
    const segProfile round = prepared(disc(0, 0, 1));
    struct row {
        const char* what;
        // A reference to one of the three profiles above, which must outlive the rows.
        const segProfile& p;
        Dpoint2 point;
        // The closed test counts a point on the outline as inside and the open test does not, so
        // the two differ only in the rows on a side, a corner or the arc. Within a circle's slack
        // both say inside: 1.00005 passes for radius 1, 1.001 does not.
        int closed, open;
    } rows[] = {
        {"centre", unit, {0.5, 0.5}, 1, 1},
        {"just inside the right side", unit, {0.9999, 0.5}, 1, 1},
        {"just outside the left side", unit, {-0.0001, 0.5}, 0, 0},
        {"outside", unit, {2, 0.5}, 0, 0},
        {"on a side", unit, {1, 0.5}, 1, 0},
        {"on a corner", unit, {1, 1}, 1, 0},
        {"in the bite of a clockwise arc", bite, {3.5, 2}, 0, 0},
        {"in the bite near its end", bite, {3.9, 0.5}, 0, 0},
        {"beside the bite", bite, {1, 2}, 1, 1},
        {"below the bite, inside", bite, {2.5, 0.2}, 1, 1},
        {"on the arc", bite, {2, 2}, 1, 0},
        {"circle: within the slack", round, {1.00005, 0}, 1, 1},
        {"circle: outside", round, {1.001, 0}, 0, 0},
    };
    // The bite rows follow from the distance to (4, 2): (3.9, 0.5) is about 1.5 away, less than
    // the radius 2, so it is outside the profile, while (2.5, 0.2) is about 2.3 away and lies in
    // the material.
    for (const row& r : rows) {
        EXPECT_EQ(segPointInProfile(*r.p.entities, r.point), r.closed) << r.what;
        EXPECT_EQ(segPointInProfileOpen(*r.p.entities, r.point), r.open) << r.what;
    }
}

TEST_F(PairRelation, CodesOfTwoOutlines)
{
    // Builds a new drawing on each call, since a row owns its drawings. The hole spans 2 to 8 both
    // ways, which leaves a rim 2 wide.
    auto plate = [] { return drawing({boundary(square(0, 0, 10)), hole(square(2, 2, 6))}); };
    struct row {
        const char* what;
        std::unique_ptr<nestDrawing> first, second;
        // Both calls agree on 1 for the first in the second's hole, 2 for the second in the
        // first's hole and 4 for apart. The plain code gives 3 for the rest, which the overlap
        // code splits into 5 for shared material and 6 for touching only.
        int overlap, plain;
    } rows[] = {
        {"apart", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(5, 0, 1))}), 4, 4},
        {"sharing an edge", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(1, 0, 1))}), 6, 3},
        {"sharing a corner", drawing({boundary(square(0, 0, 1))}), drawing({boundary(square(1, 1, 1))}), 6, 3},
        {"crossing", drawing({boundary(square(0, 0, 2))}), drawing({boundary(square(1, 1.5, 2))}), 5, 3},
        // Every meeting point is an end point of both, yet the second runs through the first.
        {"overlapping, edges in line", drawing({boundary(square(0, 0, 10))}), drawing({boundary(square(3, 0, 10))}), 5,
         3},
        {"in the material beside a hole, edges in line", drawing({boundary(square(0, 0, 10)), hole(square(2, 2, 6))}),
         drawing({boundary(square(1, 2, 1))}), 5, 3},
        {"second inside the first's boundary", drawing({boundary(square(0, 0, 10))}),
         drawing({boundary(square(3, 3, 1))}), 5, 3},
        {"first inside the second's boundary", drawing({boundary(square(3, 3, 1))}),
         drawing({boundary(square(0, 0, 10))}), 5, 3},
        {"touching the boundary from inside", drawing({boundary(square(0, 0, 10))}),
         drawing({boundary(square(0, 3, 1))}), 6, 3},
        {"second in the first's hole", plate(), drawing({boundary(square(4, 4, 1))}), 2, 2},
        {"first in the second's hole", drawing({boundary(square(4, 4, 1))}), plate(), 1, 1},
        {"disc in a ring's hole", drawing({boundary(disc(0, 0, 5)), hole(disc(0, 0, 2))}),
         drawing({boundary(disc(0, 0, 1))}), 2, 2},
        {"disc over the ring", drawing({boundary(disc(0, 0, 5)), hole(disc(0, 0, 2))}),
         drawing({boundary(disc(0, 3, 0.5))}), 5, 3},
        {"part in a hole, across its edge", plate(), drawing({boundary(square(1.5, 4, 1))}), 5, 3},
    };
    for (const row& r : rows) {
        // One prepared pair serves both calls, so the plain relation is also asked of a pair that
        // the overlap relation has already worked on.
        std::unique_ptr<segPair> pair = segPairPrepare(*r.first, *r.second);
        int code = 0;
        EXPECT_EQ(segPairRelationOverlap(*pair, code), 1);
        EXPECT_EQ(code, r.overlap) << r.what;
        segPairRelation(*pair, code);
        EXPECT_EQ(code, r.plain) << r.what;
    }
}

TEST_F(PairRelation, ProfilesOverlapAndTheSeparationSearch)
{
    const segProfile a = prepared(square(0, 0, 10));
    const segProfile b = prepared(square(3, 0.5, 4));
    // b spans 3 to 7 by 0.5 to 4.5, wholly inside a, so no edges meet and the overlap has to be
    // found from containment.
    EXPECT_EQ(segProfilesOverlap(a, b), 1);
    EXPECT_EQ(segProfilesOverlap(a, prepared(square(20, 0, 1))), 0);

    double s = 0;
    segSeparationSearchX(a, b, 10, s); // b clears a once moved by 7 along +x
    // The answer may lie above the exact 7 by less than the search's last step, but not below it,
    // where the profiles would still overlap.
    EXPECT_GE(s, 7 - 1e-9);
    EXPECT_LE(s, 7.0999);
    // b is still inside a after moving 0.05, so the value returned here is no separation. A caller
    // that needs one must pass a bound large enough to clear the profiles, as the 10 above is for
    // 7.
    segSeparationSearchY(a, b, 0.05, s); // a bound below the step is returned as it is
    EXPECT_EQ(s, 0.05);
}

// The crossing test keeps the other profile's order by left side from one call to the next
// while it still holds: profiles of the same count called in turn, each order and position,
// give the answers each gives alone.
TEST_F(PairRelation, CrossingTestOfProfilesInTurn)
{
    const segProfile a = prepared(square(0, 0, 10));
    // Comparisons with this value are false, so an entity with such a left side has no proper
    // place in an order by left side. The crossing line beside it must still be found.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sequence of rows matters. Each second profile has four entities, so an order kept from
    // the row before fits by count and can only be rejected by looking at the left sides. Moving
    // all of them by -0.5 leaves the order valid, while putting the crossing line elsewhere in the
    // list makes it stale.
    struct row {
        const char* what;
        std::vector<profileEntity> b;
        int expected;
    } rows[] = {
        {"a square apart", square(20, 0, 2), 0},
        // The leftmost entity is now the second one, the one that crosses a's bottom side.
        {"a crossing line after three far ones",
         {line(30, 0, 31, 0), line(5, -1, 5, 1), line(30, 1, 31, 1), line(40, 0, 41, 0)},
         segRelationOverlap},
        {"the same moved along x",
         {line(29.5, 0, 30.5, 0), line(4.5, -1, 4.5, 1), line(29.5, 1, 30.5, 1), line(39.5, 0, 40.5, 0)},
         segRelationOverlap},
        {"the crossing line last",
         {line(30, 0, 31, 0), line(30, 1, 31, 1), line(40, 0, 41, 0), line(5, -1, 5, 1)},
         segRelationOverlap},
        {"a left side not a number",
         {line(nan, 0, 31, 0), line(5, -1, 5, 1), line(30, 1, 31, 1), line(40, 0, 41, 0)},
         segRelationOverlap},
        {"all far again", {line(30, 0, 31, 0), line(50, -1, 50, 1), line(30, 1, 31, 1), line(40, 0, 41, 0)}, 0},
        {"the crossing line first",
         {line(5, -1, 5, 1), line(30, 0, 31, 0), line(30, 1, 31, 1), line(40, 0, 41, 0)},
         segRelationOverlap},
    };
    for (const row& r : rows) {
        int flag = -1;
        // The second profile is prepared afresh for each row, so what carries over comes from the
        // earlier calls and not from the profile itself.
        EXPECT_EQ(segProfilePairCrossing(a, prepared(r.b), flag), r.expected) << r.what;
    }
}

// A hint names entity pairs to try before the walk: a pair that crosses answers at once, any
// other (out of place, apart, touching only) leaves the walk's answer, and the walk's crossing
// becomes the hint's first pair, the others moving down.
TEST_F(PairRelation, CrossingTestTriesItsHintFirst)
{
    using hintPair = segCrossingHint::pair;
    const segProfile a = prepared(square(0, 0, 10));
    // Only entity 1 crosses a, at (5, 0); the other two lie far to the right. With four entities
    // in a and three here, the pair {4, 3} is one past the end in both.
    const std::vector<profileEntity> crossingSecond = {line(30, 0, 31, 0), line(5, -1, 5, 1), line(30, 1, 31, 1)};
    struct row {
        const char* what;
        std::vector<profileEntity> b;
        hintPair given[2];
        int expected;
        // The hint expected after the call. It changes only when the walk itself finds a crossing:
        // {2, 0} then becomes {0, 1}, {2, 0}. If a hinted pair already crosses, even in second
        // place, the order stays, and a touch or no meeting at all is not recorded.
        hintPair after[2];
    } rows[] = {
        {"no hint yet", crossingSecond, {}, segRelationOverlap, {{0, 1}, {}}},
        {"places past both ends", crossingSecond, {{4, 3}}, segRelationOverlap, {{0, 1}, {4, 3}}},
        {"a place below zero", crossingSecond, {{-1, 1}}, segRelationOverlap, {{0, 1}, {-1, 1}}},
        {"a pair apart", crossingSecond, {{2, 0}}, segRelationOverlap, {{0, 1}, {2, 0}}},
        {"a pair apart, then the crossing pair",
         crossingSecond,
         {{2, 0}, {0, 1}},
         segRelationOverlap,
         {{2, 0}, {0, 1}}},
        // a's right side and b's bottom meet at a's corner only.
        {"a touching pair of squares corner to corner", square(10, 10, 2), {{1, 0}}, segRelationTouch, {{1, 0}, {}}},
        {"a square apart", square(20, 0, 2), {{0, 0}}, 0, {{0, 0}, {}}},
    };
    for (const row& r : rows) {
        segCrossingHint hint;
        hint.pairs[0] = r.given[0];
        hint.pairs[1] = r.given[1];
        int flag = -1;
        EXPECT_EQ(segProfilePairCrossing(a, prepared(r.b), flag, &hint), r.expected) << r.what;
        // The flag is 1 for a touch as well as for a crossing, so telling them apart takes the
        // return value.
        EXPECT_EQ(flag, r.expected == 0 ? 0 : 1) << r.what;
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(hint.pairs[k].first, r.after[k].first) << r.what << ", pair " << k;
            EXPECT_EQ(hint.pairs[k].second, r.after[k].second) << r.what << ", pair " << k;
        }
    }
}

// The separation searches keep the last crossing of each of the last two profiles searched
// against: each search gives the same separation whatever the searches before it.
TEST_F(PairRelation, SeparationSearchesInEitherOrder)
{
    const segProfile a = prepared(square(0, 0, 10));
    const segProfile b = prepared(square(3, 0.5, 4));
    // A bar from x = -2 to 12 and y = 5 to 6 that runs right through a and sticks out on both
    // sides.
    const segProfile c = prepared({line(-2, 5, 12, 5), line(12, 5, 12, 6), line(12, 6, -2, 6), line(-2, 6, -2, 5)});
    struct search {
        const segProfile *still, *moved;
        bool alongX;
        // Large enough for the search it belongs to: moving c along x clears a only once its left
        // side has gone from -2 to 10, a travel of 12 under the bound of 20.
        double bound;
    } searches[] = {
        {&a, &b, true, 10}, {&b, &a, false, 20}, {&a, &c, true, 20},
        {&c, &a, true, 20}, {&b, &c, false, 20}, {&c, &b, false, 20},
    };
    // Each run starts from its own separation of zero, so the only thing that can pass between
    // searches is what they remember themselves.
    auto run = [](const search& s) {
        double separation = 0;
        if (s.alongX) segSeparationSearchX(*s.still, *s.moved, s.bound, separation);
        else segSeparationSearchY(*s.still, *s.moved, s.bound, separation);
        return separation;
    };
    std::vector<double> inOrder;
    for (const search& s : searches) inOrder.push_back(run(s));
    // Run backwards, the searches find other crossings remembered than on the way forward, and
    // three profiles taking turns push each other out of a memory of two. The results must be
    // equal exactly, not just within the search step. Testing i before lowering it lets the
    // unsigned index reach 0 without wrapping round.
    for (std::size_t i = std::size(searches); i-- > 0;) EXPECT_EQ(run(searches[i]), inOrder[i]) << "search " << i;
}
