/*
 * Drives the part editor the way an operator would, with clicks, window drags and pane commands,
 * and checks what becomes of the part. A typical test builds square holes in a grid inside an
 * outline, sets pane options, queues dialog answers and question replies, and then sends the click
 * or command, because a reply has to be waiting when the editor asks. Results are read from the
 * part itself, from the view's counters of modifications and repaints, and from the recorded
 * dialogs, questions and messages. Where an edit must leave no trace, the part is serialised
 * before and after and the two results compared.
 */
#include "ControllerBench.h"

#include "config/editor/FeedrateModel.h"
#include "partedit/dialogs/RampEditModel.h"

#include <variant>

using namespace editor_test;

namespace {

// Sets the combo row of a pane, as the pane's exchange would.
void SetCombo(CSetupPane& pane, int id, int value)
{
    // Writes through the pointer the row holds, so the pane's own member changes at once. An id
    // that no row has is passed over silently, and a row bound to something other than an int
    // makes std::get throw.
    for (const tarnex::CFormRow& row : pane.Rows())
        if (row.Id == id)
            *std::get<int*>(row.Member) = value;
}

// The lowest corner of a path's own points, which no lead moves.
std::pair<float, float> LowCorner(const CPartFeature& f)
{
    // Starts from the path's start point, then takes in the end point of each element. The bulge
    // of an arc between two end points would not be counted, which does not matter for square
    // holes.
    float x = f.X, y = f.Y;
    for (const CVector* v : f.VectorList) {
        x = std::min(x, v->X);
        y = std::min(y, v->Y);
    }
    return {x, y};
}

// Turns the list order back into the 1-based hole numbers of the grid, so a test can state an
// expected sequence as plain numbers.
std::vector<int> HoleOrder(const CPart& part)
{
    std::vector<int> order;
    for (const CPartFeature* f : part.Features) {
        const auto [x, y] = LowCorner(*f);
        // Holes sit 2 apart, four to a row, with the first corner at (1, 1). A low corner at (5,
        // 3) gives column 2 and row 1, so 2 + 4 * 1 + 1 = hole 7. Rounding absorbs small float
        // errors in the corner.
        order.push_back(int(std::lround((x - 1) / 2)) + 4 * int(std::lround((y - 1) / 2)) + 1);
    }
    return order;
}

// A point on the bottom edge of hole n (1-based) of ControllerBench::MakePart.
std::pair<double, double> OnHole(int n) { return {1.5 + 2 * ((n - 1) % 4), 1.0 + 2 * ((n - 1) / 4)}; }

} // namespace

TEST(PartEditProcesses, SegmentWithItsOwnProcessChangesAndRepaintsNothing)
{
    ControllerBench b;
    b.MakePart(1);
    // A hole's path starts at its lower left corner (1, 1) and its first element runs to (2, 1),
    // so the head of the list is the bottom edge that the clicks at (1.5, 1.0) hit.
    CVector* bottom = b.Hole(0).VectorList.GetHead();
    bottom->Process = 3;
    // Process number and change flag are set together so that the element already looks exactly as
    // the click would leave it.
    bottom->Opts |= VectorFlag::ProcessChange;
    auto& pane = b.PaneOf<CPathPane>(kModeProcess);
    pane.SetSelectionMethod(1);
    pane.SetCurrentProcess(3);
    const std::string before = Serialised(*b.part);
    b.Click(kModeProcess, 1.5, 1.0);
    EXPECT_EQ(Serialised(*b.part), before);
    // Adding the counts lets one comparison require that there was neither a repaint nor a
    // modification.
    EXPECT_EQ(b.view.Repaints() + b.view.modified, 0);

    // The same click with another process must take effect. Without this half, a click that missed
    // the edge would pass the checks above as well.
    pane.SetCurrentProcess(4);
    b.Click(kModeProcess, 1.5, 1.0);
    EXPECT_EQ(bottom->Process, 4);
    EXPECT_EQ(b.view.modified, 1);
    EXPECT_EQ(b.view.invalidated, 1);
}

TEST(PartEditProcesses, IgnoreOnTheOutlineDropsItsOffsetsAndKeepsTheChange)
{
    ControllerBench b;
    b.MakePart(1);
    // Stands in for a computed offset path: the outline from 0 to 10 grown by 0.5 on each side, in
    // agreement with the Offset value set next.
    b.part->Outline->OffsetFeatures.AddTail(Rect(b.S(), -0.5f, -0.5f, 10.5f, 10.5f, 1));
    b.part->Outline->Offset = 0.5f;
    auto& pane = b.PaneOf<CPathPane>(kModeProcess);
    // The process number equal to ProcessCount() is the ignore choice.
    pane.SetCurrentProcess(pane.ProcessCount());
    b.Click(kModeProcess, 5, 0);
    EXPECT_FALSE(b.part->Outline->HasOffsetFeatures());
    // Ignoring a hole moves it to the Ignore list, but the outline must stay where it is. What the
    // click does to it is drop the offset paths, which counts as a modification and repaints the
    // whole view.
    EXPECT_EQ(b.part->Ignore.GetCount(), 0);
    EXPECT_EQ(b.view.modified, 1);
    EXPECT_EQ(b.view.invalidatedAll, 1);
}

TEST(PartEditProcesses, IgnoringAllAndBackKeepsTheIgnoredOrder)
{
    ControllerBench b;
    b.MakePart(4);
    auto& pane = b.PaneOf<CPathPane>(kModeProcess);
    // Hole 3 ignored first, then all the others.
    pane.SetCurrentProcess(pane.ProcessCount());
    b.Click(kModeProcess, OnHole(3).first, OnHole(3).second);
    // Applies the current process to all paths in one go. Holes 1, 2 and 4 join hole 3, already
    // ignored, so the Ignore list reads 3, 1, 2, 4 while the outline stays in place.
    b.Command(kModeProcess, CPathPane::kSetAllPaths);
    EXPECT_TRUE(b.part->Features.IsEmpty());
    ASSERT_TRUE(b.part->Outline);
    EXPECT_EQ(b.part->Ignore.GetCount(), 4);
    pane.SetCurrentProcess(2);
    b.Command(kModeProcess, CPathPane::kSetAllPaths);
    // The holes come back in the order of the Ignore list, not in their old cutting order, so hole
    // 3 now leads.
    EXPECT_EQ(HoleOrder(*b.part), (std::vector<int>{3, 1, 2, 4}));
    for (const CPartFeature* f : b.part->Features)
        EXPECT_EQ(f->Type, 2);
    EXPECT_EQ(b.part->Outline->Type, 2);
    // One click and two commands make three modifications; setting all paths counts once however
    // many paths it touches.
    EXPECT_EQ(b.view.modified, 3);
}

TEST(PartEditSequence, ClicksRenumberInTheirOrderAndEndAfterTheLast)
{
    ControllerBench b;
    b.MakePart(4);
    auto& pane = b.PaneOf<CSequencePane>(kModeSequence);
    b.Command(kModeSequence, CSequencePane::kResequence);
    ASSERT_TRUE(pane.Resequencing());
    // Feature avoidance reorders the list too, so it is unavailable while the clicks are numbering
    // it.
    EXPECT_FALSE(b.editor->IsAvailable(CSequencePane::kFeatureAvoid));
    for (int n : {3, 1, 4, 2}) {
        // Each hole is found again where it now lies in the list.
        b.Click(kModeSequence, OnHole(n).first, OnHole(n).second);
    }
    EXPECT_EQ(HoleOrder(*b.part), (std::vector<int>{3, 1, 4, 2}));
    // Nothing ends the numbering explicitly: the fourth click numbers the last of the four holes,
    // and with that the mode switches itself off and feature avoidance is available again.
    EXPECT_FALSE(pane.Resequencing());
    EXPECT_TRUE(b.editor->IsAvailable(CSequencePane::kFeatureAvoid));
    EXPECT_EQ(b.view.modified, 4);

    b.Command(kModeSequence, CSequencePane::kResequence);
    // Hole 1 is second in the list now: a Shift-click on it goes on after it.
    b.Click(kModeSequence, OnHole(1).first, OnHole(1).second, Qt::ShiftModifier);
    // Hole 1 holds position 2, so numbering resumes at 3. The Shift-click only sets the counter
    // and leaves the order alone.
    EXPECT_EQ(pane.NextNumber(), 3);
    EXPECT_EQ(HoleOrder(*b.part), (std::vector<int>{3, 1, 4, 2}));
}

TEST(PartEditSequence, SequenceDialogMovesReversesAndCancelLeavesThePart)
{
    ControllerBench b;
    b.MakePart(3);
    const std::string before = Serialised(*b.part);
    // Answers are queued and used up one per dialog, so each must be in place before the click
    // that opens its dialog.
    b.dialogs.Then(DialogEnd::Cancel);
    b.Click(kModeSequence, OnHole(3).first, OnHole(3).second);
    EXPECT_EQ(Serialised(*b.part), before);
    EXPECT_EQ(b.view.modified, 0);

    CSeqNumValues shown;
    // The handler gets the dialog's values as a bare pointer and has to cast it to the type that
    // this dialog edits; a wrong type would not be caught by the compiler.
    b.dialogs.Then(DialogEnd::Ok, [&](void* p) {
        auto& v = *static_cast<CSeqNumValues*>(p);
        // Copied before the values are overwritten, so the checks below see what the dialog was
        // opened with: number 3 of 3.
        shown = v;
        v.Number = 1;
        v.CCW = 0;
    });
    b.Click(kModeSequence, OnHole(3).first, OnHole(3).second);
    EXPECT_EQ(shown.Number, 3);
    EXPECT_EQ(shown.Highest, 3);
    // Hole 3 moves to the front and the other two keep their relative order. The new direction
    // goes with the moved hole, now at the head of the list.
    EXPECT_EQ(HoleOrder(*b.part), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(b.part->Features.GetHead()->CCW, 0);
    EXPECT_EQ(b.view.modified, 1);
}

TEST(PartEditSequence, SkipFeaturesCutsEveryNthFirst)
{
    struct Case {
        int holes, n;
        std::vector<int> order;
    };
    // With n skipped, the list is cut in strides of n + 1, each pass starting one hole later. For
    // 7 holes and n = 2 the stride is 3: first 1, 4, 7, then 2, 5, then 3, 6. With n = 0 the
    // stride is 1 and the order stays as it was.
    const Case cases[] = {
        {7, 2, {1, 4, 7, 2, 5, 3, 6}},
        {5, 1, {1, 3, 5, 2, 4}},
        {5, 0, {1, 2, 3, 4, 5}},
        {2, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        ControllerBench b;
        b.MakePart(c.holes);
        b.dialogs.Then(DialogEnd::Ok, [n = c.n](void* p) { *static_cast<int*>(p) = n; });
        b.Command(kModeSequence, CSequencePane::kSkipFeatures);
        EXPECT_EQ(HoleOrder(*b.part), c.order) << c.holes << " holes, n = " << c.n;
        // Holds for the last two cases as well, where the order comes out unchanged: an accepted
        // dialog counts as one modification.
        EXPECT_EQ(b.view.modified, 1);
        EXPECT_TRUE(b.interaction.messages.empty());
    }
}

TEST(PartEditLocation, TwoFifteenDegreeTurnsAreOneOfThirty)
{
    ControllerBench b;
    b.MakePart(2);
    // The reference is copied before any command runs, then turned by 30 degrees directly, without
    // the editor.
    CPart once(*b.part);
    once.Rotate(30);
    auto& pane = b.PaneOf<CLocatePane>(kModeLocation);
    // The combo stores a row index, not an angle; the assertion on the next line makes sure that
    // row 2 still means 15 degrees.
    SetCombo(pane, CLocatePane::kIncrement, 2);
    ASSERT_EQ(pane.IncrementDegrees(), 15);
    b.Command(kModeLocation, CLocatePane::kCounterClockwise);
    b.Command(kModeLocation, CLocatePane::kCounterClockwise);
    EXPECT_EQ(b.view.modified, 2);
    auto points = [](const CPart& p) {
        std::vector<float> xy;
        for (const CPartFeature* f : p.Features)
            for (const CVector* v : f->VectorList)
                xy.insert(xy.end(), {v->X, v->Y});
        return xy;
    };
    const auto a = points(*b.part), c = points(once);
    // The sizes have to agree before the loop indexes both lists with the same counter.
    ASSERT_EQ(a.size(), c.size());
    // Two turns round the float coordinates twice and a single turn once, so the points agree
    // within a tolerance rather than exactly.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], c[i], 1e-4);
}

TEST(PartEditText, AddingTextSwitchesMirrorImagesOff)
{
    ControllerBench b;
    b.MakePart(1);
    b.part->Mirror = 1;
    b.part->CadFile = CString(u"/drawings/bracket-7.dxf");
    CString proposed;
    b.dialogs.Then(DialogEnd::Ok, [&](void* p) {
        auto& t = *static_cast<CTextEtchData*>(p);
        // Keeps the text the dialog proposes before replacing it. The proposal comes from the
        // drawing's file name in capitals, and just the first seven letters are compared.
        proposed = t.Text;
        t.Text = CString(u"AB");
    });
    b.Command(kModeText, CTextEtchPane::kAddText);
    EXPECT_EQ(proposed.ToUtf8().substr(0, 7), "BRACKET");
    EXPECT_EQ(b.part->Mirror, 0);
    EXPECT_TRUE(b.part->HasTextFeatures());
    EXPECT_EQ(b.view.modified, 1);
}

TEST(PartEditMarkers, ExactStopsNeverOnTheClosingCorner)
{
    // The elements end at (2, 1), (2, 2), (1, 2) and (1, 1) in that order. The last of these
    // closes the path, and a click on it must neither set a stop nor count as a modification.
    ControllerBench b;
    b.MakePart(1);
    CPartFeature& hole = b.Hole(0);
    auto& pane = b.PaneOf<CExactPane>(kModeExactStop);
    pane.SetSelectionMethod(0);
    b.Click(kModeExactStop, 1.0, 1.0);
    for (const CVector* v : hole.VectorList)
        EXPECT_EQ(v->Opts & VectorFlag::ExactStop, 0);
    EXPECT_EQ(b.view.modified, 0);
    b.Click(kModeExactStop, 2.0, 1.0);
    EXPECT_TRUE(hole.VectorList.GetHead()->Opts & VectorFlag::ExactStop);
    EXPECT_EQ(b.view.markers, 1);

    // Method 1 acts on the whole path instead of the clicked corner. The stop set before on the
    // first element goes off, the two middle corners get theirs, and the closing corner still
    // stays without one.
    pane.SetSelectionMethod(1);
    b.Click(kModeExactStop, 1.5, 2.0);
    std::vector<int> bits;
    for (const CVector* v : hole.VectorList)
        bits.push_back(v->Opts & VectorFlag::ExactStop);
    // The masked values are compared as they are, so the expected ones rely on ExactStop being the
    // lowest bit.
    EXPECT_EQ(bits, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(b.view.modified, 2);
}

TEST(PartEditMarkers, M67AtTheStartIsM67AfterTheLeadIn)
{
    ControllerBench b;
    b.MakePart(1);
    CPartFeature& hole = b.Hole(0);
    // FindIndex counts from 0, so this is the right-hand edge, ending at (2, 2). It starts with a
    // code of its own to show that the path's code replaces it.
    POSITION pos = hole.VectorList.FindIndex(1);
    hole.VectorList.GetAt(pos)->Opts |= VectorFlag::M67;
    b.PaneOf<COptionalGasPane>(kModeOptionalGas).SetSelectionMethod(1);
    // On the closing element, which ends where the path starts.
    b.Click(kModeOptionalGas, 1.0, 1.03);
    // The click lies 0.03 from the start point (1, 1). There the code belongs to the path and not
    // to an element, so the path's flag is set and the elements' flags are cleared.
    EXPECT_TRUE(hole.Opt & FeatureFlag::M67AfterLeadIn);
    for (const CVector* v : hole.VectorList)
        EXPECT_EQ(v->Opts & VectorFlag::M67, 0);
    // An inner corner takes it on its own and the path loses it.
    b.Click(kModeOptionalGas, 2.0, 1.5);
    EXPECT_FALSE(hole.Opt & FeatureFlag::M67AfterLeadIn);
    EXPECT_TRUE(hole.VectorList.GetAt(hole.VectorList.FindIndex(1))->Opts & VectorFlag::M67);
    EXPECT_EQ(b.view.modified, 2);
}

TEST(PartEditMarkers, StartOfCutSteps)
{
    struct Case {
        int machine;
        int rapidPierce, macro;
        uint32_t from;
        std::vector<uint32_t> then;
    };
    // T1 has no bit of its own: it is the state with neither the T2 nor the T3 bit set, which is
    // why the check below masks both bits and compares with 0.
    const uint32_t t1 = 0, t2 = FeatureFlag::PierceT2, t3 = FeatureFlag::PierceT3;
    // Each row gives the settings, the starting state and the state after each further click. With
    // rapid pierce the cycle is T1, T2, T3 and round again. Without it T2 is left out, though a
    // path that already has T2 still moves on to T3. In the last row the click changes nothing.
    const Case cases[] = {
        {5, 1, 1, t1, {t2, t3, t1}},
        {5, 0, 1, t1, {t3, t1}},
        {5, 0, 1, t2, {t3}},
        {1, 0, 0, t2, {t2}},
    };
    for (const Case& c : cases) {
        ControllerBench b(c.machine);
        b.setup.config.RapidPierce = c.rapidPierce;
        b.setup.config.MacroExecutor = c.macro;
        b.MakePart(1);
        CPartFeature& hole = b.Hole(0);
        hole.Opt |= c.from;
        // The clicks build on one another: each starts from the state the one before it left on
        // the same hole.
        for (uint32_t want : c.then) {
            b.Click(kModeStartOfCut, 1.5, 1.0);
            EXPECT_EQ(hole.Opt & (t2 | t3), want) << "machine " << c.machine << " rapid " << c.rapidPierce;
        }
    }
}

TEST(PartEditMarkers, DynamicGasNearAnOpenStartGoesAfterTheLeadIn)
{
    ControllerBench b;
    b.MakePart(0);
    // An open path from (3, 5) through (6, 5) and (6, 8) to (8, 8). Its start and end lie apart,
    // so a click near the start cannot be taken for one near the end.
    auto open = std::make_unique<CPartFeature>();
    open->X = 3;
    open->Y = 5;
    open->Open = 1;
    open->VectorList.AddTail(Line(6, 5));
    open->VectorList.AddTail(Line(6, 8));
    open->VectorList.AddTail(Line(8, 8));
    open->UpdateExtents(b.S(), false, true);
    // The reference is taken before the pointer is moved into the list. The feature itself stays
    // at the same address, so the reference can still be used afterwards.
    CPartFeature& f = *open;
    b.part->Features.AddTail(std::move(open));
    b.Click(kModeDynamicGas, 3.05, 5.0);
    EXPECT_TRUE(f.Opt & FeatureFlag::M68AfterLeadIn);
    for (const CVector* v : f.VectorList)
        EXPECT_EQ(v->Opts & VectorFlag::M68, 0);
    // Hits the second element, index 1, halfway up its side. The code moves from the path to that
    // element, so the path's flag has to go.
    b.Click(kModeDynamicGas, 6.0, 6.5);
    EXPECT_FALSE(f.Opt & FeatureFlag::M68AfterLeadIn);
    EXPECT_TRUE(f.VectorList.GetAt(f.VectorList.FindIndex(1))->Opts & VectorFlag::M68);
    // The last element of an open path takes no code.
    b.Click(kModeDynamicGas, 7.0, 8.0);
    // Still 2, from the two clicks before.
    EXPECT_EQ(b.view.modified, 2);
}

TEST(PartEditMarkers, OptionalStopHitsTheOffsetPathAndOffsetTheFeature)
{
    ControllerBench b;
    b.MakePart(1);
    CPartFeature& hole = b.Hole(0);
    // The hole from 1 to 2 grown by 0.05 on each side. At (1.5, 0.95) the click lies on this
    // offset path and 0.05 away from the hole's own edge.
    hole.OffsetFeatures.AddTail(Rect(b.S(), 0.95f, 0.95f, 2.05f, 2.05f));
    hole.Offset = 0.05f;
    CPartFeature& offset = *hole.OffsetFeatures.GetHead();
    b.Click(kModeOptionalStop, 1.5, 0.95);
    // The stop goes on the path that was hit, not on the hole that owns it.
    EXPECT_TRUE(offset.Opt & FeatureFlag::OptionalStop);
    EXPECT_FALSE(hole.Opt & FeatureFlag::OptionalStop);

    // A value no offset would have, so the last check fails if the dialog never opens.
    double shown = -1;
    b.dialogs.Then(DialogEnd::Cancel, [&](void* p) { shown = *static_cast<double*>(p); });
    // The same point in offset mode leads to the owning hole, as the offset is a property of the
    // hole. Cancelling keeps the existing offset path and leaves the count at the one modification
    // from the stop.
    b.Click(kModeOffset, 1.5, 0.95);
    EXPECT_EQ(b.dialogs.calls, (std::vector<std::string>{"FeatureOffset"}));
    EXPECT_EQ(b.view.modified, 1);
    EXPECT_TRUE(hole.HasOffsetFeatures());
    // An exact comparison works here because the dialog's double is the float offset widened, with
    // no arithmetic in between.
    EXPECT_EQ(shown, hole.Offset);
}

TEST(PartEditMarkers, RampsBothWithTheEndCancelledKeepTheStart)
{
    ControllerBench b;
    b.MakePart(1);
    b.PaneOf<CRampPane>(kModeRampedStart).SetSelectionMethod(2);
    // Method 2 asks for both ramps, so two answers are queued: the start is accepted at 0.3 and
    // the end is cancelled.
    b.dialogs.Then(DialogEnd::Ok, [](void* p) { static_cast<CRampSEData*>(p)->Length = 0.3f; }).Then(DialogEnd::Cancel);
    b.Click(kModeRampedStart, 1.5, 1.0);
    CPartFeature& hole = b.Hole(0);
    ASSERT_TRUE(hole.RampStart);
    EXPECT_FLOAT_EQ(hole.RampStart->Length, 0.3f);
    EXPECT_FALSE(hole.RampEnd);
    // The two dialogs belong to one click, so the accepted half makes one modification and one
    // repaint. Its length also goes to the settings.
    EXPECT_EQ(b.view.modified, 1);
    EXPECT_EQ(b.view.Repaints(), 1);
    EXPECT_FLOAT_EQ(b.setup.settings.RampedStart.Length, 0.3f);
}

TEST(PartEditWindows, PathsWhollyInsideTakeTheEditWithOneDialog)
{
    ControllerBench b;
    b.MakePart(3);
    // A window through hole 1 takes nothing.
    b.Window(kModeRampedStart, 0.5f, 0.5f, 1.5f, 1.5f);
    EXPECT_TRUE(b.dialogs.calls.empty());
    EXPECT_EQ(b.view.modified, 0);

    // The outline is the one path with a ramp, so a length of 0.4 in the dialog can only have come
    // from there.
    b.part->Outline->SetRampStart([] {
        CRampSEData r;
        r.Length = 0.4f;
        return r;
    }());
    float shown = 0;
    // Accepts the values untouched, so the length shown is also the length the holes receive.
    b.dialogs.Then(DialogEnd::Ok, [&](void* p) { shown = static_cast<CRampSEData*>(p)->Length; });
    b.Window(kModeRampedStart, -1, -1, 11, 11);
    EXPECT_FLOAT_EQ(shown, 0.4f);
    EXPECT_EQ(b.dialogs.calls, (std::vector<std::string>{"EditRamp0"}));
    for (const CPartFeature* f : b.part->Features) {
        ASSERT_TRUE(f->RampStart);
        EXPECT_FLOAT_EQ(f->RampStart->Length, 0.4f);
    }
    // One window is one modification and one dialog, however many paths it covers.
    EXPECT_EQ(b.view.modified, 1);
}

TEST(PartEditWindows, FeedOfThePathsFromTheOutlineAndOffsetsSpareIt)
{
    ControllerBench b;
    b.MakePart(2);
    // Outline and hole get different feedrates to show which one the dialog starts from: 77, the
    // outline's, not 11.
    b.part->Outline->Feedrate = 77;
    b.Hole(0).Feedrate = 11;
    int shown = 0;
    b.dialogs.Then(DialogEnd::Ok, [&](void* p) {
        shown = *static_cast<int*>(p);
        *static_cast<int*>(p) = 55;
    });
    b.Window(kModeFeedrate, -1, -1, 11, 11);
    EXPECT_EQ(shown, 77);
    EXPECT_EQ(b.part->Outline->Feedrate, 55);
    EXPECT_EQ(b.Hole(0).Feedrate, 55);
    EXPECT_EQ(b.Hole(1).Feedrate, 55);

    // The offset dialog edits a double, where the feedrate dialog above edits an int, so the cast
    // differs.
    b.dialogs.Then(DialogEnd::Ok, [](void* p) { *static_cast<double*>(p) = 0.1; });
    b.Window(kModeOffset, -1, -1, 11, 11);
    EXPECT_FLOAT_EQ(b.Hole(0).Offset, 0.1f);
    // The outline lies inside this window too, but an offset by window goes to the holes and
    // leaves it at 0.
    EXPECT_FLOAT_EQ(b.part->Outline->Offset, 0.0f);
}

TEST(PartEditLeads, CancelRestoresThePathBitForBitAndOkKeepsIt)
{
    ControllerBench b;
    b.MakePart(2);
    b.PaneOf<CLeadInPane>(kModeLeadIn);
    const std::string before = Serialised(*b.part);
    // Plays the operator's work in the open dialog. The preview calls change the real path at
    // once, so Cancel has something to undo. The function stays set and runs again for the second
    // click.
    b.dialogs.leadWork = [](CLeadEditValues& v, ILeadPreview& preview) {
        v.InLength = 0.3;
        preview.ApplyLeadIn(0.3, 90, 0, -100);
        preview.MoveLead(true, 0.2);
    };
    b.dialogs.Then(DialogEnd::Cancel);
    b.Click(kModeLeadIn, 1.5, 1.0);
    EXPECT_EQ(Serialised(*b.part), before);
    EXPECT_EQ(b.view.modified, 0);
    // After the restore, the editor's current feature must still be the very object in the part's
    // list, not a discarded copy.
    EXPECT_EQ(b.editor->CurrentFeature(), &b.Hole(0));

    b.dialogs.Then(DialogEnd::Ok);
    b.Click(kModeLeadIn, 1.5, 1.0);
    EXPECT_FLOAT_EQ(b.Hole(0).Lead.LeadInLength, 0.3f);
    EXPECT_EQ(b.view.modified, 1);
}

TEST(PartEditLeads, AFailedLeadFileIsToldOnceAndEveryPathKeepsItsLeads)
{
    ControllerBench b;
    b.MakePart(3);
    // Leads that fit their holes: from the middle of a side (at a corner a square lead-in runs
    // along the next side, and would be moved).
    for (CPartFeature* f : b.part->Features) {
        f->MoveStartForward(0.5);
        f->ApplyLeadIn(b.S(), 0.2, 90, -100, 0);
    }
    std::vector<float> lengths;
    for (const CPartFeature* f : b.part->Features)
        lengths.push_back(f->Lead.LeadInLength);
    // The element count is checked besides the lengths, since a lead could keep its length value
    // and still lose its geometry.
    const size_t leadElements = b.Hole(1).Lead.LeadIn.GetCount();
    b.dialogs.Then(DialogEnd::Ok, [](void* p) {
        auto& v = *static_cast<CLeadEditValues*>(p);
        v.CustomIn = 1;
        v.InName = CString(u"missing.ldn");
    });
    // Encloses the three holes, which reach from 1 to 6 across and 1 to 2 up, but not the outline.
    // The missing file concerns all three paths, yet there must be one message and not three.
    b.Window(kModeLeadIn, 0.5f, 0.5f, 6.5f, 2.5f);
    ASSERT_EQ(b.interaction.messages.size(), 1u);
    EXPECT_NE(b.interaction.messages[0].find("missing.ldn"), std::string::npos);
    std::vector<float> after;
    for (const CPartFeature* f : b.part->Features) {
        after.push_back(f->Lead.LeadInLength);
        EXPECT_EQ(f->Lead.CustomLeadIn, 0);
    }
    EXPECT_EQ(after, lengths);
    EXPECT_EQ(size_t(b.Hole(1).Lead.LeadIn.GetCount()), leadElements);
}

TEST(PartEditCommands, QuestionsAnsweredNoLeaveThePart)
{
    struct Case {
        int mode, id;
        const char* question;
    };
    const Case cases[] = {
        {kModeSequence, CSequencePane::kFeatureAvoid, "Running feature avoidance"},
        {kModeSequence, CSequencePane::kToggleIntExt, "This will change all interior cuts"},
        {kModeLeadIn, CLeadInPane::kAutoLocate, "This will move the lead in location"},
    };
    for (const Case& c : cases) {
        ControllerBench b;
        b.MakePart(3);
        const std::string before = Serialised(*b.part);
        // Queues No as the reply to the question the command is about to ask.
        b.interaction.yes.push_back(false);
        b.Command(c.mode, c.id);
        ASSERT_EQ(b.interaction.questions.size(), 1u);
        // rfind with start position 0 can match at the beginning only, so this tests that the
        // question starts with the expected words.
        EXPECT_EQ(b.interaction.questions[0].rfind(c.question, 0), 0u) << b.interaction.questions[0];
        EXPECT_EQ(Serialised(*b.part), before);
        EXPECT_EQ(b.view.modified, 0);
    }
}

TEST(FeedrateModel, SpeedsInTheUnitAndPercentagesAsTheyAre)
{
    struct Case {
        int feed;
        bool inch;
        int number, unit;
        int back;
    };
    CLaserReg settings;
    // Negative feedrates are percentages, positive ones speeds in inches per minute; here the last
    // one entered is 40 percent.
    settings.Feedrate = -40;
    // Shown in mm, 100 inches per minute is 100 * 25.4 = 2540, and reading it back gives 100
    // again. A stored -100 counts as none set and falls back to the last entry, while -150 is
    // limited to 100 and stays there, so the limit does not trigger the fallback.
    const Case cases[] = {
        {100, false, 2540, 1, 100}, // mm/min shown, inches per minute back
        {-150, true, 100, 0, -100}, // a percentage never above 100
        {0, true, 40, 0, -40},      // none set: the last one entered
        {-100, true, 40, 0, -40},
    };
    for (const Case& c : cases) {
        tarnex::config::CFeedrateModel m(c.feed, c.inch, settings);
        EXPECT_EQ(m.Number, c.number) << c.feed;
        EXPECT_EQ(m.Unit, c.unit) << c.feed;
        EXPECT_EQ(m.GetValue(), c.back) << c.feed;
    }
}

TEST(PartEditLongWork, FeatureAvoidStoppedAtItsFirstStepLeavesThePartAsItWas)
{
    ControllerBench b;
    for (int i = 0; i < 500; ++i) {
        // 25 holes to a row and 20 rows. The integer division has to come before the conversion to
        // float, or the rows would climb in fractions. The last hole ends at (50, 40), just inside
        // the outline set below.
        const float x = 1.0f + 2 * float(i % 25), y = 1.0f + 2 * float(i / 25);
        b.part->Features.AddTail(Rect(b.S(), x, y, x + 1, y + 1));
    }
    b.part->Outline = Rect(b.S(), 0, 0, 51, 41, 1);
    const std::string before = Serialised(*b.part);
    // Feature avoidance asks before it runs, so a Yes has to be waiting for the work to start at
    // all.
    b.interaction.yes.push_back(true);
    b.interaction.stopAt = 1;
    b.Command(kModeSequence, CSequencePane::kFeatureAvoid);
    EXPECT_EQ(b.interaction.steps, 1) << "the run ends at the step that was told to stop";
    EXPECT_EQ(Serialised(*b.part), before);
    EXPECT_EQ(b.view.modified, 0);
    // A stopped run must also release whatever marks it as running, or the command would stay
    // unavailable.
    EXPECT_TRUE(b.editor->IsAvailable(CSequencePane::kFeatureAvoid)) << "a new run may start";
}

// Auto Locate places the leads again under progress; a stop at a later step leaves the part as
// it was, a run to its end places them.
TEST(PartEditLongWork, AutoLocateStoppedLeavesThePartAsItWas)
{
    // 0: nobody stops it.
    for (const int stopAt : {1, 3, 0}) {
        ControllerBench b;
        // Five holes to a row and four rows, ending at (10, 8) inside an outline of 11 by 9.
        for (int i = 0; i < 20; ++i) {
            const float x = 1.0f + 2 * float(i % 5), y = 1.0f + 2 * float(i / 5);
            b.part->Features.AddTail(Rect(b.S(), x, y, x + 1, y + 1));
        }
        b.part->Outline = Rect(b.S(), 0, 0, 11, 9, 1);
        const std::string before = Serialised(*b.part);
        b.interaction.yes.push_back(true);
        b.interaction.stopAt = stopAt;
        b.Command(kModeLeadIn, CLeadInPane::kAutoLocate);
        if (stopAt == 0) {
            // Shows that the command does change this part when left to finish, so the unchanged
            // parts in the stopped runs are due to the stop.
            EXPECT_GT(b.view.modified, 0) << "run to its end, the leads are placed";
            continue;
        }
        // As many steps as the stop allowed means that no work was reported after it.
        EXPECT_EQ(b.interaction.steps, stopAt) << stopAt;
        EXPECT_EQ(Serialised(*b.part), before) << stopAt;
        EXPECT_EQ(b.view.modified, 0) << stopAt;
    }
}

// Skip Features and Auto Tab run under progress too; a stop at their first step puts the part
// back as it was.
TEST(PartEditLongWork, SkipFeaturesAndAutoTabStoppedLeaveThePartAsItWas)
{
    for (const bool tabs : {false, true}) {
        ControllerBench b;
        b.MakePart(7);
        const std::string before = Serialised(*b.part);
        b.interaction.stopAt = 1;
        if (tabs) {
            // Row 1 of this combo switches the lead pane to tabs, and the Auto Locate command then
            // places tabs instead of leads. It opens two dialogs, the options and the tab itself,
            // so two answers are queued.
            SetCombo(b.PaneOf<CLeadInPane>(kModeLeadIn), CLeadInPane::kTab, 1);
            b.dialogs.Then(DialogEnd::Ok, [](void* p) { static_cast<CTabSettings*>(p)->AutoTabPath = 2; })
                .Then(DialogEnd::Ok);
            b.Command(kModeLeadIn, CLeadInPane::kAutoLocate);
        } else {
            b.dialogs.Then(DialogEnd::Ok, [](void* p) { *static_cast<int*>(p) = 2; });
            b.Command(kModeSequence, CSequencePane::kSkipFeatures);
        }
        EXPECT_EQ(b.interaction.steps, 1) << (tabs ? "Auto Tab" : "Skip Features");
        EXPECT_EQ(Serialised(*b.part), before) << (tabs ? "Auto Tab" : "Skip Features");
        EXPECT_EQ(b.view.modified, 0) << (tabs ? "Auto Tab" : "Skip Features");
    }
}

TEST(PartEditLeads, ATabClickOpensTheTabDialogForANewTab)
{
    // Declared before the bench and therefore destroyed after it, so the pointer handed to the
    // bridge stays valid for as long as the bench lives.
    struct FakeTabDialog : ITabEditDialog {
        std::vector<bool> asked;
        int EditTab(CTabSettings& values, bool newTab, bool) override
        {
            asked.push_back(newTab);
            values.TabLength = 0.05f;
            values.TabInheritLead = 1;
            // Returning 0 accepts the values: the checks below find the tab placed.
            return 0;
        }
    } tabs;
    ControllerBench b;
    b.setup.bridge->Services.TabEdit = &tabs;
    b.MakePart(1);
    SetCombo(b.PaneOf<CLeadInPane>(kModeLeadIn), CLeadInPane::kTab, 1);
    ASSERT_TRUE(b.PaneOf<CLeadInPane>(kModeLeadIn).TabMode());
    b.Click(kModeLeadIn, 1.5, 1.0);
    // One call, with the new-tab argument true: the click found no tab at that spot to edit.
    EXPECT_EQ(tabs.asked, std::vector<bool>{true});
    int gaps = 0;
    for (const CVector* v : b.Hole(0).VectorList)
        gaps += (v->Opts & VectorFlag::Interruption) != 0;
    EXPECT_EQ(gaps, 1);
    EXPECT_EQ(b.view.modified, 1);
    EXPECT_EQ(b.view.invalidatedAll, 1);
}

TEST(PartEditLeads, AutoTabTellsOfPropertiesItCouldNotSaveAndPlacesTheTabs)
{
    // Hands out a tab length of 0.04 and expects 0.06 back, so a mix-up between stored and edited
    // values shows at once.
    struct Store : ITabPropsStore {
        bool saves = false;
        int stored = 0;
        bool FetchProps(const CString&, int, CTabSettings& p) override
        {
            p.TabLength = 0.04f;
            return true;
        }
        bool StoreProps(const CString&, int, const CTabSettings& p) override
        {
            ++stored;
            EXPECT_FLOAT_EQ(p.TabLength, 0.06f);
            return saves;
        }
    };
    for (bool saves : {true, false}) {
        // Has to outlive the bench, which keeps a plain pointer to it through the bridge.
        Store store;
        store.saves = saves;
        ControllerBench b;
        b.setup.bridge->Services.TabProps = &store;
        b.MakePart(1);
        SetCombo(b.PaneOf<CLeadInPane>(kModeLeadIn), CLeadInPane::kTab, 1);
        float shown = 0;
        b.dialogs.Then(DialogEnd::Ok, [](void* p) { static_cast<CTabSettings*>(p)->AutoTabPath = 2; })
            .Then(DialogEnd::Ok, [&](void* p) {
                auto& t = *static_cast<CTabSettings*>(p);
                // The length is noted before it is changed, which shows that the second dialog
                // opens with the stored properties.
                shown = t.TabLength;
                t.TabLength = 0.06f;
            });
        b.Command(kModeLeadIn, CLeadInPane::kAutoLocate);
        EXPECT_EQ(b.dialogs.calls, (std::vector<std::string>{"AutoTabOptions", "NewTab"}));
        EXPECT_FLOAT_EQ(shown, 0.04f);
        EXPECT_EQ(store.stored, 1);
        // One message if saving failed and none if it worked. The failure is only reported; the
        // tabs are placed in both cases.
        EXPECT_EQ(b.interaction.messages.size(), saves ? 0u : 1u);
        int gaps = 0;
        // Counts interruptions over all paths the part visits, so the check does not depend on
        // which of them the chosen option gives tabs to.
        b.part->ForEachPath([&](CPartFeature& f) {
            for (const CVector* v : f.VectorList)
                gaps += (v->Opts & VectorFlag::Interruption) != 0;
        });
        EXPECT_GT(gaps, 0) << "the tabs are placed either way";
        EXPECT_EQ(b.view.modified, 1);
    }
}

TEST(PartEditFlange, PathCodesToggleOnTheClickedHoleAndLoopsGoOnTheOutlineOnly)
{
    struct Case {
        int mode;
        uint32_t bit;
    };
    const Case cases[] = {
        {kModeAntidive, FeatureFlag::M130},
        {kModeOptionalStop, FeatureFlag::OptionalStop},
        {kModeEndOfCut, FeatureFlag::M37},
    };
    for (const Case& c : cases) {
        ControllerBench b;
        ASSERT_TRUE(b.part->Load(CString(TARNEX_TEST_DATA "/../../data/parts/flange.prt")));
        // The first feature is the centre hole around the origin and the second one of the others,
        // which serves to show that the code stays on the clicked path.
        CPartFeature& centre = *b.part->Features.GetHead();
        CPartFeature& bolt = *b.part->Features.GetAt(b.part->Features.FindIndex(1));
        // On the centre hole's right-hand edge.
        b.Click(c.mode, 1.0, 0.0);
        EXPECT_TRUE(centre.Opt & c.bit) << c.mode;
        EXPECT_FALSE(bolt.Opt & c.bit) << c.mode;
        // The second click on the same edge takes the code off again, and both clicks count as
        // modifications.
        b.Click(c.mode, 1.0, 0.0);
        EXPECT_FALSE(centre.Opt & c.bit) << c.mode;
        EXPECT_EQ(b.view.modified, 2) << c.mode;
        // A click on nothing changes nothing.
        b.Click(c.mode, 0.0, 0.0);
        EXPECT_EQ(b.view.modified, 2) << c.mode;
    }

    ControllerBench b;
    ASSERT_TRUE(b.part->Load(CString(TARNEX_TEST_DATA "/../../data/parts/flange.prt")));
    // Loops would add elements to a path, so comparing the element counts before and after shows
    // whether a hole received one.
    std::vector<size_t> holes;
    for (const CPartFeature* f : b.part->Features)
        holes.push_back(size_t(f->VectorList.GetCount()));
    b.part->CLAngle = 181;
    b.Command(kModeCornerLoop, CLoopPane::kAddAll);
    std::vector<size_t> after;
    for (const CPartFeature* f : b.part->Features)
        after.push_back(size_t(f->VectorList.GetCount()));
    EXPECT_EQ(after, holes) << "the holes take no loops";
}
