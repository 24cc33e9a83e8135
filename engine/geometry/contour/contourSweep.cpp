#include "engine/geometry/contour/contourSweep.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/geometry/contour/contourBoolean.h"
#include "engine/geometry/contour/contourContain.h"
#include "engine/geometry/contour/contourSplit.h"
#include "engine/geometry/contour/contourUtil.h"
#include "engine/geometry/primitives/geomEntityDistance.h"
#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/profileTransform.h"

namespace zorafit {

namespace {

profileEntity moved(const profileEntity& e, const Dpoint2& v)
{
    profileEntity out;
    entityTranslate(e, v, {0.0, 0.0}, out);
    return out;
}

// The first point where the connector meets the home piece other than at `except`; false when
// they meet in fewer than two points.
bool secondMeeting(const profileEntity& connector, const profileEntity& home, const Dpoint2& except, Dpoint2& out)
{
    Dpoint2 x[2];
    int n = geomIntersectEntities(connector, home, nullptr, x);
    if (n != 2) return false;
    for (int i = 0; i < n; ++i)
        if (!contourPointsEqual(x[i], except)) {
            out = x[i];
            return true;
        }
    return false;
}

// The home piece cut back to run from s to t.
profileEntity trimmed(const profileEntity& h, const Dpoint2& s, const Dpoint2& t)
{
    if (h.kind != entityArc) return contourLine(s, t);
    return contourArcBetween(h.centre(), h.radius(), h.sweep() < 0.0 ? -1 : 1, s, t);
}

// Whether A lies so far from every entity of B and of the strip that it cannot meet their union:
// every piece of the union is a piece of one of those entities and lies within the reach of that
// entity's side in its inside test; the split at crossings finds nothing on a bounded entity whose
// box lies apart by more than its clearance (a hundredth) from every bounded entity of the other
// contour.
bool clearOfUnion(const contourList& a, const contourList& b, const contourList& strip,
                  const contourInsideTest& insideB, const contourInsideTest& insideStrip)
{
    auto bounded = [](const contourList& c) {
        for (const contourNode* n = c.head(); n; n = n->next())
            if (!n->entity() || n->entity()->unbounded != 0) return false;
        return true;
    };
    if (!bounded(a) || !bounded(b) || !bounded(strip)) return false;
    // Twice the clearance: the pieces' boxes are taken from their own values, within far less of
    // the reach.
    constexpr double clear = 2e-2;
    geomBox box;
    std::vector<geomBox> boxes;
    contourExtents(a, box, boxes);
    for (const geomBox& s : boxes)
        if (!insideB.reachApart(s, clear) || !insideStrip.reachApart(s, clear)) return false;
    return true;
}

// Tries the strip swept by one piece; 1 when it reaches into A and the results are written. The
// booleans take the inside tests of A and B that the sweep has made, rather than each its own.
int tryStrip(const contourList& a, const contourInsideTest& insideA, const contourList& b,
             const contourInsideTest& insideB, const contourBoxes& boxesB, const profileEntity& home,
             const profileEntity& movedPiece, const Dpoint2& v, int& count, std::vector<contourList>& regions,
             contourArray& covered)
{
    Dpoint2 pa = geomEntityStart(home), pb = geomEntityStart(movedPiece);
    Dpoint2 pc = geomEntityEnd(home), pe = geomEntityEnd(movedPiece);
    profileEntity w = contourLine(pa, pb), d = contourLine(pe, pc);
    Dpoint2 s = pa, t = pc;
    bool shortened = false;
    if (secondMeeting(w, home, pa, s)) {
        w.setLineStart(s);
        shortened = true;
    }
    if (secondMeeting(d, home, pc, t)) {
        d.setLineEnd(t);
        shortened = true;
    }
    profileEntity m = movedPiece, back;
    if (shortened) {
        profileEntity cut = trimmed(home, s, t);
        m = moved(cut, v);
        w.setLineEnd(geomEntityStart(m));
        d.setLineStart(geomEntityEnd(m));
        geomEntityReverse(cut, back);
    } else {
        geomEntityReverse(home, back);
    }
    // Connectors that touch or cross belong to a piece running along the move.
    double gap = 0.0;
    geomEntityDistanceKeep(w, d, gap);
    if (gap < 1e-6) return 0;
    contourList strip;
    for (const profileEntity* e : {&w, &m, &d, &back}) strip.appendCopy(*e);
    // A that cannot meet the union in two points leaves no difference, and a failed difference
    // leaves no regions and a count of 0: once those are so, such a strip changes nothing.
    const contourInsideTest insideStrip(strip);
    if (count == 0 && regions.empty() && clearOfUnion(a, b, strip, insideB, insideStrip)) return 0;
    contourList outer;
    std::vector<contourList> holes;
    int holeCount = 0;
    if (!contourUnion(b, strip, outer, holes, holeCount, &insideB, &boxesB, &insideStrip)) return 0;
    if (!contourDifference(a, outer, regions, count, &insideA)) return 0;
    std::vector<contourList> inside;
    int insideCount = 0;
    contourIntersect(a, strip, inside, insideCount, &insideA);
    for (int i = 0; i < insideCount; ++i) contourArrayAppendCopy(covered, inside[static_cast<std::size_t>(i)]);
    return 1;
}

} // namespace

int contourSweepOverlap(contourList& a, const contourList& b, double d, int& count, std::vector<contourList>& regions,
                        contourArray& covered)
{
    if (a.empty() || b.empty()) return 0;
    const Dpoint2 moves[4] = {{d, 0.0}, {-d, 0.0}, {0.0, d}, {0.0, -d}};
    // B never changes, so its inside test (which keeps its answers: the strips ask it about the
    // same points again) and its boxes are made once; A's test is made again
    // whenever a moved entity has split it.
    const contourInsideTest insideB(b, true);
    const contourBoxes boxesB(b);
    std::optional<contourInsideTest> insideA;
    auto insideOfA = [&]() -> const contourInsideTest& {
        if (!insideA) insideA.emplace(a);
        return *insideA;
    };
    for (const Dpoint2& v : moves) {
        for (const contourNode* n = b.head(); n; n = n->next()) {
            const profileEntity& e = *n->entity();
            profileEntity g = moved(e, v);
            // Only the entities that lead in the direction of the move go on.
            if (insideB.entityCrosses(g) || insideB.entityInside(g)) continue;
            contourList pieces;
            int overlap = 0;
            std::vector<profileEntity> movedPieces, homePieces;
            a.rewind();
            if (contourSplitWithCutter(a, g, pieces, overlap) > 0) {
                insideA.reset();
                for (const contourNode* p = pieces.head(); p; p = p->next()) {
                    if (insideOfA().entityInside(*p->entity())) continue;
                    movedPieces.push_back(*p->entity());
                    homePieces.push_back(moved(*p->entity(), {-v.x, -v.y}));
                }
            }
            if (movedPieces.empty() && !insideOfA().entityInside(g)) {
                movedPieces.push_back(g);
                homePieces.push_back(e);
            }
            for (std::size_t i = 0; i < movedPieces.size(); ++i)
                if (tryStrip(a, insideOfA(), b, insideB, boxesB, homePieces[i], movedPieces[i], v, count, regions,
                             covered))
                    return 1;
        }
    }
    return 0;
}

} // namespace zorafit
