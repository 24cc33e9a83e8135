#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "config/ConfigData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "process/library/CutProcess.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using tarnex::nest::CNestServices;
using tarnex::nest::IProcessSlotLoader;

namespace {

// Every process type has a record but type 7; each question is kept.
class RecordingSlots : public IProcessSlotLoader {
public:
    std::shared_ptr<CCutProcess> LoadProcess(int index, const CString&, const CString& label) override
    {
        asked.push_back(CString::Formatted(u"%i %s", index, label));
        return index == 7 ? nullptr : std::make_shared<CCutProcess>(config);
    }
    CConfigData config;
    std::vector<CString> asked;
};

std::unique_ptr<CPart> RectPart(const CString& name, float w, float h)
{
    auto part = std::make_unique<CPart>();
    part->FileName = name;
    part->Outline = std::make_unique<CPartFeature>();
    part->Outline->MakeRectangle(0, 0, w, h);
    part->Outline->Outline = 1;
    return part;
}

std::unique_ptr<CPartFeature> Hole(int type)
{
    auto f = std::make_unique<CPartFeature>();
    f->MakeRectangle(1, 1, 2, 2);
    f->Type = uint8_t(type);
    return f;
}

CPartInstance& Place(CInstanceList& list, int id, double x, double y, double length, double height)
{
    auto i = std::make_unique<CPartInstance>();
    i->Id = i->Sequence = id;
    i->XMatrix = i->XLoc = x;
    i->YMatrix = i->YLoc = y;
    i->Length = length;
    i->Height = height;
    CPartInstance& ref = *i;
    list.Instances.AddTail(std::move(i));
    return ref;
}

} // namespace

TEST(PartCheck, FillsEverySlotThePartCutsWithAndStopsAtTheFirstMissing)
{
    struct Case {
        int holeType;
        int elementProcess; // -1: no element with a process of its own
        bool excludedOutline;
        bool ok;
        std::vector<CString> asked;
    };
    const Case cases[] = {
        {2, -1, false, true, {u"2 Part: [a.prt]", u"0 Part: [a.prt]"}},
        {2, 3, false, true, {u"2 Part: [a.prt]", u"3 Part: [a.prt]", u"0 Part: [a.prt]"}},
        {19, 7, false, false, {u"7 Part: [a.prt]"}}, // 19 is slot 7: the hole fails first
        {2, -1, true, true, {u"2 Part: [a.prt]"}},   // an excluded outline needs no process
    };
    for (const Case& c : cases) {
        RecordingSlots processSlots;
        CNestServices services;
        services.Processes = &processSlots;
        CNest nest(services);
        std::unique_ptr<CPart> part = RectPart(u"a.prt", 4, 3);
        std::unique_ptr<CPartFeature> hole = Hole(c.holeType);
        if (c.elementProcess >= 0) {
            hole->VectorList.GetTail()->Opts |= VectorFlag::ProcessChange;
            hole->VectorList.GetTail()->Process = uint8_t(c.elementProcess);
        }
        part->Features.AddTail(std::move(hole));
        if (c.excludedOutline)
            part->Outline->Opt |= FeatureFlag::Excluded;
        EXPECT_EQ(nest.CheckPartForNesting(*part), c.ok) << c.holeType;
        EXPECT_EQ(processSlots.asked, c.asked) << c.holeType;
        // A filled slot is not asked for again.
        processSlots.asked.clear();
        if (c.ok) {
            EXPECT_TRUE(nest.CheckPartForNesting(*part));
            EXPECT_TRUE(processSlots.asked.empty());
        }
    }
}

TEST(PartCheck, ProcessPreparationCoversPartsCutoffsAndSheetJobsAndTellsOfCutoffProcesses)
{
    RecordingSlots processSlots;
    CNestServices services;
    services.Processes = &processSlots;
    CNest nest(services);
    nest.NestParms = std::make_unique<CNestParms>();
    std::unique_ptr<CPart> part = RectPart(u"a.prt", 4, 3);
    nest.LoadedParts.AddTail(std::move(part));
    auto layout = std::make_unique<CNestLayout>();
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"A.PRT";
    Place(*list, 1, 0, 0, 4, 3);
    layout->InstanceLists.AddTail(std::move(list));
    auto cut = std::make_unique<CCutoff>();
    layout->Cutoffs.AddTail(std::move(cut)); // Process -1 takes the skeleton process
    nest.LayoutList.AddTail(std::move(layout));
    nest.ProcessSlots[5] = std::make_shared<CCutProcess>(processSlots.config); // freed first

    int loaded = -1;
    EXPECT_TRUE(nest.PrepareProcessSlots(loaded));
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(nest.ProcessSlots[5], nullptr);
    EXPECT_EQ(processSlots.asked, (std::vector<CString>{u"0 Part: [a.prt]"}));

    nest.NestParms->DivideSkeleton = 1;
    nest.NestParms->SkeletonProc = 4;
    nest.NestParms->PvcEtch = 1;
    nest.NestParms->PvcProc = 7; // no record
    processSlots.asked.clear();
    EXPECT_FALSE(nest.PrepareProcessSlots(loaded));
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(processSlots.asked, (std::vector<CString>{u"0 Part: [a.prt]", u"4 Sheet Cutoffs", u"7 PVC Etching"}));
}

TEST(Summary, CountsWantedFillersAndNestedPerPartAndOrder)
{
    CNest nest;
    auto single = std::make_unique<CPartEntry>();
    single->Name = u"/p/b.prt";
    single->Order = u"A";
    single->ID = u"7";
    single->Quantity = 10;
    single->Filler = 2;
    nest.PartList.AddTail(std::move(single));
    auto again = std::make_unique<CPartEntry>();
    again->Name = u"/p/b.prt";
    again->Order = u"A";
    again->Quantity = 5;
    nest.PartList.AddTail(std::move(again));
    for (int structured : {0, 1}) {
        auto entry = std::make_unique<CPartEntry>();
        entry->Name = structured ? u"/g/s.grp" : u"/g/p.grp";
        entry->Order = structured ? u"S" : u"P";
        entry->IsGroup = 1;
        entry->Quantity = 3;
        auto group = std::make_unique<CGroup>();
        group->Name = entry->Name;
        group->Order = entry->Order;
        group->Structured = structured;
        auto member = std::make_unique<CGroupEntry>();
        member->Name = u"/p/a.prt";
        member->Quantity = 4;
        group->Entries.AddTail(std::move(member));
        nest.LoadedGroups.AddTail(std::move(group));
        nest.PartList.AddTail(std::move(entry));
    }
    for (int valid : {1, 0}) {
        auto layout = std::make_unique<CNestLayout>();
        layout->IsValid = valid;
        layout->Copies = 2;
        auto list = std::make_unique<CInstanceList>();
        list->Part = u"/P/B.prt";
        list->Order = u"a";
        for (int i = 1; i <= 3; ++i)
            Place(*list, i, 0, 0, 1, 1);
        layout->InstanceLists.AddTail(std::move(list));
        nest.LayoutList.AddTail(std::move(layout));
    }
    nest.BuildSummary();
    struct Want {
        const char16_t* name;
        const char16_t* order;
        int total, fillers, nested;
    };
    const Want want[] = {{u"/p/a.prt", u"P", 12, 0, 0}, {u"/p/a.prt", u"S", 3, 0, 0}, {u"/p/b.prt", u"A", 15, 2, 6}};
    ASSERT_EQ(nest.Summary->PartSummaries.GetCount(), 3);
    int k = 0;
    for (const CPartSummary* s : nest.Summary->PartSummaries) {
        EXPECT_EQ(s->Name, CString(want[k].name));
        EXPECT_EQ(s->Order, CString(want[k].order));
        EXPECT_EQ(s->Total, want[k].total) << k;
        EXPECT_EQ(s->Fillers, want[k].fillers) << k;
        EXPECT_EQ(s->Nested, want[k].nested) << k;
        ++k;
    }
    EXPECT_EQ(uint32_t(nest.Summary->PartSummaries.GetTail()->Color), DisplayColorForId(u"7"));
}

TEST(LayoutOverlaps, ListsOverlappingPairsByCutNumberAndMarksThem)
{
    CNest nest;
    nest.LoadedParts.AddTail(RectPart(u"r.prt", 2, 1));
    CNestLayout layout;
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"r.prt";
    CPartInstance& a = Place(*list, 1, 0, 0, 2, 1);
    CPartInstance& b = Place(*list, 2, 1.5, 0.5, 2, 1); // overlaps a
    CPartInstance& c = Place(*list, 3, 2.1, 0, 2, 1);   // boxes meet b's, outlines cross b
    CPartInstance& d = Place(*list, 4, 10, 10, 2, 1);   // alone
    layout.InstanceLists.AddTail(std::move(list));
    d.CheckMark = 1; // cleared first
    CString text;
    EXPECT_TRUE(nest.CheckLayoutOverlaps(layout, text));
    EXPECT_EQ(text, CString(u"[1:2], [2:3]"));
    EXPECT_EQ(a.CheckMark + b.CheckMark + c.CheckMark + d.CheckMark, 3);

    CNestLayout apart;
    auto lone = std::make_unique<CInstanceList>();
    lone->Part = u"r.prt";
    Place(*lone, 1, 0, 0, 2, 1);
    Place(*lone, 2, 2.5, 0, 2, 1);
    apart.InstanceLists.AddTail(std::move(lone));
    text.Empty();
    EXPECT_FALSE(nest.CheckLayoutOverlaps(apart, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(LayoutEdits, AMovedInstanceMeetsOthersTheSheetEdgeAndVoids)
{
    CNest nest;
    nest.LoadedParts.AddTail(RectPart(u"r.prt", 2, 1));
    auto sheet = std::make_unique<CSheetEntry>();
    sheet->Name = u"S";
    sheet->Length = 20;
    sheet->Width = 10;
    sheet->XMin = 1; // a margin void from x 0 to 1
    nest.SheetList.AddTail(std::move(sheet));
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    CNestLayout layout;
    layout.Sheet = u"S";
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"r.prt";
    Place(*list, 1, 5, 5, 2, 1);
    CPartInstance& moved = Place(*list, 2, 10, 5, 2, 1);
    layout.InstanceLists.AddTail(std::move(list));
    const CPart& part = *nest.LoadedParts.GetHead();
    struct Case {
        double x, y;
        bool markOther, skipMarked, overlaps;
    };
    const Case cases[] = {
        {10, 5, false, false, false}, // free
        {6, 5.5, false, false, true}, // on the other instance
        {6, 5.5, true, true, false},  // the other is marked and left out
        {6, 5.5, true, false, true},  // marked but asked for
        {19, 5, false, false, true},  // over the sheet's edge
        {0.5, 5, false, false, true}, // on the margin void
        {30, 30, false, false, true}, // off the sheet
    };
    for (const Case& c : cases) {
        moved.XMatrix = moved.XLoc = c.x;
        moved.YMatrix = moved.YLoc = c.y;
        layout.InstanceLists.GetHead()->Instances.GetHead()->RunValue = c.markOther ? 1 : 0;
        EXPECT_EQ(nest.TestInstanceMove(layout, moved, part, 0.01, c.skipMarked), c.overlaps) << c.x << " " << c.y;
    }
}

TEST(LayoutEdits, MovingACutNumberKeepsThePermutation)
{
    CNestLayout layout;
    auto list = std::make_unique<CInstanceList>();
    for (int n = 1; n <= 6; ++n)
        Place(*list, n, 0, 0, 1, 1);
    layout.InstanceLists.AddTail(std::move(list));
    auto numbers = [&] {
        std::vector<int> out;
        for (const CPartInstance* i : layout.InstanceLists.GetHead()->Instances)
            out.push_back(i->Sequence);
        return out;
    };
    layout.MoveSequence(2, 5);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 5, 2, 3, 4, 6}));
    layout.MoveSequence(5, 2);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // A repositioned layout with 3 parts in the first position renumbers the second position.
    layout.Reposition = 1;
    layout.FirstPosParts = 3;
    int k = 1;
    for (CPartInstance* i : layout.InstanceLists.GetHead()->Instances)
        i->Sequence2 = k++ > 3 ? k - 4 : -1;
    layout.MoveSequence(4, 6);
    std::vector<int> second;
    for (const CPartInstance* i : layout.InstanceLists.GetHead()->Instances)
        second.push_back(i->Sequence2);
    EXPECT_EQ(second, (std::vector<int>{-1, -1, -1, 3, 1, 2}));

    for (int n = 1; n <= 3; ++n) {
        auto c = std::make_unique<CCutoff>();
        c->Sequence = n;
        layout.Cutoffs.AddTail(std::move(c));
    }
    layout.MoveCutoffSequence(3, 1);
    std::vector<int> cuts;
    for (const CCutoff* c : layout.Cutoffs)
        cuts.push_back(c->Sequence);
    EXPECT_EQ(cuts, (std::vector<int>{2, 3, 1}));
}

TEST(LayoutEdits, SnapsToTheNearestEndPointOrContourPoint)
{
    CNest nest;
    nest.LoadedParts.AddTail(RectPart(u"r.prt", 2, 1));
    auto sheet = std::make_unique<CSheetEntry>();
    sheet->Name = u"S";
    sheet->Length = 20;
    sheet->Width = 10;
    nest.SheetList.AddTail(std::move(sheet));
    ASSERT_EQ(nest.PrepareSheets(), tarnex::kStatusSuccess);
    CNestLayout layout;
    layout.Sheet = u"S";
    auto list = std::make_unique<CInstanceList>();
    list->Part = u"r.prt";
    Place(*list, 1, 5, 5, 2, 1);
    layout.InstanceLists.AddTail(std::move(list));
    struct Case {
        int modes;
        double x, y;
        int answer;
        double px, py;
    };
    const Case cases[] = {
        {1, 7.05, 5.95, 1, 7, 6},    // the corner
        {2, 6.0, 6.05, 2, 6, 6},     // the top edge
        {3, 6.95, 6.02, 2, 6.95, 6}, // the top edge is nearer than the corner
        {1, 6.0, 6.05, 0, 0, 0},     // no end point near
        {2, 19.95, 3.0, 2, 20, 3},   // the sheet's edge
        {1, 19.95, 3.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double px = 0, py = 0;
        EXPECT_EQ(nest.FindSnapPoint(c.modes, 0.1, layout, c.x, c.y, px, py), c.answer) << c.x << " " << c.y;
        if (c.answer) {
            EXPECT_NEAR(px, c.px, 1e-5) << c.x;
            EXPECT_NEAR(py, c.py, 1e-5) << c.y;
        }
    }
}

// Equally spaced rows become grid instances; a step off by more than twice the resolution ends a
// run, a quarter turn starts a pattern of its own, and an angle just below a full turn is the
// same as 0. Every instance ends in exactly one pattern and no run is left behind.
TEST(LayoutPatterns, RowsOfEqualStepsBecomeGridInstances)
{
    CNest nest;
    nest.NestParms->Resolution = 0.039f;
    CNestLayout layout;
    auto list = std::make_unique<CInstanceList>();
    struct Placed {
        double x, y, angle;
    };
    for (const Placed& p : {Placed{10, 5, 0}, Placed{7, 5, 0}, Placed{4.05, 5, 0}, Placed{0.5, 5, 0},
                            Placed{10, 2.03, 0}, Placed{7, 2.03, 0}, Placed{4, 2.03, 359.5}, Placed{1, 2, 90}}) {
        auto i = std::make_unique<CPartInstance>();
        i->XLoc = i->XMatrix = p.x;
        i->YLoc = i->YMatrix = p.y;
        i->Angle = p.angle;
        i->Length = 2;
        i->Height = 1;
        list->Instances.AddTail(std::move(i));
    }
    CInstanceList& instances = *list;
    layout.InstanceLists.AddTail(std::move(list));
    struct Grid {
        int rows, cols;
        double firstX, firstY, rotation, horz, vert, startX, startY, endX, endY;
    };
    const std::vector<Grid> expected = {
        {2, 3, 10, 5, 0, 2.975, 2.97, 4, 2.03, 12, 6},
        {1, 1, 0.5, 5, 0, 0, 0, 0.5, 5, 2.5, 6},
        {1, 1, 1, 2, 90, 0, 0, 1, 2, 3, 3},
    };
    for (int pass = 0; pass < 2; ++pass) {
        layout.PrepareSequencing(nest);
        ASSERT_EQ(instances.GridInstances.GetCount(), int(expected.size()));
        size_t k = 0;
        for (const CGridInstance* g : instances.GridInstances) {
            const Grid& e = expected[k++];
            EXPECT_EQ(g->Rows, e.rows) << k;
            EXPECT_EQ(g->Cols, e.cols) << k;
            for (const auto& [got, want] : {std::pair{g->FirstLocX, e.firstX},
                                            {g->FirstLocY, e.firstY},
                                            {g->FirstX, e.firstX},
                                            {g->Rotation, e.rotation},
                                            {g->HorzSpace, e.horz},
                                            {g->VertSpace, e.vert},
                                            {g->StartX, e.startX},
                                            {g->StartY, e.startY},
                                            {g->EndX, e.endX},
                                            {g->EndY, e.endY},
                                            {g->Width, 2.0},
                                            {g->Height, 1.0}})
                EXPECT_NEAR(got, want, 1e-6) << k;
            EXPECT_TRUE(g->Runs.IsEmpty());
        }
        EXPECT_TRUE(instances.Runs.IsEmpty());
        for (const CPartInstance* i : instances.Instances)
            EXPECT_EQ(i->RunValue, 1);
    }
}

// Lookups by cut number and the gaps that removals close, in both positions of a repositioned
// layout; cutoffs near a point; grid cells counted through the grids in their cut order; and the
// instances whose extents lie inside another's.
TEST(LayoutCutOrder, LookupsAndGapsByCutNumber)
{
    CNestLayout layout;
    layout.Reposition = 1;
    layout.FirstPosParts = 3;
    layout.SecondPosParts = 2;
    auto list = std::make_unique<CInstanceList>();
    struct Placed {
        int first, second;
        double x, y, w, h;
    };
    for (const Placed& p : {Placed{1, -1, 0, 0, 10, 10}, Placed{2, -1, 2, 2, 1, 1}, Placed{3, -1, 9, 9, 2, 2},
                            Placed{-1, 1, 20, 0, 1, 1}, Placed{-1, 2, 22, 0, 1, 1}}) {
        auto i = std::make_unique<CPartInstance>();
        i->Sequence = p.first;
        i->Sequence2 = p.second;
        i->XLoc = p.x, i->YLoc = p.y, i->Length = p.w, i->Height = p.h;
        list->Instances.AddTail(std::move(i));
    }
    std::vector<CPartInstance*> in;
    for (CPartInstance* i : list->Instances)
        in.push_back(i);
    CInstanceList* owner = list.get();
    layout.InstanceLists.AddTail(std::move(list));

    CInstanceList* found = nullptr;
    const std::vector<std::pair<int, CPartInstance*>> byNumber = {{1, in[0]}, {3, in[2]},   {4, in[3]},
                                                                  {5, in[4]}, {6, nullptr}, {0, nullptr}};
    for (const auto& [number, want] : byNumber)
        EXPECT_EQ(layout.GetInstanceBySequence(number, &found), want) << number;
    EXPECT_EQ(found, owner);
    int sub = -1;
    EXPECT_EQ(layout.MapSequenceToPosition(*in[4], sub), 5);
    EXPECT_EQ(sub, 0);
    EXPECT_EQ(layout.MapSequenceToPosition(*in[2], sub), 3);
    layout.RemoveSequence(*in[1]);
    EXPECT_EQ(in[2]->Sequence, 2);
    EXPECT_EQ(layout.FirstPosParts, 2);
    EXPECT_EQ(layout.GetInstanceBySequence(3), in[3]);
    layout.RemoveSequence(*in[3]);
    EXPECT_EQ(in[4]->Sequence2, 1);
    EXPECT_EQ(layout.SecondPosParts, 1);

    CNest nest;
    layout.BuildContainmentInfo(nest);
    ASSERT_EQ(in[0]->InfoList.GetCount(), 1) << "the instance reaching past the edge is not inside";
    EXPECT_EQ(in[0]->InfoList.GetHead()->Instance, in[1]);
    EXPECT_TRUE(in[1]->InfoList.IsEmpty());

    for (int n = 1; n <= 3; ++n) {
        auto c = std::make_unique<CCutoff>();
        c->StartX = float(10 * n);
        c->EndX = float(10 * n);
        c->EndY = 10;
        c->Sequence = n;
        layout.Cutoffs.AddTail(std::move(c));
    }
    std::vector<CCutoff*> cuts;
    for (CCutoff* c : layout.Cutoffs)
        cuts.push_back(c);
    EXPECT_EQ(layout.FindCutoffBySequence(2), cuts[1]);
    EXPECT_EQ(layout.FindCutoffNear(20.05, 5, 0.1), cuts[1]);
    EXPECT_EQ(layout.FindCutoffNear(20.2, 5, 0.1), nullptr);
    EXPECT_EQ(layout.FindCutoffNear(30, 10.5, 0.6), cuts[2]) << "beyond its end, from the end point";
    layout.RemoveCutoffSequence(1, false);
    EXPECT_EQ(cuts[1]->Sequence, 1);
    EXPECT_EQ(cuts[2]->Sequence, 2);

    auto grid = [](int sequence, int rows, int cols) {
        auto g = std::make_unique<CGridInstance>();
        g->Sequence = sequence;
        g->Rows = rows;
        g->Cols = cols;
        g->FirstX = g->FirstLocX = 10;
        g->FirstY = g->FirstLocY = 5;
        g->HorzSpace = 3;
        g->VertSpace = 2;
        g->Width = 2;
        g->Height = 1;
        return g;
    };
    layout.GridNest = 1;
    owner->GridInstances.AddTail(grid(2, 2, 3));
    owner->GridInstances.AddTail(grid(1, 1, 1));
    const CPartInstance* cell = layout.GetGridSequenceInstance(6);
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->XLoc, 7);
    EXPECT_DOUBLE_EQ(cell->YLoc, 3);
    EXPECT_DOUBLE_EQ(cell->Length, 2);
    EXPECT_EQ(cell->UsedInRun, 1);
    cell = layout.GetGridSequenceInstance(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_DOUBLE_EQ(cell->XLoc, 10);
    EXPECT_EQ(layout.GetGridSequenceInstance(8), nullptr);
    layout.MoveGridRunSequence(2, 1);
    EXPECT_EQ(owner->GridInstances.GetHead()->Sequence, 1);
}

namespace {

// Derived groups given as the sets of instance ids that belong together.
class FakeGroups : public CCommonLineGroups {
public:
    explicit FakeGroups(std::vector<std::vector<int>> groups) : groups_(std::move(groups)) {}
    const void* GroupOf(const CPartInstance& instance, int& members) const override
    {
        for (const auto& g : groups_)
            if (std::find(g.begin(), g.end(), instance.Id) != g.end()) {
                members = int(g.size());
                return &g;
            }
        members = 0;
        return nullptr;
    }

private:
    std::vector<std::vector<int>> groups_;
};

// A layout of `count` instances with ids 1 to count, cut in that order, and the groups given.
std::unique_ptr<CNestLayout> GroupedLayout(int count, std::vector<std::vector<int>> groups)
{
    auto layout = std::make_unique<CNestLayout>();
    auto list = std::make_unique<CInstanceList>();
    for (int n = 1; n <= count; ++n)
        Place(*list, n, 0, 0, 1, 1);
    layout->InstanceLists.AddTail(std::move(list));
    layout->CommonLineGroups = std::make_unique<FakeGroups>(std::move(groups));
    return layout;
}

// The ids in cut order.
std::vector<int> IdsInCutOrder(const CNestLayout& layout)
{
    std::vector<int> ids;
    for (int n = 1; n <= layout.CountInstances(); ++n)
        if (const CPartInstance* i = layout.GetInstanceBySequence(n))
            ids.push_back(i->Id);
    return ids;
}

} // namespace

// A group moves as one block and keeps its members' order; a block that would land inside
// another group goes to that group's edge; an instance in no group moves alone.
TEST(LayoutCutOrder, GroupsMoveAsOneBlock)
{
    struct Case {
        int from, to;
        std::vector<int> ids;
    } cases[] = {
        {3, 1, {3, 4, 5, 1, 2, 6, 7, 8}}, // up, from its first member
        {4, 1, {3, 4, 5, 1, 2, 6, 7, 8}}, // up, from a later member
        {3, 4, {1, 2, 6, 3, 4, 5, 7, 8}}, // down by one
        {3, 8, {1, 2, 6, 7, 8, 3, 4, 5}}, // down past the end stops at the end
        {1, 4, {2, 3, 4, 5, 1, 6, 7, 8}}, // a single into the group goes after it
        {6, 4, {1, 2, 6, 3, 4, 5, 7, 8}}, // and from below, before it
        {7, 2, {1, 7, 8, 2, 3, 4, 5, 6}}, // the second group ahead of a single
        {7, 4, {1, 2, 7, 8, 3, 4, 5, 6}}, // and not into the first group
        {3, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        auto layout = GroupedLayout(8, {{3, 4, 5}, {7, 8}});
        layout->MoveGroupSequence(c.from, c.to);
        EXPECT_EQ(IdsInCutOrder(*layout), c.ids) << c.from << " to " << c.to;
    }
}

// Singles go ahead of the groups, each keeping its order; in a repositioned layout within each
// sheet position.
TEST(LayoutCutOrder, SinglesGoAheadOfTheGroups)
{
    struct Case {
        int count;
        std::vector<std::vector<int>> groups;
        std::vector<int> ids;
    } cases[] = {
        {6, {{2, 3}, {5}}, {1, 4, 6, 2, 3, 5}},
        {5, {{1, 2}, {4, 5}}, {3, 1, 2, 4, 5}},
        {4, {{1, 2, 3, 4}}, {1, 2, 3, 4}},
        {3, {}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        auto layout = GroupedLayout(c.count, c.groups);
        layout->CompactGroupSequences();
        EXPECT_EQ(IdsInCutOrder(*layout), c.ids) << c.count;
    }
    // 1 to 3 in the first position, 4 to 6 in the second.
    auto layout = GroupedLayout(6, {{1, 2}, {4, 5}});
    layout->Reposition = 1;
    layout->FirstPosParts = layout->SecondPosParts = 3;
    int n = 0;
    for (CPartInstance* i : layout->InstanceLists.GetHead()->Instances) {
        ++n;
        i->Sequence = n <= 3 ? n : -1;
        i->Sequence2 = n <= 3 ? -1 : n - 3;
    }
    layout->CompactGroupSequences();
    EXPECT_EQ(IdsInCutOrder(*layout), (std::vector<int>{3, 1, 2, 6, 4, 5}));
}

// An instance moved on a repositioned layout is numbered for the sheet position it fits in, and
// the numbers of each position stay 1 to its count. The travel is 0 to 50, the index distance 30.
TEST(LayoutCutOrder, AMovedInstanceIsNumberedForItsPosition)
{
    struct Case {
        int beginAtIndex;
        bool first, second; // the numbers the moved instance has before the move
        double x;           // its new XLoc; it is 10 long
        int wantFirst, wantSecond;
    } cases[] = {
        {0, true, true, 5, 1, -1},   // inside the first position only: keeps its first number
        {0, true, true, 60, -1, 1},  // inside the second only: keeps its second
        {0, true, true, 35, 1, -1},  // inside both: the first wins
        {0, true, true, -5, 1, 1},   // in neither wholly: keeps both
        {0, false, true, 5, 2, -1},  // from the second into the first: a first number instead
        {0, false, true, -5, 2, 1},  // in neither wholly: a first number besides
        {0, false, true, 60, -1, 1}, // still in the second: unchanged
        {0, true, false, 60, -1, 2}, // from the first into the second: a second number instead
        {0, true, false, -5, 1, 2},  // in neither wholly: a second number besides
        {0, true, false, 5, 1, -1},  // still in the first: unchanged
        {1, true, false, 5, -1, 2},  // beginning at the index, 0 to 50 is the second position
        {1, true, false, 60, 1, -1}, // and 30 to 80 the first
    };
    CConfigData config;
    config.TravelMinX = 0;
    config.TravelMaxX = 50;
    for (const Case& c : cases) {
        CNestLayout layout;
        layout.Reposition = 1;
        layout.BeginAtIndex = c.beginAtIndex;
        layout.IndexDistance = 30;
        auto list = std::make_unique<CInstanceList>();
        // One other instance in each position, numbered after the moved one's numbers.
        CPartInstance& inFirst = Place(*list, 1, 5, 0, 10, 1);
        inFirst.Sequence = c.first ? 2 : 1;
        CPartInstance& inSecond = Place(*list, 2, 60, 0, 10, 1);
        inSecond.Sequence = -1;
        inSecond.Sequence2 = c.second ? 2 : 1;
        CPartInstance& moved = Place(*list, 3, c.x, 0, 10, 1);
        moved.Sequence = c.first ? 1 : -1;
        moved.Sequence2 = c.second ? 1 : -1;
        layout.InstanceLists.AddTail(std::move(list));
        layout.FirstPosParts = c.first ? 2 : 1;
        layout.SecondPosParts = c.second ? 2 : 1;
        layout.MoveInstanceToEdge(config, moved);
        const std::string at = std::to_string(c.beginAtIndex) + " " + std::to_string(c.x);
        EXPECT_EQ(moved.Sequence, c.wantFirst) << at;
        EXPECT_EQ(moved.Sequence2, c.wantSecond) << at;
        for (const bool second : {false, true}) {
            std::vector<int> numbers;
            for (const CPartInstance* i : {&inFirst, &inSecond, &moved})
                if (const int n = second ? i->Sequence2 : i->Sequence; n > 0)
                    numbers.push_back(n);
            std::sort(numbers.begin(), numbers.end());
            std::vector<int> want(size_t(second ? layout.SecondPosParts : layout.FirstPosParts));
            std::iota(want.begin(), want.end(), 1);
            EXPECT_EQ(numbers, want) << at << (second ? " second" : " first");
        }
    }
}

// The lookups of grid runs and lists, and the extents of the parts grown from the travel
// reversed, which an empty layout answers as they stand.
TEST(LayoutCutOrder, RunsListsAndExtents)
{
    CConfigData config;
    config.TravelMinX = -1;
    config.TravelMaxX = 100;
    config.TravelMinY = -2;
    config.TravelMaxY = 50;
    CNestLayout layout;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    layout.GetPartExtents(config, minX, maxX, minY, maxY);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}), std::vector<double>({100, -1, 50, -2}));

    auto a = std::make_unique<CInstanceList>(), b = std::make_unique<CInstanceList>();
    Place(*a, 1, 2, 3, 4, 5);
    Place(*b, 2, 10, 1, 1, 1);
    for (int n : {2, 1}) {
        auto g = std::make_unique<CGridInstance>();
        g->Sequence = n;
        b->GridInstances.AddTail(std::move(g));
    }
    CInstanceList *first = a.get(), *second = b.get();
    layout.InstanceLists.AddTail(std::move(a));
    layout.InstanceLists.AddTail(std::move(b));
    layout.GetPartExtents(config, minX, maxX, minY, maxY);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}), std::vector<double>({2, 11, 1, 8}));

    EXPECT_EQ(layout.GetInstanceListIndex(*first), 1);
    EXPECT_EQ(layout.GetInstanceListIndex(*second), 2);
    const CInstanceList stranger;
    EXPECT_EQ(layout.GetInstanceListIndex(stranger), 0);
    CInstanceList* owner = nullptr;
    EXPECT_EQ(layout.FindRunByNumber(1, &owner), second->GridInstances.GetTail());
    EXPECT_EQ(owner, second);
    EXPECT_EQ(layout.FindRunByNumber(3), nullptr);
}
