/*
 * Drives the offset calls from contour entry to result getters and checks the geometry against
 * areas worked out by hand. A contour is started with its distance, direction and corner type, fed
 * with drawing entities, ended, and then offset; results are read by profile and entity numbers
 * that begin at 1. Session results, flags and distance values belong to the engine in scope, so
 * one test switches engines to see them kept apart. The calls work only between NOffsetStart and
 * NOffsetEnd, which the fixture places around each test.
 */
#include "engine/api/zorafit.h"

#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/offset/offProfile.h"
#include "engine/profiles/offset/offService.h"

#include "tests/engine/support/engineTestFixture.h"

#include <cmath>
#include <numbers>

namespace {

class NOffsetCalls : public engineTest::fixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, engineTest::recordError), 1);
        ASSERT_EQ(NOffsetStart(), 1);
    }
    // Leaves the offset state before closing, the reverse of SetUp. A test that ends the offset
    // state itself enters it again for this.
    void TearDown() override
    {
        NOffsetEnd();
        NCloseZorafit();
    }

    // The square from (0, 0) to (1, 1), entered counter-clockwise or clockwise.
    static void square(bool counterClockwise)
    {
        if (counterClockwise) {
            NDwgAddLine(0, 0, 1, 0);
            NDwgAddLine(1, 0, 1, 1);
            NDwgAddLine(1, 1, 0, 1);
            NDwgAddLine(0, 1, 0, 0);
        } else {
            NDwgAddLine(0, 0, 0, 1);
            NDwgAddLine(0, 1, 1, 1);
            NDwgAddLine(1, 1, 1, 0);
            NDwgAddLine(1, 0, 0, 0);
        }
    }

    // The area of result profile p from its lines and arcs, read through the getters.
    static double resultArea(int p)
    {
        int n = 0, flag = 0, one = 0;
        EXPECT_EQ(NOffsetGetProfileInfo(p, &n, &flag, &one), 1);
        // Sums half the cross product of each entity's end points, so a counter-clockwise profile
        // comes out positive and a clockwise one negative. Entities other than lines (4) and arcs
        // (6) add nothing; a circle would read as 0.
        double area = 0;
        for (int e = 1; e <= n; ++e) {
            int type = 0;
            EXPECT_EQ(NOffsetGetEntityType(p, e, &type), 1);
            if (type == 4) {
                double x1, y1, x2, y2;
                NOffsetGetEntityLine(p, e, &x1, &y1, &x2, &y2);
                area += (x1 * y2 - x2 * y1) / 2;
            } else if (type == 6) {
                double cx, cy, sx, sy, w;
                NOffsetGetEntityArc(p, e, &cx, &cy, &sx, &sy, &w);
                // The getter gives centre, start and sweep but no radius or end point. The radius
                // is the distance from centre to start, and the end is the start angle turned by
                // the signed sweep w.
                double r = std::hypot(sx - cx, sy - cy), a = std::atan2(sy - cy, sx - cx);
                double ex = cx + r * std::cos(a + w), ey = cy + r * std::sin(a + w);
                // The first term is the chord's share, the second the area between chord and arc.
                // For r = 0.25 and a quarter turn that second part is 0.0625 * (1.5708 - 1) / 2,
                // about 0.0178; a negative sweep makes it negative.
                area += (sx * ey - ex * sy) / 2 + r * r * (w - std::sin(w)) / 2;
            }
        }
        return area;
    }

    // Takes a closed contour through start, entry, end and offset, and returns the number of
    // result profiles. The count stays -1 if the getter doesn't write it.
    static int offsetSquare(bool counterClockwise, double d, int direction, int corner)
    {
        EXPECT_EQ(NOffsetProfileStart(1, d, direction, corner, 1), 1);
        square(counterClockwise);
        EXPECT_EQ(NOffsetProfileEnd(), 1);
        EXPECT_EQ(NOffsetSingleProfile(), 1);
        int count = -1;
        EXPECT_EQ(NOffsetGetProfileCount(&count), 1);
        return count;
    }
};

const double pi = std::numbers::pi;

TEST_F(NOffsetCalls, EitherSideWithEachCornerType)
{
    struct row {
        bool ccw;
        int direction, corner;
        double area;
    };
    // With d = 0.25 the round case is the square, four 1 by 0.25 strips and four quarter circles,
    // about 2.1963. The mitre case is a 1.5 square less r * r * (1 - pi / 4) at each corner with r
    // = 0.125, about 2.2366. The chamfer cuts a triangle with legs of 0.25 * (1 - tan(pi / 8)),
    // about 0.1464, from each corner, leaving about 2.2071. Direction 3 is the left of travel and
    // 4 the right.
    const row rows[] = {
        {true, 4, 1, 1 + 4 * 0.25 + pi * 0.0625},                                 // outside, round
        {true, 4, 2, 1.5 * 1.5 - 4 * 0.0625 * 0.25 * (1 - pi / 4)},               // outside, mitre rounded to d/2
        {true, 4, 3, 1.5 * 1.5 - 2 * std::pow(0.25 * (1 - std::tan(pi / 8)), 2)}, // outside, chamfer
        {true, 3, 1, 0.25},                                                       // inside
        {true, 3, 2, 0.25},
        {false, 4, 1, -0.25}, // clockwise: the right is the inside, returned clockwise
        {false, 3, 1, -(1 + 4 * 0.25 + pi * 0.0625)},
        {false, 3, 3, -(1.5 * 1.5 - 2 * std::pow(0.25 * (1 - std::tan(pi / 8)), 2))},
    };
    for (const row& r : rows) {
        ASSERT_EQ(offsetSquare(r.ccw, 0.25, r.direction, r.corner), 1) << r.direction << " " << r.corner;
        EXPECT_NEAR(resultArea(1), r.area, 1e-9)
            << "ccw " << r.ccw << " direction " << r.direction << " corner " << r.corner;
    }
}

// A chamfer must not leave mitre rounding switched off: the mitre after it would then have the
// full 2.25 instead of about 2.2366.
TEST_F(NOffsetCalls, ChamferKeepsMitreRoundingForTheNextCaller)
{
    ASSERT_EQ(offsetSquare(true, 0.25, 4, 3), 1);
    ASSERT_EQ(offsetSquare(true, 0.25, 4, 2), 1);
    EXPECT_NEAR(resultArea(1), 1.5 * 1.5 - 4 * 0.0625 * 0.25 * (1 - pi / 4), 1e-9) << "the mitre is rounded again";
}

TEST_F(NOffsetCalls, ZeroDistanceReturnsTheContourWithFlagOne)
{
    // A distance of 0.0001 counts as zero. The result then has the four entered lines, with no
    // corner arcs although round corners were asked for.
    ASSERT_EQ(offsetSquare(true, 0.0001, 4, 1), 1);
    int n = 0, flag = 0, one = 0;
    ASSERT_EQ(NOffsetGetProfileInfo(1, &n, &flag, &one), 1);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(one, 1);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(NOffsetGetEntityLine(1, 1, &x1, &y1, &x2, &y2), 1);
    EXPECT_EQ(x2, 1);
}

TEST_F(NOffsetCalls, RefusedRequestsAndIndices)
{
    // A closed contour (first argument 1) takes direction 3 or 4 and an open one (0) takes 1 or 2,
    // so the first two requests mix them up. Corner types run from 1 to 3, and the last argument
    // can't be 2.
    EXPECT_EQ(NOffsetProfileStart(1, 1.0, 1, 1, 1), 0);
    EXPECT_EQ(NOffsetProfileStart(0, 1.0, 3, 1, 1), 0);
    EXPECT_EQ(NOffsetProfileStart(1, 1.0, 3, 0, 1), 0);
    EXPECT_EQ(NOffsetProfileStart(1, 1.0, 3, 4, 1), 0);
    EXPECT_EQ(NOffsetProfileStart(1, 1.0, 3, 1, 2), 0);
    int count = -1;
    EXPECT_EQ(NOffsetGetProfileCount(&count), 1);
    EXPECT_EQ(count, 0) << "nothing is held before an offset";
    EXPECT_EQ(NOffsetSingleProfile(), 0) << "no contour was entered";
    ASSERT_EQ(offsetSquare(true, 0.25, 4, 1), 1);
    double x = -7, y = -7, sx = -7, sy = -7, w = -7;
    int arcAt = 0, type = 0;
    // The getter returns 0 past the last entity, which ends the loop; arcAt keeps the last arc
    // found.
    for (int e = 1; NOffsetGetEntityType(1, e, &type) == 1; ++e)
        if (type == 6) arcAt = e;
    ASSERT_GT(arcAt, 0);
    // Asking for an arc as a line is refused, and the -7 preset shows that the outputs aren't
    // written.
    EXPECT_EQ(NOffsetGetEntityLine(1, arcAt, &x, &y, &sx, &sy), 0);
    EXPECT_EQ(x, -7) << "untouched";
    EXPECT_EQ(NOffsetGetEntityArc(1, arcAt, &x, &y, &sx, &sy, &w), 1);
    EXPECT_NEAR(std::fabs(w), pi / 2, 1e-9);
    EXPECT_EQ(NOffsetGetProfileInfo(0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(NOffsetGetProfileInfo(2, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(NOffsetGetEntityType(1, 0, &type), 0);
    // The round offset of a square has four lines and four arcs, so 9 is the first number past the
    // end.
    EXPECT_EQ(NOffsetGetEntityType(1, 9, &type), 0);
}

TEST_F(NOffsetCalls, ArcResultsReadInRadians)
{
    // An open contour offset to direction 2, the right of travel. A counter-clockwise arc has its
    // outside there, so the radius grows from 1.5 to 2 and the start moves to (2, 0).
    ASSERT_EQ(NOffsetProfileStart(0, 0.5, 2, 1, 0), 1);
    NDwgAddArc(0, 0, 1.5, 0, pi / 2);
    ASSERT_EQ(NOffsetProfileEnd(), 1);
    ASSERT_EQ(NOffsetSingleProfile(), 1);
    double cx = -1, cy = -1, sx = 0, sy = 0, w = 0;
    ASSERT_EQ(NOffsetGetEntityArc(1, 1, &cx, &cy, &sx, &sy, &w), 1);
    EXPECT_NEAR(cx, 0, 1e-12);
    EXPECT_NEAR(sx, 2, 1e-12);
    EXPECT_NEAR(sy, 0, 1e-12);
    EXPECT_NEAR(w, 1.5707963267948966, 1e-12);
}

TEST_F(NOffsetCalls, MeasuresOfAClockwiseRectangle)
{
    ASSERT_EQ(NOffsetProfileStart(1, 0, 4, 1, 1), 1);
    NDwgAddLine(0, 0, 0, 1);
    NDwgAddLine(0, 1, 2, 1);
    NDwgAddLine(2, 1, 2, 0);
    NDwgAddLine(2, 0, 0, 0);
    ASSERT_EQ(NOffsetProfileEnd(), 1);
    double area = 0, perimeter = 0, cx = 0, cy = 0;
    // The measures need only an ended contour, not an offset. The area is positive although the
    // rectangle was entered clockwise.
    ASSERT_EQ(NOffsetInqProfileProperties(&area, &perimeter, &cx, &cy), 1);
    EXPECT_NEAR(area, 2, 1e-12);
    EXPECT_NEAR(perimeter, 6, 1e-12);
    EXPECT_NEAR(cx, 1, 1e-12);
    EXPECT_NEAR(cy, 0.5, 1e-12);
}

TEST_F(NOffsetCalls, OpenContourAndVanishingCircle)
{
    ASSERT_EQ(NOffsetProfileStart(1, 0.5, 4, 1, 1), 1);
    NDwgAddLine(0, 0, 1, 0);
    NDwgAddLine(1, 0, 1, 1);
    NDwgAddLine(1, 1, 0.5, 1);
    // The last line stops at (0.5, 1), far from the start at (0, 0). The failed end doesn't block
    // the next start.
    EXPECT_EQ(NOffsetProfileEnd(), 0) << "the contour does not close";
    ASSERT_EQ(NOffsetProfileStart(1, 2, 3, 1, 1), 1);
    NDwgAddCircle(0, 0, 1);
    ASSERT_EQ(NOffsetProfileEnd(), 1);
    // A radius of 1 can't shrink by 2, yet the call succeeds. An empty result shows only in the
    // count.
    ASSERT_EQ(NOffsetSingleProfile(), 1);
    int count = -1;
    NOffsetGetProfileCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(NOffsetCalls, EntityCallsFeedTheContourWithTheDrawingInputsChecks)
{
    ASSERT_EQ(NOffsetProfileStart(1, 0.25, 4, 1, 1), 1);
    errors().clear();
    struct refusal {
        int result;
        int message;
    };
    // Elements of a braced list are evaluated in order, so the errors arrive in the same order as
    // the rows.
    const refusal refused[] = {
        {NDwgAddLine(0, 0, 0.00005, 0), 1110},
        {NDwgAddArc(0, 0, 0.00005, 0, 1.0), 1111},
        {NDwgAddArc(0, 0, 1, 0, -2 * pi), 1112},
        {NDwgAddCircle(5, 5, 0.0001), 1113},
    };
    ASSERT_EQ(errors().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(refused[i].result, 0) << refused[i].message;
        EXPECT_EQ(errors()[i].number, refused[i].message);
        EXPECT_EQ(errors()[i].severity, 1);
    }
    EXPECT_EQ(NDwgAddLine(0, 0, 1, 0), 1);
    errors().clear();
    // The gap to (1, 0) is 0.5. The refused line isn't added, so the next one is still measured
    // from (1, 0).
    EXPECT_EQ(NDwgAddLine(1.5, 0, 1.5, 1), 0) << "does not chain onto the line before";
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 8);
    EXPECT_NE(errors()[0].text.find("Unknown"), std::string::npos);
    EXPECT_EQ(NDwgAddLine(1.005, 0, 1, 1), 1) << "a gap within the connecting distance is closed";
    EXPECT_EQ(NDwgAddLine(1, 1, 0, 1), 1);
    EXPECT_EQ(NDwgAddLine(0, 1, 0, 0), 1);
    ASSERT_EQ(NOffsetProfileEnd(), 1);
    EXPECT_EQ(NDwgAddLine(0, 0, 1, 0), 0) << "no contour is open after its end";
    double area = 0, perimeter = 0, cx = 0, cy = 0;
    ASSERT_EQ(NOffsetInqProfileProperties(&area, &perimeter, &cx, &cy), 1);
    // The start at 1.005 was pulled back to (1, 0); had it been kept, the area would be 1.0025.
    EXPECT_NEAR(area, 1, 1e-12);
    // A full turn counter-clockwise comes in as a circle.
    ASSERT_EQ(NOffsetProfileStart(1, 0.5, 4, 1, 1), 1);
    EXPECT_EQ(NDwgAddArc(0, 0, 1, 0, 2 * pi), 1);
    ASSERT_EQ(NOffsetProfileEnd(), 1);
    ASSERT_EQ(NOffsetSingleProfile(), 1);
    double r = 0;
    ASSERT_EQ(NOffsetGetEntityCircle(1, 1, &cx, &cy, &r), 1);
    EXPECT_NEAR(r, 1.5, 1e-12);
    // The 40001st entity gives the whole contour up.
    ASSERT_EQ(NOffsetProfileStart(0, 0.5, 1, 1, 1), 1);
    // Each line is 0.001 long, above the length refused earlier, and starts where the last one
    // ended, so only the entity limit can stop the line after them.
    for (int i = 0; i < 40000; ++i) ASSERT_EQ(NDwgAddLine(i * 0.001, 0, (i + 1) * 0.001, 0), 1) << i;
    errors().clear();
    EXPECT_EQ(NDwgAddLine(40, 0, 41, 0), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 1106);
    EXPECT_EQ(NOffsetProfileEnd(), 0) << "no contour is left to close";
}

TEST_F(NOffsetCalls, EachEngineKeepsItsOwnSessionFlagsAndDistanceValues)
{
    ASSERT_EQ(offsetSquare(true, 0.25, 4, 1), 1);
    // Leaves a contact direction in this engine's distance state, to be compared after the other
    // engine has done its own measuring.
    zorafit::geomPointSegmentDistance({0, 1}, {0, 0}, {1, 0});
    double direction = zorafit::geomDistanceState().lastContactDirection;
    {
        zorafit::nestEngine other;
        zorafit::nestEngineScope scope(other);
        int count = -1;
        zorafit::offResultCount(count);
        EXPECT_EQ(count, 0) << "another engine holds no results";
        // -1000 is the value a new engine holds before its first distance call.
        EXPECT_EQ(zorafit::geomDistanceState().lastContactDirection, -1000.0);
        zorafit::geomPointSegmentDistance({2, -1}, {0, 0}, {1, 0});
        zorafit::offFlags flags;
        flags.mitreRounding = 0;
        zorafit::offFlagsScope flagScope(flags);
        EXPECT_EQ(zorafit::offCurrentFlags().mitreRounding, 0);
        // Starting a contour in the other engine must not clear the results held by the first.
        ASSERT_EQ(zorafit::offProfileStart(1, 0.5, 4, 1, 1), 1);
    }
    // Both scopes have ended here, so the flags read are the first engine's again.
    EXPECT_EQ(zorafit::offCurrentFlags().mitreRounding, 1);
    EXPECT_EQ(zorafit::geomDistanceState().lastContactDirection, direction);
    int count = 0;
    ASSERT_EQ(NOffsetGetProfileCount(&count), 1);
    EXPECT_EQ(count, 1) << "this engine's results are still held";
    EXPECT_NEAR(resultArea(1), 1 + 4 * 0.25 + pi * 0.0625, 1e-9);
}

TEST_F(NOffsetCalls, OutsideTheOffsetStateEveryCallFails)
{
    ASSERT_EQ(NOffsetEnd(), 1);
    errors().clear();
    int count = 0;
    // Outside the offset state the answer is -1, unlike the 0 of a refused request inside it.
    EXPECT_EQ(NOffsetGetProfileCount(&count), -1);
    ASSERT_FALSE(errors().empty());
    EXPECT_EQ(errors().back().number, 19);
    EXPECT_EQ(NOffsetProfileStart(1, 1, 3, 1, 1), -1);
    ASSERT_EQ(NOffsetStart(), 1) << "the service can be entered again";
}

} // namespace
