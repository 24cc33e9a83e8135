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

// What the strips ask of A, made again whenever a moved entity has split it: its inside test and
// boxes, and whether the split at B's crossings finds a point on it.
class sweptContour {
public:
    sweptContour(const contourList& a, const contourList& b) : a_(a), b_(b) {}

    const contourList& contour() const { return a_; }
    const contourInsideTest& inside()
    {
        if (!inside_) inside_.emplace(a_);
        return *inside_;
    }
    const contourBoxes& boxes()
    {
        if (!boxes_) boxes_.emplace(a_);
        return *boxes_;
    }
    bool meetsB()
    {
        if (!meetsB_) meetsB_ = contourCrossingCount(a_, b_, &boxes()) > 0;
        return *meetsB_;
    }
    void changed()
    {
        inside_.reset();
        boxes_.reset();
        meetsB_.reset();
    }

private:
    const contourList& a_;
    const contourList& b_;
    std::optional<contourInsideTest> inside_;
    std::optional<contourBoxes> boxes_;
    std::optional<bool> meetsB_;
};

// Tries the strip swept by one piece; 1 when it reaches into A and the results are written. The
// booleans take the inside tests of A and B that the sweep has made, rather than each its own.
int tryStrip(sweptContour& swept, const contourList& b, const contourInsideTest& insideB, const contourBoxes& boxesB,
             const profileEntity& home, const profileEntity& movedPiece, const Dpoint2& v, int& count,
             std::vector<contourList>& regions, contourArray& covered, std::vector<contourList>& holes)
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
    // Every piece of the union is a piece of an entity of B or of the strip: A that meets neither
    // meets none of it, and the difference then finds no crossing and fails. A failed difference
    // leaves no regions and a count of 0: once those are so, such a strip changes nothing.
    const contourList& a = swept.contour();
    if (count == 0 && regions.empty() && !swept.meetsB() && contourCrossingCount(a, strip, &swept.boxes()) == 0)
        return 0;
    const contourInsideTest insideStrip(strip);
    const contourInsideTest& insideA = swept.inside();
    contourList outer;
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
    // B never changes, so its inside test and its boxes are made once.
    const contourInsideTest insideB(b);
    const contourBoxes boxesB(b);
    sweptContour swept(a, b);
    // Each entity's work set and each strip's holes, emptied for the next rather than made again.
    std::vector<profileEntity> movedPieces, homePieces;
    std::vector<contourList> holes;
    for (const Dpoint2& v : moves) {
        for (const contourNode* n = b.head(); n; n = n->next()) {
            const profileEntity& e = *n->entity();
            profileEntity g = moved(e, v);
            // Only the entities that lead in the direction of the move go on.
            if (insideB.entityCrosses(g) || insideB.entityInside(g)) continue;
            contourList pieces;
            int overlap = 0;
            movedPieces.clear();
            homePieces.clear();
            a.rewind();
            if (contourSplitWithCutter(a, g, pieces, overlap) > 0) {
                swept.changed();
                for (const contourNode* p = pieces.head(); p; p = p->next()) {
                    if (swept.inside().entityInside(*p->entity())) continue;
                    movedPieces.push_back(*p->entity());
                    homePieces.push_back(moved(*p->entity(), {-v.x, -v.y}));
                }
            }
            if (movedPieces.empty() && !swept.inside().entityInside(g)) {
                movedPieces.push_back(g);
                homePieces.push_back(e);
            }
            for (std::size_t i = 0; i < movedPieces.size(); ++i)
                if (tryStrip(swept, b, insideB, boxesB, homePieces[i], movedPieces[i], v, count, regions, covered,
                             holes))
                    return 1;
        }
    }
    return 0;
}

} // namespace zorafit
