// The sequencer's run state and the preparation of a part before ordering.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "config/ConfigData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"

#include <cmath>
#include <numbers>

namespace tarnex::sequencing {

namespace {
// Two lines of one edge, split by an earlier lead placement, differ by less than this in direction.
constexpr double kCollinearAngle = 0.0017;

// The first element does not know its start, so the feature's own point is passed in. An empty
// feature gives 0.
float StartTangentOf(const CPartFeature& f)
{
    const CVector* first = f.VectorList.GetHead();
    if (!first)
        return 0;
    float start = 0, end = 0;
    first->TangentAngle(f.X, f.Y, start, end);
    return start;
}
} // namespace

CSequencerSettings SequencerSettingsFrom(const CConfigData& config)
{
    CSequencerSettings s;
    s.MinHoleArea = config.MinHoleArea;
    // Kept within 1 to 150: 0 becomes 1 and 200 becomes 150.
    s.Sections = config.AvoidanceSections < 1 ? 1 : (config.AvoidanceSections > 150 ? 150 : config.AvoidanceSections);
    s.BufferZone = config.AvoidanceBufferZone;
    s.EtchFirst = config.EtchFeaturesFirst != 0;
    const int where = config.PreferredLeadInLocation;
    // A number outside 0 to 3 falls back to automatic instead of being cast to an undefined
    // location.
    s.LeadIn = where >= 0 && where <= 3 ? LeadLocation(where) : LeadLocation::automatic;
    s.LineDistance = config.LeadInLineOffset;
    s.ArcDistance = config.LeadInArcOffset;
    s.PartSubprograms = config.PartSubprograms != 0;
    s.GridMacro = config.GridMacro != 0;
    s.IgnoreHeadRaisePenalty = config.IgnoreHeadRaisePenalty != 0;
    s.OlderControlWithKerf = config.IsOlderControl() && !config.KerfCompensationOff;
    return s;
}

CFeatureAvoidSequencer::CFeatureAvoidSequencer(const CSequencerSettings& settings,
                                               const tarnex::part::CPartServices& services, IInteraction* interaction)
    : settings_(settings), services_(services), interaction_(interaction)
{}

CFeatureAvoidSequencer::~CFeatureAvoidSequencer() = default;

// Resets the entry before filling it, so nothing of an earlier feature remains; a null feature
// leaves it empty.
void CFeatureAvoidSequencer::InitWork(CSeqWork& w, CPartFeature* f) const
{
    w = CSeqWork{};
    w.Feature = f;
    if (!f)
        return;
    // PrepareFeature may have moved the feature's start since, and measuring now would give
    // another lead. Its recorded values therefore come first.
    if (auto it = prepared_.find(f); it != prepared_.end()) {
        w.SeqLeadLength = it->second.Length;
        w.SeqLeadAngle = it->second.Angle;
        w.SeqStartTangent = it->second.StartTangent;
    } else {
        const double dx = double(f->Lead.LeadInStartX) - f->X, dy = double(f->Lead.LeadInStartY) - f->Y;
        w.SeqLeadLength = float(std::hypot(dx, dy));
        w.SeqLeadAngle = float(std::atan2(dy, dx));
        w.SeqStartTangent = StartTangentOf(*f);
    }
    w.Etched = f->IsEtchProcess(services_);
    // A feature is no obstacle when it is small, etched or pierced at its centre; an area equal to
    // the limit still counts as small.
    w.NoObstacle = f->Area <= settings_.MinHoleArea || w.Etched || (f->Opt & FeatureFlag::CentrePierce);
    w.SeqEntryX = f->Lead.LeadInStartX;
    w.SeqEntryY = f->Lead.LeadInStartY;
    w.SeqExitX = f->X;
    w.SeqExitY = f->Y;
    // A closed feature is entered at its lead-in start and left at its own start point. An open or
    // etched one is entered at its start point and left at the end of its last element.
    if ((f->Open || w.Etched) && !f->VectorList.IsEmpty()) {
        w.SeqEntryX = f->X;
        w.SeqEntryY = f->Y;
        w.SeqExitX = f->VectorList.GetTail()->X;
        w.SeqExitY = f->VectorList.GetTail()->Y;
    }
}

// The order holds pointers into the work entries, which resizing can move, so it is emptied here
// and has to be filled again afterwards.
void CFeatureAvoidSequencer::LoadWork(const std::vector<CPartFeature*>& features)
{
    work_.resize(features.size());
    for (size_t i = 0; i < features.size(); ++i)
        InitWork(work_[i], features[i]);
    InitWork(outlineWork_, part_ ? part_->Outline.get() : nullptr);
    // Room for every feature and the two empty entries that end an order.
    order_.assign(features.size() + 2, nullptr);
}

void CFeatureAvoidSequencer::ClearOrder() { std::fill(order_.begin(), order_.end(), nullptr); }

// Writes the two empty entries after the last used one: a count of 3 clears entries 3 and 4. The
// size check keeps it inside the array.
void CFeatureAvoidSequencer::EndOrder(int count)
{
    for (int i = count; i < count + 2 && i < int(order_.size()); ++i)
        order_[size_t(i)] = nullptr;
}

void CFeatureAvoidSequencer::Begin(CPart& part)
{
    part_ = &part;
    // The records are keyed by feature address, so those of an earlier part must not be taken for
    // this one's.
    prepared_.clear();
    std::vector<CPartFeature*> list;
    list.reserve(size_t(part.Features.GetCount()));
    for (CPartFeature* f : part.Features)
        list.push_back(f);
    // Needs part_ to be set already, because it also prepares the entry of the outline.
    LoadWork(list);
    for (size_t i = 0; i < work_.size(); ++i)
        order_[i] = &work_[i];
    ComputeMeanFeatureSize();
}

void CFeatureAvoidSequencer::EnterFeature(int index, CPartFeature& feature)
{
    if (index < 0)
        return;
    // Begin sized the order for the part's features; nothing further fits.
    if (size_t(index) >= work_.size())
        return;
    InitWork(work_[size_t(index)], &feature);
    order_[size_t(index)] = &work_[size_t(index)];
}

// Joins an edge split at the start point. If the feature starts at (5,0), its first line runs to
// (10,0) and its last comes from (0,0), the last is removed and the start moves to (0,0), so the
// first line covers the whole edge. Open features are left alone.
void CFeatureAvoidSequencer::PrepareFeature(CPartFeature& f)
{
    if (f.Open)
        return;
    LeadFields lead;
    const double dx = double(f.Lead.LeadInStartX) - f.X, dy = double(f.Lead.LeadInStartY) - f.Y;
    lead.Length = float(std::hypot(dx, dy));
    lead.Angle = float(std::atan2(dy, dx));
    lead.StartTangent = StartTangentOf(f);
    // Recorded before the start can move, so InitWork still sees the lead as it was placed.
    prepared_[&f] = lead;
    if (f.VectorList.GetCount() < 2)
        return;
    CVector* first = f.VectorList.GetHead();
    CVector* last = f.VectorList.GetTail();
    POSITION pos = f.VectorList.GetTailPosition();
    // Steps back from the tail to the element before it, which exists because there are at least
    // two. Its end is where the last element starts.
    f.VectorList.GetPrev(pos);
    const CVector* beforeLast = f.VectorList.GetAt(pos);
    bool rejoin = false;
    if (first->IsArc()) {
        // For arcs an equal direction is not enough, so the element itself decides whether it
        // continues the first.
        rejoin = last->IsContinuationOf(*first);
    } else if (!last->IsArc()) {
        float a1 = 0, a2 = 0, b1 = 0, b2 = 0;
        first->TangentAngle(f.X, f.Y, a1, a2);
        last->TangentAngle(beforeLast->X, beforeLast->Y, b1, b2);
        double d = std::fabs(double(a1) - b1);
        // Directions wrap at a full turn: 0.0005 and 6.2827 differ by 6.2822, which becomes about
        // 0.001 and counts as collinear.
        if (d > std::numbers::pi)
            d = 2 * std::numbers::pi - d;
        rejoin = d < kCollinearAngle;
    }
    if (rejoin) {
        f.X = beforeLast->X;
        f.Y = beforeLast->Y;
        f.VectorList.RemoveTail();
    }
}

void CFeatureAvoidSequencer::PrepareAllFeatures()
{
    if (!part_)
        return;
    for (CPartFeature* f : part_->Features)
        PrepareFeature(*f);
    if (part_->Outline)
        PrepareFeature(*part_->Outline);
}

void CFeatureAvoidSequencer::SplitAllArcs()
{
    if (!part_)
        return;
    for (CPartFeature* f : part_->PreProcessed)
        f->SplitArcsAtQuadrants();
    for (CPartFeature* f : part_->Features)
        f->SplitArcsAtQuadrants();
    if (part_->Outline)
        part_->Outline->SplitArcsAtQuadrants();
}

void CFeatureAvoidSequencer::ComputeMeanFeatureSize()
{
    // Stays 0 without a part or features, which also avoids dividing by a count of zero.
    meanArea_ = 0;
    if (!part_ || part_->Features.IsEmpty())
        return;
    double sum = 0;
    for (const CPartFeature* f : part_->Features)
        sum += f->Area;
    meanArea_ = float(sum / part_->Features.GetCount());
}

} // namespace tarnex::sequencing
