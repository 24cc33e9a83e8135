// The cut order of a layout: the run and grid patterns that the cut sequencer's grid branch cuts as
// repeated macros, the lookups by cut number and the gaps removals leave.
#include "config/ConfigData.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "part/Part.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Angles within a degree of each other, across the full turn.
bool SameAngle(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)) <= 1.0; }

// Twice the cell resolution: the tolerance of every position and step of a pattern.
double PatternTolerance(const CNest& nest) { return 2.0 * (nest.NestParms ? nest.NestParms->Resolution : 0.039); }

// The group of the instance cut as `number`, null for one in no group or no instance.
const void* GroupAt(const CNestLayout& layout, int number, int& members)
{
    // Zeroed first, so a caller reads 0 members when the number has no instance or the layout has
    // no common-line groups.
    members = 0;
    const CPartInstance* i = layout.GetInstanceBySequence(number);
    return i && layout.CommonLineGroups ? layout.CommonLineGroups->GroupOf(*i, members) : nullptr;
}

// Runs are filled from right to left, so the step between the first two instances is zero or
// positive. A run of one gives 0, which lets two single-instance runs compare as equal when rows
// are joined into a grid.
double RunStep(const CRunInstance& run)
{
    return run.Instances.size() > 1 ? run.Instances[0]->XLoc - run.Instances[1]->XLoc : 0.0;
}

} // namespace

// Works in two stages: instances are joined into horizontal runs, then matching runs are stacked
// into grids. The runs are only scaffolding and are dropped at the end; what stays is the figures
// ComputeFromRuns stored in each grid.
void CNestLayout::PrepareSequencing(const CNest& nest)
{
    // Must come first: BuildRunInstances skips an instance whose RunValue is set, and the marks of
    // an earlier pass are still there because nothing resets them afterwards.
    ClearGridFlags();
    if (BuildRunInstances(nest))
        BuildGridInstances(nest);
    // Runs hold plain pointers to instances, so they are let go here rather than kept while the
    // layout may still change.
    ClearRunInstances();
}

void CNestLayout::ClearGridFlags()
{
    for (CInstanceList* list : InstanceLists) {
        for (CPartInstance* i : list->Instances)
            i->RunValue = 0;
        list->Runs.RemoveAll();
        list->GridInstances.RemoveAll();
    }
}

// Puts each instance into exactly one run, a lone one into a run of its own. The result is false
// only when the layout has no instances at all.
bool CNestLayout::BuildRunInstances(const CNest& nest)
{
    const double tolerance = PatternTolerance(nest);
    bool built = false;
    for (CInstanceList* list : InstanceLists) {
        std::vector<CPartInstance*> byX;
        for (CPartInstance* i : list->Instances)
            byX.push_back(i);
        // Sorted from right to left, so the first unclaimed instance is the right end of its run
        // and the steps measured below are not negative.
        std::stable_sort(byX.begin(), byX.end(),
                         [](const CPartInstance* a, const CPartInstance* b) { return a->XLoc > b->XLoc; });
        for (size_t k = 0; k < byX.size(); ++k) {
            CPartInstance* first = byX[k];
            if (first->RunValue)
                continue;
            auto run = std::make_unique<CRunInstance>();
            run->Position = first->YLoc;
            run->Instances.push_back(first);
            first->RunValue = 1;
            double step = 0;
            for (size_t j = k + 1; j < byX.size(); ++j) {
                CPartInstance* next = byX[j];
                // Instances of other rows, angles or mirroring are passed over without ending the
                // run, since the X order mixes all rows. Y is compared with the run's first
                // instance, not its neighbour, so small offsets can't add up along a row.
                if (next->RunValue || next->Mirror != first->Mirror || !SameAngle(next->Angle, first->Angle) ||
                    std::fabs(next->YLoc - first->YLoc) > tolerance)
                    continue;
                const double d = run->Instances.back()->XLoc - next->XLoc;
                // The first pair sets the step and a later one that differs ends the run. With X
                // at 30, 20, 10 and 5 and a small tolerance, the steps are 10, 10 and 5: the run
                // takes 30, 20 and 10, and the instance at 5 stays unclaimed and starts its own
                // run.
                if (run->Instances.size() == 1)
                    step = d;
                else if (std::fabs(d - step) > tolerance)
                    break;
                run->Instances.push_back(next);
                next->RunValue = 1;
            }
            list->Runs.AddTail(std::move(run));
            built = true;
        }
    }
    return built;
}

// Uses up the runs of each list: they move into a local vector and from there into grids, so the
// list's Runs is empty afterwards. A null entry in the vector marks a run that already belongs to
// a grid.
void CNestLayout::BuildGridInstances(const CNest& nest)
{
    const double tolerance = PatternTolerance(nest);
    for (CInstanceList* list : InstanceLists) {
        std::vector<std::unique_ptr<CRunInstance>> runs;
        while (!list->Runs.IsEmpty())
            runs.push_back(list->Runs.RemoveHead());
        // Sorted from top to bottom, so the first run of a grid is its top row and ComputeFromRuns
        // can take the head and tail of Runs as top and bottom.
        std::stable_sort(runs.begin(), runs.end(),
                         [](const auto& a, const auto& b) { return a->Position > b->Position; });
        for (size_t k = 0; k < runs.size(); ++k) {
            if (!runs[k])
                continue;
            const CRunInstance& head = *runs[k];
            const CPartInstance& lead = *head.Instances.front();
            auto grid = std::make_unique<CGridInstance>();
            double last = head.Position, step = 0;
            int rows = 1;
            // Only ownership moves to the grid; the run itself stays where it is in memory, so the
            // references head and lead remain valid for the comparisons below.
            grid->Runs.AddTail(std::move(runs[k]));
            for (size_t j = k + 1; j < runs.size(); ++j) {
                if (!runs[j])
                    continue;
                const CRunInstance& run = *runs[j];
                const CPartInstance& first = *run.Instances.front();
                // A row joins only if it repeats the head row: same count, mirroring and angle,
                // same right end and same step. A run that differs is skipped and left for a later
                // grid.
                if (run.Instances.size() != head.Instances.size() || first.Mirror != lead.Mirror ||
                    !SameAngle(first.Angle, lead.Angle) || std::fabs(first.XLoc - lead.XLoc) > tolerance ||
                    std::fabs(RunStep(run) - RunStep(head)) > tolerance)
                    continue;
                const double d = last - run.Position;
                // The same rule as for steps within a run, applied to Y. Rows at 24, 16, 8 and 2
                // give steps of 8, 8 and 6, so with a small tolerance the grid gets three rows and
                // the run at 2 begins the next grid.
                if (rows == 1)
                    step = d;
                else if (std::fabs(d - step) > tolerance)
                    break;
                last = run.Position;
                ++rows;
                grid->Runs.AddTail(std::move(runs[j]));
            }
            grid->ComputeFromRuns();
            list->GridInstances.AddTail(std::move(grid));
        }
    }
}

// Has to run while Runs is still filled, as ClearRunInstances empties it later. The reference cell
// is the right end of the top row, so other cells are reached by subtracting the spacings.
void CGridInstance::ComputeFromRuns()
{
    const CRunInstance* top = Runs.GetHead();
    const CRunInstance* bottom = Runs.GetTail();
    if (!top || top->Instances.empty())
        return;
    const CPartInstance& first = *top->Instances.front();
    Rows = Runs.GetCount();
    Cols = int(top->Instances.size());
    FirstX = first.XMatrix;
    FirstY = first.YMatrix;
    FirstLocX = first.XLoc;
    FirstLocY = first.YLoc;
    Rotation = first.Angle;
    Mirror = first.Mirror;
    Width = first.Length;
    Height = first.Height;
    // The spacing is the distance between the same point of neighbouring cells, not the gap
    // between parts, and is averaged over the row. X at 30, 20.1 and 10 gives (30 - 10) / 2 = 10.
    // A single column or row gets 0, which also avoids dividing by zero.
    HorzSpace = Cols > 1 ? (first.XLoc - top->Instances.back()->XLoc) / (Cols - 1) : 0.0;
    VertSpace = Rows > 1 ? (top->Position - bottom->Position) / (Rows - 1) : 0.0;
    // Starts inside out, so the first instance replaces all four limits.
    StartX = StartY = 1e300;
    EndX = EndY = -1e300;
    for (const CRunInstance* run : Runs)
        for (const CPartInstance* i : run->Instances) {
            StartX = std::min(StartX, i->XLoc);
            StartY = std::min(StartY, i->YLoc);
            EndX = std::max(EndX, i->XLoc + i->Length);
            EndY = std::max(EndY, i->YLoc + i->Height);
        }
}

void CNestLayout::ClearRunInstances()
{
    for (CInstanceList* list : InstanceLists) {
        list->Runs.RemoveAll();
        for (CGridInstance* g : list->GridInstances)
            g->Runs.RemoveAll();
    }
}

// Closes the gap in both numberings: with 3 removed from 1 to 5, 4 becomes 3 and 5 becomes 4. The
// removed instance keeps its own number, so it would share it with its successor if it stayed in a
// list. A negative number means it is not cut in that position, and that order is left alone.
void CNestLayout::RemoveSequence(const CPartInstance& removed)
{
    const int first = removed.Sequence, second = Reposition ? removed.Sequence2 : -1;
    for (CInstanceList* list : InstanceLists)
        for (CPartInstance* i : list->Instances) {
            if (first >= 0 && i->Sequence > first)
                --i->Sequence;
            if (second >= 0 && i->Sequence2 > second)
                --i->Sequence2;
        }
    if (Reposition) {
        if (first >= 0 && FirstPosParts > 0)
            --FirstPosParts;
        if (second >= 0 && SecondPosParts > 0)
            --SecondPosParts;
    }
}

// Renumbers one position's order only; FirstPosCutoffs and SecondPosCutoffs are not changed here.
void CNestLayout::RemoveCutoffSequence(int number, bool second)
{
    for (CCutoff* c : Cutoffs) {
        int32_t& n = second ? c->SecondSeq : c->Sequence;
        if (n > number)
            --n;
    }
}

// On a repositioned layout the numbers run on from the first position into the second. With
// FirstPosParts at 10, number 13 is looked up as Sequence2 equal to 3. The list is set only when
// an instance is found.
CPartInstance* CNestLayout::GetInstanceBySequence(int number, CInstanceList** list) const
{
    const bool second = Reposition && number > FirstPosParts;
    const int wanted = second ? number - FirstPosParts : number;
    for (CInstanceList* l : InstanceLists)
        for (CPartInstance* i : l->Instances)
            if ((second ? i->Sequence2 : i->Sequence) == wanted) {
                if (list)
                    *list = l;
                return i;
            }
    return nullptr;
}

// Numbers single cells across the grids in their Sequence order, right to left within a row and
// then down. The result points to one shared record that the next call overwrites, so copy what
// must last; it is not an instance of any list.
const CPartInstance* CNestLayout::GetGridSequenceInstance(int number, CInstanceList** list) const
{
    std::vector<std::pair<CGridInstance*, CInstanceList*>> grids;
    for (CInstanceList* l : InstanceLists)
        for (CGridInstance* g : l->GridInstances)
            grids.emplace_back(g, l);
    std::stable_sort(grids.begin(), grids.end(),
                     [](const auto& a, const auto& b) { return a.first->Sequence < b.first->Sequence; });
    int offset = number - 1;
    for (const auto& [g, l] : grids) {
        const int cells = std::max(0, g->Rows) * std::max(0, g->Cols);
        // Skips whole grids. With grids of 2 by 3 and 2 by 2, number 8 starts at offset 7, leaves
        // 1 after the first grid's 6 cells, and lands in column 1, row 0 of the second. Grids
        // without cells are passed over too.
        if (offset >= cells) {
            offset -= cells;
            continue;
        }
        // Catches numbers below 1. It stands before the division because a grid without columns
        // can get this far when the offset is negative.
        if (offset < 0)
            return nullptr;
        const int column = offset % g->Cols, row = offset / g->Cols;
        if (!GridRecord)
            GridRecord = std::make_unique<CPartInstance>();
        CPartInstance& r = *GridRecord;
        r.XMatrix = g->FirstX - column * g->HorzSpace;
        r.YMatrix = g->FirstY - row * g->VertSpace;
        r.XLoc = g->FirstLocX - column * g->HorzSpace;
        r.YLoc = g->FirstLocY - row * g->VertSpace;
        r.Angle = g->Rotation;
        r.Length = g->Width;
        r.Height = g->Height;
        r.UsedInRun = 1;
        r.Mirror = g->Mirror;
        if (list)
            *list = l;
        return &r;
    }
    return nullptr;
}

// The reverse of GetInstanceBySequence. An instance cut in both positions gives its first-position
// number.
int CNestLayout::MapSequenceToPosition(const CPartInstance& instance, int& sub) const
{
    sub = 0;
    return Reposition && instance.Sequence < 0 ? FirstPosParts + instance.Sequence2 : instance.Sequence;
}

// Uses the same running-on numbering as the parts, but here the second position counts only when
// it has cutoffs.
CCutoff* CNestLayout::FindCutoffBySequence(int number) const
{
    const bool second = number > FirstPosCutoffs && SecondPosCutoffs > 0;
    const int wanted = second ? number - FirstPosCutoffs : number;
    for (CCutoff* c : Cutoffs)
        if ((second ? c->SecondSeq : c->Sequence) == wanted)
            return c;
    return nullptr;
}

// Returns the first cutoff in list order that is closer than the distance, not the closest one.
CCutoff* CNestLayout::FindCutoffNear(double x, double y, double distance) const
{
    for (CCutoff* c : Cutoffs) {
        const double dx = double(c->EndX) - c->StartX, dy = double(c->EndY) - c->StartY;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((x - c->StartX) * dx + (y - c->StartY) * dy) / length2 : 0.0;
        // Keeps the nearest point on the line itself. For a cutoff from (0, 0) to (10, 0) and the
        // point (12, 1), t is cut from 1.2 to 1, and the squared distance is 4 + 1 = 5. A cutoff
        // of no length is measured from its start.
        t = std::clamp(t, 0.0, 1.0);
        const double ex = c->StartX + t * dx - x, ey = c->StartY + t * dy - y;
        if (ex * ex + ey * ey < distance * distance)
            return c;
    }
    return nullptr;
}

// Compares enclosing rectangles only, not contours. Touching edges count as inside, so two
// instances with equal rectangles list each other. The entries point at instances, so rebuild them
// after instances are removed.
void CNestLayout::BuildContainmentInfo(const CNest& nest)
{
    for (CInstanceList* outerList : InstanceLists)
        for (CPartInstance* outer : outerList->Instances) {
            outer->InfoList.RemoveAll();
            for (const CInstanceList* innerList : InstanceLists) {
                const CPart* part = nest.FindPart(innerList->Part);
                for (const CPartInstance* inner : innerList->Instances) {
                    if (inner == outer || inner->XLoc < outer->XLoc || inner->YLoc < outer->YLoc ||
                        inner->XLoc + inner->Length > outer->XLoc + outer->Length ||
                        inner->YLoc + inner->Height > outer->YLoc + outer->Height)
                        continue;
                    auto info = std::make_unique<CPartInstInfo>();
                    info->Part = part;
                    info->List = innerList;
                    info->Instance = inner;
                    outer->InfoList.AddTail(std::move(info));
                }
            }
        }
}

// --- derived common-line groups in the cut order ---------------------------------------------

namespace {

// The cut numbers of the sheet position `number` lies in: [first, last].
void PositionRange(const CNestLayout& layout, int number, int& first, int& last)
{
    if (layout.Reposition && number > layout.FirstPosParts) {
        first = layout.FirstPosParts + 1;
        last = layout.FirstPosParts + layout.SecondPosParts;
    } else {
        first = 1;
        last = layout.Reposition ? layout.FirstPosParts : layout.CountInstances();
    }
}

// The numbers [start, end] of the block of consecutive members of the group at `number` (the
// number alone when it is in no group).
void BlockAt(const CNestLayout& layout, int number, int first, int last, int& start, int& end)
{
    start = end = number;
    int members = 0, other = 0;
    const void* group = GroupAt(layout, number, members);
    if (!group)
        return;
    // Stops at the limits of the sheet position, so a block can't reach into the other one.
    // Members elsewhere in the order are not part of it.
    while (start > first && GroupAt(layout, start - 1, other) == group)
        --start;
    while (end < last && GroupAt(layout, end + 1, other) == group)
        ++end;
}

} // namespace

void CNestLayout::MoveGroupSequence(int from, int to)
{
    int first = 0, last = 0;
    PositionRange(*this, from, first, last);
    // Also guarantees that the block fits between first and last, which the clamp below needs for
    // its limits to be in order.
    if (from < first || from > last)
        return;
    int start = 0, end = 0;
    BlockAt(*this, from, first, last, start, end);
    const int count = end - start + 1;
    to = std::clamp(to, first, last - count + 1);
    if (to < start) {
        // Goes in front of the whole group found at the target instead of splitting it. Moving
        // block 5 to 6 to number 2 moves 5 to 2, then 6 to 3; the second member is still at 6
        // because the first move shifted only lower numbers.
        int groupStart = 0, groupEnd = 0;
        BlockAt(*this, to, first, last, groupStart, groupEnd);
        to = groupStart;
        for (int k = 0; k < count; ++k)
            MoveSequence(start + k, to + k);
    } else if (to > start) {
        int groupStart = 0, groupEnd = 0;
        // The target is where the block's last member would land, extended to the end of the group
        // there. For block 2 to 3 and target 4 that is number 5; if 5 and 6 form a group, the
        // block goes behind 6.
        BlockAt(*this, to + count - 1, first, last, groupStart, groupEnd);
        const int lastNumber = groupEnd;
        // The block's head goes to the end each time, so the members keep their order.
        for (int k = 0; k < count; ++k)
            MoveSequence(start, lastNumber);
    }
}

// Brings ungrouped parts ahead of the groups, separately for each sheet position. A group at 1 to
// 3 followed by a single at 4 becomes the single at 1 and the group at 2 to 4.
void CNestLayout::CompactGroupSequences()
{
    for (const int position : {1, FirstPosParts + 1}) {
        int first = 0, last = 0;
        PositionRange(*this, position, first, last);
        for (int b = first; b <= last;) {
            int members = 0;
            if (!GroupAt(*this, b, members) || members < 1) {
                ++b;
                continue;
            }
            int single = 0;
            for (int k = b + members; k <= last && !single; ++k) {
                int other = 0;
                // GroupAt gives null both for an ungrouped instance and for a number nobody has,
                // so the instance is checked as well.
                if (GetInstanceBySequence(k) && !GroupAt(*this, k, other))
                    single = k;
            }
            if (single) {
                MoveSequence(single, b);
                // The group now starts one number later and is looked at again, until no single is
                // left behind it.
                ++b;
            } else {
                b += members;
            }
        }
        if (!Reposition)
            break;
    }
}

// --- repositioned layouts -------------------------------------------------------------------

void CNestLayout::MoveInstanceToEdge(const CConfigData& config, CPartInstance& instance)
{
    // Both windows are in sheet coordinates. With travel from 0 to 60 and an index distance of 40
    // they are 0 to 60 and 40 to 100, so a part at 30 to 70 fits neither alone and is cut in both
    // positions.
    const double lo = config.TravelMinX, hi = config.TravelMaxX;
    double firstLo = lo, firstHi = hi, secondLo = lo + IndexDistance, secondHi = hi + IndexDistance;
    if (BeginAtIndex) {
        std::swap(firstLo, secondLo);
        std::swap(firstHi, secondHi);
    }
    const double x0 = instance.XLoc, x1 = instance.XLoc + instance.Length;
    const bool inFirst = x0 >= firstLo && x1 <= firstHi;
    const bool inSecond = x0 >= secondLo && x1 <= secondHi;
    // Takes the instance out of one position's order and closes the gap it leaves.
    auto drop = [&](bool second) {
        int32_t& own = second ? instance.Sequence2 : instance.Sequence;
        const int removed = own;
        own = -1;
        for (CInstanceList* list : InstanceLists)
            for (CPartInstance* i : list->Instances) {
                int32_t& n = second ? i->Sequence2 : i->Sequence;
                if (n > removed)
                    --n;
            }
        int32_t& count = second ? SecondPosParts : FirstPosParts;
        if (count > 0)
            --count;
    };
    const bool hasFirst = instance.Sequence > 0, hasSecond = instance.Sequence2 > 0;
    // A part cut in both positions keeps just the first if it fits there whole, else just the
    // second, and both if it fits neither.
    if (hasFirst && hasSecond) {
        if (inFirst)
            drop(true);
        else if (inSecond)
            drop(false);
    } else if (!hasFirst) {
        if (!inSecond) {
            if (inFirst && hasSecond)
                drop(true);
            instance.Sequence = ++FirstPosParts;
        }
    } else if (!inFirst) {
        // The part has outgrown the first window. It leaves that order only if the second holds it
        // whole, and is added at the end of the second order in either case.
        if (inSecond)
            drop(false);
        instance.Sequence2 = ++SecondPosParts;
    }
}

// --- lookups --------------------------------------------------------------------------------

CGridInstance* CNestLayout::FindRunByNumber(int number, CInstanceList** list) const
{
    for (CInstanceList* l : InstanceLists)
        for (CGridInstance* g : l->GridInstances)
            if (g->Sequence == number) {
                if (list)
                    *list = l;
                return g;
            }
    return nullptr;
}

// Counts from 1 and compares addresses, so a copy of a list is not found; 0 means the list is not
// in this layout.
int CNestLayout::GetInstanceListIndex(const CInstanceList& list) const
{
    int n = 0;
    for (const CInstanceList* l : InstanceLists) {
        ++n;
        if (l == &list)
            return n;
    }
    return 0;
}

void CNestLayout::GetPartExtents(const CConfigData& config, double& minX, double& maxX, double& minY,
                                 double& maxY) const
{
    // Starts from the opposite travel limits, so parts at 10 to 25 with travel from 0 to 60 narrow
    // 60 and 0 to 10 and 25. Without parts the limits come back swapped, the minimum holding the
    // travel maximum.
    minX = config.TravelMaxX;
    maxX = config.TravelMinX;
    minY = config.TravelMaxY;
    maxY = config.TravelMinY;
    for (const CInstanceList* list : InstanceLists)
        for (const CPartInstance* i : list->Instances) {
            minX = std::min(minX, i->XLoc);
            maxX = std::max(maxX, i->XLoc + i->Length);
            minY = std::min(minY, i->YLoc);
            maxY = std::max(maxY, i->YLoc + i->Height);
        }
}
