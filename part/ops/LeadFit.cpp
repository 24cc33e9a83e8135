// Leads that would pierce the part: the leads of a hole stay in the hole, the leads of the outline
// out of the part. Where a lead leaves its side, a straight lead is shortened to where it still
// fits, or the path is started at the nearest place where its leads fit whole.

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using tarnex::part::CPartServices;

namespace {

struct Pt {
    double x = 0, y = 0;
};

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A pierce or a lead's end this near its path counts as on it.
constexpr double kOnPath = 0.0005;
// A shortened lead keeps this far from the contour it would have crossed...
constexpr double kClearance = 0.005;
// ...and is not kept shorter than this; a shorter one is no lead.
constexpr double kShortestLead = 0.01;
// Places along the path tried for a start where the leads fit.
constexpr int kStarts = 96;

// Appends the points of an element after its start (sx, sy): an arc as chords within 0.0001 of it.
void AppendElement(std::vector<Pt>& out, const CVector& v, double sx, double sy)
{
    if (!v.IsArc()) {
        out.push_back({v.X, v.Y});
        return;
    }
    const double r = std::hypot(sx - v.CX, sy - v.CY);
    const double a0 = std::atan2(sy - v.CY, sx - v.CX), a1 = std::atan2(v.Y - v.CY, v.X - v.CX);
    constexpr double kTurn = 2 * 3.14159265358979323846;
    double sweep =
        v.G == kCounterClockwiseArc ? std::fmod(a1 - a0 + 2 * kTurn, kTurn) : -std::fmod(a0 - a1 + 2 * kTurn, kTurn);
    if (std::fabs(sweep) < 1e-9)
        sweep = v.G == kCounterClockwiseArc ? kTurn : -kTurn; // a whole circle
    const double step = r > 1e-4 ? 2 * std::acos(std::max(-1.0, 1 - 1e-4 / r)) : kTurn;
    const int n = std::clamp(int(std::ceil(std::fabs(sweep) / std::max(step, 1e-3))), 2, 4096);
    for (int i = 1; i < n; ++i) {
        const double a = a0 + sweep * i / n;
        out.push_back({v.CX + r * std::cos(a), v.CY + r * std::sin(a)});
    }
    out.push_back({v.X, v.Y});
}

// The closed contour of the path from its start.
std::vector<Pt> Contour(const CPartFeature& f)
{
    std::vector<Pt> pts{{f.X, f.Y}};
    f.ForEachElement([&](const CVector& v, float sx, float sy) { AppendElement(pts, v, sx, sy); });
    return pts;
}

bool Inside(const std::vector<Pt>& poly, Pt p)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

double DistanceToContour(const std::vector<Pt>& poly, Pt p)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        const Pt a = poly[i], b = poly[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

// Whether the segments a-b and c-d meet.
bool SegmentsMeet(Pt a, Pt b, Pt c, Pt d)
{
    auto cross = [](Pt o, Pt p, Pt q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto on = [](Pt o, Pt p, Pt q) {
        return std::min(o.x, p.x) - 1e-12 <= q.x && q.x <= std::max(o.x, p.x) + 1e-12 &&
               std::min(o.y, p.y) - 1e-12 <= q.y && q.y <= std::max(o.y, p.y) + 1e-12;
    };
    return (d1 == 0 && on(c, d, a)) || (d2 == 0 && on(c, d, b)) || (d3 == 0 && on(a, b, c)) || (d4 == 0 && on(a, b, d));
}

// Whether a lead, a polyline that touches the path at `join` (its first or last point), keeps to
// its side of the contour: inside for a hole, outside for the outline. Its points off the join are
// on that side and off the contour, and no piece crosses the contour away from the join.
bool KeepsToItsSide(const std::vector<Pt>& poly, const std::vector<Pt>& lead, Pt join, bool inside)
{
    if (lead.size() < 2)
        return true;
    // The contour without the stretch about the join, where the lead meets it.
    const double away = 2 * kOnPath;
    for (size_t k = 0; k + 1 < lead.size(); ++k) {
        const Pt a = lead[k], b = lead[k + 1];
        const Pt mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        for (const Pt p : {a, mid, b}) {
            if (Dist(p, join) <= kOnPath)
                continue;
            if (Inside(poly, p) != inside || DistanceToContour(poly, p) <= kOnPath)
                return false;
        }
        // The piece's stretch beyond the join's reach against every edge of the contour.
        Pt from = a, to = b;
        const double len = Dist(a, b);
        if (len <= away)
            continue;
        if (Dist(a, join) < away)
            from = {a.x + (b.x - a.x) * away / len, a.y + (b.y - a.y) * away / len};
        if (Dist(b, join) < away)
            to = {b.x + (a.x - b.x) * away / len, b.y + (a.y - b.y) * away / len};
        for (size_t i = 0; i + 1 < poly.size(); ++i)
            if (SegmentsMeet(from, to, poly[i], poly[i + 1]))
                return false;
    }
    return true;
}

// The lead-in from its pierce point to the path's start, and the lead-out from the path's end.
std::vector<Pt> LeadInPoints(const CPartFeature& f)
{
    if (f.Lead.LeadIn.IsEmpty())
        return {};
    std::vector<Pt> pts{{f.Lead.LeadInStartX, f.Lead.LeadInStartY}};
    double sx = pts[0].x, sy = pts[0].y;
    for (const CVector* v : f.Lead.LeadIn) {
        AppendElement(pts, *v, sx, sy);
        sx = v->X, sy = v->Y;
    }
    return pts;
}

std::vector<Pt> LeadOutPoints(const CPartFeature& f, const CPartServices& services)
{
    float ex = 0, ey = 0;
    const int kind = f.GetCutEndPoint(services, ex, ey, false);
    const CVector* last = f.VectorList.IsEmpty() ? nullptr : f.VectorList.GetTail();
    const Pt end{last ? last->X : f.X, last ? last->Y : f.Y};
    if (kind == 1)
        return {end, {ex, ey}};
    if (kind != 2)
        return {};
    std::vector<Pt> pts{end};
    double sx = end.x, sy = end.y;
    for (const CVector* v : f.Lead.LeadOut) {
        AppendElement(pts, *v, sx, sy);
        sx = v->X, sy = v->Y;
    }
    return pts;
}

// How much of a straight lead from `join` towards `far` keeps to its side, as a fraction of its
// length: 1 whole, 0 none; a part of it keeps its clearance from the contour it would cross.
double FittingFraction(const std::vector<Pt>& poly, Pt join, Pt far, bool inside)
{
    const double len = Dist(join, far);
    if (len <= kOnPath || KeepsToItsSide(poly, {join, far}, join, inside))
        return 1;
    double lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        const Pt p{join.x + (far.x - join.x) * mid, join.y + (far.y - join.y) * mid};
        (KeepsToItsSide(poly, {join, p}, join, inside) ? lo : hi) = mid;
    }
    const double kept = lo * len - kClearance;
    return kept >= kShortestLead ? kept / len : 0;
}

struct Fit {
    double in = 1, out = 1; // fractions of the lead-in and the lead-out that fit
    bool Whole() const { return in >= 1 && out >= 1; }
};

Fit Measure(const CPartFeature& f, const CPartServices& services)
{
    const std::vector<Pt> poly = Contour(f);
    const bool inside = !f.Outline;
    Fit fit;
    const std::vector<Pt> in = LeadInPoints(f);
    if (in.size() >= 2) {
        const Pt join = in.back();
        fit.in = in.size() == 2 && !f.Lead.CustomLeadIn   ? FittingFraction(poly, join, in.front(), inside)
                 : KeepsToItsSide(poly, in, join, inside) ? 1
                                                          : 0;
    }
    const std::vector<Pt> out = LeadOutPoints(f, services);
    if (out.size() >= 2) {
        const Pt join = out.front();
        fit.out = out.size() == 2 && !f.Lead.CustomLeadOut  ? FittingFraction(poly, join, out.back(), inside)
                  : KeepsToItsSide(poly, out, join, inside) ? 1
                                                            : 0;
    }
    return fit;
}

// The path started `distance` further along, its leads placed there anew as they are.
CPartFeature StartedAt(const CPartFeature& f, double distance, const CPartServices& services)
{
    CPartFeature moved(f);
    moved.MoveStartForward(distance);
    moved.RebuildLeads(services);
    if (!moved.Lead.CustomLeadOut)
        moved.ApplyLeadOut(services, f.Lead.LeadOutLength, f.Lead.LeadOutAngle);
    return moved;
}

// The leads of the path shortened by their fitting fractions.
void Shorten(CPartFeature& f, const Fit& fit, const CPartServices& services)
{
    if (fit.in < 1 && !f.Lead.CustomLeadIn)
        f.ApplyLeadIn(services, f.Lead.LeadInLength * fit.in, f.Lead.LeadInAngle, f.Lead.LeadFeed, f.Lead.LeadInExact);
    if (fit.out < 1 && !f.Lead.CustomLeadOut && f.Lead.LeadOutLength > 0)
        f.ApplyLeadOut(services, float(f.Lead.LeadOutLength * fit.out), f.Lead.LeadOutAngle);
}

} // namespace

CPartFeature::LeadFit CPartFeature::FitLeads(const CPartServices& services)
{
    if (!QualifiesForLeads(services) || VectorList.IsEmpty() ||
        (Lead.LeadIn.IsEmpty() && Lead.LeadOut.IsEmpty() && std::fabs(Lead.LeadOutLength) < 1e-4f))
        return LeadFit::kept;
    const Fit here = Measure(*this, services);
    if (here.Whole())
        return LeadFit::kept;
    // Most of the leads fit where they are: they are shortened there, and the start the sequence
    // chose stays.
    if (std::min(here.in, here.out) >= 0.5) {
        Shorten(*this, here, services);
        return LeadFit::shortened;
    }
    // Else the nearest start, either way along the path, where they fit whole; failing that, the
    // start where the most of them fits, shortened.
    const double length = CutLength();
    double bestShare = std::min(here.in, here.out), bestAt = 0;
    Fit best = here;
    for (int k = 1; k <= kStarts / 2 && length > 0; ++k)
        for (const double sign : {1.0, -1.0}) {
            const double at = std::fmod(sign * length * k / kStarts + length, length);
            CPartFeature candidate = StartedAt(*this, at, services);
            const Fit fit = Measure(candidate, services);
            if (fit.Whole()) {
                *this = candidate;
                return LeadFit::moved;
            }
            if (std::min(fit.in, fit.out) > bestShare + 1e-9) {
                bestShare = std::min(fit.in, fit.out);
                bestAt = at;
                best = fit;
            }
        }
    if (bestAt > 0)
        *this = StartedAt(*this, bestAt, services);
    Shorten(*this, best, services);
    return bestAt > 0 ? LeadFit::moved : LeadFit::shortened;
}

std::vector<CString> CPart::FitLeads()
{
    std::vector<CString> notes;
    auto fit = [&](CPartFeature& f, const CString& name) {
        const CPartFeature::LeadFit done = f.FitLeads(Services());
        if (done == CPartFeature::LeadFit::kept)
            return;
        f.UpdateExtents(Services(), false, true);
        notes.push_back(name + (done == CPartFeature::LeadFit::moved
                                    ? CString(u": its leads would pierce the part, so it starts where they fit")
                                    : CString(u": its leads would pierce the part, so they are shortened to fit")));
    };
    int index = 0;
    for (CPartFeature* f : Features)
        fit(*f, CString::Formatted(u"Path %i", ++index));
    if (Outline && !Outline->IsExcluded())
        fit(*Outline, CString(u"The outline"));
    if (!notes.empty())
        UpdateSizeFromOutline();
    return notes;
}
