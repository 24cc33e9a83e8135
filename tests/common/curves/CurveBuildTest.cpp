/*
 * Builds arcs, circles, lines and points through their constructors and compares the stored range,
 * bulge and flags, or points evaluated from the new record, with values known from geometry. The
 * shared convention is that a bulge is the tangent of a quarter of the signed sweep, positive for
 * counterclockwise. An arc normally runs over t from 0 to 1, and a whole circle from 0 to 2.
 * Impossible input is expected to give a null record, and a zero radius a degenerate one.
 */
#include "common/curves/CurveBuild.h"

#include "common/curves/CurveTolerance.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::ExpectNear;
using tarnex::curves::test::PoolChecked;

namespace {
double Bulge(const CurvePtr& c) { return CurveArcData(c.get())->bulge; }
} // namespace

using CurveMakeArcTest = PoolChecked;
using CurveMakeCircleTest = PoolChecked;
using CurveMakeLineTest = PoolChecked;

TEST_F(CurveMakeArcTest, CentreStartEndAndDirection)
{
    // From (1, 0) to (0, 1) the sweep is 90 degrees counterclockwise, bulge tan(pi/8) or about
    // 0.414, but 270 degrees clockwise, bulge -tan(3 pi/8) or about -2.414. A half circle has
    // bulge 1 or -1.
    const struct {
        Point2 end;
        int dir;
        double bulge;
    } cases[] = {
        {{0, 1}, 1, std::tan(std::numbers::pi / 8)},
        {{0, 1}, -1, -std::tan(3 * std::numbers::pi / 8)},
        {{-1, 0}, 1, 1},
        {{-1, 0}, -1, -1},
    };
    for (const auto& k : cases) {
        CurvePtr arc = CurveMakeArcCenter({0, 0}, {1, 0}, k.end, k.dir);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(Bulge(arc), k.bulge, 1e-12);
        EXPECT_EQ(arc->start.t, 0);
        EXPECT_EQ(arc->end.t, 1);
        EXPECT_EQ(arc->end.piece, 0);
    }
    CurvePtr half = CurveMakeArcCenter({0, 0}, {1, 0}, {-1, 0}, 1);
    Point2 mid;
    CurveMidPoint(half.get(), &mid);
    ExpectNear(mid, {0, 1}, 1e-15);
    // Equal start and end points mean the whole circle, not an empty arc, so the range doubles to
    // 2 and its end lies on piece 1.
    CurvePtr full = CurveMakeArcCenter({0, 0}, {1, 0}, {1, 0}, 1);
    EXPECT_EQ(full->end.t, 2);
    EXPECT_EQ(full->end.piece, 1);
}

TEST_F(CurveMakeArcTest, AnglesSweepAndFullCircles)
{
    CurvePtr full = CurveMakeArcCenterAngles({0, 0}, 2, std::numbers::pi / 2, 2 * std::numbers::pi, 1);
    EXPECT_EQ(full->end.t, 2);
    EXPECT_NEAR(Bulge(full), 1, 1e-15);
    Point2 p;
    CurveStartPoint(full.get(), &p);
    ExpectNear(p, {0, 2}, 1e-15);
    // The sweep is passed as a magnitude and the last argument gives its sign, so a quarter turn
    // from angle 0 with -1 ends at (0, -1).
    CurvePtr cw = CurveMakeArcCenterAngles({0, 0}, 1, 0, std::numbers::pi / 2, -1);
    CurveEndPoint(cw.get(), &p);
    ExpectNear(p, {0, -1}, 1e-15);
    EXPECT_NEAR(Bulge(cw), -std::tan(std::numbers::pi / 8), 1e-15);
    CurvePtr dot = CurveMakeArcCenterAngles({3, 3}, 0, 0, std::numbers::pi / 2, 1);
    EXPECT_EQ(CurveArcData(dot.get())->degenerate, 1);
    CurvePointAt(dot.get(), 0.5, &p);
    ExpectNear(p, {3, 3}, 1e-14);
}

TEST_F(CurveMakeArcTest, TangentCornerAndComplementConstructors)
{
    // The two vectors are the directions at the arc's ends: heading (1, 0) counterclockwise on the
    // unit circle puts the start at (0, -1).
    CurvePtr corner = CurveMakeCornerArc({0, 0}, 1, {1, 0}, {0, 1});
    Point2 p;
    CurveStartPoint(corner.get(), &p);
    ExpectNear(p, {0, -1}, 1e-15);
    EXPECT_NEAR(Bulge(corner), std::tan(std::numbers::pi / 8), 1e-15);
    CurvePtr degenerateCorner = CurveMakeCornerArc({0, 0}, 0, {1, 0}, {0, 1});
    EXPECT_EQ(CurveArcData(degenerateCorner.get())->degenerate, 1);
    CurvePtr endTangent = CurveMakeArcEndTangent({1, 0}, {0, 1}, {-1, 0});
    ASSERT_NE(endTangent, nullptr);
    EXPECT_NEAR(Bulge(endTangent), std::tan(std::numbers::pi / 8), 1e-15);
    EXPECT_EQ(CurveMakeArcStartTangent({0, 0}, {0, 0}, {1, 1}), nullptr);
    EXPECT_EQ(CurveMakeArcTwoTangents({0, 0}, {1, 0}, {1, 0}, {1, 0}), nullptr);
    // The complement covers the rest of the circle, 270 degrees for this quarter, so its bulge is
    // the reciprocal, about 2.414. A zero bulge has no reciprocal and no circle, hence the null
    // result for the straight arc below.
    CurvePtr complement = CurveMakeComplement(corner.get());
    ASSERT_NE(complement, nullptr);
    EXPECT_NEAR(Bulge(complement), 1 / std::tan(std::numbers::pi / 8), 1e-12);
    CurvePtr straight = CurveMakeArcBulge({0, 0}, {1, 0}, 0);
    EXPECT_EQ(CurveMakeComplement(straight.get()), nullptr);
    CurvePtr line = CurveMakeLine({0, 0}, {1, 0});
    EXPECT_EQ(CurveMakeComplement(line.get()), nullptr);
    // Three points on one line still give an arc record, with bulge 0, where the tangent
    // constructors above return null.
    CurvePtr collinear = CurveMakeArc3P({0, 0}, {1, 0}, {2, 0});
    ASSERT_NE(collinear, nullptr);
    EXPECT_EQ(Bulge(collinear), 0);
    CurvePtr join = CurveMakeOffsetJoinArc({0, 0}, {0, 0}, {1, 0}, {0, 1}, 1);
    EXPECT_NEAR(Bulge(join), std::tan(std::numbers::pi / 8), 1e-15);
}

TEST_F(CurveMakeCircleTest, ZeroRadiusMakesADegenerateCircleThatEvaluatesToItsCentre)
{
    CurvePtr dot = CurveMakeCircle({0, 0}, 0);
    const BulgeArc* arc = CurveArcData(dot.get());
    EXPECT_EQ(arc->degenerate, 1);
    // The stored arc keeps radius 1 although the circle has none; the degenerate flag is what
    // makes evaluation return the centre, so code reading the geometry directly must look at the
    // flag first.
    EXPECT_NEAR(BulgeArcRadius(*arc), 1, 1e-15);
    Point2 p;
    CurvePointAt(dot.get(), 1.3, &p);
    ExpectNear(p, {0, 0}, 1e-15);
    CurvePtr through = CurveMakeCircleCenterPoint({1, 1}, {1, 1});
    EXPECT_EQ(CurveArcData(through.get())->degenerate, 1);
    CurvePtr cw = CurveMakeCircleDir({0, 0}, {2, 0}, -1);
    EXPECT_EQ(Bulge(cw), -1);
    EXPECT_EQ(cw->end.t, 2);
}

TEST_F(CurveMakeLineTest, LinesFromPointsVectorsAndAngles)
{
    CurvePtr line = CurveMakeLine({1, 2}, {3, 4});
    // Lines number their pieces differently from arcs: the start is on piece 1 and the end on
    // piece 2.
    EXPECT_EQ(line->start.piece, 1);
    EXPECT_EQ(line->end.piece, 2);
    EXPECT_EQ(line->box.xmax, 3);
    CurvePtr angled = CurveMakeLineAngle({0, 0}, std::numbers::pi / 2);
    Point2 p;
    CurveEndPoint(angled.get(), &p);
    // Only an angle is given, so the line gets the length ModelScale().
    ExpectNear(p, {0, ModelScale()}, 1e-14);
    CurvePtr vec = CurveMakeLineVector({1, 1}, {2, 0});
    CurveEndPoint(vec.get(), &p);
    // A tolerance of 0 demands the exact sum (1 + 2, 1 + 0).
    ExpectNear(p, {3, 1}, 0);
    CurvePtr point = CurveMakePointTangents({2, 2}, {1, 0}, {0, 1});
    EXPECT_EQ(point->end.t, 1);
    EXPECT_EQ(point->end.piece, 0);
    EXPECT_EQ(point->box.xmin, 2);
}
