#include "engine/geometry/offset/offSegment.h"

#include "engine/geometry/primitives/geomEntityEdit.h"
#include "engine/geometry/primitives/geomIntersect.h"
#include "engine/geometry/primitives/geomPoint.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/geometry/primitives/geomVector2.h"

#include <cmath>

namespace zorafit {

std::unique_ptr<offSegmentList> offSegmentListNew(int pageSize, int capacity)
{
    return std::make_unique<offSegmentList>(pageSize, capacity);
}

std::unique_ptr<offLinkList> offLinkListNew() { return std::make_unique<offLinkList>(offResultPageSize, offResultCapacity); }

int offOffsetEntity(const profileEntity& entity, double d, offSide side, offSegment& segment)
{
    segment.entity = entity;
    segment.entity.unbounded = 0;
    segment.state = offStateKept;
    segment.origin = offOriginEntity;
    double* g = segment.entity.geometry;
    switch (entity.kind) {
    case entityLine: {
        Dvector2 t;
        geomVectorFromPoints({g[0], g[1]}, {g[2], g[3]}, t);
        double a = geomVectorAngle(t) + (side == offSide::left ? 90.0 : -90.0);
        Dvector2 v;
        geomVectorFromPolarDeg(d, a, v);
        g[0] += v.x;
        g[1] += v.y;
        g[2] += v.x;
        g[3] += v.y;
        break;
    }
    case entityCircle:
        if (side == offSide::left) {
            if (g[2] - d <= offZeroDistance) return 0;
            g[2] -= d;
        } else {
            g[2] += d;
        }
        break;
    case entityArc: {
        double r = g[2];
        bool shrinks = (side == offSide::left) == (g[4] > 0.0);
        if (!shrinks) {
            g[2] = r + d;
        } else if (std::fabs(r - d) < offZeroDistance) {
            offSegmentCollapse(segment, {g[0], g[1]});
        } else if (d < r) {
            g[2] = r - d;
        } else {
            // The arc turns inside out: what is left of it is a point beyond the centre.
            geomArc arc = geomArcOf(entity);
            Dpoint2 s, e, m;
            geomPointOnCircle(arc.c, r, arc.start, s);
            geomArcEndPoint(arc.c, r, arc.start, arc.sweep, e);
            geomMidPoint(s, e, m);
            Dpoint2 middle[2];
            Dpoint2 centre = arc.c;
            if (geomIntersectLineArc(m, geomLineAngle(s, e) + 90.0, arc, middle) > 0) {
                Dvector2 u;
                geomVectorFromPoints(middle[0], centre, u);
                geomVectorNormalize(u, u);
                offSegmentCollapse(segment, {centre.x + (d - r) * u.x, centre.y + (d - r) * u.y});
            } else {
                offSegmentCollapse(segment, centre);
            }
        }
        break;
    }
    default: break;
    }
    return 1;
}

void offSegmentUpdateBox(offSegment& segment)
{
    if (segment.state == offStateKept) {
        geomEntityExtents(segment.entity, segment.boxMin, segment.boxMax);
    } else if (segment.state == offStatePoint) {
        segment.boxMin = segment.point;
        segment.boxMax = segment.point;
    }
}

int offSegmentAppend(const offSegment& segment, offSegmentList& list)
{
    if (segment.state == offStateKept) list.append(segment);
    return 1;
}

Dpoint2 offSegmentStart(const offSegment& segment)
{
    if (segment.state == offStatePoint) return segment.point;
    Dpoint2 p;
    geomEntityStartPoint(segment.entity, p);
    return p;
}

Dpoint2 offSegmentEnd(const offSegment& segment)
{
    if (segment.state == offStatePoint) return segment.point;
    Dpoint2 p;
    geomEntityEndPoint(segment.entity, p);
    return p;
}

void offSegmentCollapse(offSegment& segment, const Dpoint2& p)
{
    segment.state = offStatePoint;
    segment.point = p;
}

} // namespace zorafit
