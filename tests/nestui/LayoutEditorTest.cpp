/*
 * Tests the layout editor by feeding it presses, moves, releases, keys and commands and then
 * reading the layout, the selection and the undo lists. The fixture builds a nest with one sheet
 * and one layout, and the tests add parts and instances straight to it, past the editor's own
 * checks and undo steps. Fakes stand in for the view and the dialogs: the view counts the calls it
 * gets, and the dialogs return answers set beforehand. Positions are in inches with y upwards,
 * while turning by drag is measured in device pixels with y downwards.
 */
#include "nestui/LayoutEditor.h"

#include "NestFixture.h"
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nestui/LayoutDialogModels.h"
#include "nestui/NestGraphModel.h"
#include "part/Part.h"
#include "part/PartFeature.h"

#include <gtest/gtest.h>

#include <Qt>

#include <cmath>
#include <functional>

namespace {

using namespace tarnex::nestui;

// The visible area is fixed at 40 x 20, the size of the fixture's sheet, so anything the editor
// centres in the view lands on (20, 10).
struct FakeView : ILayoutEditView {
    int repaints = 0, overlays = 0, changes = 0, shown = 0;
    void Repaint() override { ++repaints; }
    void OverlayChanged() override { ++overlays; }
    void VisibleArea(double& minX, double& minY, double& maxX, double& maxY) const override
    {
        minX = 0, minY = 0, maxX = 40, maxY = 20;
    }
    double Scale() const override { return 100; }
    void LayoutChanged() override { ++changes; }
    void ShowCurrentLayout() override { ++shown; }
};

// Answers come from the fields a test sets. AddPart counts as confirmed only when the choice holds
// a part or a group. LayoutNumber passes through the real CLayoutNumModel, so its range rules
// apply here too.
struct FakeDialogs : ILayoutDialogs {
    CAddPartChoice choice;
    bool AddPart(CAddPartChoice& c) override
    {
        c = choice;
        return c.Part || c.Group;
    }
    int number = 0, offeredCount = 0;
    bool LayoutNumber(int& n, int count) override
    {
        offeredCount = count;
        CLayoutNumModel model(n, count);
        // Select takes an index from 0, while number counts layouts from 1.
        model.Select(number - 1);
        n = model.Number();
        return true;
    }
};

// A 40 x 20 sheet "S" in one layout of the nest, with rectangle parts made on demand.
struct LayoutEditorFixture : NestDocFixture {
    // The editor holds references to the model, the view and the dialogs, so those must stay
    // declared before it: members are built in this order and destroyed in reverse.
    CNestGraphModel model{*doc};
    FakeView view;
    FakeDialogs dialogs;
    CLayoutEditor editor{*doc, model, view, dialogs};
    CNestLayout* layout = nullptr;
    CSheetEntry* sheet = nullptr;

    LayoutEditorFixture()
    {
        auto entry = std::make_unique<CSheetEntry>();
        entry->Name = u"S";
        entry->Grain = 2;
        entry->Sheet = std::make_unique<CSheet>();
        entry->Sheet->SetRectangle(40, 20);
        // The raw pointer is taken before the entry moves into the nest, which owns it from then
        // on. The same is done for layout below, and both are valid only while the nest keeps
        // those objects.
        sheet = entry.get();
        Nest().SheetList.AddTail(std::move(entry));
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"S";
        l->SheetLength = 40;
        l->SheetWidth = 20;
        l->SheetArea = 800;
        layout = l.get();
        Nest().LayoutList.AddTail(std::move(l));
        Nest().NestValid = 1;
    }
    // A negative rawArea means the full w x h. A smaller value gives the part the area of one with
    // a hole, although its outline stays a plain rectangle.
    CPart& AddPart(const CString& name, float w, float h, int grain = 2, double rawArea = -1)
    {
        auto part = std::make_unique<CPart>();
        part->FileName = name;
        part->Grain = grain;
        part->Outline = std::make_unique<CPartFeature>();
        part->Outline->MakeRectangle(0, 0, w, h);
        part->Outline->Outline = 1;
        part->RawArea = part->Area = rawArea >= 0 ? rawArea : double(w) * h;
        part->MaxX = w, part->MaxY = h;
        Nest().LoadedParts.AddTail(std::move(part));
        return *Nest().LoadedParts.GetTail();
    }
    // Puts an instance into the layout directly, without an undo step, a grain check or an update
    // of the layout's part area. A part of that name must have been loaded with AddPart before,
    // since the extents are computed from it. Instances of the same part share one list, so a new
    // list is made only for the first.
    CPartInstance& Place(const CString& part, double x, double y, double angle = 0)
    {
        CInstanceList* list = nullptr;
        for (CInstanceList* l : layout->InstanceLists)
            if (l->Part == part)
                list = l;
        if (!list) {
            auto fresh = std::make_unique<CInstanceList>();
            fresh->Part = part;
            fresh->ID = u"1";
            list = fresh.get();
            layout->InstanceLists.AddTail(std::move(fresh));
        }
        auto i = std::make_unique<CPartInstance>();
        i->Id = layout->GetNextInstanceId();
        // Counted before the new instance joins its list, so the first one gets sequence 1.
        i->Sequence = layout->CountInstances() + 1;
        // Position and angle must be set before ComputeExtents, which works out from them the box
        // the tests read as XLoc, YLoc, Length and Height.
        i->XMatrix = x, i->YMatrix = y, i->Angle = angle;
        i->ComputeExtents(*Nest().FindPart(part));
        CPartInstance& placed = *i;
        list->Instances.AddTail(std::move(i));
        return placed;
    }
    // A press and release on the instance, which selects it.
    void Click(double x, double y, CEditKeys keys = {})
    {
        editor.Press(Point(x, y), keys);
        editor.Release(Point(x, y));
    }
    // Device pixels of the fake view: 10 to the inch, y down from 20 in.
    static CEditPoint Point(double x, double y)
    {
        // For example, (3, 3) becomes pixel (30, 170).
        return {x, y, int(std::lround(x * 10)), int(std::lround((20 - y) * 10))};
    }
    int ShownMessages() const { return int(ui.Messages().size()); }
};

TEST_F(LayoutEditorFixture, AddingAPartFollowsTheGrainOfPartAndSheet)
{
    struct Case {
        int partGrain, sheetGrain;
        bool added;
        double angle;
    };
    // Grain 2 means no grain, for parts and sheets alike. A grained part is refused on such a
    // sheet (0 on 2), turned by 90 when the directions differ (0 on 1) and left at 0 when they
    // agree (1 on 1). A part without grain goes on any of the sheets tried here unturned.
    const Case cases[] = {
        {2, 2, true, 0}, {0, 2, false, 0}, {0, 1, true, 90}, {1, 1, true, 0}, {2, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "part grain " << c.partGrain << ", sheet grain " << c.sheetGrain);
        // Instances and parts of the previous case are removed, since each case loads a part under
        // the same name with another grain.
        layout->InstanceLists.RemoveAll();
        Nest().LoadedParts.RemoveAll();
        const size_t before = ui.Messages().size();
        sheet->Grain = c.sheetGrain;
        const CPart& part = AddPart(u"p.prt", 4, 2, c.partGrain);
        CPartEntry entry;
        entry.Name = u"p.prt";
        EXPECT_EQ(editor.AddPartInstance(part, entry), c.added);
        EXPECT_EQ(layout->CountInstances(), c.added ? 1 : 0);
        if (!c.added) {
            ASSERT_EQ(ui.Messages().size(), before + 1);
            EXPECT_EQ(ui.Messages().back().Text,
                      CString(u"Can not add a part with grain to a sheet that doesn't have a grain direction."));
            continue;
        }
        const CPartInstance& i = *editor.Selection().at(0).Instance;
        EXPECT_EQ(i.Angle, c.angle);
        // Centred on the view's centre.
        EXPECT_NEAR(i.XLoc + i.Length / 2, 20, 1e-4);
        EXPECT_NEAR(i.YLoc + i.Height / 2, 10, 1e-4);
        EXPECT_EQ(i.Sequence, 1);
        EXPECT_EQ(i.Manual, 1);
    }
}

TEST_F(LayoutEditorFixture, APlainGroupPlacesEachCopyTwoInchesOnDiagonally)
{
    auto group = std::make_unique<CGroup>();
    group->Name = u"g.grp";
    auto member = std::make_unique<CGroupEntry>();
    member->Name = u"m.prt";
    member->Quantity = 3;
    group->Entries.AddTail(std::move(member));
    auto part = std::make_unique<CPart>();
    part->FileName = u"m.prt";
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, 1, 1);
    part->Outline->Outline = 1;
    group->Parts.AddTail(std::move(part));
    Nest().LoadedGroups.AddTail(std::move(group));
    CPartEntry entry;
    entry.Name = u"g.grp";
    entry.IsGroup = 1;
    // The entry finds the group by name, and the part comes from the group's own Parts, as none is
    // loaded in the nest. The member's quantity of 3 gives three instances, which are all selected
    // afterwards.
    ASSERT_TRUE(editor.AddGroupInstances(entry));
    ASSERT_EQ(editor.Selection().size(), 3u);
    for (size_t k = 1; k < 3; ++k) {
        const CPartInstance& a = *editor.Selection()[k - 1].Instance;
        const CPartInstance& b = *editor.Selection()[k].Instance;
        EXPECT_NEAR(b.XLoc - a.XLoc, 2.0, 1e-4);
        EXPECT_NEAR(b.YLoc - a.YLoc, 2.0, 1e-4);
        EXPECT_EQ(b.Angle, 0);
    }
    // The copies are of one part, so they share a single instance list.
    EXPECT_EQ(layout->InstanceLists.GetCount(), 1);
}

TEST_F(LayoutEditorFixture, AddPartPlacesAGroupsPartAloneUnderTheGroupsOrder)
{
    auto group = std::make_unique<CGroup>();
    group->Name = u"g.grp";
    group->Order = u"K";
    auto part = std::make_unique<CPart>();
    part->FileName = u"arm.prt";
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, 2, 1);
    part->Outline->Outline = 1;
    // The pointer is taken before the part moves into the group. The part itself stays at the same
    // address, so the choice remains valid for as long as the group lives.
    dialogs.choice = {part.get(), nullptr, u"K", u"7", 0};
    group->Parts.AddTail(std::move(part));
    Nest().LoadedGroups.AddTail(std::move(group));
    doc->SetModified(false);
    editor.OnAddPart();
    ASSERT_EQ(layout->CountInstances(), 1);
    const CInstanceList& list = *layout->InstanceLists.GetHead();
    EXPECT_EQ(list.Part, CString(u"arm.prt"));
    EXPECT_EQ(list.Order, CString(u"K"));
    EXPECT_EQ(list.ID, CString(u"7"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view.changes, 1);
}

TEST_F(LayoutEditorFixture, AltDragTurnsBySnapOrByPixelsAndAGrainedPartByHalfATurn)
{
    struct Case {
        double start;
        int grain;
        bool shift;
        int downPixels;
        double angle;
    };
    // With shift a turn is 30 degrees snapped down to a multiple of 30: 45 + 30 = 75 gives 60, and
    // 45 - 30 = 15 gives 0. Without shift each pixel is one degree, so 7 pixels down take 45 to
    // 52. A part with grain turns by 180 whatever the distance, 30 to 210. A result of 360 is
    // stored as 0, unlike in a group, where TurnedAngle keeps 360.
    const Case cases[] = {
        {45, 2, true, 3, 60},   {45, 2, true, -3, 0},  {45, 2, false, 7, 52},
        {45, 2, false, -5, 40}, {30, 0, true, 3, 210}, {350, 2, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " grain " << c.grain << " shift " << c.shift << " down "
                                        << c.downPixels);
        layout->InstanceLists.RemoveAll();
        Nest().LoadedParts.RemoveAll();
        AddPart(u"p.prt", 4, 2, c.grain);
        CPartInstance& i = Place(u"p.prt", 10, 10, c.start);
        const double cx = i.XLoc + i.Length / 2, cy = i.YLoc + i.Height / 2;
        CEditPoint p = Point(cx, cy);
        editor.Press(p, {});
        ASSERT_TRUE(editor.Dragging());
        // Only the device position changes. The sheet position stays on the part's centre, so the
        // angle can come from nothing but the pixels moved.
        p.DeviceY += c.downPixels;
        editor.Move(p, {false, c.shift, true, false});
        editor.Release(p);
        EXPECT_NEAR(i.Angle, c.angle, 1e-9);
        // Turned about its own centre.
        EXPECT_NEAR(i.XLoc + i.Length / 2, cx, 1e-4);
        EXPECT_NEAR(i.YLoc + i.Height / 2, cy, 1e-4);
        EXPECT_EQ(layout->UndoList.GetCount(), 1);
        // Emptied so that the next case again counts a single step.
        layout->UndoList.RemoveAll();
    }
}

TEST_F(LayoutEditorFixture, CommandRotationTurnsAGrainedPartHalfATurnAndTheOtherFifteenDegrees)
{
    AddPart(u"g.prt", 4, 2, 0);
    AddPart(u"p.prt", 4, 2, 2);
    CPartInstance& grained = Place(u"g.prt", 2, 2);
    CPartInstance& plain = Place(u"p.prt", 10, 2);
    Click(3, 3);
    // The first key flag makes the click add to the selection instead of replacing it.
    Click(11, 3, {true, false, false, false});
    ASSERT_EQ(editor.Selection().size(), 2u);
    // The grained part ignores the amount and turns by 180, so the reverse command brings it back
    // to 0 just as it does the other part.
    editor.RotateSelection(15);
    EXPECT_EQ(grained.Angle, 180);
    EXPECT_EQ(plain.Angle, 15);
    editor.RotateSelection(-15);
    EXPECT_EQ(grained.Angle, 0);
    EXPECT_EQ(plain.Angle, 0);
}

TEST_F(LayoutEditorFixture, ASpaceDragStopsWhereThePartsWereLastFree)
{
    AddPart(u"p.prt", 4, 2);
    CPartInstance& moving = Place(u"p.prt", 2, 2);
    Place(u"p.prt", 12, 2);
    // The fourth flag is Space.
    const CEditKeys space{false, false, false, true};
    editor.Press(Point(3, 3), space);
    editor.Move(Point(6, 3), space); // free: the part's right edge at 9
    EXPECT_NEAR(moving.XLoc, 5, 1e-4);
    editor.Move(Point(10, 3), space); // would reach 9 to 13 over the other at 12
    EXPECT_NEAR(moving.XLoc, 5, 1e-4);
    editor.Move(Point(7, 3), space); // from the anchor kept at 6: 6 to 10, free again
    EXPECT_NEAR(moving.XLoc, 6, 1e-4);
    editor.Release(Point(7, 3));
    // Three moves, one of them refused, still make one edit.
    EXPECT_EQ(layout->UndoList.GetCount(), 1);
    // Without Space the drag goes over the other part.
    editor.Press(Point(7, 3), {});
    editor.Move(Point(14, 3), {});
    editor.Release(Point(14, 3));
    // The drag of 7 inches takes the part from 6 to 13, where it covers 13 to 17 and overlaps the
    // other part at 12 to 16.
    EXPECT_NEAR(moving.XLoc, 13, 1e-4);
}

TEST_F(LayoutEditorFixture, ABandSelectsOnlyWhatLiesWhollyInsideOnceItSpansFivePixelsBothWays)
{
    AddPart(u"p.prt", 4, 2);
    CPartInstance& a = Place(u"p.prt", 2, 2);
    Place(u"p.prt", 20, 2);
    struct Case {
        double x0, y0, x1, y1;
        size_t selected;
    };
    // 0.4 in is 4 pixels in this view.
    const Case cases[] = {{1, 10, 1.4, 0, 0}, {1, 10, 11, 0, 1}, {3, 10, 11, 0, 0}, {1, 10, 39, 0.5, 2}};
    for (const Case& c : cases) {
        editor.ClearSelection();
        editor.Press(Point(c.x0, c.y0), {});
        editor.Move(Point(c.x1, c.y1), {});
        editor.Release(Point(c.x1, c.y1));
        EXPECT_EQ(editor.Selection().size(), c.selected) << c.x1 << " " << c.y1;
    }
    (void)a;
}

TEST_F(LayoutEditorFixture, APartInAHoleIsPickedBeforeThePartAroundIt)
{
    // The full square would be 100, so 64 stands for a ring with a hole. The outline has no inner
    // contour, which means that (7, 7) lies inside both outlines and the pick has to decide
    // between them.
    AddPart(u"ring.prt", 10, 10, 2, 64);
    AddPart(u"small.prt", 2, 2, 2, 4);
    Place(u"ring.prt", 2, 2);
    CPartInstance& inner = Place(u"small.prt", 6, 6);
    const CLayoutEditor::CSelected hit = editor.FindInstanceAt(7, 7);
    EXPECT_EQ(hit.Instance, &inner);
    EXPECT_NE(editor.FindInstanceAt(3, 3).Instance, nullptr);
    EXPECT_EQ(editor.FindInstanceAt(30, 15).Instance, nullptr);
}

TEST_F(LayoutEditorFixture, UndoKeepsThirtyStepsAndANewEditEmptiesRedo)
{
    AddPart(u"p.prt", 2, 2);
    CPartInstance* i = &Place(u"p.prt", 1, 1);
    Click(2, 2);
    // The step is a callback, so the editor gets the distance of an arrow key from outside, here
    // half an inch.
    editor.SetMoveStep([] { return 0.5; });
    for (int k = 0; k < 31; ++k)
        ASSERT_TRUE(editor.Key(Qt::Key_Right));
    EXPECT_EQ(layout->UndoList.GetCount(), CNestLayout::kMaxUndo);
    int undone = 0;
    while (editor.Undo())
        ++undone;
    // 31 moves of 0.5 took the part from 1 to 16.5. The list keeps the last 30, so undoing them
    // takes back 15 inches and stops at 1.5.
    EXPECT_EQ(undone, 30);
    // The first step went: the part stands after one move, not where it began.
    i = layout->InstanceLists.GetHead()->Instances.GetHead();
    EXPECT_NEAR(i->XLoc, 1.5, 1e-4);
    ASSERT_TRUE(editor.Redo());
    EXPECT_NEAR(layout->InstanceLists.GetHead()->Instances.GetHead()->XLoc, 2.0, 1e-4);
    // Steps must still be waiting here, or the check after the mirror would prove nothing.
    EXPECT_FALSE(layout->RedoList.IsEmpty());
    Click(2.5, 2);
    editor.MirrorParts();
    EXPECT_TRUE(layout->RedoList.IsEmpty());
}

TEST_F(LayoutEditorFixture, DeleteAndCopyChangeTheLayoutAndUndoBringsThePartBack)
{
    AddPart(u"p.prt", 4, 2);
    Place(u"p.prt", 2, 2);
    Place(u"p.prt", 10, 2);
    // Place does not add to PartArea, so only the difference means something: the deleted part
    // takes away 4 x 2 = 8.
    const double area = layout->PartArea;
    Click(3, 3);
    ASSERT_TRUE(editor.Key(Qt::Key_Delete));
    EXPECT_EQ(layout->CountInstances(), 1);
    EXPECT_NEAR(layout->PartArea, area - 8, 1e-9);
    // The deleted instance must leave the selection too, as the selection refers to instances of
    // the layout.
    EXPECT_TRUE(editor.Selection().empty());
    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(layout->CountInstances(), 2);
    Click(11, 3);
    editor.CopyParts();
    EXPECT_EQ(layout->CountInstances(), 3);
    ASSERT_EQ(editor.Selection().size(), 1u);
    const CPartInstance& copy = *editor.Selection()[0].Instance;
    EXPECT_NEAR(copy.XLoc + copy.Length / 2, 20, 1e-4);
    // The undone delete leaves two instances, so the copy takes the next free Id and the next
    // place in the sequence.
    EXPECT_EQ(copy.Id, 3);
    EXPECT_EQ(copy.Sequence, 3);
}

TEST_F(LayoutEditorFixture, TrimBetweenTwoCrossingsRemovesOnlyTheClickedSegment)
{
    auto cutoff = [&](float x0, float y0, float x1, float y1) {
        auto c = std::make_unique<CCutoff>();
        c->StartX = x0, c->StartY = y0, c->EndX = x1, c->EndY = y1;
        layout->Cutoffs.AddTail(std::move(c));
    };
    cutoff(20, 0, 20, 20); // vertical
    cutoff(0, 5, 40, 5);
    cutoff(0, 15, 40, 15);
    editor.ToggleTrim();
    ASSERT_TRUE(editor.Trimming());
    // The vertical cutoff is crossed at y = 5 and y = 15. A click at 10 removes the stretch
    // between them and splits the cutoff into 0 to 5 and 15 to 20.
    editor.Press(Point(20, 10), {});
    std::vector<std::pair<float, float>> spans;
    for (const CCutoff* c : layout->Cutoffs)
        if (c->StartX == c->EndX)
            spans.emplace_back(std::min(c->StartY, c->EndY), std::max(c->StartY, c->EndY));
    std::sort(spans.begin(), spans.end());
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], std::make_pair(0.0f, 5.0f));
    EXPECT_EQ(spans[1], std::make_pair(15.0f, 20.0f));
    EXPECT_EQ(layout->UndoList.GetCount(), 1);
    // A segment with no crossing inside goes whole; a click that hits nothing does nothing.
    editor.Press(Point(20, 18), {});
    // The click at 18 hits the piece from 15 to 20, which only touches the other cutoff at its
    // end. It goes whole, leaving the lower piece and the two horizontal cutoffs.
    EXPECT_EQ(layout->Cutoffs.GetCount(), 3);
    editor.Press(Point(30, 10), {});
    // Two trims made two steps. The click on empty sheet must not add a third.
    EXPECT_EQ(layout->UndoList.GetCount(), 2);
    EXPECT_EQ(layout->Cutoffs.GetCount(), 3);
}

TEST_F(LayoutEditorFixture, TheContextMenuLosesItsLayoutAndCutoffItemsByNestKind)
{
    AddPart(u"p.prt", 4, 2);
    struct Case {
        bool grid, cutoffs;
        std::vector<int> ids;
    };
    const std::vector<int> parts = {kIdAddPart, kIdCopyParts, kIdEditParts, kIdDeleteParts, kIdMirrorParts};
    const std::vector<int> layouts = {
        0, kIdAddLayout, kIdDeleteLayout, kIdLayoutNumber, kIdCopyLayout, kIdLayoutCopies};
    const std::vector<int> cuts = {0, -1, kIdEditCutoff, kIdDeleteCutoff, kIdDeleteCutoffSegments, kIdTrimCutoff, -1};
    const std::vector<int> tail = {0, kIdStructuredGroup};
    auto join = [](std::initializer_list<std::vector<int>> lists) {
        std::vector<int> all;
        for (const auto& p : lists)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // A grid nest loses the part and layout items, and DivideSkeleton set to 0 removes the cutoff
    // items. The structured group item stays in all four combinations. Ids are compared in order,
    // so a moved item fails as well.
    const Case cases[] = {
        {false, true, join({parts, layouts, cuts, tail})},
        {false, false, join({parts, layouts, tail})},
        {true, true, join({cuts, tail})},
        {true, false, tail},
    };
    for (const Case& c : cases) {
        Nest().GridNest = c.grid;
        Nest().NestParms->DivideSkeleton = c.cutoffs;
        std::vector<int> ids;
        for (const CEditMenuItem& item : editor.ContextMenu())
            ids.push_back(item.Id);
        EXPECT_EQ(ids, c.ids) << "grid " << c.grid << " cutoffs " << c.cutoffs;
    }
    // Nothing selected greys the part items.
    Nest().GridNest = 0;
    const auto menu = editor.ContextMenu();
    EXPECT_TRUE(menu[0].Enabled);
    EXPECT_FALSE(menu[1].Enabled);
    EXPECT_FALSE(menu[4].Enabled);
}

TEST_F(LayoutEditorFixture, CommandsAreEnabledByModeSelectionCutoffsAndGrid)
{
    AddPart(u"p.prt", 4, 2);
    Place(u"p.prt", 2, 2);
    tarnex::CCommandTable table;
    editor.AddCommands(table);
    // Each call asks the command anew, so changes to the nest, the selection or the mode show
    // without filling the table again.
    auto on = [&](int id) { return table.Find(id)->IsEnabled(); };
    Nest().NestParms->DivideSkeleton = 0;
    EXPECT_TRUE(on(kIdAddPart));
    EXPECT_FALSE(on(kIdCopyParts));
    EXPECT_FALSE(on(kIdCutoffParallelX));
    // The instance was placed directly in the layout, so there is no step to undo.
    EXPECT_FALSE(on(tarnex::kIdEditUndo));
    Click(3, 3);
    EXPECT_TRUE(on(kIdCopyParts));
    EXPECT_TRUE(on(kIdDeleteLayout));
    // A grid nest blocks deleting the layout, though the same command was enabled a moment ago.
    Nest().GridNest = 1;
    EXPECT_FALSE(on(kIdDeleteLayout));
    Nest().NestParms->DivideSkeleton = 1;
    EXPECT_TRUE(on(kIdCutoffParallelX));
    // Cutoffs are allowed now, but the layout holds none that could be edited.
    EXPECT_FALSE(on(kIdEditCutoff));
    table.Run(kIdCutoffParallelX);
    EXPECT_TRUE(table.Find(kIdCutoffParallelX)->IsChecked());
    // Running the command a second time switches placing off again.
    table.Run(kIdCutoffParallelX);
    EXPECT_FALSE(editor.Placing());
    editor.SetMode(1);
    EXPECT_FALSE(on(kIdAddPart));
    EXPECT_FALSE(on(kIdCopyParts));
}

TEST_F(LayoutEditorFixture, AClickWhilePlacingAddsACutoffOrSaysWhyNot)
{
    Nest().NestParms->DivideSkeleton = 1;
    // Direction 0 lays a cutoff parallel to X, so the y of the pointer decides where it goes: the
    // rubber line stands at 8, and so does the cutoff. Placing goes on after a success, and the
    // middle button changes the direction to 1.
    editor.StartPlacing(0);
    editor.Move(Point(10, 8), {});
    double at = 0;
    ASSERT_TRUE(editor.RubberCutoff(at));
    EXPECT_EQ(at, 8);
    editor.Press(Point(10, 8), {});
    ASSERT_EQ(layout->Cutoffs.GetCount(), 1);
    EXPECT_EQ(layout->Cutoffs.GetHead()->StartY, 8.0f);
    EXPECT_TRUE(editor.Placing());
    editor.MiddleButton();
    EXPECT_EQ(editor.PlacingDirection(), 1);
    // Off the sheet: refused, placing ends, no step left behind.
    editor.Press(Point(60, 8), {});
    EXPECT_FALSE(editor.Placing());
    EXPECT_EQ(layout->Cutoffs.GetCount(), 1);
    // The one step belongs to the cutoff that was accepted.
    EXPECT_EQ(layout->UndoList.GetCount(), 1);
    ASSERT_EQ(ShownMessages(), 1);
    EXPECT_EQ(ui.Messages()[0].Text, CString(u"Sheet cutoff wasn't on the sheet or interfered with a clamp zone."));
}

// Each edit of the layout leaves one undo step and marks the nest changed, and tells the view that
// the parts changed only when they did; a drag is one edit from its first move to the release.
TEST_F(LayoutEditorFixture, EveryEditSavesOneStepAndEndsInOneChange)
{
    AddPart(u"p.prt", 4, 2);
    // Read by the "add" case through the fake dialog.
    dialogs.choice.Part = Nest().FindPart(u"p.prt");
    struct Case {
        const char* name;
        std::function<void()> edit;
        // How often LayoutChanged is expected. Mirroring and cutoff edits mark the document
        // modified and leave a step, but do not report changed parts.
        int partChanges;
    } cases[] = {
        {"move", [&] { editor.MoveSelection(1, 0); }, 1},
        {"rotate", [&] { editor.RotateSelection(15); }, 1},
        {"mirror", [&] { editor.MirrorParts(); }, 0},
        {"copy", [&] { editor.CopyParts(); }, 1},
        {"delete", [&] { editor.DeleteParts(); }, 1},
        {"add", [&] { editor.OnAddPart(); }, 1},
        {"drag",
         [&] {
             // Two moves within one drag must still give one step and one change.
             editor.Press(Point(3, 3), {});
             editor.Move(Point(4, 3), {});
             editor.Move(Point(5, 3), {});
             editor.Release(Point(5, 3));
         },
         1},
        {"automatic cutoffs", [&] { editor.AutoCutoffs(false); }, 0},
        {"delete all cutoffs", [&] { editor.DeleteAllCutoffs(false); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with a single selected part at (2, 2). The cutoffs are not reset, so
        // the last case works on what the automatic cutoffs before it left.
        layout->InstanceLists.RemoveAll();
        layout->UndoList.RemoveAll();
        Place(u"p.prt", 2, 2);
        editor.ClearSelection();
        Click(3, 3);
        ASSERT_EQ(editor.Selection().size(), 1u);
        // Emptied once more after the click, so that only the edit under test is counted.
        layout->UndoList.RemoveAll();
        doc->SetModified(false);
        view.changes = 0;
        c.edit();
        EXPECT_EQ(layout->UndoList.GetCount(), 1);
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(view.changes, c.partChanges);
    }
    // Every layout's cutoffs at once: no step to undo, the change told all the same.
    layout->UndoList.RemoveAll();
    doc->SetModified(false);
    editor.AutoCutoffs(true);
    EXPECT_EQ(layout->UndoList.GetCount(), 0);
    EXPECT_TRUE(doc->IsModified());
}

TEST(LayoutNumber, OffersEveryLayoutAndStartsOnTheCurrentOne)
{
    struct Case {
        int current, count;
        size_t items;
        int start;
    };
    // A current number outside the range starts at 1: 7 of 5 and -1 of 4 both do. With a count of
    // 0 there is still one item, so the list is not empty.
    const Case cases[] = {{7, 5, 5, 1}, {120, 150, 150, 120}, {3, 0, 1, 1}, {-1, 4, 4, 1}};
    for (const Case& c : cases) {
        const CLayoutNumModel model(c.current, c.count);
        EXPECT_EQ(model.Items().size(), c.items) << c.current << " of " << c.count;
        EXPECT_EQ(model.Number(), c.start) << c.current << " of " << c.count;
        EXPECT_EQ(model.Items().back(), CString::Formatted(u"%i", int(c.items)));
    }
}

TEST_F(LayoutEditorFixture, ChangingTheLayoutNumberAmongOneHundredFiftyMovesOnlyOnAChange)
{
    // With the fixture's own layout in first place this makes 150.
    for (int i = 2; i <= 150; ++i) {
        auto l = std::make_unique<CNestLayout>();
        l->Sheet = u"S";
        l->Num = i;
        Nest().LayoutList.AddTail(std::move(l));
    }
    doc->SetModified(false);
    dialogs.number = 1;
    editor.ChangeLayoutNumber();
    EXPECT_EQ(dialogs.offeredCount, 150);
    EXPECT_EQ(Nest().LayoutList.GetHead(), layout) << "the same number moves nothing";
    EXPECT_FALSE(doc->IsModified());
    dialogs.number = 150;
    editor.ChangeLayoutNumber();
    EXPECT_EQ(Nest().LayoutList.GetTail(), layout);
    // The index counts from 0, so layout number 150 is index 149: the moved layout stays the
    // current one.
    EXPECT_EQ(model.CurrentIndex(), 149);
    // One call in total, so choosing the same number did not show the layout again.
    EXPECT_EQ(view.shown, 1);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace

namespace {

// Dropped files: a part of the nest in another case uses its entry, a new file joins the part
// list first, anything but parts and groups is skipped.
TEST_F(LayoutEditorFixture, DroppedPartFilesArePlacedFromTheirEntriesOrAddedFirst)
{
    AddPart(u"a.prt", 2, 1);
    auto entry = std::make_unique<CPartEntry>();
    entry->Name = u"a.prt";
    entry->ID = u"1";
    Nest().PartList.AddTail(std::move(entry));
    doc->SetModified(false);
    sheet->Grain = 0; // the sample parts have a grain
    // A.PRT matches the entry a.prt despite its case, flange.prt is new to the nest, and notes.txt
    // is neither a part nor a group. That gives two instances, and the part list grows from one
    // entry to two.
    editor.DropFiles({u"A.PRT", Part("flange.prt"), u"notes.txt"});
    EXPECT_EQ(layout->CountInstances(), 2) << (ui.Messages().empty() ? "" : ui.Messages().back().Text.ToUtf8());
    ASSERT_EQ(Nest().PartList.GetCount(), 2);
    EXPECT_TRUE(Nest().PartList.GetTail()->Name.EqualsNoCase(Part("flange.prt")));
    EXPECT_EQ(layout->InstanceLists.GetCount(), 2);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
