/*
 * Checks the cutting order of a layout: the steps it is broken into, the timed playing and the
 * drawing of those steps, and the changing of the order by clicks or by an automatic run.
 * SequenceSteps turns a layout into a flat list, and both the animation and the drawing measure
 * progress as a number of steps from its front. The tests work on one layout of five parts and two
 * cutoffs, or on copies of it.
 */
#include "nestui/AutoSequence.h"
#include "nestui/SequenceAnimation.h"
#include "nestui/SequenceClicks.h"

#include "NestFixture.h"
#include "nest/Nest.h"
#include "nest/NestSequencing.h"
#include "nestui/NestDrawing.h"
#include "platform/draw/DrawRecord.h"
#include "tests/support/ui/WidgetApplication.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>
#include <string>

namespace {

using namespace tarnex::nestui;

struct FakeTimer : ISequenceTimer {
    // Keeps each period asked for, in order. Nothing fires by itself: a test calls Tick by hand,
    // so no real time passes.
    std::vector<int> periods;
    int stops = 0;
    void Start(int period) override { periods.push_back(period); }
    void Stop() override { ++stops; }
};

// The instances whose ids are listed make one common-line group.
struct OneGroup : CCommonLineGroups {
    std::set<int> ids;
    // The pointer returned serves as the identity of the group: instances that get the same one
    // belong together, and null means no group. The member count is set in both cases.
    const void* GroupOf(const CPartInstance& instance, int& members) const override
    {
        members = int(ids.size());
        return ids.count(instance.Id) ? this : nullptr;
    }
};

// Five parts of a 2 x 1 rectangle with two holes, cut in the order of their ids, and two cutoffs.
struct SequenceFixture : NestDocFixture {
    // Not owned here. The pointer is taken before the layout moves into the nest's list and stays
    // good because only the unique_ptr moves, not the object.
    CNestLayout* layout = nullptr;
    FakeTimer timer;

    SequenceFixture()
    {
        auto part = std::make_unique<CPart>();
        part->FileName = u"p.prt";
        part->Outline = std::make_unique<CPartFeature>();
        part->Outline->MakeRectangle(0, 0, 2, 1);
        part->Outline->Outline = 1;
        for (float x : {0.2f, 1.2f}) {
            auto hole = std::make_unique<CPartFeature>();
            hole->MakeRectangle(x, 0.2f, x + 0.5f, 0.7f);
            part->Features.AddTail(std::move(hole));
        }
        Nest().LoadedParts.AddTail(std::move(part));
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"S";
        layout = l.get();
        auto list = std::make_unique<CInstanceList>();
        list->Part = u"p.prt";
        for (int i = 1; i <= 5; ++i) {
            auto inst = std::make_unique<CPartInstance>();
            inst->Id = inst->Sequence = i;
            // The parts are 2 long and stand 3 apart, so their boxes do not overlap and a point
            // lies in one of them at most. Part 5 runs from 15 to 17.
            inst->XMatrix = 3.0 * i;
            // The extents are worked out from the loaded part, which therefore has to be in the
            // nest before this loop. The click test finds its parts by these boxes.
            inst->ComputeExtents(*Nest().LoadedParts.GetHead());
            list->Instances.AddTail(std::move(inst));
        }
        l->InstanceLists.AddTail(std::move(list));
        // The cutoffs stand at x 21 and 22, to the right of the last part.
        for (int i = 1; i <= 2; ++i) {
            auto c = std::make_unique<CCutoff>();
            c->StartX = c->EndX = float(20 + i);
            c->EndY = 10;
            c->Sequence = i;
            l->Cutoffs.AddTail(std::move(c));
        }
        Nest().LayoutList.AddTail(std::move(l));
        Nest().NestValid = 1;
    }
    // The steps as text: "f" a feature, the outline's or a member's label, "C1" a cutoff.
    static std::string Text(const std::vector<CSequenceStep>& steps)
    {
        std::string s;
        for (const CSequenceStep& step : steps) {
            if (!s.empty())
                s += ' ';
            // The mark ">" stands before a step that is reached by a rapid move; the first step of
            // a layout has none.
            if (step.Rapid)
                s += '>';
            s += step.What == CSequenceStep::Kind::feature ? std::string("f") : step.Label.ToUtf8();
        }
        return s;
    }
    // The id has to be one from 1 to 5, since the pointer found is dereferenced at once.
    CPartInstance& Instance(int id) { return *layout->FindInstanceById(id); }
};

TEST_F(SequenceFixture, TheOrderPutsCutoffsFirstOrLastAndAGroupLabelsItsMembers)
{
    struct Case {
        bool cutoffs, first, shaded, group;
        const char* steps;
    };
    // A part takes three steps, its two holes and then its labelled outline, or a single step when
    // shaded. Parts 3 and 4 as a group put all four holes first and then the outlines as 3[1] and
    // 3[2]. The group keeps its first member's number and the next part is still 5, so no label 4
    // appears.
    const Case cases[] = {
        {false, false, false, false, "f f 1 >f f 2 >f f 3 >f f 4 >f f 5"},
        {true, true, false, false, "C1 >C2 f f 1 >f f 2 >f f 3 >f f 4 >f f 5"},
        {true, false, false, false, "f f 1 >f f 2 >f f 3 >f f 4 >f f 5 >C1 >C2"},
        {false, false, true, false, "1 2 3 4 5"},
        {false, false, false, true, "f f 1 >f f 2 >f f f f 3[1] 3[2] >f f 5"},
        {false, false, true, true, "1 2 3[1] 3[2] 5"},
    };
    auto groups = std::make_unique<OneGroup>();
    // The layout takes ownership of the groups; this pointer stays behind so that each case can
    // change the ids.
    OneGroup* group = groups.get();
    layout->CommonLineGroups = std::move(groups);
    for (const Case& c : cases) {
        // DivideSkeleton brings the cutoffs into the order and DivideFirst puts them before the
        // parts. The cases without DivideSkeleton expect no cutoff at all.
        Nest().NestParms->DivideSkeleton = c.cutoffs;
        Nest().NestParms->DivideFirst = c.first;
        group->ids = c.group ? std::set<int>{3, 4} : std::set<int>{};
        EXPECT_EQ(Text(SequenceSteps(Nest(), *layout, {c.shaded, false})), c.steps)
            << "cutoffs " << c.cutoffs << " first " << c.first << " shaded " << c.shaded << " group " << c.group;
    }
}

TEST_F(SequenceFixture, EachTickDrawsOneStepByFeatureOrAWholePartByPart)
{
    const std::vector<CSequenceStep> all = SequenceSteps(Nest(), *layout, {});
    // Five parts of three steps each. The cutoffs are not among them, as this test leaves
    // DivideSkeleton at its default.
    ASSERT_EQ(all.size(), 15u);
    CSequenceAnimation byFeature(timer);
    byFeature.Start(Nest(), *layout, {false, false}, 0);
    for (int k = 1; k <= 7; ++k) {
        byFeature.Tick();
        ASSERT_EQ(byFeature.StepsDrawn(), k);
    }
    // What a repaint half way draws is what the ticks drew.
    EXPECT_EQ(Text(byFeature.Drawn()), Text({all.begin(), all.begin() + 7}));
    // A tick that arrives during a pause must not advance the count, which stays at 7 until the
    // pause is lifted.
    byFeature.TogglePause();
    byFeature.Tick();
    EXPECT_EQ(byFeature.StepsDrawn(), 7) << "paused";
    byFeature.TogglePause();
    while (byFeature.Running())
        byFeature.Tick();
    EXPECT_EQ(byFeature.StepsDrawn(), 15);

    CSequenceAnimation byPart(timer);
    // The second flag plays part by part: a tick runs on through the two holes to the labelled
    // outline, so each adds 3 steps.
    byPart.Start(Nest(), *layout, {false, true}, 9);
    byPart.Tick();
    EXPECT_EQ(byPart.StepsDrawn(), 3);
    byPart.Tick();
    EXPECT_EQ(byPart.StepsDrawn(), 6);
    // The slider's ends and a new speed while running.
    byPart.SetSpeed(4);
    // Both animations share the timer. The list holds the first start at speed 0, the restart
    // after the pause, the second animation at speed 9 and the change to speed 4, which restarts
    // the timer at once.
    EXPECT_EQ(timer.periods, (std::vector<int>{10, 10, 743, 125}));
    EXPECT_EQ(CSequenceAnimation::Period(0), 10);
    EXPECT_EQ(CSequenceAnimation::Period(9), 743);
}

TEST_F(SequenceFixture, ARepaintAtStepKDrawsKStepsWithTheirLabelsAndRapidMoves)
{
    // Qt needs an application object before text can be drawn, even into an image.
    tarnex::uitest::EnsureWidgetApplication();
    const std::vector<CSequenceStep> steps = SequenceSteps(Nest(), *layout, {});
    const CNestPens pens = CNestPens::FromSettings(&settings);
    CNestDrawing drawing(Nest(), pens, {0, false});
    drawing.SetPlacement(20);
    struct Case {
        size_t limit;
        std::vector<QString> labels;
        size_t rapids;
    };
    // Seven steps are 3 + 3 + 1: parts 1 and 2 with their labels and one hole of part 3, reached
    // over two rapid moves. A limit of 100 is beyond the 15 steps, so all are drawn, with five
    // labels and four rapid moves between the parts.
    const Case cases[] = {{0, {}, 0}, {7, {"1", "2"}, 2}, {100, {"1", "2", "3", "4", "5"}, 4}};
    for (const Case& c : cases) {
        QImage image(400, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, 100, true);
        tarnex::draw::CDrawRecord record;
        dc.SetRecorder(&record);
        EXPECT_EQ(drawing.DrawSequence(dc, *layout, steps, c.limit, true), std::min(c.limit, steps.size()));
        std::vector<QString> labels;
        for (const auto& t : record.OfKind(tarnex::draw::DrawKind::Text))
            labels.push_back(t.Text);
        EXPECT_EQ(labels, c.labels) << c.limit;
        size_t rapids = 0;
        // Rapid moves are told from other lines by pen colour. Should both pens have the same
        // colour, the count stays 0 and the test fails instead of counting feature lines.
        for (const auto& line : record.OfKind(tarnex::draw::DrawKind::Line))
            rapids += line.Pen.Colour == pens.RapidMove.Colour && line.Pen.Colour != pens.PartFeature.Colour;
        EXPECT_EQ(rapids, c.rapids) << c.limit;
    }
}

// Stands in for the number dialog: it keeps the range it was offered and confirms with the answer
// prepared by the test.
struct ScriptedNumbers : ISequenceDialogs {
    int answer = 0;
    int low = 0, high = 0, asked = 0;
    bool SequenceNumber(int& number, int l, int h) override
    {
        ++asked;
        low = l, high = h;
        number = answer;
        return true;
    }
};

TEST_F(SequenceFixture, ClickResequencingNumbersInTurnAndShiftOnlySetsTheNextNumber)
{
    ScriptedNumbers dialogs;
    CSequenceClicks clicks(*doc, dialogs);
    // The part under a point: the one whose box holds it.
    clicks.FindInstance = [&](double x, double) -> const CPartInstance* {
        for (CPartInstance* i : layout->InstanceLists.GetHead()->Instances)
            if (x >= i->XLoc && x <= i->XLoc + i->Length)
                return i;
        return nullptr;
    };
    // One unit inside the left edge is the middle of a part that is 2 long.
    const auto at = [&](int id) { return Instance(id).XLoc + 1; };
    EXPECT_EQ(clicks.Prompt(), CString(u"Select a part to change the cut sequence."));
    clicks.ToggleResequence(*layout);
    ASSERT_EQ(clicks.Mode(), CSequenceClicks::kClickResequencing);
    EXPECT_EQ(clicks.ButtonText(), CString(u"Finished"));
    // The undo step is made when resequencing begins, before any click.
    EXPECT_EQ(layout->UndoList.GetCount(), 1);
    // With shift, a click on part 5 takes its number 5 and makes 6 the next one. It changes no
    // part, hence false, and since 6 is past the five parts the mode ends by itself.
    EXPECT_FALSE(clicks.Click(*layout, at(5), 0.5, true, 0.1));
    EXPECT_EQ(clicks.NextNumber(), 6);
    for (int id = 1; id <= 5; ++id)
        EXPECT_EQ(Instance(id).Sequence, id) << "nothing renumbered";
    EXPECT_EQ(clicks.Mode(), CSequenceClicks::kSequencing) << "past the last number";
    EXPECT_EQ(clicks.ButtonText(), CString(u"Resequence"));

    // A new round starts at 1 again and does not go on from the 6 left by the round before.
    clicks.ToggleResequence(*layout);
    EXPECT_EQ(clicks.Prompt(), CString(u"Select part #1."));
    for (int id : {4, 2, 5})
        EXPECT_TRUE(clicks.Click(*layout, at(id), 0.5, false, 0.1));
    EXPECT_EQ(Instance(4).Sequence, 1);
    EXPECT_EQ(Instance(2).Sequence, 2);
    EXPECT_EQ(Instance(5).Sequence, 3);
    EXPECT_EQ(clicks.NextNumber(), 4);
    EXPECT_EQ(clicks.Prompt(), CString(u"Select part #4."));
    // These two clicks give out 4 and 5, and the last number ends the mode without a second press
    // of the button.
    EXPECT_TRUE(clicks.Click(*layout, at(1), 0.5, false, 0.1));
    EXPECT_TRUE(clicks.Click(*layout, at(3), 0.5, false, 0.1));
    EXPECT_EQ(clicks.Mode(), CSequenceClicks::kSequencing);

    // Mode 1 asks the number within the layout's positions.
    dialogs.answer = 5;
    // Outside resequencing a click asks for the part's new number instead of giving the next one.
    // Part 4 held 1 from the round above and takes the answer 5.
    EXPECT_TRUE(clicks.Click(*layout, at(4), 0.5, false, 0.1));
    EXPECT_EQ(dialogs.low, 1);
    EXPECT_EQ(dialogs.high, 5);
    EXPECT_EQ(Instance(4).Sequence, 5);
    EXPECT_FALSE(clicks.Click(*layout, 100, 0.5, false, 0.1)) << "a click on nothing";
}

} // namespace

// Auto Seq.: a stopped run puts back every layout's order and the sequenced flag; a finished one
// keeps the new order.
TEST_F(SequenceFixture, AStoppedResequenceRestoresEveryLayout)
{
    // Gives each instance the number 6 - id, so part 1 goes from 1 to 5. It does so even when it
    // returns false, which stands for a run stopped after the order was already changed.
    struct Reversing : tarnex::nest::INestSequencing {
        bool finish = false;
        bool SequenceNest(CNest& nest) override
        {
            for (CNestLayout* l : nest.LayoutList)
                for (CInstanceList* list : l->InstanceLists)
                    for (CPartInstance* i : list->Instances)
                        i->Sequence = 6 - i->Id;
            return finish;
        }
        int BuildCommonLineGroups(CNestLayout&, CNest&) override { return tarnex::kStatusSuccess; }
    } sequencer;
    // The copy shares the fixture's config, settings and interaction; only the sequencer differs,
    // and the fixture's own services stay as they are.
    tarnex::nest::CNestServices withSequencer = services;
    withSequencer.Sequencing = &sequencer;
    for (const bool finish : {false, true}) {
        CNest nest(withSequencer);
        // Each round starts from fresh copies with part 1 at number 1. There are two of them so
        // that a restore which reached only the first layout would be noticed.
        nest.LayoutList.AddTail(new CNestLayout(*layout));
        nest.LayoutList.AddTail(new CNestLayout(*layout));
        nest.SequenceValid = 0;
        sequencer.finish = finish;
        EXPECT_EQ(ResequenceNest(nest), finish);
        EXPECT_EQ(nest.SequenceValid, finish ? 1 : 0);
        for (CNestLayout* l : nest.LayoutList)
            EXPECT_EQ(l->FindInstanceById(1)->Sequence, finish ? 5 : 1) << (finish ? "finished" : "stopped");
    }
}
