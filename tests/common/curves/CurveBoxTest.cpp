/*
 * Checks the bounding boxes of curve records, of lists of records and of a composite's last
 * segment. Expected corners are worked out by hand for simple shapes, while random records are
 * sampled densely to see that their box holds the points. The builders fill in the box, so a test
 * can read it straight after construction.
 */
#include "common/curves/CurveBox.h"

#include "common/curves/CurveBuild.h"
#include "common/curves/PtrList.h"

#include "CurveTestSupport.h"

#include <cmath>
#include <numbers>

using namespace tarnex::curves;
using tarnex::curves::test::PoolChecked;
using tarnex::curves::test::Random;
using tarnex::curves::test::RandomCurve;

namespace {

void ExpectBox(const Box2& box, double xmin, double ymin, double xmax, double ymax)
{
    EXPECT_NEAR(box.xmin, xmin, 1e-14);
    EXPECT_NEAR(box.ymin, ymin, 1e-14);
    EXPECT_NEAR(box.xmax, xmax, 1e-14);
    EXPECT_NEAR(box.ymax, ymax, 1e-14);
}

} // namespace

using CurveUpdateBoxTest = PoolChecked;
using CurveListBoxTest = PoolChecked;

TEST_F(CurveUpdateBoxTest, CirclesAndArcsThatReachIntoTheComplementGetTheWholeCircle)
{
    CurvePtr circle = CurveMakeCircle({1, 1}, 2);
    ExpectBox(circle->box, -1, -1, 3, 3);
    // This range runs past t = 1 into the second half of the circle, and the box then stays that
    // of the whole circle, not of the part in range.
    CurveSetRangeT(circle.get(), 0.2, 1.3);
    ExpectBox(circle->box, -1, -1, 3, 3);
    CurvePtr quarter = CurveMakeArcCenter({0, 0}, {1, 0}, {0, 1}, 1);
    ExpectBox(quarter->box, 0, 0, 1, 1);
    // A bulge is the tangent of a quarter of the sweep, so this arc turns 270 degrees clockwise
    // through (0, -1) and (-1, 0).
    CurvePtr longWay = CurveMakeArcBulge({1, 0}, {0, 1}, -std::tan(3 * std::numbers::pi / 8));
    ExpectBox(longWay->box, -1, -1, 1, 1);
    CurvePtr dot = CurveMakeCircle({4, 5}, 0);
    ExpectBox(dot->box, 4, 5, 4, 5);
}

TEST_F(CurveUpdateBoxTest, EveryRecordsBoxHoldsADenseSampleOfItsPoints)
{
    Random rng(2024);
    for (int i = 0; i < 300; ++i) {
        CurvePtr c = RandomCurve(rng, tarnex::curves::test::AnyKind(rng));
        const double u = c->start.t;
        const double v = c->end.t;
        for (int k = 0; k <= 200; ++k) {
            Point2 p;
            ASSERT_EQ(CurvePointAt(c.get(), u + (v - u) * k / 200, &p), 1);
            EXPECT_EQ(BoxContainsPoint(c->box, p, 1e-12), 1) << "record " << i << " kind " << c->kind;
        }
    }
}

TEST_F(CurveListBoxTest, EmptyListLeavesTheBoxAlone)
{
    PtrListPtr list = PtrListNew();
    // The starting value 7 shows that a call returning 0 wrote nothing.
    Box2 box{7, 7, 7, 7};
    EXPECT_EQ(CurveListBox(list.get(), &box), 0);
    EXPECT_EQ(CurveListBox(nullptr, &box), 0);
    EXPECT_EQ(box.xmin, 7);
    CurvePtr a = CurveMakeLine({0, 0}, {1, 1});
    CurvePtr b = CurveMakeCircle({5, 5}, 1);
    PtrListAppend(list.get(), a.get());
    PtrListAppend(list.get(), b.get());
    ASSERT_EQ(CurveListBox(list.get(), &box), 1);
    ExpectBox(box, 0, 0, 6, 6);
    // CurveListAddBoxes enlarges the box it is given, so the corner (-1, -1) survives.
    Box2 grown{-1, -1, 0, 0};
    CurveListAddBoxes(list.get(), &grown);
    ExpectBox(grown, -1, -1, 6, 6);
}

TEST_F(CurveUpdateBoxTest, LastSegmentBoxOfAComposite)
{
    auto data = CompositeNew(0, 0);
    ChainAppendStraight(data.get(), {0, 0});
    // Bulge 1 is a counterclockwise half circle from (0, 0) to (2, 0), which dips to (1, -1).
    ChainAppendPoint(data.get(), {2, 0}, 1.0);
    Box2 box{0, 0, 0, 0};
    ASSERT_EQ(CompositeAddLastSegmentBox(*data, &box), 1);
    ExpectBox(box, 0, -1, 2, 0);
}
