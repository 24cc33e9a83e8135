/*
 * Checks that the end of one cut, the rapid to the next path and the start of that path are
 * planned together. UpdateEndOfCut on the part loads the process records through
 * ICutProcessLibrary and then goes through the paths in cutting order; a path with a predecessor
 * hands its moves to IMotionPlanner and stores the points that come back. It also writes
 * end-of-cut points into that predecessor, so the order of the updates matters. The fakes log
 * their calls as text, which lets the tests compare order and coordinates at once.
 */
#include "part/Part.h"
#include "part/ops/EndOfCutServices.h"

#include "../FakeServices.h"
#include "PartOpsFakes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace ops_test;
using namespace tarnex::part;

namespace {

// Answers from plain fields, so a test can change one value and leave the rest at a feed of 120
// without dwell or pierce time.
class FakeProcess : public ICutProcess {
public:
    int feed = 120;
    double dwell = 0, pierce = 0;
    int GetCutFeedrate() const override { return feed; }
    double GetPrecutDwellTime() const override { return dwell; }
    double GetPierceTime() const override { return pierce; }
};

// Hands out records by slot and remembers what was asked for.
class FakeLibrary : public ICutProcessLibrary {
public:
    // A slot without an entry makes Load return null, which is how the tests bring about a failing
    // load.
    std::map<int, FakeProcess> slots;
    std::vector<std::string> asked;
    // The services keep a plain pointer to the fake, so it has to stay alive as long as they are
    // used.
    explicit FakeLibrary(CPartServices* into) { into->ProcessLibrary = this; }
    std::unique_ptr<ICutProcess> Load(int slot, const CString& material, const CString& text) override
    {
        asked.push_back(std::to_string(slot) + " " + material.ToUtf8() + " " + text.ToUtf8());
        auto it = slots.find(slot);
        if (it == slots.end())
            return nullptr;
        // The caller gets a copy, so changing a slot later does not touch a record that is already
        // loaded.
        return std::make_unique<FakeProcess>(it->second);
    }
};

std::string Move(const CMotionRecord& r)
{
    char buf[160];
    // The %g format drops trailing zeros, so a whole coordinate reads as 2 and a fractional one as
    // 2.5. A turning direction is added for arcs alone.
    std::snprintf(buf, sizeof buf, "%s%g,%g>%g,%g f%d%s", r.Rapid ? "rapid " : "", r.StartX, r.StartY, r.EndX, r.EndY,
                  r.Feed, r.Arc ? (r.Clockwise ? " cw" : " ccw") : "");
    return buf;
}

// Records every call with its moves; the transition's points are laid out for the test: P1 at the
// cut move's end, P2 one to the right of it, P3 one to the left of the lead point, P4 the lead point.
class RecordingPlanner : public IMotionPlanner {
public:
    std::vector<std::string> calls;
    // What PlanTransition returns; -1 stands for a refused transition.
    int result = 0;
    explicit RecordingPlanner(CPartServices* into) { into->Planner = this; }
    void Reset() override { calls.push_back("reset"); }
    void BlendMoves(CMotionRecord& a, CMotionRecord& b) override
    {
        calls.push_back("blend " + Move(a) + " | " + Move(b));
        // The two moves must already be chained through Previous when the planner gets them.
        EXPECT_EQ(b.Previous, &a);
    }
    void PlanMove(CMotionRecord& m, CMotionRecord* next, int kind, int) override
    {
        calls.push_back("plan" + std::to_string(kind) + " " + Move(m) + " | " + (next ? Move(*next) : "none"));
        // A fractional time is used on purpose: it comes out as 12 in NextMoveValues, cut off and
        // not rounded.
        if (next)
            next->BlendTimeMs = 12.7;
    }
    int PlanTransition(CMotionRecord& cut, CMotionRecord& rapid, CMotionRecord& next, int t, int f) override
    {
        calls.push_back("transition " + Move(cut) + " | " + Move(rapid) + " | " + Move(next) + " | " +
                        std::to_string(t) + " " + std::to_string(f));
        EXPECT_TRUE(rapid.Rapid);
        EXPECT_EQ(rapid.Previous, &cut);
        // For a cut ending at (1, 1) and a rapid to (3, 1.5) this gives P1 (1, 1), P2 (2, 1), P3
        // (2, 1.5) and P4 (3, 1.5). P1 is stored in the cut record, the other three in the rapid.
        cut.Points[0][0] = cut.EndX;
        cut.Points[0][1] = cut.EndY;
        rapid.Points[0][0] = cut.EndX + 1;
        rapid.Points[0][1] = cut.EndY;
        rapid.Points[1][0] = rapid.EndX - 1;
        rapid.Points[1][1] = rapid.EndY;
        rapid.Points[2][0] = rapid.EndX;
        rapid.Points[2][1] = rapid.EndY;
        return result;
    }
};

// Two square holes of side 1, each with a lead-in of one line, and a 4 by 4 outline.
std::unique_ptr<CPart> TwoHoles(const CPartServices& services)
{
    auto part = std::make_unique<CPart>(services);
    part->FileName = CString("plate.prt");
    part->Material = CString("Steel");
    // The holes start at (1, 1) and (2.5, 1). Their leads start in the middle of the hole, at
    // (1.5, 1.5) and (3, 1.5), and end on the path start.
    for (float x : {1.0f, 2.5f}) {
        auto h = Rectangle(x, 1, 1, 1, 0);
        h->Lead.LeadInStartX = x + 0.5f;
        h->Lead.LeadInStartY = 1.5f;
        h->Lead.LeadIn.AddTail(Line(x, 1));
        part->Features.AddTail(std::move(h));
    }
    part->Outline = Rectangle(0, 0, 4, 4);
    return part;
}

// The fakes take the address of services when they are constructed, so services has to stay the
// first member; it is then also destroyed last.
struct EndOfCutFixture : ::testing::Test {
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeSettings settings{&services};
    FakeCutMachine cut{&services};
    FakeLibrary library{&services};
    RecordingPlanner planner{&services};
    EndOfCutFixture()
    {
        cut.full = cut.smartRapids = true;
        // The plain paths of TwoHoles use slot 0, so one default record is enough for loading to
        // succeed.
        library.slots[0] = FakeProcess();
    }
};

TEST_F(EndOfCutFixture, ProcessRecordsLoadOncePerSlotAndAFailureEmptiesTheCache)
{
    auto part = TwoHoles(services);
    library.slots[3] = FakeProcess();
    // Slot 3 is named by a lead-in element alone and without the ProcessChange flag, and it is
    // still loaded. The outline's change to process 15 asks for nothing: the library has no slot
    // 15, yet the load succeeds.
    part->Features.GetHead()->Lead.LeadIn.GetHead()->Process = 3;
    part->Outline->VectorList.GetHead()->Process = 15;
    part->Outline->VectorList.GetHead()->Opts |= VectorFlag::ProcessChange;
    ASSERT_TRUE(part->LoadProcessRecords());
    // Slot 0 is asked for once although both holes and the outline use it.
    EXPECT_EQ(library.asked, (std::vector<std::string>{"0 Steel Part: plate.prt", "3 Steel Part: plate.prt"}));
    EXPECT_TRUE(part->ProcessCache[0] && part->ProcessCache[3]);

    // A path whose process has no record: nothing stays cached.
    part->Features.GetTail()->Type = 5;
    EXPECT_FALSE(part->LoadProcessRecords());
    for (const auto& record : part->ProcessCache)
        EXPECT_FALSE(record);
    // An excluded path asks for nothing.
    part->Features.GetTail()->Opt |= FeatureFlag::Excluded;
    EXPECT_TRUE(part->LoadProcessRecords());
    // Reset drops the cached records along with the rest of the part.
    part->Reset();
    EXPECT_FALSE(part->ProcessCache[0]);
}

TEST_F(EndOfCutFixture, MotionRecordFeedsFromTheElement)
{
    auto part = TwoHoles(services);
    ASSERT_TRUE(part->LoadProcessRecords());
    const CPartFeature& f = *part->Features.GetHead();
    // A positive F is a feed of its own, and a negative one is a percentage of the record's 120:
    // -50 gives 60 and -100 gives 120. With 9999 the process feed is used unchanged.
    struct Case {
        int16_t f;
        int feed;
    } cases[] = {{9999, 120}, {-100, 120}, {-50, 60}, {40, 40}};
    for (const Case& c : cases) {
        CVector v(2, 3);
        v.G = kLineElement;
        v.F = c.f;
        CMotionRecord r;
        part->FillMotionRecord(r, v, f);
        EXPECT_EQ(r.Feed, c.feed) << c.f;
        EXPECT_EQ(r.EndX, 2);
        EXPECT_FALSE(r.Arc || r.Rapid);
    }
    // An arc is slowed to its arc feed: 18000 sqrt(0.001 x 0.0001) = 180 is above 120, 18 is not.
    auto arc = Arc(kClockwiseArc, 0, 0.0001f, 0, 0);
    // The radius is only 0.0001, the distance from the centre (0, 0) to the end point, so the feed
    // drops to its lower limit.
    arc->F = 9999;
    arc->ArcTol = 0.001f;
    CMotionRecord r;
    part->FillMotionRecord(r, *arc, f);
    EXPECT_TRUE(r.Arc && r.Clockwise);
    EXPECT_EQ(r.Feed, 30); // the minimum arc feed
    auto wide = Arc(kCounterClockwiseArc, 0, 1, 0, 0);
    wide->F = 9999;
    wide->ArcTol = 0.001f;
    // The same record is filled a second time, so the clockwise mark of the first arc has to be
    // overwritten. With a radius of 1 the arc does not slow the move.
    part->FillMotionRecord(r, *wide, f);
    EXPECT_EQ(r.Feed, 120);
    EXPECT_FALSE(r.Clockwise);
}

TEST_F(EndOfCutFixture, TransitionIsPlannedFromTheLastCutThroughTheRapid)
{
    auto part = TwoHoles(services);
    part->UpdateEndOfCut();
    // A path with a predecessor makes five calls: blend the predecessor's last two moves, plan its
    // last move against the rapid, plan the new path's first move against its second and the
    // second against the third, then the transition. The outline has no lead-in, so its rapid goes
    // to the path start (0, 0).
    const std::vector<std::string> expected = {
        "reset",
        // The first hole has no predecessor; the second follows it.
        "blend 2,2>1,2 f120 | 1,2>1,1 f120",
        "plan1 1,2>1,1 f120 | rapid 1,1>3,1.5 f0",
        "plan2 3,1.5>2.5,1 f120 | 2.5,1>3.5,1 f120",
        "plan0 2.5,1>3.5,1 f120 | 3.5,1>3.5,2 f120",
        "transition 1,2>1,1 f120 | rapid 1,1>3,1.5 f0 | 3,1.5>2.5,1 f120 | 0 0",
        // The outline follows the second hole, which hands over its next-move values.
        "blend 3.5,2>2.5,2 f120 | 2.5,2>2.5,1 f120",
        "plan1 2.5,2>2.5,1 f120 | rapid 2.5,1>0,0 f0",
        "plan2 0,0>4,0 f120 | 4,0>4,4 f120",
        "plan0 4,0>4,4 f120 | 4,4>0,4 f120",
        "transition 2.5,2>2.5,1 f120 | rapid 2.5,1>0,0 f0 | 0,0>4,0 f120 | 12 120",
    };
    EXPECT_EQ(planner.calls, expected);
    const CPartFeature* first = part->Features.GetHead();
    const CPartFeature* second = part->Features.GetTail();
    // Nothing comes before the first hole, so no transition is planned for it. The points it holds
    // below were written while the second hole was being planned.
    EXPECT_EQ(first->EndOfCutPlanned, 0);
    ASSERT_EQ(second->EndOfCutPlanned, 1);
    // These are the planner's 12.7 cut to a whole number and the feed of 120, the same pair that
    // the outline's transition received as its last two arguments.
    EXPECT_EQ(second->NextMoveValues[0], 12);
    EXPECT_EQ(second->NextMoveValues[1], 120);
    EXPECT_FLOAT_EQ(second->TransitionPoints[0], 1);
    EXPECT_FLOAT_EQ(second->TransitionPoints[1], 1);
    EXPECT_FLOAT_EQ(second->TransitionPoints[2], 2);
    EXPECT_FLOAT_EQ(second->TransitionPoints[8], -1000); // no fifth point
    // Beam off 120 x 10 / 120000 = 0.01 along the rapid and back along the last cut; beam on
    // 120 x 10 / 60000 = 0.02 before the lead point and along the first move.
    EXPECT_NEAR(first->EndOfCutPointX, 1.01f, 1e-5);
    EXPECT_NEAR(first->EndOfCutPointY, 1, 1e-5);
    // The last cut runs down from (1, 2) to (1, 1), so going 0.01 back along it raises y to 1.01.
    EXPECT_NEAR(first->CutEndPointX, 1, 1e-5);
    EXPECT_NEAR(first->CutEndPointY, 1.01f, 1e-5);
    // The way from P3 to the lead point is level, so 0.02 before (3, 1.5) changes x alone.
    EXPECT_NEAR(second->BeamOnPoints[0], 2.98f, 1e-5);
    EXPECT_NEAR(second->BeamOnPoints[1], 1.5f, 1e-5);
    // The first move leaves (3, 1.5) towards (2.5, 1), so this point lies 0.02 away and to the
    // left.
    EXPECT_NEAR(std::hypot(second->BeamOnPoints[2] - 3, second->BeamOnPoints[3] - 1.5f), 0.02f, 1e-5);
    EXPECT_LT(second->BeamOnPoints[2], 3);
    // The outline ends with its own end-of-cut point, 120 x (5 + 15) / 60000 = 0.04 past its end.
    ASSERT_EQ(part->Outline->EndOfCutPlanned, 1);
    // The last side of the outline runs down to (0, 0), so going past its end gives a negative y.
    EXPECT_NEAR(part->Outline->CutEndPointX, 0, 1e-5);
    EXPECT_NEAR(part->Outline->CutEndPointY, -0.04f, 1e-5);
}

TEST_F(EndOfCutFixture, NothingIsPlannedWithoutSmartRapidsOrRecords)
{
    auto part = TwoHoles(services);
    // A mark as if left by earlier planning; the update has to clear it even when it plans
    // nothing.
    part->Features.GetTail()->EndOfCutPlanned = 1;
    cut.smartRapids = false;
    part->UpdateEndOfCut();
    EXPECT_TRUE(planner.calls.empty());
    EXPECT_EQ(part->Features.GetTail()->EndOfCutPlanned, 0);
    cut.smartRapids = true;
    // Now the records cannot be loaded, and the planner does not even get its reset.
    library.slots.clear();
    part->UpdateEndOfCut();
    EXPECT_TRUE(planner.calls.empty());
}

TEST_F(EndOfCutFixture, RefusedTransitionResetsTheFeatureAndLeavesThePrevious)
{
    auto part = TwoHoles(services);
    // Updating a single path leaves out the loading that the part-wide call does, so the records
    // are loaded by hand.
    ASSERT_TRUE(part->LoadProcessRecords());
    CPartFeature* first = part->Features.GetHead();
    CPartFeature* second = part->Features.GetTail();
    first->ResetEndOfCut(services);
    // A marker value: it would be lost if the refused transition still wrote to the previous path.
    first->EndOfCutPointX = 7;
    planner.result = -1;
    second->EndOfCutPlanned = 1;
    second->UpdateEndOfCut(*part, first);
    EXPECT_EQ(second->EndOfCutPlanned, 0);
    EXPECT_EQ(second->NextMoveValues[0], 0);
    EXPECT_EQ(first->EndOfCutPointX, 7);
}

TEST_F(EndOfCutFixture, BeamStopsBetweenPathsOnPierceTimeDwellOrRapidPierce)
{
    // Pierce time or dwell stops the beam from 0.001 on, and 0.0009 in both does not add up to a
    // stop. SetPierceT2 alone does not stop it, but together with rapidPierce it does.
    // NoTransitionTarget rules out a transition by itself.
    struct Case {
        double pierce, dwell;
        bool rapidPierce, t2;
        uint32_t opt;
        bool plans;
    } cases[] = {
        {0, 0, false, false, 0, true},
        {0.001, 0, false, false, 0, false},
        {0, 0.001, false, false, 0, false},
        {0.0009, 0.0009, false, false, 0, true},
        {0, 0, true, true, 0, false},
        {0, 0, false, true, 0, true},
        {0, 0, false, false, FeatureFlag::NoTransitionTarget, false},
    };
    for (const Case& c : cases) {
        auto part = TwoHoles(services);
        // Set before loading, because the part receives copies of the records.
        library.slots[0].pierce = c.pierce;
        library.slots[0].dwell = c.dwell;
        cut.rapidPierce = c.rapidPierce;
        ASSERT_TRUE(part->LoadProcessRecords());
        CPartFeature* first = part->Features.GetHead();
        CPartFeature* second = part->Features.GetTail();
        if (c.t2)
            second->SetPierceT2();
        second->Opt |= c.opt;
        first->ResetEndOfCut(services);
        first->EndOfCutPlanned = 1;
        // The planner lives through the whole loop, so the calls of earlier cases are dropped
        // first.
        planner.calls.clear();
        second->UpdateEndOfCut(*part, first);
        EXPECT_EQ(second->EndOfCutPlanned, c.plans ? 1 : 0) << c.pierce << " " << c.dwell << " " << c.opt;
        // When the beam stops, the planner is not asked at all; it is not a matter of discarding
        // its answer.
        EXPECT_EQ(planner.calls.empty(), !c.plans);
        if (!c.plans) {
            // The previous path's own end-of-cut point: 0.04 past its last line's end (1, 1).
            EXPECT_NEAR(first->CutEndPointX, 1, 1e-5);
            EXPECT_NEAR(first->CutEndPointY, 0.96f, 1e-5);
        }
    }
}

TEST_F(EndOfCutFixture, PiecesOfOneArcMakeOneMove)
{
    auto part = TwoHoles(services);
    // The second hole becomes a circle of four quarter arcs after its one lead-in line.
    CPartFeature* circle = part->Features.GetTail();
    circle->VectorList.RemoveAll();
    circle->X = 3.5f;
    circle->Y = 1.5f;
    // Four quarter turns about (3, 1.5) with radius 0.5, starting and ending at (3.5, 1.5).
    for (auto [x, y] : {std::pair{3.f, 2.f}, {2.5f, 1.5f}, {3.f, 1.f}, {3.5f, 1.5f}})
        circle->VectorList.AddTail(Arc(kCounterClockwiseArc, x, y, 3, 1.5f));
    circle->Lead.LeadIn.GetHead()->X = 3.5f;
    circle->Lead.LeadIn.GetHead()->Y = 1.5f;
    circle->Lead.LeadInStartX = 3;
    ASSERT_TRUE(part->LoadProcessRecords());
    part->Features.GetHead()->ResetEndOfCut(services);
    circle->UpdateEndOfCut(*part, part->Features.GetHead());
    // Calls 0 and 1 deal with the end of the first hole, and no reset comes before them because
    // the path is updated directly. The size is asserted first since the checks below index into
    // the list.
    ASSERT_GE(planner.calls.size(), 4u);
    // The lead-in, then three quarters as one move, then the last quarter.
    EXPECT_EQ(planner.calls[2], "plan2 3,1.5>3.5,1.5 f120 | 3.5,1.5>3,1 f120 ccw");
    EXPECT_EQ(planner.calls[3], "plan0 3.5,1.5>3,1 f120 ccw | 3,1>3.5,1.5 f120 ccw");
}

TEST(EndOfCut, PointFromThePartsProcessRecord)
{
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    FakeCutMachine cut{&services};
    CPart part(services);
    part.Outline = Rectangle(0, 0, 2, 1);
    part.Outline->ResetEndOfCut(services);
    part.Outline->EndOfCutPlanned = 1;
    part.Outline->ComputeEndOfCutPoint(part); // no record: unchanged
    EXPECT_EQ(part.Outline->CutEndPointY, 0);
    auto record = std::make_unique<FakeProcess>();
    record->feed = 100;
    // The record goes straight into slot 0 of the cache, so this test needs no library.
    part.ProcessCache[0] = std::move(record);
    part.Outline->ComputeEndOfCutPoint(part);
    // 100 x 20 / 60000 = 0.0333, measured past (0, 0) along the last side, which runs down.
    EXPECT_NEAR(part.Outline->CutEndPointY, -0.0333, 1e-4);
    // A huge feed stays a distance, not an overflow.
    part.Outline->ComputeEndOfCutPoint(2000000000, 10, 15);
    // By the same formula 2000000000 x 25 / 60000 is about 833333, while the product alone is
    // beyond a 32-bit int.
    EXPECT_GT(-part.Outline->CutEndPointY, 1e5);
}

} // namespace
