/*
 * Checks the operations that set cutting options on whole parts and single features: pierce type,
 * ramps, process, corner ramps and location holes. Each test builds small rectangles or circles,
 * presets flags that the operation should change or leave alone, and then compares the flag bits.
 * Pierce bits are compared under a mask of both T2 and T3, so a leftover old bit fails as surely
 * as a missing new one.
 */
#include "part/Part.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

using namespace ops_test;

namespace {

TEST(PathOptions, AllPathsSkipAnExcludedOutlineAndReachOffsetContours)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4, 1);
    // The outline starts with T3 set, so finding T3 afterwards proves that the T2 call passed it
    // by.
    part.Outline->Opt |= FeatureFlag::Excluded | FeatureFlag::PierceT3;
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    CPartFeature* hole = part.Features.GetHead();
    hole->Opt |= FeatureFlag::PierceT3;
    hole->Offset = 0.1f;
    // The offset contour is a feature of its own with its own flags, so it has to be reached
    // separately from the hole that owns it.
    hole->OffsetFeatures.AddTail(Rectangle(0.9f, 0.9f, 1.2f, 1.2f, 0));
    hole->OffsetFeatures.GetHead()->Opt |= FeatureFlag::PierceT3;
    part.SetAllPathsG84T2();
    EXPECT_EQ(part.Outline->Opt & (FeatureFlag::PierceT2 | FeatureFlag::PierceT3), FeatureFlag::PierceT3);
    EXPECT_EQ(hole->Opt & (FeatureFlag::PierceT2 | FeatureFlag::PierceT3), FeatureFlag::PierceT2);
    EXPECT_EQ(hole->OffsetFeatures.GetHead()->Opt & (FeatureFlag::PierceT2 | FeatureFlag::PierceT3),
              FeatureFlag::PierceT2);
    part.SetAllPathsM37();
    EXPECT_FALSE(part.OutlineUsesM37());
    // Only the exclusion is lifted before the same call is repeated, so the different result can
    // come from nothing else.
    part.Outline->Opt &= ~FeatureFlag::Excluded;
    part.SetAllPathsM37();
    EXPECT_TRUE(part.OutlineUsesM37());
    part.SetAllPathsG84T1();
    // T1 has no bit of its own in this check: it shows as both T2 and T3 being clear.
    EXPECT_EQ(hole->OffsetFeatures.GetHead()->Opt & (FeatureFlag::PierceT2 | FeatureFlag::PierceT3), 0u);
}

TEST(PathOptions, RampsStayOffCentrePierceAndTextPaths)
{
    CRampSEData ramp;
    ramp.NumSegments = 4;
    for (uint32_t flag : {FeatureFlag::CentrePierce, FeatureFlag::Text}) {
        auto f = Rectangle(0, 0, 1, 1, 0);
        // The ramped-start bit is preset although no ramp data exists, which shows that removal
        // clears the bit even when there is no ramp to delete.
        f->Opt |= flag | FeatureFlag::RampedStart;
        f->SetRampStart(ramp);
        EXPECT_FALSE(f->RampStart);
        f->RemoveRampStartAll();
        EXPECT_FALSE(f->Opt & FeatureFlag::RampedStart);
    }
    // The counterpart: a plain path does accept a ramp, so the refusals above come from the two
    // flags.
    auto f = Rectangle(0, 0, 1, 1, 0);
    f->SetRampEnd(ramp);
    ASSERT_TRUE(f->RampEnd);
    EXPECT_EQ(f->RampEnd->NumSegments, 4);
    EXPECT_TRUE(f->Opt & FeatureFlag::RampedEnd);
}

TEST(PathOptions, EtchProcessDropsTheLeadsButKeepsTheCustomLeadName)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // The name sits at index 4, the same number that is passed to SetProcess below.
    machine.processNames[4] = CString("Etch fine");
    auto f = Rectangle(0, 0, 2, 1);
    f->Lead.CustomLeadIn = 1;
    f->Lead.LeadInName = CString("hook");
    f->Lead.LeadIn.AddTail(Line(0, 0));
    // Placed away from the contour start so that the later comparison with X shows a real reset.
    f->Lead.LeadInStartX = -0.3f;
    f->Lead.CustomLeadOut = 1;
    f->Lead.LeadOut.AddTail(Line(1, 1));
    f->Opt |= FeatureFlag::M45AfterLeadIn | FeatureFlag::M67AfterLeadIn | FeatureFlag::PierceT2;
    f->SetProcess(services, 4);
    EXPECT_EQ(f->Type, 4);
    EXPECT_EQ(f->Lead.CustomLeadIn, 1);
    EXPECT_TRUE(f->Lead.LeadIn.IsEmpty());
    EXPECT_EQ(f->Lead.LeadInStartX, f->X);
    EXPECT_EQ(f->Lead.CustomLeadOut, 0);
    // Compares the whole flag word: both after-lead-in bits must be gone, and the unrelated pierce
    // bit must survive.
    EXPECT_EQ(f->Opt, FeatureFlag::PierceT2);
}

TEST(CornerRamps, SkipTheStartCornerAndQualifyByAngle)
{
    CRampSEData in, out;
    auto f = Rectangle(0, 0, 2, 1);
    f->AddCornerRamps(in, out, 0, 0);
    int i = 0;
    // The first three sides end at (2, 0), (2, 1) and (0, 1) and get a ramp. The fourth ends at
    // the start corner (0, 0) and must not.
    for (const CVector* v : f->VectorList)
        EXPECT_EQ(bool(v->Opts & VectorFlag::CornerRamp), i++ < 3);
    auto g = Rectangle(0, 0, 2, 1);
    // The corners are the same right angles as before, but with 1 and 80 as the last arguments
    // none of them qualifies.
    g->AddCornerRamps(in, out, 1, 80);
    for (const CVector* v : g->VectorList)
        EXPECT_FALSE(v->Opts & VectorFlag::CornerRamp);
}

TEST(LocationHoles, RecordTheHoleAndMoveTheMark)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.PreProcessed.AddTail(Circle(3, 2, 0.5f));
    part.PreProcessed.AddTail(Circle(6, 2, 0.25f));
    CPartFeature* first = part.PreProcessed.GetHead();
    CPartFeature* second = part.PreProcessed.GetTail();
    // The marks are set crosswise, so the call has to take mark 1 from the second hole and also
    // replace mark 2 on the first.
    second->Opt |= FeatureFlag::LocationHole1;
    first->Opt |= FeatureFlag::LocationHole2;
    part.SetLocationHole(1, *first);
    EXPECT_EQ(first->Opt & (FeatureFlag::LocationHole1 | FeatureFlag::LocationHole2), FeatureFlag::LocationHole1);
    EXPECT_FALSE(second->Opt & FeatureFlag::LocationHole1);
    EXPECT_EQ(part.LocHole1, 1);
    EXPECT_FLOAT_EQ(part.LocCenter1X, 3);
    // The expected value is the diameter, 2 x 0.5 = 1; the area would be about 0.785.
    EXPECT_FLOAT_EQ(part.LocDiaArea1, 1);
    EXPECT_TRUE(part.PreprocessedHasFlag(1));
    // Mark 2 was only on the first hole, which gave it up when it took mark 1.
    EXPECT_FALSE(part.PreprocessedHasFlag(2));
    EXPECT_FALSE(part.PreprocessedHasFlag(3));
}

} // namespace
