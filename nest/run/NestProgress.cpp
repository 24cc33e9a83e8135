// The engine's progress, nested-sheet and nested-order callbacks: the trial's layout is built
// from the engine's inquiries, the wait display is kept answering, and the engine is told to
// stop after the first nested sheet or when the user stops.
#include "config/ConfigData.h"
#include "engine/api/zorafit.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "nest/run/NestRun.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "platform/Interaction.h"

#include <cmath>

namespace tarnex::nest {

namespace {

// Positions, angles and common-edge ends that differ by less than this count as the same, so a
// repeat that differs by rounding is still recognised: 12.0004 matches 12, while 12.002 does not.
constexpr double kSameReport = 0.001;

struct SheetValues {
    char name[512] = {};
    int number = 0, rectangular = 0, partTypes = 0;
    double length = 0, width = 0, collar = 0, area = 0, partArea = 0, cutArea = 0, nestedLength = 0, nestedWidth = 0;
};

// Asks the engine for the sheet it is working on. A failed inquiry may leave some values filled
// in, so the whole set is reset and the caller sees an empty name and zeros.
SheetValues CurrentSheet()
{
    SheetValues v;
    if (NInqCurrentSheet(v.name, &v.number, &v.rectangular, &v.length, &v.width, &v.collar, &v.area, &v.partTypes,
                         &v.partArea, &v.cutArea, &v.nestedLength, &v.nestedWidth) != 1)
        v = SheetValues{};
    return v;
}

// Lets the wait display answer and turns a false result from WaitPump into CancelRequested.
// Nothing is interrupted here: NestOnProgress and the loops in NestLayouts read the flag at their
// next step and stop there.
void Pump()
{
    CRunContext& c = RunContext();
    if (c.Wait && !c.Wait->WaitPump() && c.Nest)
        c.Nest->CancelRequested = 1;
}

struct RepoLimits {
    double travelXMax = 0, travelYMax = 0, secondStartX = 0, length = 0;
    bool thirdStage = false;
};

RepoLimits Limits(const CNest& nest)
{
    RepoLimits l;
    if (const CConfigData* c = nest.Services().Config) {
        l.travelXMax = c->TravelMaxX;
        l.travelYMax = c->TravelMaxY;
        l.secondStartX = c->RepoIndexX;
        l.length = c->RepoMaxSheetLength;
    }
    return l;
}

void SetStageFromSheet(CNest& nest, const CString& sheetName, CNestLayout* layout)
{
    // Starts the stage count for a sheet: 1 when CheckSheetTravel marked its entry for
    // repositioning, 0 when it did not or when the sheet is not in the list. A null layout leaves
    // Reposition as SheetStarted set it and restarts just the stage.
    const CSheetEntry* entry = nest.FindSheetEntry(sheetName);
    if (entry && entry->NeedsReposition) {
        if (layout)
            layout->Reposition = 1;
        RepositionStage() = 1;
        const RepoLimits l = Limits(nest);
        // The area is first opened to the full repositioning length; LocalAreaAsked sets it to the
        // part that belongs to the stage when the engine asks.
        NSetCurrentSheetLocalArea(0, 0, l.length, l.travelYMax);
    } else {
        if (layout)
            layout->Reposition = 0;
        RepositionStage() = 0;
    }
}

// One placed instance into the layout; an instance reported again in the same place is kept once.
// True when it was added.
bool AddInstance(CNest& nest, CNestLayout& layout, const char* engineName, double x, double y, double angle, int mirror,
                 int id)
{
    // The engine name leads back to the run entry, whose order and ID keep the same part wanted by
    // two orders in separate lists. A name without a run entry adds nothing.
    const CString name = CString::FromUtf8(engineName);
    CPartEntry* entry = nest.FindRunEntry(name);
    if (!entry)
        return false;
    CInstanceList* list = layout.FindInstanceList(name, entry->Order, entry->ID);
    if (list) {
        // Just the newest instance of the list is compared, which catches a report repeated
        // straight after itself. Mirror is not part of the comparison.
        const CPartInstance* last = list->Instances.GetTail();
        if (last && std::fabs(last->XMatrix - x) < kSameReport && std::fabs(last->YMatrix - y) < kSameReport &&
            std::fabs(last->Angle - angle) < kSameReport)
            return false;
    } else {
        auto fresh = std::make_unique<CInstanceList>();
        fresh->Part = StripCopySuffix(name);
        // The full engine name must be kept next to the stripped one: DeductLayoutQuantities finds
        // a group's member by it, while FindPart goes by Part.
        fresh->SecondText = name;
        fresh->Order = entry->Order;
        fresh->ID = entry->ID;
        // Borrowed from the run list, so NestLayouts sets it to null before that list is emptied.
        fresh->RunEntry = entry;
        list = fresh.get();
        layout.InstanceLists.AddTail(std::move(fresh));
    }
    auto instance = std::make_unique<CPartInstance>();
    instance->Id = id;
    instance->XMatrix = x;
    instance->YMatrix = y;
    instance->Angle = angle;
    instance->Mirror = mirror;
    // IsPointOnInstance later tests points against these extents, so they are worked out before
    // the instance goes into the list. Without a part they keep their defaults.
    if (const CPart* part = nest.FindPart(list->Part))
        instance->ComputeExtents(*part);
    const CPartInstance& placed = *instance;
    list->Instances.AddTail(std::move(instance));
    if (INestRunView* view = RunContext().View)
        view->DrawNewInstance(*list, placed, DisplayColorForId(list->ID));
    return true;
}

void InstanceReported(CNest& nest, CNestLayout& layout)
{
    // Takes three inquiries, each fed by the one before: the indexes, then the engine name, then
    // the placement. A failed one drops the report, which NestOnSheetResult can make good from its
    // count. The stage restarts only when an instance was really added, so a repeated report does
    // not disturb it.
    int partIndex = 0, instanceIndex = 0, count = 0;
    char engineName[512] = {};
    double xll = 0, yll = 0, x = 0, y = 0, boxLength = 0, boxWidth = 0, angle = 0;
    int mirror = 0, id = 0;
    if (NInqLastNestedPart(&partIndex, &instanceIndex) == 1 &&
        NInqLastNestedPartType(partIndex, engineName, &count) == 1 &&
        NInqNestedInstance(partIndex, instanceIndex, &xll, &yll, &x, &y, &boxLength, &boxWidth, &angle, &mirror, &id) ==
            1 &&
        AddInstance(nest, layout, engineName, x, y, angle, mirror, id))
        SetStageFromSheet(nest, CString::FromUtf8(CurrentSheet().name), nullptr);
    Pump();
}

// An engine that reports no instance while it places them is read once its sheet is nested.
void ReadNestedInstances(CNest& nest, CNestLayout& layout, int partTypes)
{
    // Part types and their instances are numbered from 1 here, while common edges are numbered
    // from 0. A failed inquiry skips its own type or instance and the rest is still read.
    for (int t = 1; t <= partTypes; ++t) {
        char engineName[512] = {};
        int count = 0;
        if (NInqNestedPartType(t, engineName, &count) != 1)
            continue;
        for (int i = 1; i <= count; ++i) {
            double xll = 0, yll = 0, x = 0, y = 0, boxLength = 0, boxWidth = 0, angle = 0;
            int mirror = 0, id = 0;
            if (NInqNestedInstance(t, i, &xll, &yll, &x, &y, &boxLength, &boxWidth, &angle, &mirror, &id) == 1)
                AddInstance(nest, layout, engineName, x, y, angle, mirror, id);
        }
    }
}

void SheetStarted(CNest& nest, CNestLayout& layout)
{
    // What an earlier start left must not mix with this sheet. The name has to be stored before
    // the entry lookup and SetStageFromSheet below, because both go by it.
    layout.Clear();
    const SheetValues v = CurrentSheet();
    layout.Sheet = CString::FromUtf8(v.name);
    layout.RectSheet = v.rectangular;
    layout.SheetLength = v.length;
    layout.SheetWidth = v.width;
    if (INestRunView* view = RunContext().View)
        view->ShowSheet(layout.Sheet);
    const CSheetEntry* entry = nest.FindSheetEntry(layout.Sheet);
    layout.VoidArea = entry && entry->Sheet ? entry->Sheet->VoidArea : 0;
    SetStageFromSheet(nest, layout.Sheet, &layout);
    Pump();
}

void OrientationStep(const CNest& nest)
{
    // Moves a repositioned sheet on: stage 1 commits its orientation and becomes 2, and the last
    // stage returns to 1 without a commit. Stage 0, a sheet that needs no repositioning, matches
    // no branch and stays 0.
    int& stage = RepositionStage();
    if (stage == 1) {
        stage = 2;
        NCommitNestedOrientation(2, -1);
    } else if (stage == 2 && Limits(nest).thirdStage) {
        stage = 3;
        NCommitNestedOrientation(2, -1);
    } else if (stage == 2 || stage == 3) {
        stage = 1;
    }
}

void LocalAreaAsked(const CNest& nest)
{
    const RepoLimits l = Limits(nest);
    // With a travel of 120, a second start of 60 and a sheet length of 180, stage 1 passes 0 and
    // 120 as its X figures and stage 2 passes 60 and 180. Stage 0 leaves the engine's area as it
    // is.
    switch (RepositionStage()) {
    case 1:
        NSetCurrentSheetLocalArea(0, 0, l.travelXMax, l.travelYMax);
        break;
    case 2:
        NSetCurrentSheetLocalArea(l.secondStartX, 0, l.length, l.travelYMax);
        break;
    case 3:
        NSetCurrentSheetLocalArea(0, 0, l.length, l.travelYMax);
        break;
    default:
        break;
    }
}

} // namespace

// One value for the whole process, returned by reference so that the callbacks change it in place.
// 0 stands for a sheet that is not repositioned, 1 to 3 for the stage being filled.
int& RepositionStage()
{
    static int stage = 1;
    return stage;
}

// Answers 1 to go on and 0 to stop. The answer is worked out after the state was handled, so a
// stop that Pump notices during this call is returned by the same call.
int NestOnProgress(int state, const char*)
{
    CRunContext& c = RunContext();
    CNest* nest = c.Nest;
    if (!nest)
        return 0;
    CNestLayout* layout = nest->CurrentLayout;
    switch (state) {
    case 0:
        Pump();
        break;
    case 1:
        if (layout)
            InstanceReported(*nest, *layout);
        break;
    case 3:
        // A start reported after the sheet came in is ignored, because SheetStarted would clear
        // the finished layout.
        if (!nest->SheetReceived && layout)
            SheetStarted(*nest, *layout);
        break;
    case 4:
        if (layout) {
            layout->Clear();
            if (c.View)
                c.View->ShowSheet(layout->Sheet);
        }
        Pump();
        break;
    case 16:
        OrientationStep(*nest);
        break;
    case 20:
        LocalAreaAsked(*nest);
        break;
    default:
        break;
    }
    return !nest->CancelRequested && !nest->SheetReceived ? 1 : 0;
}

int NestOnSheetResult(int)
{
    CNest* nest = RunContext().Nest;
    if (!nest || !nest->CurrentLayout)
        return 1;
    CNestLayout& layout = *nest->CurrentLayout;
    double v[5] = {};
    NInqNestedParameters(&v[0], &v[1], &v[2], &v[3], &v[4]);
    if (!nest->Summary)
        nest->Summary = std::make_unique<CNestSummary>();
    // The engine's fourth and fifth figures are kept the other way round.
    nest->Summary->Totals = {float(v[0]), float(v[1]), float(v[2]), float(v[4]), float(v[3])};
    SheetValues s;
    NInqNestedSheet(s.name, &s.number, &s.rectangular, &s.length, &s.width, &s.collar, &s.area, &s.partTypes,
                    &s.partArea, &s.cutArea, &s.nestedLength, &s.nestedWidth);
    // The copies the engine stored without reporting them (or none were reported): the layout
    // is read whole from the nested sheet.
    int nested = 0;
    for (int t = 1; t <= s.partTypes; ++t) {
        char engineName[512] = {};
        int count = 0;
        if (NInqNestedPartType(t, engineName, &count) == 1)
            nested += count;
    }
    // With 8 instances reported and 12 stored by the engine, the 8 are dropped and all 12 are
    // read, which saves matching the two sets. When the engine stored no more than were reported,
    // the reported ones stay.
    if (layout.CountInstances() == 0 || nested > layout.CountInstances()) {
        layout.InstanceLists.RemoveAll();
        ReadNestedInstances(*nest, layout, s.partTypes);
    }
    // The layout joins LayoutList only if NestLayouts picks it, so the rival trials for one place
    // in the list carry the same number.
    layout.Num = nest->LayoutList.GetCount() + 1;
    layout.Copies = 1;
    // The configuration has no trim-area option yet, so the void area is never added.
    layout.SheetArea = s.area;
    layout.Sheet = CString::FromUtf8(s.name);
    layout.SheetLength = s.length;
    layout.SheetWidth = s.width;
    layout.NestedLength = s.nestedLength;
    layout.NestedWidth = s.nestedWidth;
    layout.RectSheet = s.rectangular;
    // Summed from zero, since the instance lists may just have been replaced.
    layout.PartArea = layout.CutArea = 0;
    for (const CInstanceList* list : layout.InstanceLists)
        if (const CPart* part = nest->FindPart(list->Part))
            layout.AddInstanceArea(*part, list->Instances.GetCount(), true);
    layout.SortInstanceLists();
    // From here on NestOnProgress answers 0, which ends the trial after one sheet, and
    // RunEngineOnSheet needs the flag to accept the layout.
    nest->SheetReceived = 1;
    int count = 0;
    if (NInqCommonEdgeCount(&count) == 1)
        for (int i = 0; i < count; ++i) {
            int hint1 = -1, hint2 = -1;
            double e[8] = {};
            if (NInqCommonEdge(i, &hint1, &e[0], &e[1], &e[2], &e[3], &hint2, &e[4], &e[5], &e[6], &e[7]) != 1)
                continue;
            bool known = false;
            for (const CCommonEdge* c : layout.CommonEdges) {
                // An edge counts as known when its eight coordinates agree in the order reported;
                // the same edge with its sides exchanged is a different one here.
                const double k[8] = {c->Edge1x1, c->Edge1y1, c->Edge1x2, c->Edge1y2,
                                     c->Edge2x1, c->Edge2y1, c->Edge2x2, c->Edge2y2};
                bool same = true;
                for (int j = 0; j < 8 && same; ++j)
                    same = std::fabs(k[j] - e[j]) < kSameReport;
                known = known || same;
            }
            if (known)
                continue;
            auto edge = std::make_unique<CCommonEdge>();
            edge->Edge1x1 = e[0], edge->Edge1y1 = e[1], edge->Edge1x2 = e[2], edge->Edge1y2 = e[3];
            edge->Edge2x1 = e[4], edge->Edge2y1 = e[5], edge->Edge2x2 = e[6], edge->Edge2y2 = e[7];
            // Ties each side to the instance its first end lies on, trying the engine's hint
            // first. This needs the final instances, so it comes after the lists are complete. An
            // edge with a side that lies on no instance (-1) is dropped.
            edge->Id1 = nest->FindInstanceAtPoint(layout, e[0], e[1], hint1);
            edge->Id2 = nest->FindInstanceAtPoint(layout, e[4], e[5], hint2);
            if (edge->Id1 >= 0 && edge->Id2 >= 0)
                layout.CommonEdges.AddTail(std::move(edge));
        }
    return 1;
}

int NestOnOrderResult(int, int second)
{
    if (CNest* nest = RunContext().Nest) {
        // The order result may arrive without a sheet result before it, so the summary is created
        // here too.
        if (!nest->Summary)
            nest->Summary = std::make_unique<CNestSummary>();
        nest->Summary->Count = second;
    }
    return 0;
}

} // namespace tarnex::nest
