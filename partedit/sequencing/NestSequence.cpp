// The cut order of the placed parts of every layout of a nest: parts in holes first, each level
// swept from a corner of its boundary with the cost of the feature ordering.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "partedit/sequencing/CommonLines.h"
#include "partedit/sequencing/NestLevel.h"
#include "partedit/sequencing/SequencingSupport.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>

namespace tarnex::sequencing {

namespace {

constexpr float kBlockedRapidCost = 48;
// How many parts further along the sweep a blocked move may look for one it reaches clear.
constexpr size_t kClearLookAhead = 64;

// The features that stand for the placed parts of a level, and what each stands for.
struct CLevelPart {
    std::unique_ptr<CPart> Part;
    std::vector<CPartFeature*> Features;
    std::vector<CSeqWork> Seeds;
};

void SetBoxFrom(CPart& part, const CFloatBox& box)
{
    part.MinX = box.MinX;
    part.MinY = box.MinY;
    part.MaxX = box.MaxX;
    part.MaxY = box.MaxY;
}

void AddLevelFeature(CLevelPart& lp, std::unique_ptr<CPartFeature> f, int tag, double area, float entryX, float entryY,
                     float exitX, float exitY)
{
    f->Area = area;
    CSeqWork seed;
    seed.SeqPart = tag;
    seed.SeqEntryX = entryX;
    seed.SeqEntryY = entryY;
    seed.SeqExitX = exitX;
    seed.SeqExitY = exitY;
    lp.Features.push_back(f.get());
    lp.Seeds.push_back(seed);
    lp.Part->Features.AddTail(std::move(f));
}

// A level part with the level's boundary as its outline and box, and no features yet.
CLevelPart EmptyLevelPart(const tarnex::part::CPartServices& services, const CNestLevel& level)
{
    CLevelPart lp;
    lp.Part = std::make_unique<CPart>(services);
    if (level.Boundary) {
        lp.Part->Outline = level.Boundary->Clone();
        lp.Part->Outline->UpdateExtents(services, false, false);
        SetBoxFrom(*lp.Part, lp.Part->Outline->Extents);
    }
    return lp;
}

// With part subprograms the head goes to the part's reference point, its outline's pierce point,
// before the subprogram takes it to the first pierce: that move is the one that may cross cut
// parts. Inline parts are entered at their first pierce.
CLevelPart BuildLevelPart(const tarnex::part::CPartServices& services, const CNestLevel& level, bool subprograms)
{
    CLevelPart lp = EmptyLevelPart(services, level);
    for (size_t k = 0; k < level.Parts.size(); ++k) {
        const CNestedPart& np = *level.Parts[k];
        const CTransform2D t = PlacementOf(*np.Instance);
        std::unique_ptr<CPartFeature> f = np.PlacedOutline();
        if (!f) {
            f = std::make_unique<CPartFeature>();
            const CPartInstance& i = *np.Instance;
            f->MakeRectangle(float(i.XLoc), float(i.YLoc), float(i.XLoc + i.Length), float(i.YLoc + i.Height));
            f->UpdateExtents(services, false, false);
        }
        // The head arrives at the first interior feature's pierce point (or the reference point)
        // and leaves at the end of the outline's cut.
        const CPartFeature* firstIn = np.Part && !np.Part->Features.IsEmpty() ? np.Part->Features.GetHead() : nullptr;
        const CPartFeature* outline = np.Part ? np.Part->Outline.get() : nullptr;
        double ex = f->Lead.LeadInStartX, ey = f->Lead.LeadInStartY, xx = f->X, xy = f->Y;
        if (const CPartFeature* entry = firstIn && !subprograms ? firstIn : outline)
            t.Apply(entry->Lead.LeadInStartX, entry->Lead.LeadInStartY, ex, ey);
        if (outline) {
            float cx = 0, cy = 0;
            outline->GetCutEndPoint(services, cx, cy, false);
            t.Apply(cx, cy, xx, xy);
        }
        // What the head must keep off is the placed part's whole outline: its contour's area
        // decides whether it counts, as a hole's does.
        f->ComputeArea();
        const double area = f->Area;
        AddLevelFeature(lp, std::move(f), int(k), area, float(ex), float(ey), float(xx), float(xy));
    }
    return lp;
}

// The corner diagonally opposite the start corner: where the last rapid move of the level goes.
void OppositeCorner(const CPart& part, int corner, float& x, float& y)
{
    x = corner == 0 || corner == 2 ? part.MaxX : part.MinX;
    y = corner == 0 || corner == 1 ? part.MinY : part.MaxY;
}

} // namespace

void CFeatureAvoidSequencer::SetCentreReferencePoints()
{
    for (CSeqWork& w : work_) {
        const CFloatBox& b = w.Feature->Extents;
        w.SeqRefX = (b.MinX + b.MaxX) / 2;
        w.SeqRefY = (b.MinY + b.MaxY) / 2;
    }
}

void CFeatureAvoidSequencer::SequenceLevelParts(int direction, int corner, int style, CProgress* progress)
{
    SplitAllArcs();
    ComputeMeanFeatureSize();
    SetCentreReferencePoints();
    // About one band per inch, and at least one however small the boundary.
    const int rows = std::max(1, int(std::fabs(part_->MaxY - part_->MinY) + 0.5f));
    const int columns = std::max(1, int(std::fabs(part_->MaxX - part_->MinX) + 0.5f));
    if (progress) {
        const int m = direction == 2 ? rows + columns : (direction == 0 ? rows : columns);
        progress->SetRange(m * (corner == 4 ? 4 : 1) * (style == 2 ? 2 : 1));
    }
    const int n = int(work_.size());
    float best = 1000000;
    bool bestComplete = false, found = false;
    int bestCorner = 0, bestRows = 1, bestStyle = 0, bestCount = 1;
    auto run = [&](int c, bool byRows, int s, int count) {
        OppositeCorner(*part_, c, outlineWork_.SeqEntryX, outlineWork_.SeqEntryY);
        if (byRows)
            SweepRows(count, c, s != 0);
        else
            SweepColumns(count, c, s != 0);
    };
    for (int c = corner == 4 ? 0 : corner; c <= (corner == 4 ? 3 : corner); ++c)
        for (int d = direction == 2 ? 0 : direction; d <= (direction == 2 ? 1 : direction); ++d)
            for (int s = style == 2 ? 0 : style; s <= (style == 2 ? 1 : style); ++s) {
                const int t = d == 0 ? rows : columns;
                for (int count = direction == 2 && style == 2 ? 1 : t; count <= t; ++count) {
                    if (progress)
                        progress->Step();
                    run(c, d == 0, s, count);
                    float cost = TotalRapidLength();
                    if (!settings_.IgnoreHeadRaisePenalty)
                        cost += kBlockedRapidCost * float(CountBlockedRapids(true));
                    int collected = 0;
                    while (collected < n && order_[size_t(collected)])
                        ++collected;
                    // A sweep that misses a part is taken only when no sweep collects them all.
                    const bool complete = collected == n;
                    if (!found || (complete && !bestComplete) || (complete == bestComplete && cost < best)) {
                        found = true;
                        best = cost;
                        bestComplete = complete;
                        bestCorner = c;
                        bestRows = d == 0;
                        bestStyle = s;
                        bestCount = count;
                    }
                }
            }
    run(bestCorner, bestRows, bestStyle, bestCount);
}

std::vector<int> CFeatureAvoidSequencer::OrderLevelFeatures(CPart& levelPart,
                                                            const std::vector<CPartFeature*>& features,
                                                            const std::vector<CSeqWork>& seeds, int direction,
                                                            int corner, int style, CProgress* progress)
{
    CPart* const previous = part_;
    part_ = &levelPart;
    LoadWork(features);
    for (size_t k = 0; k < work_.size(); ++k) {
        work_[k].SeqPart = seeds[k].SeqPart;
        work_[k].SeqEntryX = seeds[k].SeqEntryX;
        work_[k].SeqEntryY = seeds[k].SeqEntryY;
        work_[k].SeqExitX = seeds[k].SeqExitX;
        work_[k].SeqExitY = seeds[k].SeqExitY;
    }
    SequenceLevelParts(direction, corner, style == 3 ? 2 : style, progress);
    const int n = int(work_.size());
    std::vector<int> order;
    std::vector<char> taken(work_.size(), 0);
    auto take = [&](const CSeqWork* w) {
        if (w && w->SeqPart >= 0 && !taken[size_t(w->SeqPart)]) {
            taken[size_t(w->SeqPart)] = 1;
            order.push_back(w->SeqPart);
        }
    };
    // "Alternating parts": every second part first, then the others.
    const int step = style == 3 ? 2 : 1;
    for (int i = 0; i < n && order_[size_t(i)]; i += step)
        take(order_[size_t(i)]);
    if (style == 3)
        for (int i = 1; i < n && order_[size_t(i)]; i += 2)
            take(order_[size_t(i)]);
    // Every part of the level gets a place, also one that no sweep collected.
    for (CSeqWork& w : work_)
        take(&w);
    // "Alternating parts" leaves every second part for later on purpose.
    if (style != 3)
        KeepLevelRapidsClear(order);
    nestBlockedRapids_ += BlockedLevelRapids(order);
    part_ = previous;
    work_.clear();
    order_.clear();
    return order;
}

int CFeatureAvoidSequencer::BlockedLevelRapids(const std::vector<int>& order)
{
    const size_t n = order.size();
    order_.assign(n + 2, nullptr);
    for (size_t i = 0; i < n; ++i)
        order_[i] = &work_[size_t(order[i])];
    int blocked = 0;
    for (size_t i = 1; i < n; ++i) {
        const CSeqWork* a = order_[i - 1];
        const CSeqWork* b = order_[i];
        if (TestPathClearance(CRapidPath{a->SeqExitX, a->SeqExitY, b->SeqEntryX, b->SeqEntryY}, int(i) - 1, false) !=
            kPathClear)
            ++blocked;
    }
    return blocked;
}

void CFeatureAvoidSequencer::KeepLevelRapidsClear(std::vector<int>& order)
{
    const size_t n = order.size();
    if (n < 3 || work_.size() < n)
        return;
    // The cut order holds the parts as they are taken, so that a move is tested against the parts
    // cut before it, the one it leaves included.
    order_.assign(n + 2, nullptr);
    for (size_t i = 0; i < n; ++i)
        order_[i] = &work_[size_t(order[i])];
    auto cost = [&] { return TotalRapidLength() + kBlockedRapidCost * float(CountBlockedRapids(true)); };
    auto move = [&](size_t from, size_t to) {
        const CSeqWork* a = order_[from];
        const CSeqWork* b = order_[to];
        return CRapidPath{a->SeqExitX, a->SeqExitY, b->SeqEntryX, b->SeqEntryY};
    };
    const std::vector<CSeqWork*> swept(order_.begin(), order_.begin() + std::ptrdiff_t(n));
    const float sweptCost = cost();
    for (size_t i = 1; i + 1 < n; ++i) {
        if (TestPathClearance(move(i - 1, i), int(i) - 1, false) == kPathClear)
            continue;
        // A blocked rapid costs as much as kBlockedRapidCost of travel: a clear one to a later
        // part of the sweep is taken when it is not longer than that.
        const CRapidPath blocked = move(i - 1, i);
        const double limit =
            std::hypot(blocked.EndX - blocked.StartX, blocked.EndY - blocked.StartY) + double(kBlockedRapidCost);
        // Where every part left is blocked, the nearest: a long move over cut parts is the worst.
        size_t take = 0, nearest = i;
        double shortest = std::hypot(blocked.EndX - blocked.StartX, blocked.EndY - blocked.StartY);
        for (size_t j = i + 1; j < std::min(n, i + 1 + kClearLookAhead) && !take; ++j) {
            const CRapidPath path = move(i - 1, j);
            const double length = std::hypot(path.EndX - path.StartX, path.EndY - path.StartY);
            if (length < limit && TestPathClearance(path, int(i) - 1, false) == kPathClear)
                take = j;
            else if (length < shortest) {
                nearest = j;
                shortest = length;
            }
        }
        if (!take)
            take = nearest;
        std::rotate(order_.begin() + std::ptrdiff_t(i), order_.begin() + std::ptrdiff_t(take),
                    order_.begin() + std::ptrdiff_t(take + 1));
    }
    // The sweep stands where keeping off the cut parts made the order dearer by the same measure.
    if (cost() >= sweptCost)
        std::copy(swept.begin(), swept.end(), order_.begin());
    for (size_t i = 0; i < n; ++i)
        order[i] = order_[i]->SeqPart;
}

void CFeatureAvoidSequencer::SequenceNestLevel(CNestLevel& level, int direction, int corner, int style,
                                               CProgress* progress, const CSheet* sheet, int pass)
{
    for (auto& p : level.Parts)
        if (p->ChildLevel)
            SequenceNestLevel(*p->ChildLevel, direction, corner, style, nullptr, nullptr, pass);
    CLevelPart lp = BuildLevelPart(services_, level, settings_.PartSubprograms);
    if (sheet)
        for (const CPartFeature* v : sheet->Voids)
            lp.Part->PreProcessed.AddTail(v->Clone());
    int c = 0;
    for (const int k : OrderLevelFeatures(*lp.Part, lp.Features, lp.Seeds, direction, corner, style, progress)) {
        CPartInstance& inst = *level.Parts[size_t(k)]->Instance;
        (pass == 2 ? inst.Sequence2 : inst.Sequence) = CNestLevel::kProvisionalBase + ++c;
    }
}

void CFeatureAvoidSequencer::SequenceGridLevel(CNestLevel& level, CNestLayout& layout, int direction, int corner,
                                               int style, CProgress* progress)
{
    CLevelPart lp = EmptyLevelPart(services_, level);
    std::vector<CGridInstance*> grids;
    for (CInstanceList* list : layout.InstanceLists)
        for (CGridInstance* g : list->GridInstances) {
            auto f = std::make_unique<CPartFeature>();
            f->MakeRectangle(float(g->StartX), float(g->StartY), float(g->EndX), float(g->EndY));
            f->UpdateExtents(services_, false, false);
            const double area = std::fabs((g->EndX - g->StartX) * (g->EndY - g->StartY));
            AddLevelFeature(lp, std::move(f), int(grids.size()), area, float(g->FirstX), float(g->FirstY),
                            float(g->EndX), float(g->EndY));
            grids.push_back(g);
        }
    int c = 0;
    for (const int k : OrderLevelFeatures(*lp.Part, lp.Features, lp.Seeds, direction, corner, style, progress))
        grids[size_t(k)]->Sequence = ++c;
    layout.GridNest = 1;
}

std::unique_ptr<CNestLevel> CFeatureAvoidSequencer::BuildNestLevel(CNestLayout& layout, CNest& nest, int pass)
{
    auto top = std::make_unique<CNestLevel>();
    const CSheetEntry* entry = nest.FindSheetEntry(layout.Sheet);
    if (entry && entry->Sheet && entry->Sheet->Outline) {
        top->Boundary = entry->Sheet->Outline->Clone();
    } else {
        // A layout whose sheet is not in the nest: its sheet rectangle, without voids.
        top->Boundary = std::make_unique<CPartFeature>();
        top->Boundary->MakeRectangle(0, 0, float(layout.SheetLength), float(layout.SheetWidth));
    }
    top->Boundary->UpdateExtents(services_, false, false);
    for (CInstanceList* list : layout.InstanceLists) {
        CPart* part = nest.FindPart(list->Part);
        for (CPartInstance* inst : list->Instances) {
            if (pass == 1 && inst->Sequence < 0)
                continue;
            if (pass == 2 && inst->Sequence2 < 0)
                continue;
            top->Parts.push_back(std::make_unique<CNestedPart>(part, inst));
        }
    }
    auto& parts = top->Parts;
    for (size_t pos = 0; pos < parts.size();) {
        CNestedPart* container = nullptr;
        for (const auto& s : parts)
            if (s->IsInsideOf(*parts[pos])) {
                container = s.get();
                break;
            }
        if (!container) {
            ++pos;
            continue;
        }
        std::unique_ptr<CNestedPart> node = std::move(parts[pos]);
        parts.erase(parts.begin() + std::ptrdiff_t(pos));
        while (container->ChildLevel) {
            CNestedPart* inner = nullptr;
            for (const auto& s : container->ChildLevel->Parts)
                if (s->IsInsideOf(*node))
                    inner = s.get();
            if (!inner)
                break;
            container = inner;
        }
        if (!container->ChildLevel)
            ChildLevelOf(*container).Parts.push_back(std::move(node));
        else
            container->ChildLevel->Insert(std::move(node));
    }
    return top;
}

bool CFeatureAvoidSequencer::SequenceNest(CNest& nest)
{
    const bool windows = !nest.SilentRun;
    CProgress progress(windows ? interaction_ : nullptr, CString(), 100);
    const int m = nest.LayoutList.GetCount();
    int k = 0;
    const CNestParms* parms = nest.NestParms.get();
    const int direction = parms ? parms->CutDirection : 0;
    const int corner = parms ? parms->CutCorner : 0;
    const int style = parms ? parms->CutStyle : 0;
    nestBlockedRapids_ = 0;
    for (CNestLayout* layout : nest.LayoutList) {
        if (progress.Stopped())
            break;
        ++k;
        progress.Restart(CString::Formatted(SequencingText(kSequencingLayout), k, m), 100);
        if (layout->CountInstances() == 0)
            continue;
        int pass = layout->Reposition ? 1 : 0;
        do {
            layout->RemoveStaleCommonEdges();
            std::unique_ptr<CNestLevel> level = BuildNestLevel(*layout, nest, pass);
            const bool gridMacros = settings_.PartSubprograms && settings_.GridMacro;
            if (!layout->CommonEdges.IsEmpty() || layout->Reposition || !gridMacros) {
                layout->GridNest = 0;
                for (CInstanceList* list : layout->InstanceLists)
                    list->Runs.RemoveAll();
                const CSheetEntry* entry = nest.FindSheetEntry(layout->Sheet);
                SequenceNestLevel(*level, direction, corner, style, &progress, entry ? entry->Sheet.get() : nullptr,
                                  pass);
                const int next = level->AssignSequence(1, pass);
                if (pass == 1) {
                    layout->FirstPosParts = next - 1;
                    pass = 2;
                } else if (pass == 2) {
                    layout->SecondPosParts = next - 1;
                    pass = 3;
                }
                RebuildCommonLineGroups(*layout, nest, *this);
            } else {
                layout->PrepareSequencing(nest);
                SequenceGridLevel(*level, *layout, direction, corner, style, &progress);
            }
        } while (pass == 2);
    }
    progress.End();
    return !progress.Stopped();
}

} // namespace tarnex::sequencing
