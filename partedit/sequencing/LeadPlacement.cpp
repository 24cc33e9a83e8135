// Where each contour's lead-in goes once the cut order is known, and the entry and exit points the
// ordering trials measure.

#include "partedit/sequencing/FeatureAvoidSequencer.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "platform/RoundedPi.h"
#include "platform/Transform2D.h"

#include <cmath>

namespace tarnex::sequencing {

namespace {

// The test point behind the lead point when the lead-in is too short to test its pierce point.
constexpr double kShortLead = 0.005;

// The element before `element` (the last before the first) and the start point of `element`.
CVector* PreviousOf(const CPartFeature& f, const CVector* element, float& sx, float& sy)
{
    // An element stores only its end, so its start is the end of the one before. The first element
    // has the tail as predecessor and starts at the feature's own X and Y.
    CVector* previous = f.VectorList.GetTail();
    sx = f.X;
    sy = f.Y;
    for (CVector* v : f.VectorList) {
        if (v == element) {
            if (previous && previous != f.VectorList.GetTail()) {
                sx = previous->X;
                sy = previous->Y;
            }
            return previous;
        }
        previous = v;
    }
    return previous;
}

CVector* PreviousCyclic(const CPartFeature& f, const CVector* element)
{
    float sx = 0, sy = 0;
    return PreviousOf(f, element, sx, sy);
}

bool IsKind(const CVector* v, LeadLocation where)
{
    return where == LeadLocation::nearestArc ? v->IsArc() : !v->IsArc();
}

} // namespace

bool CFeatureAvoidSequencer::KeepLeadAtVertex(const CSeqWork& w) const
{
    if (!w.Feature || !w.Feature->Outline)
        return false;
    const bool straightBack = std::fabs(std::fabs(double(w.SeqLeadAngle) - w.SeqStartTangent) - 3.14) <= 0.01;
    return (straightBack && w.Feature->Lead.LeadInLength > 0.0001f) || option_ != 0;
}

// Common end of every placement. A trial (`apply` false) writes only the entry and exit, leaving
// the contour and the record's lead angles as they were, so trials can be repeated; an applied run
// also moves the lead and the contour's start.
void CFeatureAvoidSequencer::Finish(CSeqWork& w, CVector* element, float lx, float ly, double tangent, bool inside,
                                    bool apply)
{
    CPartFeature& f = *w.Feature;
    // The lead turns by as much as the contour direction changes. Lead angle 1.57 at start tangent
    // 0, moved to where the tangent is 1.57, gives 3.14, so the pierce point lies to the left of
    // the lead point.
    const double t = double(w.SeqLeadAngle) + tangent - w.SeqStartTangent;
    w.SeqExitX = lx;
    w.SeqExitY = ly;
    w.SeqEntryX = float(lx + w.SeqLeadLength * std::cos(t));
    w.SeqEntryY = float(ly + w.SeqLeadLength * std::sin(t));
    if (!apply)
        return;
    f.TransformLeadIn(double(w.SeqEntryX) - f.Lead.LeadInStartX, double(w.SeqEntryY) - f.Lead.LeadInStartY,
                      tangent - w.SeqStartTangent);
    // A lead point within an element splits it: the clone runs from the old start to the lead
    // point, and the original, now the first element, runs from there to its unchanged end.
    if (inside) {
        auto piece = element->Clone();
        piece->X = lx;
        piece->Y = ly;
        f.VectorList.InsertBefore(f.VectorList.Find(element), std::move(piece));
    } else if (f.StartSplitsElement()) {
        // The last element runs on into the first, and the element after the one before it is
        // taken to be the first: join the two, or the last would be cut again after the new
        // start and the first from there.
        if (element == f.VectorList.GetTail())
            element = f.VectorList.GetHead();
        f.VectorList.RemoveTail();
    }
    f.RotateStartTo(element);
    f.X = lx;
    f.Y = ly;
    if (f.Lead.CustomLeadOut)
        f.PlaceCustomLeadOut();
    // The lead keeps its angle to the contour at the new start.
    w.SeqLeadAngle = float(t);
    w.SeqStartTangent = float(tangent);
    // Angle and start tangent count only as a pair, since later placements use their difference,
    // so the stored copy must change with them.
    prepared_[&f] = LeadFields{w.SeqLeadLength, w.SeqLeadAngle, w.SeqStartTangent};
}

// Tries the lead on `e` and walks backwards through the contour while the test point falls on the
// wrong side. The caller sets budget_ to the element count, which gives each element one try; when
// it runs out, Finish is not called and entry, exit and contour stay as they were.
void CFeatureAvoidSequencer::PlaceLeadStep(CSeqWork& w, CVector* e, bool apply)
{
    CPartFeature& f = *w.Feature;
    for (;;) {
        if (budget_ <= 0)
            return;
        --budget_;
        float sx = 0, sy = 0;
        CVector* previous = PreviousOf(f, e, sx, sy);
        const double len = e->Length(sx, sy, false);
        float theta = 0, endTangent = 0;
        e->TangentAngle(sx, sy, theta, endTangent);
        double d = len * 0.5;
        if (settings_.LeadIn == LeadLocation::nearestLine && !e->IsArc())
            d = std::min(double(settings_.LineDistance), d);
        if (settings_.LeadIn == LeadLocation::nearestArc && e->IsArc())
            d = std::min(double(settings_.ArcDistance), d);
        double lx = sx, ly = sy, tangent = theta;
        bool inside = true;
        if (!e->IsArc()) {
            if (KeepLeadAtVertex(w)) {
                // The lead stays at the element's start, so nothing is split and the side test
                // below is skipped.
                inside = false;
            } else {
                lx = sx + d * std::cos(double(theta));
                ly = sy + d * std::sin(double(theta));
            }
        } else {
            const double r = e->Radius();
            // Arc length over radius gives the swept angle, subtracted for clockwise travel and so
            // negated for the other direction. A counter-clockwise arc of radius 2 starting at
            // angle 0, with d = 1.57, has phi = -0.785: the lead point lies at angle 0.785 and the
            // tangent grows by the same amount.
            double phi = r > 0 ? d / r : 0;
            if (e->G == kCounterClockwiseArc)
                phi = -phi;
            const double a0 = std::atan2(double(sy) - e->CY, double(sx) - e->CX);
            lx = e->CX + r * std::cos(a0 - phi);
            ly = e->CY + r * std::sin(a0 - phi);
            tangent = theta - phi;
        }
        const double t = double(w.SeqLeadAngle) + tangent - w.SeqStartTangent;
        double tx = lx + w.SeqLeadLength * std::cos(t), ty = ly + w.SeqLeadLength * std::sin(t);
        const bool shortLead = w.SeqLeadLength < kShortLead;
        if (shortLead) {
            tx = lx + kShortLead * std::cos(tangent + 3.1415);
            ty = ly + kShortLead * std::sin(tangent + 3.1415);
        }
        // The lead-in must not cut into the part: for the outline its pierce point lies outside the
        // contour, for a hole inside it (a hole without a lead-in has nothing to test).
        if (inside && (f.Outline || !shortLead)) {
            CTransform2D identity;
            identity.Set(1, 0, 0, 0, 0);
            const bool in = f.ContainsPoint(float(tx), float(ty), identity);
            // The outline rejects a point inside it, a hole one outside it; either way the element
            // before is tried next.
            if (f.Outline ? in : !in) {
                e = previous;
                continue;
            }
        }
        Finish(w, e, float(lx), float(ly), tangent, inside, apply);
        return;
    }
}

void CFeatureAvoidSequencer::PlaceLeadOnElement(CSeqWork& w, CVector* e, bool apply)
{
    budget_ = w.Feature->VectorList.GetCount();
    PlaceLeadStep(w, e, apply);
}

// Puts the lead where `e` ends and `next` begins, without splitting an element or testing the
// side. The tangent is square to the radius of `next`: at angle 0 on its circle, clockwise travel
// heads to -1.57 and counter-clockwise to +1.57.
void CFeatureAvoidSequencer::PlaceLeadAtArcJoint(CSeqWork& w, CVector* e, CVector* next, bool apply)
{
    const float lx = e->X, ly = e->Y;
    const double radial = std::atan2(double(ly) - next->CY, double(lx) - next->CX);
    const double tangent = next->G == kClockwiseArc ? radial - kHalfPiSixFigures : radial + kHalfPiSixFigures;
    Finish(w, next, lx, ly, tangent, false, apply);
}

// The lead takes the direction in which `next` leaves the corner, as `next` becomes the first
// element.
void CFeatureAvoidSequencer::PlaceLeadAtCorner(CSeqWork& w, CVector* e, CVector* next, bool apply)
{
    const float lx = e->X, ly = e->Y;
    float tangent = 0, end = 0;
    next->TangentAngle(lx, ly, tangent, end);
    Finish(w, next, lx, ly, tangent, false, apply);
}

// Turns the chosen element into a lead position according to the configured location. A lead kept
// at its vertex overrides that setting.
void CFeatureAvoidSequencer::PlaceLeadAt(CSeqWork& w, CVector* e, bool apply)
{
    CPartFeature& f = *w.Feature;
    CVector* next = f.NextElementCyclic(e);
    if (!next)
        next = f.VectorList.GetHead();
    const LeadLocation where = settings_.LeadIn;
    bool atE = KeepLeadAtVertex(w) || where == LeadLocation::automatic;
    if (!atE && where == LeadLocation::nearestIntersection) {
        PlaceLeadAtCorner(w, e, next, apply);
        return;
    }
    if (!atE && IsKind(e, where))
        atE = true;
    if (!atE) {
        CVector* forward = next;
        CVector* backward = PreviousCyclic(f, e);
        // Searches both ways one step at a time, forward winning a tie: from element 0 of four,
        // the order is 1, 3, 2. If no element is of the wanted kind, the lead falls back to `e`.
        for (;;) {
            if (forward == e || backward == e)
                break;
            if (IsKind(forward, where)) {
                PlaceLeadOnElement(w, forward, apply);
                return;
            }
            if (IsKind(backward, where)) {
                PlaceLeadOnElement(w, backward, apply);
                return;
            }
            forward = f.NextElementCyclic(forward);
            if (!forward)
                forward = f.VectorList.GetHead();
            backward = PreviousCyclic(f, backward);
        }
    }
    if (next != e && next->IsContinuationOf(*e))
        PlaceLeadAtArcJoint(w, e, next, apply);
    else
        PlaceLeadOnElement(w, e, apply);
}

// Chooses the element whose end point lies furthest into the wanted corner: sector 1 is largest x
// and y, 2 smallest x and largest y, 3 smallest both, 4 largest x and smallest y. SeqXFirst
// decides which axis is compared first; for ends (5,0) and (4,3) in sector 1 it picks (5,0),
// otherwise (4,3).
void CFeatureAvoidSequencer::SelectLeadElement(CSeqWork& w, bool apply)
{
    CPartFeature& f = *w.Feature;
    CVector* best = nullptr;
    const int sector = w.SeqSector >= 1 && w.SeqSector <= 3 ? w.SeqSector : 4;
    const bool xFirst = w.SeqXFirst != 0;
    // Signs of the wanted extremes: +1 the largest, -1 the smallest.
    const float sxSign = sector == 1 || sector == 4 ? 1.f : -1.f;
    const float sySign = sector == 1 || sector == 2 ? 1.f : -1.f;
    float bp = 0, bs = 0;
    for (CVector* v : f.VectorList) {
        const float x = v->X * sxSign, y = v->Y * sySign;
        const float p = xFirst ? x : y, s = xFirst ? y : x;
        if (!best || p > bp || (p == bp && s > bs)) {
            best = v;
            bp = p;
            bs = s;
        }
    }
    if (best)
        PlaceLeadAt(w, best, apply);
}

void CFeatureAvoidSequencer::PlaceOutlineLead(float x, float y, bool apply)
{
    if (!part_ || !part_->Outline || outlineWork_.Feature != part_->Outline.get())
        return;
    // With features to cut, the outline starts near the given point; without any, x and y are
    // ignored and the corner of smallest x, then smallest y, is used.
    if (!work_.empty()) {
        double best = 9e10;
        float nx = 0, ny = 0;
        CVector* e = part_->Outline->FindNearestPoint(x, y, best, false, true, nx, ny);
        if (!e)
            return;
        PlaceLeadAt(outlineWork_, e, apply);
    } else {
        outlineWork_.SeqSector = 3;
        outlineWork_.SeqXFirst = 1;
        SelectLeadElement(outlineWork_, apply);
    }
    if (apply)
        part_->UpdateSizeFromOutline();
}

// For contours cut without a placed lead: entry at the start, exit at the end of the last element,
// or at the start when there are no elements.
void CFeatureAvoidSequencer::ComputeEntryExitOpen(CSeqWork& w) const
{
    const CPartFeature& f = *w.Feature;
    w.SeqEntryX = f.X;
    w.SeqEntryY = f.Y;
    const CVector* last = f.VectorList.GetTail();
    w.SeqExitX = last ? last->X : f.X;
    w.SeqExitY = last ? last->Y : f.Y;
}

// Places leads from the last feature back to the first, because each one aims at the entry of the
// feature cut after it. Returns 0 if a position in the order is empty, and 1 otherwise, also for a
// part without features.
int CFeatureAvoidSequencer::AssignLeads(bool apply)
{
    const int n = int(work_.size());
    if (n == 0)
        return 1;
    CSeqWork* last = order_[size_t(n - 1)];
    if (!last)
        return 0;
    // The outline's entry starts from its pierce point in every run, whatever ran before.
    InitWork(outlineWork_, part_ ? part_->Outline.get() : nullptr);
    // The last feature and the outline each need the other's entry. A trial placement of the last
    // one at its sector 4 corner breaks the circle: the outline lead goes near that, and the loop
    // then places the last feature properly.
    if (!last->Feature->Open && !last->Etched) {
        last->SeqSector = 4;
        last->SeqXFirst = 1;
        SelectLeadElement(*last, false);
        PlaceOutlineLead(last->SeqEntryX, last->SeqEntryY, false);
    }
    for (int i = n - 1; i >= 0; --i) {
        const CSeqWork* after = i == n - 1 ? &outlineWork_ : order_[size_t(i) + 1];
        const float tx = after->SeqEntryX, ty = after->SeqEntryY;
        CSeqWork* w = order_[size_t(i)];
        if (!w)
            return 0;
        CPartFeature& f = *w->Feature;
        if (f.Open || w->Etched) {
            ComputeEntryExitOpen(*w);
            if (f.Open) {
                const double de =
                    double(w->SeqExitX - tx) * (w->SeqExitX - tx) + double(w->SeqExitY - ty) * (w->SeqExitY - ty);
                const double ds =
                    double(w->SeqEntryX - tx) * (w->SeqEntryX - tx) + double(w->SeqEntryY - ty) * (w->SeqEntryY - ty);
                // An open contour should end at the point nearer to the next entry. From (0,0) to
                // (10,0) with the next entry at (1,0), de is 81 and ds is 1, so it is cut from the
                // far end. Squared distances are enough for the comparison.
                if (de > ds) {
                    std::swap(w->SeqEntryX, w->SeqExitX);
                    std::swap(w->SeqEntryY, w->SeqExitY);
                    if (apply)
                        f.Reverse(services_);
                }
            }
            if (apply) {
                // Read after any reversal, so that the lead-in begins at the start now in force.
                f.Lead.LeadInStartX = f.X;
                f.Lead.LeadInStartY = f.Y;
            }
            continue;
        }
        const CFloatBox& b = f.Extents;
        const float cx = (b.MinX + b.MaxX) / 2, cy = (b.MinY + b.MaxY) / 2;
        // The corner facing the next entry is chosen from where that point lies around the box.
        // Off a corner, the axis with the larger gap is compared first: for a box from (0,0) to
        // (4,2) and a target at (7,3), the gaps are 3 in x and 1 in y, giving sector 1 with x
        // first.
        uint8_t sector = 1, xFirst = 1;
        if (tx < b.MinX) {
            if (ty < b.MinY) {
                sector = 3;
                xFirst = std::fabs(ty - b.MinY) < std::fabs(tx - b.MinX);
            } else if (ty > b.MaxY) {
                sector = 2;
                xFirst = std::fabs(ty - b.MaxY) < std::fabs(tx - b.MinX);
            } else {
                sector = 3;
            }
        } else if (tx > b.MaxX) {
            if (ty < b.MinY) {
                sector = 4;
                xFirst = std::fabs(ty - b.MinY) < std::fabs(tx - b.MaxX);
            } else if (ty > b.MaxY) {
                sector = 1;
                xFirst = std::fabs(ty - b.MaxY) < std::fabs(tx - b.MaxX);
            } else {
                sector = 1;
            }
        } else if (ty < b.MinY) {
            // Straight below or above, y decides and x only breaks ties.
            sector = 4;
            xFirst = 0;
        } else if (ty > b.MaxY) {
            sector = 2;
            xFirst = 0;
        } else {
            // A target within the box is sorted by the quadrant around the box centre.
            sector = tx > cx && ty > cy ? 1 : tx > cx ? 4 : ty > cy ? 2 : 3;
        }
        w->SeqSector = sector;
        w->SeqXFirst = xFirst;
        // This sets the entry that the next step of the loop aims at, so the order of the walk
        // matters in trials too.
        SelectLeadElement(*w, apply);
    }
    return 1;
}

} // namespace tarnex::sequencing
