// Where the beam goes off after a path and on again in the next one: the end-of-cut point from
// the cut feed and the control's timing, and on controls with smart rapids the transition through
// the rapid move planned with the NC interpreter's motion planner.

#include "common/PlaneDistance.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/ops/EndOfCutServices.h"
#include "part/ops/PartOpsServices.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace tarnex::part;

namespace {

// Pre-cut dwells and pierce times this long or shorter do not stop the beam between paths.
constexpr double kNoDwell = 0.0009;

// Returns null while the slot is empty, as it is before LoadProcessRecords has run or after it has
// failed.
const ICutProcess* ProcessOf(const CPart& part, const CPartFeature& f)
{
    return part.ProcessCache[f.Type % kProcessSlotCount].get();
}

// Distance over the product of a feed per minute and a time in milliseconds, in whole numbers
// first as the control computes it.
double FeedDistance(int feed, int ms, double divisor) { return double(int64_t(feed) * ms) / divisor; }

// Copies the list into a vector so that elements can be reached by index from either end.
std::vector<const CVector*> Elements(const CTypedPtrList<CVector>& list)
{
    std::vector<const CVector*> out;
    for (const CVector* v : list)
        out.push_back(v);
    return out;
}

// Centres are compared exactly, so this recognises pieces split from one arc and not arcs that
// nearly coincide. Either pointer may be null.
bool SameArc(const CVector* a, const CVector* b)
{
    return a && b && a->IsArc() && a->G == b->G && a->CX == b->CX && a->CY == b->CY;
}

// A planner's time as whole milliseconds; anything out of range is none.
int WholeMs(double ms) { return std::isfinite(ms) && ms >= 0 && ms < 1e9 ? int(ms) : 0; }

void SetStart(CMotionRecord& r, double x, double y)
{
    r.StartX = x;
    r.StartY = y;
}

} // namespace

void CPartFeature::ComputeEndOfCutPoint(int feed, int cycleMs, int delayMs)
{
    // A path whose transition was not planned keeps the points that ResetEndOfCut gave it.
    if (!EndOfCutPlanned || VectorList.IsEmpty())
        return;
    // Half a control cycle plus the delay, at cutting feed. A feed of 6000, a cycle of 4 ms and a
    // delay of 3 ms make 5 ms and a distance of 0.5. The half cycle is a whole-number division, so
    // 5 ms counts as 2.
    const double d = FeedDistance(feed, cycleMs / 2 + delayMs, 60000.0);
    const CVector* last = VectorList.GetTail();
    float sx = 0, sy = 0;
    StartOfElement(last, sx, sy);
    if (last->IsArc())
        PointOnArcAtDistance(last->X, last->Y, last->CX, last->CY, -d, last->G == kClockwiseArc ? 1 : 0, CutEndPointX,
                             CutEndPointY);
    else
        PointAlongDirection(last->X, last->Y, sx, sy, -d, CutEndPointX, CutEndPointY);
    // Here both end points are the same place, the second pair in float. After a planned
    // transition they differ.
    EndOfCutPointX = float(CutEndPointX);
    EndOfCutPointY = float(CutEndPointY);
}

void CPartFeature::ComputeEndOfCutPoint(const CPart& part)
{
    const ICutProcess* process = ProcessOf(part, *this);
    if (!process)
        return;
    const ICutMachineConfig& m = CutMachineConfig(part.Services());
    ComputeEndOfCutPoint(process->GetCutFeedrate(), m.CycleTimeMs(), m.EndOfCutDelayMs());
}

// Falls back to the plain geometry: beam on at the start of the lead-in and off at the regular cut
// end. With EndOfCutPlanned cleared, a later ComputeEndOfCutPoint changes nothing.
void CPartFeature::ResetEndOfCut(const CPartServices& services)
{
    EndOfCutPlanned = 0;
    BeamOnPoints[0] = BeamOnPoints[2] = Lead.LeadInStartX;
    BeamOnPoints[1] = BeamOnPoints[3] = Lead.LeadInStartY;
    GetCutEndPoint(services, CutEndPointX, CutEndPointY, false);
    EndOfCutPointX = float(CutEndPointX);
    EndOfCutPointY = float(CutEndPointY);
    // The next path reads these values when its transition is planned, so stale ones must not
    // remain.
    NextMoveValues[0] = NextMoveValues[1] = 0;
}

void CPart::ResetEndOfCut()
{
    for (CPartFeature* f : Features)
        f->ResetEndOfCut(Services());
    if (Outline)
        Outline->ResetEndOfCut(Services());
}

// Fills the end, feed and arc data of one move. The start and the link to the previous move are
// the caller's job, because an element does not know where it begins.
void CPart::FillMotionRecord(CMotionRecord& r, const CVector& v, const CPartFeature& f) const
{
    r.Rapid = false;
    r.EndX = v.X;
    r.EndY = v.Y;
    const ICutProcess* process = ProcessOf(*this, f);
    const int cutFeed = process ? process->GetCutFeedrate() : 0;
    // F is coded: 9999 takes the cut feed of the process, a negative value is a percentage of it,
    // and anything else is the feed itself. With a cut feed of 4000, -75 gives 3000. Without a
    // process record the cut feed is 0.
    if (v.F == 9999)
        r.Feed = cutFeed;
    else if (v.F < 0)
        r.Feed = int(int64_t(cutFeed) * -v.F / 100);
    else
        r.Feed = v.F;
    r.Arc = v.IsArc();
    r.Clockwise = v.G == kClockwiseArc;
    if (r.Arc) {
        r.CX = v.CX;
        r.CY = v.CY;
        // The limit for the arc can lower the feed but not raise it.
        const int limit = v.ArcFeedLimit(Services(), float(ArcFeedSettings(Services()).MinArcTolerance), ArcTol);
        if (limit < r.Feed)
            r.Feed = limit;
    }
}

// Plans the move from the end of the previous path to the start of this one and writes to both:
// the beam-off points go to previous, the beam-on points and transition points to this path. Paths
// must be handled in cutting order, because previous->NextMoveValues is read here. Whenever no
// transition is possible, this path is reset to its plain points.
void CPartFeature::UpdateEndOfCut(CPart& part, CPartFeature* previous)
{
    const CPartServices& services = part.Services();
    if (!previous || previous->Open) {
        ResetEndOfCut(services);
        return;
    }
    const ICutProcess* process = ProcessOf(part, *this);
    if (!process) {
        ResetEndOfCut(services);
        return;
    }
    const ICutMachineConfig& machine = CutMachineConfig(services);
    // The beam stops between the paths anyway: only the previous path's own end is computed.
    if (Open || (Opt & FeatureFlag::NoTransitionTarget) || process->GetPrecutDwellTime() > kNoDwell ||
        process->GetPierceTime() > kNoDwell || (machine.RapidPierce() && UsesPierceT2(services))) {
        // This takes effect only if the transition into the previous path was planned, as
        // ComputeEndOfCutPoint requires.
        previous->ComputeEndOfCutPoint(part);
        ResetEndOfCut(services);
        return;
    }
    IMotionPlanner* planner = services.Planner;
    const std::vector<const CVector*> prev = Elements(previous->VectorList);
    const std::vector<const CVector*> path = Elements(VectorList);
    const std::vector<const CVector*> leadIn = Elements(Lead.LeadIn);
    // The previous path needs two elements, since the planner is given its last cut and the move
    // before that.
    if (!planner || prev.size() < 2 || path.empty()) {
        ResetEndOfCut(services);
        return;
    }

    // The last cut of the previous path, as one move when its last two pieces are one arc.
    CMotionRecord r0, r1, rr, ra, rb, rc;
    // r0 is the move before the last cut and r1 the last cut. With four elements whose last two
    // are one arc, i0 goes from 2 to 1: r0 is then element 1, and r1 runs from its end to the end
    // of element 3, which covers the whole arc.
    size_t i0 = prev.size() - 2;
    if (SameArc(prev[i0], prev[i0 + 1]) && i0 > 0)
        --i0;
    // An element starts at the end of the one before it, the first one at the path's start point.
    if (i0 > 0)
        SetStart(r0, prev[i0 - 1]->X, prev[i0 - 1]->Y);
    else
        SetStart(r0, previous->X, previous->Y);
    part.FillMotionRecord(r0, *prev[i0], *previous);
    SetStart(r1, r0.EndX, r0.EndY);
    part.FillMotionRecord(r1, *prev.back(), *previous);
    // The records are chained backwards by pointer in the order of travel, so all of them must
    // stay alive until the planner is done.
    r1.Previous = &r0;

    // The rapid move runs from the end of the last cut to the start of this path's lead-in.
    SetStart(rr, r1.EndX, r1.EndY);
    rr.EndX = Lead.LeadInStartX;
    rr.EndY = Lead.LeadInStartY;
    rr.Rapid = true;
    rr.Previous = &r1;

    // The first moves of this path from its lead point.
    const CVector* a = nullptr;
    const CVector* b = nullptr;
    const CVector* c = nullptr;
    // a, b and c are the first three moves after the rapid, taken from the lead-in and then from
    // the path. b and c stay null when the path is too short.
    if (leadIn.empty()) {
        a = path[0];
        b = path.size() > 1 ? path[1] : nullptr;
        c = path.size() > 2 ? path[2] : nullptr;
    } else if (leadIn.size() >= 2) {
        a = leadIn[0];
        b = leadIn[1];
        c = leadIn.size() > 2 ? leadIn[2] : path[0];
    } else {
        a = leadIn[0];
        // With a single lead-in element and three pieces of one arc after it, k ends at 2: b is
        // path[2] and c is path[3]. Since rb starts at the end of the lead-in, the record spans
        // all three pieces.
        size_t k = 0;
        // Up to three pieces of one arc make one move.
        for (int merge = 0; merge < 2 && k + 1 < path.size() && SameArc(path[k], path[k + 1]); ++merge)
            ++k;
        b = path[k];
        c = k + 1 < path.size() ? path[k + 1] : nullptr;
    }
    SetStart(ra, Lead.LeadInStartX, Lead.LeadInStartY);
    part.FillMotionRecord(ra, *a, *this);
    ra.Previous = &rr;
    if (b) {
        SetStart(rb, ra.EndX, ra.EndY);
        part.FillMotionRecord(rb, *b, *this);
        rb.Previous = &ra;
    }
    if (b && c) {
        SetStart(rc, rb.EndX, rb.EndY);
        part.FillMotionRecord(rc, *c, *this);
        rc.Previous = &rb;
    }

    // The neighbouring cuts are planned first, because PlanTransition works on the records these
    // calls have prepared.
    planner->BlendMoves(r0, r1);
    planner->PlanMove(r1, &rr, 1, 0);
    planner->PlanMove(ra, b ? &rb : nullptr, 2, 0);
    if (b && c) {
        planner->PlanMove(rb, &rc, 0, 0);
        // Kept for the transition into the next path. The blend time may be read only after
        // PlanMove has worked on rb.
        NextMoveValues[0] = WholeMs(rb.BlendTimeMs);
        NextMoveValues[1] = rb.Feed;
    } else {
        NextMoveValues[0] = NextMoveValues[1] = 0;
    }
    // A negative result means that no transition was found, and the plain points are used.
    if (planner->PlanTransition(r1, rr, ra, previous->NextMoveValues[0], previous->NextMoveValues[1]) < 0) {
        ResetEndOfCut(services);
        return;
    }

    EndOfCutPlanned = 1;
    // The points are read after PlanTransition: one on the last cut, then three or four on the
    // rapid. A missing fourth one is marked by -1000 in both coordinates.
    const double p[5][2] = {{r1.Points[0][0], r1.Points[0][1]},
                            {rr.Points[0][0], rr.Points[0][1]},
                            {rr.Points[1][0], rr.Points[1][1]},
                            {rr.Points[2][0], rr.Points[2][1]},
                            {rr.FourthPoint ? rr.Points[3][0] : -1000, rr.FourthPoint ? rr.Points[3][1] : -1000}};
    // Stored flat as x, y pairs, so point 3 is found at indexes 6 and 7.
    for (int k = 0; k < 5; ++k) {
        TransitionPoints[2 * k] = float(p[k][0]);
        TransitionPoints[2 * k + 1] = float(p[k][1]);
    }

    const int cycle = machine.CycleTimeMs();
    // The divisor 120000 gives the way covered in half a cycle, 60000 that of a full one. At a
    // feed of 6000 and a cycle of 4 ms, d1 is 0.2 and d2 is 0.4.
    const double d1 = FeedDistance(r1.Feed, cycle, 120000.0);
    const double d2 = FeedDistance(ra.Feed, cycle, 60000.0);
    // The previous path gets two beam-off points from the same base point: EndOfCutPoint on the
    // straight line through the first two transition points, and CutEndPoint on the cut element
    // itself.
    PointAlongDirection(p[0][0], p[0][1], p[1][0], p[1][1], d1, previous->EndOfCutPointX, previous->EndOfCutPointY);
    if (r1.Arc)
        PointOnArcAtDistance(p[0][0], p[0][1], r1.CX, r1.CY, d1, r1.Clockwise ? 1 : 0, previous->CutEndPointX,
                             previous->CutEndPointY);
    else
        PointAlongDirection(p[0][0], p[0][1], r1.StartX, r1.StartY, d1, previous->CutEndPointX, previous->CutEndPointY);
    // The beam-on side is built the same way: the first pair on the line through transition points
    // 3 and 2, the second pair on this path's first cutting move.
    PointAlongDirection(p[3][0], p[3][1], p[2][0], p[2][1], d2, BeamOnPoints[0], BeamOnPoints[1]);
    if (ra.Arc)
        PointOnArcAtDistance(p[3][0], p[3][1], ra.CX, ra.CY, d2, ra.Clockwise ? 1 : 0, BeamOnPoints[2],
                             BeamOnPoints[3]);
    else
        PointAlongDirection(p[3][0], p[3][1], ra.EndX, ra.EndY, d2, BeamOnPoints[2], BeamOnPoints[3]);
}

void CPart::UpdateEndOfCut()
{
    // Comes first so that each early return below leaves every path with its plain points.
    ResetEndOfCut();
    const ICutMachineConfig& machine = CutMachineConfig(Services());
    IMotionPlanner* planner = Services().Planner;
    // LoadProcessRecords stands last because it empties and refills the cache; it is not run when
    // the planning is impossible anyway.
    if (!planner || !machine.IsFullFeatureControl() || !machine.SmartRapids() || !LoadProcessRecords())
        return;
    planner->Reset();
    CPartFeature* previous = nullptr;
    for (CPartFeature* f : Features) {
        f->UpdateEndOfCut(*this, previous);
        previous = f;
    }
    if (Outline) {
        Outline->UpdateEndOfCut(*this, previous);
        // No path follows the outline that could set its beam-off point, so the outline computes
        // its own.
        Outline->ComputeEndOfCutPoint(*this);
    }
}

bool CPart::LoadFeatureProcessRecords(const CPartFeature& f, const CString& partText)
{
    // An excluded feature needs no records and counts as loaded.
    if (f.IsExcluded())
        return true;
    ICutProcessLibrary* library = Services().ProcessLibrary;
    // The cache holds one record per slot; a second-bank process shares its slot's record.
    auto fill = [&](int slot) {
        std::unique_ptr<ICutProcess>& record = ProcessCache[slot % kProcessSlotCount];
        // A slot that is already filled is not loaded again. Without a library an empty slot stays
        // empty and the call fails.
        if (!record && library)
            record = library->Load(slot % kProcessSlotCount, Material, partText);
        return record != nullptr;
    };
    if (!fill(f.Type))
        return false;
    for (const CVector* v : f.Lead.LeadIn)
        if (!fill(v->Process))
            return false;
    // Lead-out elements are looked at only in a custom lead-out, and path elements only where they
    // are flagged with a process change.
    if (f.Lead.CustomLeadOut)
        for (const CVector* v : f.Lead.LeadOut)
            if (!fill(v->Process))
                return false;
    for (const CVector* v : f.VectorList)
        if ((v->Opts & VectorFlag::ProcessChange) && !fill(v->Process))
            return false;
    return true;
}

// Loads all the records or none: after one failure no further feature is tried and the cache is
// emptied, so a partial set cannot be used by mistake.
bool CPart::LoadProcessRecords()
{
    ClearProcessCache();
    const CString text = CString::Formatted(u"Part: %s", FileName);
    bool ok = true;
    for (const CPartFeature* f : Features)
        if (ok && !LoadFeatureProcessRecords(*f, text))
            ok = false;
    if (ok && Outline && !LoadFeatureProcessRecords(*Outline, text))
        ok = false;
    if (!ok)
        ClearProcessCache();
    return ok;
}
