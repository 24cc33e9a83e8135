/*
 * Finds the line pieces two outlines share once the second has been slid against the first. Both
 * drawings become contour sets without lead profiles, segPartTravel measures the slide along one
 * axis, and a moved copy of the second set is compared with the first, line by line. Each overlap
 * becomes a piece with its own box, and the lengths add up.
 */
#include "engine/geometry/travel/contourSetCommonCut.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/travel/segPartTravel.h"

namespace zorafit {

namespace {

// One tolerance serves three tests: the shortest usable line, the distance off the common line,
// and the shortest overlap.
constexpr double touchingGap = 1e-4;

contourSet outlineSet(const nestDrawing& drawing)
{
    contourSet all, set;
    contourSetFromDrawing(drawing, all);
    contourSetCopy(all, set); // without lead profiles
    set.kind = contourSetPart;
    return set;
}

// The piece of b lying on a, when both are lines on one line; its length, else 0.
double sharedPiece(const profileEntity& a, const profileEntity& b, profileEntity& piece)
{
    const Dpoint2 p = a.lineStart(), q = a.lineEnd();
    const double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    // A line this short gives no dependable direction, and the division below needs a length above
    // zero.
    if (len <= touchingGap) return 0.0;
    const double ux = dx / len, uy = dy / len;
    // across is the signed distance of a point from a's line, along its distance from a's start in
    // a's direction.
    auto across = [&](Dpoint2 r) { return (r.x - p.x) * uy - (r.y - p.y) * ux; };
    auto along = [&](Dpoint2 r) { return (r.x - p.x) * ux + (r.y - p.y) * uy; };
    const Dpoint2 s = b.lineStart(), e = b.lineEnd();
    if (std::fabs(across(s)) > touchingGap || std::fabs(across(e)) > touchingGap) return 0.0;
    // Taking min and max makes b's running direction irrelevant. With a from (0, 0) to (10, 0) and
    // b from (14, 0) to (4, 0), along gives 14 and 4, clipped to 4 and 10: a piece of length 6.
    const double from = std::max(0.0, std::min(along(s), along(e)));
    const double to = std::min(len, std::max(along(s), along(e)));
    if (to - from <= touchingGap) return 0.0;
    // Copying a first keeps its other fields and its running direction; only the ends change.
    piece = a;
    piece.setLineStart({p.x + from * ux, p.y + from * uy});
    piece.setLineEnd({p.x + to * ux, p.y + to * uy});
    return to - from;
}

bool cutProfile(const contourProfile& profile) { return profile.type == 0 || profile.type == 1; }

} // namespace

int contourSetBuildForPart(const nestDrawing& first, const nestDrawing& second, int mode, contourCommonCut& cut)
{
    // Cleared before any test, so each return of 0 leaves an empty result.
    cut = contourCommonCut{};
    if (mode != commonCutSideBySide && mode != commonCutStacked) return 0;
    const contourSet fixed = outlineSet(first), moving = outlineSet(second);
    if (fixed.profiles.empty() || moving.profiles.empty()) return 0;

    // Towards the first copy, over at most the span of both.
    const bool alongX = mode == commonCutSideBySide;
    const double fixedMin = alongX ? fixed.box.xmin : fixed.box.ymin;
    const double movingMin = alongX ? moving.box.xmin : moving.box.ymin;
    // The slide goes towards smaller coordinates when the second outline starts at or beyond the
    // first one's minimum, otherwise towards larger ones.
    const bool down = movingMin >= fixedMin;
    const double span = std::max(alongX ? fixed.box.xmax : fixed.box.ymax, alongX ? moving.box.xmax : moving.box.ymax) -
                        std::min(fixedMin, movingMin) + 1.0;
    const int direction =
        alongX ? (down ? travelTowardsNegX : travelTowardsPosX) : (down ? travelTowardsNegY : travelTowardsPosY);
    travelRange range;
    segPartTravel(moving, {&fixed}, span, range, direction, segTravelSettings{});
    const double travel = alongX ? (down ? range.negX : range.posX) : (down ? range.negY : range.posY);
    // Compared by magnitude, since travel towards smaller coordinates is negative. A value at the
    // unlimited mark means that nothing stopped the slide.
    if (std::fabs(travel) >= travelUnlimited - 1e-4) return 0;

    contourSet moved;
    const Dpoint2 to = alongX ? Dpoint2{travel, 0.0} : Dpoint2{0.0, travel};
    contourSetTranslateCopy(moving, {0.0, 0.0}, to, moved);
    for (const auto& a : fixed.profiles) {
        if (!cutProfile(*a)) continue;
        for (const auto& b : moved.profiles) {
            if (!cutProfile(*b)) continue;
            for (const contourEntity& ea : a->entities) {
                if (ea.entity.kind != entityLine) continue;
                for (const contourEntity& eb : b->entities) {
                    if (eb.entity.kind != entityLine) continue;
                    profileEntity piece;
                    // Pieces are recorded per pair of lines and not merged, so length is the sum
                    // over all pairs.
                    const double length = sharedPiece(ea.entity, eb.entity, piece);
                    if (length <= 0.0) continue;
                    contourEntity record;
                    contourEntityFromEntity(piece, record);
                    cut.pieces.push_back(record);
                    cut.length += length;
                }
            }
        }
    }
    if (cut.pieces.empty()) return 0;
    // Travel is signed and overlap counts the lowering: rectangles spanning 0 to 100 and 150 to
    // 250 give travel -50 and overlap 50.
    cut.overlap = -travel;
    return 1;
}

} // namespace zorafit
