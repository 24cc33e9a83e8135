// The neck split of a closed contour (contourList::splitAtNeck).

#include <cmath>

#include "engine/geometry/contour/contourContain.h"
#include "engine/geometry/contour/contourList.h"
#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"

namespace zorafit {

namespace {

// An infinite line through a and b.
profileEntity unboundedLine(const Dpoint2& a, const Dpoint2& b)
{
    profileEntity e = contourLine(a, b);
    e.unbounded = 1;
    return e;
}

// The point of L nearest to x on the horizontal or the vertical line through x, the horizontal
// line's points first; false when neither meets L.
bool nearestAxisPoint(const Dpoint2& x, const profileEntity& l, Dpoint2& r)
{
    bool found = false;
    double best = 0.0;
    const profileEntity axes[2] = {unboundedLine(x, {x.x + 1.0, x.y}), unboundedLine(x, {x.x, x.y + 1.0})};
    for (const profileEntity& axis : axes) {
        Dpoint2 p[2];
        int n = geomIntersectEntities(axis, l, nullptr, p);
        if (n < 0 || n > 2) n = 0;
        for (int i = 0; i < n; ++i) {
            double d = geomDistance(x, p[i]);
            if (!found || d < best) {
                found = true;
                best = d;
                r = p[i];
            }
        }
    }
    return found;
}

} // namespace

int contourList::splitAtNeck(double d, int& count, contourList& first, contourList& second)
{
    contourNode* p = nullptr;
    contourNode* l = nullptr;
    int side = 0;
    Dpoint2 x, r;
    for (contourNode* pn = head(); pn && !p; pn = pn->next()) {
        const profileEntity& pe = *pn->entity();
        if (pe.kind == entityCircle) return 0;
        Dpoint2 s = geomEntityStart(pe), e = geomEntityEnd(pe);
        for (contourNode* ln = head(); ln && !p; ln = ln->next()) {
            if (ln == pn || ln == pn->next() || ln == pn->prev() || (pn == head() && ln == tail()) ||
                (pn == tail() && ln == head()))
                continue;
            const profileEntity& le = *ln->entity();
            if (geomPointsCollinear(s, e, geomEntityStart(le)) && geomPointsCollinear(s, e, geomEntityEnd(le)))
                continue;
            for (int sd = 0; sd < 2; ++sd) {
                Dpoint2 from = sd == 0 ? s : e;
                Dpoint2 to;
                if (!nearestAxisPoint(from, le, to)) continue;
                if (geomDistance(from, to) > d || contourPointsEqual(to, from)) continue;
                double ds = geomDistance(s, to), de = geomDistance(e, to);
                if (sd == 0 ? de < ds : de > ds) continue;
                profileEntity bridge = contourLine(from, to);
                if (!contourEntityInside(bridge, *this, 1)) continue;
                const contourNode* neighbour = sd == 0 ? (pn->prev() ? pn->prev() : tail()) : cyclicNext(pn);
                // A bridge along the contour's own side is no neck: on with the next entity.
                if (contourEntitiesEqual(bridge, *neighbour->entity(), 1)) break;
                ++count;
                p = pn;
                l = ln;
                side = sd;
                x = from;
                r = to;
                break;
            }
        }
    }
    if (!p) return 0;

    auto there = contourNode::make(std::make_unique<profileEntity>(contourLine(x, r)));
    contourNode* h = there.get();
    if (side == 0) insertBefore(p, std::move(there));
    else insertAfter(p, std::move(there));

    auto back = contourNode::make(std::make_unique<profileEntity>(contourLine(r, x)));
    contourNode* t = back.get();
    const profileEntity& le = *l->entity();
    if (contourPointsEqual(r, geomEntityStart(le))) {
        insertBefore(l, std::move(back));
    } else if (contourPointsEqual(r, geomEntityEnd(le))) {
        insertAfter(l, std::move(back));
    } else {
        contourList pieces;
        if (!contourSplitEntity(le, &r, 1, pieces) || pieces.count() != 2) {
            // r lies on L too near an end to split it: the contour is put back as it was.
            remove(h);
            --count;
            return 0;
        }
        insertBefore(l, pieces.unlink(pieces.head()));
        insertBefore(l, std::move(back));
        insertBefore(l, pieces.unlink(pieces.head()));
        remove(l);
    }
    splitRing(h, t, first, second);
    return 1;
}

} // namespace zorafit
