#include "engine/geometry/pair/segGapScan.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/geometry/pair/segGapKernels.h"
#include "engine/geometry/pair/segPairRelation.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

namespace {

// The bisection stops once the interval is no wider than this.
constexpr double separationStep = 0.0999;

// The slots from i to the end of its page.
int pageRest(int i, int page) { return page - i % page; }

// The corners of segEntityListExtents along x, along y or both: each corner follows its own
// coordinate alone, so one axis's corners come out the same without the other's.
template <bool alongX, bool alongY> void extentsOf(const segEntityList& list, Dpoint2& minCorner, Dpoint2& maxCorner)
{
    constexpr double slack = geomRangeSlack;
    for (int i = 0; i < list.count;) {
        const segEntity* e = list.at(i);
        if (!e) {
            ++i;
            continue;
        }
        // The first entity's box starts the corners; the rest are then taken from the next slot on.
        if (i == 0) {
            if (alongX) {
                minCorner.x = e->box.xmin;
                maxCorner.x = e->box.xmax;
            }
            if (alongY) {
                minCorner.y = e->box.ymin;
                maxCorner.y = e->box.ymax;
            }
            ++i;
            continue;
        }
        for (const int end = i + std::min(list.count - i, pageRest(i, list.pageSize())); i < end; ++i, ++e) {
            // The entity's own box, made when it was prepared or moved.
            const geomBox& b = e->box;
            if (alongX && minCorner.x >= b.xmin - slack) minCorner.x = b.xmin;
            if (alongY && minCorner.y >= b.ymin - slack) minCorner.y = b.ymin;
            if (alongX && maxCorner.x <= b.xmax + slack) maxCorner.x = b.xmax;
            if (alongY && maxCorner.y <= b.ymax + slack) maxCorner.y = b.ymax;
        }
    }
}

bool typeX(int t) { return t == 1 || t == 2; }
bool typeY(int t) { return t == 3 || t == 4; }

template <class Kernel>
int byType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType, Kernel kernel)
{
    if (typeX(pairType)) return kernel(a, b, gap.slot[1], gap.slot[0], segAlongX);
    if (typeY(pairType)) return kernel(a, b, gap.slot[3], gap.slot[2], segAlongY);
    return 0;
}

double boxGap(double aMin, double aMax, double bMin, double bMax)
{
    if (std::fabs(aMax - bMin) <= geomCoincidence || std::fabs(bMax - aMin) <= geomCoincidence) return 0.0;
    if (bMin > aMax) return bMin - aMax;
    if (aMin > bMax) return aMin - bMax;
    return 0.0;
}

template <class BoxGap>
int scanGap(const segProfile& a, const segProfile& b, double& gap, int pairType, int slot, BoxGap boxGapOf)
{
    segPairState& s = segPairGlobals();
    int found = 0;
    double best = segNoContact;
    segGapRecord record;
    for (int i = 0; i < a.count() && b.entities; ++i) {
        const segEntity& e1 = a[i];
        segEachEntity(*b.entities, [&](int, const segEntity& e2) {
            if (!(best > boxGapOf(e1.box, e2.box))) return true;
            int r = segGapPairDispatch(e1.entity, e2.entity, record, pairType);
            if (r) found = 1;
            if (r == 1 && best > record.slot[slot]) {
                best = record.slot[slot];
                s.profileBest = s.current;
                s.current = {};
            }
            return true;
        });
    }
    gap = found ? best : 0.0;
    return found;
}

// The destination gets the moved entities; a shift moves their boxes with them, a rotation makes
// them anew. Its box is taken along the axes moved (alongX, alongY): an axis not moved keeps the
// destination's box as it was.
template <class Move>
void moveList(const segProfile& source, segProfile& destination, Move move, const Dpoint2* shift, bool alongX = true,
              bool alongY = true)
{
    if (!destination.entities) destination.entities = segNewEntityList();
    segEntityList& out = *destination.entities;
    const int n = source.count();
    // A page of each list at a time: the slots of one page lie side by side. A rotation's entity
    // is made in its slot, the move writing the whole entity, and boxed anew.
    for (int i = 0; i < n;) {
        const segEntity* from = source.entities->at(i);
        segEntity* to = out.itemAt(i);
        if (!to) {
            ++i;
            continue;
        }
        const int run = std::min({n - i, pageRest(i, source.entities->pageSize()), pageRest(i, out.pageSize())});
        for (int k = 0; k < run; ++k, ++i) {
            move(from[k].entity, to[k].entity);
            to[k].box = shift ? geomBox{from[k].box.xmin + shift->x, from[k].box.ymin + shift->y,
                                        from[k].box.xmax + shift->x, from[k].box.ymax + shift->y}
                              : segEntityBox(to[k].entity);
        }
    }
    out.count = source.count();
    destination.type = source.type;
    Dpoint2 lo{destination.box.xmin, destination.box.ymin}, hi{destination.box.xmax, destination.box.ymax};
    if (alongX && alongY) extentsOf<true, true>(out, lo, hi);
    else if (alongX) extentsOf<true, false>(out, lo, hi);
    else if (alongY) extentsOf<false, true>(out, lo, hi);
    destination.box = {lo.x, lo.y, hi.x, hi.y};
}

// The source's entities moved by shift into the destination. Once the destination holds the
// source's entities moved along the same axis (sameSource), a shift writes only what it moves, the
// geometry and the boxes, and takes the box along that axis: every other field of each entity is
// the source's already, and the other axis's sides are the source's plus the same zero.
void shiftProfile(const segProfile& source, const Dpoint2& shift, segProfile& destination, bool sameSource);

// The bisection of the search moving b along x, or else down y, until it no longer overlaps a:
// each step halves the range, whose top is the answer once the range is no wider than the step.
// With until given it stops as soon as the range tells whether until exceeds the answer.
void bisectSeparation(const segProfile& a, const segProfile& b, segSeparationRange& range, bool alongX,
                      const double* until)
{
    // The moved copy is kept per thread, its pages made once: the first shift of a search writes
    // each of its entities whole, the later ones their geometry and boxes, every shift its count,
    // and its box starts as a new copy's would.
    thread_local segProfile moved;
    if (!moved.entities) moved.entities = segNewEntityList();
    moved.box = {};
    // The last crossings found, kept from search to search for each of the last two profiles
    // searched against: the overlap depth searches the same two profiles, turned by angle after
    // angle, each way in turn, and a bisection moves b by ever smaller steps.
    thread_local const segProfile* against[2] = {nullptr, nullptr};
    thread_local segCrossingHint crossings[2];
    thread_local int older = 0;
    int slot = &a == against[0] ? 0 : &a == against[1] ? 1 : -1;
    if (slot < 0) {
        slot = older;
        against[slot] = &a;
        crossings[slot] = {};
    }
    older = 1 - slot;
    segCrossingHint& crossing = crossings[slot];
    double lo = range.lo, hi = range.hi;
    bool holdsB = false;
    while (hi - lo > separationStep && !(until && (*until > hi || *until <= lo))) {
        double mid = (lo + hi) / 2;
        shiftProfile(b, alongX ? Dpoint2{mid, 0.0} : Dpoint2{0.0, -mid}, moved, holdsB);
        holdsB = true;
        if (segProfilesOverlap(a, moved, &crossing)) lo = mid;
        else hi = mid;
    }
    range = {lo, hi};
}

int separationSearch(const segProfile& a, const segProfile& b, double upperBound, double& separation, bool alongX)
{
    if (upperBound <= separationStep) {
        separation = upperBound;
        return 1;
    }
    segSeparationRange range{0.0, upperBound};
    bisectSeparation(a, b, range, alongX, nullptr);
    separation = range.hi;
    return 1;
}

} // namespace

int segGapLineLineByType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType)
{
    if (typeX(pairType)) return segGapLineLineX(a, b, gap.slot[1], gap.slot[0]) == 1 ? 1 : 0;
    if (typeY(pairType)) return segGapLineLineY(a, b, gap.slot[3], gap.slot[2]) == 1 ? 1 : 0;
    return 0;
}

int segGapLineCircleByType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType)
{
    return byType(a, b, gap, pairType, segGapLineCircle);
}

int segGapLineArcByType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType)
{
    return byType(a, b, gap, pairType, segGapLineArc);
}

int segGapCircleCircleByType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType)
{
    return byType(a, b, gap, pairType, segGapCircleCircle);
}

int segGapArcCircleByType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType)
{
    return byType(a, b, gap, pairType, segGapArcCircle);
}

int segGapArcArcByType(const profileEntity& a, const profileEntity& b, segGapRecord& gap, int pairType)
{
    return byType(a, b, gap, pairType, segGapArcArc);
}

int segGapPairDispatch(const profileEntity& first, const profileEntity& second, segGapRecord& gap, int pairType)
{
    auto swapped = [&](auto byTypeCall) {
        int r = byTypeCall(second, first, gap, pairType);
        if (r == 1) segSwapContactPoints();
        return r;
    };
    switch (first.kind) {
    case entityLine:
        if (second.kind == entityLine) return segGapLineLineByType(first, second, gap, pairType);
        if (second.kind == entityCircle) return segGapLineCircleByType(first, second, gap, pairType);
        if (second.kind == entityArc) return segGapLineArcByType(first, second, gap, pairType);
        return 0;
    case entityCircle:
        if (second.kind == entityLine) return swapped(segGapLineCircleByType);
        if (second.kind == entityCircle) return segGapCircleCircleByType(first, second, gap, pairType);
        if (second.kind == entityArc) return swapped(segGapArcCircleByType);
        return 0;
    case entityArc:
        if (second.kind == entityLine) return swapped(segGapLineArcByType);
        if (second.kind == entityCircle) return segGapArcCircleByType(first, second, gap, pairType);
        if (second.kind == entityArc) return segGapArcArcByType(first, second, gap, pairType);
        return 0;
    default:
        return 0;
    }
}

double segBoxGapX(const geomBox& a, const geomBox& b) { return boxGap(a.xmin, a.xmax, b.xmin, b.xmax); }
double segBoxGapY(const geomBox& a, const geomBox& b) { return boxGap(a.ymin, a.ymax, b.ymin, b.ymax); }

int segScanGapX(const segProfile& a, const segProfile& b, double& gap)
{
    return scanGap(a, b, gap, segPairTypeX, 1, segBoxGapX);
}

int segScanGapY(const segProfile& a, const segProfile& b, double& gap)
{
    return scanGap(a, b, gap, segPairTypeY, 3, segBoxGapY);
}

int segEntityListExtents(const segEntityList& list, Dpoint2& minCorner, Dpoint2& maxCorner)
{
    extentsOf<true, true>(list, minCorner, maxCorner);
    return 1;
}

void segRotateEntityList(const segProfile& source, double angle, segProfile& destination)
{
    const entityRotation rotate({0.0, 0.0}, angle);
    moveList(source, destination, rotate, nullptr);
}

namespace {

// The geometry moved alone: the separation searches ask only where the outline lies.
void shiftProfile(const segProfile& source, const Dpoint2& shift, segProfile& destination, bool sameSource)
{
    if (sameSource) {
        // The slots a move changes, as entityMoveGeometry moves them: the others hold e's already.
        auto move = [&](const profileEntity& e, profileEntity& out) {
            out.geometry[0] = e.geometry[0] + shift.x;
            out.geometry[1] = e.geometry[1] + shift.y;
            if (e.kind != entityLine) return;
            out.geometry[2] = e.geometry[2] + shift.x;
            out.geometry[3] = e.geometry[3] + shift.y;
        };
        // The axis not moved along: its component is zero while the other's is not.
        const bool stillX = shift.x == 0.0 && shift.y != 0.0, stillY = shift.y == 0.0 && shift.x != 0.0;
        moveList(source, destination, move, &shift, !stillX, !stillY);
        return;
    }
    auto move = [&](const profileEntity& e, profileEntity& out) {
        out = e;
        entityMoveGeometry(out, shift.x, shift.y);
    };
    moveList(source, destination, move, &shift);
}

} // namespace

void segShiftEntityListX(const segProfile& source, double distance, segProfile& destination)
{
    shiftProfile(source, {distance, 0.0}, destination, false);
}

void segShiftEntityListDownY(const segProfile& source, double distance, segProfile& destination)
{
    shiftProfile(source, {0.0, -distance}, destination, false);
}

int segProfilesOverlap(const segProfile& a, const segProfile& b, segCrossingHint* hint)
{
    const segProfile* first[1] = {&a};
    const segProfile* second[1] = {&b};
    int code = 0;
    segRelationOverlapOf({first, 1}, a.box, {second, 1}, b.box, code, hint);
    return code == segRelationOverlap ? 1 : 0;
}

int segSeparationSearchX(const segProfile& a, const segProfile& b, double upperBound, double& separation)
{
    return separationSearch(a, b, upperBound, separation, true);
}

int segSeparationSearchY(const segProfile& a, const segProfile& b, double upperBound, double& separation)
{
    return separationSearch(a, b, upperBound, separation, false);
}

bool segSeparationSettled(const segSeparationRange& range) { return !(range.hi - range.lo > separationStep); }

int segSeparationNarrowY(const segProfile& a, const segProfile& b, segSeparationRange& range, const double* until)
{
    bisectSeparation(a, b, range, false, until);
    return 1;
}

int segReverseGapRecord(segGapRecord& gap)
{
    segGapRecord r;
    r.slot[0] = -gap.slot[1];
    r.slot[1] = -gap.slot[0];
    r.slot[2] = -gap.slot[3];
    r.slot[3] = -gap.slot[2];
    gap = r;
    return 1;
}

} // namespace zorafit
