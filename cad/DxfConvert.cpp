/*
 * Turns the curves of a drawing into a part with an outline, cut features and etched text.
 * Segments are first tied to numbered vertices and then chained into contours, closed ones before
 * open ones. The contours get boxes, areas and directions, and the closed one whose box holds the
 * others becomes the outline. Features are then written in inches from the outline's lower left
 * corner, and etch text, feature order, leads and part properties follow in that sequence. The
 * steps share the vertex numbers, the Used marks and outline_, so each relies on the ones before
 * it.
 */
#include "cad/DxfConvert.h"

#include "cad/CadFile.h"
#include "common/curves/CurveBuild.h"
#include "common/curves/CurveIntersect.h"
#include "common/curves/CurveMeasure.h"
#include "common/curves/CurveTolerance.h"
#include "config/ConfigData.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "part/Vector.h"
#include "part/VectorGeometry.h"
#include "part/ops/StrokeFont.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/RoundedPi.h"
#include "platform/StringTable.h"
#include "platform/TextEncoding.h"

#include <numbers>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <new>

using namespace tarnex::curves;

namespace {

// Two layer processes are special here: Convert leaves out entities whose layer has 12, and
// contours whose layer has 13 go to part.PreProcessed or become an excluded outline.
constexpr int kDontConvert = 12;
constexpr int kPreprocessed = 13;

// Serves when the context brings no ordering: it moves no feature itself, it only has the part
// clear its feature marks.
class CNeutralOrdering : public ICadFeatureOrdering {
public:
    void Order(CPart& part, bool, int, int) override { part.ClearFeatureMarks(); }
};

Point2 StartOf(const Curve* c)
{
    Point2 p;
    CurveStartPoint(c, &p);
    return p;
}
Point2 EndOf(const Curve* c)
{
    Point2 p;
    CurveEndPoint(c, &p);
    return p;
}
double Dist(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A segment without a layer counts as process 0, so it can chain with segments whose layer has
// process 0.
int ProcessOf(const CSegment* s) { return s->Entity && s->Entity->Layer ? s->Entity->Layer->Process : 0; }

bool IsArc(const Curve* c) { return c->kind == CURVE_ARC; }

CString Text(int id) { return CString::FromUtf8(std::string(tarnex::StringTableText(id))); }

// Direction angle of travel at the start (atStart) or the end of an element from (sx, sy).
double ElementAngle(const CVector& v, float sx, float sy, bool atStart)
{
    // An arc heads in different directions at its two ends, so the end asked for matters.
    // Counterclockwise about the origin from (1, 0) the radius is (1, 0) and the heading atan2(1,
    // 0), 90 degrees; clockwise it is -90.
    if (v.G == kClockwiseArc || v.G == kCounterClockwiseArc) {
        const double px = atStart ? sx : v.X, py = atStart ? sy : v.Y;
        const double rx = px - v.CX, ry = py - v.CY;
        // The tangent is the radius turned a right angle in the sense of travel.
        return v.G == kCounterClockwiseArc ? std::atan2(rx, -ry) : std::atan2(-rx, ry);
    }
    return std::atan2(v.Y - sy, v.X - sx);
}

// The smaller way round between two headings, from 0 to pi. 3.1 and -3.1 are 6.2 apart, and 2 pi
// less 6.2 leaves about 0.083, so headings on either side of the jump at pi still count as close.
double AngleDifference(double a, double b)
{
    double d = std::fabs(a - b);
    while (d > 2 * std::numbers::pi)
        d -= 2 * std::numbers::pi;
    return std::min(d, 2 * std::numbers::pi - d);
}

} // namespace

ICadFeatureOrdering& NeutralFeatureOrdering()
{
    // One object can serve all converters because it holds no state, and being static it outlives
    // the conversions that point to it.
    static CNeutralOrdering neutral;
    return neutral;
}

CDxfConvert::CDxfConvert(const CadConvertContext& context) : context_(context)
{
    // Convert calls Order without a test for null, so the fallback is put in here.
    if (!context_.Ordering)
        context_.Ordering = &NeutralFeatureOrdering();
}

// Contour chaining ------------------------------------------------------------------------------

void CDxfConvert::ClearContours()
{
    planes_.RemoveAll();
    segments_.RemoveAll();
    // segmentsByEnds_ and the contours point into segments_, and outline_ may point into planes_;
    // they are emptied together so that no pointer is left to something deleted.
    segmentsByEnds_.clear();
    outline_ = nullptr;
}

// Vertices are kept in square cells a hair wider than the merge distance (so that rounding cannot
// put a vertex within reach two cells away), and a point is compared only with the vertices of its
// own cell and the eight around it; the first vertex in order still wins.
namespace {
constexpr double kCellWidening = 1 + 1e-9;
// Only the low 32 bits of each number reach the key, so cells far apart can share one. That costs
// a few more comparisons but makes no wrong match, since FindVertex measures the distance itself.
uint64_t CellKey(int64_t cx, int64_t cy) { return (uint64_t(cx) << 32) ^ (uint64_t(cy) & 0xffffffffu); }
bool CellOf(Point2 p, double size, int64_t& cx, int64_t& cy)
{
    const double x = std::floor(p.x / size), y = std::floor(p.y / size);
    // Beyond this a cell number no longer fits; such points keep to the plain search.
    constexpr double kLimit = 1e15;
    // The negated form also catches NaN, for which a plain x >= kLimit would be false and whose
    // cast to an integer is undefined.
    if (!(std::fabs(x) < kLimit) || !(std::fabs(y) < kLimit))
        return false;
    cx = int64_t(x), cy = int64_t(y);
    return true;
}
} // namespace

// cellLimit_ may stay as it is: empty cells suit any size, and FindVertex refills them when the
// limit changes.
void CDxfConvert::ClearVertices()
{
    vertices_.clear();
    vertexCells_.clear();
    farVertices_.clear();
}

// Must be called in rising index order, because FindVertex stops reading a list at the first index
// that is not below its best find.
void CDxfConvert::IndexVertex(int index)
{
    int64_t cx = 0, cy = 0;
    if (CellOf(vertices_[size_t(index)], cellLimit_ * kCellWidening, cx, cy))
        vertexCells_[CellKey(cx, cy)].push_back(index);
    else
        farVertices_.push_back(index);
}

// Returns the number of the first vertex nearer than 0.0001 inch, or adds p as a new vertex. Equal
// numbers therefore mean joined ends, and the chaining compares numbers instead of coordinates. A
// vertex keeps the place of the point that made it. In a millimetre drawing the limit is about
// 0.00254 drawing units.
int CDxfConvert::FindVertex(Point2 p)
{
    const double limit = 1e-4 * scale_;
    // The cell size depends on scale_, so after a change of units the old cells would be searched
    // with the wrong numbers; they are filled again from the vertices.
    if (cellLimit_ != limit) {
        cellLimit_ = limit;
        vertexCells_.clear();
        farVertices_.clear();
        for (size_t i = 0; i < vertices_.size(); ++i)
            IndexVertex(int(i));
    }
    int found = -1;
    const auto consider = [&](const std::vector<int>& candidates) {
        for (const int i : candidates) {
            // The lists rise by index, so nothing further on in this one can come before the
            // vertex already found.
            if (found >= 0 && i >= found)
                break;
            if (Dist(vertices_[size_t(i)], p) < limit)
                found = i;
        }
    };
    int64_t cx = 0, cy = 0;
    if (CellOf(p, limit * kCellWidening, cx, cy)) {
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto cell = vertexCells_.find(CellKey(cx + dx, cy + dy));
                if (cell != vertexCells_.end())
                    consider(cell->second);
            }
    }
    // Vertices without a cell number are in no cell, so they are compared on each lookup, whether
    // or not p has a cell.
    consider(farVertices_);
    if (found >= 0)
        return found;
    vertices_.push_back(p);
    IndexVertex(int(vertices_.size() - 1));
    return int(vertices_.size() - 1);
}

// Makes a segment of an entity's curve and numbers its ends. A line with both ends on one vertex
// is dropped because it has no usable length. An arc is kept, since a full circle also starts and
// ends on one vertex and makes a contour by itself.
void CDxfConvert::AddSegment(CEntityData* entity)
{
    const Curve* c = entity->Geometry.get();
    if (!c)
        return;
    auto s = std::make_unique<CSegment>();
    s->Entity = entity;
    s->Start = FindVertex(StartOf(c));
    s->End = FindVertex(EndOf(c));
    if (!IsArc(c) && s->Start == s->End)
        return;
    Point2 mid;
    CurveMidPoint(c, &mid);
    // Only a segment between the same two vertices can be a duplicate.
    std::vector<const CSegment*>& samePair = segmentsByEnds_[{std::min(s->Start, s->End), std::max(s->Start, s->End)}];
    for (const CSegment* o : samePair) {
        // The same two ends are not enough for a duplicate: an arc and its chord, or the two
        // halves of a circle, share both vertices but differ in box and midpoint. Copies with
        // different processes are both kept, because chaining keeps the processes apart.
        if (ProcessOf(o) != ProcessOf(s.get()))
            continue;
        const Box2& a = o->Entity->Geometry->box;
        const Box2& b = c->box;
        if (std::fabs(a.xmin - b.xmin) > 0.001 || std::fabs(a.ymin - b.ymin) > 0.001 ||
            std::fabs(a.xmax - b.xmax) > 0.001 || std::fabs(a.ymax - b.ymax) > 0.001)
            continue;
        Point2 om;
        CurveMidPoint(o->Entity->Geometry.get(), &om);
        if (Dist(om, mid) < tolerance_)
            return; // a duplicate
    }
    // The pair list keeps a plain pointer, which stays valid below because only the ownership
    // moves into segments_.
    samePair.push_back(s.get());
    segments_.AddTail(std::move(s));
}

// The segments that end at each vertex, by their place in the list: chaining looks only at those,
// and still takes the first segment in list order that fits.
class CSegmentsAtVertex {
public:
    explicit CSegmentsAtVertex(const CTypedPtrList<CSegment>& segments)
    {
        // An index is the segment's place in segments_. The segments are not owned here, so the
        // list must keep them as long as this object is in use.
        for (CSegment* s : segments) {
            const int index = int(order_.size());
            order_.push_back(s);
            Add(s->Start, index);
            Add(s->End, index);
        }
    }
    int Count() const { return int(order_.size()); }
    CSegment* At(int index) const { return order_[size_t(index)]; }
    // The first unused segment of `process` at vertex v, or -1.
    int FirstUnused(int v, int process) const
    {
        if (v < 0 || size_t(v) >= at_.size())
            return -1;
        // The indexes at a vertex rise, so the first hit is also the earliest segment in list
        // order.
        for (const int index : at_[size_t(v)])
            if (!order_[size_t(index)]->Used && ProcessOf(order_[size_t(index)]) == process)
                return index;
        return -1;
    }
    bool AnyUnused(int v) const
    {
        if (v < 0 || size_t(v) >= at_.size())
            return false;
        for (const int index : at_[size_t(v)])
            if (!order_[size_t(index)]->Used)
                return true;
        return false;
    }
    // Moves the end of segment `index` that lies at `from` to `to`.
    void MoveEnd(int index, int from, int to)
    {
        // Moves one end only, the start if both ends lie at `from`. The segment leaves the list of
        // `from` only when its other end is not there either, so the lists keep matching the
        // vertex numbers in the segments.
        CSegment* s = order_[size_t(index)];
        (s->Start == from ? s->Start : s->End) = to;
        if (s->Start != from && s->End != from)
            Remove(from, index);
        Add(to, index);
    }

private:
    void Add(int v, int index)
    {
        if (v < 0)
            return;
        if (size_t(v) >= at_.size())
            at_.resize(size_t(v) + 1);
        std::vector<int>& list = at_[size_t(v)];
        // Inserting at the lower bound keeps the list sorted and free of repeats. A circle, with
        // both ends at one vertex, is added twice but listed once, so a single erase in Remove is
        // enough.
        const auto it = std::lower_bound(list.begin(), list.end(), index);
        if (it == list.end() || *it != index)
            list.insert(it, index);
    }
    void Remove(int v, int index)
    {
        if (v < 0 || size_t(v) >= at_.size())
            return;
        std::vector<int>& list = at_[size_t(v)];
        const auto it = std::lower_bound(list.begin(), list.end(), index);
        if (it != list.end() && *it == index)
            list.erase(it);
    }

    std::vector<CSegment*> order_;
    std::vector<std::vector<int>> at_;
};

// Looks for a gap that can be bridged: the first vertex by number, not necessarily the nearest,
// that lies within the endpoint tolerance of v and still has an unused segment. Ends closer than
// FindVertex's limit already share a number, so this serves the wider gaps. Returns -1 when there
// is none.
int CDxfConvert::FindNearbyVertex(int v, const CSegmentsAtVertex& segments) const
{
    for (size_t i = 0; i < vertices_.size(); ++i) {
        if (int(i) == v || !(Dist(vertices_[i], vertices_[size_t(v)]) < tolerance_))
            continue;
        if (segments.AnyUnused(int(i)))
            return int(i);
    }
    return -1;
}

// Chains unused segments of one process into contours. Convert calls it with false first, which
// keeps closed loops and frees the segments of chains that do not close, and then, if open paths
// are wanted, with true, which keeps what remains. The closed pass comes first so that a stray
// line touching a loop cannot draw the loop's segments into an open path.
int CDxfConvert::BuildContours(bool allowOpen)
{
    CSegmentsAtVertex segments(segments_);
    auto plane = std::make_unique<CPlane>();
    for (int firstIndex = 0; firstIndex < segments.Count(); ++firstIndex) {
        CSegment* first = segments.At(firstIndex);
        if (first->Used)
            continue;
        plane->Segments.clear();
        first->Used = 1;
        plane->Segments.push_back(first);
        // a is the vertex at the tail of the chain and b the one at its head; the contour is
        // closed once they are equal. A circle is closed at once, without a second segment.
        int a = first->End, b = first->Start;
        CSegment* head = first;
        int headIndex = firstIndex, tailIndex = firstIndex;
        bool closed = a == b;
        while (!closed) {
            // The first unused segment in list order at the tail's end, or at the head's start
            // for open paths; at the tail first where one segment touches both.
            const int process = ProcessOf(head);
            int pick = segments.FirstUnused(a, process);
            const int atHead = allowOpen ? segments.FirstUnused(b, process) : -1;
            // With segment 7 at the tail and segment 4 at the head, 4 is taken, because list order
            // decides and not the end of the chain.
            if (atHead >= 0 && (pick < 0 || atHead < pick))
                pick = atHead;
            if (pick >= 0) {
                CSegment* s = segments.At(pick);
                s->Used = 1;
                if (s->Start == a || s->End == a) {
                    plane->Segments.push_back(s);
                    tailIndex = pick;
                    // Segments keep the direction they were drawn in. One drawn from 5 to 2 that
                    // joins at a = 2 makes 5 the new tail; later walks work out the direction
                    // again from the vertex numbers.
                    a = s->Start == a ? s->End : s->Start;
                } else {
                    plane->Segments.insert(plane->Segments.begin(), s);
                    head = s;
                    headIndex = pick;
                    b = s->Start == b ? s->End : s->Start;
                }
            } else {
                const int c = FindNearbyVertex(a, segments);
                if (c >= 0) {
                    // Only the vertex number of the tail segment changes, so that walks over Start
                    // and End see one connected chain. Its geometry stays as drawn, and the gap in
                    // the coordinates is left to BuildFeature.
                    segments.MoveEnd(tailIndex, a, c);
                    a = c;
                } else {
                    const int d = allowOpen ? FindNearbyVertex(b, segments) : -1;
                    if (d >= 0) {
                        segments.MoveEnd(headIndex, b, d);
                        b = d;
                    } else {
                        break;
                    }
                }
            }
            closed = a == b;
        }
        if (closed) {
            plane->Kind = PlaneKind::Closed;
            planes_.AddTail(std::move(plane));
            plane = std::make_unique<CPlane>();
        } else if (allowOpen) {
            plane->Kind = PlaneKind::Open;
            planes_.AddTail(std::move(plane));
            plane = std::make_unique<CPlane>();
        } else {
            for (CSegment* s : plane->Segments)
                s->Used = 0;
            // The start segment stays out of this pass: it could only fail again.
            first->Used = 0;
            plane->Segments.clear();
        }
    }
    return CadStatus::Success;
}

// Gives each contour its box, area and direction in drawing units. It must run after the chaining
// and before FindOutline, which compares the boxes; BuildFeature needs the direction to write
// closed contours counterclockwise.
void CDxfConvert::ComputeAreas()
{
    for (CPlane* p : planes_) {
        if (p->Segments.empty())
            continue;
        const Box2& b0 = p->Segments.front()->Entity->Geometry->box;
        p->MinX = b0.xmin, p->MinY = b0.ymin, p->MaxX = b0.xmax, p->MaxY = b0.ymax;
        for (const CSegment* s : p->Segments) {
            const Box2& b = s->Entity->Geometry->box;
            p->MinX = std::min(p->MinX, b.xmin), p->MinY = std::min(p->MinY, b.ymin);
            p->MaxX = std::max(p->MaxX, b.xmax), p->MaxY = std::max(p->MaxY, b.ymax);
        }
        // A single arc is taken as a full circle. An open arc gets that area too, but BuildFeature
        // stores an area only for contours that are not open. A lone line encloses nothing.
        if (p->Segments.size() == 1) {
            const Curve* c = p->Segments.front()->Entity->Geometry.get();
            if (IsArc(c)) {
                int dir = 1;
                double r = 0;
                ArcCurveDirection(c, &dir);
                ArcCurveRadius(c, &r);
                p->Reversed = dir < 0 ? 1 : 0;
                p->Area = double(tarnex::kPiSingle) * r * r;
            } else {
                p->Reversed = 0;
                p->Area = 0;
            }
            continue;
        }
        double sum = 0;
        if (p->Kind != PlaneKind::Open) {
            // The first segment runs towards the vertex it shares with the second; each other one
            // runs on from where the one before it ended, so the last closes the walk where it
            // began. With two segments both vertices are shared, and only this walk tells which
            // way the second one runs.
            const CSegment* first = p->Segments[0];
            const CSegment* second = p->Segments[1];
            int at = first->End == second->Start || first->End == second->End ? first->Start : first->End;
            for (const CSegment* s : p->Segments) {
                const bool forward = s->Start == at;
                at = forward ? s->End : s->Start;
                const Curve* c = s->Entity->Geometry.get();
                Point2 from = forward ? StartOf(c) : EndOf(c), to = forward ? EndOf(c) : StartOf(c);
                // The signed area between the chord and the x axis, positive when the chord runs
                // to the right, so a clockwise walk adds up to more than zero. The unit square
                // walked counterclockwise from the origin gives 0, 0, -1 and 0, hence area 1 and
                // not reversed.
                sum += (from.y + to.y) * (to.x - from.x) / 2;
                if (IsArc(c)) {
                    // The circular segment between the chord and the arc, negative when it bulges
                    // to the left of travel.
                    double r = 0, sweep = 0;
                    int dir = 1;
                    ArcCurveRadius(c, &r);
                    ArcCurveSweep(c, &sweep);
                    ArcCurveDirection(c, &dir);
                    // The sign is the sense of travel, positive for counterclockwise, so it flips
                    // again when the arc is walked against its drawn direction.
                    double signedSweep = dir == 1 ? sweep : -sweep;
                    if (!forward)
                        signedSweep = -signedSweep;
                    // For a circle of radius 1 drawn as two counterclockwise halves the two chords
                    // cancel, and each half takes off 0.5 * (pi - sin pi), about 1.571. The sum is
                    // -pi, so the area is pi and the contour is not reversed.
                    sum -= r * r / 2 * (signedSweep - std::sin(signedSweep));
                }
            }
        }
        // Reversed tells BuildFeature that the list runs clockwise and has to be walked backwards.
        // An open contour leaves the sum at 0 and so counts as reversed: with three or more
        // segments it is written from the tail to the head.
        p->Reversed = sum >= 0 ? 1 : 0;
        p->Area = std::fabs(sum);
    }
}

// Compares boxes only, so a contour that lies in the notch of an L-shaped one counts as contained.
// The margin lets contours that touch the edge of the outer box pass; two equal boxes contain each
// other.
bool CDxfConvert::Contains(const CPlane& outer, const CPlane& inner)
{
    const double m = double(1e-4f);
    return inner.MinX > outer.MinX - m && inner.MinY > outer.MinY - m && inner.MaxX < outer.MaxX + m &&
           inner.MaxY < outer.MaxY + m;
}

// The first loop moves on to each closed contour whose box holds the candidate's, so a contour
// that holds all others is reached wherever it stands in the list. The second loop checks the
// result against all contours, open ones too. Of two rectangles side by side the first stays
// candidate, the second fails the check, and the answer is CannotLocateOutline.
int CDxfConvert::FindOutline()
{
    outline_ = nullptr;
    if (planes_.IsEmpty())
        return CadStatus::NoClosedSurfaces;
    CPlane* candidate = nullptr;
    for (CPlane* p : planes_)
        if (p->Kind == PlaneKind::Closed && (!candidate || Contains(*p, *candidate)))
            candidate = p;
    if (!candidate)
        return CadStatus::NoClosedSurfaces;
    candidate->Kind =
        ProcessOf(candidate->Segments.front()) == kPreprocessed ? PlaneKind::PreprocessedOutline : PlaneKind::Outline;
    for (const CPlane* p : planes_)
        if (p != candidate && !Contains(*candidate, *p)) {
            // Taken back because BuildPart makes features only of closed and open contours; if the
            // user creates the part anyway, this contour has to be among them.
            candidate->Kind = PlaneKind::Closed;
            return CadStatus::CannotLocateOutline;
        }
    outline_ = candidate;
    return CadStatus::Success;
}

bool CPlane::SelfIntersects(double tolerance) const
{
    // Curves whose boxes do not meet do not cross: pairs are taken in a sweep over the boxes'
    // left edges, with the margin the intersection's own box test allows.
    std::vector<const Curve*> curves;
    curves.reserve(Segments.size());
    for (const CSegment* s : Segments)
        curves.push_back(s->Entity->Geometry.get());
    std::sort(curves.begin(), curves.end(), [](const Curve* a, const Curve* b) { return a->box.xmin < b->box.xmin; });
    const double margin = DistanceTolerance();
    const auto crosses = [tolerance](const Curve* ca, const Curve* cb) {
        double ta[4], tb[4];
        Point2 pts[4];
        int codes[4], tangency[4];
        const int n = CurveIntersect(ca, cb, ta, tb, pts, codes, tangency);
        for (int i = 0; i < std::min(n, 2); ++i) {
            // Where both curves are at one of their ends they merely meet, as at a corner. One
            // curve being away from its ends is enough for a crossing, so a line that ends in the
            // middle of another counts as well.
            const bool offA = Dist(pts[i], StartOf(ca)) > tolerance && Dist(pts[i], EndOf(ca)) > tolerance;
            const bool offB = Dist(pts[i], StartOf(cb)) > tolerance && Dist(pts[i], EndOf(cb)) > tolerance;
            if (offA || offB)
                return true;
        }
        return false;
    };
    // Sorted by left edge, the inner loop can stop at the first curve that begins to the right of
    // curve i, because the ones after it begin no further left.
    for (size_t i = 0; i < curves.size(); ++i)
        for (size_t j = i + 1; j < curves.size() && !(curves[j]->box.xmin - margin > curves[i]->box.xmax); ++j)
            if (crosses(curves[i], curves[j]) || crosses(curves[j], curves[i]))
                return true;
    return false;
}

// Building the part ------------------------------------------------------------------------------

float CDxfConvert::PartX(double x) const { return float((x - outline_->MinX) / scale_); }
// Like PartX, gives inches from the lower left corner of outline_, which must be set before either
// is called. With the outline's lower edge at 50.8 in a millimetre drawing, y = 76.2 becomes about
// 1.
float CDxfConvert::PartY(double y) const { return float((y - outline_->MinY) / scale_); }

// An element stores only where it ends; it starts where the one before it ended, or at the
// feature's X and Y. The direction of the walk therefore decides which end of the curve is stored.
std::unique_ptr<CVector> CDxfConvert::MakeVector(const CSegment& s, bool reversed) const
{
    const Curve* c = s.Entity->Geometry.get();
    const Point2 end = reversed ? StartOf(c) : EndOf(c);
    auto v = std::make_unique<CVector>(PartX(end.x), PartY(end.y));
    v->G = kLineElement;
    if (IsArc(c)) {
        double r = 0, sweep = 0;
        int dir = 1;
        Point2 centre;
        ArcCurveRadius(c, &r);
        ArcCurveSweep(c, &sweep);
        ArcCurveDirection(c, &dir);
        ArcCurveCenter(c, &centre);
        // Arcs with a radius under 0.005 inch or a length under 0.02 inch are written as a line to
        // their end. At radius 0.01 a quarter turn is 0.0157 long and becomes a line; a half turn
        // is 0.0314 long and stays an arc.
        if (r / scale_ >= 0.005 && std::fabs(sweep) * r / scale_ >= 0.02) {
            // dir is the sense in which the arc was drawn; walked backwards, the same arc turns
            // the other way about the same centre.
            const int turn = reversed ? -dir : dir;
            v->G = turn >= 0 ? kCounterClockwiseArc : kClockwiseArc;
            v->CX = PartX(centre.x);
            v->CY = PartY(centre.y);
        }
    }
    return v;
}

// The points of an element from (fx, fy) that a line or arc standing for it must pass near: its
// quarter points and its end.
static void AddCoveredPoints(const CVector& v, float fx, float fy, std::vector<Point2>& out)
{
    for (const double t : {0.25, 0.5, 0.75, 1.0}) {
        if (v.G == kLineElement || v.G == kMoveElement) {
            out.push_back({fx + (v.X - fx) * t, fy + (v.Y - fy) * t});
            continue;
        }
        const double a0 = std::atan2(fy - v.CY, fx - v.CX), a1 = std::atan2(v.Y - v.CY, v.X - v.CX);
        double sweep = v.G == kCounterClockwiseArc ? a1 - a0 : a0 - a1;
        // The angles jump at pi: counterclockwise from 3 to -3 radians the difference is -6, and
        // adding a turn gives the true sweep of about 0.283. An arc that ends where it starts gets
        // a full turn, not zero.
        while (sweep <= 0)
            sweep += 2 * std::numbers::pi;
        const double a = v.G == kCounterClockwiseArc ? a0 + sweep * t : a0 - sweep * t;
        const double r = std::hypot(fx - v.CX, fy - v.CY);
        out.push_back({v.CX + r * std::cos(a), v.CY + r * std::sin(a)});
    }
}

// Tries to let prev stand for next as well. On success prev has next's end and, if needed, a new
// shape, and the caller drops next; on failure both are unchanged. The start of prev is passed in
// because an element does not store it. joinLines_ allows joining lines that run on in one
// direction, cleanUp_ replacing two elements by one fitted line or arc.
bool CDxfConvert::MergeVectors(float sx, float sy, CVector& prev, CVector& next,
                               const std::vector<Point2>& covered) const
{
    if (!joinLines_ && !cleanUp_)
        return false;
    // The bend at the joint: the heading at the end of prev against the heading at the start of
    // next, 0 where the path runs on smoothly.
    const double diff = AngleDifference(ElementAngle(prev, sx, sy, false), ElementAngle(next, prev.X, prev.Y, true));
    // 0.0003 radians is about 0.017 degrees. Lines this straight are joined without the distance
    // check that follows for fitted elements.
    if (prev.G == kLineElement && next.G == kLineElement && joinLines_ && diff < 3e-4) {
        prev.X = next.X;
        prev.Y = next.Y;
        return true;
    }
    // Only bends below about 20 degrees are smoothed, so sharper corners of the drawing survive.
    if (!cleanUp_ || !(diff < 0.34906450712091597))
        return false;
    // A replacement through the previous start, the joint and the new end.
    const Point2 p0{sx, sy}, p1{prev.X, prev.Y}, p2{next.X, next.Y};
    CurvePtr repl;
    const double span = Dist(p0, p2);
    const double tolInches = tolerance_ / scale_;
    // Between the endpoint tolerance and 0.04 inch a line will do. Otherwise an arc is laid
    // through the three points, and a line replaces it when the arc cannot be made or is so flat
    // that its bulge is under FlatArcCutoff.
    if (span > tolInches && span < 0.04) {
        repl = CurveMakeLine(p0, p2);
    } else {
        repl = CurveMakeArc3P(p0, p1, p2);
        const BulgeArc* a = repl ? CurveArcData(repl.get()) : nullptr;
        if (!a || a->degenerate || std::fabs(a->bulge) < settings_->FlatArcCutoff)
            repl = CurveMakeLine(p0, p2);
    }
    if (!repl)
        return false;
    // Every point of the drawing the joined element stands for lies near the replacement, not only
    // those of the last two elements: joins in a row would otherwise drift from the drawing.
    const double limit = settings_->CleanUpTolerance;
    Point2 centre;
    double radius = 0;
    const bool arc = repl->kind == CURVE_ARC;
    if (arc) {
        ArcCurveCenter(repl.get(), &centre);
        ArcCurveRadius(repl.get(), &radius);
    }
    const double dx = p2.x - p0.x, dy = p2.y - p0.y, span2 = dx * dx + dy * dy;
    for (const Point2& m : covered) {
        double d = 0;
        // An arc is measured against its whole circle, a line only between its ends: the clamp on
        // t makes a point beyond an end count its distance to that end.
        if (arc) {
            d = std::fabs(std::hypot(m.x - centre.x, m.y - centre.y) - radius);
        } else {
            const double t = span2 > 0 ? std::clamp(((m.x - p0.x) * dx + (m.y - p0.y) * dy) / span2, 0.0, 1.0) : 0.0;
            d = std::hypot(m.x - (p0.x + t * dx), m.y - (p0.y + t * dy));
        }
        // The negated form also refuses the join when the distance is NaN.
        if (!(d <= limit))
            return false;
    }
    // A fitted replacement changes prev only from here on, after the tests have passed, so a
    // refused join leaves the element intact.
    prev.X = next.X;
    prev.Y = next.Y;
    if (repl->kind == CURVE_ARC) {
        Point2 arcCentre;
        int dir = 1;
        ArcCurveCenter(repl.get(), &arcCentre);
        ArcCurveDirection(repl.get(), &dir);
        prev.G = dir == 1 ? kCounterClockwiseArc : kClockwiseArc;
        prev.CX = float(arcCentre.x);
        prev.CY = float(arcCentre.y);
    } else {
        prev.G = kLineElement;
    }
    return true;
}

// Asks the user once whether to go on when a feature lies within the box of a preprocessed
// contour. A yes is remembered for the later features; a no returns false, and BuildFeature ends
// the conversion as aborted. A preprocessed outline holds all the contours, so with one the first
// ordinary feature brings up the question.
bool CDxfConvert::PreprocessedCheck(const CPartFeature&, const CPlane& plane)
{
    if (preprocessedAsked_)
        return true;
    for (const CPlane* p : planes_) {
        if (p == &plane || p->Kind == PlaneKind::Open || p->Segments.empty() ||
            ProcessOf(p->Segments.front()) != kPreprocessed)
            continue;
        if (!Contains(*p, plane))
            continue;
        if (!context_.Interaction->AskYesNo(Text(CadStatus::AskPreprocessed), true))
            return false;
        preprocessedAsked_ = 1;
        return true;
    }
    return true;
}

// Writes one contour as a feature in part coordinates and files it as outline, preprocessed
// contour or ordinary feature. Closed contours come out counterclockwise whatever way they were
// drawn. One, two and more segments are handled apart, because the vertex numbers tell the
// direction of travel differently in each case.
int CDxfConvert::BuildFeature(const CPlane& plane, CPart& part)
{
    const tarnex::part::CPartServices& services = *context_.Services;
    auto f = std::make_unique<CPartFeature>();
    if (plane.Kind == PlaneKind::Open) {
        f->Open = 1;
    } else {
        f->Area = plane.Area / (scale_ * scale_);
    }
    f->Extents.MinX = PartX(plane.MinX);
    f->Extents.MinY = PartY(plane.MinY);
    f->Extents.MaxX = PartX(plane.MaxX);
    f->Extents.MaxY = PartY(plane.MaxY);
    int process = 0;
    // This contour is only a box without segments, so it must be dealt with before the branch that
    // reads the first segment. The four lines run counterclockwise from (0, 0) and back.
    if (plane.Kind == PlaneKind::MissingOutline) {
        const float w = f->Extents.MaxX - f->Extents.MinX, h = f->Extents.MaxY - f->Extents.MinY;
        f->X = 0, f->Y = 0;
        for (const auto& [x, y] : {std::pair{w, 0.0f}, {w, h}, {0.0f, h}, {0.0f, 0.0f}}) {
            auto v = std::make_unique<CVector>(x, y);
            v->G = kLineElement;
            f->VectorList.AddTail(std::move(v));
        }
        f->Opt |= FeatureFlag::Excluded;
    } else {
        const std::vector<CSegment*>& segs = plane.Segments;
        process = ProcessOf(segs.front());
        const size_t n = segs.size();
        if (n == 1) {
            const Curve* c = segs[0]->Entity->Geometry.get();
            const Point2 s = StartOf(c);
            f->X = PartX(s.x), f->Y = PartY(s.y);
            if (plane.Kind == PlaneKind::Open) {
                f->VectorList.AddTail(MakeVector(*segs[0], false));
            } else if (!IsArc(c)) {
                return CadStatus::Success; // a closed line: nothing to cut
            } else {
                Point2 centre;
                ArcCurveCenter(c, &centre);
                auto v = std::make_unique<CVector>(f->X, f->Y);
                // An arc element that ends at its own start is a full circle, and the start stays
                // where the drawing has it. The sense is counterclockwise even for a circle drawn
                // clockwise.
                v->G = kCounterClockwiseArc;
                v->CX = PartX(centre.x);
                v->CY = PartY(centre.y);
                f->VectorList.AddTail(std::move(v));
            }
        } else if (n == 2) {
            const CSegment& h = *segs[0];
            const CSegment& i = *segs[1];
            bool hBack, iBack;
            if (plane.Kind == PlaneKind::Open) {
                // Two open segments share one vertex, and the path must pass through it. With h
                // from 4 to 5 and i from 4 to 6 the shared vertex is 4, so h is walked backwards
                // and i forwards: 5, 4, 6.
                hBack = h.Start == i.Start || h.Start == i.End;
                const int shared = hBack ? h.Start : h.End;
                iBack = shared == i.End;
            } else {
                // Here both vertices are shared and cannot tell the direction. ComputeAreas walked
                // h forwards, so Reversed settles h, and i starts at the vertex where h stops.
                hBack = plane.Reversed != 0;
                const int far = hBack ? h.Start : h.End;
                iBack = far != i.Start;
            }
            const Curve* hc = h.Entity->Geometry.get();
            const Point2 s = hBack ? EndOf(hc) : StartOf(hc);
            f->X = PartX(s.x), f->Y = PartY(s.y);
            f->VectorList.AddTail(MakeVector(h, hBack));
            auto second = MakeVector(i, iBack);
            if (plane.Kind != PlaneKind::Open) {
                // The contour is closed exactly on its start point; ends that share a vertex may
                // still differ a little in their coordinates.
                second->X = f->X;
                second->Y = f->Y;
            }
            f->VectorList.AddTail(std::move(second));
        } else {
            std::vector<CSegment*> order(segs.begin(), segs.end());
            if (plane.Reversed)
                std::reverse(order.begin(), order.end());
            const CSegment* s0 = order[0];
            const CSegment* s1 = order[1];
            // The first segment runs away from the vertex it shares with the second.
            const bool firstBack = s0->Start == s1->Start || s0->Start == s1->End;
            int current = firstBack ? s0->End : s0->Start;
            const Point2 start = vertices_[size_t(current)];
            const Curve* c0 = s0->Entity->Geometry.get();
            const Point2 entry = firstBack ? EndOf(c0) : StartOf(c0);
            (void)start;
            f->X = PartX(entry.x), f->Y = PartY(entry.y);
            float sx = f->X, sy = f->Y;
            bool merged = false;
            // The drawing's points the last element stands for.
            std::vector<Point2> covered;
            for (const CSegment* s : order) {
                // A segment that does not start at the current vertex is walked backwards. This
                // holds across bridged gaps too, because the chaining gave both sides of a gap the
                // same number.
                const bool back = s->Start != current;
                auto v = MakeVector(*s, back);
                current = back ? s->Start : s->End;
                CVector* prev = f->VectorList.GetTail();
                float psx = f->X, psy = f->Y;
                if (prev) {
                    // The start of the previous element: the end of the one before it.
                    POSITION pos = f->VectorList.GetTailPosition();
                    f->VectorList.GetPrev(pos);
                    // With a single element stored there is none before it, and that element
                    // starts at the feature's start point.
                    if (pos) {
                        const CVector* before = f->VectorList.GetAt(pos);
                        psx = before->X, psy = before->Y;
                    }
                }
                if (prev) {
                    // Ends that chaining joined within the tolerance but that do not touch: the
                    // previous element ends and this one starts where the two meet.
                    const Point2 in = back ? EndOf(s->Entity->Geometry.get()) : StartOf(s->Entity->Geometry.get());
                    const float ex = PartX(in.x), ey = PartY(in.y);
                    if (std::hypot(ex - prev->X, ey - prev->Y) > 1e-4f)
                        IntersectVectors(*v, ex, ey, *prev, psx, psy, float(tolerance_));
                }
                if (prev) {
                    // The points of v are added before the attempt, so the check covers everything
                    // the joined element would stand for. After a join they stay for the next
                    // attempt; after a refusal the list starts again with v alone.
                    AddCoveredPoints(*v, prev->X, prev->Y, covered);
                    if (MergeVectors(psx, psy, *prev, *v, covered)) {
                        merged = true;
                        continue;
                    }
                }
                covered.clear();
                AddCoveredPoints(*v, prev ? prev->X : f->X, prev ? prev->Y : f->Y, covered);
                sx = v->X, sy = v->Y;
                f->VectorList.AddTail(std::move(v));
            }
            (void)sx, (void)sy;
            if (plane.Kind != PlaneKind::Open && f->VectorList.GetCount() >= 2) {
                CVector* last = f->VectorList.GetTail();
                CVector* first = f->VectorList.GetHead();
                POSITION pos = f->VectorList.GetTailPosition();
                f->VectorList.GetPrev(pos);
                const CVector* beforeLast = pos ? f->VectorList.GetAt(pos) : nullptr;
                const float lsx = beforeLast ? beforeLast->X : f->X, lsy = beforeLast ? beforeLast->Y : f->Y;
                // A rectangle begun midway along its lower side has the start (2, 0) and lines to
                // (4, 0), (4, 3), (0, 3), (0, 0) and (2, 0). The last and the first line both head
                // to the right, so the start moves to (0, 0), the last line goes and four lines
                // remain.
                if (last->G == kLineElement && first->G == kLineElement && joinLines_ &&
                    AngleDifference(ElementAngle(*last, lsx, lsy, false), ElementAngle(*first, f->X, f->Y, true)) <
                        3e-4) {
                    // The closing line and the first line are one: the contour starts where the
                    // closing line began.
                    f->X = lsx, f->Y = lsy;
                    f->VectorList.RemoveTail();
                } else if (std::hypot(last->X - f->X, last->Y - f->Y) > 1e-4f) {
                    IntersectVectors(*first, f->X, f->Y, *last, lsx, lsy, float(tolerance_));
                    f->X = last->X, f->Y = last->Y;
                }
            }
            // Lines and arcs joined into arcs enclose another area than the drawing's: the area
            // is that of the contour stored.
            if (merged && plane.Kind != PlaneKind::Open)
                f->ComputeArea();
        }
    }
    if (plane.Kind == PlaneKind::MissingOutline) {
        // The rectangle that stands for a missing outline has no process.
    } else if (process == kPreprocessed) {
        // Preprocessed contours are kept out of cutting.
    } else {
        f->SetProcess(services, process);
    }
    // Set for open paths as well; ApplyPartProperties reads this flag to decide which features to
    // turn round.
    f->CCW = 1;
    // No lead yet: the pierce point is the start, where the sequencer measures its rapids from.
    f->ClearLeadIn();
    // A preprocessed outline is still the part's outline but is marked as excluded, and
    // ApplyPartProperties leaves the direction of an excluded outline alone.
    if (plane.Kind == PlaneKind::PreprocessedOutline) {
        f->Opt |= FeatureFlag::Excluded | FeatureFlag::OutlineDrawnFirst;
        f->Outline = 1;
        part.Area += f->Area;
        part.Outline = std::move(f);
    } else if (process == kPreprocessed && plane.Kind != PlaneKind::Outline &&
               plane.Kind != PlaneKind::MissingOutline) {
        part.PreProcessed.AddTail(std::move(f));
    } else if (plane.Kind == PlaneKind::Closed || plane.Kind == PlaneKind::Open) {
        if (!PreprocessedCheck(*f, plane))
            return CadStatus::Aborted;
        part.Features.AddTail(std::move(f));
    } else {
        f->Outline = 1;
        // The test uses the drawn curves, not the joined elements. The rectangle for a missing
        // outline has no curves and is not tested.
        if (plane.Kind == PlaneKind::Outline)
            part.SelfIntersect = plane.SelfIntersects(tolerance_) ? 1 : 0;
        part.Outline = std::move(f);
    }
    return CadStatus::Success;
}

int CDxfConvert::BuildPart(CPart& part)
{
    if (!outline_)
        return CadStatus::NoOutline;
    part.SizeX = float(std::fabs(outline_->MaxX - outline_->MinX) / scale_);
    part.SizeY = float(std::fabs(outline_->MaxY - outline_->MinY) / scale_);
    part.Area = 0;
    if (planes_.IsEmpty())
        return CadStatus::NoClosedSurfaces;
    // When the outline is missing, outline_ points to boundary_, which is not in planes_, so all
    // the closed and open contours become features. The first one that fails ends the build.
    for (const CPlane* p : planes_)
        if (p != outline_ && (p->Kind == PlaneKind::Closed || p->Kind == PlaneKind::Open))
            if (const int st = BuildFeature(*p, part); st != CadStatus::Success)
                return st;
    if (const int st = BuildFeature(*outline_, part); st != CadStatus::Success)
        return st;
    part.Area = 0;
    part.ComputeAreas();
    return CadStatus::Success;
}

// Adds the selected texts as etch features; false means that the user refused to go on, which
// Convert reports as Cancel. A text is taken over with the drawing's own strokes, written in the
// chosen stroke font, or left out when the font is not to be changed and the drawing has no
// strokes for it.
bool CDxfConvert::AddEtchText(CPart& part, const CTypedPtrList<CTextEntity>& texts)
{
    const CadConvertSettings& s = *settings_;
    if (!s.ConvertText)
        return true;
    std::unique_ptr<CStrokeFont> font;
    for (const CTextEntity* t : texts) {
        if (!t->Selected || (t->Layer && !t->Layer->Flag) || t->Data.Text[0] == 0)
            continue;
        const std::string raw = t->Data.Text;
        // The word "ORDER" becomes an order number field when the configuration shows that column,
        // and then the stroke font is used even with ChangeFont off.
        const bool order = raw == "ORDER" && context_.Config && context_.Config->ShowOrderNumberColumn;
        if (!s.ChangeFont && !order && !t->Strokes.IsEmpty()) {
            // The drawing's own strokes become open etch paths.
            auto f = std::make_unique<CPartFeature>();
            f->Open = 1;
            f->Opt |= FeatureFlag::Text;
            f->SetProcess(*context_.Services, s.TextProcess);
            bool first = true;
            // The whole text is one path. Strokes from A to B and from C to D give the start A, a
            // line to B, a move to C and a line to D; without the move the gap between the strokes
            // would be drawn as a line.
            for (const CPolyline* stroke : t->Strokes) {
                bool strokeStart = true;
                for (const CEntityData* seg : stroke->Segments) {
                    const Point2 a = StartOf(seg->Geometry.get()), b = EndOf(seg->Geometry.get());
                    if (first) {
                        f->X = PartX(a.x), f->Y = PartY(a.y);
                        first = false;
                    } else if (strokeStart) {
                        auto move = std::make_unique<CVector>(PartX(a.x), PartY(a.y));
                        move->G = kMoveElement;
                        f->VectorList.AddTail(std::move(move));
                    }
                    strokeStart = false;
                    auto line = std::make_unique<CVector>(PartX(b.x), PartY(b.y));
                    line->G = kLineElement;
                    f->VectorList.AddTail(std::move(line));
                }
            }
            if (!f->VectorList.IsEmpty())
                part.Features.AddTail(std::move(f));
            continue;
        }
        if (!s.ChangeFont && !order)
            continue;
        // Made for the first text that needs it and kept for the others, so a drawing without such
        // text loads no font.
        if (!font)
            font = std::make_unique<CStrokeFont>(s.Font);
        const CString text(tarnex::DecodeWindows1252(raw));
        CTextEtchData etch;
        const bool placeholder = raw.find_first_not_of('?') == std::string::npos;
        if (placeholder) {
            etch.PartNumber = 1;
            etch.NumDigits = int(std::min<size_t>(raw.size(), 8));
        } else if (order) {
            etch.OrderNumber = 1;
        } else if (!font->HasAllCharacters(text)) {
            CString question = Text(CadStatus::AskMissingCharacters);
            // The question takes the text, the font's name and the characters it has, in that
            // order, each in place of a "%s".
            for (const CString* arg :
                 {&text, static_cast<const CString*>(&s.Font), static_cast<const CString*>(&font->Characters)}) {
                const int at = question.Find(CString(u"%s"));
                if (at >= 0)
                    question = question.Left(at) + *arg + question.Mid(at + 2);
            }
            if (!context_.Interaction->AskYesNo(question, true))
                return false;
        }
        etch.Text = text;
        etch.Font = s.Font;
        etch.Height = float(t->Data.Height / scale_);
        etch.Angle = int(t->Data.Rotation + 0.5);
        // The etch text is placed by the centre of the drawn text's box, so a font of another
        // width stays centred on the same spot.
        etch.CenterX = PartX((t->Data.MinX + t->Data.MaxX) / 2);
        etch.CenterY = PartY((t->Data.MinY + t->Data.MaxY) / 2);
        CPartFeature* f = part.AddTextFeature(etch, s.TextProcess);
        // A text that yields no elements would leave an empty feature behind, so it is taken out
        // again.
        if (f && f->VectorList.IsEmpty()) {
            POSITION pos = part.Features.Find(f);
            if (pos)
                part.Features.RemoveAt(pos);
        }
    }
    return true;
}

// The first pass sets the internal leads and the second the external ones. status is written only
// when a custom lead fails, which also ends the work, so the caller must pass it in as Success.
void CDxfConvert::ApplyLeads(CPart& part, int& status) const
{
    const CDefaultPartProps& p = settings_->Props;
    for (int outline = 0; outline <= 1; ++outline) {
        const CDefaultLead& lead = outline ? p.ActiveExternalLead() : p.ActiveInternalLead();
        if (lead.LICustom) {
            const int st = part.ApplyCustomLeadInToAll(lead.LIName, outline);
            if (st != CadStatus::Success) {
                status = st;
                return;
            }
        } else {
            // Feed mode 1 is passed on as a negative feed: a value of 50 goes in as -50.
            const int16_t feed = int16_t(lead.LIFeedMode == 1 ? -lead.LIFeed : lead.LIFeed);
            part.ApplyLeadInToAll(lead.LILength, lead.LIAngle, feed, lead.LIExactStop, outline);
        }
        if (lead.LOCustom) {
            const int st = part.ApplyCustomLeadOutToAll(lead.LOName, outline);
            if (st != CadStatus::Success) {
                status = st;
                return;
            }
        } else {
            part.ApplyLeadOutToAll(lead.LOLength, lead.LOAngle, outline);
        }
    }
}

// Copies the default properties into the part and applies those that are switched on. Values such
// as the corner radius are stored even when their status is off; the status decides only whether
// the paths are changed now.
void CDxfConvert::ApplyPartProperties(CPart& part) const
{
    const CDefaultPartProps& p = settings_->Props;
    const tarnex::part::CPartServices& services = *context_.Services;
    part.Material = p.MatName;
    part.AutoPair = p.AutoPair;
    part.CommonLine = p.CommonLine;
    part.Grain = p.Grain;
    part.Mirror = p.MirrorImage;
    part.RotationIndex = p.RotationIndex;
    // An index outside the table is still stored, but the part keeps the rotation it had.
    if (p.RotationIndex >= 0 && p.RotationIndex < int(CPart::kRotations.size()))
        part.Rotation = CPart::kRotations[size_t(p.RotationIndex)];
    part.ArcTol = p.ArcTolerance;
    // BuildFeature marks its features as counterclockwise, so clockwise cutting means turning them
    // round here. Clearing the flag records the new direction and keeps a second call from turning
    // them back. Etched text keeps its direction.
    if (!p.IntCCW)
        for (CPartFeature* f : part.Features)
            if (!(f->Opt & FeatureFlag::Text) && f->CCW) {
                f->Reverse(services);
                f->CCW = 0;
            }
    if (!p.ExtCCW && part.Outline && !(part.Outline->Opt & FeatureFlag::Excluded) && part.Outline->CCW) {
        part.Outline->Reverse(services);
        part.Outline->CCW = 0;
    }
    part.CRRadius = p.CornerRadius;
    part.CRAngle = p.CornerRadiusMaxAngle;
    part.CRLength = p.CornerRadiusMinLength;
    if (p.CornerRadiusStatus)
        part.AddCornerRadiusToAll(p.CornerRadiusMaxAngle, p.CornerRadius, p.CornerRadiusMinLength);
    part.CLRadius = p.CLRadius;
    part.CLAngle = p.CLAngle;
    part.ESUseAngle = p.ExactStopUseMaxAngle;
    part.ESAngle = p.ExactStopMaxAngle;
    if (p.ExactStopStatus)
        part.AddExactStopsToAll(VectorFlag::ExactStop, p.ExactStopUseMaxAngle ? p.ExactStopMaxAngle : 181);
    if (p.RampedStartStatus)
        part.SetRampAll(p.RampedStart, 1);
    if (p.RampedEndStatus)
        part.SetRampAll(p.RampedEnd, 0);
    part.CornerRampUseAngle = p.CornerRampUseMaxAngle;
    part.CornerRampAngle = p.CornerRampMaxAngle;
    if (p.CornerRampStatus)
        part.AddCornerRampsToAll(p.RampIn, p.RampOut, p.CornerRampUseMaxAngle, p.CornerRampMaxAngle);
    // Values other than 1 and 2 leave the paths as they are.
    if (p.StartOfCut == 1)
        part.SetAllPathsG84T3();
    else if (p.StartOfCut == 2)
        part.SetAllPathsG84T2();
    if (p.M37)
        part.SetAllPathsM37();
    if (p.ZHoldStatus)
        part.SetServoHoldAll(p.ZHoldM38 != 0, p.ZHoldLeadin != 0, p.ZHoldPValue);
    part.DoM67Dwell = p.OptGasDwell;
    part.M67Dwell = p.OptGasTime;
    if (p.OptGasStatus)
        part.SetM67AfterAllLeadIns();
}

// The conversion ---------------------------------------------------------------------------------

int CDxfConvert::Convert(const CBlockList<CEntityData>& entities, const CTypedPtrList<CTextEntity>& texts,
                         const CString& outputPath, const CString& drawingPath, const CadConvertSettings& settings)
{
    // Only a pointer is kept for the other methods, so the settings must live until the conversion
    // returns.
    settings_ = &settings;
    tarnex::IInteraction& ask = *context_.Interaction;
    // scale_ is the number of drawing units in an inch. Vertices and contours are handled in
    // drawing units, so the tolerance is brought to them: 0.01 inch becomes about 0.254 in a
    // millimetre drawing.
    scale_ = settings.Units == 1 ? 1.0 : double(25.4f);
    tolerance_ = double(settings.EndpointTol) * scale_;
    joinLines_ = settings.Join;
    cleanUp_ = settings.Cleanup;
    std::vector<CEntityData*> convertible;
    for (CEntityData* e : entities)
        if (e->Geometry && e->Selected && e->Layer && e->Layer->Flag && e->Layer->Process != kDontConvert)
            convertible.push_back(e);
    if (convertible.empty())
        return CadStatus::NoEntities;
    try {
        ClearVertices();
        // Room for both ends of each entity, so that the list need not grow while segments are
        // added. If this memory cannot be had, the conversion ends with OutOfMemory.
        vertices_.reserve(convertible.size() * 2);
    } catch (const std::bad_alloc&) {
        return CadStatus::OutOfMemory;
    }
    const bool progress = convertible.size() > 100;
    if (progress)
        ask.BeginProgress(Text(CadStatus::BuildingEntityList), int(convertible.size()));
    ClearContours();
    int step = 0;
    for (CEntityData* e : convertible) {
        AddSegment(e);
        if (progress)
            ask.StepProgress(++step, {});
    }
    if (progress) {
        ask.EndProgress();
        ask.BeginProgress(Text(CadStatus::ConstructingPart), int(convertible.size()) * (settings.OpenPaths ? 2 : 1));
    }
    int status = BuildContours(false);
    if (status == CadStatus::Success && settings.OpenPaths)
        status = BuildContours(true);
    if (progress)
        ask.EndProgress();
    if (status != CadStatus::Success)
        return status;
    ComputeAreas();
    ClearVertices();
    status = FindOutline();
    if (status != CadStatus::Success) {
        // A sheet cannot do without a real outline, and without contours there is nothing to
        // build. Otherwise the user may go on with a rectangle around all the contours; the
        // default answer is no.
        if (settings.ConvertTo == kConvertToSheet || planes_.IsEmpty() ||
            !ask.AskYesNo(Text(CadStatus::AskCreateAnyway), false))
            return status;
        boundary_ = CPlane{};
        boundary_.Kind = PlaneKind::MissingOutline;
        bool firstBox = true;
        for (const CPlane* p : planes_) {
            if (p->Kind == PlaneKind::Outline || p->Kind == PlaneKind::PreprocessedOutline)
                continue;
            if (firstBox) {
                boundary_.MinX = p->MinX, boundary_.MinY = p->MinY, boundary_.MaxX = p->MaxX, boundary_.MaxY = p->MaxY;
                firstBox = false;
            }
            boundary_.MinX = std::min(boundary_.MinX, p->MinX), boundary_.MinY = std::min(boundary_.MinY, p->MinY);
            boundary_.MaxX = std::max(boundary_.MaxX, p->MaxX), boundary_.MaxY = std::max(boundary_.MaxY, p->MaxY);
        }
        // boundary_ is a member and not a local because outline_ points to it while the part is
        // built.
        outline_ = &boundary_;
    }
    CPart part(*context_.Services);
    status = BuildPart(part);
    if (status != CadStatus::Success)
        return status;
    part.CadFile = drawingPath;
    struct stat st {};
    // If the drawing file cannot be looked up, the part is still made and its CadDate stays as it
    // was.
    if (::stat(tarnex::ToNative(drawingPath).c_str(), &st) == 0)
        part.CadDate = CTime(int64_t(st.st_mtime));
    part.UpdateSizeFromOutline();
    // A sheet is written from the contours alone and returns here, before text, order, leads and
    // properties; without a SaveSheet function the conversion ends as aborted.
    if (settings.ConvertTo == kConvertToSheet)
        return context_.SaveSheet ? context_.SaveSheet(part, outputPath, *context_.Services) : CadStatus::Aborted;
    // Text goes in before the ordering, so the ordering sees the etched features together with the
    // cut ones.
    if (!AddEtchText(part, texts))
        return CadStatus::Cancel;
    const CDefaultLead& ext = settings.Props.ActiveExternalLead();
    // Tells the ordering whether the outline's lead-in is a plain one at angle 0; a custom lead
    // does not count as straight.
    const int straight = !ext.LICustom && ext.LIAngle == 0 ? 1 : 0;
    const int sections = context_.Config ? context_.Config->AvoidanceSections : 0;
    context_.Ordering->Order(part, settings.FeatAvoid != 0, sections, straight);
    ApplyLeads(part, status);
    if (status != CadStatus::Success)
        return status;
    part.ShortenCrossingLeadIns();
    // This can turn paths round and round their corners under the leads just set, so the fitting
    // of the leads has to come after it.
    ApplyPartProperties(part);
    // No lead may pierce the part as the properties left its paths: a lead that would is shortened
    // or its path started where it fits, and the user is told which.
    if (const std::vector<CString> notes = part.FitLeads(); !notes.empty()) {
        CString text;
        for (const CString& note : notes)
            text += (text.IsEmpty() ? CString() : CString(u"\n")) + note;
        ask.ShowMessage(text, tarnex::MessageKind::warning);
    }
    return part.Save(outputPath);
}

// The drawing's side ------------------------------------------------------------------------------

int CCadFile::ConvertToPart(const CString& drawingPath, const CString& outputPath, const CadConvertSettings& settings,
                            const CadConvertContext& context)
{
    // Convert picks entities by their layer's Flag and Process, so the layers are mapped before it
    // runs. The converter lives for this call only, and a remembered answer does not carry over to
    // the next drawing.
    MapLayers(settings);
    CDxfConvert converter(context);
    return converter.Convert(Entities, Texts, outputPath, drawingPath, settings);
}
