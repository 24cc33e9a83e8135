/*
 * Exercises the geometry of part features and whole parts on small paths whose results can be
 * worked out by hand. A path starts at the feature's X and Y, and an element stores only where it
 * ends, so its start is the end of the element before it. Tests that read extents or areas call
 * the update methods after building or changing a path. Calls that depend on the machine or the
 * settings take a services record, filled by a fake where the answer matters.
 */
#include "part/Part.h"

#include "FakeServices.h"
#include "platform/Transform2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void AddLine(CPartFeature& f, float x, float y) { f.VectorList.AddTail(std::make_unique<CVector>(x, y)); }

// The arc runs from the end of the previous element to (x, y) about the centre (cx, cy), and g
// gives its direction. The radius is not passed: it follows from the centre and the end points,
// which must agree.
void AddArc(CPartFeature& f, uint8_t g, float x, float y, float cx, float cy)
{
    auto v = std::make_unique<CVector>(x, y);
    v->G = g;
    v->CX = cx;
    v->CY = cy;
    f.VectorList.AddTail(std::move(v));
}

// A w by h rectangle from the origin, counter-clockwise or clockwise.
std::unique_ptr<CPartFeature> Rectangle(float x0, float y0, float w, float h, bool ccw)
{
    auto f = std::make_unique<CPartFeature>();
    // The lead-in starts on the path's own start point, so it has no length until a test moves it.
    f->X = f->Lead.LeadInStartX = x0;
    f->Y = f->Lead.LeadInStartY = y0;
    f->CCW = ccw;
    if (ccw) {
        AddLine(*f, x0 + w, y0);
        AddLine(*f, x0 + w, y0 + h);
        AddLine(*f, x0, y0 + h);
    } else {
        AddLine(*f, x0, y0 + h);
        AddLine(*f, x0 + w, y0 + h);
        AddLine(*f, x0 + w, y0);
    }
    // Ending on the start point closes the path, giving four elements in either direction.
    AddLine(*f, x0, y0);
    return f;
}

CTransform2D Identity()
{
    CTransform2D t;
    t.Set(1, 0, 0, 0, 0);
    return t;
}

TEST(PartFeatureSplitArcs, FullCircleBecomesFourQuarters)
{
    const tarnex::part::CPartServices services;
    CPartFeature f;
    f.X = 1;
    // The arc ends at (1, 0), where it began. Equal start and end mean a full turn here, not an
    // empty arc, and counter-clockwise the quarters end at (0, 1), (-1, 0), (0, -1) and (1, 0).
    AddArc(f, kCounterClockwiseArc, 1, 0, 0, 0);
    ASSERT_TRUE(f.UpdateExtents(services, true, false));
    ASSERT_EQ(f.VectorList.GetCount(), 4);
    const float ends[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    int i = 0;
    for (const CVector* v : f.VectorList) {
        EXPECT_NEAR(v->X, ends[i][0], 1e-6) << i;
        EXPECT_NEAR(v->Y, ends[i][1], 1e-6) << i;
        ++i;
    }
    EXPECT_FLOAT_EQ(f.Extents.MinX, -1);
    EXPECT_FLOAT_EQ(f.Extents.MaxX, 1);
    EXPECT_FLOAT_EQ(f.Extents.MinY, -1);
    EXPECT_FLOAT_EQ(f.Extents.MaxY, 1);
}

TEST(PartFeatureSplitArcs, HalfCircleSplitsOnceAndExactStopStaysAtTheEnd)
{
    for (const bool clockwise : {false, true}) {
        CPartFeature f;
        f.X = 1;
        // From (1, 0) to (-1, 0) the only quadrant point passed is (0, 1) counter-clockwise or (0,
        // -1) clockwise, hence two pieces.
        AddArc(f, clockwise ? kClockwiseArc : kCounterClockwiseArc, -1, 0, 0, 0);
        f.VectorList.GetHead()->Opts = VectorFlag::ExactStop;
        f.SplitArcsAtQuadrants();
        ASSERT_EQ(f.VectorList.GetCount(), 2);
        EXPECT_NEAR(f.VectorList.GetHead()->Y, clockwise ? -1 : 1, 1e-6);
        // The stop belongs to the arc's end point, so after the split only the second piece may
        // carry it; on the first it would halt the cut at the quadrant point.
        EXPECT_EQ(f.VectorList.GetHead()->Opts, 0);
        EXPECT_EQ(f.VectorList.GetTail()->Opts, VectorFlag::ExactStop);
        // Splitting again changes nothing.
        f.SplitArcsAtQuadrants();
        EXPECT_EQ(f.VectorList.GetCount(), 2);
    }
}

TEST(PartFeatureUpdateExtents, LeadsAndEmptyPaths)
{
    const tarnex::part::CPartServices services;
    CPartFeature empty;
    // The 7 is a marker: an update that fails for lack of elements must leave the old extents
    // alone.
    empty.Extents.MaxX = 7;
    EXPECT_FALSE(empty.UpdateExtents(services, true, true));
    EXPECT_EQ(empty.Extents.MaxX, 7);

    auto f = Rectangle(0, 0, 2, 1, true);
    f->Lead.LeadInStartX = -0.5f;
    f->Lead.LeadInStartY = 0.5f;
    f->Lead.LeadOutLength = 0.25f;
    f->Outline = 1;
    // The last argument decides whether the lead counts: with it the left edge is the lead-in
    // start at -0.5, without it the path's own edge at 0.
    ASSERT_TRUE(f->UpdateExtents(services, false, true));
    EXPECT_FLOAT_EQ(f->Extents.MinX, -0.5f);
    ASSERT_TRUE(f->UpdateExtents(services, false, false));
    EXPECT_FLOAT_EQ(f->Extents.MinX, 0);
}

TEST(PartFeatureArea, UnitSquareInEitherDirectionAndCircles)
{
    for (const bool ccw : {true, false}) {
        // The two directions enclose the same square with opposite turning sense, yet the area
        // must come out positive both times. An open path encloses nothing and gets 0.
        auto f = Rectangle(3, 4, 1, 1, ccw);
        f->ComputeArea();
        EXPECT_NEAR(f->Area, 1, 1e-12) << ccw;
        f->Open = 1;
        f->ComputeArea();
        EXPECT_EQ(f->Area, 0);
    }
    CPartFeature circle;
    circle.X = 3;
    circle.Y = 1;
    // Four clockwise quarters of a circle of radius 1 about (2, 1), starting at (3, 1), so the
    // area is pi and the cut length 2 pi.
    AddArc(circle, kClockwiseArc, 2, 0, 2, 1);
    AddArc(circle, kClockwiseArc, 1, 1, 2, 1);
    AddArc(circle, kClockwiseArc, 2, 2, 2, 1);
    AddArc(circle, kClockwiseArc, 3, 1, 2, 1);
    circle.ComputeArea();
    EXPECT_NEAR(circle.Area, M_PI, 1e-4);
    EXPECT_NEAR(circle.CutLength(), 2 * M_PI, 1e-4);
}

TEST(PartFeatureCornerAngle, RightStraightAndLast)
{
    auto f = std::make_unique<CPartFeature>();
    AddLine(*f, 1, 0);
    AddLine(*f, 2, 0);
    AddLine(*f, 2, 1);
    POSITION pos = f->VectorList.GetHeadPosition();
    const CVector* a = f->VectorList.GetNext(pos);
    const CVector* b = f->VectorList.GetNext(pos);
    const CVector* c = f->VectorList.GetNext(pos);
    // The angle is taken at the element's end, between it and its follower: a runs straight on
    // into b (180), and b turns up into c (90). The last element has no follower and gives -1, as
    // does a vector that is not in the list.
    EXPECT_NEAR(f->CornerAngleAt(a), 180, 1e-3);
    EXPECT_NEAR(f->CornerAngleAt(b), 90, 1e-3);
    EXPECT_EQ(f->CornerAngleAt(c), -1);
    const CVector stranger(5, 5);
    EXPECT_EQ(f->CornerAngleAt(&stranger), -1);
    // An arc leaving a line tangentially is straight on.
    CPartFeature g;
    AddLine(g, 1, 0);
    // With its centre at (1, 1) straight above the joint (1, 0), the arc sets off along +x, the
    // direction of the line.
    AddArc(g, kCounterClockwiseArc, 2, 1, 1, 1);
    EXPECT_NEAR(g.CornerAngleAt(g.VectorList.GetHead()), 180, 1e-3);
}

TEST(PartFeatureCutEnd, NegativeLeadOutStopsShort)
{
    const tarnex::part::CPartServices services;
    auto f = std::make_unique<CPartFeature>();
    f->X = 0;
    f->Y = 5;
    AddLine(*f, 0, 0);
    AddLine(*f, 1, 0);
    f->Lead.LeadOutLength = -0.1f;
    float x = 0, y = 0;
    // A negative lead-out ends the cut before the path does: the last element runs from (0, 0) to
    // (1, 0), and 0.1 short of its end is x = 0.9. The result -1 marks this case.
    EXPECT_EQ(f->GetCutEndPoint(services, x, y, false), -1);
    EXPECT_NEAR(x, 0.9, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // The last element is now 0.05 long, shorter than the 0.1 to be left uncut. The result is -2
    // and the point falls back to the start of that element, (0, 0).
    f->VectorList.GetTail()->X = 0.05f;
    EXPECT_EQ(f->GetCutEndPoint(services, x, y, false), -2);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A positive lead-out leaves at its angle; an open path ends where it ends.
    f->VectorList.GetTail()->X = 1;
    f->Lead.LeadOutLength = 0.5f;
    // The last element heads along +x, and on a counter-clockwise path 90 degrees turns the
    // lead-out to +y, from (1, 0) to (1, 0.5).
    f->Lead.LeadOutAngle = 90;
    f->CCW = 1;
    f->Outline = 0;
    EXPECT_EQ(f->GetCutEndPoint(services, x, y, false), 1);
    EXPECT_NEAR(x, 1, 1e-5);
    EXPECT_NEAR(y, 0.5, 1e-5);
    f->Open = 1;
    EXPECT_EQ(f->GetCutEndPoint(services, x, y, false), 0);
    EXPECT_EQ(x, 1);
}

TEST(PartFeatureCutEnd, EtchProcessesHaveNoLeadOut)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    machine.processNames[2] = CString(u"ETCHING fine");
    auto f = Rectangle(0, 0, 1, 1, true);
    f->Type = 14; // slot 2
    f->Lead.LeadOutLength = 0.5f;
    float x = 9, y = 9;
    // The lead-out length of 0.5 is ignored because the process name in the feature's slot marks
    // it as etching.
    EXPECT_EQ(f->GetCutEndPoint(services, x, y, false), 0);
    EXPECT_TRUE(f->IsEtchProcess(services));
    EXPECT_FALSE(f->IsCircle(services));
}

TEST(PartFeatureContainsPoint, BothDirectionsAndTransform)
{
    for (const bool ccw : {true, false}) {
        auto f = Rectangle(0, 0, 2, 2, ccw);
        EXPECT_TRUE(f->ContainsPoint(1, 1, Identity()));
        EXPECT_FALSE(f->ContainsPoint(3, 1, Identity()));
        CTransform2D shifted;
        // This transform moves the path by 10 in x, and the tested point is in the moved
        // coordinates: (11, 1) corresponds to (1, 1) on the untransformed square.
        shifted.Set(1, 10, 0, 0, 0);
        EXPECT_TRUE(f->ContainsPoint(11, 1, shifted));
        EXPECT_FALSE(f->ContainsPoint(1, 1, shifted));
    }
    // A half disc, split at the quadrant points as a read part is: a point between the chord and
    // the arc is inside thanks to the extra arc points.
    CPartFeature d;
    d.X = 2;
    AddArc(d, kCounterClockwiseArc, -2, 0, 0, 0);
    AddLine(d, 2, 0);
    d.SplitArcsAtQuadrants();
    EXPECT_TRUE(d.ContainsPoint(0, 1.8f, Identity()));
    EXPECT_FALSE(d.ContainsPoint(0, -0.1f, Identity()));
}

TEST(PartFeatureInterference, CrossingContainedAndApart)
{
    const tarnex::part::CPartServices services;
    auto outer = Rectangle(0, 0, 4, 4, true);
    auto inner = Rectangle(1, 1, 1, 1, false);
    auto crossing = Rectangle(3, 1, 2, 1, false);
    auto apart = Rectangle(10, 10, 1, 1, false);
    for (CPartFeature* f : {outer.get(), inner.get(), crossing.get(), apart.get()})
        f->UpdateExtents(services, false, true);
    // The result is 1 for a feature wholly inside, 2 for one whose path crosses (x from 3 to 5
    // over the edge at 4) and 0 for one apart.
    EXPECT_EQ(outer->InterferenceWith(*inner), 1);
    EXPECT_EQ(outer->InterferenceWith(*crossing), 2);
    EXPECT_EQ(outer->InterferenceWith(*apart), 0);
    EXPECT_FALSE(outer->ContainsLeadPointOf(*outer));
    EXPECT_TRUE(inner->IsInBox(outer->Extents));
    // An excluded feature counts as in no box, although its geometry has not changed.
    inner->Opt |= FeatureFlag::Excluded;
    EXPECT_FALSE(inner->IsInBox(outer->Extents));
}

TEST(PartFeatureShape, CircleInterruptionsAndFlags)
{
    const tarnex::part::CPartServices services;
    CPartFeature circle;
    circle.X = 1;
    AddArc(circle, kCounterClockwiseArc, 1, 0, 0, 0);
    circle.SplitArcsAtQuadrants();
    EXPECT_TRUE(circle.IsCircle(services));
    EXPECT_TRUE(circle.IsArcJointAt(circle.VectorList.GetHead()));
    EXPECT_FALSE(circle.IsArcJointAt(circle.VectorList.GetTail())); // nothing follows the last one
    // The shape is still round, but an exact stop on one element is enough for the feature no
    // longer to be treated as a circle.
    circle.VectorList.GetHead()->Opts = VectorFlag::ExactStop;
    EXPECT_FALSE(circle.IsCircle(services));
    auto r = Rectangle(0, 0, 1, 1, true);
    EXPECT_FALSE(r->IsCircle(services));
    EXPECT_FALSE(r->HasInterruptions());
    r->VectorList.GetHead()->Opts = VectorFlag::MicroWeld;
    EXPECT_TRUE(r->HasInterruptions());
    // The flags sit on the last element, so both queries must look beyond the head of the list.
    r->VectorList.GetTail()->Opts = VectorFlag::CornerLoop | VectorFlag::PrecutEdge;
    EXPECT_TRUE(r->HasCornerLoops());
    EXPECT_TRUE(r->ContainsPrecutEdge());
}

TEST(PartFeatureProcessIndex, FirstCutElementAndOffsets)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 1, 1, true);
    f->Type = 13;
    EXPECT_EQ(f->GetProcessIndex(), 1);
    // A process change on the first element cut overrides the one from Type, so the start index
    // goes from 1 to 7. The end index stays 1.
    f->VectorList.GetHead()->Opts = VectorFlag::ProcessChange;
    f->VectorList.GetHead()->Process = 7;
    EXPECT_EQ(f->GetProcessIndex(), 7);
    EXPECT_EQ(f->GetEndProcessIndex(), 1);
    // The lead-in is now cut first and has no process change, so the index returns to 1 although
    // the path's head still asks for 7.
    f->Lead.LeadIn.AddTail(std::make_unique<CVector>(0.0f, 0.0f));
    EXPECT_EQ(f->GetProcessIndex(), 1);
    // With an offset set, the answer comes from the offset feature, whose Type 4 gives 4. The raw
    // index still comes from this feature's own Type: 13 reads as 1 on the default machine but
    // stays 13 on machine type 3, which has a second bank.
    f->Offset = 0.1f;
    auto offset = Rectangle(0, 0, 1, 1, true);
    offset->Type = 4;
    f->OffsetFeatures.AddTail(std::move(offset));
    EXPECT_EQ(f->GetProcessIndex(), 4);
    EXPECT_EQ(f->GetRawProcessIndex(services), 1);
    machine.machineType = 3;
    EXPECT_EQ(f->GetRawProcessIndex(services), 13);
    EXPECT_TRUE(f->UsesSecondProcessBank(services));
}

TEST(PartFeatureAxisCrossings, ExtremesAndCollectedCount)
{
    auto f = Rectangle(0, 0, 2, 3, true);
    AxisCrossingResult r;
    // The line x = 1 meets the 2 by 3 rectangle at y = 0 and y = 3. The last argument is a lower
    // bound: -1e20 lets both through, while 0.5 below drops the crossing at 0 and leaves 3 as the
    // lowest.
    ASSERT_TRUE(f->AxisCrossings(1, 1, r, 1e-4f, true, -1e20f));
    EXPECT_FLOAT_EQ(r.Lowest, 0);
    EXPECT_FLOAT_EQ(r.Highest, 3);
    EXPECT_NE(r.LowestElement, r.HighestElement);
    AxisCrossingResult above;
    ASSERT_TRUE(f->AxisCrossings(1, 1, above, 1e-4f, true, 0.5f));
    EXPECT_FLOAT_EQ(above.Lowest, 3);
    float out[3] = {};
    EXPECT_EQ(f->CollectAxisCrossings(1, 1, out, 5), 2);
    EXPECT_EQ(f->CollectAxisCrossings(1, 1, out, 1), 2); // count + 1 at most
    // A result above the limit tells the caller that there are more crossings than it asked for.
    EXPECT_EQ(f->CollectAxisCrossings(1, 1, out, 0), 1);
}

TEST(PartFeatureSelection, FeedAndArcToleranceInABox)
{
    auto f = Rectangle(0, 0, 2, 2, true);
    CFloatBox box;
    box.SetPoint(-1, -1);
    // The box covers y from -1 to 0.5. The bottom edge lies wholly inside and takes the feed,
    // while the closing edge from (0, 2) to (0, 0) only ends inside and keeps the process feed.
    box.Expand(3, 0.5f);
    f->SetFeedInBox(-50, box);
    EXPECT_EQ(f->VectorList.GetHead()->F, -50);
    EXPECT_EQ(f->VectorList.GetTail()->F, kProcessFeed);
    f->Opt = FeatureFlag::CentrePierce;
    f->VectorList.GetTail()->F = 10;
    // The box now holds the whole square, yet with a centre pierce the last element keeps its own
    // feed of 10.
    box.Expand(3, 3);
    f->SetFeedInBox(-20, box);
    EXPECT_EQ(f->VectorList.GetTail()->F, 10);
}

// A part: a 4 x 3 outline with a square hole and a round hole.
std::unique_ptr<CPart> SamplePart(const tarnex::part::CPartServices& services)
{
    auto p = std::make_unique<CPart>(services);
    p->Outline = Rectangle(0, 0, 4, 3, true);
    p->Outline->Outline = 1;
    // The lead-in reaches 0.25 to the left of the outline, which sets the width with leads (4.25)
    // apart from the width without (4).
    p->Outline->Lead.LeadInStartX = -0.25f;
    p->Features.AddTail(Rectangle(0.5f, 0.5f, 1, 1, false));
    auto hole = std::make_unique<CPartFeature>();
    hole->X = 3.5f;
    hole->Y = 1.5f;
    hole->Lead.LeadInStartX = 3;
    hole->Lead.LeadInStartY = 1.5f;
    // This arc ends where it starts, so it is a full circle of radius 0.5 about (3, 1.5).
    AddArc(*hole, kClockwiseArc, 3.5f, 1.5f, 3, 1.5f);
    p->Features.AddTail(std::move(hole));
    for (CPartFeature* f : p->Features) {
        // The update splits the round hole into quarters, on which later tests rely. The areas of
        // the features come next, then the part's totals.
        f->UpdateExtents(services, true, true);
        f->ComputeArea();
    }
    p->Outline->ComputeArea();
    p->ComputeAreas();
    p->UpdateSizeFromOutline();
    return p;
}

TEST(PartGeometry, SizeAreasAndWeight)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    machine.weights["Steel"] = 0.25;
    auto p = SamplePart(services);
    EXPECT_FLOAT_EQ(p->SizeX, 4);
    EXPECT_FLOAT_EQ(p->SizeY, 3);
    EXPECT_FLOAT_EQ(p->GetSizeX(true), 4.25f);
    // The net area is the 4 x 3 outline less both holes, 12 - 1 - 0.785 = 10.215, while the raw
    // area leaves the holes in. At 0.25 per unit of area the steel part weighs about 2.554; brass
    // has no entry and gives 0.
    EXPECT_NEAR(p->Area, 12 - 1 - M_PI * 0.25, 1e-4);
    EXPECT_NEAR(p->RawArea, 12, 1e-9);
    EXPECT_NEAR(p->Weight(CString(u"Steel")), 0.25 * p->Area, 1e-12);
    EXPECT_EQ(p->Weight(CString(u"Brass")), 0);
    // A file that stores no area: the weight from the outline less the holes.
    const double area = p->Area;
    p->Area = 0;
    EXPECT_NEAR(p->Weight(CString(u"Steel")), 0.25 * area, 1e-4);
    p->Area = area;
    EXPECT_EQ(p->FormatSize(true).ToUtf8(), "4.250 in. x 3.000 in.");
    // The machine setting drops the lead from the size, so the width is 4 x 25.4 = 101.60 and no
    // longer based on 4.25.
    machine.ignoreLeadInPartSize = true;
    EXPECT_EQ(p->FormatSize(false).ToUtf8(), "101.60 mm. x 76.20 mm.");
    // Passing true adds the square hole's area of 1 back to the part.
    p->AdjustArea(*p->Features.GetHead(), true);
    EXPECT_NEAR(p->Area, 12 - M_PI * 0.25, 1e-4);
}

TEST(PartGeometry, FindVectorAtHonoursTheMaximumAngle)
{
    auto p = std::make_unique<CPart>();
    p->Outline = std::make_unique<CPartFeature>();
    AddLine(*p->Outline, 1, 0); // straight on into the next element
    AddLine(*p->Outline, 2, 0); // a right angle
    AddLine(*p->Outline, 2, 1);
    AddLine(*p->Outline, 0, 0);
    CPartFeature* hit = nullptr;
    // The point is 0.01 from the joint at (1, 0), where the path runs straight on at 180 degrees.
    // A maximum of 181 accepts that joint and 100 refuses it, whereas the right angle at (2, 0)
    // passes under 100.
    const CVector* v = p->FindVectorAt(1.01f, 0, 0.1f, 181, &hit, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->X, 1);
    EXPECT_EQ(hit, p->Outline.get());
    EXPECT_EQ(p->FindVectorAt(1.01f, 0, 0.1f, 100, &hit, 0), nullptr);
    v = p->FindVectorAt(2, 0.02f, 0.1f, 100, &hit, 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->X, 2);
    EXPECT_EQ(p->FindVectorAt(5, 5, 0.1f, 181, &hit, 0), nullptr);
    float x = 0, y = 0;
    EXPECT_TRUE(p->SnapPoint(2.05f, 1, 0.1f, x, y, 0));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    p->Outline->Opt = FeatureFlag::Excluded;
    EXPECT_EQ(p->FindVectorAt(2, 1, 0.1f, 181, &hit, 0), nullptr);
}

TEST(PartGeometry, FindFeatureAtTakesTheNearestPath)
{
    const tarnex::part::CPartServices services;
    auto p = SamplePart(services);
    CVector* element = nullptr;
    float x = 0, y = 0;
    // The point lies 0.05 to the right of the square hole's edge at x = 1.5. The returned x and y
    // are the nearest point on the path, not the point asked for.
    CPartFeature* f = p->FindFeatureAt(1.55f, 1.0f, 0.1f, &element, &x, &y, 0, false);
    EXPECT_EQ(f, p->Features.GetHead());
    EXPECT_NEAR(x, 1.5, 1e-6);
    EXPECT_NEAR(y, 1.0, 1e-6);
    f = p->FindFeatureAt(3, 2.05f, 0.1f, &element, &x, &y, 0, false);
    EXPECT_EQ(f, p->Features.GetTail());
    EXPECT_NEAR(y, 2.0, 1e-5);
    f = p->FindFeatureAt(4.02f, 2, 0.1f, &element, &x, &y, 0, false);
    EXPECT_EQ(f, p->Outline.get());
    // The nearest path here is the outline's top edge, 0.5 away and so beyond the 0.1 tolerance.
    EXPECT_EQ(p->FindFeatureAt(2.5f, 2.5f, 0.1f, &element, &x, &y, 0, false), nullptr);
}

TEST(PartGeometry, OffsetModesPickFeaturesOrTheirOffsets)
{
    auto p = std::make_unique<CPart>();
    p->Outline = Rectangle(0, 0, 10, 10, true);
    auto hole = Rectangle(2, 2, 1, 1, false);
    hole->Offset = 0.5f;
    hole->OffsetFeatures.AddTail(Rectangle(1.5f, 1.5f, 2, 2, false));
    // The raw pointers are taken before the move below, which leaves hole null while the part
    // keeps the objects alive.
    CPartFeature* offset = hole->OffsetFeatures.GetHead();
    CPartFeature* plain = hole.get();
    p->Features.AddTail(std::move(hole));
    CPartFeature* hit = nullptr;
    // The corner (1.5, 1.5) exists only on the offset path and (2, 2) only on the plain one, so
    // each hit shows which was searched. Mode 0 finds the offset, mode 1 the plain feature, and
    // mode 2 passes over a plain feature that has an offset.
    EXPECT_NE(p->FindVectorAt(1.5f, 1.5f, 0.01f, 181, &hit, 0), nullptr);
    EXPECT_EQ(hit, offset);
    EXPECT_EQ(p->FindVectorAt(1.5f, 1.5f, 0.01f, 181, &hit, 1), nullptr);
    EXPECT_EQ(p->FindVectorAt(2, 2, 0.01f, 181, &hit, 2), nullptr);
    EXPECT_NE(p->FindVectorAt(2, 2, 0.01f, 181, &hit, 1), nullptr);
    EXPECT_EQ(hit, plain);
}

TEST(PartSetupLines, BlankNotesCountDefaultLines)
{
    tarnex::part::CPartServices services;
    FakeSettings settings{&services};
    CPart p(services);
    p.SetupLines[4] = CString(u"fifth");
    EXPECT_EQ(p.CountSetupLines(), 1);
    CString def(u"unchanged"), line;
    p.GetSetupLine(1, def, line);
    EXPECT_EQ(line.ToUtf8(), "fifth");
    EXPECT_TRUE(def.IsEmpty());
    settings.values["Print Blank Notes"] = "1";
    EXPECT_EQ(p.CountSetupLines(), 4);
    p.GetSetupLine(2, def, line);
    EXPECT_EQ(def.ToUtf8(), "Change Letter -");
    EXPECT_TRUE(line.IsEmpty());
    def = CString(u"kept");
    p.GetSetupLine(5, def, line);
    EXPECT_EQ(def.ToUtf8(), "kept");
}

TEST(PartGeometry, CountsAndFirstFeature)
{
    const tarnex::part::CPartServices services;
    auto p = SamplePart(services);
    int features = 0, elements = 0;
    p->CountFeaturesAndElements(features, elements);
    // The outline is not counted as a feature, but its elements are included in the element count.
    EXPECT_EQ(features, 2);
    EXPECT_EQ(elements, 4 + 4 + 4); // the round hole was split into quarters
    EXPECT_EQ(p->GetFirstFeature(), p->Features.GetHead());
    EXPECT_FALSE(p->HasNestedPartInside());
    p->Features.GetTail()->ContainsNestedPart = 1;
    EXPECT_TRUE(p->HasNestedPartInside());
    CFloatBox box;
    box.SetPoint(2.9f, 1);
    box.Expand(4, 2);
    // The box spans x from 2.9 to 4 and y from 1 to 2. The hole's first quarter, from (3.5, 1.5)
    // to (3, 1), fits inside, and so does the last one; the first in list order is returned.
    EXPECT_EQ(p->FindArcInBox(box), p->Features.GetTail()->VectorList.GetHead());
}

} // namespace
