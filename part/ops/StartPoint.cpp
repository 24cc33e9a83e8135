// Start point and direction of a path and the precut edge.

#include "part/Part.h"
#include "part/PartConstants.h"
#include "part/PartFeature.h"
#include "part/ops/PartOpsServices.h"
#include "platform/StatusCodes.h"

#include <cmath>

using namespace tarnex::part;

namespace {

// 0.005 and 0.01 as single-precision values.
constexpr double kStepTolerance = 0.004999999888241291;
// The distance left after a gap has been stepped over with next to nothing remaining; it puts the
// start just beyond the gap instead of on its edge.
constexpr double kAfterGap = 0.009999999776482582;

// The bits that belong to the corner at an element's end point.
constexpr uint16_t kCornerBits = VectorFlag::ExactStop | VectorFlag::M67 | VectorFlag::M36 | VectorFlag::M38 |
                                 VectorFlag::CornerRamp | VectorFlag::M45 | VectorFlag::M68;

// Null counts as no gap, so the result for an empty list's head or tail can be passed straight in.
bool IsGap(const CVector* v) { return v && (v->Opts & VectorFlag::Interruption); }

double DirectionAt(const CVector* v, float sx, float sy)
{
    if (!v)
        return 0;
    float s = 0, e = 0;
    v->TangentAngle(sx, sy, s, e);
    return s;
}

// Start point of the element at `pos`.
void StartOf(const CPartFeature& f, POSITION pos, float& sx, float& sy)
{
    // Stepping back from the head gives no element, and then the path's own start point is the
    // answer.
    f.VectorList.GetPrev(pos);
    if (const CVector* before = f.VectorList.GetAt(pos)) {
        sx = before->X;
        sy = before->Y;
    } else {
        sx = f.X;
        sy = f.Y;
    }
}

// The lead-in as it sits before a start move, to be carried along rigidly afterwards.
struct LeadCarry {
    // Polar offset of the lead-in start from the path start, and the path's first direction. They
    // must be taken before the start point or the list changes.
    double r = 0, a = 0, d0 = 0;
    explicit LeadCarry(const CPartFeature& f)
    {
        r = std::hypot(double(f.Lead.LeadInStartX) - f.X, double(f.Lead.LeadInStartY) - f.Y);
        a = std::atan2(double(f.Lead.LeadInStartY) - f.Y, double(f.Lead.LeadInStartX) - f.X);
        d0 = DirectionAt(f.VectorList.GetHead(), f.X, f.Y);
    }
    // Needs the new X and Y in place. The offset is turned by the change of direction: with r = 1,
    // a at 90 degrees and a path direction going from 0 to 90, the lead-in start lands at 180
    // degrees, one unit to the left of the new start.
    void Apply(CPartFeature& f, double d1) const
    {
        const double turn = d1 - d0;
        const double nx = f.X + r * std::cos(a + turn), ny = f.Y + r * std::sin(a + turn);
        f.TransformLeadIn(nx - f.Lead.LeadInStartX, ny - f.Lead.LeadInStartY, turn);
        if (f.Lead.CustomLeadOut)
            f.PlaceCustomLeadOut();
    }
};

} // namespace

// True when the two elements are one line or one arc that was merely cut at this element's end;
// (sx, sy) is this element's start. Gaps do not join with anything.
bool CVector::ContinuesInto(const CVector& next, float sx, float sy) const
{
    if (G != next.G || (Opts & VectorFlag::Interruption) || (next.Opts & VectorFlag::Interruption))
        return false;
    if (!IsArc()) {
        float t1 = std::atan2(Y - sy, X - sx);
        float t2 = std::atan2(next.Y - Y, next.X - X);
        // Brings directions on either side of half a turn together: 3.1410 and -3.1410 become
        // 3.1410 and 3.1422, which is within the limit of 0.0017 radians.
        if (t1 < 0)
            t1 += kTwoPi;
        if (t2 < 0)
            t2 += kTwoPi;
        return std::fabs(t1 - t2) < 0.0017f;
    }
    // Beyond equal radius and centre, the joint must not lie level with the centre or straight
    // above or below it, so arcs that meet at a quadrant point stay separate.
    return std::fabs(Radius() - next.Radius()) < 0.001f && std::fabs(CX - next.CX) < 0.001f &&
           std::fabs(CY - next.CY) < 0.001f && std::fabs(CX - X) > 0.001f && std::fabs(CY - Y) > 0.001f;
}

// Tells whether the start point lies inside what is really one element, stored as two halves: the
// tail up to the start and the head from it. The start-moving methods use this to rejoin the
// halves before they cut elsewhere.
bool CPartFeature::StartSplitsElement() const
{
    if (VectorList.GetCount() < 2)
        return false;
    float sx = 0, sy = 0;
    StartOf(*this, VectorList.GetTailPosition(), sx, sy);
    return VectorList.GetTail()->ContinuesInto(*VectorList.GetHead(), sx, sy);
}

bool CPartFeature::ContainsElement(const CVector* element) const { return element && VectorList.Find(element); }

CVector* CPartFeature::NextElementCyclic(const CVector* element) const
{
    POSITION pos = VectorList.Find(element);
    if (!pos)
        return nullptr;
    VectorList.GetNext(pos);
    CVector* next = VectorList.GetAt(pos);
    // When the tail is the first half of the split element, the head stands for the whole, so the
    // tail is passed over.
    if (!next || (next == VectorList.GetTail() && StartSplitsElement()))
        return VectorList.GetHead();
    return next;
}

// Follows the first element alone and does not limit s to its length; callers reduce s first. An
// empty path gives its start point.
void CPartFeature::PointAtDistanceFromStart(double s, float& x, float& y) const
{
    const CVector* v = VectorList.GetHead();
    x = X;
    y = Y;
    if (!v)
        return;
    if (!v->IsArc()) {
        const double t = std::atan2(double(v->Y) - Y, double(v->X) - X);
        x = float(X + s * std::cos(t));
        y = float(Y + s * std::sin(t));
        return;
    }
    const double r = v->Radius();
    // Arc length over radius is the angle: s = 1 on a radius of 2 turns 0.5 radians, added for
    // counter-clockwise and subtracted for clockwise.
    const double a = double(std::atan2(Y - v->CY, X - v->CX)) + (v->G == kCounterClockwiseArc ? s / r : -s / r);
    x = float(v->CX + r * std::cos(a));
    y = float(v->CY + r * std::sin(a));
}

void CPartFeature::PointAtDistanceFromEnd(double s, float& x, float& y) const
{
    const CVector* v = VectorList.GetTail();
    x = X;
    y = Y;
    if (!v)
        return;
    float sx = 0, sy = 0;
    StartOf(*this, VectorList.GetTailPosition(), sx, sy);
    if (!v->IsArc()) {
        const double t = std::atan2(double(v->Y) - sy, double(v->X) - sx);
        x = float(v->X - s * std::cos(t));
        y = float(v->Y - s * std::sin(t));
        return;
    }
    const double r = v->Radius();
    // The signs are the reverse of those used from the start, since this walks against the cutting
    // direction.
    const double a = double(std::atan2(v->Y - v->CY, v->X - v->CX)) + (v->G == kCounterClockwiseArc ? -s / r : s / r);
    x = float(v->CX + r * std::cos(a));
    y = float(v->CY + r * std::sin(a));
}

// Whole elements go from head to tail until the rest of s falls inside the head, which is then cut
// there. With lengths 3, 4, 5 and s = 5, the 3 goes to the tail, 2 is left, and the path becomes
// 2, 5, 3, 2. A zero, negative or NaN distance does nothing.
void CPartFeature::MoveStartForward(double s)
{
    if (VectorList.IsEmpty() || !(s > 0))
        return;
    const LeadCarry carry(*this);
    double l = VectorList.GetHead()->Length(X, Y, false);
    // Each turn moves one element to the tail; a full turn of the path is enough.
    int guard = 2 * VectorList.GetCount() + 2;
    // The tolerance makes a start that would fall within 0.005 of the element's end snap to that
    // end, which avoids a sliver.
    while (s + kStepTolerance > l && guard-- > 0) {
        s -= l;
        // The head still holds the element's true end. Once the tail half is gone and the head
        // stands behind the remaining elements, it spans the whole element again.
        if (StartSplitsElement())
            VectorList.RemoveTail();
        std::unique_ptr<CVector> head = VectorList.RemoveHead();
        X = head->X;
        Y = head->Y;
        VectorList.AddTail(std::move(head));
        int gaps = VectorList.GetCount();
        // A start may not sit on a gap, so gaps are carried along without using up any of s; the
        // counter ends the loop if the path is nothing but gaps.
        while (IsGap(VectorList.GetHead()) && gaps-- > 0) {
            std::unique_ptr<CVector> gap = VectorList.RemoveHead();
            X = gap->X;
            Y = gap->Y;
            VectorList.AddTail(std::move(gap));
            if (s < kStepTolerance)
                s = kAfterGap;
        }
        l = VectorList.GetHead()->Length(X, Y, false);
    }
    if (s > kStepTolerance) {
        float px = 0, py = 0;
        PointAtDistanceFromStart(s, px, py);
        // With the element already split, its tail half just grows to the new point. Otherwise a
        // copy ending there becomes the tail half, and the head is shortened simply because the
        // path now starts later.
        if (StartSplitsElement()) {
            VectorList.GetTail()->X = px;
            VectorList.GetTail()->Y = py;
        } else {
            std::unique_ptr<CVector> piece = VectorList.GetHead()->Clone();
            piece->X = px;
            piece->Y = py;
            VectorList.AddTail(std::move(piece));
        }
        X = px;
        Y = py;
    }
    carry.Apply(*this, DirectionAt(VectorList.GetHead(), X, Y));
}

// The mirror of the forward move: elements go from tail to head. With lengths 3, 4, 5 and s = 2,
// the 5 is cut two units before its end and the path becomes 2, 3, 4, 3.
void CPartFeature::MoveStartBackward(double s)
{
    if (VectorList.IsEmpty() || !(s > 0))
        return;
    const LeadCarry carry(*this);
    auto lastLength = [&] {
        float sx = 0, sy = 0;
        StartOf(*this, VectorList.GetTailPosition(), sx, sy);
        return double(VectorList.GetTail()->Length(sx, sy, false));
    };
    auto stepBack = [&](bool dropSplit) {
        float sx = 0, sy = 0;
        StartOf(*this, VectorList.GetTailPosition(), sx, sy);
        // The start must be read before the tail moves, because it is the end of the element in
        // front of it.
        X = sx;
        Y = sy;
        if (dropSplit)
            VectorList.RemoveTail();
        else
            VectorList.AddHead(VectorList.RemoveTail());
    };
    double l = lastLength();
    int guard = 2 * VectorList.GetCount() + 2;
    while (s + kStepTolerance > l && guard-- > 0) {
        s -= l;
        // Dropping the tail half sets the start back to the element's beginning, so the head
        // covers it whole. That uses up the tail's length just as moving an element would.
        stepBack(StartSplitsElement());
        int gaps = VectorList.GetCount();
        while (IsGap(VectorList.GetTail()) && gaps-- > 0) {
            stepBack(false);
            if (s < kStepTolerance)
                s = kAfterGap;
        }
        l = lastLength();
    }
    if (s > kStepTolerance) {
        float px = 0, py = 0;
        PointAtDistanceFromEnd(s, px, py);
        // The copy put at the head keeps the element's end and the tail is then pulled back to the
        // new point. For an element already split, pulling back the tail is enough.
        if (!StartSplitsElement())
            VectorList.AddHead(VectorList.GetTail()->Clone());
        VectorList.GetTail()->X = px;
        VectorList.GetTail()->Y = py;
        X = px;
        Y = py;
    }
    carry.Apply(*this, DirectionAt(VectorList.GetHead(), X, Y));
}

// Changes the order only; the caller must set X and Y afterwards. The count ends the loop when the
// element is not in the list.
void CPartFeature::RotateStartTo(const CVector* element)
{
    if (VectorList.IsEmpty())
        return;
    for (int n = VectorList.GetCount() + 1; n > 0 && VectorList.GetHead() != element; --n) {
        std::unique_ptr<CVector> head = VectorList.RemoveHead();
        VectorList.AddTail(std::move(head));
    }
}

// Expects (x, y) to lie on the element and does not check it. An old split is joined, the list is
// turned until the element is first, and the element is split at the new point. Returns 0, with
// nothing changed, for an element that is not in the path.
int CPartFeature::SetStartPoint(CVector* element, float x, float y)
{
    if (!ContainsElement(element))
        return 0;
    const LeadCarry carry(*this);
    if (StartSplitsElement()) {
        // The tail half is about to be destroyed, so a request for it is passed on to the head
        // half, which survives as the whole element.
        if (element == VectorList.GetTail())
            element = VectorList.GetHead();
        VectorList.RemoveTail();
    }
    RotateStartTo(element);
    // The path's start point moves to the end of what is now the last element.
    if (const CVector* last = VectorList.GetTail()) {
        X = last->X;
        Y = last->Y;
    }
    if (StartSplitsElement()) {
        VectorList.GetTail()->X = x;
        VectorList.GetTail()->Y = y;
    } else {
        std::unique_ptr<CVector> piece = element->Clone();
        piece->X = x;
        piece->Y = y;
        VectorList.AddTail(std::move(piece));
    }
    X = x;
    Y = y;
    carry.Apply(*this, DirectionAt(VectorList.GetHead(), X, Y));
    return 1;
}

// Moves rather than copies: the corner bits leave `other`, and the remaining bits of both elements
// stay as they are.
void CVector::TakeCornerAttributes(CVector& other)
{
    Opts = uint16_t((Opts & ~kCornerBits) | (other.Opts & kCornerBits));
    other.Opts &= uint16_t(~kCornerBits);
    RampIn = std::move(other.RampIn);
    RampOut = std::move(other.RampOut);
}

// An element holds its end point, so reversing the list also shifts each end by one. For a path S,
// A, B, C the new start is C and the ends become B, A, S. Offset features are reversed as well, to
// keep running the same way.
void CPartFeature::Reverse(const CPartServices& services)
{
    if (!VectorList.IsEmpty()) {
        const float sx = X, sy = Y;
        CVector* last = VectorList.GetTail();
        X = last->X;
        Y = last->Y;
        // The corner at the old start belongs to the new last element.
        CVector startCorner;
        startCorner.TakeCornerAttributes(*last);
        CTypedPtrList<CVector> reversed;
        while (!VectorList.IsEmpty())
            reversed.AddTail(VectorList.RemoveTail());
        POSITION pos = reversed.GetHeadPosition();
        while (pos) {
            CVector* c = reversed.GetNext(pos);
            if (c->IsArc())
                c->G = c->G == kClockwiseArc ? kCounterClockwiseArc : kClockwiseArc;
            // The following element has not been rewritten yet, so it still holds the old end
            // point and corner that this element must take over. This is why the walk goes from
            // head to tail.
            if (CVector* e = reversed.GetAt(pos)) {
                c->X = e->X;
                c->Y = e->Y;
                c->TakeCornerAttributes(*e);
            } else {
                c->X = sx;
                c->Y = sy;
                c->TakeCornerAttributes(startCorner);
            }
        }
        VectorList = std::move(reversed);
    }
    if (Open || IsEtchProcess(services)) {
        Lead.LeadIn.RemoveAll();
        Lead.LeadInStartX = X;
        Lead.LeadInStartY = Y;
    }
    for (CPartFeature* o : OffsetFeatures)
        o->Reverse(services);
}

void CPart::ClearPrecutEdge()
{
    if (Outline && !Outline->IsExcluded())
        Outline->ClearCornerFlags(VectorFlag::PrecutEdge, 181);
}

// Looks for a straight element with both ends within 0.001 of y = 0 and flags it. Old flags are
// cleared first, and a second such edge takes the flags back off and gives kMultiplePrecutEdges.
int CPart::ApplyPrecutEdge()
{
    ClearPrecutEdge();
    if (!Outline || Outline->IsExcluded())
        return kNoPrecutEdge;
    int result = kNoPrecutEdge;
    const CVector* found = nullptr;
    bool multiple = false;
    Outline->ForEachElement([&](CVector& v, float, float sy) {
        if (multiple || v.IsArc() || std::fabs(sy) > 0.001f || std::fabs(v.Y) > 0.001f)
            return;
        // Head and tail both on the line count as one edge that the start point divides, so both
        // get the flag.
        if (found && !(found == Outline->VectorList.GetHead() && &v == Outline->VectorList.GetTail())) {
            multiple = true;
            return;
        }
        if (!found)
            found = &v;
        v.Opts |= VectorFlag::PrecutEdge;
        result = tarnex::kStatusSuccess;
    });
    if (multiple) {
        ClearPrecutEdge();
        return kMultiplePrecutEdges;
    }
    return result;
}

namespace {

// A finite feed as an integer; anything else is no feed.
int FeedValue(double v)
{
    // Covers NaN and infinity too, whose conversion to int would be undefined; the cap below does
    // the same for large finite values.
    if (!std::isfinite(v) || v <= 0)
        return 0;
    return v > 1e9 ? 1000000000 : int(v);
}

} // namespace

// Solves a*v*v + b*v + c = 0 for the larger root, with the tolerance moved into c. For r = 1 and
// tol = 0.005 that gives about 2195. A tolerance below c's other terms gives no root or a negative
// one, which FeedValue turns into 0.
double tarnex::part::ArcFeedFromPolynomial(double tol, double r)
{
    const double a = 6.45e-13 * r * r - 1.65e-11 * r + 4.05e-10;
    const double b = 5e-09 * r * r - 9.4e-08 * r + 1.123e-06;
    const double c = 0 * r * r + 5.5e-05 * r + 0.0008 - tol;
    const double d = b * b - 4 * a * c;
    if (a == 0 || !(d >= 0))
        return 0;
    const double v = (std::sqrt(d) - b) / (2 * a);
    return std::isfinite(v) ? v : 0;
}

// Takes the last row whose tolerance is reached, with 0.0001 of slack, given rows in rising order.
// Above that row's radius limit its feed is used as it stands; otherwise the polynomial decides.
int CVector::ArcFeedFromTable(const CPartServices& services, double tol, double r) const
{
    const CArcFeedSettings s = ArcFeedSettings(services);
    int i = 0;
    while (i < 3 && s.Rows[i + 1].Tolerance - 0.0001 < tol)
        ++i;
    if (r > s.Rows[i].RadiusLimit)
        return s.Rows[i].Feed;
    return FeedValue(ArcFeedFromPolynomial(tol, r));
}

// The feed grows with the square root of the radius, so four times the radius doubles it.
int CVector::ArcFeedFromRadius(const CPartServices& services, double tol) const
{
    const CArcFeedSettings s = ArcFeedSettings(services);
    // A tolerance below the offset or a broken radius gives no feed here, never a NaN one.
    const double under = (tol - s.ToleranceOffset) * Radius();
    return FeedValue(under > 0 ? s.FeedFactor * std::sqrt(under) : 0);
}

int CVector::ArcFeedLimit(const CPartServices& services, float minTolerance, float partTolerance) const
{
    const CArcFeedSettings s = ArcFeedSettings(services);
    // A non-zero tolerance on the element wins over the part's; the result is then raised to the
    // larger of the two minimums.
    double tol = ArcTol != 0 ? ArcTol : partTolerance;
    tol = std::fmax(tol, std::fmax(double(minTolerance), s.MinArcTolerance));
    const double r = Radius();
    int feed = ArcFeedFromRadius(services, tol);
    if (s.UseFeedTable) {
        const int f2 = ArcFeedFromTable(services, tol, r);
        // The table can only lower the feed, and its 0 means no answer. The minimum feed applied
        // at the end also catches a 0 from the radius formula.
        if (f2 > 0 && f2 < feed)
            feed = f2;
    }
    return feed < s.MinArcFeed ? s.MinArcFeed : feed;
}
