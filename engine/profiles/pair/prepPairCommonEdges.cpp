/*
 * Finds pairs of straight outline lines that one cut can serve and records them by kind. Drawings
 * are reduced to line lists, and every moving line is tested against every fixed one; the pair and
 * block functions differ in how they place the two drawings and number the copies. Both first
 * clear their own kinds from the shared list, so they can be run again without doubling records.
 * Block records are made in the block's own frame and can be turned afterwards.
 */
#include "engine/profiles/pair/prepPairCommonEdges.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

namespace {

// Serves both as a length tolerance and as the largest sine of the angle at which two lines still
// count as parallel.
constexpr double exact = 1e-6;

struct line {
    Dpoint2 start, end;
    int copy = 0; // the profile's copy within its drawing: its member number less 1
};

// The straight lines of the drawing's cut profiles (boundaries and holes).
std::vector<line> cutLines(const nestDrawing& drawing)
{
    std::vector<line> lines;
    for (int p = 0; p < drawing.count; ++p) {
        const nestPartProfile* profile = drawing.at(p);
        if (!profile || !profile->entities || (profile->kind != profileBoundary && profile->kind != profileHole))
            continue;
        const profileEntityList& entities = *profile->entities;
        // A member number of 0 is taken as copy 0, the same as member number 1.
        const int copy = std::max(profile->memberNo - 1, 0);
        for (int i = 0; i < entities.count; ++i) {
            const profileEntity* e = entities.at(i);
            if (e && e->kind == entityLine) lines.push_back({e->lineStart(), e->lineEnd(), copy});
        }
    }
    return lines;
}

// Whether b lies the gap from a, parallel to it, and faces it over at least the minimum length.
bool commonEdge(const line& a, const line& b, double gap, double minimumLength)
{
    const double dx = a.end.x - a.start.x, dy = a.end.y - a.start.y, length = std::hypot(dx, dy);
    const double bx = b.end.x - b.start.x, by = b.end.y - b.start.y, other = std::hypot(bx, by);
    if (length <= exact || other <= exact) return false;
    const double ux = dx / length, uy = dy / length;
    // The cross product over b's length is the sine of the angle between the lines, so the test
    // does not depend on how long they are. Lines running in opposite directions pass too.
    if (std::fabs(ux * by - uy * bx) / other > exact) return false;
    auto across = [&](Dpoint2 r) { return (r.x - a.start.x) * uy - (r.y - a.start.y) * ux; };
    auto along = [&](Dpoint2 r) { return (r.x - a.start.x) * ux + (r.y - a.start.y) * uy; };
    // Both ends of b must lie at the gap; the absolute value lets b be on either side of a.
    if (std::fabs(std::fabs(across(b.start)) - gap) > exact || std::fabs(std::fabs(across(b.end)) - gap) > exact)
        return false;
    // b's extent along a is clipped to a itself: with a 100 long and b reaching from 60 to 130,
    // the lines face each other over 40. Without any overlap the result is zero or negative.
    const double from = std::max(0.0, std::min(along(b.start), along(b.end)));
    const double to = std::min(length, std::max(along(b.start), along(b.end)));
    const double facing = to - from;
    // The first test keeps out lines that meet only end to end, even when the minimum length is 0.
    return facing > exact && facing >= minimumLength - exact;
}

void setLine(double (&out)[4], const line& l)
{
    out[0] = l.start.x;
    out[1] = l.start.y;
    out[2] = l.end.x;
    out[3] = l.end.y;
}

} // namespace

int prepCommonEdgesBetween(const nestDrawing& fixed, const nestDrawing& moving, double gap, double minimumLength,
                           int kind, int fixedId, int movingId, commonEdgeRecList& edges)
{
    int added = 0;
    const std::vector<line> fixedLines = cutLines(fixed);
    for (const line& m : cutLines(moving))
        for (const line& f : fixedLines) {
            if (!commonEdge(m, f, gap, minimumLength)) continue;
            if (static_cast<int>(edges.items.size()) >= edges.capacity) return added;
            commonEdgeRec rec;
            rec.kind = kind;
            rec.movingId = movingId + m.copy;
            rec.fixedId = fixedId + f.copy;
            setLine(rec.movingEdge, m);
            setLine(rec.fixedEdge, f);
            edges.items.push_back(rec);
            ++added;
        }
    return added;
}

void prepPairCommonEdges(const nestDrawing& member, const clusterElement& element, double gap, double minimumLength,
                         commonEdgeRecList& edges)
{
    // Done before the placement test, so an element with fewer than two placements ends up with no
    // kind 1 records.
    std::erase_if(edges.items, [](const commonEdgeRec& r) { return r.kind == 1; });
    if (element.positionCount() < 2) return;
    const clusterElementPosn& first = element.positions[0];
    const clusterElementPosn& second = element.positions[1];
    std::unique_ptr<nestDrawing> fixed = cmapPlacedCopy(member, first.angle, first.x, first.y, 0);
    std::unique_ptr<nestDrawing> moving = cmapPlacedCopy(member, second.angle, second.x, second.y, 0);
    prepCommonEdgesBetween(*fixed, *moving, gap, minimumLength, 1, 1, 2, edges);
}

void prepBlockCommonEdges(const nestDrawing& pairDrawing, int copies, double columnStep, double rowStep,
                          double blockWidth, double gap, double minimumLength, commonEdgeRecList& edges)
{
    std::erase_if(edges.items, [](const commonEdgeRec& r) { return r.kind == 3 || r.kind == 5; });
    // A step of zero would lay the neighbour on the block itself, and the step is also the divisor
    // for reach below.
    if (columnStep <= exact) return;
    std::unique_ptr<nestDrawing> beside = cmapPlacedCopy(pairDrawing, 0.0, columnStep, 0.0, 0);
    // The neighbour goes in as the fixed drawing, so the block's own lines become the moving ones
    // with ids from 1.
    prepCommonEdgesBetween(*beside, pairDrawing, gap, minimumLength, 3, 1 + copies, 1, edges);
    if (rowStep <= exact) return;
    // A row above may be reached from several columns away: width 250 at step 100 gives a reach of
    // 3, so k runs from -3 to 3.
    const int reach = static_cast<int>(std::ceil(blockWidth / columnStep));
    for (int k = -reach; k <= reach; ++k) {
        std::unique_ptr<nestDrawing> above = cmapPlacedCopy(pairDrawing, 0.0, k * columnStep, rowStep, 0);
        // With 2 copies the ids for k = 2 start at 5 and those for k = -1 at -1, so blocks to the
        // left can have ids of zero or less.
        prepCommonEdgesBetween(*above, pairDrawing, gap, minimumLength, 5, 1 + k * copies, 1, edges);
    }
}

void prepTurnBlockEdges(commonEdgeRecList& edges, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    auto turn = [&](double(&l)[4]) {
        for (int i = 0; i < 4; i += 2) {
            // Both old coordinates are taken first, since each new one needs both.
            const double x = l[i], y = l[i + 1];
            l[i] = x * c - y * s;
            l[i + 1] = x * s + y * c;
        }
    };
    for (commonEdgeRec& r : edges.items) {
        // Kind 1 lines are in the pair's own frame and are not turned with the block.
        if (r.kind != 3 && r.kind != 5) continue;
        turn(r.movingEdge);
        turn(r.fixedEdge);
    }
}

} // namespace zorafit
