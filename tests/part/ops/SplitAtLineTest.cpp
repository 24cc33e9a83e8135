/*
 * Checks how a contour is cut in two at a vertical line chosen within a band of x values.
 * ClassifySpan sorts a span by where its ends lie relative to the band, and SplitAtLine leaves the
 * low side in the feature it is called on and returns the high side as a new feature. Polygon
 * builds the input contours, and Path turns start, elements and gaps into one string so that whole
 * results can be compared.
 */
#include "part/PartFeature.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ops_test;

namespace {

// "sx,sy: x,y x,y ..." with gaps marked "g".
std::string Path(const CPartFeature& f)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g,%g:", f.X, f.Y);
    std::string out = buf;
    for (const CVector* v : f.VectorList) {
        std::snprintf(buf, sizeof buf, " %s%g,%g", v->Opts & VectorFlag::Interruption ? "g" : "", v->X, v->Y);
        out += buf;
    }
    return out;
}

// The first point becomes the start and the lead-in start and adds no element, so a closed contour
// must repeat it at the end.
std::unique_ptr<CPartFeature> Polygon(std::initializer_list<std::pair<float, float>> points, int open)
{
    auto f = std::make_unique<CPartFeature>();
    f->Open = open;
    f->Outline = 1;
    bool first = true;
    for (auto [x, y] : points) {
        if (first) {
            f->X = f->Lead.LeadInStartX = x;
            f->Y = f->Lead.LeadInStartY = y;
            first = false;
            continue;
        }
        f->VectorList.AddTail(Line(x, y));
    }
    return f;
}

TEST(ClassifySpan, FollowsTheBandTable)
{
    // With the band 140 to 144.5, class 0 has an end below the band and none above, 1 lies within
    // it, 2 runs from below to above, and 3 reaches the upper limit without going below the band.
    // Direction does not matter: 0 to 150 and 150 to 0 are both 2.
    struct Case {
        double sx, ex;
        int cls;
    } cases[] = {{0, 1, 0},     {0, 142, 0}, {0, 150, 2},   {141, 0, 0},   {141, 142, 1},
                 {141, 150, 3}, {150, 0, 2}, {150, 142, 3}, {150, 160, 3}, {144.5, 140, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ClassifySpan(c.sx, c.ex, 140, 144.5), c.cls) << c.sx << " " << c.ex;
}

TEST(SplitAtLine, LongRectangleIsCutIntoTwoPiecesWithoutGaps)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // The limits may come in either order; the cut falls at x = 143.5 both times.
    for (auto [a, b] : {std::pair{140.f, 144.5f}, {144.5f, 140.f}}) {
        auto f = Rectangle(0, 0, 200, 10);
        std::unique_ptr<CPartFeature> high = f->SplitAtLine(services, a, b);
        ASSERT_TRUE(high);
        // The low piece starts where the contour comes back over the cut and runs on through the
        // old start (0, 0). Neither piece draws the cut line itself.
        EXPECT_EQ(Path(*f), "143.5,10: 0,10 0,0 143.5,0");
        EXPECT_EQ(Path(*high), "143.5,0: 200,0 200,10 143.5,10");
        EXPECT_EQ(high->Outline, 1);
    }
}

TEST(SplitAtLine, ContourCrossingFourTimesJumpsEachGap)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // The edges at y = 0, 4, 6 and 10 cross the cut, so each side consists of two runs joined by a
    // gap along x = 143.5.
    auto f = Polygon({{0, 0}, {200, 0}, {200, 4}, {100, 4}, {100, 6}, {200, 6}, {200, 10}, {0, 10}, {0, 0}}, 0);
    std::unique_ptr<CPartFeature> high = f->SplitAtLine(services, 140, 144.5f);
    ASSERT_TRUE(high);
    EXPECT_EQ(Path(*high), "143.5,0: 200,0 200,4 143.5,4 g143.5,6 200,6 200,10 143.5,10");
    EXPECT_EQ(Path(*f), "143.5,4: 100,4 100,6 143.5,6 g143.5,10 0,10 0,0 143.5,0");
    const CVector* gap = high->VectorList.GetAt(high->VectorList.FindIndex(3));
    EXPECT_EQ(gap->Opts, VectorFlag::Interruption | VectorFlag::OwnLeads);
    ASSERT_TRUE(gap->LeadData);
}

TEST(SplitAtLine, PathsOnOneSide)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto open = Polygon({{0, 0}, {50, 0}, {50, 5}}, 1);
    std::unique_ptr<CPartFeature> high = open->SplitAtLine(services, 140, 144.5f);
    ASSERT_TRUE(high);
    // An open path wholly on the low side still yields a feature, but an empty one, so a non-null
    // result does not mean that anything was cut off. The closed rectangle below yields null
    // instead.
    EXPECT_TRUE(high->VectorList.IsEmpty());
    EXPECT_EQ(Path(*open), "0,0: 50,0 50,5");

    auto closed = Rectangle(0, 0, 10, 10);
    const std::string before = Path(*closed);
    EXPECT_FALSE(closed->SplitAtLine(services, 140, 144.5f));
    EXPECT_EQ(Path(*closed), before);

    auto across = Polygon({{150, 0}, {0, 0}, {0, 5}}, 1); // from the high side to the low side
    high = across->SplitAtLine(services, 140, 144.5f);
    EXPECT_EQ(Path(*high), "150,0: 143.5,0");
    EXPECT_EQ(Path(*across), "143.5,0: 0,0 0,5");
}

} // namespace
