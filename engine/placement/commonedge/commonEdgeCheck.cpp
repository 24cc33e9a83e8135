/*
 * Decides whether a copy placed by a common-edge candidate keeps its distance from the sheet and
 * its neighbours, returning 0 for a refusal. commonEdgeCheckPosition gathers the sets within
 * reach, rules out places off the sheet or over a cut-out, then takes each moved profile through
 * commonEdgeCheckProfile, commonEdgeCheckProfilePair and commonEdgeCheckEntityPair. Pairs that
 * touch at zero gap go on to direction tests, which tell contact from outside apart from overlap.
 * The required gap travels in m.requiredGap, so it has to be set before a profile is checked
 * against a set. A first-phase candidate that fails only on proximity is refused, but it can leave
 * shifted copies of itself in the candidate list.
 */
#include "engine/placement/commonedge/commonEdgeCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/geometry/primitives/geomAngle.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomOnEntity.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomVector2.h"
#include "engine/placement/commonedge/commonEdgeCandidates.h"
#include "engine/placement/commonedge/commonEdgeGeometry.h"

namespace zorafit {

namespace {

// Types 3 and 4 are the profiles commonEdgeCheckProfile can pass over when removeLeadins is 1.
bool isLead(const contourProfile& p) { return p.type == 3 || p.type == 4; }
// The direction in degrees in which the entity sets out from its start. For an arc this is the
// tangent there: start angle 0 with a positive sweep gives 90, with a negative sweep -90.
double directionOf(const profileEntity& e)
{
    if (e.kind == entityLine) return geomLineAngle(e.lineStart(), e.lineEnd());
    return e.startAngle() + (e.sweep() < 0.0 ? -90.0 : 90.0);
}

Dvector2 vectorOf(const profileEntity& e)
{
    const double a = directionOf(e);
    return {geomCosDeg(a), geomSinDeg(a)};
}

// Counter-clockwise from a to b in degrees, 0 when they agree within 1e-6.
double turnFrom(double a, double b)
{
    // fmod keeps the sign of its argument, hence the added turn: from 350 to 10 gives -340, then
    // 20. Values just under 360 also become 0, so rounding noise can't pass for a full turn.
    double t = std::fmod(b - a, 360.0);
    if (t < 0.0) t += 360.0;
    if (t <= 1e-6 || t >= 360.0 - 1e-6) return 0.0;
    return t;
}

// Folds an angle between directed lines into the angle between the undirected ones: 170, 190 and
// 350 all give 10. The ranges overlap slightly and the first match wins, so 180.00005 gives
// -0.00005, which the caller's lower bound on the angle treats as parallel.
double foldQuarter(double phi)
{
    if (phi > 89.9999 && phi <= 180.0001) return 180.0 - phi;
    if (phi > 179.9999 && phi <= 270.0001) return phi - 180.0;
    if (phi > 269.9999 && phi <= 360.0001) return 360.0 - phi;
    return phi;
}

// The two lines lie on one line and share a stretch longer than 1e-6.
bool shareStretch(const edgeLine& a, const edgeLine& b)
{
    const double len = edgeLineLength(a);
    // A zero-length line has no direction to divide by, so it shares nothing.
    if (len <= 1e-12) return false;
    const double ux = (a.b.x - a.a.x) / len, uy = (a.b.y - a.a.y) / len;
    auto across = [&](const Dpoint2& p) { return (p.x - a.a.x) * uy - (p.y - a.a.y) * ux; };
    if (std::fabs(across(b.a)) > 1e-6 || std::fabs(across(b.b)) > 1e-6) return false;
    auto along = [&](const Dpoint2& p) { return (p.x - a.a.x) * ux + (p.y - a.a.y) * uy; };
    // The overlap is measured along a, from 0 to its length. With a from 0 to 10, a line from 8 to
    // 15 shares 2, while one from 10 to 15 only meets the end and shares 0.
    const double lo = std::max(0.0, std::min(along(b.a), along(b.b)));
    const double hi = std::min(len, std::max(along(b.a), along(b.b)));
    return hi - lo > 1e-6;
}

// The entity after j, wrapping from the last to the first; the profile must not be empty.
const profileEntity& nextEntity(const contourProfile& r, std::size_t j)
{
    return r.entities[(j + 1) % r.entities.size()].entity;
}

// The profile's entities as chords: lines as they are, arcs and circles in steps of a degree.
std::vector<Dpoint2> chordsOf(const contourProfile& p)
{
    std::vector<Dpoint2> points;
    for (const contourEntity& ce : p.entities) {
        const profileEntity& e = ce.entity;
        if (e.kind == entityLine) {
            // Only start points are stored, as the next entity's start closes the chord. This
            // relies on the entities following one another end to start around the profile.
            points.push_back(e.lineStart());
            continue;
        }
        const double sweep = e.kind == entityCircle ? 360.0 : e.sweep();
        const double start = e.kind == entityCircle ? 0.0 : e.startAngle();
        // Rounding up keeps each step at a degree or less: a sweep of -2.5 gives 3 steps of about
        // -0.83. The minimum of 1 keeps the start point of an arc with no sweep.
        const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep))));
        for (int k = 0; k < n; ++k) {
            const double a = start + sweep * k / n;
            points.push_back({e.centre().x + e.radius() * geomCosDeg(a), e.centre().y + e.radius() * geomSinDeg(a)});
        }
    }
    return points;
}

// The winding angle of the closed chain about the point, and the point's distance from the chain.
struct chainView {
    double winding = 0.0;
    double nearest = 1e300;
};

// Works on a chain that closes from its last point to its first. An empty chain gives winding 0
// and distance 1e300, which clearlyOutside would accept, so offTheSheet leaves empty outlines out
// beforehand.
chainView viewFrom(const Dpoint2& q, const std::vector<Dpoint2>& chain)
{
    chainView v;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Dpoint2& a = chain[i];
        const Dpoint2& b = chain[(i + 1) % chain.size()];
        const double ax = a.x - q.x, ay = a.y - q.y, bx = b.x - q.x, by = b.y - q.y;
        // Adds the signed angle under which each chord is seen from q. Around a simple closed
        // chain the sum is near 0 outside and near 6.28 or -6.28 inside, so the limits 1.0 and 3.0
        // used below work for either running direction.
        v.winding += std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // The clamp holds the nearest point on the chord itself, and a chord of zero length falls
        // back to its start point instead of dividing by zero.
        const double t = l2 > 0.0 ? std::clamp(-(ax * dx + ay * dy) / l2, 0.0, 1.0) : 0.0;
        v.nearest = std::min(v.nearest, std::hypot(ax + t * dx, ay + t * dy));
    }
    return v;
}

// The point lies outside the closed chain of chords, farther from it than the chords stray from
// the profile (a degree's chord of an arc of radius r strays by under r / 26000) and than 1e-4.
bool clearlyOutside(const Dpoint2& q, const std::vector<Dpoint2>& chain, double stray)
{
    const chainView v = viewFrom(q, chain);
    return std::fabs(v.winding) < 1.0 && v.nearest > std::max(stray, 1e-4);
}

// The point lies inside the closed chain, farther from it than the chords stray and than 1e-4.
bool clearlyInside(const Dpoint2& q, const std::vector<Dpoint2>& chain, double stray)
{
    const chainView v = viewFrom(q, chain);
    return std::fabs(v.winding) > 3.0 && v.nearest > std::max(stray, 1e-4);
}

// The corners and entity middles of a profile, circles left out.
std::vector<Dpoint2> cornersAndMiddles(const contourProfile& copy)
{
    std::vector<Dpoint2> points;
    for (const contourEntity& ce : copy.entities) {
        const profileEntity& e = ce.entity;
        if (e.kind == entityCircle) continue;
        points.push_back(geomEntityStart(e));
        if (e.kind == entityLine) {
            points.push_back({(e.lineStart().x + e.lineEnd().x) / 2.0, (e.lineStart().y + e.lineEnd().y) / 2.0});
        } else {
            // Half the signed sweep gives the middle for both running directions: start 10 and
            // sweep -90 give -35.
            const double a = e.startAngle() + e.sweep() / 2.0;
            points.push_back({e.centre().x + e.radius() * geomCosDeg(a), e.centre().y + e.radius() * geomSinDeg(a)});
        }
    }
    return points;
}

// The widest deviation of any chord in the profile, set by its largest radius: 260 gives 0.01. A
// profile of lines gives 0, which leaves the 1e-4 floor in the inside and outside tests to decide.
double chordStray(const contourProfile& p)
{
    double stray = 0.0;
    for (const contourEntity& ce : p.entities)
        if (ce.entity.kind != entityLine) stray = std::max(stray, ce.entity.radius() / 26000.0);
    return stray;
}

// A copy can touch the sheet's outline from outside as well as from inside (a notch's edge, with
// no gap to keep from it): it is off the sheet when a corner or the middle of one of its
// outline's entities lies clearly outside the sheet's outer profile.
bool offTheSheet(const contourProfile& copy, const contourSet& sheet)
{
    const contourProfile* outer = nullptr;
    double largest = -1.0;
    for (const auto& rp : sheet.profiles) {
        const double area = (rp->box.xmax - rp->box.xmin) * (rp->box.ymax - rp->box.ymin);
        // The outline is taken to be the profile with the largest bounding box, whatever its type;
        // of equal boxes the first is kept.
        if (area > largest) largest = area, outer = rp.get();
    }
    if (!outer || outer->entities.empty()) return false;
    const std::vector<Dpoint2> chain = chordsOf(*outer);
    const double stray = chordStray(*outer);
    for (const Dpoint2& q : cornersAndMiddles(copy))
        if (clearlyOutside(q, chain, stray)) return true;
    return false;
}

// Likewise a copy can touch a defect from inside it: a profile of the copy is in a cut-out of the
// sheet when a corner or entity middle lies clearly inside an odd number of the sheet's other
// profiles (a defect, not an island of material within one).
bool inACutOut(const contourProfile& copy, const contourSet& sheet)
{
    // A single profile can only be the outline, so there is no cut-out to lie in.
    if (sheet.profiles.size() < 2) return false;
    const contourProfile* outer = nullptr;
    double largest = -1.0;
    for (const auto& rp : sheet.profiles) {
        const double area = (rp->box.xmax - rp->box.xmin) * (rp->box.ymax - rp->box.ymin);
        if (area > largest) largest = area, outer = rp.get();
    }
    const std::vector<Dpoint2> points = cornersAndMiddles(copy);
    std::vector<int> inside(points.size(), 0);
    for (const auto& rp : sheet.profiles) {
        if (rp.get() == outer || rp->entities.empty() || !edgeBoxesOverlapOpen(rp->box, copy.box)) continue;
        const std::vector<Dpoint2> chain = chordsOf(*rp);
        const double stray = chordStray(*rp);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (clearlyInside(points[i], chain, stray)) ++inside[i];
    }
    return std::any_of(inside.begin(), inside.end(), [](int n) { return n % 2 == 1; });
}

// And a cut-out can lie under the copy with its edges only touching the copy's (a defect on the
// copy's edge, with no gap to keep): the copy covers it when one of the cut-out's corners or
// entity middles lies clearly inside the copy's outline and outside its holes.
bool cutOutUnderCopy(const contourSet& copy, const contourSet& sheet)
{
    if (sheet.profiles.size() < 2 || copy.profiles.empty()) return false;
    const contourProfile* outer = nullptr;
    double largest = -1.0;
    for (const auto& rp : sheet.profiles) {
        const double area = (rp->box.xmax - rp->box.xmin) * (rp->box.ymax - rp->box.ymin);
        if (area > largest) largest = area, outer = rp.get();
    }
    std::vector<std::vector<Dpoint2>> chains;
    std::vector<double> strays;
    std::vector<bool> boundary;
    for (const auto& cp : copy.profiles) {
        chains.push_back(chordsOf(*cp));
        strays.push_back(chordStray(*cp));
        boundary.push_back(cp->type == 1);
    }
    for (const auto& rp : sheet.profiles) {
        if (rp.get() == outer || rp->entities.empty() || !edgeBoxesOverlapOpen(rp->box, copy.box)) continue;
        for (const Dpoint2& q : cornersAndMiddles(*rp)) {
            int in = 0;
            for (std::size_t i = 0; i < chains.size(); ++i)
                if (clearlyInside(q, chains[i], strays[i])) in += boundary[i] ? 1 : -1;
            if (in > 0) return true;
        }
    }
    return false;
}

} // namespace

namespace {

// A set whose gap exceeds the run's reaches as far as its own gap asks.
double gapReach(const commonEdgeModule& m, const contourSet& set, double reach, int enlarge)
{
    // With clearance 10, cutter diameter 2 and resolution 0.1, half gaps from about 7 up use their
    // own reach: a half gap of 8 gives 0.5 + 10 + 16 = 26.5, or 26.765 enlarged. Below that the
    // caller's reach is returned as it is, and enlarge has no effect.
    if (set.halfGap > m.run.clearance / 2.0 + m.run.cutterDiameter - 1e-6)
        return (5.0 * m.run.resolution + m.run.clearance + 2.0 * set.halfGap) * (enlarge ? 1.01 : 1.0);
    return reach;
}

} // namespace

// The reach for one pair of sets. With removeLeadins at 1 both sets' aux values widen the given
// reach and gapReach is not consulted; otherwise the neighbour plays no part.
double commonEdgeGrownReach(const commonEdgeModule& m, const contourSet& set, double reach, int enlarge,
                            const contourSet& neighbour)
{
    if (m.run.removeLeadins == 1) return reach + set.aux + neighbour.aux;
    return gapReach(m, set, reach, enlarge);
}

// Rebuilds m.neighbours with the sets whose boxes meet the grown box; unless all is 1, only those
// with tag 1 are kept. The entries point into m.sheet.sets, so they hold only while that container
// is left unchanged.
void commonEdgeCollectNeighbours(commonEdgeModule& m, const contourSet& set, double reach, int all, int enlarge)
{
    m.neighbours.clear();
    const double r = gapReach(m, set, reach, enlarge);
    for (const contourSet& n : m.sheet.sets) {
        const double grownBy = m.run.removeLeadins == 1 ? r + n.aux : r;
        if (!edgeBoxesOverlapOpen(edgeBoxGrown(set.box, grownBy), n.box)) continue;
        if (all != 1 && n.tag != 1) continue;
        m.neighbours.push_back(&n);
    }
}

// Returns 1 when every profile of the moved set passes against every collected neighbour, 0 at the
// first failure. The parameter second serves as the enlarge flag for both the collection and the
// reach.
int commonEdgeCheckPosition(commonEdgeModule& m, const contourSet& moved, double reach,
                            const commonEdgeCandidate& candidate, int candidateIndex, double& minDistance, int second)
{
    commonEdgeCollectNeighbours(m, moved, reach, 1, second);
    // A place with nothing in reach, not even the sheet, is refused.
    if (m.neighbours.empty()) return 0;
    for (const contourSet* n : m.neighbours)
        if (n->kind == contourSetSheet && cutOutUnderCopy(moved, *n)) return 0;
    // The neighbour list is rebuilt by the next collection; the walk keeps its own copy.
    const std::vector<const contourSet*> neighbours = m.neighbours;
    for (int i = 0; i < moved.profileCount(); ++i) {
        const contourProfile& p = *moved.profiles[static_cast<std::size_t>(i)];
        for (const contourSet* n : neighbours) {
            const double r = commonEdgeGrownReach(m, moved, reach, second, *n);
            const nestBox grown = edgeBoxGrown(p.box, r);
            const bool sheet = n->kind == contourSetSheet;
            // Sets the gap that the entity tests read back from m. With half gaps 1 and 2, a
            // neighbour tagged 1 asks for twice the larger, 4, and another part for the sum, 3. It
            // has to be set again for each neighbour, since it depends on both sets.
            if (sheet) m.requiredGap = 2.0 * moved.halfGap;
            else if (n->tag == 1)
                m.requiredGap = 2.0 * (moved.halfGap > n->halfGap - 1e-6 ? moved.halfGap : n->halfGap);
            else m.requiredGap = moved.halfGap + n->halfGap;
            // The box comparison is a cheap first refusal; the outline test after it catches
            // copies that fit the sheet's box but lie in a notch.
            if (sheet && !(p.box.xmin >= n->box.xmin - 1e-4 && p.box.ymin >= n->box.ymin - 1e-4 &&
                           p.box.xmax <= n->box.xmax + 1e-4 && p.box.ymax <= n->box.ymax + 1e-4))
                return 0;
            if (sheet && p.type == 1 && offTheSheet(p, *n)) return 0;
            if (sheet && inACutOut(p, *n)) return 0;
            double proximity = m.proximity;
            // The extra proximity distance is dropped for the sheet and for the part the common
            // edge is shared with, which is meant to sit at the bare cutting gap. In phase 2 the
            // same goes for the part of the first contact.
            if (sheet || n->instanceId == candidate.fixedId ||
                (m.searchPhase == 2 && n->instanceId == m.firstContact.fixedId))
                proximity = 0.0;
            if (edgeBoxesOverlapOpen(grown, n->box) &&
                !commonEdgeCheckProfile(m, p, i, candidate, candidateIndex, *n, r, grown, minDistance, proximity))
                return 0;
        }
    }
    return 1;
}

int commonEdgeCheckProfile(commonEdgeModule& m, const contourProfile& p, int profileIndex,
                           const commonEdgeCandidate& candidate, int candidateIndex, const contourSet& neighbour,
                           double reach, const nestBox& grown, double& minDistance, double proximity)
{
    for (const auto& rp : neighbour.profiles) {
        const contourProfile& r = *rp;
        if (neighbour.kind == contourSetSheet) {
            // The sheet branch works with its own gap, not m.requiredGap. For a half gap of 1.5 it
            // asks 1.5 from a type 1 profile whose half gap is -1, and 3 from any other.
            const double e = r.type == 1 && edgeNear(r.halfGap, -1.0) ? p.halfGap : 2.0 * p.halfGap;
            for (const contourEntity& q : p.entities) {
                if (!edgeBoxesOverlapOpen(edgeBoxGrown(edgeBoxOfInt(q.box), reach), r.box)) continue;
                for (std::size_t j = 0; j < r.entities.size(); ++j) {
                    profileEntity s = r.entities[j].entity;
                    double delta = 1e300;
                    int k = geomEntityDistance(q.entity, s, delta);
                    if (k == geomDistanceCross) return 0;
                    // s is a local copy, so turning it round for the direction tests leaves the
                    // sheet's profile as it was.
                    if (r.type == 0) geomEntityReverse(s, s);
                    // A touch needs the direction tests only when no gap is asked; with a positive
                    // gap the distance comparison below refuses it.
                    if (k == geomDistanceTouch && std::fabs(e) <= 1e-6) {
                        k = commonEdgeCheckArcTouch(q.entity, s);
                        if (k == edgePairTouch) k = commonEdgeCheckLineTouch(q.entity, s);
                    }
                    if (k == edgePairVertex) k = commonEdgeCheckVertex(s, nextEntity(r, j), q.entity);
                    if (k == 0) return 0;
                    if (delta < e - 1e-6) return 0;
                }
            }
            continue;
        }
        if (!edgeBoxesOverlapOpen(grown, r.box)) continue;
        double kept = proximity;
        // Proximity can also be dropped for a single profile, when its aux value names the fixed
        // part.
        if (r.aux == candidate.fixedId || (m.searchPhase == 2 && r.aux == m.firstContact.fixedId)) kept = 0.0;
        // The copy's own leads are passed over against every part, a neighbour's leads only when
        // it is the part that shares the edge.
        if (m.run.removeLeadins == 1 && (isLead(p) || (isLead(r) && neighbour.instanceId == candidate.fixedId)))
            continue;
        if (!commonEdgeCheckProfilePair(m, p, profileIndex, candidate, candidateIndex, r, reach, minDistance, kept,
                                        neighbour.instanceId))
            return 0;
    }
    return 1;
}

// Compares every entity pair in reach and returns 0 on a refusal. Shortfalls in proximity between
// nearly parallel lines are collected in phase 1 and turned into shifted candidates after the
// loops. When pairMode is off, m.requiredGap must already be set.
int commonEdgeCheckProfilePair(commonEdgeModule& m, const contourProfile& p, int /*profileIndex*/,
                               const commonEdgeCandidate& candidate, int candidateIndex, const contourProfile& r,
                               double reach, double& minDistance, double proximity, int neighbourId)
{
    bool broke = false;
    double longest = 0.0, connection = 0.0, s = 0.0;
    int last = edgePairClear;
    for (const contourEntity& e : p.entities) {
        const nestBox grown = edgeBoxGrown(edgeBoxOfInt(e.box), reach);
        if (!edgeBoxesOverlapOpen(grown, r.box)) continue;
        const intBox whole = edgeIntBoxOf(grown);
        for (std::size_t j = 0; j < r.entities.size(); ++j) {
            const contourEntity& fe = r.entities[j];
            if (!boxesOverlap(fe.box, whole)) continue;
            // The same formula as in commonEdgeCheckEntityPair, and the two must agree. It depends
            // only on the two profiles or on m, so the value left after the loops holds for every
            // pair.
            s = m.pairMode ? 2.0 * std::max(p.halfGap, r.halfGap) : m.requiredGap;
            profileEntity f = fe.entity;
            // The touch and collinear tests read the direction of a line, so lines of type 0
            // profiles are turned round first, on a copy.
            if (neighbourId != 0 && r.type == 0 && f.kind == entityLine) geomEntityReverse(f, f);
            double delta = 1e300;
            int k = commonEdgeCheckEntityPair(m, e.entity, p.halfGap, f, r.halfGap, delta);
            if (k == edgePairVertex) {
                profileEntity next = nextEntity(r, j);
                if (neighbourId != 0 && r.type == 0 && next.kind == entityLine) geomEntityReverse(next, next);
                k = commonEdgeCheckVertex(f, next, e.entity);
            }
            // Contact is acceptable only where no gap is asked.
            if (k == edgePairTouch) k = std::fabs(s) < 1e-4 ? edgePairClear : edgePairRefused;
            if (k == edgePairRefused) return 0;
            last = k;
            if (k != edgePairClear || e.entity.kind != entityLine || f.kind != entityLine) continue;
            const double phi = foldQuarter(geomAngleBetweenVectors(vectorOf(e.entity), vectorOf(f)));
            const double wanted = s + proximity;
            // Only lines at a small but non-zero angle count, and shortfalls up to 1e-5 are let
            // through. With s 3 and proximity 2, a distance of 4 falls short by 1.
            if (std::fabs(delta - wanted) > 1e-5 && phi < m.proximityAngle - 1e-6 && phi > 1e-6 &&
                delta < wanted + 1e-6) {
                if (m.searchPhase == 1 && !candidate.pushed) {
                    const double push = wanted - delta;
                    // Keeps the largest shortfall, a later pair winning a tie. The contact
                    // direction comes from shared state of the distance code, so it is read before
                    // the next pair is measured.
                    if (!broke || push >= longest - 1e-6) {
                        longest = push;
                        connection = geomDistanceState().lastContactDirection;
                    }
                    broke = true;
                }
                minDistance = delta;
                // A pushed candidate is not pushed again, which keeps the list from growing
                // without end; phase 2 refuses at once.
                if (candidate.pushed || m.searchPhase == 2) return 0;
            }
        }
    }
    if (!broke) return last;

    double angle = candidate.edgeAngle < 1e-6 ? candidate.edgeAngle + 360.0 : candidate.edgeAngle;
    const double beta = std::fabs(angle - connection);
    // When the shift runs square to the contact direction, the new distance is a hypotenuse: s 3
    // and proximity 2 give a shift of 4, and 3 and 4 make 5. Otherwise the shortfall is projected:
    // 1 at 60 degrees needs 2. The separate case also avoids dividing by a cosine near 0.
    const double q = edgeNear(beta, 90.0) || edgeNear(beta, 270.0)
                         ? std::sqrt(proximity * proximity + 2.0 * proximity * s)
                         : std::fabs(longest / geomCosDeg(beta));
    // Tries the shift both ways along the edge angle and keeps those whose facing length still
    // exceeds the minimum. The candidate is read again after the list may have grown, so the
    // reference passed in must survive changes to m.firstCandidates.
    for (double direction : {candidate.edgeAngle, candidate.edgeAngle - 180.0}) {
        const double mx = candidate.moveX + q * geomCosDeg(direction);
        const double my = candidate.moveY + q * geomSinDeg(direction);
        double facing = 0.0, dir = 0.0;
        if (!edgeFacing(edgeLineMoved(edgeLineOf(candidate.movingEdge.entity), mx, my),
                        edgeLineOf(candidate.fixedEdge.entity), facing, dir) ||
            facing < m.minCommonEdgeLength + 1e-6)
            continue;
        const std::size_t before = m.firstCandidates.size();
        commonEdgeStoreCandidate(m, candidate.movingEdge, candidate.movingId, candidate.fixedId, candidate.profileIndex,
                                 candidate.entityIndex, candidate.fixedEdge, candidate.score, candidate.edgeDistance,
                                 mx, my, candidate.edgeAngle, 1);
        // Storing can decline, and then the last entry is an unrelated one that must stay in
        // place. Both shifts go to the same index, so the second ends up ahead of the first.
        if (m.firstCandidates.size() > before) commonEdgeInsertAfter(m, candidateIndex);
    }
    // The unshifted position is refused even when a shifted one was stored.
    return 0;
}

int commonEdgeCheckEntityPair(const commonEdgeModule& m, const profileEntity& e, double halfGapE,
                              const profileEntity& f, double halfGapF, double& distance)
{
    const double s = m.pairMode ? 2.0 * std::max(halfGapE, halfGapF) : m.requiredGap;
    int k = geomEntityDistance(e, f, distance);
    // An arc and a line within 1e-6 are treated as touching even if reported apart, so that they
    // still go through the direction tests.
    if (k == geomDistanceApart && std::fabs(distance) <= 1e-6 && e.kind == entityArc && f.kind == entityLine)
        k = geomDistanceTouch;
    if (k == geomDistanceCross) return 0;
    // Refuses distances below the gap by more than 1e-6: for a gap of 3, 2.9 fails and exactly 3
    // passes.
    if (std::fabs(distance - s) > 1e-6 && distance < s + 1e-6) return 0;
    if (k == geomDistanceTouch && std::fabs(s) <= 1e-6) {
        k = commonEdgeCheckArcTouch(e, f);
        if (k == edgePairTouch) k = commonEdgeCheckLineTouch(e, f);
    }
    if (k == 0 || k == edgePairTouch || k == edgePairVertex) return k;
    return commonEdgeCheckCollinearLines(e, f, distance, s);
}

// At zero gap, two lines sharing a stretch pass only when they run in opposite directions, as the
// edges of outlines lying on either side of them do. Equal directions put both on the same side
// and give 0. Other pairs give 1.
int commonEdgeCheckCollinearLines(const profileEntity& e, const profileEntity& f, double distance, double gap)
{
    if (e.kind != entityLine || f.kind != entityLine || std::fabs(gap) > 1e-6) return 1;
    const edgeLine a = edgeLineOf(e), b = edgeLineOf(f);
    const bool same = (geomPointsEqual(a.a, b.a) && geomPointsEqual(a.b, b.b)) ||
                      (geomPointsEqual(a.a, b.b) && geomPointsEqual(a.b, b.a));
    const bool stretch = shareStretch(a, b);
    if ((std::fabs(distance) <= 1e-6 && (same || stretch)) || (distance > 1e-6 && stretch)) {
        const Dvector2 u = vectorOf(e), v = vectorOf(f);
        return u.x * v.x + u.y * v.y > -1e-6 ? 0 : 1;
    }
    return 1;
}

int commonEdgeCheckArcTouch(const profileEntity& e, const profileEntity& f)
{
    if (e.kind != entityArc) return edgePairTouch;
    const Dpoint2 es = geomEntityStart(e), ee = geomEntityEnd(e), fs = geomEntityStart(f), fe = geomEntityEnd(f);
    if (geomPointsEqual(es, fs) || geomPointsEqual(ee, fs)) return edgePairTouch;
    Dpoint2 hits[2];
    int n = 0;
    if (f.kind == entityLine) n = geomIntersectSegmentArc(fs, fe, geomArcOf(e), hits);
    else if (f.kind == entityArc) n = geomIntersectArcs(geomArcOf(e), geomArcOf(f), hits);
    Dpoint2 t;
    // The first intersection serves as the contact; failing that, an end of the arc lying on the
    // line. Without a contact point there is no side to judge.
    if (n > 0) t = hits[0];
    else if (f.kind == entityLine && geomPointOnSegment(fs, fe, es)) t = es;
    else if (f.kind == entityLine && geomPointOnSegment(fs, fe, ee)) t = ee;
    else return edgePairTouch;
    Dpoint2 inside;
    geomPointOnCircle(e.centre(), e.radius(), e.startAngle() + 0.1 * e.sweep(), inside);
    // A point a tenth of the way along the arc shows which side of f it lies on. With contact
    // (0,0) and f ending at (10,0), (1,2) gives 20, left of f, and is refused; (1,-2) gives -20
    // and counts as a touch.
    const double cross = (fe.x - t.x) * (inside.y - t.y) - (fe.y - t.y) * (inside.x - t.x);
    return cross <= 1e-6 ? edgePairTouch : 0;
}

int commonEdgeCheckLineTouch(const profileEntity& e, const profileEntity& f)
{
    if (e.kind != entityLine || f.kind != entityLine) return edgePairTouch;
    const edgeLine a = edgeLineOf(e), b = edgeLineOf(f);
    Dpoint2 shared;
    if (edgePointCollinear(a.a, b)) shared = a.a;
    else if (edgePointCollinear(a.b, b)) shared = a.b;
    else if (edgePointCollinear(b.a, a)) shared = b.a;
    else if (edgePointCollinear(b.b, a)) shared = b.b;
    else return edgePairTouch;
    // The vector from the shared point to the line's farther end. Components under 1.1e-6 become
    // 0, so that rounding does not tilt an axis-parallel line.
    auto away = [&](const edgeLine& l) {
        const Dpoint2& other = geomDistance(l.a, shared) > geomDistance(l.b, shared) ? l.a : l.b;
        double x = other.x - shared.x, y = other.y - shared.y;
        if (std::fabs(x) < 1.1e-6) x = 0.0;
        if (std::fabs(y) < 1.1e-6) y = 0.0;
        return Dvector2{x, y};
    };
    const Dvector2 u = away(a), v = away(b);
    // Refuses when f's line lies counter-clockwise of e's: (1,0) and (0,1) give 1 and fail, (1,0)
    // and (0,-1) give -1 and go on.
    if (u.x * v.y - u.y * v.x > 1e-6) return 0;
    const double diff = std::fabs(geomDirectionAngle(u.x, u.y) - geomDirectionAngle(v.x, v.y));
    if (edgeNear(diff, 0.0) || edgeNear(diff, 180.0) || edgeNear(diff, 360.0)) return edgePairTouch;
    int k = edgePairTouch;
    // Meeting f's end asks for the vertex test, which works on the corner at that end; meeting f's
    // start is reported as a plain touch.
    if (geomPointsEqual(a.b, b.b)) k = edgePairVertex;
    if (geomPointsEqual(a.b, b.a)) k = edgePairTouch;
    if (geomPointsEqual(a.a, b.a)) k = edgePairTouch;
    if (geomPointsEqual(a.a, b.b)) k = edgePairVertex;
    return k;
}

// Tests whether e leaves the corner at f's end into the sector between next and f. For f from
// (0,0) to (10,0) and next going up, the corner turn is 270: e heading right turns 180 and
// touches, e towards (5,5) turns 315 and is refused.
int commonEdgeCheckVertex(const profileEntity& f, const profileEntity& next, const profileEntity& e)
{
    if (e.kind != entityLine || f.kind != entityLine) return edgePairTouch;
    const Dpoint2 v = f.lineEnd();
    const double incoming = geomLineAngle(v, f.lineStart());
    const double outgoing = directionOf(next);
    const double corner = turnFrom(incoming, outgoing);
    const edgeLine l = edgeLineOf(e);
    Dpoint2 from, to;
    if (geomPointsEqual(l.a, v)) {
        from = l.a;
        to = l.b;
    } else if (geomPointsEqual(l.b, v)) {
        from = l.b;
        to = l.a;
    } else {
        return edgePairTouch;
    }
    const double away = turnFrom(incoming, geomLineAngle(from, to));
    return away > corner + 1e-6 ? 0 : edgePairTouch;
}

} // namespace zorafit
