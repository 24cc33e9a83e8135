/*
 * Checks the operations that change where a contour starts, which way it runs and how it ends,
 * along with precut edges and arc feed limits. The contours are cyclic element lists in which an
 * element stores only its end point, so moving the start rotates the list and may split one
 * element between tail and head. Ends prints those end points, which makes rotation, splitting and
 * rejoining visible as text. The feed tests at the end change the fake machine's settings between
 * calls on the same arc.
 */
#include "part/Part.h"
#include "part/ops/PartOpsServices.h"
#include "platform/Transform2D.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ops_test;

namespace {

// "x,y" of every element end, rounded to 1e-4.
std::string Ends(const CPartFeature& f)
{
    std::string out;
    for (const CVector* v : f.VectorList) {
        char buf[64];
        // Adding 0.0 turns a rounded negative zero into plain zero, which would otherwise print as
        // "-0" and fail the comparison.
        std::snprintf(buf, sizeof buf, "%s%.4g,%.4g", out.empty() ? "" : " ", std::round(v->X * 1e4) / 1e4 + 0.0,
                      std::round(v->Y * 1e4) / 1e4 + 0.0);
        out += buf;
    }
    return out;
}

TEST(MoveStart, ForwardThenBackwardReturnsToTheSamePath)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // The perimeter is 6, so the steps stop within the first edge, exactly on its end, past the
    // corner, and just short of a full turn. Equal ends afterwards show that moving back also
    // rejoins the split element.
    for (double step : {0.3, 0.5, 2.0, 2.5, 5.9}) {
        auto f = Rectangle(0, 0, 2, 1);
        const std::string before = Ends(*f);
        f->MoveStartForward(step);
        f->MoveStartBackward(step);
        EXPECT_NEAR(f->X, 0, 1e-4) << step;
        EXPECT_NEAR(f->Y, 0, 1e-4) << step;
        EXPECT_EQ(Ends(*f), before) << step;
    }
    // Each half of the unit circle is about 3.14 long, so 4.0 carries the start into the second
    // arc.
    for (double step : {0.3, 1.0, 4.0}) {
        auto f = Circle(0, 0, 1);
        const std::string before = Ends(*f);
        f->MoveStartForward(step);
        EXPECT_NEAR(std::hypot(f->X, f->Y), 1, 1e-5);
        f->MoveStartBackward(step);
        EXPECT_NEAR(f->X, 1, 1e-4) << step;
        EXPECT_NEAR(f->Y, 0, 1e-4) << step;
        EXPECT_EQ(Ends(*f), before) << step;
    }
}

TEST(MoveStart, ForwardByAWholeElementLeavesNoSplit)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->MoveStartForward(2.0);
    // The bottom edge is 2 long, so it moves whole from head to tail and the start lands on (2,
    // 0).
    EXPECT_EQ(Ends(*f), "2,1 0,1 0,0 2,0");
    EXPECT_FALSE(f->StartSplitsElement());
    f->MoveStartForward(0.5);
    EXPECT_EQ(Ends(*f), "2,1 0,1 0,0 2,0 2,0.5");
    EXPECT_TRUE(f->StartSplitsElement());
    f->MoveStartForward(0.25); // the split piece grows instead of a new split
    EXPECT_EQ(Ends(*f), "2,1 0,1 0,0 2,0 2,0.75");
}

TEST(MoveStart, NeverStopsOnTheEndOfAGap)
{
    auto f = Rectangle(0, 0, 2, 1);
    // Element 1 is the right edge, from (2, 0) to (2, 1). A step of 2.0 would stop where this gap
    // begins, so the start passes over it and goes 0.01 into the top edge, to (1.99, 1).
    f->VectorList.GetAt(f->VectorList.FindIndex(1))->Opts |= VectorFlag::Interruption;
    f->MoveStartForward(2.0);
    EXPECT_NEAR(f->X, 1.99, 1e-5);
    EXPECT_NEAR(f->Y, 1, 1e-5);
}

TEST(MoveStart, CarriesTheLeadInAlong)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    f->ApplyLeadIn(services, 0.25, 90, -100, 0);
    // The lead keeps its length and its angle to the edge, so it still begins 0.25 outside the
    // contour, here below the bottom edge.
    f->MoveStartForward(0.5);
    EXPECT_NEAR(f->Lead.LeadInStartX, 0.5, 1e-5);
    EXPECT_NEAR(f->Lead.LeadInStartY, -0.25, 1e-5);
    f->MoveStartForward(2.0); // round the corner onto the right edge
    EXPECT_NEAR(f->Lead.LeadInStartX, 2.25, 1e-5);
    EXPECT_NEAR(f->Lead.LeadInStartY, 0.5, 1e-5);
    // The lead-in must still end on the contour's start, now (2, 0.5), or it would no longer join
    // the path.
    EXPECT_NEAR(f->Lead.LeadIn.GetHead()->X, 2, 1e-5);
    EXPECT_NEAR(f->Lead.LeadIn.GetHead()->Y, 0.5, 1e-5);
}

TEST(SetStartPoint, StartsOnTheGivenElementAndRefusesStrangers)
{
    auto f = Rectangle(0, 0, 2, 1);
    CVector* top = f->VectorList.GetAt(f->VectorList.FindIndex(2));
    // Its coordinates lie on the top edge, yet it is refused: the element is looked up by identity
    // in the list, not by position.
    CVector stranger(1, 1);
    EXPECT_EQ(f->SetStartPoint(&stranger, 1, 1), 0);
    EXPECT_EQ(f->SetStartPoint(top, 1, 1), 1);
    // The top edge from (2, 1) to (0, 1) is split at (1, 1); its second half becomes the head and
    // its first half the tail.
    EXPECT_EQ(Ends(*f), "0,1 0,0 2,0 2,1 1,1");
    // A second click on the split element moves the split instead of making another.
    EXPECT_EQ(f->SetStartPoint(f->VectorList.GetTail(), 1.5f, 1), 1);
    EXPECT_EQ(Ends(*f), "0,1 0,0 2,0 2,1 1.5,1");
}

TEST(ContinuesInto, ArcsJoinedAtAQuadrantPointAreNotOneArc)
{
    const auto a = Arc(kCounterClockwiseArc, 0, 1, 0, 0);
    const auto b = Arc(kCounterClockwiseArc, -1, 0, 0, 0);
    // The last two arguments are the start of the first element, needed because an element holds
    // only its end. Both arcs share centre and radius, but they meet at (0, 1); the pair below
    // meets at (0.6, 0.8) and does count as one arc.
    EXPECT_FALSE(a->ContinuesInto(*b, 1, 0));
    const auto c = Arc(kCounterClockwiseArc, 0.6f, 0.8f, 0, 0);
    EXPECT_TRUE(c->ContinuesInto(*a, 1, 0));
    const auto line = Line(1, 0);
    const auto straight = Line(2, 0);
    const auto bent = Line(2, 0.1f);
    EXPECT_TRUE(line->ContinuesInto(*straight, 0, 0));
    EXPECT_FALSE(line->ContinuesInto(*bent, 0, 0));
}

TEST(Reverse, RectangleKeepsItsCornersWithTheirCodes)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    // The codes belong to corners, not to edges. Reversed, the bottom edge ends at (0, 0), so
    // codes that stayed with it would act at the wrong corner.
    f->VectorList.GetHead()->Opts |= VectorFlag::ExactStop | VectorFlag::M45;
    f->VectorList.GetTail()->Opts |= VectorFlag::M68;
    CRampSEData ramp;
    f->VectorList.GetAt(f->VectorList.FindIndex(1))->SetRamps(ramp, ramp);
    f->Reverse(services);
    EXPECT_EQ(Ends(*f), "0,1 2,1 2,0 0,0");
    for (const CVector* v : f->VectorList)
        EXPECT_EQ(v->G, kLineElement);
    auto at = [&](int i) { return f->VectorList.GetAt(f->VectorList.FindIndex(i)); };
    // Each code stays on the element that ends at its corner.
    EXPECT_EQ(at(2)->Opts, VectorFlag::ExactStop | VectorFlag::M45); // corner (2, 0)
    EXPECT_EQ(at(1)->Opts, VectorFlag::CornerRamp);                  // corner (2, 1)
    EXPECT_TRUE(at(1)->RampIn && at(1)->RampOut);
    EXPECT_EQ(at(3)->Opts, VectorFlag::M68); // corner (0, 0), the start
    EXPECT_EQ(at(0)->Opts, 0);
}

TEST(Reverse, CircleSwapsItsArcsAndOpenPathsLoseTheirLead)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Circle(0, 0, 1);
    f->Reverse(services);
    // The end points are the same as before the reversal, so only the arc direction checked below
    // shows that it took place.
    EXPECT_EQ(Ends(*f), "-1,0 1,0");
    for (const CVector* v : f->VectorList) {
        EXPECT_EQ(v->G, kClockwiseArc);
        EXPECT_EQ(v->CX, 0);
    }
    auto open = std::make_unique<CPartFeature>();
    open->Open = 1;
    open->Lead.LeadInStartX = -1;
    open->VectorList.AddTail(Line(1, 0));
    open->VectorList.AddTail(Line(1, 1));
    open->Reverse(services);
    // The old end (1, 1) becomes the start, and the lead-in start moves onto it from x = -1, which
    // leaves no lead-in.
    EXPECT_EQ(open->X, 1);
    EXPECT_EQ(open->Y, 1);
    EXPECT_EQ(open->Lead.LeadInStartX, 1);
    EXPECT_EQ(Ends(*open), "1,0 0,0");
}

TEST(EndOfCut, PointLiesTheDelayBeyondTheLastLine)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    f->ResetEndOfCut(services);
    EXPECT_EQ(f->CutEndPointX, 0);
    EXPECT_EQ(f->CutEndPointY, 0);
    // The point moves only once EndOfCutPlanned is set, so this call must leave the reset values
    // alone.
    f->ComputeEndOfCutPoint(100, 10, 15); // not planned: unchanged
    EXPECT_EQ(f->CutEndPointY, 0);
    f->EndOfCutPlanned = 1;
    f->ComputeEndOfCutPoint(100, 10, 15);
    EXPECT_NEAR(f->CutEndPointX, 0, 1e-6);
    // The last edge runs down from (0, 1) to (0, 0), so the point beyond it has a negative y and
    // an unchanged x.
    EXPECT_NEAR(f->CutEndPointY, -0.0333, 1e-4);
    EXPECT_EQ(f->EndOfCutPointY, f->CutEndPointY);
}

TEST(PrecutEdge, MarksTheBottomEdgeOrRefuses)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    // Without an outline there is no edge to mark, and the call returns 707.
    EXPECT_EQ(part.ApplyPrecutEdge(), 707);
    part.Outline = Rectangle(0, 0, 3, 2);
    // Moves the start into the middle of the bottom edge, so that edge is now head and tail of the
    // list and both pieces must be marked.
    part.Outline->MoveStartForward(1.0);
    EXPECT_EQ(part.ApplyPrecutEdge(), tarnex::kStatusSuccess);
    EXPECT_TRUE(part.Outline->VectorList.GetHead()->Opts & VectorFlag::PrecutEdge);
    EXPECT_TRUE(part.Outline->VectorList.GetTail()->Opts & VectorFlag::PrecutEdge);
    EXPECT_TRUE(part.Outline->ContainsPrecutEdge());

    // A notch splits the bottom into two separate edges.
    auto notched = std::make_unique<CPartFeature>();
    notched->Outline = 1;
    for (auto [x, y] : {std::pair{1.f, 0.f}, {1, 1}, {2, 1}, {2, 0}, {3, 0}, {3, 2}, {0, 2}, {0, 0}})
        notched->VectorList.AddTail(Line(x, y));
    part.Outline = std::move(notched);
    // The bottom consists of (0, 0) to (1, 0) and (2, 0) to (3, 0). The call returns 708 and marks
    // neither piece.
    EXPECT_EQ(part.ApplyPrecutEdge(), 708);
    EXPECT_FALSE(part.Outline->ContainsPrecutEdge());
    part.Outline->Transform(services, [] {
        CTransform2D t;
        t.Set(1, 0, 1, 0, 0);
        return t;
    }());
    EXPECT_EQ(part.ApplyPrecutEdge(), 707);
}

} // namespace

namespace {

TEST(ArcFeedLimit, NeverBelowTheMinimumAndNeverNaN)
{
    tarnex::part::CPartServices services;
    FakeCutMachine machine{&services};
    tarnex::part::CArcFeedSettings& s = machine.arcFeed;
    // The start passed to ArcFeedLimit below is the arc's own centre, yet the limit is that of
    // radius 1, so the radius comes from the end point and the centre.
    auto arc = Arc(kCounterClockwiseArc, 0, 1, 0, 0);
    arc->ArcTol = 0.001f;
    // 18000 sqrt(0.001 x 1) = 569.2
    EXPECT_EQ(arc->ArcFeedLimit(services, 0, 0), 569);
    // The first case would take the root of 0.001 - 0.01, a negative number. All three must give
    // the minimum of 30, since a NaN converted to an integer has no defined value.
    struct Case {
        float tol, offset, radiusScale;
        int expected;
    } cases[] = {
        {0.001f, 0.01, 1, 30},          // tolerance below the offset: the minimum, not a NaN
        {1e-9f, 0, 0, 30},              // a zero radius
        {0.001f, 0, std::nanf(""), 30}, // a broken centre
    };
    for (const Case& c : cases) {
        s.ToleranceOffset = c.offset;
        auto v = Arc(kCounterClockwiseArc, 0, 1 * c.radiusScale, 0, 0);
        v->ArcTol = c.tol;
        EXPECT_EQ(v->ArcFeedLimit(services, 0, 0), c.expected) << c.tol;
    }
    s.ToleranceOffset = 0;
    s.UseFeedTable = true;
    s.Rows[0] = {0.0005, 0.5, 400, 0};
    s.Rows[1] = {0.002, 10, 300, 0};
    EXPECT_EQ(arc->ArcFeedLimit(services, 0, 0), 400); // row 0: the radius is above its limit
    // Radius 1 is now below the row's limit, so the fixed 400 no longer applies and the feed is
    // computed from the table.
    s.Rows[0].RadiusLimit = 10;
    const int fromPolynomial = arc->ArcFeedFromTable(services, 0.001, 1);
    // Makes sure that the computed feed is not just the minimum, so the comparison below shows
    // that the limit really comes from the table.
    EXPECT_GT(fromPolynomial, 30);
    EXPECT_EQ(arc->ArcFeedLimit(services, 0, 0), fromPolynomial);
}

} // namespace
