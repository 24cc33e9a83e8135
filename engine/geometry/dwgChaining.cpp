/*
 * Joins loose primitives into chains by matching end points within a tolerance. Dangling pieces
 * are sifted out first, then each piece still free starts a chain that grows from its end until it
 * returns to its start or finds no neighbour. One set of flags carries both steps: a piece marked
 * as dangling counts as used, so no chain picks it up. Small gaps are closed by moving end points
 * in the copies, and the primitives themselves stay unchanged.
 */
#include "engine/geometry/dwgChaining.h"

#include <cmath>

#include "engine/geometry/dwgProfileOps.h"
#include "engine/geometry/geomEndPointMove.h"
#include "engine/geometry/geomPoint.h"

namespace zorafit {

namespace {

// The tolerance applies to each axis by itself and includes its limit, so points a little over t
// apart on the diagonal still match.
bool near(const Dpoint2& p, const Dpoint2& q, double t) { return std::fabs(p.x - q.x) <= t && std::fabs(p.y - q.y) <= t; }

struct ends {
    Dpoint2 start;
    Dpoint2 end;
};

ends endsOf(const profileEntity& e)
{
    ends out;
    geomEntityStartPoint(e, out.start);
    geomEntityEndPoint(e, out.end);
    return out;
}

// Marks every open primitive one of whose ends meets no end of another live primitive, again and
// again, since taking one out can leave its neighbour dangling.
std::vector<bool> danglingPrimitives(const std::vector<const profileEntity*>& all, double t)
{
    const std::size_t n = all.size();
    std::vector<bool> dropped(n, false);
    std::vector<ends> points(n);
    // Circles keep default points here, which is why every later use of points checks the kind
    // first.
    for (std::size_t i = 0; i < n; ++i)
        if (all[i]->kind != entityCircle) points[i] = endsOf(*all[i]);
    auto meets = [&](std::size_t i, const Dpoint2& p) {
        for (std::size_t j = 0; j < n; ++j) {
            if (j == i || dropped[j] || all[j]->kind == entityCircle) continue;
            if (near(points[j].start, p, t) || near(points[j].end, p, t)) return true;
        }
        return false;
    };
    // A pass sees the drops made earlier in it, but a piece listed before its dropped neighbour
    // needs another pass. Each repeated pass has dropped at least one piece, so the loop ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            if (dropped[i] || all[i]->kind == entityCircle) continue;
            // An entity closed on itself (a full arc drawn as one piece) does not dangle.
            if (near(points[i].start, points[i].end, t)) continue;
            if (!meets(i, points[i].start) || !meets(i, points[i].end)) {
                dropped[i] = true;
                changed = true;
            }
        }
    }
    return dropped;
}

} // namespace

std::vector<dwgChain> dwgAssembleLoops(const dwgPrimitiveList& primitives, double t, profileEntityList* leftovers)
{
    std::vector<const profileEntity*> all;
    for (int i = 0; i < primitives.count; ++i) all.push_back(&primitives.at(i)->entity);
    std::vector<bool> used = danglingPrimitives(all, t);
    if (leftovers)
        for (std::size_t i = 0; i < all.size(); ++i)
            if (used[i]) leftovers->append(*all[i]);

    std::vector<dwgChain> chains;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (used[i]) continue;
        used[i] = true;
        dwgChain chain;
        if (all[i]->kind == entityCircle) {
            chain.single = *all[i];
            chains.push_back(std::move(chain));
            continue;
        }
        auto list = std::make_unique<profileEntityList>(dwgAssemblyPage, dwgAssemblyCapacity);
        list->append(*all[i]);
        const Dpoint2 first = endsOf(*all[i]).start;
        Dpoint2 current = endsOf(*all[i]).end;
        bool closed = false;
        while (true) {
            // The count keeps a lone piece from closing here, so it looks for a neighbour first.
            if (list->count > 1 && near(current, first, t)) {
                closed = true;
                break;
            }
            std::size_t found = all.size();
            bool reverse = false;
            // The lowest index wins where several pieces meet at the point, so the order of the
            // primitives decides which way a chain goes at a branch.
            for (std::size_t j = 0; j < all.size() && found == all.size(); ++j) {
                if (used[j] || all[j]->kind == entityCircle) continue;
                ends e = endsOf(*all[j]);
                if (near(e.start, current, t)) {
                    found = j;
                } else if (near(e.end, current, t)) {
                    found = j;
                    reverse = true;
                }
            }
            if (found == all.size()) {
                // A single closed piece (an arc all but round) closes on itself.
                closed = list->count == 1 && near(current, first, t);
                break;
            }
            used[found] = true;
            profileEntity next = *all[found];
            if (reverse) {
                profileEntity turned = next;
                geomEntityReverse(next, turned);
                next = turned;
            }
            // Takes up a gap of at most t, so that the joint does not stay open. The chain's end
            // is read again afterwards from the piece as stored.
            if (!geomXYEqual(endsOf(next).start, current)) geomEntityMoveEndPoint(next, geomStartEnd, current.x, current.y);
            list->append(next);
            current = endsOf(next).end;
        }
        if (closed) {
            profileEntity* last = list->itemAt(list->count - 1);
            // The last joint is closed the same way, by moving the end of the last piece onto the
            // start of the first.
            if (!geomXYEqual(endsOf(*last).end, first)) geomEntityMoveEndPoint(*last, 2, first.x, first.y);
        }
        // A lone open piece can remain even after the sifting, for instance a line between two
        // loops that were both taken before it. A lone closed piece goes out as a list instead.
        if (list->count == 1 && !closed) {
            chain.single = *list->at(0);
        } else {
            chain.entities = std::move(list);
            chain.closed = closed ? 1 : 0;
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

} // namespace zorafit
