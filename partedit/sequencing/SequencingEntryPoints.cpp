// The entry points that order a part's features and place their leads: feature avoidance, the
// resequence that keeps the order, nearest-first ordering, and the containment levels of a part of
// separate contours.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "partedit/sequencing/FeatureTree.h"
#include "partedit/sequencing/SequencingSupport.h"

#include <cmath>
#include <unordered_map>

namespace tarnex::sequencing {

namespace {

// The starting best distance of the nearest-first search. A feature at this distance or beyond is
// not picked by distance.
constexpr double kNoCandidate = 999999;

std::vector<CPartFeature*> ListOf(const CPart& part)
{
    std::vector<CPartFeature*> list;
    list.reserve(size_t(part.Features.GetCount()));
    for (CPartFeature* f : part.Features)
        list.push_back(f);
    return list;
}

// The features of a part of separate contours while its levels are sequenced one by one in a
// temporary part: each feature is lent to the level that orders it and comes back afterwards.
class CFeaturePool {
public:
    // Empties the part: features and outline move into owned_, keyed by their address. Anything
    // that reads the part's feature list, such as BuildFeatureTree, must therefore run before the
    // pool is made.
    explicit CFeaturePool(CPart& part) : part_(part)
    {
        original_ = ListOf(part);
        while (!part.Features.IsEmpty()) {
            std::unique_ptr<CPartFeature> f = part.Features.RemoveHead();
            CPartFeature* key = f.get();
            owned_[key] = std::move(f);
        }
        outline_ = part.Outline.get();
        if (part.Outline)
            owned_[outline_] = part.Outline.release();
    }
    // Gives everything back: the features in `order`, then any the order missed in their old order.
    ~CFeaturePool()
    {
        // The outline goes back first, so that it cannot end up in the feature list. Each Take
        // empties its entry, which is why the second loop adds only what the first one left and a
        // feature named twice is added once.
        if (outline_)
            part_.Outline = Take(outline_);
        for (CPartFeature* f : order_)
            if (auto p = Take(f))
                part_.Features.AddTail(std::move(p));
        for (CPartFeature* f : original_)
            if (auto p = Take(f))
                part_.Features.AddTail(std::move(p));
    }
    CFeaturePool(const CFeaturePool&) = delete;
    CFeaturePool& operator=(const CFeaturePool&) = delete;

    // Leaves the key in the map with an empty pointer. A second Take of the same feature, or of an
    // unknown one, gives null until Return fills the entry again.
    std::unique_ptr<CPartFeature> Take(CPartFeature* f)
    {
        auto it = owned_.find(f);
        return it == owned_.end() ? nullptr : std::move(it->second);
    }
    void Return(std::unique_ptr<CPartFeature> f)
    {
        if (f) {
            CPartFeature* key = f.get();
            owned_[key] = std::move(f);
        }
    }
    // Without this call the destructor restores the old order, which is how a failed run leaves
    // the list as it was.
    void SetOrder(std::vector<CPartFeature*> order) { order_ = std::move(order); }

private:
    CPart& part_;
    std::unordered_map<CPartFeature*, std::unique_ptr<CPartFeature>> owned_;
    std::vector<CPartFeature*> original_, order_;
    CPartFeature* outline_ = nullptr;
};

} // namespace

namespace {

// Orders one level and those below it in the temporary part.
template <class Run>
int SequenceLevel(CPart& temp, CFeaturePool& pool, CPartLevel& node, bool placeOutlineLead, bool setFlags, int value,
                  Run&& run)
{
    // Deeper levels go first, each with the shared temporary part to itself. They must be finished
    // before this level fills temp, since every call empties it again at the end. The flag value
    // alternates with depth: 1 for the root's children, 0 for theirs, then 1 again.
    for (auto& child : node.Children)
        if (!child->Children.empty())
            SequenceLevel(temp, pool, *child, false, setFlags, value ? 0 : 1, run);
    if (node.Children.empty())
        return kSequenceOk;
    // The level's own contour serves as the outline while its children are ordered as features.
    temp.Outline = pool.Take(node.Feature);
    if (temp.Outline) {
        temp.MinX = temp.Outline->Extents.MinX;
        temp.MinY = temp.Outline->Extents.MinY;
        temp.MaxX = temp.Outline->Extents.MaxX;
        temp.MaxY = temp.Outline->Extents.MaxY;
    }
    for (auto& child : node.Children) {
        std::unique_ptr<CPartFeature> f = pool.Take(child->Feature);
        if (!f)
            continue;
        if (setFlags)
            f->Outline = value;
        temp.Features.AddTail(std::move(f));
    }
    // run may reorder temp.Features, and that list is the only place where the new order is read
    // from.
    const int result = run(temp, placeOutlineLead);
    // The children follow the order the level was given.
    std::unordered_map<const CPartFeature*, size_t> at;
    // Remembers where each child stood, so that the list of features can be turned back into a
    // list of levels.
    for (size_t i = 0; i < node.Children.size(); ++i)
        at[node.Children[i]->Feature] = i;
    std::vector<std::unique_ptr<CPartLevel>> ordered;
    while (!temp.Features.IsEmpty()) {
        std::unique_ptr<CPartFeature> f = temp.Features.RemoveHead();
        // The tree node moves together with its whole subtree. The null test keeps a node that has
        // already moved from being taken again.
        if (auto it = at.find(f.get()); it != at.end() && node.Children[it->second])
            ordered.push_back(std::move(node.Children[it->second]));
        pool.Return(std::move(f));
    }
    // Children whose feature did not come through temp keep their old order behind the others, so
    // no subtree is dropped.
    for (auto& child : node.Children)
        if (child)
            ordered.push_back(std::move(child));
    node.Children = std::move(ordered);
    // Must go back before the parent level runs, because there this contour is taken from the pool
    // again as an ordinary feature.
    pool.Return(temp.Outline.release());
    return result;
}

} // namespace

// Sequences a part of separate contours level by level with TryStrategies, then flattens the tree
// into one feature order.
int CFeatureAvoidSequencer::SequenceNestedFeatures(CPart& part, bool placeOutlineLead, int sections,
                                                   bool setOutlineFlags)
{
    std::unique_ptr<CPartLevel> root = BuildFeatureTree(part);
    int result = kSequenceOk;
    {
        // temp is declared before the pool, so the pool is destroyed first and refills the part
        // while temp still exists.
        CPart temp(part.Services());
        // The clearance test reads the preprocessed features of the current part, so temp needs
        // copies of them. The part keeps its own.
        for (const CPartFeature* f : part.PreProcessed)
            temp.PreProcessed.AddTail(f->Clone());
        CFeaturePool pool(part);
        result = SequenceLevel(temp, pool, *root, placeOutlineLead, setOutlineFlags, 1,
                               [&](CPart& t, bool placeLead) { return TryStrategies(t, placeLead, sections); });
        if (result == kSequenceOk) {
            std::vector<CPartFeature*> flat;
            root->Flatten(flat);
            pool.SetOrder(std::move(flat));
        }
    }
    // temp is gone at this point, so part_ must point to the real part again.
    part_ = &part;
    return result;
}

int CFeatureAvoidSequencer::SequenceNestedFeaturesNearest(CPart& part)
{
    std::unique_ptr<CPartLevel> root = BuildFeatureTree(part);
    {
        CPart temp(part.Services());
        CFeaturePool pool(part);
        SequenceLevel(temp, pool, *root, true, true, 1, [&](CPart& t, bool) {
            // SequenceNearestFirst works on part_ and work_, so both are set to the current level
            // before each run.
            part_ = &t;
            LoadWork(ListOf(t));
            return SequenceNearestFirst();
        });
        std::vector<CPartFeature*> flat;
        root->Flatten(flat);
        pool.SetOrder(std::move(flat));
    }
    part_ = &part;
    return kSequenceOk;
}

// Starts at (0, 0) and repeatedly goes to the unvisited feature whose box centre is nearest to the
// last exit point. The lead is placed as soon as a feature is picked, because its exit is the
// starting point of the next search. Needs part_ and work_ to be loaded.
int CFeatureAvoidSequencer::SequenceNearestFirst()
{
    const size_t n = work_.size();
    ClearOrder();
    std::vector<char> visited(n, 0);
    double cx = 0, cy = 0;
    for (size_t k = 0; k < n; ++k) {
        double best = kNoCandidate;
        size_t pick = n;
        for (size_t j = 0; j < n; ++j) {
            if (visited[j])
                continue;
            const CFloatBox& b = work_[j].Feature->Extents;
            const double d = std::hypot((double(b.MinX) + b.MaxX) / 2 - cx, (double(b.MinY) + b.MaxY) / 2 - cy);
            // The strict comparison keeps the earlier feature when two are equally far away. From
            // (0, 0), centres at (3, 4) and (5, 0) both measure 5, and the first in the list wins.
            if (d < best) {
                best = d;
                pick = j;
            }
        }
        // Only features farther than any sheet are left: take them in list order.
        for (size_t j = 0; pick == n && j < n; ++j)
            if (!visited[j])
                pick = j;
        visited[pick] = 1;
        CSeqWork& w = work_[pick];
        // order_ points into work_, so work_ must not be reloaded while the order is in use.
        order_[k] = &w;
        CPartFeature& f = *w.Feature;
        if (f.Open || w.Etched) {
            // An open or etched feature gets no lead element chosen; its lead-in start is set to
            // the feature's own start point.
            ComputeEntryExitOpen(w);
            f.Lead.LeadInStartX = f.X;
            f.Lead.LeadInStartY = f.Y;
            cx = w.SeqExitX;
            cy = w.SeqExitY;
        } else {
            w.SeqSector = 3;
            w.SeqXFirst = 1;
            SelectLeadElement(w, true);
            cx = w.SeqExitX;
            cy = w.SeqExitY;
        }
    }
    EndOrder(int(n));
    // The outline lead is chosen from the last exit, or from (0, 0) when there were no features.
    PlaceOutlineLead(float(cx), float(cy), true);
    std::vector<CPartFeature*> ordered;
    for (size_t k = 0; k < n; ++k)
        ordered.push_back(order_[k]->Feature);
    ReplaceFeatureOrder(*part_, ordered);
    return kSequenceOk;
}

// With skipPreparation the caller must have prepared the features already, since prepared_ is then
// left as it is. Arcs are split and the mean size is computed in either case.
int CFeatureAvoidSequencer::SequencePartFeatures(CPart& part, bool skipPreparation, int option)
{
    part_ = &part;
    option_ = option;
    if (!skipPreparation) {
        prepared_.clear();
        PrepareAllFeatures();
    }
    SplitAllArcs();
    ComputeMeanFeatureSize();
    if (part.Outline && part.Outline->IsExcluded())
        return SequenceNestedFeaturesNearest(part);
    LoadWork(ListOf(part));
    return SequenceNearestFirst();
}

int CFeatureAvoidSequencer::StartPart(CPart& part, int option)
{
    part_ = &part;
    option_ = option;
    prepared_.clear();
    // Tested before any preparation, so a part with too many features is refused with its features
    // untouched.
    if (part.Features.GetCount() > kMaxAvoidanceFeatures) {
        Warn(interaction_, kTooManyFeatures);
        return kTooManyFeatures;
    }
    return kSequenceOk;
}

int CFeatureAvoidSequencer::SequencePart(CPart& part, bool placeOutlineLead, int sections, bool setOutlineFlags,
                                         int option)
{
    if (const int st = StartPart(part, option); st != kSequenceOk)
        return st;
    // Without features there is nothing to order, but the outline may still want its lead. The
    // nearest-first run places it without needing a feature.
    if (part.Features.IsEmpty())
        return placeOutlineLead ? SequencePartFeatures(part, false, option) : kSequenceOk;
    PrepareAllFeatures();
    SplitAllArcs();
    ComputeMeanFeatureSize();
    // Zero or negative counts are taken as one section.
    sections = sections < 1 ? 1 : sections;
    if (part.Outline && part.Outline->IsExcluded())
        return SequenceNestedFeatures(part, placeOutlineLead, sections, setOutlineFlags);
    return TryStrategies(part, placeOutlineLead, sections);
}

int CFeatureAvoidSequencer::ResequencePart(CPart& part, int option)
{
    if (const int st = StartPart(part, option); st != kSequenceOk)
        return st;
    if (part.Features.IsEmpty())
        return kSequenceOk;
    // The work goes in four steps; a stop between them leaves the part half done, which the
    // caller puts back.
    CProgress progress(interaction_, CString(u"Placing the lead-ins again..."), 4);
    PrepareAllFeatures();
    if (!progress.Step())
        return kSequenceStopped;
    SplitAllArcs();
    if (!progress.Step())
        return kSequenceStopped;
    LoadWork(ListOf(part));
    // The order is the list order itself; only the leads are chosen again.
    for (size_t i = 0; i < work_.size(); ++i)
        order_[i] = &work_[i];
    if (!progress.Step())
        return kSequenceStopped;
    AssignLeads(true);
    if (!progress.Step())
        return kSequenceStopped;
    // Leads for the outline start from the last feature's exit, so this has to follow AssignLeads.
    // An excluded outline gets none.
    if (!(part.Outline && part.Outline->IsExcluded()) && !work_.empty())
        PlaceOutlineLead(work_.back().SeqExitX, work_.back().SeqExitY, true);
    return kSequenceOk;
}

} // namespace tarnex::sequencing
