/*
 * Checks the geometry operations of parts and their contours: placing, copying, comparing,
 * rotating, mirroring, aligning, merging arcs, offsetting and finding centroids. The early tests
 * build a small shape, run one operation and compare coordinates that can be worked out by hand.
 * From OffsetFixture on, a fake offset service joins in: a test sets up what the service will
 * answer, runs the operation, then reads the recorded calls or the contours made from the answer.
 */
#include "part/Part.h"
#include "platform/Transform2D.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace ops_test;

namespace {

// Builds a placement at scale 1, so lengths survive it and the expected coordinates follow from
// mirror, turn in degrees and move alone.
CTransform2D Placement(double dx, double dy, double angle = 0, int mirror = 0)
{
    CTransform2D t;
    t.Set(1, dx, dy, angle, mirror);
    return t;
}

// A 10 x 10 plate with a 4 x 4 hole at (1, 1).
std::unique_ptr<CPart> Plate(const tarnex::part::CPartServices& services)
{
    auto part = std::make_unique<CPart>(services);
    part->Outline = Rectangle(0, 0, 10, 10, 1);
    part->Features.AddTail(Rectangle(1, 1, 4, 4, 0));
    // The flag is set and the path reversed as a pair, so the hole carries CCW 0 while the outline
    // carries 1. The mirror test relies on that difference.
    part->Features.GetHead()->CCW = 0;
    part->Features.GetHead()->Reverse(services);
    return part;
}

// A mirror swaps the sense of travel, so a counter-clockwise circle must come out with clockwise
// arcs and CCW 0. The centre takes the same steps as the start: (2, 0) to (-2, 0), to (0, -2), to
// (10, 3).
TEST(Transform, MirroredCopiesRunTheOtherWayAndSayso)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Circle(2, 0, 1, 0);
    f->ApplyLeadIn(services, 0.5, 0, -100, 0);
    const CTransform2D t = Placement(10, 5, 90, 1);
    f->Transform(services, t);
    // (3, 0) mirrors to (-3, 0) and turns to (0, -3), then moves by (10, 5).
    EXPECT_NEAR(f->X, 10, 1e-5);
    EXPECT_NEAR(f->Y, 2, 1e-5);
    for (const CVector* v : f->VectorList) {
        EXPECT_EQ(v->G, kClockwiseArc);
        EXPECT_NEAR(v->CX, 10, 1e-5);
        EXPECT_NEAR(v->CY, 3, 1e-5);
    }
    EXPECT_EQ(f->CCW, 0);
    // The lead placed again lies where the transformed lead lies.
    const float leadX = f->Lead.LeadInStartX, leadY = f->Lead.LeadInStartY;
    // RebuildLeads places the lead anew, which is why the start point was copied out first. Equal
    // results mean that the stored lead settings agree with the mirrored path.
    f->RebuildLeads(services);
    EXPECT_NEAR(f->Lead.LeadInStartX, leadX, 1e-4);
    EXPECT_NEAR(f->Lead.LeadInStartY, leadY, 1e-4);

    // A turn without a mirror keeps both the direction flag and the arc code.
    auto g = Circle(2, 0, 1, 0);
    g->Transform(services, Placement(1, 1, 45));
    EXPECT_EQ(g->CCW, 1);
    EXPECT_EQ(g->VectorList.GetHead()->G, kCounterClockwiseArc);
}

TEST(CopyTransformed, CopiesOnlyThePathsAsPlaced)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto src = Plate(services);
    src->Material = CString("Steel");
    CPart copy(services);
    // The quarter turn takes the outline's x range 0..10 to -10..0, and the move by 20 gives
    // 10..20. The hole's y range 1..5 becomes x 15..19 in the same way, and its x range becomes
    // its y range.
    copy.CopyTransformed(*src, Placement(20, 0, 90));
    ASSERT_TRUE(copy.Outline);
    ASSERT_EQ(copy.Features.GetCount(), 1);
    // The material stays behind: an empty value or some default passes, the source's value does
    // not.
    EXPECT_TRUE(copy.Material.IsEmpty() || copy.Material.ToUtf8() != "Steel");
    EXPECT_NEAR(copy.Outline->Extents.MinX, 10, 1e-4);
    EXPECT_NEAR(copy.Outline->Extents.MaxX, 20, 1e-4);
    EXPECT_NEAR(copy.Features.GetHead()->Extents.MinY, 1, 1e-4);
    EXPECT_NEAR(copy.Features.GetHead()->Extents.MaxX, 19, 1e-4);
    // The source is untouched.
    EXPECT_EQ(src->Outline->X, 0);
}

TEST(ComparePlacements, TellsHoleMaterialCrossingAndApart)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto plate = Plate(services);
    CPart small(services);
    small.Outline = Rectangle(0, 0, 1, 1, 1);
    // The 1 x 1 part at (9.5, 5) spans x 9.5 to 10.5 and so crosses the plate's edge at 10. At
    // (4.5, 2) it spans 4.5 to 5.5 and crosses the hole's edge at 5.
    struct Case {
        double x, y;
        int expected;
    } cases[] = {
        {2, 2, 3},   // inside the hole
        {7, 7, 2},   // on the material
        {9.5, 5, 1}, // over the outline
        {4.5, 2, 1}, // over the hole's edge
        {30, 30, 0}, // apart
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPart::ComparePlacements(*plate, Placement(0, 0), small, Placement(c.x, c.y)), c.expected)
            << c.x << "," << c.y;
    // An excluded outline is left out of the comparison: the placement that gave 3 inside the hole
    // now gives 0, the code for parts lying apart.
    small.Outline->Opt |= FeatureFlag::Excluded;
    EXPECT_EQ(CPart::ComparePlacements(*plate, Placement(0, 0), small, Placement(2, 2)), 0);
}

// The turn takes the text centre (7, 6.5) to (-6.5, 7) and the outline's x range to -10..0. Moving
// the part back by 10 gives (3.5, 7), so the text data must follow both the turn and the shift.
TEST(Rotate, TurnsTextAngleAndMovesThePartBackToTheOrigin)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto part = Plate(services);
    auto text = Rectangle(6, 6, 2, 1, 0);
    text->Opt |= FeatureFlag::Text;
    text->EtchText = std::make_unique<CTextEtchData>();
    text->EtchText->Angle = 300;
    text->EtchText->CenterX = 7;
    text->EtchText->CenterY = 6.5f;
    part->Features.AddTail(std::move(text));
    part->Rotate(90);
    const CTextEtchData& etch = *part->Features.GetTail()->EtchText;
    // 300 + 90 wraps to 30, and the turn back wraps 30 - 90 to 300, so the angle stays within one
    // full turn either way.
    EXPECT_EQ(etch.Angle, 30);
    EXPECT_NEAR(etch.CenterX, 3.5, 1e-4);
    EXPECT_NEAR(etch.CenterY, 7, 1e-4);
    EXPECT_NEAR(part->Outline->Extents.MinX, 0, 1e-4);
    EXPECT_NEAR(part->Outline->Extents.MinY, 0, 1e-4);
    part->Rotate(-90);
    EXPECT_EQ(part->Features.GetTail()->EtchText->Angle, 300);
}

TEST(AlignToEdge, TurnsTheEdgeOntoTheXAxis)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = std::make_unique<CPartFeature>();
    part.Outline->Outline = 1;
    // A square of side 5 standing on its corner at (0, 0): (3, 4) and (-4, 3) are both 5 long and
    // at right angles. A line holds its end point, and it starts where the one before ended.
    for (auto [x, y] : {std::pair{3.f, 4.f}, {-1, 7}, {-4, 3}, {0, 0}})
        part.Outline->VectorList.AddTail(Line(x, y));
    part.AlignToEdge(part.Outline->VectorList.GetHead());
    const CVector* first = part.Outline->VectorList.GetHead();
    // Equal y at both ends makes the edge level. The larger x at its end rules out the turn that
    // would lay it down backwards.
    EXPECT_NEAR(first->Y, part.Outline->Y, 1e-4);
    EXPECT_GT(first->X, part.Outline->X);
}

// A bare mirror would swap the sense of both paths, yet the flags must come out unchanged. The
// hole's x range 1..5 turns into -5..-1 and, once the part is moved back by 10, into 5..9.
TEST(MirrorImage, KeepsDirectionsAndMovesBackToTheOrigin)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto part = Plate(services);
    part->Features.GetHead()->ApplyLeadIn(services, 0.5, 90, -100, 0);
    // Read before the mirror, because MirrorImage rebuilds the lead.
    const float holeLeadDistance = part->Features.GetHead()->LeadDistance();
    part->MirrorImage();
    const CPartFeature* hole = part->Features.GetHead();
    EXPECT_EQ(part->Outline->CCW, 1);
    EXPECT_EQ(hole->CCW, 0);
    EXPECT_NEAR(part->Outline->Extents.MinX, 0, 1e-4);
    EXPECT_NEAR(hole->Extents.MinX, 5, 1e-4);
    EXPECT_NEAR(hole->Extents.MaxX, 9, 1e-4);
    EXPECT_NEAR(hole->LeadDistance(), holeLeadDistance, 1e-4);
    // The rebuilt lead runs from the hole's corner along its edge, not out of the hole.
    EXPECT_NEAR(hole->Lead.LeadInStartX, 9, 1e-4);
    EXPECT_NEAR(hole->Lead.LeadInStartY, 1.5, 1e-4);
}

TEST(MakeRectangle, RunsCounterClockwiseFromTheLowerLeft)
{
    CPartFeature f;
    // The larger x is given first. The path must still start at the lower left (2, 1), so swapped
    // corners do not turn the direction round.
    f.MakeRectangle(5, 1, 2, 4);
    std::string ends;
    for (const CVector* v : f.VectorList)
        ends += std::to_string(int(v->X)) + "," + std::to_string(int(v->Y)) + " ";
    EXPECT_EQ(ends, "5,1 5,4 2,4 2,1 ");
    EXPECT_EQ(f.X, 2);
    EXPECT_EQ(f.Y, 1);
    EXPECT_EQ(f.Extents.MaxX, 5);
    EXPECT_EQ(f.Extents.MinY, 1);
}

// The unit circle is entered at 0.3 rad and cut at 0.6, 1.0 and pi. The first three arcs join and
// are split at pi / 2 into two pieces. The closing arc passes 3/2 pi and 2 pi and gives three.
// Joining it with the first would lose the path's start point at 0.3.
TEST(MergeCollinearArcs, JoinsPiecesButNeverTheLastWithTheFirst)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = std::make_unique<CPartFeature>();
    f->X = std::cos(0.3f);
    f->Y = std::sin(0.3f);
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, std::cos(0.6f), std::sin(0.6f), 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, std::cos(1.0f), std::sin(1.0f), 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, -1, 0, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, std::cos(0.3f), std::sin(0.3f), 0, 0));
    f->MergeCollinearArcs(services);
    // One arc up to (-1, 0), split again at (0, 1); the closing arc stays apart, split at its quadrants.
    ASSERT_EQ(f->VectorList.GetCount(), 5);
    EXPECT_NEAR(f->VectorList.GetHead()->X, 0, 1e-5);
    EXPECT_NEAR(f->VectorList.GetHead()->Y, 1, 1e-5);
}

// The order of the members matters: both fakes are built with the address of services, so it has
// to be constructed before them and destroyed after them.
struct OffsetFixture : ::testing::Test {
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeOffsetService service{&services};
};

TEST_F(OffsetFixture, OffsetHandsThePathToTheServiceInOrder)
{
    auto f = Rectangle(0, 0, 2, 2, 1);
    f->Opt |= FeatureFlag::PierceT2;
    // The answer must be queued before SetOffset, which turns it into the contours in
    // OffsetFeatures.
    service.AddSquareProfile(-0.1, -0.1, 2.1, 2.1);
    f->SetOffset(services, 0.1f);
    const std::vector<std::string> expected = {"open",
                                               "start",
                                               "profile 1 0.100 4 1 1",
                                               "line 0.000 0.000 2.000 0.000",
                                               "line 2.000 0.000 2.000 2.000",
                                               "line 2.000 2.000 0.000 2.000",
                                               "line 0.000 2.000 0.000 0.000",
                                               "profile end",
                                               "single",
                                               "end",
                                               "close"};
    EXPECT_EQ(service.calls, expected);
    ASSERT_EQ(f->OffsetFeatures.GetCount(), 1);
    EXPECT_TRUE(f->HasOffsetFeatures());
    const CPartFeature* o = f->OffsetFeatures.GetHead();
    EXPECT_EQ(o->VectorList.GetCount(), 4);
    EXPECT_FLOAT_EQ(o->Extents.MinX, -0.1f);
    EXPECT_FLOAT_EQ(o->Extents.MaxY, 2.1f);
    // The offset contour takes over the pierce option of its source.
    // ClearingKeepsChangesMadeOnTheOffsetContour covers the way back.
    EXPECT_TRUE(o->Opt & FeatureFlag::PierceT2);

    // Clockwise: the same distance is passed as a shrink of the reversed sense.
    service.calls.clear();
    auto cw = Rectangle(0, 0, 2, 2, 1);
    cw->CCW = 0;
    cw->SetOffset(services, 0.1f);
    // Index 2 is the profile record, behind open and start, which holds because the earlier calls
    // were cleared. The distance stays 0.100 and the code after it changes from 4 to 3.
    EXPECT_EQ(service.calls[2], "profile 1 0.100 3 1 1");
}

TEST_F(OffsetFixture, ArcsAndDegenerateResultsFromTheService)
{
    auto f = Circle(0, 0, 1, 0);
    // The direction comes from the answer, not from the source: the last value, -6.283, is
    // negative, so a counter-clockwise circle gets a clockwise offset arc.
    FakeOffsetService::Entity arc{tarnex::part::kEntityArc, {0, 0, 0.9, 0, -6.283}};
    // Neither an arc ending at 0.001 nor a circle entity makes an element, and a profile left
    // without elements makes no contour.
    FakeOffsetService::Entity tiny{tarnex::part::kEntityArc, {0, 0, 0.9, 0, 0.001}};
    FakeOffsetService::Entity circle{tarnex::part::kEntityCircle, {0, 0, 0.9, 0, 0}};
    service.profiles = {{arc}, {tiny, circle}};
    f->SetOffset(services, -0.1f);
    // The first entity follows open, start and profile, hence index 3. It covers half of the
    // circle, from 0 to 3.142.
    EXPECT_EQ(service.calls[3], "arc 0.000 0.000 1.000 0.000 3.142");
    ASSERT_EQ(f->OffsetFeatures.GetCount(), 1); // the second profile made no element
    const CVector* v = f->OffsetFeatures.GetHead()->VectorList.GetHead();
    EXPECT_EQ(v->G, kClockwiseArc);
}

// A profile is queued all the same, so the failed open is what keeps the list empty. The distance
// is stored nevertheless, and no close is sent for a session that did not open.
TEST_F(OffsetFixture, NoServiceLeavesNoContourButTheDistance)
{
    service.opens = false;
    auto f = Rectangle(0, 0, 2, 2, 1);
    service.AddSquareProfile(-0.1, -0.1, 2.1, 2.1);
    f->SetOffset(services, 0.1f);
    EXPECT_TRUE(f->OffsetFeatures.IsEmpty());
    EXPECT_FLOAT_EQ(f->Offset, 0.1f);
    EXPECT_EQ(service.calls, std::vector<std::string>{"open"});
    double x = 0, y = 0;
    EXPECT_FALSE(f->ComputeCentroid(services, x, y));
}

// DropOffsetFeatures brings options set on the offset contour back to the source before removing
// that contour. Emptying the list directly would lose them.
TEST_F(OffsetFixture, ClearingKeepsChangesMadeOnTheOffsetContour)
{
    auto f = Rectangle(0, 0, 2, 2, 1);
    service.AddSquareProfile(-0.1, -0.1, 2.1, 2.1);
    f->SetOffset(services, 0.1f);
    f->OffsetFeatures.GetHead()->Opt |= FeatureFlag::PierceT3;
    f->DropOffsetFeatures(services);
    EXPECT_TRUE(f->Opt & FeatureFlag::PierceT3);
    EXPECT_TRUE(f->OffsetFeatures.IsEmpty());
    EXPECT_EQ(f->Offset, 0);
}

TEST_F(OffsetFixture, OffsetCopyOfAPart)
{
    auto part = Plate(services);
    service.AddSquareProfile(-0.1, -0.1, 10.1, 10.1);
    part->BuildOffsetCopy(0.1);
    ASSERT_TRUE(part->OffsetPart);
    ASSERT_TRUE(part->OffsetPart->Outline);
    // The hole's contour follows into the same list.
    EXPECT_EQ(part->OffsetPart->Features.GetCount(), 1);
    EXPECT_DOUBLE_EQ(part->OffsetDistance, 0.1);
    // A distance of 0.0005 counts as no offset: the copy built for 0.1 goes away and none takes
    // its place.
    part->BuildOffsetCopy(0.0005);
    EXPECT_FALSE(part->OffsetPart);
}

// The contours are weighted by area and the hole is taken off: x = (100 * 4 - 16 * 4) / 84 = 4,
// and y = (100 * 6 - 16 * 6) / 84 = 6.
TEST_F(OffsetFixture, CentroidSubtractsTheHoles)
{
    auto part = Plate(services);
    part->Outline->Area = 100;
    part->Features.GetHead()->Area = 16;
    // The service answers the same centroid for every contour: the result is that point.
    service.centroidX = 4;
    service.centroidY = 6;
    EXPECT_TRUE(part->ComputeCentroid());
    EXPECT_NEAR(part->CentroidX, 4, 1e-5);
    EXPECT_NEAR(part->CentroidY, 6, 1e-5);
    // A hole as large as the outline leaves a net area of 0 to divide by. The call then fails and
    // clears the centroid found before.
    part->Features.GetHead()->Area = 100;
    EXPECT_FALSE(part->ComputeCentroid());
    EXPECT_EQ(part->CentroidX, 0);
    // A contour the service cannot measure gives no centroid rather than the origin.
    part->Features.GetHead()->Area = 16;
    service.hasProperties = false;
    EXPECT_FALSE(part->ComputeCentroid());
}

} // namespace
