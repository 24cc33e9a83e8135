/*
 * Checks the kernels that measure how far one entity can travel along x or y before it meets
 * another, against gaps worked out by hand. The tests go from the operations that combine results,
 * through casts of single points, to kernels for pairs of lines, circles and arcs, and end with
 * the dispatch that picks a kernel by entity kind. A kernel returns its gap through its arguments
 * but leaves the contact points in shared state read with current(), so a contact has to be
 * checked before the next kernel call replaces it.
 */
#include "engine/geometry/pair/segGapKernels.h"

#include <gtest/gtest.h>

#include "engine/geometry/pair/segGapScan.h"
#include "tests/engine/geometry/pair/pairFixtures.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

namespace {

class GapKernels : public pairTest::pairFixture {};

// For a kernel of two entities, point 1 lies on its first argument and point 2 on its second, so a
// contact stored the wrong way round fails here even when the gap is right.
void expectContact(const segContact& k, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(k.x1, x1, 1e-9);
    EXPECT_NEAR(k.y1, y1, 1e-9);
    EXPECT_NEAR(k.x2, x2, 1e-9);
    EXPECT_NEAR(k.y2, y2, 1e-9);
}

} // namespace

TEST_F(GapKernels, ResultOperationsSnapAndTieWithinTheTolerance)
{
    double a = 0, b = 0;
    // A size below 1e-6 snaps to exactly zero, and the sign is dropped, so -3 is stored as 3.
    segSetGapBoth(0.0000005, a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    segSetGapBoth(-3, a, b);
    EXPECT_EQ(a, 3.0);
    EXPECT_EQ(b, 3.0);

    a = b = 5;
    EXPECT_EQ(segKeepMinGap(a, b, 5.0000005), 1); // a tie within 1e-6 replaces
    EXPECT_EQ(a, 5.0000005);
    // 5.000002 exceeds the kept 5.0000005 by 1.5e-6, more than the tolerance, so the kept value
    // stands.
    EXPECT_EQ(segKeepMinGap(a, b, 5.000002), 0);
    EXPECT_EQ(a, 5.0000005);

    double c[2] = {4, 2};
    // With a count of 0 nothing is taken from the candidates. With 2, the result is the smallest,
    // 2, and the return value only says that the kept gap was replaced, not how often.
    EXPECT_EQ(segKeepMinCount(a, b, c, 0), 0);
    EXPECT_EQ(segKeepMinCount(a, b, c, 2), 1);
    EXPECT_EQ(a, 2.0);

    // A contact straight across the axis does not block when asked to keep.
    a = b = segNoContact;
    // The two coordinates differ by 5e-7 and so count as equal. The third argument decides the
    // outcome: 1 leaves the gap at segNoContact, 0 makes it zero.
    EXPECT_EQ(segSetGapZero(1.0, 1.0000005, 1, a, b), 0);
    EXPECT_EQ(a, segNoContact);
    EXPECT_EQ(segSetGapZero(1.0, 1.0000005, 0, a, b), 1);
    EXPECT_EQ(a, 0.0);
}

TEST_F(GapKernels, LineLineCastsEndPointsWithinTheAcrossRange)
{
    // Each gap is the shortest cast from an end of either line. In the slanted row (2, 2) reaches
    // x = 5 after 3 and (0, 0) after 5, while the vertical line's ends at y = -1 and y = 3 miss
    // the range 0 to 2, which leaves 3.
    struct row {
        const char* what;
        profileEntity l1, l2;
        int mode;
        int result;
        double gap;
    } rows[] = {
        {"vertical lines, second in range", line(0, 0, 0, 10), line(5, 2, 5, 8), segAlongX, 1, 5},
        {"collinear horizontal", line(0, 0, 4, 0), line(6, 0, 9, 0), segAlongX, 1, 2},
        {"parallel to the travel, apart across", line(0, 0, 4, 0), line(0, 1, 4, 1), segAlongX, 0, segNoContact},
        {"slanted against vertical", line(0, 0, 2, 2), line(5, -1, 5, 3), segAlongX, 1, 3},
        {"along y", line(0, 0, 10, 0), line(2, 4, 8, 6), segAlongY, 1, 4},
    };
    for (const row& r : rows) {
        // Both start at zero, so the row expecting segNoContact also shows that the kernel writes
        // its outputs when it finds nothing.
        double a = 0, b = 0;
        int got = r.mode == segAlongX ? segGapLineLineX(r.l1, r.l2, a, b) : segGapLineLineY(r.l1, r.l2, a, b);
        EXPECT_EQ(got, r.result) << r.what;
        EXPECT_NEAR(a, r.gap, 1e-9) << r.what;
        EXPECT_EQ(a, b) << r.what;
    }
    // The equal second candidate ties and is taken.
    double a = 0, b = 0;
    segGapLineLineX(line(0, 0, 0, 10), line(5, 2, 5, 8), a, b);
    expectContact(current(), 0, 8, 5, 8);
}

TEST_F(GapKernels, PointCasts)
{
    double d = 0;
    EXPECT_EQ(segCastPointToSegmentX({0, 0.5}, {-5, 0}, {5, 0}, d), 0); // horizontal segment at another height
    EXPECT_EQ(segCastPointToSegmentX({6, 0}, {-5, 0}, {5, 0}, d), 1);   // on its line: the nearer end
    EXPECT_EQ(d, 1.0);
    // The contact's first point is the one hit on the segment, its end at x = 5, not the point
    // that was cast.
    EXPECT_EQ(current().x1, 5.0);

    double two[2] = {0, 0};
    const profileEntity disc = circle(0, 0, 1);
    EXPECT_EQ(segCastPointToCircle({0, 0}, disc, segAlongX, two), 2); // inside: near side first
    EXPECT_NEAR(two[0], 1, 1e-12);
    EXPECT_NEAR(two[1], 1, 1e-12);
    // At height 0.6 the unit circle spans x from -0.8 to 0.8, so the cast from x = -3 meets it
    // after 2.2. The far side at 3.8 is not reported for a whole circle.
    EXPECT_EQ(segCastPointToCircle({-3, 0.6}, disc, segAlongX, two), 1); // outside: one
    EXPECT_NEAR(two[0], 2.2, 1e-12);

    // The upper half of the circle: a point below it casts onto nothing.
    EXPECT_EQ(segCastPointToArc({-3, -0.5}, arc(0, 0, 1, 0, 180), segAlongX, two), 0);
    // An arc reports both hits, unlike the circle above: 2.2 to x = -0.8 and 3.8 to x = 0.8, as
    // both lie on the upper half.
    EXPECT_EQ(segCastPointToArc({-3, 0.6}, arc(0, 0, 1, 0, 180), segAlongX, two), 2);
    EXPECT_NEAR(two[0], 2.2, 1e-12);
    EXPECT_NEAR(two[1], 3.8, 1e-12);
}

TEST_F(GapKernels, CircleAgainstLine)
{
    // The slanted line satisfies 2x - y = 6, and the largest 2x - y on the unit circle is the root
    // of 5. Half the difference is the travel along x, about 1.882. That row gives no contact, so
    // only its gap is compared.
    struct row {
        const char* what;
        profileEntity l;
        int mode;
        int result;
        double gap;
        segContact contact;
    } rows[] = {
        {"line to the right", line(3, -5, 3, 5), segAlongX, 1, 2, {3, 0, 1, 0}},
        {"line to the left", line(-3, -5, -3, 5), segAlongX, 1, 2, {-3, 0, -1, 0}},
        {"slanted line", line(2, -2, 4, 2), segAlongX, 1, 3 - std::sqrt(5.0) / 2, {}},
        {"horizontal line, parallel to the travel", line(-5, 3, 5, 3), segAlongX, 0, segNoContact, {}},
        {"along y, line above", line(-5, 4, 5, 4), segAlongY, 1, 3, {0, 4, 0, 1}},
    };
    for (const row& r : rows) {
        double a = 0, b = 0;
        // Cleared so that a contact left by the row before cannot satisfy this one.
        current() = {};
        EXPECT_EQ(segGapLineCircle(r.l, circle(0, 0, 1), a, b, r.mode), r.result) << r.what;
        EXPECT_NEAR(a, r.gap, 1e-9) << r.what;
        // A first point at the origin stands for no expected contact, so a row whose contact
        // really begins at (0, 0) would go unchecked.
        if (r.contact.x1 != 0 || r.contact.y1 != 0)
            expectContact(current(), r.contact.x1, r.contact.y1, r.contact.x2, r.contact.y2);
    }
}

TEST_F(GapKernels, LineAgainstArc)
{
    double a = 0, b = 0;
    // The right half of the unit circle against a line x = 3: the tangent point lies on the arc.
    EXPECT_EQ(segGapLineArc(line(3, -5, 3, 5), arc(0, 0, 1, -90, 180), a, b, segAlongX), 1);
    EXPECT_NEAR(a, 2, 1e-9);
    // The left half: the tangent point is off the arc, its ends (0, -1) and (0, 1) cast 3.
    EXPECT_EQ(segGapLineArc(line(3, -5, 3, 5), arc(0, 0, 1, 90, 180), a, b, segAlongX), 1);
    EXPECT_NEAR(a, 3, 1e-9);
    // Across ranges apart: no contact possible.
    EXPECT_EQ(segGapLineArc(line(3, 5, 3, 6), arc(0, 0, 1, 90, 180), a, b, segAlongX), 0);
}

TEST_F(GapKernels, CirclesAndArcs)
{
    // For a circle in a hole the gap is the smaller room on the two sides: a unit circle at the
    // origin inside radius 5 about (1, 0) has 3 to the left, from -1 to -4, and 5 to the right,
    // from 1 to 6.
    struct row {
        const char* what;
        profileEntity e1, e2;
        int result;
        double gap;
    } rows[] = {
        {"circles apart along x", circle(0, 0, 1), circle(5, 0, 1), 1, 3},
        {"circles apart across the axis", circle(0, 0, 1), circle(0, 5, 1), 0, segNoContact},
        {"circles touching now", circle(0, 0, 1), circle(2, 0, 1), 1, 0},
        {"circles touching straight across", circle(0, 0, 1), circle(0, 2, 1), 0, segNoContact},
        {"small circle inside a large one", circle(0, 0, 1), circle(1, 0, 5), 1, 3},
        // The shorter inner travel stands, not the one found last.
        {"small circle off-centre in a hole", circle(1, 0, 1), circle(0, 0, 5), 1, 3},
        {"arc facing a circle", arc(0, 0, 1, -90, 180), circle(5, 0, 1), 1, 3},
        {"arc turned away: its ends cast", arc(0, 0, 1, 90, 180), circle(5, 0, 1), 1, 5},
        {"arc in a hole, both inner positions on it", arc(1, 0, 1, 0, 360), circle(0, 0, 5), 1, 3},
        {"arcs facing", arc(0, 0, 1, -90, 180), arc(5, 0, 1, 90, 180), 1, 3},
        // Both inner tangent positions lie on both arcs: the shorter travel, not the second found.
        {"arc inside an arc", arc(0, 0, 5, -60, 300), arc(1, 0, 1, -60, 300), 1, 3},
    };
    for (const row& r : rows) {
        double a = 0, b = 0;
        int got = 0;
        // A circle paired with an arc must be written with the arc first, because any row whose
        // second entity is not a circle goes to the arc and arc kernel.
        if (r.e1.kind == entityCircle && r.e2.kind == entityCircle)
            got = segGapCircleCircle(r.e1, r.e2, a, b, segAlongX);
        else if (r.e2.kind == entityCircle) got = segGapArcCircle(r.e1, r.e2, a, b, segAlongX);
        else got = segGapArcArc(r.e1, r.e2, a, b, segAlongX);
        EXPECT_EQ(got, r.result) << r.what;
        EXPECT_NEAR(a, r.gap, 1e-9) << r.what;
    }
    double a = 0, b = 0;
    segGapCircleCircle(circle(0, 0, 1), circle(5, 0, 1), a, b, segAlongX);
    expectContact(current(), 1, 0, 4, 0);
}

TEST_F(GapKernels, DispatchOrdersTheEntitiesAndSwapsTheContactBack)
{
    segGapRecord gap;
    // The arc comes first here although segGapLineArc takes the line first, so the contact has to
    // be turned back into the caller's order.
    EXPECT_EQ(segGapPairDispatch(arc(0, 0, 1, -90, 180), line(3, -5, 3, 5), gap, segPairTypeX), 1);
    EXPECT_NEAR(gap.slot[1], 2, 1e-9);
    expectContact(current(), 1, 0, 3, 0); // (x1, y1) on the arc

    segGapRecord untouched;
    untouched.slot[1] = 7;
    profileEntity odd = line(0, 0, 1, 1);
    odd.kind = 7;
    // An unknown kind in either place returns 0 and leaves the record alone, which the preset 7 in
    // the slot shows.
    EXPECT_EQ(segGapPairDispatch(odd, line(3, -5, 3, 5), untouched, segPairTypeX), 0);
    EXPECT_EQ(segGapPairDispatch(line(3, -5, 3, 5), odd, untouched, segPairTypeX), 0);
    EXPECT_EQ(untouched.slot[1], 7.0);
    EXPECT_EQ(segGapPairDispatch(line(0, 0, 0, 10), line(5, 2, 5, 8), untouched, 5), 0); // both axes: refused

    EXPECT_EQ(segGapPairDispatch(line(0, 0, 10, 0), line(2, 4, 8, 6), gap, segPairTypeY), 1);
    // Travel along y is stored in slot 3, along x in slot 1. The nearer end, (2, 4), gives the 4.
    EXPECT_NEAR(gap.slot[3], 4, 1e-9);
}
