/*
 * Checks how CPartFeature and CPart put flags on path elements and take them off: corner flags
 * picked by angle, by element or by box, the after-lead-in and after-pierce options that take the
 * place of corner flags, and the calls that strip dwells, feedrates, stops and text. The tests
 * build small paths by hand, run a call on one path or on the whole part, and then read Opts on
 * the elements and Opt on the features. A flag on an element stands for the corner at its end, so
 * the expected lists follow the order of VectorList.
 */
#include "part/Part.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

using namespace ops_test;

namespace {

// A path with a right angle, a 45 degree turn and a sharp 135 degree turn.
std::unique_ptr<CPartFeature> Zigzag()
{
    auto f = std::make_unique<CPartFeature>();
    // An open path has no joint from its last element back to its start, so limits below 181 leave
    // the last entry at 0.
    f->Open = 1;
    f->VectorList.AddTail(Line(1, 0));
    f->VectorList.AddTail(Line(1, 1));
    f->VectorList.AddTail(Line(2, 2));
    f->VectorList.AddTail(Line(1, 2));
    return f;
}

TEST(CornerFlags, QualifyByTheMaximumAngle)
{
    // The limit is compared with the angle between the two sides, not with the turn: the turns of
    // 90, 45 and 135 degrees leave 90, 135 and 45 between the sides. So 100 takes the first and
    // the third corner, 50 takes the third alone, and 30 takes none.
    struct Case {
        int maxAngle;
        uint16_t expected[4];
    } cases[] = {
        {181, {1, 1, 1, 1}}, // every corner, the last element too
        {100, {1, 0, 1, 0}}, // 90 and 45 degrees; 135 is too open, the last has no corner
        {50, {0, 0, 1, 0}},
        {30, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto f = Zigzag();
        f->SetCornerFlags(VectorFlag::ExactStop, c.maxAngle);
        int i = 0;
        // i has already moved on when the message is streamed, so a failure names the element
        // counted from 1.
        for (const CVector* v : f->VectorList)
            EXPECT_EQ(v->Opts, c.expected[i++]) << c.maxAngle << " element " << i;
    }
}

TEST(CornerFlags, ClearReachesLeadInAndOffsetContoursButNotTextPaths)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->Lead.LeadIn.AddTail(Line(0, 0));
    // The lead-in element carries both flags, as the path will, so clearing M45 must remove one
    // bit from each and leave the exact stop.
    f->Lead.LeadIn.GetHead()->Opts = VectorFlag::M45 | VectorFlag::ExactStop;
    f->SetCornerFlags(VectorFlag::M45 | VectorFlag::ExactStop, 181);
    f->Offset = 0.1f;
    f->OffsetFeatures.AddTail(Rectangle(-0.1f, -0.1f, 2.2f, 1.2f));
    // The offset contour holds M45 alone; 0 afterwards shows that clearing on the parent went on
    // into OffsetFeatures.
    f->OffsetFeatures.GetHead()->SetCornerFlags(VectorFlag::M45, 181);
    f->ClearCornerFlags(VectorFlag::M45, 181);
    EXPECT_EQ(f->Lead.LeadIn.GetHead()->Opts, VectorFlag::ExactStop);
    for (const CVector* v : f->VectorList)
        EXPECT_EQ(v->Opts, VectorFlag::ExactStop);
    for (const CVector* v : f->OffsetFeatures.GetHead()->VectorList)
        EXPECT_EQ(v->Opts, 0);
    // Exact stops of a lead-in stay when only exact stops are cleared.
    f->ClearCornerFlags(VectorFlag::ExactStop, 181);
    EXPECT_EQ(f->Lead.LeadIn.GetHead()->Opts, VectorFlag::ExactStop);

    auto text = Rectangle(0, 0, 1, 1);
    text->Opt |= FeatureFlag::Text;
    // Setting flags passes over a text path even at 181, so its first element stays at 0.
    text->SetCornerFlags(VectorFlag::ExactStop, 181);
    EXPECT_EQ(text->VectorList.GetHead()->Opts, 0);
}

TEST(CornerFlags, ArcJointsAreNoCorners)
{
    auto f = Circle(0, 0, 1);
    f->VectorList.RemoveAll();
    // The arcs share the centre (0, 0) and run the same way, so they join without a change of
    // direction. Even a limit of 181 leaves the first joint, at (0.6, 0.8), unflagged.
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 0.6f, 0.8f, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, -1, 0, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 1, 0, 0, 0));
    f->SetCornerFlags(VectorFlag::ExactStop, 181);
    EXPECT_EQ(f->VectorList.GetHead()->Opts, 0);
    CPart part;
    part.Outline = std::move(f);
    part.ClearCornerFlagsAll(VectorFlag::ExactStop, 181);
    // Despite its name the call sets whichever flag bits it is given, here M68. The last element
    // gets it although the circle closes smoothly, and comparing with M68 exactly also shows that
    // no exact stop is left there.
    part.AddExactStopsToAll(VectorFlag::M68, 181);
    EXPECT_EQ(part.Outline->VectorList.GetTail()->Opts, VectorFlag::M68);
}

TEST(CornerFlags, ToggleAtOneElementAndInABox)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->SetCornerFlags(VectorFlag::M68, 181);
    // FindIndex counts from 0, so this is the right side of the rectangle, ending at (2, 1).
    CVector* second = f->VectorList.GetAt(f->VectorList.FindIndex(1));
    EXPECT_TRUE(f->ToggleCornerFlagAt(VectorFlag::M68, second));
    for (const CVector* v : f->VectorList)
        EXPECT_EQ(v->Opts, 0) << "the selected element is toggled off, the others cleared";
    // The flag is off now, so the same call switches it on: the state of the element passed in
    // decides which way the toggle goes.
    EXPECT_TRUE(f->ToggleCornerFlagAt(VectorFlag::M68, second));
    EXPECT_EQ(second->Opts, VectorFlag::M68);
    CVector stranger;
    EXPECT_FALSE(f->ToggleCornerFlagAt(VectorFlag::M68, &stranger));

    // The box holds the corners (2, 0) and (2, 1) strictly; exact stops never stay on the last element.
    CFloatBox box;
    box.MinX = 1.5f;
    box.MaxX = 2.5f;
    box.MinY = -0.5f;
    box.MaxY = 1.5f;
    CPart part;
    part.Outline = std::move(f);
    part.Outline->VectorList.GetTail()->Opts = 0;
    EXPECT_TRUE(part.ToggleCornerFlagsInBox(VectorFlag::ExactStop, box, 181));
    uint16_t expected[] = {1, 1, 0, 0};
    int i = 0;
    // Element 1 went in carrying M68, so only the exact stop bit is compared. Elements 0 and 1 end
    // at x = 2, inside the box, while 2 and 3 end at x = 0.
    for (const CVector* v : part.Outline->VectorList)
        EXPECT_EQ(v->Opts & VectorFlag::ExactStop, expected[i++]);
    // MinX is now 3 and MaxX still 2.5, so no corner can lie inside, and the call reports that it
    // toggled nothing.
    box.MinX = 3;
    EXPECT_FALSE(part.ToggleCornerFlagsInBox(VectorFlag::ExactStop, box, 181));
}

TEST(CornerOptions, AfterAllLeadInsMoveTheFlagFromTheCornersToTheFeature)
{
    // Declared first so that it outlives the fake registered in it and the part built on it.
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4);
    auto hole = Rectangle(1, 1, 1, 1, 0);
    hole->Offset = 0.1f;
    hole->OffsetFeatures.AddTail(Rectangle(0.9f, 0.9f, 1.2f, 1.2f, 0));
    part.Features.AddTail(std::move(hole));
    auto gasLead = Rectangle(2.5f, 2.5f, 1, 1, 0);
    gasLead->Lead.LeadIn.AddTail(Line(2.5f, 2.5f));
    // This flag on the lead-in is what later keeps M67AfterLeadIn off the hole.
    gasLead->Lead.LeadIn.GetHead()->Opts = VectorFlag::M68;
    part.Features.AddTail(std::move(gasLead));
    auto text = Rectangle(0.2f, 3, 0.5f, 0.5f, 0);
    text->Opt |= FeatureFlag::Text;
    part.Features.AddTail(std::move(text));
    // The corners get all three flags first, so that the calls below have something to clear as
    // well as an option to set.
    part.AddExactStopsToAll(VectorFlag::M45 | VectorFlag::M67 | VectorFlag::M68, 181);

    part.SetM45AfterAllLeadIns();
    part.SetM67AfterAllLeadIns();
    part.SetM68AfterAllLeadIns();
    const CPartFeature* h = part.Features.GetHead();
    const CPartFeature* g = part.Features.GetAt(part.Features.FindIndex(1));
    const CPartFeature* offset = h->OffsetFeatures.GetHead();
    // A feature with offset contours hands the stand-off to them.
    EXPECT_EQ(h->Opt & FeatureFlag::M45AfterLeadIn, 0u);
    EXPECT_NE(offset->Opt & FeatureFlag::M45AfterLeadIn, 0u);
    // Unlike M45, both M67 and M68 are set on the hole and on its offset contour.
    EXPECT_NE(h->Opt & FeatureFlag::M67AfterLeadIn, 0u);
    EXPECT_NE(offset->Opt & FeatureFlag::M67AfterLeadIn, 0u);
    EXPECT_NE(h->Opt & FeatureFlag::M68AfterLeadIn, 0u);
    for (const CVector* v : h->VectorList)
        EXPECT_EQ(v->Opts, 0);
    // A lead-in that switches the assist gas keeps its own gas: no M67 after it.
    EXPECT_EQ(g->Opt & FeatureFlag::M67AfterLeadIn, 0u);
    EXPECT_EQ(g->VectorList.GetHead()->Opts & VectorFlag::M67, 0);
    EXPECT_NE(part.Outline->Opt & FeatureFlag::M45AfterLeadIn, 0u);
    const CPartFeature* t = part.Features.GetTail();
    EXPECT_EQ(t->Opt, FeatureFlag::Text);

    // The corner flags are gone by now, so the M67 use is found through the feature option.
    EXPECT_TRUE(h->UsesM67());
    EXPECT_FALSE(t->UsesM67());
    part.M67Dwell = 0.5f;
    // The dwell counts only if it is switched on and a path uses M67. Here the use is given and
    // the switch is still off.
    EXPECT_EQ(part.GetM67Dwell(), 0);
    part.DoM67Dwell = 1;
    EXPECT_EQ(part.GetM67Dwell(), 0.5f);
    CPart plain(services);
    plain.DoM67Dwell = 1;
    plain.M67Dwell = 0.5f;
    plain.Outline = Rectangle(0, 0, 1, 1);
    EXPECT_EQ(plain.GetM67Dwell(), 0);
    // One corner flag is enough to count as M67 use, without a feature option.
    plain.Outline->VectorList.GetHead()->Opts = VectorFlag::M67;
    EXPECT_EQ(plain.GetM67Dwell(), 0.5f);
}

TEST(CornerOptions, ServoHoldAfterAllPiercesOrLeadIns)
{
    CPart part;
    part.Outline = Rectangle(0, 0, 4, 4);
    part.Outline->SetCornerFlags(VectorFlag::M36 | VectorFlag::M38 | VectorFlag::ExactStop, 181);
    part.Outline->Opt = FeatureFlag::M36AfterPierce | FeatureFlag::M36AfterLeadIn | FeatureFlag::M38AfterLeadIn |
                        FeatureFlag::RampedStart;
    // The first argument asks for the hold after the pierce, the second for the hold after the
    // lead-in. The earlier M36 and M38 options and corner flags go, then M38AfterPierce is set
    // with 100 in M38P; ramped start and exact stops stay.
    part.SetServoHoldAll(true, false, 100);
    EXPECT_EQ(part.Outline->Opt, FeatureFlag::M38AfterPierce | FeatureFlag::RampedStart);
    EXPECT_EQ(part.Outline->M38P, 100);
    for (const CVector* v : part.Outline->VectorList)
        EXPECT_EQ(v->Opts, VectorFlag::ExactStop);
    // The lead-in form uses M36 and does not store the 50, so M38P keeps the 100 of the call
    // before.
    part.SetServoHoldAll(false, true, 50);
    EXPECT_EQ(part.Outline->Opt, FeatureFlag::M36AfterLeadIn | FeatureFlag::RampedStart);
    EXPECT_EQ(part.Outline->M38P, 100);
}

TEST(CornerOptions, RemoveAllCommands)
{
    CPart part;
    part.Outline = Rectangle(0, 0, 4, 4);
    auto hole = Rectangle(1, 1, 1, 1, 0);
    hole->Feedrate = 50;
    hole->Opt |= FeatureFlag::OptionalStop;
    hole->VectorList.GetHead()->Dwell = 0.5f;
    hole->VectorList.GetHead()->F = 40;
    hole->OffsetFeatures.AddTail(Rectangle(0.9f, 0.9f, 1.2f, 1.2f, 0));
    hole->OffsetFeatures.GetHead()->VectorList.GetHead()->Dwell = 0.2f;
    hole->OffsetFeatures.GetHead()->Opt |= FeatureFlag::OptionalStop;
    part.Features.AddTail(std::move(hole));
    auto text = Rectangle(3, 3, 0.5f, 0.5f, 0);
    text->Opt |= FeatureFlag::Text;
    part.Features.AddTail(std::move(text));

    part.RemoveAllDwells();
    // A feature's own Feedrate goes to 0, but an element's F goes to kProcessFeed.
    part.RemoveAllFeedrates();
    const CPartFeature* h = part.Features.GetHead();
    EXPECT_EQ(h->VectorList.GetHead()->Dwell, 0);
    EXPECT_EQ(h->OffsetFeatures.GetHead()->VectorList.GetHead()->Dwell, 0);
    EXPECT_EQ(h->Feedrate, 0);
    EXPECT_EQ(h->VectorList.GetHead()->F, kProcessFeed);
    // The result tells whether a stop was removed, so the second call returns false.
    EXPECT_TRUE(part.RemoveAllOptionalStops());
    EXPECT_EQ(h->OffsetFeatures.GetHead()->Opt & FeatureFlag::OptionalStop, 0u);
    EXPECT_FALSE(part.RemoveAllOptionalStops());
    part.DeleteAllText();
    EXPECT_EQ(part.Features.GetCount(), 1);
    EXPECT_TRUE(part.DeleteFeature(h));
    EXPECT_TRUE(part.Features.IsEmpty());
    // The outline is not in the Features list, so it cannot be deleted this way.
    EXPECT_FALSE(part.DeleteFeature(part.Outline.get()));
}

} // namespace
