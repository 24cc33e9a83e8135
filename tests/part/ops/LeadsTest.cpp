/*
 * Checks where lead-ins and lead-outs end up on a path: standard leads made from a length and an
 * angle, custom leads loaded by name, leads at gaps inside a path, and leads moved or shortened to
 * stay out of the part. Calls on CPartFeature fill the Lead data of one path, and the calls on
 * CPart do the same for one kind of path at once. A lead-in ends on the path start, so the tests
 * compare its element with X and Y and its lead point with a position worked out by hand.
 */
#include "part/LeadInOutData.h"
#include "part/Part.h"
#include "part/ops/LeadSettings.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ops_test;

namespace {

TEST(ApplyLeadIn, TooShortLeadMakesNoElement)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    f->ApplyLeadIn(services, 0.0005, 90, -100, 0);
    // The length asked for is stored even though no element is made, and the lead point falls back
    // to the path start.
    EXPECT_FLOAT_EQ(f->Lead.LeadInLength, 0.0005f);
    EXPECT_TRUE(f->Lead.LeadIn.IsEmpty());
    EXPECT_EQ(f->Lead.LeadInStartX, f->X);
    EXPECT_EQ(f->Lead.LeadInStartY, f->Y);
}

TEST(ApplyLeadIn, PlacesTheLeadPointByAngleAndSide)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    // The first side runs to the right from (0, 0). Angle 0 puts the lead point straight behind
    // the start, and a larger angle swings it to one side, at 45 degrees by 0.25 x cos 45 =
    // 0.17678 on each axis.
    struct Case {
        int outline, ccw, angle;
        float leadX, leadY;
    } cases[] = {
        {1, 1, 90, 0, -0.25f}, // outside, below a counter-clockwise outline
        {1, 1, 0, -0.25f, 0},  // straight behind the start
        {0, 1, 90, 0, 0.25f},  // a counter-clockwise hole: towards the other side
        {1, 0, 45, -0.17678f, 0.17678f},
    };
    for (const Case& c : cases) {
        auto f = Rectangle(0, 0, 2, 1, c.outline);
        // Only the flag changes while the corners keep their order, so the last case shows that
        // the side follows CCW and not the way the points run.
        f->CCW = c.ccw;
        f->ApplyLeadIn(services, 0.25, c.angle, 50, 1);
        EXPECT_NEAR(f->Lead.LeadInStartX, c.leadX, 1e-4) << c.angle;
        EXPECT_NEAR(f->Lead.LeadInStartY, c.leadY, 1e-4) << c.angle;
        ASSERT_EQ(f->Lead.LeadIn.GetCount(), 1);
        const CVector* v = f->Lead.LeadIn.GetHead();
        // Wherever the lead point falls, the lead-in ends on the path start.
        EXPECT_EQ(v->X, 0);
        EXPECT_EQ(v->Y, 0);
        EXPECT_EQ(v->F, 50);
        EXPECT_TRUE(v->Opts & VectorFlag::ExactStop);
    }
}

TEST(ApplyLeadIn, KeepsTheProcessChangeOfASingleLeadElement)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    f->ApplyLeadIn(services, 0.25, 90, -100, 1);
    CVector* v = f->Lead.LeadIn.GetHead();
    v->Process = 5;
    v->Opts |= VectorFlag::ProcessChange | VectorFlag::M45;
    // The new lead differs in length and angle and asks for no exact stop. Process, ProcessChange
    // and M45 come over from the old element, while the exact stop follows the new argument.
    f->ApplyLeadIn(services, 0.5, 45, -100, 0);
    // Fetched again, because applying a lead may replace the element that v pointed to.
    v = f->Lead.LeadIn.GetHead();
    EXPECT_EQ(v->Process, 5);
    EXPECT_TRUE(v->Opts & VectorFlag::ProcessChange);
    EXPECT_TRUE(v->Opts & VectorFlag::M45);
    EXPECT_FALSE(v->Opts & VectorFlag::ExactStop);
}

struct CustomLeadFixture : ::testing::Test {
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeLeadFiles files{&services};
    RecordingInteraction ui{&services};
    void SetUp() override
    {
        // An entry holds the end points of the lead's lines, drawn from the origin, and then the
        // distance before the path end at which a lead-out starts. The keys are in capitals while
        // the tests also ask in small letters.
        files.leads["HOOK"] = {{{0.3f, 0.1f}}, 0};
        files.leads["TAIL"] = {{{0.2f, 0.2f}}, 0.5f};
    }
};

TEST_F(CustomLeadFixture, CustomLeadInEndsOnTheStartAndMirrorsByDirection)
{
    // The lead is shifted until its end falls on the path start (0, 0). As drawn it runs from (0,
    // 0) to (0.3, 0.1) and so starts at (-0.3, -0.1). Mirrored it ends at (0.3, -0.1) and starts
    // at (-0.3, 0.1).
    struct Case {
        int outline, ccw;
        float leadX, leadY;
    } cases[] = {
        {1, 1, -0.3f, 0.1f},  // mirrored, path turned back
        {0, 1, -0.3f, -0.1f}, // as drawn
        {0, 0, -0.3f, 0.1f},  // mirrored, path turned back
    };
    for (const Case& c : cases) {
        auto f = Rectangle(0, 0, 2, 1, c.outline);
        f->CCW = c.ccw;
        EXPECT_EQ(f->ApplyCustomLeadIn(services, CString("hook"), 0), tarnex::kStatusSuccess);
        EXPECT_EQ(f->Lead.CustomLeadIn, 1);
        EXPECT_EQ(f->Lead.LeadInName.ToUtf8(), "hook");
        EXPECT_NEAR(f->Lead.LeadInStartX, c.leadX, 1e-5) << c.outline << c.ccw;
        EXPECT_NEAR(f->Lead.LeadInStartY, c.leadY, 1e-5) << c.outline << c.ccw;
        ASSERT_EQ(f->Lead.LeadIn.GetCount(), 1);
        EXPECT_NEAR(f->Lead.LeadIn.GetHead()->X, 0, 1e-5);
        EXPECT_NEAR(f->Lead.LeadIn.GetHead()->Y, 0, 1e-5);
    }
}

TEST_F(CustomLeadFixture, ReapplyKeepsTheFormerOptionBitsButNotTheLeadOwnOnes)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->ApplyCustomLeadIn(services, CString("hook"), 0);
    f->Lead.LeadIn.GetHead()->Opts = VectorFlag::ExactStop | VectorFlag::M67 | VectorFlag::M68;
    f->ApplyCustomLeadIn(services, CString("hook"), 0);
    // M67 is one of the bits that the lead brings itself, so the one set by hand is lost; the
    // exact stop and M68 come over from the former element.
    EXPECT_EQ(f->Lead.LeadIn.GetHead()->Opts, VectorFlag::ExactStop | VectorFlag::M68);
}

TEST_F(CustomLeadFixture, MissingLeadFileWarnsOrLeavesTheLeadAlone)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->ApplyLeadIn(services, 0.25, 90, -100, 0);
    // A last argument of 1 makes the failure quiet: the status 333 alone tells of it, and the
    // standard lead applied before stays.
    EXPECT_EQ(f->ApplyCustomLeadIn(services, CString("nothere"), 1), 333);
    EXPECT_EQ(f->Lead.LeadIn.GetCount(), 1);
    EXPECT_TRUE(ui.messages.empty());
    // With 0 the same failure shows a message and also takes off the existing lead, so the path is
    // left without a lead-in.
    EXPECT_EQ(f->ApplyCustomLeadIn(services, CString("nothere"), 0), 333);
    EXPECT_TRUE(f->Lead.LeadIn.IsEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Unable to open lead in file");
}

TEST_F(CustomLeadFixture, OnlyTheFileNameOfAStoredPathIsLookedUpInTheLeadFolder)
{
    auto f = Rectangle(0, 0, 2, 1);
    // Folder parts are cut off at either kind of slash, so the four spellings lead to the same
    // lookup of HOOK.
    for (const char* name : {"../hook", "sub/hook", "..\\hook", "C:\\Leads\\hook"}) {
        EXPECT_EQ(f->ApplyCustomLeadIn(services, CString(name), 1), tarnex::kStatusSuccess) << name;
        EXPECT_EQ(f->Lead.LeadInName.ToUtf8(), name); // the name stays as chosen
    }
    EXPECT_EQ(files.loaded, (std::vector<std::string>{"HOOK", "HOOK", "HOOK", "HOOK"}));
    // No file name is left once the folder part is gone, or just the two dots. The call then fails
    // before a lead is asked for, which is why the number of loads stays at 4.
    for (const char* name : {"", "sub/", "..", "C:\\Leads\\.."})
        EXPECT_EQ(f->ApplyCustomLeadIn(services, CString(name), 1), 333) << name;
    EXPECT_EQ(files.loaded.size(), 4u);
}

TEST_F(CustomLeadFixture, OpenEtchAndExcludedPathsGetNoCustomLead)
{
    // An etch path is recognised by the name of its process, so type 3 needs this name in the fake
    // machine.
    machine.processNames[3] = CString("Etch");
    auto open = Rectangle(0, 0, 2, 1);
    open->Open = 1;
    auto etch = Rectangle(0, 0, 2, 1);
    etch->Type = 3;
    auto excluded = Rectangle(0, 0, 2, 1);
    excluded->Opt |= FeatureFlag::Excluded;
    for (CPartFeature* f : {open.get(), etch.get(), excluded.get()}) {
        // Passing over a path counts as success, so only the unset flag and the empty list show
        // that nothing was placed.
        EXPECT_EQ(f->ApplyCustomLeadIn(services, CString("hook"), 0), tarnex::kStatusSuccess);
        EXPECT_EQ(f->Lead.CustomLeadIn, 0);
        EXPECT_TRUE(f->Lead.LeadIn.IsEmpty());
    }
}

TEST_F(CustomLeadFixture, CustomLeadOutStartsItsDistanceBeforeThePathEnd)
{
    auto f = Rectangle(0, 0, 2, 1);
    f->CCW = 0; // mirrored lead, turned with the path
    ASSERT_EQ(f->ApplyCustomLeadOut(services, CString("tail"), 0), tarnex::kStatusSuccess);
    EXPECT_EQ(f->Lead.CustomLeadOut, 1);
    // The last element runs from (0, 1) down to (0, 0): the lead-out begins 0.5 before its end.
    EXPECT_NEAR(f->Lead.LeadOutStartX, 0, 1e-5);
    EXPECT_NEAR(f->Lead.LeadOutStartY, 0.5, 1e-5);
    ASSERT_EQ(f->Lead.LeadOut.GetCount(), 1);
    // Placing again from the stored anchor changes nothing.
    const float x = f->Lead.LeadOut.GetHead()->X, y = f->Lead.LeadOut.GetHead()->Y;
    f->PlaceCustomLeadOut();
    EXPECT_FLOAT_EQ(f->Lead.LeadOut.GetHead()->X, x);
    EXPECT_FLOAT_EQ(f->Lead.LeadOut.GetHead()->Y, y);

    // A standard lead-out takes the place of the custom one. It is kept as a length and an angle,
    // and the LeadOut list stays empty.
    f->ApplyLeadOut(services, 0.1f, 45);
    EXPECT_EQ(f->Lead.CustomLeadOut, 0);
    EXPECT_TRUE(f->Lead.LeadOut.IsEmpty());
    EXPECT_FLOAT_EQ(f->Lead.LeadOutLength, 0.1f);
}

TEST_F(CustomLeadFixture, ShortLastElementIsMergedWithItsContinuation)
{
    // A circle whose last half is cut in two pieces, the last shorter than the start distance.
    auto f = std::make_unique<CPartFeature>();
    f->X = 1;
    f->Y = 0;
    f->Outline = 0;
    f->CCW = 1;
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 0, 1, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, -1, 0, 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 0, -1, 0, 0));
    // This cut lies at the angle -0.3. On a radius of 1 the angle equals the arc length, so the
    // last piece is 0.3 long, less than the 0.5 that the lead-out needs.
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, std::cos(-0.3f), std::sin(-0.3f), 0, 0));
    f->VectorList.AddTail(Arc(kCounterClockwiseArc, 1, 0, 0, 0));
    f->ApplyCustomLeadOut(services, CString("tail"), 0);
    // The two pieces of the fourth quadrant were joined, and the lead-out starts 0.5 before the end.
    EXPECT_EQ(f->VectorList.GetCount(), 4);
    // The joined arc is a full quarter, about 1.57 long, so the point 0.5 before its end at (1, 0)
    // lies on it at the angle -0.5.
    EXPECT_NEAR(f->Lead.LeadOutStartX, std::cos(-0.5), 1e-5);
    EXPECT_NEAR(f->Lead.LeadOutStartY, std::sin(-0.5), 1e-5);
}

TEST_F(CustomLeadFixture, AllFeatureOperationsLoadOnceAndChangeNothingOnFailure)
{
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4, 1);
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    part.Features.AddTail(Rectangle(2.5f, 2.5f, 1, 1, 0));
    // A lead that cannot be loaded has to be noticed before the first path is changed, or some
    // holes would get the new lead and others not.
    EXPECT_EQ(part.ApplyCustomLeadInToAll(CString("gone"), 0), 333);
    for (CPartFeature* f : part.Features)
        EXPECT_EQ(f->Lead.CustomLeadIn, 0);
    // Drops anything logged by the failed attempt, so that the next count covers one call.
    files.loaded.clear();
    EXPECT_EQ(part.ApplyCustomLeadInToAll(CString("HOOK"), 0), tarnex::kStatusSuccess);
    // One load serves both holes.
    EXPECT_EQ(files.loaded.size(), 1u);
    for (CPartFeature* f : part.Features) {
        EXPECT_EQ(f->Lead.CustomLeadIn, 1);
        // Placement is still done per hole: the lead ends on that hole's own start.
        EXPECT_NEAR(f->Lead.LeadIn.GetHead()->X, f->X, 1e-5);
    }
    // The last argument 0 picks paths whose Outline is 0, so the outer contour is left out.
    EXPECT_EQ(part.Outline->Lead.CustomLeadIn, 0);

    part.ApplyCustomLeadOutToAll(CString("tail"), 0);
    part.ApplyLeadOutToAll(0.2f, 30, 0);
    for (CPartFeature* f : part.Features) {
        EXPECT_EQ(f->Lead.CustomLeadOut, 1); // the all-feature standard lead-out leaves a custom one
        EXPECT_FLOAT_EQ(f->Lead.LeadOutLength, 0.2f);
    }
}

TEST_F(CustomLeadFixture, ReloadAfterReadingFetchesTheLeadsAgain)
{
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4, 1);
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    part.Features.AddTail(Rectangle(2.5f, 2.5f, 1, 1, 0));
    // This is the state after a part has been read: the flag and the name are there, but the
    // elements of the lead are not.
    for (CPartFeature* f : part.Features) {
        f->Lead.CustomLeadIn = 1;
        f->Lead.LeadInName = CString("Hook");
    }
    part.Features.GetTail()->Lead.LeadInName = CString("hook");
    part.Outline->Lead.CustomLeadOut = 1;
    part.Outline->Lead.LeadOutName = CString("tail");
    part.ReloadCustomLeads();
    // One load for the two spellings of the holes' lead, one for the outline.
    EXPECT_EQ(files.loaded.size(), 2u);
    for (CPartFeature* f : part.Features)
        EXPECT_EQ(f->Lead.LeadIn.GetCount(), 1);
    EXPECT_EQ(part.Outline->Lead.LeadOut.GetCount(), 1);
}

TEST(ApplyLeadInToAll, ReplacesTheLeadsOfOneKindOfPath)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4, 1);
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    part.Features.GetHead()->CCW = 0;
    // The arguments are length, angle, feed, exact stop and the kind of path. Kind 0 reaches the
    // hole and not the outline, and a feed of -100 means 100 percent of the process feed.
    part.ApplyLeadInToAll(0.25, 90, -100, 1, 0);
    const CPartFeature* hole = part.Features.GetHead();
    ASSERT_EQ(hole->Lead.LeadIn.GetCount(), 1);
    EXPECT_EQ(hole->Lead.LeadInAngle, 90);
    EXPECT_FLOAT_EQ(hole->Lead.LeadInLength, 0.25f);
    // The distance says nothing about the side; that is settled by the comparison with the
    // single-path call below.
    EXPECT_NEAR(std::hypot(hole->Lead.LeadInStartX - hole->X, hole->Lead.LeadInStartY - hole->Y), 0.25, 1e-5);
    EXPECT_TRUE(part.Outline->Lead.LeadIn.IsEmpty());
    // The part keeps no template lead behind after the call.
    EXPECT_TRUE(part.LeadInTemplate.IsEmpty());
    // The same lead as the single-feature operation gives.
    auto single = Rectangle(1, 1, 1, 1, 0);
    single->CCW = 0;
    single->ApplyLeadIn(services, 0.25, 90, -100, 1);
    EXPECT_NEAR(hole->Lead.LeadInStartX, single->Lead.LeadInStartX, 1e-5);
    EXPECT_NEAR(hole->Lead.LeadInStartY, single->Lead.LeadInStartY, 1e-5);
}

TEST(InterruptionLeads, GapsWithoutOwnSettingsFollowTheFeature)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    // Gaps on the bottom and top edges; the top one keeps settings of its own.
    POSITION pos = f->VectorList.GetHeadPosition();
    CVector* bottom = f->VectorList.GetAt(pos);
    bottom->Opts |= VectorFlag::Interruption;
    f->VectorList.FindIndex(2);
    CVector* top = f->VectorList.GetAt(f->VectorList.FindIndex(2));
    // Interruption marks the element as a gap, and OwnLeads keeps the feature's settings from
    // being copied into it.
    top->Opts |= VectorFlag::Interruption | VectorFlag::OwnLeads;
    top->LeadData = std::make_unique<CLeadInOutData>();
    top->LeadData->LeadInLength = 0.7f;

    // The bottom gap has no LeadData yet, so the call has to create it before it can store the
    // settings there.
    f->ApplyLeadIn(services, 0.3, 90, -100, 0);
    f->ApplyLeadOut(services, 0.2f, 0);
    ASSERT_TRUE(bottom->LeadData);
    EXPECT_FLOAT_EQ(bottom->LeadData->LeadInLength, 0.3f);
    EXPECT_FLOAT_EQ(bottom->LeadData->LeadOutLength, 0.2f);
    // The lead-in comes back onto the gap end (2, 0) from 0.3 below it.
    EXPECT_NEAR(bottom->LeadData->LeadInStartX, 2, 1e-5);
    EXPECT_NEAR(bottom->LeadData->LeadInStartY, -0.3, 1e-5);
    ASSERT_EQ(bottom->LeadData->LeadOut.GetCount(), 1);
    // With angle 0 the lead-out runs straight along the gapped side, from its start at x = 0 to
    // 0.2.
    EXPECT_NEAR(bottom->LeadData->LeadOut.GetHead()->X, 0.2, 1e-5);
    EXPECT_FLOAT_EQ(top->LeadData->LeadInLength, 0.7f);
    // The feature-wide calls neither change the settings of this gap nor build its leads.
    // RebuildLeads does build them, from the stored length of 0.7.
    EXPECT_TRUE(top->LeadData->LeadIn.IsEmpty());
    f->RebuildLeads(services);
    EXPECT_EQ(top->LeadData->LeadIn.GetCount(), 1);
}

TEST(InterruptionLeads, NegativeLeadOutLengthCountsAsNone)
{
    auto f = Rectangle(0, 0, 2, 1);
    // A length of -1 reads back as no lead-out, and the angle of 30 is dropped with it.
    // GetLeadSettings and CopyLeadSettings have to agree on the length.
    f->Lead.LeadOutLength = -1;
    f->Lead.LeadOutAngle = 30;
    CLeadInOutData d;
    f->GetLeadSettings(d);
    EXPECT_EQ(d.LeadOutLength, 0);
    EXPECT_EQ(d.LeadOutAngle, 0);
    CLeadSettings dl;
    f->CopyLeadSettings(dl);
    EXPECT_EQ(dl.LOLength, 0);
}

TEST(DefaultLead, PercentFeedIsStoredNegative)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 1);
    CLeadSettings dl;
    dl.LILength = 0.2f;
    dl.LIAngle = 45;
    dl.LIFeed = 40;
    // Mode 1 gives the feed in percent. The feature has a single field for both kinds, so 40
    // percent is stored as -40, and CopyLeadSettings turns that back into 40 with mode 1.
    dl.LIFeedMode = 1;
    dl.LOLength = 0.1f;
    dl.LOAngle = 10;
    EXPECT_EQ(f->ApplyDefaultLead(services, dl), tarnex::kStatusSuccess);
    EXPECT_EQ(f->Lead.LeadFeed, -40);
    CLeadSettings back;
    f->CopyLeadSettings(back);
    EXPECT_EQ(back.LIFeed, 40);
    EXPECT_EQ(back.LIFeedMode, 1);
    EXPECT_FLOAT_EQ(back.LOLength, 0.1f);
}

TEST(CenterPierce, MarksOnlyClosedInteriorPathsAndDropsTheirLeads)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 4, 4, 1);
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    CPartFeature* hole = part.Features.GetHead();
    hole->ApplyLeadIn(services, 0.2, 90, -100, 0);
    // An outline does not take a centre pierce, and the 0 says that nothing was changed.
    EXPECT_EQ(part.Outline->SetCenterPierce(services), 0);
    part.SetCenterPierceAll();
    EXPECT_TRUE(hole->Opt & FeatureFlag::CentrePierce);
    EXPECT_TRUE(hole->Lead.LeadIn.IsEmpty());
    EXPECT_FALSE(part.Outline->Opt & FeatureFlag::CentrePierce);
    // The results report a change, so marking the hole again gives 0, and clearing it gives 1 the
    // first time and 0 after that.
    EXPECT_EQ(hole->SetCenterPierce(services), 0);
    EXPECT_EQ(hole->ClearCenterPierce(), 1);
    EXPECT_EQ(hole->ClearCenterPierce(), 0);
}

TEST(CollectCustomLeadNames, AddsEachNameOnceWhateverItsCase)
{
    CPart part;
    part.Outline = Rectangle(0, 0, 4, 4, 1);
    part.Outline->Lead.CustomLeadIn = 1;
    part.Outline->Lead.LeadInName = CString("Hook");
    part.Features.AddTail(Rectangle(1, 1, 1, 1, 0));
    part.Features.GetHead()->Lead.CustomLeadOut = 1;
    part.Features.GetHead()->Lead.LeadOutName = CString("Tail");
    part.Features.GetHead()->Lead.LeadInName = CString("unused"); // not a custom lead-in
    // The list may come in already filled. HOOK is there, so Hook adds nothing; Tail is added in
    // its own spelling; the third name is left out because its CustomLeadIn flag is not set.
    std::vector<CString> names = {CString("HOOK")};
    part.CollectCustomLeadNames(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].ToUtf8(), "Tail");
}

TEST(ShortenCrossingLeadIns, HalvesTheWayToTheCrossing)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto f = Rectangle(0, 0, 2, 2, 0);
    f->Lead.LeadInStartX = 1.5f;
    f->Lead.LeadInStartY = 0.75f;
    f->Lead.LeadIn.AddTail(Line(0, 0));
    // The way from the path start to the lead point is tested at twice its length, so (1.5, 0.75)
    // is stretched to (3, 1.5). Where that line meets the far side, the lead point moves to half
    // the way: (2, 1) becomes (1, 0.5), midway between the start and the opposite side.
    f->ShortenCrossingLeadIn();
    // The test segment from (3, 1.5) crosses the right edge at (2, 1).
    EXPECT_NEAR(f->Lead.LeadInStartX, 1, 1e-5);
    EXPECT_NEAR(f->Lead.LeadInStartY, 0.5, 1e-5);
    // The stored length follows the moved point: the root of 1 + 0.25, about 1.118.
    EXPECT_NEAR(f->Lead.LeadInLength, std::hypot(1, 0.5), 1e-5);

    auto clear = Rectangle(0, 0, 2, 2, 0);
    clear->Lead.LeadInStartX = 0.5f;
    clear->Lead.LeadInStartY = 0.5f;
    // Twice (0.5, 0.5) is (1, 1), still inside the 2 by 2 hole, so the lead point stays.
    clear->ShortenCrossingLeadIn();
    EXPECT_FLOAT_EQ(clear->Lead.LeadInStartX, 0.5f);
}

// Whether a point lies inside a closed path of lines, by the crossing rule.
bool InsideLines(const CPartFeature& f, double x, double y)
{
    bool in = false;
    // The path start is not an element, so it has to serve as the beginning of the first side.
    double sx = f.X, sy = f.Y;
    for (const CVector* v : f.VectorList) {
        // The first half asks whether the side spans the height y. A level side fails it, so the
        // division never has zero below the line. A crossing to the right of the point flips the
        // result, and an odd number of them means inside.
        if ((v->Y > y) != (sy > y) && x < (sx - v->X) * (y - v->Y) / (sy - v->Y) + v->X)
            in = !in;
        sx = v->X, sy = v->Y;
    }
    return in;
}

// An L-shaped outline, counter-clockwise from its inner corner (1, 1).
std::unique_ptr<CPartFeature> LShape()
{
    auto f = std::make_unique<CPartFeature>();
    // The lead point is put on the path start, as it is for a path without a lead-in.
    f->X = f->Lead.LeadInStartX = 1;
    f->Y = f->Lead.LeadInStartY = 1;
    for (const auto& [x, y] :
         {std::pair{1.0f, 3.0f}, {0.0f, 3.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 1.0f}, {1.0f, 1.0f}})
        f->VectorList.AddTail(Line(x, y));
    f->Outline = 1;
    f->CCW = 1;
    return f;
}

// No lead may pierce the part: a hole's leads stay in the hole, the outline's out of the part.
TEST(FitLeads, LeadsThatWouldPierceThePartAreMovedOrShortened)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    auto triangle = [](int outline) {
        // Counter-clockwise from its acute corner at (1, 1), as the sample plate's hole.
        auto f = std::make_unique<CPartFeature>();
        f->X = f->Lead.LeadInStartX = 1;
        f->Y = f->Lead.LeadInStartY = 1;
        f->VectorList.AddTail(Line(3, 1));
        f->VectorList.AddTail(Line(2, 2.2f));
        f->VectorList.AddTail(Line(1, 1));
        f->Outline = outline;
        f->CCW = 1;
        return f;
    };
    struct Case {
        const char* name;
        std::unique_ptr<CPartFeature> path;
        double in, out;
        CPartFeature::LeadFit want;
    } cases[] = {
        // 5 mm in, 2 mm out at 90 degrees from the acute corner would pierce at (1, 1.197) and end
        // at (0.95, 0.94): the hole starts where both fit whole.
        {"acute corner", triangle(0), 0.19685, 0.07874, CPartFeature::LeadFit::moved},
        // A square lead-in from a corner of a square hole runs along its next side.
        {"square corner", Rectangle(0, 0, 1, 1, 0), 0.2, 0, CPartFeature::LeadFit::moved},
        // Nowhere in a hole of 0.2 across does a lead of 0.3 fit: it is shortened.
        {"small hole", Circle(0, 0, 0.1f), 0.3, 0, CPartFeature::LeadFit::shortened},
        // From the middle of a side the lead fits: nothing changes.
        {"fits", Rectangle(0, 0, 1, 1, 0), 0.2, 0.05, CPartFeature::LeadFit::kept},
        // The outline's square lead from a corner runs outside, along the side before it.
        {"outline corner", Rectangle(0, 0, 4, 2), 0.2, 0.05, CPartFeature::LeadFit::kept},
        // From the inner corner of an L it would run along the side after it.
        {"outline inner corner", LShape(), 0.2, 0.05, CPartFeature::LeadFit::moved},
    };
    // Moves the start of the case named fits to the middle of its first side, (0.5, 0). The index
    // depends on the order of the table, and the move has to come before the leads are applied,
    // since they are placed at the start.
    cases[3].path->MoveStartForward(0.5);
    // Taken by reference, because a case owns its path and cannot be copied.
    for (Case& c : cases) {
        CPartFeature& f = *c.path;
        f.ApplyLeadIn(services, c.in, 90, -100, 0);
        f.ApplyLeadOut(services, float(c.out), 90);
        // Copied after the leads are applied and before they are fitted, so it gives the start and
        // cut length to compare with.
        const CPartFeature before(f);
        EXPECT_EQ(f.FitLeads(services), c.want) << c.name;
        // The pierce point and the lead-out's end are on the path's own side, off its contour.
        float ex = 0, ey = 0;
        f.GetCutEndPoint(services, ex, ey, false);
        // A hole's leads belong inside its contour and an outline's leads outside, so this flag is
        // also the expected answer of InsideLines.
        const bool hole = f.Outline == 0;
        const double px = f.Lead.LeadInStartX, py = f.Lead.LeadInStartY;
        // InsideLines handles straight sides only, so the round hole is checked by the distance
        // from its centre. The pierce point has to lie more than 0.004 inside the radius of 0.1,
        // and some of the lead has to remain.
        if (f.IsCircle(services) || f.VectorList.GetHead()->IsArc()) {
            EXPECT_LT(std::hypot(px, py), 0.1 - 0.004) << c.name;
            EXPECT_GT(f.Lead.LeadInLength, 0.01) << c.name;
        } else {
            EXPECT_EQ(InsideLines(f, px, py), hole) << c.name;
            // Without a lead-out the cut ends on the contour itself, where asking for inside or
            // outside has no clear answer.
            if (c.out > 0) {
                EXPECT_EQ(InsideLines(f, ex, ey), hole) << c.name << " lead-out";
            }
        }
        if (c.want == CPartFeature::LeadFit::moved) {
            EXPECT_FLOAT_EQ(f.Lead.LeadInLength, float(c.in)) << c.name << ": moved leads keep their length";
            // Moving the start may split a side in two, but the length of the cut has to stay the
            // same; a lost or doubled piece would show here.
            EXPECT_NEAR(f.CutLength(), before.CutLength(), 1e-4) << c.name << ": the path keeps its course";
        }
        if (c.want == CPartFeature::LeadFit::kept) {
            EXPECT_EQ(f.X, before.X);
        }
    }
    // The part names the paths it changed.
    CPart part(services);
    part.Features.AddTail(triangle(0));
    part.Features.AddTail(Rectangle(4, 0, 1, 1, 0));
    part.Outline = Rectangle(0, -1, 6, 4);
    // Only the triangle gets a lead, the same one that has to be moved in the first case of the
    // table. The square and the outline have none, so a single note is expected.
    part.Features.GetHead()->ApplyLeadIn(services, 0.19685, 90, -100, 0);
    const std::vector<CString> notes = part.FitLeads();
    ASSERT_EQ(notes.size(), 1u);
    // The notes count paths from 1. Searching with rfind from position 0 matches only at the
    // beginning of the text.
    EXPECT_EQ(notes[0].ToUtf8().rfind("Path 1: ", 0), 0u) << notes[0].ToUtf8();
}

} // namespace
