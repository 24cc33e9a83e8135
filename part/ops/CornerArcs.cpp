// Corner radii and corner loops: arcs inserted at a corner that keep the replaced corner point, so
// that removing them restores the corner exactly.

#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/VectorGeometry.h"
#include "part/ops/CornerStatus.h"
#include "platform/StatusCodes.h"

#include <cmath>
#include <vector>

using namespace tarnex::part;

namespace {

// A near reversal at an arc: the offset side follows the arc's direction instead of the turn.
constexpr float kNearReversal = 3.05459f;

// Opts is compared as a whole, so an arc that carries a further flag bit beside CornerRadius is
// not taken for a corner radius.
bool IsCornerRadius(const CVector& v) { return v.IsArc() && v.Opts == VectorFlag::CornerRadius; }
bool IsLoopArc(const CVector& v) { return v.IsArc() && v.Opts == VectorFlag::CornerLoop; }

bool SkipsCorners(const CPartFeature& f) { return (f.Opt & (FeatureFlag::Text | FeatureFlag::CentrePierce)) != 0; }

// Brings an angle difference into (-pi, pi] by whole turns: 3 pi / 2 becomes -pi / 2. The lower
// bound is excluded, so an exact reversal comes out as +pi.
float ReduceTurn(float t)
{
    while (t > kPi)
        t -= kTwoPi;
    while (t <= -kPi)
        t += kTwoPi;
    return t;
}

// The corner between an element and the one after it, and the arc that can replace it.
struct CornerArc {
    float Cx = 0, Cy = 0;
    float T1x = 0, T1y = 0;
    float T2x = 0, T2y = 0;
    float Sweep = 0;
    uint8_t G = kCounterClockwiseArc;
};

// Direction in which an offset element was moved, as seen from the new arc's centre.
float OffsetDirection(const CVector& e, float startDir, float cx, float cy)
{
    // For a line this is its right-hand normal: heading 0 gives -pi / 2. A positive offset
    // therefore lies to the right of travel.
    if (!e.IsArc())
        return startDir - kHalfPi;
    // For an arc the normal is the ray from its centre to the new centre. On a clockwise arc the
    // right-hand side is the inner one, so the ray is turned round by pi.
    float a = std::atan2(cy - e.CY, cx - e.CX);
    if (e.G == kClockwiseArc)
        a -= kPi;
    return a;
}

// The arc of signed offset d that joins v (from s) to n around the corner at v's end.
bool BuildCornerArc(const CVector& v, float sx, float sy, const CVector& n, float d, bool loop, CornerArc& out)
{
    // v1 and n1 are the directions at the start of each element, v2 and n2 those at its end.
    float v1 = 0, v2 = 0, n1 = 0, n2 = 0;
    v.TangentAngle(sx, sy, v1, v2);
    n.TangentAngle(v.X, v.Y, n1, n2);
    OffsetElement ov, on;
    // Both elements are moved sideways by the same signed d, so the point where the moved copies
    // meet lies at distance |d| from each original and can serve as the arc's centre.
    v.MakeOffsetElement(ov, sx, sy, v1, v2, d);
    n.MakeOffsetElement(on, v.X, v.Y, n1, n2, d);
    ov.CornerLoop = on.CornerLoop = loop;
    CVector centre;
    if (!ov.IntersectCentre(on, centre))
        return false;
    // Nearly parallel elements can give an overflowed or undefined centre; it is refused here,
    // before it can reach the path.
    if (!std::isfinite(centre.CX) || !std::isfinite(centre.CY))
        return false;
    out.Cx = centre.CX;
    out.Cy = centre.CY;
    // Going back from the centre by d along each normal gives the tangent points. For (0, 0)-(10,
    // 0) followed by (10, 0)-(10, -10) with d = 2 and the centre at (8, -2), T1 is (8, 0) and T2
    // is (10, -2).
    const float g1 = OffsetDirection(v, v1, out.Cx, out.Cy);
    const float g2 = OffsetDirection(n, n1, out.Cx, out.Cy);
    out.T1x = out.Cx - d * std::cos(g1);
    out.T1y = out.Cy - d * std::sin(g1);
    out.T2x = out.Cx - d * std::cos(g2);
    out.T2y = out.Cy - d * std::sin(g2);
    out.G = d > 0 ? kClockwiseArc : kCounterClockwiseArc;
    // The sweep is measured in the arc's own direction. The raw difference can be off by a full
    // turn, because the normals come from angles with different ranges; for example, clockwise
    // from -pi / 2 to pi gives -3 pi / 2, which becomes pi / 2.
    float sweep = out.G == kClockwiseArc ? g1 - g2 : g2 - g1;
    if (sweep < 0)
        sweep += kTwoPi;
    else if (sweep > kTwoPi)
        sweep -= kTwoPi;
    out.Sweep = sweep;
    return true;
}

// Signed turn from v's end direction to n's start direction, positive to the left. v's end serves
// as n's start, so v must still end at the corner when this is called.
float TurnAt(const CVector& v, float sx, float sy, const CVector& n)
{
    float v1 = 0, v2 = 0, n1 = 0, n2 = 0;
    v.TangentAngle(sx, sy, v1, v2);
    n.TangentAngle(v.X, v.Y, n1, n2);
    return ReduceTurn(n1 - v2);
}

// Builds the arc from T1 to T2 with v's feed and technology values. v's end is stored as the
// corner to restore, so this must run before v is shortened. Opts is set to the flag alone; v's
// own corner flags are not copied.
std::unique_ptr<CVector> MakeCornerArc(const CVector& v, const CornerArc& c, uint16_t flag)
{
    auto arc = std::make_unique<CVector>();
    arc->G = c.G;
    arc->X = c.T2x;
    arc->Y = c.T2y;
    arc->CX = c.Cx;
    arc->CY = c.Cy;
    arc->OrgX = v.X;
    arc->OrgY = v.Y;
    arc->F = v.F;
    arc->TA = v.TA;
    arc->TS = v.TS;
    arc->Opts = flag;
    return arc;
}

// The arc's circle square grown by the former corner: what a view redraws.
void CornerBox(const CVector& arc, CFloatBox* box)
{
    // Operations on whole paths pass null because they report no redraw area.
    if (!box)
        return;
    const float r = arc.Radius();
    box->MinX = arc.CX - r;
    box->MaxX = arc.CX + r;
    box->MinY = arc.CY - r;
    box->MaxY = arc.CY + r;
    box->Expand(arc.OrgX, arc.OrgY);
}

// Points on the edge of the box count as outside.
bool StrictlyInside(const CFloatBox& box, float x, float y)
{
    return box.MinX < x && x < box.MaxX && box.MinY < y && y < box.MaxY;
}

// Copies the element pointers so that callers can insert and delete while they walk the path. The
// copy owns nothing: a pointer whose element may have been deleted meanwhile has to be checked
// with ContainsElement before it is read, and elements inserted later are not visited.
std::vector<CVector*> PathSnapshot(const CPartFeature& f)
{
    std::vector<CVector*> out;
    for (CVector* v : f.VectorList)
        out.push_back(v);
    return out;
}

// A zero or negative corner angle does not qualify, whatever the limit. Unlike the flag
// operations, a limit of 180 or more does not switch the test off.
bool QualifiesForArc(const CPartFeature& f, const CVector* v, int maxAngle)
{
    const float a = f.CornerAngleAt(v);
    return a > 0 && a <= float(maxAngle);
}

// The search does not wrap round to the head, so the path's last element has no successor here.
CVector* NextInPath(const CPartFeature& f, const CVector* v)
{
    POSITION pos = f.VectorList.Find(v);
    if (!pos)
        return nullptr;
    f.VectorList.GetNext(pos);
    return f.VectorList.GetAt(pos);
}

CVector* PrevInPath(const CPartFeature& f, const CVector* v)
{
    POSITION pos = f.VectorList.Find(v);
    if (!pos)
        return nullptr;
    f.VectorList.GetPrev(pos);
    return f.VectorList.GetAt(pos);
}

// The path's list owns its elements, so v must not be used after this call.
void DeleteElement(CPartFeature& f, const CVector* v)
{
    if (POSITION pos = f.VectorList.Find(v))
        f.VectorList.RemoveAt(pos);
}

// The start of v and the element after it, when v ends at a corner of a path that takes corner arcs.
bool CornerOf(const CPartFeature& f, const CVector* v, float& sx, float& sy, CVector*& n)
{
    // The path's last element has no next one and is turned down, so the closing corner of a path
    // takes no arc.
    if (SkipsCorners(f) || !v || !f.StartOfElement(v, sx, sy))
        return false;
    n = NextInPath(f, v);
    return n != nullptr;
}

// Puts the arc after v, which now ends where the arc begins.
void InsertCornerArc(CPartFeature& f, CVector* v, const CornerArc& c, uint16_t flag, CFloatBox* box)
{
    // The arc and its box are made while v still ends at the corner; after the two assignments
    // below, the corner survives only in the arc's OrgX and OrgY. The element after the arc needs
    // no change, since it stores just its end and now starts at T2.
    auto arc = MakeCornerArc(*v, c, flag);
    CornerBox(*arc, box);
    v->X = c.T1x;
    v->Y = c.T1y;
    f.VectorList.InsertAfter(f.VectorList.Find(v), std::move(arc));
}

// Toggles corner radii on the given elements of one path: an existing radius goes, a qualifying
// corner without one gets one.
bool ToggleRadii(const CPartServices& services, CPartFeature& f, const std::vector<CVector*>& elements, int maxAngle,
                 float r, float minLength)
{
    bool any = false;
    for (CVector* v : elements) {
        // An earlier step of this loop may have deleted v, so membership is tested by pointer
        // before v is read.
        if (!f.ContainsElement(v))
            continue;
        if (IsCornerRadius(*v)) {
            // The call stands before "|| any" so that it still runs once any is true.
            any = f.RemoveCornerRadius(services, v, nullptr) || any;
            continue;
        }
        // When a radius follows, v ends at a tangent point and not at a corner. The radius is
        // toggled through its own arc, and adding one here would put a second arc in front of it.
        const CVector* n = NextInPath(f, v);
        if (n && IsCornerRadius(*n))
            continue;
        if (QualifiesForArc(f, v, maxAngle))
            any = f.AddCornerRadius(v, r, minLength, nullptr) || any;
    }
    return any;
}

} // namespace

bool CPartFeature::AddCornerRadius(CVector* v, float r, float minLength, CFloatBox* box)
{
    float sx = 0, sy = 0;
    CVector* n = nullptr;
    if (!CornerOf(*this, v, sx, sy, n))
        return false;
    // A right turn gives a negative t and a positive d, which puts the centre to the right of
    // travel and makes the arc clockwise; a left turn does the reverse.
    const float t = TurnAt(*v, sx, sy, *n);
    float d = t < 0 ? r : -r;
    // Close to plus or minus pi a rounding error can flip the sign of t. Beyond about 175 degrees
    // the side is taken from an arc instead, v's if both are arcs: -r beside a clockwise arc and r
    // beside a counter-clockwise one both put the centre outside that arc's circle.
    if ((v->IsArc() || n->IsArc()) && std::fabs(t) > kNearReversal) {
        const CVector& arc = v->IsArc() ? *v : *n;
        d = arc.G == kClockwiseArc ? -r : r;
    }
    CornerArc c;
    if (!BuildCornerArc(*v, sx, sy, *n, d, false, c))
        return false;
    // r times the sweep is the arc's length: r = 2 over a quarter turn gives about 3.14. The
    // tangent points are held to the same minLength on v and n. Everything is checked before the
    // path changes, so a refusal leaves it untouched.
    if (r * c.Sweep < minLength || !v->IsPointAfterStart(sx, sy, c.T1x, c.T1y, minLength) ||
        !n->IsPointBeforeEnd(v->X, v->Y, c.T2x, c.T2y, minLength))
        return false;
    InsertCornerArc(*this, v, c, VectorFlag::CornerRadius, box);
    return true;
}

// Gives the element before the arc its old end back and deletes the arc. The caller must pass a
// corner arc, since the corner is read from its OrgX and OrgY. A null arc, one outside this path
// or one at its head is refused.
bool CPartFeature::RemoveCornerRadius(const CPartServices& services, CVector* a, CFloatBox* box)
{
    CVector* p = a ? PrevInPath(*this, a) : nullptr;
    if (!p)
        return false;
    p->X = a->OrgX;
    p->Y = a->OrgY;
    CornerBox(*a, box);
    // Has to be found out before the deletion, which changes the tail.
    const bool wasLast = a == VectorList.GetTail();
    DeleteElement(*this, a);
    // Without its last arc the path ends at the restored corner, so the start is put there too and
    // the leads are rebuilt from it.
    if (wasLast) {
        X = p->X;
        Y = p->Y;
        RebuildLeads(services);
    }
    return true;
}

bool CPartFeature::ToggleCornerRadiiOnPath(const CPartServices& services, int maxAngle, float r, float minLength)
{
    if (SkipsCorners(*this))
        return false;
    return ToggleRadii(services, *this, PathSnapshot(*this), maxAngle, r, minLength);
}

// Each removal takes just the given arc out of the path, so the later pointers of the snapshot
// stay usable. A radius at the head of the path has no element before it and remains.
bool CPartFeature::RemoveAllCornerRadii(const CPartServices& services)
{
    bool any = false;
    for (CVector* v : PathSnapshot(*this))
        if (IsCornerRadius(*v))
            any = RemoveCornerRadius(services, v, nullptr) || any;
    return any;
}

// Adds radii without removing existing ones. Each path's snapshot is taken before its first
// insertion, so the new arcs are not themselves tried as corners.
bool CPart::AddCornerRadiusToAll(int maxAngle, float r, float minLength)
{
    bool any = false;
    ForEachPath([&](CPartFeature& f) {
        if (SkipsCorners(f))
            return;
        for (CVector* v : PathSnapshot(f))
            if (QualifiesForArc(f, v, maxAngle))
                any = f.AddCornerRadius(v, r, minLength, nullptr) || any;
    });
    return any;
}

bool CPart::ToggleCornerRadiiInBox(const CFloatBox& box, int maxAngle, float r, float minLength)
{
    bool any = false;
    ForEachPath([&](CPartFeature& f) {
        if (SkipsCorners(f))
            return;
        // Elements are picked by their end point, which for an existing radius is its second
        // tangent point and not the old corner. They are gathered first because ToggleRadii
        // changes the list.
        std::vector<CVector*> inside;
        for (CVector* v : f.VectorList)
            if (StrictlyInside(box, v->X, v->Y))
                inside.push_back(v);
        any = ToggleRadii(Services(), f, inside, maxAngle, r, minLength) || any;
    });
    return any;
}

bool CPart::RemoveAllCornerRadii()
{
    bool any = false;
    ForEachPath([&](CPartFeature& f) { any = f.RemoveAllCornerRadii(Services()) || any; });
    return any;
}

// Returns 1 when the path changed and 0 otherwise. A radius under the point is removed; failing
// that, a corner near the point gets one.
int CPart::ToggleCornerRadiusAt(float x, float y, float tol, int maxAngle, float r, float minLength, CFloatBox* box)
{
    CVector* nearest = nullptr;
    CPartFeature* f = FindFeatureAt(x, y, tol, &nearest, nullptr, nullptr, 2, false);
    if (!f || (f->Opt & FeatureFlag::CentrePierce))
        return 0;
    if (nearest && IsCornerRadius(*nearest) && f->ContainsElement(nearest))
        return f->RemoveCornerRadius(Services(), nearest, box) ? 1 : 0;
    // This second search looks for a corner within maxAngle and may settle on another path than
    // the first, so the radius is added to the owner it reports.
    CPartFeature* owner = nullptr;
    CVector* v = FindVectorAt(x, y, tol, maxAngle, &owner, 2);
    if (!v || !owner)
        return 0;
    return owner->AddCornerRadius(v, r, minLength, box) ? 1 : 0;
}

// Works as a toggle: if v leads into a loop or is part of one, that loop is removed and the
// removal's status is returned.
int CPartFeature::AddCornerLoop(const CPartServices& services, CVector* v, float r, CFloatBox* box)
{
    float sx = 0, sy = 0;
    CVector* n = nullptr;
    if (!CornerOf(*this, v, sx, sy, n))
        return kCornerLoopNotAdded;
    if (IsLoopArc(*n))
        return RemoveCornerLoop(services, n, box);
    if (IsLoopArc(*v))
        return RemoveCornerLoop(services, v, box);
    const float t = TurnAt(*v, sx, sy, *n);
    float d = 0;
    // The side is opposite to that of a corner radius, so the arc runs round the outside. On a
    // counter-clockwise path, (0, 0)-(10, 0) then (10, 0)-(10, 10) with r = 2 has its centre at
    // (12, -2): v is lengthened to (12, 0), the arc sweeps 270 degrees clockwise to (10, -2), and
    // the next element passes through the old corner. A turn against the path's direction is an
    // inside corner and is refused.
    if (CCW && t >= 0)
        d = r;
    else if (!CCW && t <= 0)
        d = -r;
    else
        return kCornerLoopInsideCorner;
    CornerArc c;
    if (!BuildCornerArc(*v, sx, sy, *n, d, true, c))
        return kCornerLoopNoIntersection;
    InsertCornerArc(*this, v, c, VectorFlag::CornerLoop, box);
    return tarnex::kStatusSuccess;
}

// Removes the whole run of loop arcs that a belongs to and joins the neighbours at the stored
// corner again. A run can hold several arcs, and it can be split between the tail and the head of
// the path.
int CPartFeature::RemoveCornerLoop(const CPartServices& services, CVector* a, CFloatBox* box)
{
    if (!a || !ContainsElement(a))
        return kCornerLoopNotDeleted;
    // Steps back to the first arc of the run, so that any of its arcs may be passed in.
    CVector* l = a;
    while (CVector* before = PrevInPath(*this, l)) {
        if (!IsLoopArc(*before))
            break;
        l = before;
    }
    CVector* p = PrevInPath(*this, l);
    const bool atHead = !p;
    if (atHead) {
        // The start was moved into the loop: the path's last element leads into it instead.
        p = VectorList.GetTail();
        // Loop arcs at the tail are the first part of the same loop. They are dropped until the
        // element that led into the loop is last; p != l ends this if the path consists of loop
        // arcs alone.
        while (p && p != l && IsLoopArc(*p)) {
            DeleteElement(*this, p);
            p = VectorList.GetTail();
        }
        if (!p || p == l || Open)
            return kCornerLoopNotDeleted;
    }
    // The box and the corner are read from l before the deletion below destroys it.
    CornerBox(*l, box);
    const float cornerX = l->OrgX, cornerY = l->OrgY;
    // If p is the second piece of one arc, the first piece is dropped. Since an element starts
    // where the one before it ends, p then covers both.
    if (!atHead && p->IsArc())
        if (CVector* w = PrevInPath(*this, p); w && w->IsContinuationOf(*p))
            DeleteElement(*this, w);
    p->X = cornerX;
    p->Y = cornerY;
    const bool restart = atHead || l == VectorList.GetTail();
    CVector* q = l;
    while (q && IsLoopArc(*q)) {
        // The successor is fetched first, because q cannot be looked up once it is deleted.
        CVector* next = NextInPath(*this, q);
        DeleteElement(*this, q);
        q = next;
    }
    // q is now the element after the loop. If it continues as a further piece of the same arc, q
    // is dropped and that piece starts at the restored corner.
    if (q && q->IsArc())
        if (CVector* after = NextInPath(*this, q); after && after->IsContinuationOf(*q))
            DeleteElement(*this, q);
    if (restart) {
        X = cornerX;
        Y = cornerY;
        RebuildLeads(services);
    }
    return tarnex::kStatusSuccess;
}

// One removal can delete several elements, so the search starts afresh from the head each time. A
// refused removal ends the loop, which would otherwise find the same arc for ever.
bool CPartFeature::RemoveAllCornerLoops(const CPartServices& services)
{
    bool any = false;
    for (;;) {
        CVector* loop = nullptr;
        for (CVector* v : VectorList)
            if (IsLoopArc(*v)) {
                loop = v;
                break;
            }
        if (!loop || RemoveCornerLoop(services, loop, nullptr) != tarnex::kStatusSuccess)
            return any;
        any = true;
    }
}

bool CPartFeature::AddCornerLoops(const CPartServices& services, int maxAngle, float r)
{
    // Loops are added to the outline only.
    if (!Outline || SkipsCorners(*this))
        return false;
    bool any = false;
    // AddCornerLoop removes a loop that is already there, which can delete elements further on in
    // the snapshot; hence the membership test before v is used. Corners it refuses are passed
    // over.
    for (CVector* v : PathSnapshot(*this))
        if (ContainsElement(v) && QualifiesForArc(*this, v, maxAngle))
            any = AddCornerLoop(services, v, r, nullptr) == tarnex::kStatusSuccess || any;
    return any;
}

// A single loop anywhere on the path makes this a removal of loops, so corners are not toggled one
// by one.
bool CPartFeature::ToggleCornerLoopsOnPath(const CPartServices& services, int maxAngle, float r)
{
    return HasCornerLoops() ? RemoveAllCornerLoops(services) : AddCornerLoops(services, maxAngle, r);
}

// Returns a status code in every case, kCornerNothingDone when nothing suitable lies near the
// point. The test for the outline applies to adding alone; an existing loop is removed first if it
// was hit.
int CPart::ToggleCornerLoopAt(float x, float y, float tol, int maxAngle, float r, CFloatBox* box)
{
    CVector* nearest = nullptr;
    CPartFeature* f = FindFeatureAt(x, y, tol, &nearest, nullptr, nullptr, 2, false);
    if (!f || (f->Opt & FeatureFlag::CentrePierce))
        return kCornerNothingDone;
    if (nearest && IsLoopArc(*nearest) && f->ContainsElement(nearest))
        return f->RemoveCornerLoop(Services(), nearest, box);
    CPartFeature* owner = nullptr;
    CVector* v = FindVectorAt(x, y, tol, maxAngle, &owner, 2);
    if (!v || !owner)
        return kCornerNothingDone;
    if (!owner->Outline)
        return kCornerLoopNotExterior;
    return owner->AddCornerLoop(Services(), v, r, box);
}
