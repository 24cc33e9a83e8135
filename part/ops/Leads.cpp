// Lead-ins and lead-outs of paths, of interruptions and of the whole part.

#include "part/LeadInOutData.h"
#include "part/Part.h"
#include "part/PartConstants.h"
#include "platform/RoundedPi.h"
#include "part/PartFeature.h"
#include "part/VectorGeometry.h"
#include "part/ops/LeadSettings.h"
#include "part/ops/PartOpsServices.h"
#include "platform/StatusCodes.h"

#include <cmath>
#include <map>
#include <string>

using namespace tarnex::part;
using tarnex::kStatusSuccess;

namespace {

constexpr double kPiD = double(kPi);

// Degrees to radians as the feature-level lead-in converts them.
double LeadAngleRadians(int degrees) { return double(float(degrees) * kPi) / 180.0; }

void WarnLeadFile(const CPartServices& services, int status) { WarnPartOps(services, status); }

// Direction of travel at the path's start, in radians, from the first element's start tangent; 0
// for an empty path, which has no direction.
double StartDirection(const CPartFeature& f)
{
    const CVector* first = f.VectorList.GetHead();
    if (!first)
        return 0;
    float s = 0, e = 0;
    first->TangentAngle(f.X, f.Y, s, e);
    return s;
}

// Turns the element about (px, py), then moves its end point and an arc's centre by (dx, dy).
void TurnAndMove(CVector& v, float px, float py, double angle, double dx, double dy)
{
    // The turn comes first because the pivot is given in the coordinates before the move. A point
    // (1, 0) turned a quarter counterclockwise about the origin and then moved by (5, 0) ends at
    // (5, 1); moved first it would end at (0, 6).
    v.Rotate(px, py, float(angle));
    // An element holds its end point but not its start, which is the end of the one before. A
    // caller that moves a whole list must therefore move the list's start point as well.
    v.X = float(v.X + dx);
    v.Y = float(v.Y + dy);
    if (v.IsArc()) {
        v.CX = float(v.CX + dx);
        v.CY = float(v.CY + dy);
    }
}

// Copies of lead segments turned about `pivot` by `angle` and moved by (dx, dy).
void AppendPlaced(CTypedPtrList<CVector>& to, const CTypedPtrList<CVector>& from, double angle, double dx, double dy,
                  float px = 0, float py = 0)
{
    // The segments are cloned, so the source list stays as it was and can be placed again
    // elsewhere.
    for (const CVector* s : from) {
        std::unique_ptr<CVector> v = s->Clone();
        TurnAndMove(*v, px, py, angle, dx, dy);
        to.AddTail(std::move(v));
    }
}

// (px, py) is both the pivot and the start point of the list. It is moved last, since the elements
// must all turn about the old position; the turn itself leaves it in place.
void TransformList(CTypedPtrList<CVector>& list, float& px, float& py, double dx, double dy, double angle)
{
    for (CVector* v : list)
        TurnAndMove(*v, px, py, angle, dx, dy);
    px = float(px + dx);
    py = float(py + dy);
}

} // namespace

bool CPartFeature::QualifiesForLeads(const CPartServices& services, bool testExcluded) const
{
    // With testExcluded false an excluded path still qualifies, which is how ApplyCustomLeadToAll
    // reaches excluded paths.
    return !Open && !IsEtchProcess(services) && !(testExcluded && IsExcluded());
}

uint16_t CPartFeature::TakeLeadIn()
{
    // The flags are read before the list is cleared, so that the caller can put them on the
    // lead-in that follows. The process change flag is left out, because the process it refers to
    // goes with the old element; ApplyLeadIn saves that one separately.
    const CVector* first = Lead.LeadIn.GetHead();
    const uint16_t flags = first ? uint16_t(first->Opts & ~VectorFlag::ProcessChange) : 0;
    ClearLeadIn();
    return flags;
}

void CPartFeature::RemoveLeadOut()
{
    // Placing a custom lead-out can join the last two elements of the path, so arcs are split at
    // the quadrants again when it goes. The custom flag has to be tested before it is reset.
    Lead.LeadOut.RemoveAll();
    if (Lead.CustomLeadOut)
        SplitArcsAtQuadrants();
    Lead.CustomLeadOut = 0;
}

void CPartFeature::TransformLeadIn(double dx, double dy, double angle)
{
    TransformList(Lead.LeadIn, Lead.LeadInStartX, Lead.LeadInStartY, dx, dy, angle);
}

void CPartFeature::TransformLeadOut(double dx, double dy, double angle)
{
    TransformList(Lead.LeadOut, Lead.LeadOutStartX, Lead.LeadOutStartY, dx, dy, angle);
}

int CPartFeature::ApplyLeadIn(const CPartServices& services, double length, int angle, int16_t feed, int exact)
{
    // The process of a plain lead-in survives a change of its length or angle. It must be read
    // here, before TakeLeadIn empties the list; -1 means there is none to keep.
    int keptProcess = -1;
    if (!Lead.CustomLeadIn && Lead.LeadIn.GetCount() == 1 && (Lead.LeadIn.GetHead()->Opts & VectorFlag::ProcessChange))
        keptProcess = Lead.LeadIn.GetHead()->GetProcessIndex(services);
    const uint16_t f = TakeLeadIn();
    Lead.LeadInAngle = angle;
    Lead.LeadFeed = feed;
    Lead.CustomLeadIn = 0;
    Lead.LeadInExact = exact;
    Lead.LeadInLength = float(length);
    const double a = LeadAngleRadians(angle);
    // Below 0.001, or on an empty path, no element is made, but the settings stored above remain
    // and RebuildLeads uses them again.
    if (std::fabs(length) >= 0.001 && !VectorList.IsEmpty()) {
        const double d = StartDirection(*this);
        // h points from the path's start back to the pierce point. With Outline 0, CCW 1, a start
        // at (10, 5) heading along +X, length 2 and angle 90, h is 0 - 90 + 180 = 90 degrees and
        // the pierce point is (10, 7), left of the travel. With Outline 1 the sign turns and it is
        // (10, 3), on the right.
        double h = Outline == CCW ? d + a : d - a;
        h += kPiD;
        Lead.LeadInStartX = float(X + length * std::cos(h));
        Lead.LeadInStartY = float(Y + length * std::sin(h));
        auto v = std::make_unique<CVector>(X, Y);
        v->G = kLineElement;
        v->F = feed;
        // The other flags come from the old lead-in, but the exact stop follows the argument in
        // both directions.
        v->Opts = exact ? uint16_t(f | VectorFlag::ExactStop) : uint16_t(f & ~VectorFlag::ExactStop);
        if (keptProcess >= 0) {
            v->Process = uint8_t(keptProcess);
            v->Opts |= VectorFlag::ProcessChange;
        }
        Lead.LeadIn.AddTail(std::move(v));
    }
    // Gaps without leads of their own copy this path's settings, so this has to run after the
    // settings are stored.
    return UpdateInterruptionLeads(services);
}

// The segments come in their own coordinates, starting at (0, 0) and laid out for a path that
// heads along +X. Length and angle are the polar position of the pierce point as seen from the
// path's start in that same frame. An empty list simply leaves the path without a lead-in.
void CPartFeature::SetLeadInSegments(const CTypedPtrList<CVector>& segments, double length, double angle, int fresh)
{
    const uint16_t f = TakeLeadIn();
    AppendCopies(Lead.LeadIn, segments);
    Lead.LeadInStartX = Lead.LeadInStartY = 0;
    // When a lead is replaced rather than set anew, its first element takes over the old flags.
    // The M67, M45 and process change bits are the exception: they belong to the new segments.
    if (!fresh && !Lead.LeadIn.IsEmpty()) {
        CVector* first = Lead.LeadIn.GetHead();
        constexpr uint16_t own = VectorFlag::M67 | VectorFlag::M45 | VectorFlag::ProcessChange;
        first->Opts = uint16_t((f & ~own) | (first->Opts & own));
    }
    double d = StartDirection(*this);
    // A half turn puts the lead on the other side of the path. It applies when CCW and Outline are
    // both zero or both nonzero.
    if ((CCW == 0) != (Outline != 0))
        d += kPiD;
    // The list still starts at (0, 0), so this shift is also the pierce point's final position.
    // For a start at (10, 5) heading along +X with no half turn, length 2 and angle 90 degrees, it
    // is (10, 7).
    TransformLeadIn(X + length * std::cos(d + angle), Y + length * std::sin(d + angle), d);
    bool m45 = false, m67 = false;
    for (const CVector* v : Lead.LeadIn) {
        m45 = m45 || (v->Opts & VectorFlag::M45);
        m67 = m67 || (v->Opts & VectorFlag::M67);
    }
    // A lead that carries the M45 flag itself replaces the path's own setting: its corner flags
    // and the after-lead-in option are cleared. M67 is treated the same way below.
    if (m45) {
        ClearCornerFlags(VectorFlag::M45, 181);
        Opt &= ~FeatureFlag::M45AfterLeadIn;
    }
    if (m67) {
        ClearCornerFlags(VectorFlag::M67, 181);
        Opt &= ~FeatureFlag::M67AfterLeadIn;
    }
}

// Loads the named custom lead for the path and hands it to `place`; a failed load warns and
// `drop`s the lead unless quiet.
namespace {
template <class Place, class Drop>
int ApplyCustomLead(const CPartServices& services, CPartFeature& f, const CString& name, int quiet, Place place,
                    Drop drop)
{
    // A path that takes no leads counts as success and is left unchanged.
    if (!f.QualifiesForLeads(services))
        return kStatusSuccess;
    CLeadStruct lead;
    const int status = LoadCustomLead(services, name, f.Outline, f.CCW, lead);
    if (status == kStatusSuccess) {
        // The lead is placed first, because the update then copies the path's lead settings into
        // its gaps.
        place(lead);
        f.UpdateInterruptionLeads(services);
        return kStatusSuccess;
    }
    // In quiet mode a failed load leaves the existing lead in place, and the returned status is
    // the only sign of it.
    if (!quiet) {
        drop();
        WarnLeadFile(services, status);
    }
    return status;
}
} // namespace

int CPartFeature::ApplyCustomLeadIn(const CPartServices& services, const CString& name, int quiet)
{
    return ApplyCustomLead(
        services, *this, name, quiet,
        [&](const CLeadStruct& lead) {
            SetLeadInSegments(lead.Segments, lead.Length, lead.Angle, 0);
            Lead.CustomLeadIn = 1;
            // The name is stored so that RebuildLeads and ReloadCustomLeads can load the same lead
            // again.
            Lead.LeadInName = name;
        },
        [&] { ClearLeadIn(); });
}

void CPartFeature::ApplyLeadOut(const CPartServices& services, float length, int angle)
{
    // A plain lead-out is kept as a length and an angle; no element goes into the LeadOut list
    // here. That list is filled for custom lead-outs.
    Lead.LeadOutLength = length;
    Lead.LeadOutAngle = angle;
    RemoveLeadOut();
    UpdateInterruptionLeads(services);
}

void CPartFeature::SetLeadOutSegments(const CTypedPtrList<CVector>& segments, float startDistance)
{
    RemoveLeadOut();
    AppendCopies(Lead.LeadOut, segments);
    // PlaceCustomLeadOut moves the lead-out by the difference from its last recorded placement, so
    // position and angle must be back at zero for fresh segments. The custom flag also has to be
    // set before that call, which otherwise returns at once.
    Lead.LeadOutStartX = Lead.LeadOutStartY = 0;
    StartAngle = 0;
    StartDistance = startDistance;
    Lead.CustomLeadOut = 1;
    PlaceCustomLeadOut();
}

int CPartFeature::ApplyCustomLeadOut(const CPartServices& services, const CString& name, int quiet)
{
    return ApplyCustomLead(
        services, *this, name, quiet,
        [&](const CLeadStruct& lead) {
            SetLeadOutSegments(lead.Segments, lead.StartDistance);
            Lead.CustomLeadOut = 1;
            Lead.LeadOutName = name;
        },
        [&] { RemoveLeadOut(); });
}

// Puts the custom lead-out at StartDistance before the path's end, measured along the last
// element, and turns it to the travel direction there. Because the previous placement is recorded,
// the call can be repeated after the path has changed. A path with fewer than two elements leaves
// the lead-out where it was.
void CPartFeature::PlaceCustomLeadOut()
{
    if (!Lead.CustomLeadOut)
        return;
    SplitArcsAtQuadrants();
    if (VectorList.GetCount() < 2)
        return;
    POSITION pos = VectorList.GetTailPosition();
    // GetPrev returns the last element and steps pos back, so p is the element before it, and p's
    // end point is where e starts.
    CVector* e = VectorList.GetPrev(pos);
    POSITION prevPos = pos;
    CVector* p = VectorList.GetAt(prevPos);
    ElementPoint s{p->X, p->Y};
    float l = e->Length(s.X, s.Y, false);
    const bool flip = (CCW == 0) != (Outline != 0);
    double g = 0;
    float px = 0, py = 0;
    bool atStart = false;
    // The last element is too short to hold the distance. If it continues the one before, the two
    // are joined; this needs a third element ahead of them, whose end gives the start of the
    // joined one.
    if (l < StartDistance) {
        POSITION beforeP = prevPos;
        VectorList.GetPrev(beforeP);
        if (beforeP && p->IsContinuationOf(*e)) {
            // The end point is copied before RemoveTail, since the list owns e.
            p->X = e->X;
            p->Y = e->Y;
            VectorList.RemoveTail();
            e = p;
            const CVector* b = VectorList.GetAt(beforeP);
            s = ElementPoint{b->X, b->Y};
            l = e->Length(s.X, s.Y, false);
        }
        // Still too short: the lead-out goes to the start of the last element, in the direction
        // the element has there.
        if (l < StartDistance) {
            float sd = 0, ed = 0;
            e->TangentAngle(s.X, s.Y, sd, ed);
            g = sd;
            px = s.X;
            py = s.Y;
            atStart = true;
        }
    }
    if (!atStart) {
        if (e->IsArc()) {
            const float r = e->Radius();
            // Steps back from the arc's end by distance over radius: 5 on a radius of 10 is 0.5
            // radians. Clockwise travel lowers the angle, so going back raises it. The tangent is
            // then a quarter turn from the radius, towards the travel.
            double u = e->PointAngle(e->X, e->Y);
            u += e->G == kClockwiseArc ? StartDistance / r : -StartDistance / r;
            px = float(e->CX + r * std::cos(u));
            py = float(e->CY + r * std::sin(u));
            g = e->G == kClockwiseArc ? u - tarnex::kHalfPiSixFigures : u + tarnex::kHalfPiSixFigures;
        } else {
            // Steps back along the line: from (0, 0) to (10, 0) with a distance of 2, the point is
            // (8, 0) and the direction 0.
            g = std::atan2(double(e->Y) - s.Y, double(e->X) - s.X);
            px = float(e->X - StartDistance * std::cos(g));
            py = float(e->Y - StartDistance * std::sin(g));
        }
    }
    if (flip)
        g += kPiD;
    // Only the change since the last placement is applied. With 0.5 radians recorded and 0.8
    // wanted, the segments turn by a further 0.3.
    TransformLeadOut(px - Lead.LeadOutStartX, py - Lead.LeadOutStartY, g - StartAngle);
    StartAngle = float(g);
}

void CPartFeature::GetLeadSettings(CLeadInOutData& d) const
{
    // Going through CLeadSettings filters the values: a negative lead-out length reaches the gap
    // as 0.
    CLeadSettings lead;
    CopyLeadSettings(lead);
    d.SetFromDefaultLead(lead);
}

int CPartFeature::UpdateInterruptionLeads(const CPartServices& services)
{
    int result = kStatusSuccess;
    // (sx, sy) follows the end of the element before, which is the start of the current one. It
    // must advance past ordinary elements too, or a gap's start would be wrong.
    float sx = X, sy = Y;
    for (CVector* v : VectorList) {
        const bool gap = v->Opts & VectorFlag::Interruption;
        // Gaps with leads of their own keep them here; RebuildLeads is what places those anew.
        if (gap && !(v->Opts & VectorFlag::OwnLeads)) {
            if (!v->LeadData)
                v->LeadData = std::make_unique<CLeadInOutData>();
            GetLeadSettings(*v->LeadData);
            v->LeadData->Rebuild(services, sx, sy, *v, *this);
        }
        sx = v->X;
        sy = v->Y;
    }
    return result;
}

void CLeadInOutData::Rebuild(const CPartServices& services, float x, float y, const CVector& gap,
                             const CPartFeature& feature)
{
    float s = 0, e = 0;
    // s is the direction at the gap's start, where the cut stops and the lead-out begins. e is the
    // direction at its end, where the lead-in brings the cut back.
    gap.TangentAngle(x, y, s, e);
    Build(services, s, e, x, y, gap, feature);
}

void CLeadInOutData::Build(const CPartServices& services, double s, double e, float x, float y, const CVector& gap,
                           const CPartFeature& feature)
{
    // Both lists are emptied first, so a repeated build replaces the old leads. If a custom
    // lead-out cannot be loaded, the gap is left without one.
    LeadIn.RemoveAll();
    LeadOut.RemoveAll();
    LeadOutStartX = x;
    LeadOutStartY = y;
    const int outline = feature.Outline;
    const int ccw = feature.CCW;
    if (CustomLeadOut) {
        CLeadStruct lead;
        if (LoadCustomLead(services, LeadOutName, outline, ccw, lead) == kStatusSuccess)
            AppendPlaced(LeadOut, lead.Segments, s + (outline == 1 ? kPiD : 0), x, y);
    } else if (LeadOutLength > 0.0005f) {
        const double b = LeadOutAngle / kDegreesPerRadian;
        // The sign keeps the lead-out on the same side as the path's own leads. With CCW 1,
        // Outline 0, a gap at (0, 0) heading along +X, length 2 and angle 90, the line ends at (0,
        // 2).
        const double angle = (ccw == 0) == (outline != 0) ? s + b : s - b;
        LeadOut.AddTail(std::make_unique<CVector>(float(x + LeadOutLength * std::cos(angle)),
                                                  float(y + LeadOutLength * std::sin(angle))));
        LeadOut.GetTail()->G = kLineElement;
    }
    const float gx = gap.X, gy = gap.Y;
    CLeadStruct lead;
    // The load is tried only for a custom lead-in. Its failure leads to the middle branch, not to
    // the plain lead-in.
    const bool custom = CustomLeadIn && LoadCustomLead(services, LeadInName, outline, ccw, lead) == kStatusSuccess;
    if (custom) {
        const double angle = e + (outline == 1 ? kPiD : 0);
        // The pierce point is found from the gap's end by the lead's length and angle; the
        // segments, which start at (0, 0), are then moved there.
        LeadInStartX = float(gx + lead.Length * std::cos(lead.Angle + angle));
        LeadInStartY = float(gy + lead.Length * std::sin(lead.Angle + angle));
        AppendPlaced(LeadIn, lead.Segments, angle, LeadInStartX, LeadInStartY);
    } else if (CustomLeadIn) {
        // The lead file is gone: the feature's own lead-in, turned to the gap's end.
        if (feature.VectorList.IsEmpty())
            return;
        // The lead-in is turned about the path's start by the difference in direction, then
        // shifted from there to the gap's end. Take a path starting at (0, 0) along +X with its
        // pierce at (0, 2), and a gap ending at (10, 5) in direction 90 degrees: the pierce turns
        // to (-2, 0) and lands at (8, 5).
        const double delta = e - StartDirection(feature);
        const double ox = double(feature.X) - gx, oy = double(feature.Y) - gy;
        CVector pivot(feature.Lead.LeadInStartX, feature.Lead.LeadInStartY);
        pivot.Rotate(feature.X, feature.Y, float(delta));
        LeadInStartX = float(pivot.X - ox);
        LeadInStartY = float(pivot.Y - oy);
        AppendPlaced(LeadIn, feature.Lead.LeadIn, delta, -ox, -oy, feature.X, feature.Y);
    } else {
        const double c = LeadInAngle / kDegreesPerRadian;
        // The same rule as in ApplyLeadIn, with the gap's end direction in place of the path's
        // start direction.
        const double angle = (outline == ccw ? e + c : e - c) + kPiD;
        LeadInStartX = float(gx + LeadInLength * std::cos(angle));
        LeadInStartY = float(gy + LeadInLength * std::sin(angle));
        auto v = std::make_unique<CVector>(gx, gy);
        v->G = kLineElement;
        v->F = LeadFeed;
        v->Opts = LeadInExact ? VectorFlag::ExactStop : 0;
        LeadIn.AddTail(std::move(v));
    }
}

// Places the leads anew from the stored settings, for use after the path's start or shape has
// changed. A custom lead that no longer loads is dropped with a warning. A plain lead-out needs no
// step here, as it exists only as length and angle.
void CPartFeature::RebuildLeads(const CPartServices& services)
{
    if (Lead.CustomLeadIn)
        ApplyCustomLeadIn(services, Lead.LeadInName, 0);
    else
        ApplyLeadIn(services, Lead.LeadInLength, Lead.LeadInAngle, Lead.LeadFeed, Lead.LeadInExact);
    if (Lead.CustomLeadOut)
        ApplyCustomLeadOut(services, Lead.LeadOutName, 0);
    float sx = X, sy = Y;
    for (CVector* v : VectorList) {
        // Gaps that share the path's settings are refreshed by the lead-in call above; those with
        // their own leads are skipped there and rebuilt here.
        constexpr uint16_t own = VectorFlag::Interruption | VectorFlag::OwnLeads;
        if ((v->Opts & own) == own && v->LeadData)
            v->LeadData->Rebuild(services, sx, sy, *v, *this);
        sx = v->X;
        sy = v->Y;
    }
    for (CPartFeature* o : OffsetFeatures)
        o->RebuildLeads(services);
}

int CPartFeature::ApplyDefaultLead(const CPartServices& services, const CLeadSettings& dl)
{
    // A percentage feed is handed on as a negative number: 100 in mode 1 becomes -100. A custom
    // lead-in is loaded quietly and its status is not returned, while a failing custom lead-out
    // warns and gives the result.
    if (dl.LICustom)
        ApplyCustomLeadIn(services, dl.LIName, 1);
    else
        ApplyLeadIn(services, dl.LILength, dl.LIAngle, dl.LIFeedMode == 1 ? int16_t(-dl.LIFeed) : dl.LIFeed,
                    dl.LIExactStop);
    if (dl.LOCustom)
        return ApplyCustomLeadOut(services, dl.LOName, 0);
    ApplyLeadOut(services, dl.LOLength, dl.LOAngle);
    return kStatusSuccess;
}

void CPartFeature::CopyLeadSettings(CLeadSettings& dl) const
{
    Lead.CopyLeadSettings(dl);
    // A negative lead-out length is a tab before the path's end, not a lead-out to hand on.
    if (Lead.LeadOutLength < 0) {
        dl.LOLength = 0;
        dl.LOAngle = 0;
    }
}

int CPartFeature::SetCenterPierce(const CPartServices& services)
{
    // Returns 1 only when the path has changed. An outline, a path that takes no leads and one
    // already set are left alone.
    if ((Opt & FeatureFlag::CentrePierce) || Outline == 1 || !QualifiesForLeads(services))
        return 0;
    Opt |= FeatureFlag::CentrePierce;
    // The path's leads are removed along with setting the option. ClearCenterPierce resets the
    // option but does not bring them back.
    ClearLeadIn();
    RemoveLeadOut();
    return 1;
}

int CPartFeature::ClearCenterPierce()
{
    if (!(Opt & FeatureFlag::CentrePierce))
        return 0;
    Opt &= ~FeatureFlag::CentrePierce;
    return 1;
}

// Tests a probe twice as long as the lead-in against the path and, on a crossing, puts the pierce
// point halfway to it. With the path's start at (0, 0) and the pierce at (3, 0), the probe reaches
// (6, 0); an edge crossing at x = 4 moves the pierce to (2, 0).
void CPartFeature::ShortenCrossingLeadIn()
{
    if (Lead.CustomLeadIn)
        return;
    const float sx0 = X, sy0 = Y;
    bool vertical = false;
    double m = 0;
    float fx = 0, fy = 0;
    auto farPoint = [&] {
        // A lead this close to vertical has no usable slope, so its far point is found from Y
        // alone.
        vertical = std::fabs(Lead.LeadInStartX - sx0) <= 0.001f;
        fx = Lead.LeadInStartX + (Lead.LeadInStartX - sx0);
        if (vertical) {
            fy = sy0 + 2 * (Lead.LeadInStartY - sy0);
            return;
        }
        m = std::fabs(Lead.LeadInStartY - sy0) < 0.001f
                ? 0.0
                : double(Lead.LeadInStartY - sy0) / double(Lead.LeadInStartX - sx0);
        fy = float(m * fx + (sy0 - m * sx0));
    };
    farPoint();
    float sx = X, sy = Y;
    for (const CVector* v : VectorList) {
        ElementPoint c;
        const bool hit = v->IsArc() ? SegmentCrossesArc(fx, fy, sx0, sy0, *v, sx, sy, c)
                                    : SegmentCrossesSegment(fx, fy, sx0, sy0, *v, sx, sy, c);
        // A crossing at the path's start is where the lead joins the path, and does not count.
        if (hit && (std::fabs(c.X - sx0) > 0.001f || std::fabs(c.Y - sy0) > 0.001f)) {
            if (!vertical) {
                Lead.LeadInStartX = sx0 + (c.X - sx0) * 0.5f;
                Lead.LeadInStartY = float(m * Lead.LeadInStartX + (sy0 - m * sx0));
            } else {
                Lead.LeadInStartY = (sy0 + c.Y) / 2;
            }
            Lead.LeadInLength = LeadDistance();
            // The probe is shortened to match, so later elements are tested against the new lead
            // and can only bring the pierce point nearer.
            farPoint();
        }
        sx = v->X;
        sy = v->Y;
    }
}

// Whole part.

void CPart::ApplyLeadInToAll(double length, int angle, int16_t feed, int exact, int outline)
{
    const double b = LeadAngleRadians(angle);
    // The angle is mirrored for paths that are not outlines, because SetLeadInSegments turns the
    // finished template but never mirrors it.
    const double a = outline ? b : kPiD - b;
    LeadInTemplate.RemoveAll();
    if (std::fabs(length) > 0.001) {
        // The line runs from the pierce point at (0, 0) back to the path's start. With outline 0,
        // length 2 and angle 90 it ends at (0, -2), and SetLeadInSegments then places its
        // beginning 2 away from the path.
        auto v = std::make_unique<CVector>(float(-std::cos(a) * length), float(-std::sin(a) * length));
        v->G = kLineElement;
        v->F = feed;
        v->Opts = exact ? VectorFlag::ExactStop : 0;
        LeadInTemplate.AddTail(std::move(v));
    }
    auto apply = [&](CPartFeature& f) {
        if (f.Outline != outline || !f.QualifiesForLeads(Services()))
            return;
        f.SetLeadInSegments(LeadInTemplate, length, a, 1);
        // SetLeadInSegments stores no settings, so they are written here; RebuildLeads then makes
        // the same plain lead-in from them.
        f.Lead.CustomLeadIn = 0;
        f.Lead.LeadInAngle = angle;
        f.Lead.LeadInExact = exact;
        f.Lead.LeadFeed = feed;
        f.Lead.LeadInLength = float(length);
    };
    for (CPartFeature* f : Features)
        apply(*f);
    if (Outline)
        apply(*Outline);
    // The template member only serves as working space during this call and is left empty.
    LeadInTemplate.RemoveAll();
}

void CPart::ApplyLeadOutToAll(float length, int angle, int outline)
{
    auto apply = [&](CPartFeature& f) {
        if (f.Outline != outline || !f.QualifiesForLeads(Services()))
            return;
        f.Lead.LeadOutLength = length;
        f.Lead.LeadOutAngle = angle;
    };
    for (CPartFeature* f : Features)
        apply(*f);
    if (Outline)
        apply(*Outline);
}

namespace {

// Loads the custom lead once, unmirrored, and places it on every closed, non-etch path of the kind.
template <class Place> int ApplyCustomLeadToAll(CPart& part, const CString& name, int outline, Place place)
{
    // One load serves all the paths, as placing copies the segments. If it fails, no path has been
    // touched yet.
    CLeadStruct lead;
    const CPartServices& services = part.Services();
    const int status = LoadCustomLead(services, name, 0, 1, lead);
    if (status != kStatusSuccess)
        return status;
    auto apply = [&](CPartFeature& f) {
        if (f.Outline != outline || !f.QualifiesForLeads(services, false))
            return;
        place(f, lead);
        f.UpdateInterruptionLeads(services);
    };
    for (CPartFeature* f : part.Features)
        apply(*f);
    if (part.Outline)
        apply(*part.Outline);
    return kStatusSuccess;
}

} // namespace

int CPart::ApplyCustomLeadInToAll(const CString& name, int outline)
{
    return ApplyCustomLeadToAll(*this, name, outline, [&](CPartFeature& f, const CLeadStruct& lead) {
        f.SetLeadInSegments(lead.Segments, lead.Length, lead.Angle, 1);
        f.Lead.CustomLeadIn = 1;
        f.Lead.LeadInName = name;
    });
}

int CPart::ApplyCustomLeadOutToAll(const CString& name, int outline)
{
    return ApplyCustomLeadToAll(*this, name, outline, [&](CPartFeature& f, const CLeadStruct& lead) {
        f.SetLeadOutSegments(lead.Segments, lead.StartDistance);
        f.Lead.CustomLeadOut = 1;
        f.Lead.LeadOutName = name;
    });
}

void CPart::ReloadCustomLeads()
{
    // Keyed by the upper-case name, so spellings that differ in case share one load. A failed load
    // is not stored and is tried again for the next path that names it.
    std::map<std::u16string, std::unique_ptr<CLeadStruct>> cache;
    auto cached = [&](const CString& name) -> CLeadStruct* {
        CString key = name;
        key.MakeUpper();
        const std::u16string k = key.Str();
        auto it = cache.find(k);
        if (it != cache.end())
            return it->second.get();
        auto lead = std::make_unique<CLeadStruct>();
        if (LoadCustomLead(Services(), name, 0, 1, *lead) != kStatusSuccess)
            return nullptr;
        // The map holds pointers, so the returned lead stays where it is when further leads are
        // added.
        return cache.emplace(k, std::move(lead)).first->second.get();
    };
    for (CPartFeature* f : Features) {
        if (f->Lead.CustomLeadIn) {
            // Paths of this kind load the lead for their own direction instead of taking the
            // cached one; being quiet, a failure keeps the old lead.
            if (f->Outline == 1) {
                f->ApplyCustomLeadIn(Services(), f->Lead.LeadInName, 1);
            } else if (CLeadStruct* lead = cached(f->Lead.LeadInName)) {
                f->SetLeadInSegments(lead->Segments, lead->Length, lead->Angle, 0);
            } else {
                // A lead that cannot be loaded ends the work on this path, so its old lead-in
                // stays, and so does its lead-out.
                continue;
            }
        }
        if (f->Lead.CustomLeadOut) {
            if (f->Outline == 1) {
                f->ApplyCustomLeadOut(Services(), f->Lead.LeadOutName, 1);
            } else if (CLeadStruct* lead = cached(f->Lead.LeadOutName)) {
                f->SetLeadOutSegments(lead->Segments, lead->StartDistance);
            } else {
                continue;
            }
        }
        f->UpdateInterruptionLeads(Services());
    }
    if (Outline && !Outline->IsExcluded()) {
        if (Outline->Lead.CustomLeadIn)
            Outline->ApplyCustomLeadIn(Services(), Outline->Lead.LeadInName, 1);
        if (Outline->Lead.CustomLeadOut)
            Outline->ApplyCustomLeadOut(Services(), Outline->Lead.LeadOutName, 1);
        Outline->UpdateInterruptionLeads(Services());
    }
}

namespace tarnex::part {
namespace {
// Lets code that knows only the ICustomLeads interface trigger the reload of a part. It holds no
// state, so the single static object below serves all parts.
class PartLeadReloaderImpl : public ICustomLeads {
public:
    void ReloadCustomLeads(CPart& part) override { part.ReloadCustomLeads(); }
};
} // namespace

ICustomLeads& PartLeadReloader()
{
    static PartLeadReloaderImpl reloader;
    return reloader;
}
} // namespace tarnex::part

void CPart::SetCenterPierceAll()
{
    // SetCenterPierce itself passes over the paths that do not qualify, so no test is needed here.
    for (CPartFeature* f : Features)
        f->SetCenterPierce(Services());
}

void CPart::ClearCenterPierceAll()
{
    for (CPartFeature* f : Features)
        f->ClearCenterPierce();
}

void CPart::CollectCustomLeadNames(std::vector<CString>& names) const
{
    // Names are added to what the list already holds, so one list can gather the names of several
    // parts. Empty names are skipped, and of names differing only in case the first spelling
    // stays.
    auto add = [&](const CString& name) {
        if (name.IsEmpty())
            return;
        for (const CString& n : names)
            if (n.CompareNoCase(name) == 0)
                return;
        names.push_back(name);
    };
    auto visit = [&](const CPartFeature& f) {
        if (f.Lead.CustomLeadIn)
            add(f.Lead.LeadInName);
        if (f.Lead.CustomLeadOut)
            add(f.Lead.LeadOutName);
    };
    for (const CPartFeature* f : Features)
        visit(*f);
    if (Outline && !Outline->IsExcluded())
        visit(*Outline);
}

void CPart::ShortenCrossingLeadIns()
{
    // Open and etched paths take no leads and are passed over; excluded ones are still adjusted.
    for (CPartFeature* f : Features)
        if (!f->Open && !f->IsEtchProcess(Services()))
            f->ShortenCrossingLeadIn();
    if (Outline)
        Outline->ShortenCrossingLeadIn();
}
