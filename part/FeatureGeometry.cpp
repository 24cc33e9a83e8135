// Measures and queries on one feature's path.

#include "common/MachineKind.h"
#include "part/PartFeature.h"

#include "common/PlaneDistance.h"
#include "part/PartConstants.h"
#include "part/PartServices.h"
#include "part/VectorGeometry.h"
#include "platform/Transform2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace tarnex::part;

namespace {

// Squared distances that stand for "not a candidate" when arcs are left out of a search.
constexpr double kSkippedLeadArc = 9e11;
constexpr double kSkippedPathArc = 9e21;

struct Boundary {
    float angle;
    float dx, dy; // direction from the centre
};

// The quadrant boundary crossed when leaving quadrant q in the travel direction.
Boundary BoundaryLeaving(int q, bool clockwise)
{
    if (!clockwise) {
        switch (q) {
        case 1:
            return {kHalfPi, 0, 1};
        case 2:
            return {kPi, -1, 0};
        case 3:
            return {kThreeHalfPi, 0, -1};
        default:
            return {0, 1, 0};
        }
    }
    switch (q) {
    case 1:
        return {0, 1, 0};
    case 2:
        return {kHalfPi, 0, 1};
    case 3:
        return {kPi, -1, 0};
    default:
        return {kThreeHalfPi, 0, -1};
    }
}

int NextQuadrant(int q, bool clockwise) { return clockwise ? (q == 1 ? 4 : q - 1) : (q == 4 ? 1 : q + 1); }

// With y = cy + r sin t the centre's x drops out. The sweep is signed, negative for clockwise. A
// full counterclockwise circle of radius 2 leaves only 4 * 2 pi / 2 = 4 pi.
double ArcAreaTerm(double cy, double r, double t0, double sweep)
{
    // Minus the integral of y dx along the arc, the same sign convention as the line term.
    const double t1 = t0 + sweep;
    return cy * r * (std::cos(t0) - std::cos(t1)) + r * r * (sweep / 2 - (std::sin(2 * t1) - std::sin(2 * t0)) / 4);
}

// Angle change reduced into (-pi, pi].
double Reduce(double d)
{
    while (d > kPi)
        d -= kTwoPi;
    while (d <= -kPi)
        d += kTwoPi;
    return d;
}

} // namespace

// Cuts arcs where they cross the axes through their centre, so that end points alone reach an
// arc's extremes, as UpdateExtents needs. A counterclockwise arc about (0, 0) with radius 10 from
// 45 to 225 degrees is cut at (0, 10) and (-10, 0) into three.
void CPartFeature::SplitArcsAtQuadrants()
{
    float sx = X, sy = Y;
    POSITION pos = VectorList.GetHeadPosition();
    while (pos) {
        POSITION cur = pos;
        CVector* v = VectorList.GetNext(pos);
        if (!v->IsArc() || (v->Opts & VectorFlag::Interruption)) {
            sx = v->X;
            sy = v->Y;
            continue;
        }
        const bool clockwise = v->G == kClockwiseArc;
        const float s = v->PointAngle(sx, sy);
        const float e = v->PointAngle(v->X, v->Y);
        float o = clockwise ? s - e : e - s;
        if (o < 0)
            o += kTwoPi;
        const int qs = AngleQuadrant(s), qe = AngleQuadrant(e);
        const bool full = AnglesCoincide(s, e);
        const float r = v->Radius();
        // An arc within one quadrant is left alone. A full circle, whose sweep comes out near 0 or
        // 2 pi, and an arc going almost right round also start and end in one quadrant but must be
        // cut.
        if (!(qs != qe || (r * o < 0.001f && full) || o >= kThreeHalfPi)) {
            sx = v->X;
            sy = v->Y;
            continue;
        }
        const float endX = v->X, endY = v->Y;
        int q = qs;
        bool first = true;
        // The body runs before the test because a full circle has qs equal to qe and must pass
        // through all four quadrants.
        do {
            const int next = NextQuadrant(q, clockwise);
            const Boundary b = BoundaryLeaving(q, clockwise);
            const bool last = next == qe;
            const float bx = v->CX + r * b.dx, by = v->CY + r * b.dy;
            // A boundary at the arc's own start or end, or closer than 0.001 to the current start,
            // would leave a piece of no length, so only the quadrant moves on.
            const bool skip = (first && AnglesCoincide(b.angle, s)) || (last && AnglesCoincide(b.angle, e)) ||
                              (double(bx) - sx) * (double(bx) - sx) + (double(by) - sy) * (double(by) - sy) < 1e-6;
            if (!skip) {
                // Cloned before v changes, so the remainder keeps the original end and options. v
                // is shortened to the boundary and loses its exact stop, which stays only on the
                // last piece.
                std::unique_ptr<CVector> rest = v->Clone();
                v->X = bx;
                v->Y = by;
                v->Opts &= ~VectorFlag::ExactStop;
                cur = VectorList.InsertAfter(cur, std::move(rest));
                v = VectorList.GetAt(cur);
                sx = bx;
                sy = by;
            }
            q = next;
            first = false;
        } while (q != qe);
        pos = cur;
        VectorList.GetNext(pos);
        sx = endX;
        sy = endY;
    }
}

// Only end points are measured, so splitArcs, which alters the path itself, is what brings in the
// bulge of an uncut arc. An empty path returns false and leaves Extents unchanged.
bool CPartFeature::UpdateExtents(const CPartServices& services, bool splitArcs, bool includeLeads)
{
    if (VectorList.IsEmpty())
        return false;
    if (splitArcs)
        SplitArcsAtQuadrants();
    CFloatBox box;
    float ex = 0, ey = 0;
    if (includeLeads) {
        box.SetPoint(Lead.LeadInStartX, Lead.LeadInStartY);
        for (const CVector* v : Lead.LeadIn)
            box.Expand(v->X, v->Y);
        GetCutEndPoint(services, ex, ey, false);
        box.Expand(ex, ey);
    } else {
        box.SetPoint(X, Y);
    }
    for (const CVector* v : VectorList)
        box.Expand(v->X, v->Y);
    if (includeLeads)
        box.Expand(ex, ey);
    if (HasOffsetFeatures())
        for (CPartFeature* f : OffsetFeatures)
            if (f->UpdateExtents(services, splitArcs, includeLeads)) {
                box.Expand(f->Extents.MinX, f->Extents.MaxY);
                box.Expand(f->Extents.MaxX, f->Extents.MinY);
            }
    Extents = box;
    return true;
}

void CPartFeature::ComputeArea() { Area = EnclosedArea(); }

// Sums minus the integral of y dx, positive for a counterclockwise path and negative for a
// clockwise one, until fabs drops the sign. The square (0, 0), (2, 0), (2, 2), (0, 2) gets 0, 0,
// (2 + 2) * (2 - 0) / 2 = 4 and 0.
double CPartFeature::EnclosedArea() const
{
    if (Open)
        return 0;
    double sum = 0;
    ForEachElement([&](const CVector& v, float sx, float sy) {
        if (v.IsArc()) {
            float a = 0;
            const float sweep = v.Sweep(sx, sy, &a);
            sum += ArcAreaTerm(v.CY, v.Radius(), a, v.G == kClockwiseArc ? -double(sweep) : double(sweep));
        } else {
            sum += (double(sy) + v.Y) * (double(sx) - v.X) / 2;
        }
    });
    return std::fabs(sum);
}

double CPartFeature::CutLength() const
{
    double sum = 0;
    ForEachElement([&](const CVector& v, float sx, float sy) { sum += v.Length(sx, sy, false); });
    return sum;
}

void CPartFeature::ComputeCutLength() { CutLengthValue = CutLength(); }

float CPartFeature::LeadDistance() const
{
    return std::sqrt((X - Lead.LeadInStartX) * (X - Lead.LeadInStartX) +
                     (Y - Lead.LeadInStartY) * (Y - Lead.LeadInStartY));
}

// Gives the point where cutting ends and returns how: 0 at the path's end, 1 at the tip of a
// computed lead-out, 2 at the end of a custom one, -1 short of the path's end, -2 at the last
// element's start. A negative LeadOutLength is the distance to stop short, but a custom lead-out
// is looked at first.
int CPartFeature::GetCutEndPoint(const CPartServices& services, float& x, float& y, bool mergeArcs) const
{
    if (VectorList.IsEmpty()) {
        x = X;
        y = Y;
        return 0;
    }
    POSITION pos = VectorList.GetTailPosition();
    const CVector* v = VectorList.GetPrev(pos);
    const CVector* before = pos ? VectorList.GetPrev(pos) : nullptr;
    const CVector* beforeBefore = pos ? VectorList.GetAt(pos) : nullptr;
    float sx = before ? before->X : X, sy = before ? before->Y : Y;
    // Two arcs that continue each other count as one here, so the start moves back to that of the
    // earlier arc. Only one such step is taken.
    if (mergeArcs && before && before->IsArc() && before->IsContinuationOf(*v)) {
        sx = beforeBefore ? beforeBefore->X : X;
        sy = beforeBefore ? beforeBefore->Y : Y;
    }
    if (Open || IsEtchProcess(services) || std::fabs(Lead.LeadOutLength) < 1e-4f) {
        x = v->X;
        y = v->Y;
        return 0;
    }
    if (Lead.CustomLeadOut) {
        const CVector* last = Lead.LeadOut.GetTail();
        x = last ? last->X : v->X;
        y = last ? last->Y : v->Y;
        return 2;
    }
    if (Lead.LeadOutLength > 0) {
        float a1 = 0, a2 = 0;
        v->TangentAngle(sx, sy, a1, a2);
        const float turn = float(Lead.LeadOutAngle / kDegreesPerRadian);
        // Turns left of the final heading for an outline with CCW 0 or a non-outline with CCW set,
        // otherwise right. From (10, 0) with heading 0, angle 90 and length 5, left ends at (10,
        // 5) and right at (10, -5).
        const float d = ((CCW == 0) == (Outline != 0)) ? a2 + turn : a2 - turn;
        x = v->X + Lead.LeadOutLength * std::cos(d);
        y = v->Y + Lead.LeadOutLength * std::sin(d);
        return 1;
    }
    const float back = -Lead.LeadOutLength;
    // The cut goes back no farther than the start of the last element: stopping 5 short on an
    // element 3 long ends at its start.
    if (v->Length(sx, sy, false) < back) {
        x = sx;
        y = sy;
        return -2;
    }
    if (v->IsArc()) {
        const float r = v->Radius();
        float a = std::atan2(v->Y - v->CY, v->X - v->CX);
        // Arc length over radius is the angle: stopping 5 short on radius 10 turns back 0.5
        // radians, added for a clockwise arc because its angles fall along the travel.
        a += v->G == kClockwiseArc ? back / r : -back / r;
        x = v->CX + r * std::cos(a);
        y = v->CY + r * std::sin(a);
    } else {
        PointAlongDirection(v->X, v->Y, sx, sy, back, x, y);
    }
    return -1;
}

// best comes in as the search limit, a squared distance, and goes out as the smallest one found.
// If nothing lies within it, the result is null and nearX and nearY stay untouched.
CVector* CPartFeature::FindNearestPoint(float x, float y, double& best, bool includeLeads, bool includeArcs,
                                        float& nearX, float& nearY) const
{
    CVector* found = nullptr;
    auto test = [&](const CTypedPtrList<CVector>& list, float sx, float sy, double skipped) {
        for (CVector* v : list) {
            double nx = v->X, ny = v->Y;
            double d = 0;
            if (v->IsArc())
                d = includeArcs
                        ? DistanceToArcSq(sx, sy, v->X, v->Y, v->CX, v->CY, v->G == kClockwiseArc, x, y, &nx, &ny)
                        : skipped;
            else
                d = DistanceToSegmentSq(sx, sy, v->X, v->Y, x, y, &nx, &ny);
            // Not strictly less, so on equal distances, as at the joint of two elements, the later
            // element wins.
            if (d <= best) {
                best = d;
                found = v;
                nearX = float(nx);
                nearY = float(ny);
            }
            sx = v->X;
            sy = v->Y;
        }
    };
    float sx = X, sy = Y;
    if (includeLeads) {
        test(Lead.LeadIn, Lead.LeadInStartX, Lead.LeadInStartY, kSkippedLeadArc);
        if (const CVector* last = Lead.LeadIn.GetTail()) {
            sx = last->X;
            sy = last->Y;
        }
    }
    test(VectorList, sx, sy, kSkippedPathArc);
    return found;
}

// Angle in degrees at the joint between the element and the next: 180 is straight on, 90 a square
// corner, 0 a reversal. The last element gives -1, as does one not in the list, so the path's
// closing corner is not measured.
float CPartFeature::CornerAngleAt(const CVector* element) const
{
    float sx = X, sy = Y;
    POSITION pos = VectorList.GetHeadPosition();
    while (pos) {
        const CVector* v = VectorList.GetNext(pos);
        if (v != element) {
            sx = v->X;
            sy = v->Y;
            continue;
        }
        const CVector* n = pos ? VectorList.GetAt(pos) : nullptr;
        if (!n)
            return -1;
        // b points from the joint back along the element, f onward along the next, which is why
        // their arc tangents have opposite signs. For (0, 0) to (10, 0) to (10, 10), b is pi, f is
        // pi/2 and the result 90.
        float b = 0, f = 0;
        if (!v->IsArc())
            b = std::atan2(sy - v->Y, sx - v->X);
        else
            b = std::atan2(v->Y - v->CY, v->X - v->CX) + (v->G == kClockwiseArc ? kHalfPi : -kHalfPi);
        if (!n->IsArc())
            f = std::atan2(n->Y - v->Y, n->X - v->X);
        else
            f = std::atan2(v->Y - n->CY, v->X - n->CX) + (n->G == kClockwiseArc ? -kHalfPi : kHalfPi);
        float g = f - b;
        if (g > kPi)
            g -= kTwoPi;
        if (g <= -kPi)
            g += kTwoPi;
        return std::fabs(g * 180.0f / kPi);
    }
    return -1;
}

bool CPartFeature::IsArcJointAt(const CVector* element) const
{
    POSITION pos = VectorList.GetHeadPosition();
    while (pos) {
        const CVector* v = VectorList.GetNext(pos);
        if (v != element)
            continue;
        const CVector* n = pos ? VectorList.GetAt(pos) : nullptr;
        return v->IsArc() && n && n->IsArc() && v->IsContinuationOf(*n);
    }
    return false;
}

// Adds up the angle the path turns through as seen from the point: a full turn either way means
// inside. t is applied to the path alone, so (x, y) must already be in the transformed
// coordinates.
bool CPartFeature::ContainsPoint(float x, float y, const CTransform2D& t) const
{
    if (Open || VectorList.IsEmpty())
        return false;
    double sum = 0;
    bool haveLast = false;
    double last = 0, firstAngle = 0;
    auto visit = [&](double px, double py) {
        double tx = 0, ty = 0;
        t.Apply(px, py, tx, ty);
        const double a = std::atan2(ty - y, tx - x);
        if (haveLast)
            sum += Reduce(a - last);
        else
            firstAngle = a;
        last = a;
        haveLast = true;
    };
    visit(X, Y);
    ForEachElement([&](const CVector& v, float sx, float sy) {
        // Reduce reads each step as the shorter way round, so a longer arc gets points between its
        // ends. The chord's thirds are pushed out to the radius: a quarter from (10, 0) to (0, 10)
        // about the origin gets about (8.94, 4.47) and (4.47, 8.94).
        if (v.IsArc() && v.Radius() * v.Sweep(sx, sy) > 1) {
            const float r = v.Radius();
            for (const double k : {1.0 / 3.0, 2.0 / 3.0}) {
                const double cx = sx + k * (double(v.X) - sx) - v.CX, cy = sy + k * (double(v.Y) - sy) - v.CY;
                const double len = std::hypot(cx, cy);
                if (len > 0)
                    visit(v.CX + cx * r / len, v.CY + cy * r / len);
            }
        }
        visit(v.X, v.Y);
    });
    sum += Reduce(firstAngle - last); // back to the start, nothing when the path is closed
    return std::fabs(std::fabs(sum) - kTwoPi) < 0.001;
}

// Compares the stored Extents, so UpdateExtents must have run since the path last changed.
// Touching the box's edge still counts as inside.
bool CPartFeature::IsInBox(const CFloatBox& box) const
{
    if (IsExcluded())
        return false;
    return Extents.MaxY <= box.MaxY && Extents.MinY >= box.MinY && Extents.MinX >= box.MinX && Extents.MaxX <= box.MaxX;
}

bool CPartFeature::ContainsLeadPointOf(const CPartFeature& other) const
{
    if (&other == this || !other.IsInBox(Extents))
        return false;
    CTransform2D identity;
    identity.Set(1, 0, 0, 0, 0);
    return ContainsPoint(other.Lead.LeadInStartX, other.Lead.LeadInStartY, identity);
}

bool CPartFeature::PathCrossesElement(const CVector& element, float esx, float esy) const
{
    float sx = Lead.LeadInStartX, sy = Lead.LeadInStartY;
    for (const CVector* v : Lead.LeadIn) {
        if (ElementsCross(*v, sx, sy, element, esx, esy))
            return true;
        sx = v->X;
        sy = v->Y;
    }
    bool crosses = false;
    ForEachElement([&](const CVector& v, float px, float py) {
        if (!crosses && ElementsCross(v, px, py, element, esx, esy))
            crosses = true;
    });
    return crosses;
}

// 2 means that the contours cross, lead-ins included, 1 that the other's extents and lead-in start
// lie inside this one, 0 neither. Order matters: the outer feature asked about the inner can give
// 1, the inner asked about the outer gives 0. Both need current Extents.
int CPartFeature::InterferenceWith(const CPartFeature& other) const
{
    if (!Extents.Overlaps(other.Extents))
        return 0;
    float sx = Lead.LeadInStartX, sy = Lead.LeadInStartY;
    for (const CVector* v : Lead.LeadIn) {
        if (other.PathCrossesElement(*v, sx, sy))
            return 2;
        sx = v->X;
        sy = v->Y;
    }
    bool crosses = false;
    ForEachElement([&](const CVector& v, float px, float py) {
        if (!crosses && other.PathCrossesElement(v, px, py))
            crosses = true;
    });
    if (crosses)
        return 2;
    return ContainsLeadPointOf(other) ? 1 : 0;
}

// The arcs must all continue one another, so a circle already cut into quarters still counts.
// Closure is taken from the Open flag, not measured.
bool CPartFeature::IsCircle(const CPartServices& services) const
{
    const CVector* last = VectorList.GetTail();
    if (!last || !last->IsArc() || Open || IsEtchProcess(services))
        return false;
    POSITION pos = VectorList.GetHeadPosition();
    const CVector* prev = VectorList.GetNext(pos);
    while (pos) {
        const CVector* v = VectorList.GetNext(pos);
        if (!prev->IsContinuationOf(*v))
            return false;
        prev = v;
    }
    return true;
}

namespace {
bool AnyElementHas(const CTypedPtrList<CVector>& list, uint16_t flags)
{
    for (const CVector* v : list)
        if (v->Opts & flags)
            return true;
    return false;
}
} // namespace

// A negative lead-out length counts because GetCutEndPoint then ends the cut short of the path's
// end.
bool CPartFeature::HasInterruptions() const
{
    return Lead.LeadOutLength < 0 || AnyElementHas(VectorList, VectorFlag::Interruption | VectorFlag::MicroWeld);
}

bool CPartFeature::HasCornerLoops() const { return AnyElementHas(VectorList, VectorFlag::CornerLoop); }

bool CPartFeature::ContainsPrecutEdge() const { return AnyElementHas(VectorList, VectorFlag::PrecutEdge); }

bool CPartFeature::LeadInStartsWithArc() const
{
    const CVector* first = Lead.LeadIn.GetHead();
    return first && first->IsArc();
}

// The process is recognised by its name's first four letters in any case, so "ETCHING" matches.
bool CPartFeature::IsEtchProcess(const CPartServices& services) const
{
    const CString name = services.MachineInfo().ProcessName(Type % kProcessSlotCount);
    return name.GetLength() >= 4 && name.Left(4).CompareNoCase(CString(u"etch")) == 0;
}

CVector* CPartFeature::GetFirstCutElement() const
{
    return Lead.LeadIn.IsEmpty() ? VectorList.GetHead() : Lead.LeadIn.GetHead();
}

namespace {
int IndexOf(const CPartFeature& f, const CVector* v)
{
    if (v && (v->Opts & VectorFlag::ProcessChange))
        return v->Process % kProcessSlotCount;
    return f.Type % kProcessSlotCount;
}
} // namespace

// With offset features the parent's own elements are not consulted: the first offset feature gives
// the starting process, and in GetEndProcessIndex the last one gives the ending process.
int CPartFeature::GetProcessIndex() const
{
    if (HasOffsetFeatures())
        return OffsetFeatures.GetHead()->GetProcessIndex();
    return IndexOf(*this, GetFirstCutElement());
}

int CPartFeature::GetEndProcessIndex() const
{
    if (HasOffsetFeatures())
        return OffsetFeatures.GetTail()->GetProcessIndex();
    return IndexOf(*this, VectorList.GetTail());
}

int CPartFeature::GetRawProcessIndex(const CPartServices& services) const
{
    return tarnex::IsMachine(services.MachineInfo().MachineType(), tarnex::MachineKind::RV10_160i)
               ? Type
               : Type % kProcessSlotCount;
}

bool CPartFeature::UsesSecondProcessBank(const CPartServices& services) const
{
    return tarnex::IsMachine(services.MachineInfo().MachineType(), tarnex::MachineKind::RV10_160i) && Type >= 12 &&
           Type <= 23;
}

// Widens out rather than resetting it, so the caller must set Lowest and Highest beforehand. True
// means a crossing was found, even if neither limit moved.
bool CPartFeature::AxisCrossings(int axis, float value, AxisCrossingResult& out, float tol, bool includeLeads,
                                 float floor) const
{
    bool any = false;
    auto test = [&](CVector& v, float sx, float sy) {
        float c = 0;
        if (!v.CrossAxis(sx, sy, axis, value, c, tol))
            return;
        any = true;
        // floor bars crossings at or below it from Lowest only; Highest still takes them. Of equal
        // crossings the first element found is kept.
        if (c < out.Lowest && c > floor) {
            out.Lowest = c;
            out.LowestElement = &v;
        }
        if (c > out.Highest) {
            out.Highest = c;
            out.HighestElement = &v;
        }
    };
    if (includeLeads) {
        float sx = Lead.LeadInStartX, sy = Lead.LeadInStartY;
        for (CVector* v : Lead.LeadIn) {
            test(*v, sx, sy);
            sx = v->X;
            sy = v->Y;
        }
    }
    float sx = X, sy = Y;
    for (CVector* v : VectorList) {
        test(*v, sx, sy);
        sx = v->X;
        sy = v->Y;
    }
    return any;
}

int CPartFeature::CollectAxisCrossings(int axis, float value, float* out, int count) const
{
    int stored = 0;
    float sx = X, sy = Y;
    for (const CVector* v : VectorList) {
        float c = 0;
        if (v->CrossAxis(sx, sy, axis, value, c, 1e-4f)) {
            out[stored++] = c;
            if (stored > count)
                break;
        }
        sx = v->X;
        sy = v->Y;
    }
    return stored;
}

// An element is set only when both its ends lie in the box; one that merely passes through is left
// alone, as is a feature marked CentrePierce.
void CPartFeature::SetFeedInBox(int16_t feed, const CFloatBox& box)
{
    if (Opt & FeatureFlag::CentrePierce)
        return;
    float sx = X, sy = Y;
    for (CVector* v : VectorList) {
        if (box.Contains(sx, sy) && box.Contains(v->X, v->Y))
            v->F = feed;
        sx = v->X;
        sy = v->Y;
    }
}

void CPartFeature::SetArcTolInBox(const CFloatBox& box, float tol)
{
    float sx = X, sy = Y;
    for (CVector* v : VectorList) {
        if (v->IsArc() && box.Contains(sx, sy) && box.Contains(v->X, v->Y))
            v->ArcTol = tol;
        sx = v->X;
        sy = v->Y;
    }
}

namespace {

// The angle of (x, y) about the centre measured from `from` in the arc's direction, 0 to 2 pi.
double SweepTo(double cx, double cy, double fromAngle, double x, double y, bool clockwise)
{
    double a = std::atan2(y - cy, x - cx) - fromAngle;
    if (clockwise)
        a = -a;
    // fmod keeps the sign, so a negative remainder gets a full turn added: -90 degrees becomes
    // 270.
    a = std::fmod(a, 2 * std::numbers::pi);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

} // namespace

// Intersects the path with the line x = position for axis 1, otherwise y = position, and keeps
// only the outermost crossings, so gaps between them do not show. Without a crossing, low stays
// 1e300 and high -1e300.
bool CPartFeature::LineCrossingInterval(int axis, double position, double& low, double& high) const
{
    bool any = false;
    low = 1e300;
    high = -1e300;
    auto take = [&](double c) {
        any = true;
        low = std::min(low, c);
        high = std::max(high, c);
    };
    // u runs across the line, w along it.
    auto across = [axis](double x, double y) { return axis == 1 ? x : y; };
    auto along = [axis](double x, double y) { return axis == 1 ? y : x; };
    double sx = X, sy = Y;
    for (const CVector* v : VectorList) {
        const double ex = v->X, ey = v->Y;
        if (v->G == kLineElement) {
            const double u0 = across(sx, sy), u1 = across(ex, ey);
            if ((u0 - position) * (u1 - position) <= 0) {
                // An element parallel to the line would divide by nearly zero; it lies on the
                // line, so both ends are taken.
                if (std::fabs(u1 - u0) < 1e-12) {
                    take(along(sx, sy));
                    take(along(ex, ey));
                } else {
                    const double t = (position - u0) / (u1 - u0);
                    take(along(sx, sy) + t * (along(ex, ey) - along(sx, sy)));
                }
            }
        } else if (v->G == kClockwiseArc || v->G == kCounterClockwiseArc) {
            const double cx = v->CX, cy = v->CY;
            const double r = std::hypot(sx - cx, sy - cy);
            const double d = position - across(cx, cy);
            if (std::fabs(d) <= r) {
                const bool clockwise = v->G == kClockwiseArc;
                const double from = std::atan2(sy - cy, sx - cx);
                // Start and end coincide on a full circle, where SweepTo would give about 0 and
                // nearly every crossing would be rejected.
                const bool full = std::fabs(ex - sx) < 1e-6 && std::fabs(ey - sy) < 1e-6;
                const double sweep = full ? 2 * std::numbers::pi : SweepTo(cx, cy, from, ex, ey, clockwise);
                const double h = std::sqrt(std::max(0.0, r * r - d * d));
                for (double sign : {-1.0, 1.0}) {
                    const double w = along(cx, cy) + sign * h;
                    const double px = axis == 1 ? position : w, py = axis == 1 ? w : position;
                    // Both points lie on the circle, but only those reached no later than the
                    // arc's end belong to the arc.
                    if (full || SweepTo(cx, cy, from, px, py, clockwise) <= sweep + 1e-9)
                        take(w);
                }
            }
        }
        sx = ex;
        sy = ey;
    }
    return any;
}
