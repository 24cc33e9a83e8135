// The job services the nesting run, the cut sequencing and the NC writer share: the part check
// that fills the process slots, the part summaries, instance extents and areas, and the overlap
// listing of a layout.
#include "config/ConfigData.h"
#include "nest/Group.h"
#include "nest/LayoutChoice.h"
#include "nest/Nest.h"
#include "nest/Sheet.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>

namespace {

// The placement is built from XMatrix, YMatrix, Angle and Mirror. XLoc and YLoc are something
// else, the lower corner of the placed box as ComputeExtents stores it, so they must not be used
// here.
CTransform2D PlacementOf(const CPartInstance& instance, double dx = 0, double dy = 0)
{
    CTransform2D t;
    t.Set(1.0, instance.XMatrix + dx, instance.YMatrix + dy, instance.Angle, instance.Mirror);
    return t;
}

// Wraps an index into the slot range even when it is negative, because % keeps the sign of its
// left operand. With a slot count of 10, -1 gives (-1 + 10) % 10 = 9 and 23 gives 3. Indices that
// wrap to the same slot share whatever process was loaded there first.
int SlotOf(int process)
{
    return ((process % CNest::kProcessSlotCount) + CNest::kProcessSlotCount) % CNest::kProcessSlotCount;
}

// A plain box test on the stored extents, used to avoid the costly outline comparison. Boxes that
// just touch count as overlapping, and grow widens box a on all four sides. The extents must be
// current, or a real overlap is dropped before the outlines are compared.
bool ExtentsOverlap(const CPartInstance& a, const CPartInstance& b, double grow)
{
    return a.XLoc - grow <= b.XLoc + b.Length && b.XLoc <= a.XLoc + a.Length + grow &&
           a.YLoc - grow <= b.YLoc + b.Height && b.YLoc <= a.YLoc + a.Height + grow;
}

} // namespace

bool CNest::EnsureProcessSlot(int process, const CString& label)
{
    const int slot = SlotOf(process);
    return ProcessSlots[size_t(slot)] || LoadProcessSlot(slot, label);
}

// Walks one feature and loads a slot for the processes it cuts with, stopping at the first one
// that fails to load. False therefore means a process is missing, not that the geometry is bad.
bool CNest::CheckFeatureForNesting(const CPartFeature& feature, const CString& label)
{
    if (feature.Outline && feature.IsExcluded())
        return true;
    // Offset features stand in for the feature they belong to: they are checked by recursion, and
    // the feature's own process and vectors are not looked at.
    if (feature.HasOffsetFeatures()) {
        for (const CPartFeature* o : feature.OffsetFeatures)
            if (!CheckFeatureForNesting(*o, label))
                return false;
        return true;
    }
    if (!EnsureProcessSlot(feature.GetProcessIndex(), label))
        return false;
    // A process can also change in the middle of a contour or within a lead, so vectors flagged
    // ProcessChange need their own slot besides the feature's.
    for (const CTypedPtrList<CVector>* list : {&feature.VectorList, &feature.Lead.LeadIn, &feature.Lead.LeadOut})
        for (const CVector* v : *list)
            if ((v->Opts & VectorFlag::ProcessChange) && !EnsureProcessSlot(v->Process, label))
                return false;
    return true;
}

bool CNest::CheckPartForNesting(const CPart& part)
{
    const CString label = CString::Formatted(u"Part: [%s]", part.FileName);
    for (const CPartFeature* f : part.Features)
        if (!CheckFeatureForNesting(*f, label))
            return false;
    // The outline is checked after the inner features, and a part without one passes here.
    return !part.Outline || CheckFeatureForNesting(*part.Outline, label);
}

// Fills the slots the run needs, from the parts, cutoffs, reposition lines and the nest's own
// operations, and returns false on the first that cannot be loaded. The nest's data from a
// previous run is cleared first, so results of that run must be read before this call.
bool CNest::PrepareProcessSlots(int& cutoffProcessLoaded)
{
    cutoffProcessLoaded = 0;
    ClearRunData();
    const CNestParms* p = NestParms.get();
    // A slot that is already filled is accepted as it is and leaves cutoffProcessLoaded alone. The
    // flag becomes 1 when a skeleton cutoff or slug cut had to load a process that nothing checked
    // before it had needed.
    auto loadOwn = [&](int process, const char16_t* label, bool counts) {
        if (ProcessSlots[size_t(SlotOf(process))])
            return true;
        if (!LoadProcessSlot(SlotOf(process), CString(label)))
            return false;
        if (counts)
            cutoffProcessLoaded = 1;
        return true;
    };
    for (CNestLayout* layout : LayoutList) {
        for (CInstanceList* list : layout->InstanceLists) {
            const CPart* part = FindPart(list->Part);
            if (!part)
                continue;
            if (!CheckPartForNesting(*part))
                return false;
            list->HasEtchFeature = part->HasEtchFeature() ? 1 : 0;
        }
        if (p && p->DivideSkeleton)
            for (const CCutoff* c : layout->Cutoffs)
                if (!loadOwn(c->Process < 0 ? p->SkeletonProc : c->Process, u"Sheet Cutoffs", true))
                    return false;
        if (layout->Reposition)
            if (const CConfigData* config = Services().Config; config && config->RepoEtchReferenceLines)
                if (!loadOwn(config->RepoReferenceLineProcess, u"Reposition reference lines", false))
                    return false;
    }
    if (!p)
        return true;
    if (p->PvcEtch && !loadOwn(p->PvcProc, u"PVC Etching", false))
        return false;
    // Slug cutting needs its process when it is switched on and at least one of the two directions
    // is set; Status alone loads nothing.
    if (p->SlugCutParms.Status && (p->SlugCutParms.ParallelX || p->SlugCutParms.ParallelY) &&
        !loadOwn(p->SlugCutParms.Process, u"Slug Cut Up", true))
        return false;
    if (p->EtchIDParms.Status && !loadOwn(p->EtchIDParms.Process, u"Sheet ID Etch", false))
        return false;
    return true;
}

// --- part summaries -------------------------------------------------------------------------

CPartSummary* CNest::SummaryFor(const CString& part, const CString& order) const
{
    // A summary is identified by name and order together, ignoring case, so the same part under
    // two orders is counted twice, once for each.
    if (!Summary)
        return nullptr;
    for (CPartSummary* s : Summary->PartSummaries)
        if (s->Name.EqualsNoCase(part) && s->Order.EqualsNoCase(order))
            return s;
    return nullptr;
}

void CNest::BuildSummary() { BuildSummary(tarnex::nest::CLayoutChoice::Valid(*this)); }

// Rebuilds the summaries from nothing: the parts list gives the totals first, then the chosen
// layouts add the nested counts. The order matters, because nested instances are counted just for
// summaries that already exist.
void CNest::BuildSummary(const tarnex::nest::CLayoutChoice& layouts)
{
    if (!Summary)
        Summary = std::make_unique<CNestSummary>();
    Summary->PartSummaries.RemoveAll();
    // Repeated entries with the same name and order add up in one summary, which keeps the color
    // of the first entry's ID.
    auto add = [&](const CString& name, const CString& order, const CString& id, int total, int fillers) {
        CPartSummary* s = SummaryFor(name, order);
        if (!s) {
            auto fresh = std::make_unique<CPartSummary>();
            fresh->Name = name;
            fresh->Order = order;
            fresh->Color = int32_t(DisplayColorForId(id));
            s = fresh.get();
            Summary->PartSummaries.AddTail(std::move(fresh));
        }
        s->Total += total;
        s->Fillers += fillers;
    };
    for (const CPartEntry* e : PartList) {
        if (!e->IsGroup) {
            add(e->Name, e->Order, e->ID, e->Quantity, e->Filler);
            continue;
        }
        if (const CGroup* g = FindGroup(*e))
            for (const CGroupEntry* m : g->Entries)
                add(m->Name, e->Order, e->ID, g->Structured ? e->Quantity : m->Quantity * e->Quantity, 0);
    }
    for (const CNestLayout* l : LayoutList) {
        if (!layouts.Has(*l))
            continue;
        for (const CInstanceList* list : l->InstanceLists)
            if (CPartSummary* s = SummaryFor(list->Part, list->Order))
                s->Nested += l->Copies * list->Instances.GetCount();
    }
    SortPartSummaries();
}

void CNest::SortPartSummaries()
{
    if (!Summary)
        return;
    // Sorts by file name without its folder. When neither separator is found, ReverseFind gives -1
    // and Mid(0) keeps the whole name.
    auto key = [](const CPartSummary* s) {
        const int at = std::max(s->Name.ReverseFind(u'/'), s->Name.ReverseFind(u'\\'));
        return s->Name.Mid(at + 1);
    };
    // The list owns its summaries, so ownership moves into the vector for sorting and back again.
    // The stable sort leaves parts with equal file names in the order of the parts list.
    std::vector<std::unique_ptr<CPartSummary>> items;
    while (!Summary->PartSummaries.IsEmpty())
        items.push_back(Summary->PartSummaries.RemoveHead());
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return key(a.get()).CompareNoCase(key(b.get())) < 0; });
    for (auto& item : items)
        Summary->PartSummaries.AddTail(std::move(item));
}

// --- instances --------------------------------------------------------------------------------

void CPartInstance::ComputeExtents(const CPart& part)
{
    if (!part.Outline)
        return;
    CPart placed(part.Services());
    placed.CopyTransformed(part, PlacementOf(*this));
    // Only the outline's box is wanted; the copy's own features are not.
    const CFloatBox& box = placed.Outline->Extents;
    XLoc = box.MinX;
    YLoc = box.MinY;
    Length = double(box.MaxX) - box.MinX;
    Height = double(box.MaxY) - box.MinY;
}

// Adds or takes back count instances with the same formula, so a call with add false undoes the
// matching call with add true. SheetArea must be set beforehand because Utilization is a
// percentage of it: 30 of 120 gives 25.
void CNestLayout::AddInstanceArea(const CPart& part, int count, bool add)
{
    const double sign = add ? 1.0 : -1.0;
    PartArea += sign * std::fabs(part.Area) * count;
    CutArea += sign * std::fabs(part.RawArea) * count;
    // The rectangle is that of the part as drawn, so it does not depend on the angle at which an
    // instance is placed.
    RectArea += sign * std::fabs(double(part.MaxX) - part.MinX) * std::fabs(double(part.MaxY) - part.MinY) * count;
    Utilization = PartArea / SheetArea * 100.0;
}

// --- overlap listing --------------------------------------------------------------------------

bool CNest::TestPartOverlap(const CPart& a, const CPartInstance& ia, const CPart& b, const CPartInstance& ib) const
{
    // The parts as cut: their outlines at offset 0, placed by the instances.
    const int code = CPart::ComparePlacements(a, PlacementOf(ia), b, PlacementOf(ib));
    return code == 1 || code == 2;
}

// Appends the overlapping pairs to text by sequence number, as in "[1:2], [1:3]", and marks their
// instances. Marks from an earlier check are cleared first, also on instances whose part is not
// found and which are not compared.
bool CNest::CheckLayoutOverlaps(CNestLayout& layout, CString& text) const
{
    struct Placed {
        const CPart* part;
        CPartInstance* instance;
    };
    std::vector<Placed> placed;
    for (CInstanceList* list : layout.InstanceLists) {
        const CPart* part = FindPart(list->Part);
        for (CPartInstance* i : list->Instances) {
            i->CheckMark = 0;
            if (part)
                placed.push_back({part, i});
        }
    }
    bool any = false;
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b) {
            CPartInstance& ia = *placed[a].instance;
            CPartInstance& ib = *placed[b].instance;
            // A pair whose instances are both marked already is skipped, so the list names each
            // overlapping instance at least once but not every pair. After [1:2] and [1:3], the
            // pair 2 and 3 is not tested.
            if ((ia.CheckMark && ib.CheckMark) || !ExtentsOverlap(ia, ib, 0))
                continue;
            if (!TestPartOverlap(*placed[a].part, ia, *placed[b].part, ib))
                continue;
            if (any)
                text += u", ";
            text += CString::Formatted(u"[%i:%i]", ia.Sequence, ib.Sequence);
            ia.CheckMark = ib.CheckMark = 1;
            any = true;
        }
    return any;
}

// --- copies of a layout -----------------------------------------------------------------------

void CNest::ComputeCopyOffsets(CNestLayout& layout, double& dx, double& dy)
{
    dx = dy = 0;
    CSheetEntry* sheet = FindSheetEntry(layout.Sheet);
    if (!sheet || sheet->Remnant || !sheet->Sheet || layout.Copies < 1)
        return;
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (const CInstanceList* list : layout.InstanceLists)
        for (const CPartInstance* i : list->Instances) {
            minX = std::min(minX, i->XLoc), minY = std::min(minY, i->YLoc);
            maxX = std::max(maxX, i->XLoc + i->Length), maxY = std::max(maxY, i->YLoc + i->Height);
        }
    // The bounds still hold their start values when there was no instance, which leaves the
    // minimum above the maximum.
    if (minX > maxX)
        return;
    float sMinX, sMinY, sMaxX, sMaxY, w, h;
    sheet->Sheet->GetExtents(sMinX, sMinY, sMaxX, sMaxY, w, h);
    const CConfigData* config = Services().Config;
    const double limit = config ? config->SlatSaverMaxOffset : 0;
    // The larger free space is shared among the copies and capped by the configured maximum. With
    // 1 before, 10 after, 5 copies and a limit of 0.5, 10 / 5 = 2 is cut to 0.5. The result is
    // negative when the space before is larger. Without a configuration the limit is 0 and nothing
    // shifts.
    auto step = [&](double before, double after) {
        const double s = std::clamp(std::max(before, after) / layout.Copies, 0.0, std::max(limit, 0.0));
        return before > after ? -s : s;
    };
    dx = step(minX - (sMinX + sheet->XMin), (sMaxX - sheet->XMax) - maxX);
    dy = step(minY - (sMinY + sheet->YMin), (sMaxY - sheet->YMax) - maxY);
    tarnex::nest::ISheetOverlapCheck* check = Services().OverlapCheck;
    if (!check || !sheet->HasActiveClamps())
        return;
    // Copy 0 lies at the original place, so testing starts at 1. When copy i hits, the reach of
    // the last good copy is spread over all copies: with dx 2, 5 copies and a hit at copy 4, dx
    // becomes 3 * 2 / 5 = 1.2, and copy 4 then lies at 4.8, within the 6 that passed.
    for (int i = 1; i < layout.Copies; ++i)
        if (check->PartsOverlapSheet(*this, *sheet, layout, i * dx, i * dy)) {
            dx = (i - 1) * dx / layout.Copies;
            dy = (i - 1) * dy / layout.Copies;
            return;
        }
}

// --- moving instances by hand ---------------------------------------------------------------

bool CNest::TestInstanceMove(const CNestLayout& layout, const CPartInstance& moved, const CPart& part, double tolerance,
                             bool skipMarked) const
{
    for (const CInstanceList* list : layout.InstanceLists) {
        const CPart* other = FindPart(list->Part);
        if (!other)
            continue;
        for (const CPartInstance* i : list->Instances) {
            // The instance is recognized by address or by Id, so a moved copy is not tested
            // against its own original. With skipMarked, instances whose RunValue is set are
            // passed over too.
            if (i == &moved || i->Id == moved.Id || (skipMarked && i->RunValue) ||
                !ExtentsOverlap(moved, *i, tolerance))
                continue;
            if (TestPartOverlap(part, moved, *other, *i))
                return true;
        }
    }
    // What is not usable sheet: outside the outline, or on a void.
    const CSheetEntry* entry = FindSheetEntry(layout.Sheet);
    if (!entry || !entry->Sheet || !entry->Sheet->Outline || !part.Outline)
        return false;
    CPart placed(part.Services());
    placed.CopyTransformed(part, PlacementOf(moved));
    const CPartFeature& outline = *placed.Outline;
    if (entry->Sheet->Outline->InterferenceWith(outline) != 1)
        return true;
    // Interference is asked in both directions, and either answer other than 0 rejects the place.
    for (const CPartFeature* v : entry->Sheet->Voids)
        if (v->InterferenceWith(outline) != 0 || outline.InterferenceWith(*v) != 0)
            return true;
    return false;
}

namespace {

// Moves one number of a permutation from `from` to `to`, shifting those between by one.
int Renumbered(int number, int from, int to)
{
    if (number == from)
        return to;
    // Moving 2 to 5 turns 3, 4 and 5 into 2, 3 and 4; moving 5 to 2 turns 2, 3 and 4 into 3, 4 and
    // 5. The numbers stay a permutation without gaps.
    if (from < to && number > from && number <= to)
        return number - 1;
    if (from > to && number >= to && number < from)
        return number + 1;
    return number;
}

} // namespace

void CNestLayout::MoveSequence(int from, int to)
{
    // Numbers above FirstPosParts belong to the second position, which is kept in Sequence2 and
    // counted from its own start. With 10 parts in the first position, a move from 12 to 14
    // becomes 2 to 4 there. Negative numbers are left untouched.
    const bool second = Reposition && from > FirstPosParts && to > FirstPosParts;
    const int shift = second ? FirstPosParts : 0;
    for (CInstanceList* list : InstanceLists)
        for (CPartInstance* i : list->Instances) {
            int32_t& n = second ? i->Sequence2 : i->Sequence;
            if (n >= 0)
                n = Renumbered(n, from - shift, to - shift);
        }
}

void CNestLayout::MoveCutoffSequence(int from, int to)
{
    // The same shift as for parts, but the second numbering is used just when the layout has
    // cutoffs in its second position.
    const bool second = from > FirstPosCutoffs && to > FirstPosCutoffs && SecondPosCutoffs > 0;
    const int shift = second ? FirstPosCutoffs : 0;
    for (CCutoff* c : Cutoffs) {
        int32_t& n = second ? c->SecondSeq : c->Sequence;
        if (n >= 0)
            n = Renumbered(n, from - shift, to - shift);
    }
}

void CNestLayout::MoveGridRunSequence(int from, int to)
{
    if (!GridNest)
        return;
    // Runs numbered 0 or below take no part in the order and keep their number.
    for (CInstanceList* list : InstanceLists)
        for (CGridInstance* g : list->GridInstances)
            if (g->Sequence > 0)
                g->Sequence = Renumbered(g->Sequence, from, to);
}

// --- snapping -------------------------------------------------------------------------------

int CNest::FindSnapPoint(int modes, double tolerance, const CNestLayout& layout, double x, double y, double& px,
                         double& py) const
{
    // Shared by both kinds of snap, so the closest candidate wins whatever its kind. The
    // comparisons are strict, so on a tie the candidate found first stays.
    double best = 99999999.0; // squared distances
    int answer = 0;
    const float fx = float(x), fy = float(y), tol = float(tolerance);
    auto nearestOn = [&](const CPartFeature& f) {
        double d = tolerance * tolerance;
        float nx = 0, ny = 0;
        if (f.FindNearestPoint(fx, fy, d, false, true, nx, ny) && d < best) {
            best = d;
            px = nx, py = ny;
            answer = 2;
        }
    };
    for (const CInstanceList* list : layout.InstanceLists) {
        const CPart* part = FindPart(list->Part);
        if (!part)
            continue;
        for (const CPartInstance* i : list->Instances) {
            // Instances whose stored box, widened by the tolerance, misses the point are dropped
            // before the costly placed copy is made.
            if (x < i->XLoc - tolerance || x > i->XLoc + i->Length + tolerance || y < i->YLoc - tolerance ||
                y > i->YLoc + i->Height + tolerance)
                continue;
            CPart placed(part->Services());
            placed.CopyTransformed(*part, PlacementOf(*i));
            if (modes & 1)
                if (const CVector* v = placed.FindVectorAt(fx, fy, tol, 181, nullptr, 0)) {
                    const double d = (double(v->X) - x) * (double(v->X) - x) + (double(v->Y) - y) * (double(v->Y) - y);
                    if (d < best) {
                        best = d;
                        px = v->X, py = v->Y;
                        answer = 1;
                    }
                }
            if (modes & 2) {
                for (const CPartFeature* f : placed.Features)
                    nearestOn(*f);
                if (const CPartFeature* o = placed.ActiveOutline())
                    nearestOn(*o);
            }
        }
    }
    if (modes & 2)
        if (const CSheetEntry* entry = FindSheetEntry(layout.Sheet); entry && entry->Sheet) {
            if (entry->Sheet->Outline)
                nearestOn(*entry->Sheet->Outline);
            for (const CPartFeature* v : entry->Sheet->Voids)
                nearestOn(*v);
        }
    return answer;
}
