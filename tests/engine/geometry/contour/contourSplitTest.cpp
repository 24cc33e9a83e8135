/*
 * Checks cutting entities and whole contours where they meet. The lowest level splits one entity
 * at given points; above it, contours are split at their mutual crossings in place, as a copy, or
 * both at once, and a single cutter can be split along with a contour. The variants are held
 * against each other: the in-place split serves as the reference for the copying one, and those
 * two together for the split of both contours. Throughout, a cut at an entity's own end must not
 * create a piece, and stretches that two entities share are reported through a separate overlap
 * flag.
 */
#include "engine/geometry/contour/contourSplit.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/geometry/contour/contourPieces.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "tests/engine/geometry/contour/contourFixtures.h"

#include <gtest/gtest.h>

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

// The result tells whether pieces were written to the output list. One end of a line alone gives 0
// and no pieces, but both ends together give 1 and a single piece covering the whole line. A
// circle has no ends, so one point can't divide it and two points make two arcs.
TEST(contourSplitEntity, EndsAndNearPointsGiveNoPiece)
{
    struct splitCase {
        const char* name;
        profileEntity e;
        std::vector<Dpoint2> points;
        int result;
        int pieces;
    };
    const splitCase cases[] = {
        {"line at its start", line(0, 0, 10, 0), {{0, 0}}, 0, 0},
        {"line at its end", line(0, 0, 10, 0), {{10, 0}}, 0, 0},
        {"line at both ends", line(0, 0, 10, 0), {{0, 0}, {10, 0}}, 1, 1},
        {"line inside", line(0, 0, 10, 0), {{4, 0}}, 1, 2},
        {"two points 1e-7 apart", line(0, 0, 10, 0), {{4, 0}, {4 + 1e-7, 0}}, 1, 2},
        {"arc at its ends", arc(0, 0, 1, 0, 90), {{1, 0}, {0, 1}}, 0, 0},
        {"arc at its ends reversed", arc(0, 0, 1, 0, 90), {{0, 1}, {1, 0}}, 0, 0},
        {"circle at one point", circle(0, 0, 1), {{1, 0}}, 0, 0},
        {"circle at two points", circle(0, 0, 1), {{1, 0}, {0, 1}}, 1, 2},
        {"no points", line(0, 0, 1, 0), {}, 0, 0},
    };
    for (const splitCase& c : cases) {
        contourList out;
        // An empty vector is passed as a null pointer with a count of 0, which has to give 0 and
        // no pieces.
        EXPECT_EQ(contourSplitEntity(c.e, c.points.empty() ? nullptr : c.points.data(),
                                     static_cast<int>(c.points.size()), out),
                  c.result)
            << c.name;
        EXPECT_EQ(out.count(), c.pieces) << c.name;
    }
    contourList quarters;
    const Dpoint2 p[2] = {{1, 0}, {0, 1}};
    // The first piece starts at the first point: the circle falls into 0 to 90 degrees and 90 to
    // 360, a sweep of 270 that closes it again.
    contourSplitEntity(circle(0, 0, 1), p, 2, quarters);
    ASSERT_EQ(quarters.count(), 2);
    EXPECT_NEAR(quarters.entityAt(0)->startAngle(), 0.0, 1e-9);
    EXPECT_NEAR(quarters.entityAt(0)->sweep(), 90.0, 1e-9);
    EXPECT_NEAR(quarters.entityAt(1)->startAngle(), 90.0, 1e-9);
    EXPECT_NEAR(quarters.entityAt(1)->sweep(), 270.0, 1e-9);
}

TEST(contourSplitEntity, ClockwiseArcPiecesKeepTheirSense)
{
    // The arc runs clockwise from 90 to -180 degrees and passes (0,-1) at -90. The pieces
    // therefore sweep -180 and -90, and the end of the first must be the start of the second.
    const Dpoint2 p[1] = {{0, -1}};
    contourList out;
    ASSERT_EQ(contourSplitEntity(arc(0, 0, 1, 90, -270), p, 1, out), 1);
    ASSERT_EQ(out.count(), 2);
    EXPECT_LT(out.entityAt(0)->sweep(), 0.0);
    EXPECT_LT(out.entityAt(1)->sweep(), 0.0);
    EXPECT_NEAR(out.entityAt(0)->sweep() + out.entityAt(1)->sweep(), -270.0, 1e-9);
    EXPECT_TRUE(contourPointsEqual(geomEntityEnd(*out.entityAt(0)), geomEntityStart(*out.entityAt(1))));
}

// A point the tolerances let lie on an arc just outside one of its ends sorts next to that end and
// splits nothing there: a piece up to it would run the long way round the circle, and a contour
// holding such a piece meets every later cutter (the sweep test then ran without end).
TEST(contourSplitEntity, PointsJustOutsideAnArcSplitNothingThere)
{
    const double tiny = 1e-4 * geomPi / 180.0; // a ten-thousandth of a degree: 1.7e-6 on the unit circle
    const Dpoint2 beforeStart{std::cos(-tiny), std::sin(-tiny)}, pastEnd{-std::sin(tiny), std::cos(tiny)};
    const Dpoint2 middle{std::sqrt(0.5), std::sqrt(0.5)};
    struct outsideCase {
        const char* name;
        std::vector<Dpoint2> points;
        int pieces;
    };
    const outsideCase cases[] = {
        {"just before the start", {beforeStart}, 0},
        {"just past the end", {pastEnd}, 0},
        {"before the start and inside", {middle, beforeStart}, 2},
        {"inside and past the end", {pastEnd, middle}, 2},
        {"both outside and inside", {pastEnd, middle, beforeStart}, 2},
    };
    for (const outsideCase& c : cases) {
        const profileEntity quarter = arc(0, 0, 1, 0, 90);
        std::vector<Dpoint2> points = c.points;
        // The split is given the points in order along the arc, so the sort has to come first; the
        // cases list them out of order on purpose.
        contourSortPointsAlongEntity(quarter, points.data(), static_cast<int>(points.size()));
        contourList out;
        contourSplitEntity(quarter, points.data(), static_cast<int>(points.size()), out);
        ASSERT_EQ(out.count(), c.pieces) << c.name;
        double swept = 0.0;
        for (const contourNode* n = out.head(); n; n = n->next()) {
            EXPECT_GT(n->entity()->sweep(), 0.0) << c.name;
            // A piece running the long way round would sweep nearly 360 degrees, so the bound just
            // above 90 catches it. Checking the sum alone would not show which piece went wrong.
            EXPECT_LT(n->entity()->sweep(), 90.001) << c.name;
            swept += n->entity()->sweep();
        }
        // Without pieces the sum stays 0, so it is compared with 90 only where a split was
        // expected.
        if (c.pieces > 0) {
            EXPECT_NEAR(swept, 90.0, 1e-3) << c.name;
        }
    }
}

TEST(contourEntityOverlap, CommonStretchesOnly)
{
    Dpoint2 out[2];
    // The common stretch is (2,0)-(4,0); its two ends may come back in either order, so both are
    // accepted.
    EXPECT_EQ(contourEntityOverlap(line(0, 0, 4, 0), line(2, 0, 6, 0), out), 1);
    EXPECT_TRUE((contourPointsEqual(out[0], {2, 0}) && contourPointsEqual(out[1], {4, 0})) ||
                (contourPointsEqual(out[0], {4, 0}) && contourPointsEqual(out[1], {2, 0})));
    EXPECT_EQ(contourEntityOverlap(line(0, 0, 4, 0), line(4, 0, 6, 0), out), 0) << "end to end";
    // Arcs share a stretch only on the same circle: a radius larger by 1e-5 is enough to rule it
    // out.
    EXPECT_EQ(contourEntityOverlap(circle(0, 0, 1), arc(0, 0, 1.00001, 0, 90), out), 0);
    // The first arc covers 0 to 90 degrees and the second 60 to 120, so they share 60 to 90. An
    // arc from 30 to 60 lies wholly within the first and gives 0.
    EXPECT_EQ(contourEntityOverlap(arc(0, 0, 1, 0, 90), arc(0, 0, 1, 60, 60), out), 1);
    EXPECT_EQ(contourEntityOverlap(arc(0, 0, 1, 0, 90), arc(0, 0, 1, 30, 30), out), 0) << "one wholly inside the other";
    EXPECT_EQ(contourEntityOverlap(line(0, 0, 1, 0), arc(0, 0, 1, 0, 90), out), 0);
}

TEST(contourSplitAtCrossings, SharedEdgeStretchAndApartBoxes)
{
    // The splitting in place and the other form must leave the same contour, so both run through
    // the same checks.
    for (int inPlace : {0, 1}) {
        contourList a = contourTest::rectangle(0, 0, 2, 2);
        contourList b = contourTest::rectangle(1, 0, 3, 1);
        int overlap = 0;
        int n = inPlace ? contourSplitAtCrossingsInPlace(a, b, overlap) : contourSplitAtCrossings(a, b, overlap);
        EXPECT_GE(n, 2);
        EXPECT_EQ(overlap, 1) << "the bottom sides share (1,0)-(2,0)";
        // Bottom split at (1,0), right side at (2,1): six entities, still closed.
        EXPECT_EQ(a.count(), 6) << inPlace;
        EXPECT_TRUE(contourTest::closedHeadToTail(a));
        EXPECT_NEAR(contourTest::area(a), 4.0, 1e-12);

        contourList far = contourTest::rectangle(10, 10, 11, 11);
        // The flag still holds 1 from the first split, so it is cleared before the next one.
        overlap = 0;
        n = inPlace ? contourSplitAtCrossingsInPlace(a, far, overlap) : contourSplitAtCrossings(a, far, overlap);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(overlap, 0);
        EXPECT_EQ(a.count(), 6);
    }
}

TEST(contourSplitAtCrossingsInPlace, AnUnboundedEntityFarAwayStillCuts)
{
    // A's left side lies clear of every box of B, but B's first line runs on without end through
    // both sides of A.
    contourList a = contourTest::rectangle(0, 0, 2, 2);
    contourList b;
    profileEntity far = line(10, 1, 11, 1);
    // As a bounded segment this line would end at x = 11 and never come near A; the flag extends
    // it along y = 1.
    far.unbounded = 1;
    b.appendCopy(far);
    b.appendCopy(line(1.5, 1.5, 1.5, 3));
    int overlap = 0;
    // The long line meets A at (2,1) and (0,1), the short one meets the top side at (1.5,2). Three
    // cuts turn four sides into seven, each new start standing in its place around the contour.
    EXPECT_EQ(contourSplitAtCrossingsInPlace(a, b, overlap), 3);
    EXPECT_TRUE(
        contourTest::samePoints(contourTest::starts(a), {{0, 0}, {2, 0}, {2, 1}, {2, 2}, {1.5, 2}, {0, 2}, {0, 1}}));
}

TEST(contourSplitCopyAtCrossings, CopiesWhatTheInPlaceSplitLeavesOrNothing)
{
    // Each row gives B and the least number of crossings for which a copy is wanted. The last row
    // repeats the first B but asks for 50, so only the threshold prevents the copy.
    struct row {
        const char* what;
        contourList b;
        int least;
    };
    row rows[] = {
        {"two crossings and a shared stretch", contourTest::rectangle(1, 0, 3, 1), 2},
        {"an arc from the top side to the right one", contourList(), 2},
        {"a circle inside, no crossing", contourList(), 2},
        {"boxes apart", contourTest::rectangle(10, 10, 11, 11), 0},
        {"too few asked for", contourTest::rectangle(1, 0, 3, 1), 50},
    };
    // This arc goes from (1,2) on A's top side to (2,1) on its right side, so it meets A only with
    // its ends.
    rows[1].b.appendCopy(arc(2, 2, 1, 180, 90));
    rows[2].b.appendCopy(circle(1, 1, 0.5));
    for (row& r : rows) {
        const contourList a = contourTest::rectangle(0, 0, 2, 2);
        contourList inPlace = a.copy();
        int overlapInPlace = 0, overlapCopy = 0;
        const int expected = contourSplitAtCrossingsInPlace(inPlace, r.b, overlapInPlace);
        // The output starts with a square elsewhere, which shows both outcomes: a copy made
        // replaces it, a copy not made leaves it there.
        contourList out = contourTest::rectangle(5, 5, 6, 6);
        EXPECT_EQ(contourSplitCopyAtCrossings(a, r.b, overlapCopy, r.least, out), expected) << r.what;
        EXPECT_EQ(overlapCopy, overlapInPlace) << r.what;
        EXPECT_TRUE(contourTest::linksConsistent(out)) << r.what;
        // No copy is made below the requested least, nor when there are no crossings at all, even
        // if the least is 0.
        if (expected < r.least || expected == 0) {
            EXPECT_TRUE(contourTest::samePoints(contourTest::starts(out), {{5, 5}, {6, 5}, {6, 6}, {5, 6}}))
                << r.what << ": a copy not made leaves out as it was";
            continue;
        }
        // The walk below stops at the shorter list, so equal counts are required first.
        ASSERT_EQ(out.count(), inPlace.count()) << r.what;
        for (const contourNode *p = out.head(), *q = inPlace.head(); p && q; p = p->next(), q = q->next()) {
            EXPECT_EQ(p->entity()->kind, q->entity()->kind) << r.what;
            // Comparing bytes demands the same doubles, not merely close ones, so both splits must
            // compute their cut points identically.
            EXPECT_EQ(std::memcmp(p->entity()->geometry, q->entity()->geometry, sizeof p->entity()->geometry), 0)
                << r.what;
        }
        EXPECT_EQ(a.count(), 4) << r.what << ": A itself is only read";
    }
}

// Each row is split once by the separate functions and then by the combined one, which must give
// the same crossing count, overlap flag and pieces.
TEST(contourSplitEachAtCrossings, SplitsBothContoursAsTheTwoSplitsDo)
{
    profileEntity far = line(10, 1, 11, 1);
    far.unbounded = 1;
    struct row {
        const char* what;
        contourList a, b;
    };
    row rows[] = {
        {"two crossings and a shared stretch", contourTest::rectangle(0, 0, 2, 2), contourTest::rectangle(1, 0, 3, 1)},
        {"an arc from the top side to the right one", contourTest::rectangle(0, 0, 2, 2), contourList()},
        {"B's unbounded line far away runs through A", contourTest::rectangle(0, 0, 2, 2), contourList()},
        {"A's unbounded line far away runs through B", contourList(), contourTest::rectangle(0, 0, 2, 2)},
        {"boxes apart", contourTest::rectangle(0, 0, 2, 2), contourTest::rectangle(10, 10, 11, 11)},
        {"lines of A across B's circle, arc and line", contourTest::rectangle(0, 0, 4, 2), contourList()},
        {"B a copy of A, which crosses itself", contourList(), contourList()},
        {"B of A's geometry with other machining values", contourList(), contourList()},
        {"B of A's geometry but one end a step away", contourList(), contourList()},
    };
    rows[1].b.appendCopy(arc(2, 2, 1, 180, 90));
    rows[2].b.appendCopy(far);
    rows[2].b.appendCopy(line(1.5, 1.5, 1.5, 3));
    // A meets B in two points, and its unbounded line then cuts B's sides where its box does not reach.
    rows[3].a.appendCopy(far);
    rows[3].a.appendCopy(line(-1, 1.5, 3, 1.5));
    // Pairs of different kinds, with B shorter than A, both contours cut in several places.
    rows[5].b.appendCopy(circle(4, 2, 1));
    rows[5].b.appendCopy(arc(0, 1, 0.5, 0, 300));
    rows[5].b.appendCopy(line(1, -1, 3, 3));
    // A bow tie closed by an arc over its top, crossing itself in its middle and at the arc.
    for (int k : {6, 7, 8}) {
        contourTest::add(rows[k].a, line(0, 0, 2, 2));
        contourTest::add(rows[k].a, line(2, 2, 2, 0));
        contourTest::add(rows[k].a, line(2, 0, 0, 2));
        contourTest::add(rows[k].a, arc(1, 2, 1, 180, 180));
        rows[k].b = rows[k].a.copy();
    }
    // The flag leaves the geometry alone, so the crossings match those of an exact copy of A. Only
    // the records of B's pieces can show that they were taken from B and not from A.
    for (contourNode* n = rows[7].b.head(); n; n = n->next()) n->entity()->dwellFlag = 1;
    // The stored 2.0 becomes the next double above it: B is now equal to A within any practical
    // tolerance but no longer bit for bit.
    rows[8].b.head()->entity()->geometry[3] = std::nextafter(2.0, 3.0);
    for (const row& r : rows) {
        int overlap = 0;
        contourList copyA, copyB = r.b.copy();
        // This builds the reference: A is split as a copy against B, then a copy of B is split
        // against the original A. With fewer than two crossings neither contour is split.
        const int expected = contourSplitCopyAtCrossings(r.a, r.b, overlap, 2, copyA);
        if (expected >= 2) contourSplitAtCrossingsInPlace(copyB, r.a, overlap);
        const contourBoxes boxesA(r.a);
        // Boxes of A computed beforehand may be handed in, or null; the result must not depend on
        // which.
        for (const contourBoxes* given : {static_cast<const contourBoxes*>(nullptr), &boxesA}) {
            int overlapEach = 0;
            contourList outA, outB;
            EXPECT_EQ(contourSplitEachAtCrossings(r.a, r.b, overlapEach, 2, outA, outB, given), expected) << r.what;
            EXPECT_EQ(overlapEach, overlap) << r.what;
            EXPECT_EQ(contourCrossingCount(r.a, r.b, given), expected) << r.what << ": counted alone";
            if (expected < 2) {
                EXPECT_TRUE(outA.empty() && outB.empty()) << r.what << ": nothing copied";
                continue;
            }
            EXPECT_TRUE(contourTest::sameRecords(outA, copyA)) << r.what;
            EXPECT_TRUE(contourTest::sameRecords(outB, copyB)) << r.what;
            // One flag gathers the whole walk, so a mismatch is reported once for the row instead
            // of once per piece.
            bool same = true;
            for (const contourNode *p = outB.head(), *q = copyB.head(); p && q; p = p->next(), q = q->next())
                same = same && contourSameRecord(*p->entity(), *q->entity());
            EXPECT_TRUE(same) << r.what << ": B's pieces keep B's machining values";
            EXPECT_TRUE(contourTest::linksConsistent(outB)) << r.what;
        }
    }
}

TEST(contourSplitWithCutter, CutterThroughAVertex)
{
    contourList square = contourTest::rectangle(0, 0, 2, 2);
    contourList pieces;
    int overlap = 0;
    // The diagonal through (0,0) and (2,2): both vertices are gathered twice, once per entity.
    int n = contourSplitWithCutter(square, line(-1, -1, 3, 3), pieces, overlap);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(square.count(), 4) << "the entities are not split at their own ends";
    EXPECT_EQ(pieces.count(), 3) << "before, inside and after the square; the zero-length pieces dropped";
    // Since next() moves the cursor, getting the first entity here is only possible if the split
    // rewound it.
    EXPECT_EQ(square.next(), square.entityAt(0)) << "the cursor is left rewound";

    contourList untouched = contourTest::rectangle(0, 0, 2, 2);
    contourList none;
    // A cutter that misses the contour adds nothing to the pieces, not even itself uncut.
    EXPECT_EQ(contourSplitWithCutter(untouched, line(5, 5, 6, 6), none, overlap), 0);
    EXPECT_EQ(none.count(), 0);
}
