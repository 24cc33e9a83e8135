/*
 * Finds how far one outline set has to slide along x or y to meet another. pairSlideDistance turns
 * the drawings into contour sets, tries commonEdgeSearch first where the run asks for it, and
 * otherwise chooses between the two ends of the measured travel range. The search collects
 * candidate moves from all nearby profile pairs, sorts them by score and takes the first one that
 * leaves the moved set clear of the fixed set. It works through the shared common-edge module
 * state, which it sets up at the start and resets at the end, so two searches must not overlap.
 */
#include "engine/modules/slide/pairSlide.h"

#include <cmath>

#include "engine/base/nestParameters.h"
#include "engine/base/parray1.h"
#include "engine/geometry/travel/exactTravelRange.h"
#include "engine/placement/commonedge/commonEdgeCandidates.h"
#include "engine/placement/commonedge/commonEdgeCheck.h"
#include "engine/placement/commonedge/commonEdgeFineFit.h"
#include "engine/placement/commonedge/commonEdgeGeometry.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"

namespace zorafit {

namespace {

// Either sign counts, so the same test serves the negative and the positive end of a range.
bool unlimited(double v) { return std::fabs(std::fabs(v) - travelUnlimited) < 1e-4; }

nestBox boxMoved(const nestBox& b, double delta, bool alongX)
{
    return alongX ? nestBox{b.xmin + delta, b.ymin, b.xmax + delta, b.ymax}
                  : nestBox{b.xmin, b.ymin + delta, b.xmax, b.ymax + delta};
}

contourSet setOf(const nestDrawing& drawing)
{
    contourSet set;
    contourSetFromDrawing(drawing, set);
    set.tag = 0;
    set.kind = contourSetPart;
    return set;
}

// The moved set clear of every profile of the fixed set near it.
bool movedSetPasses(commonEdgeModule& m, const contourSet& moved, const contourSet& fixed, double reach,
                    const commonEdgeCandidate& candidate, int index, double halfGap)
{
    for (int i = 0; i < moved.profileCount(); ++i) {
        // Works on a copy, because the half gap is set for this check only and the set's own
        // profile has to keep its value.
        contourProfile p = *moved.profiles[static_cast<std::size_t>(i)];
        p.halfGap = halfGap;
        const nestBox grown = edgeBoxGrown(p.box, reach);
        if (!edgeBoxesOverlapOpen(grown, fixed.box)) continue;
        for (const auto& r : fixed.profiles) {
            if (!edgeBoxesOverlapOpen(grown, r->box)) continue;
            double minDistance = 1000000.0;
            if (!commonEdgeCheckProfilePair(m, p, i, candidate, index, *r, reach, minDistance, 0.0, 0)) return false;
        }
    }
    return true;
}

// Everything is compared with the moving part where it stood before the move, so the fixed edge is
// shifted back instead. With a gap of 2, a moving edge at y 0, a fixed edge at y 12 and a move of
// 10 along y, the fixed edge goes back to y 2. The distance is then 2, equal to the gap, and the
// pair is recorded in that position.
void recordEdges(const commonEdgeModule& m, const std::vector<commonEdgeCandidate>& list, double moveX, double moveY,
                 int axis, double gap, commonEdgeRecList* out)
{
    if (!out) return;
    const double backX = axis == slideAxisX ? moveX : 0.0, backY = axis == slideAxisY ? moveY : 0.0;
    const double minimum = m.run.minCommonEdgeLength;
    for (const commonEdgeCandidate& c : list) {
        const edgeLine moving = edgeLineOf(c.movingEdge.entity);
        const edgeLine fixed = edgeLineMoved(edgeLineOf(c.fixedEdge.entity), -backX, -backY);
        double d = edgeSegmentDistance(moving, fixed);
        double length = 0.0, dir = 0.0;
        if (!edgeFacing(moving, fixed, length, dir)) continue;
        // A length equal to the minimum within 1e-6 is kept: with a minimum of 20, an overlap of
        // 20 passes and one of 19.9 does not.
        if (length <= 1e-6 || (std::fabs(length - minimum) > 1e-6 && length < minimum + 1e-6)) continue;
        if (std::fabs(gap) <= 1e-6 && (edgePointCollinear(fixed.a, moving) || edgePointCollinear(fixed.b, moving)))
            d = 0.0;
        if (std::fabs(d - gap) > 1e-6) continue;
        // Once the list is full, further edges are dropped without any sign to the caller.
        if (static_cast<int>(out->items.size()) >= out->capacity) continue;
        commonEdgeRec rec;
        rec.movingId = c.movingId;
        rec.fixedId = c.fixedId;
        rec.movingEdge[0] = moving.a.x;
        rec.movingEdge[1] = moving.a.y;
        rec.movingEdge[2] = moving.b.x;
        rec.movingEdge[3] = moving.b.y;
        rec.fixedEdge[0] = fixed.a.x;
        rec.fixedEdge[1] = fixed.a.y;
        rec.fixedEdge[2] = fixed.b.x;
        rec.fixedEdge[3] = fixed.b.y;
        out->items.push_back(rec);
    }
}

// The candidates by score, highest first, with the quicksort of the fit's lists; a score within
// 1e-6 of another counts as not lower. Unlike the fit's order, neither the neighbour's kind nor
// the length of the move decides.
void sortByScore(std::vector<commonEdgeCandidate>& list)
{
    // The comparison never answers 0, and for equal scores it puts either one first, depending on
    // which is asked about. That is no strict ordering, so it must not be handed to std::sort.
    parray1Detail::quickSort(
        0, static_cast<int>(list.size()),
        [&](int i, int j) {
            return list[static_cast<std::size_t>(i)].score >= list[static_cast<std::size_t>(j)].score - 1e-6 ? -1 : 1;
        },
        [&](int i, int j) { std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]); });
}

} // namespace

int commonEdgeSearch(const contourSet& moving, const contourSet& fixed, double gap, int axis, double& distance,
                     commonEdgeRecList* edges, int skipMarked)
{
    commonEdgeModule& m = commonEdgeState();
    m.run = commonEdgeSettingsFromParameters();
    m.minCommonEdgeLength = m.run.minCommonEdgeLength;
    // With a resolution of 0.5, a gap of 2 and a clearance of 1 the reach is 5.5.
    const double reach = 5.0 * m.run.resolution + gap + m.run.clearance;
    commonEdgeSetMode(1, 1, axis);
    commonEdgeNewCandidateList(1);

    // The candidate moves of every profile pair within reach, each side at half the gap.
    for (int i = 0; i < moving.profileCount(); ++i) {
        contourProfile q = *moving.profiles[static_cast<std::size_t>(i)];
        // A marked profile gives no candidates, but movedSetPasses still checks it against the
        // fixed set.
        if (skipMarked == 1 && q.profileId == -1) continue;
        const nestBox grown = edgeBoxGrown(q.box, reach);
        if (!boxInteriorsOverlap(grown, fixed.box)) continue;
        q.halfGap = gap / 2.0;
        for (const auto& rp : fixed.profiles) {
            if (!boxInteriorsOverlap(grown, rp->box)) continue;
            contourProfile r = *rp;
            r.halfGap = gap / 2.0;
            commonEdgeEntityPairs(m, q, q.aux, r.aux, i, r, reach, travelRange{}, 0, 0.0);
        }
    }
    std::vector<commonEdgeCandidate> list;
    commonEdgeCopyCandidates(list, commonEdgeCandidateCapacity);
    sortByScore(list);

    int result = 0;
    if (axis == slideAxisX || axis == slideAxisY) {
        // The limits come from the first profile of each set alone. Both calls write into the same
        // range, since a candidate is tested on x and y alike.
        travelRange limits;
        if (!moving.profiles.empty() && !fixed.profiles.empty()) {
            const segTravelSettings settings;
            contourProfileTravelRange(*moving.profiles[0], *fixed.profiles[0], travelTowardsNegY, limits, settings);
            contourProfileTravelRange(*moving.profiles[0], *fixed.profiles[0], travelTowardsNegX, limits, settings);
        }
        for (int index = 0; index < static_cast<int>(list.size()) && result == 0; ++index) {
            const commonEdgeCandidate& c = list[static_cast<std::size_t>(index)];
            // Drops only moves that run purely across the axis. For axis x a move of (0, 5) is
            // skipped, while (3, 5) goes on and is tried as (3, 0).
            const bool offAxis = axis == slideAxisX ? std::fabs(c.moveY) > 1e-6 && std::fabs(c.moveX) <= 1e-6
                                                    : std::fabs(c.moveX) > 1e-6 && std::fabs(c.moveY) <= 1e-6;
            if (offAxis) continue;
            const double mx = axis == slideAxisX ? c.moveX : 0.0, my = axis == slideAxisY ? c.moveY : 0.0;
            if (c.moveX < limits.negX - 1e-6 || c.moveX > limits.posX + 1e-6 || c.moveY < limits.negY - 1e-6 ||
                c.moveY > limits.posY + 1e-6)
                continue;
            const contourSet moved = contourSetMoved(moving, mx, my);
            if (!movedSetPasses(m, moved, fixed, reach, c, index, gap / 2.0)) continue;
            // Written only on success, so the caller's distance is untouched when no candidate
            // passes. The list is sorted, so the first to pass has the best score, to within the
            // tolerance.
            distance = axis == slideAxisX ? c.moveX : c.moveY;
            recordEdges(m, list, c.moveX, c.moveY, axis, gap, edges);
            m.lastCommonEdgeCandidate = c;
            result = 1;
        }
    }
    // The loop ends through result rather than a return, so that this reset is reached on every
    // path. An early return would leave the lists and the mode set for the next user of the
    // module.
    commonEdgeFreeCandidateLists();
    commonEdgeSetMode(0, 0, 0);
    return result;
}

int pairSlideDistance(const nestDrawing& a, const nestDrawing& b, const nestDrawing* c, const nestDrawing* d, int axis,
                      int tryCommonEdge, double gap, double& distance, commonEdgeRecList* edges, int skipMarked)
{
    const nestParameters prm = nestParams();
    // Both sets are needed even when the offset drawings are measured, because their boxes decide
    // between the two directions further down.
    const contourSet setA = setOf(a), setB = setOf(b);
    contourSet setC, setD;
    const bool offsetSets = c && d && prm.PartDistType == 1;
    if (offsetSets) {
        setC = setOf(*c);
        setD = setOf(*d);
    } else if (prm.CommonEdge == 1 && c && d && tryCommonEdge == 1) {
        // A search that finds nothing falls through to the ordinary slide below.
        if (commonEdgeSearch(setOf(*c), setOf(*d), gap, axis, distance, edges, skipMarked)) return 1;
    }
    const int code = axis == slideAxisX ? travelRangeAxisX : axis == slideAxisY ? travelRangeAxisY : 0;
    if (code == 0) return 0;
    travelRange range;
    const travelRangeFilter filter;
    const segTravelSettings settings;
    const int direction = code == travelRangeAxisX ? travelTowardsNegX : travelTowardsNegY;
    if (!contourSetTravelRange(offsetSets ? setC : setA, offsetSets ? setD : setB, direction, range, filter, settings))
        return 0;
    const bool alongX = code == travelRangeAxisX;
    const double n = alongX ? range.negX : range.negY;
    const double p = alongX ? range.posX : range.posY;
    int result = 1;
    // Equal travel both ways: with -4 and 4 the answer is 4, and if both ends are unlimited
    // nothing stops the part.
    if (std::fabs(std::fabs(n) - std::fabs(p)) < 1e-4) {
        if (unlimited(p)) {
            distance = 0.0;
            result = 0;
        } else {
            distance = p;
        }
    } else {
        // The direction that gives the smaller joint span wins. Moving b by -n stands for moving a
        // by n, as only the relative position counts. Spans of 16 for n and 14 for p choose p, and
        // so do equal spans. An unlimited end keeps the huge starting span and so loses to a
        // measured one.
        double spanN = travelUnlimited, spanP = travelUnlimited;
        if (!unlimited(n)) boxUnionSpan(setA.box, boxMoved(setB.box, -n, alongX), code, spanN);
        if (!unlimited(p)) boxUnionSpan(setA.box, boxMoved(setB.box, -p, alongX), code, spanP);
        distance = spanP > spanN ? n : p;
    }
    if (std::fabs(distance) <= 1e-6) distance = 0.0;
    return result;
}

} // namespace zorafit
