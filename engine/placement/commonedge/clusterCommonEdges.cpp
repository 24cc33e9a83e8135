/*
 * Turns the edge records stored with a cluster into sheet common edges for one placed copy. Each
 * record that is not skipped has its two lines placed separately, the moving one by the first
 * position and the fixed one by the second, and is appended to the sheet's list.
 */
#include "engine/placement/commonedge/clusterCommonEdges.h"

#include <cmath>
#include <numbers>

#include "engine/placement/commonedge/commonEdgeSheet.h"

namespace zorafit {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// Turns first and shifts afterwards: the line (0, 0) to (10, 0) at 90 degrees and (5, 5) becomes
// (5, 5) to (5, 15).
profileEntity placedLine(const double (&line)[4], double x, double y, double angle)
{
    const double c = std::cos(angle * radiansPerDegree), s = std::sin(angle * radiansPerDegree);
    profileEntity e;
    e.kind = entityLine;
    e.setLineStart({line[0] * c - line[1] * s + x, line[0] * s + line[1] * c + y});
    e.setLineEnd({line[2] * c - line[3] * s + x, line[2] * s + line[3] * c + y});
    return e;
}

bool skipped(const partToBeNested& part, const commonEdgeRec& rec)
{
    return part.fitType == 3 || (part.fitType == 2 && part.clusterEdgeFlag == 1 && rec.extra != 1.0);
}

} // namespace

int clusterPlaceCommonEdges(double x, double y, double angle, double secondX, double secondY, double secondAngle,
                            const partToBeNested& part, int firstId)
{
    if (!part.cluster) return 0;
    int placed = 0;
    for (const commonEdgeRec& rec : part.cluster->commonEdges.items) {
        if (skipped(part, rec)) continue;
        sheetCommonEdge edge;
        edge.movingEdge = placedLine(rec.movingEdge, x, y, angle);
        contourEntityFromEntity(placedLine(rec.fixedEdge, secondX, secondY, secondAngle), edge.fixedEdge);
        // Record ids count from 1, so with firstId 7 element 2 becomes 8.
        edge.movingId = firstId - 1 + rec.movingId;
        edge.fixedId = firstId - 1 + rec.fixedId;
        edge.source = 2;
        sheetCommonEdgeAppend(edge);
        ++placed;
    }
    return placed;
}

} // namespace zorafit
