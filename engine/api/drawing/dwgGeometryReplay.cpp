/*
 * Feeds stored geometry to the NDwg drawing calls, entity by entity, from two kinds of source. A
 * profile tree goes down through nested helpers, from group to profile to entity, and then through
 * its leads; there 1 means carry on and the first other answer is handed straight up. DXF loops go
 * through dwgFeedDxfLoop, where polylines are split into bulge segments that become lines or arcs.
 * Profiles, leads and primitives are bracketed by start and end calls, so the order of the calls
 * matters.
 */
#include "engine/api/drawing/dwgGeometryReplay.h"

#include <cmath>
#include <numbers>

#include "engine/api/zorafit.h"
#include "engine/profiles/drawing/dwgInputState.h"

namespace zorafit {

namespace {

using std::numbers::pi;

int replayEntities(const std::vector<geomTreeEntity>& entities)
{
    // Starting at 1 lets an empty entity list count as success.
    int result = 1;
    for (const geomTreeEntity& e : entities) {
        // A type other than 0, 1 or 2 answers 0, which the callers treat like a failed drawing
        // call and stop on.
        if (e.type == 0) result = NDwgAddLine(e.v[0], e.v[1], e.v[2], e.v[3]);
        else if (e.type == 1) result = NDwgAddArc(e.v[0], e.v[1], e.v[2], e.v[3], e.sweep);
        else if (e.type == 2) result = NDwgAddCircle(e.v[0], e.v[1], e.v[2]);
        else return 0;
        if (result != 1) return result;
    }
    return result;
}

int replayProfiles(const std::vector<geomTreeProfile>& profiles, int kind)
{
    for (const geomTreeProfile& p : profiles) {
        int result = NDwgClosedProfStart(kind);
        if (result != 1) return result;
        // The test on -1.0 comes first, so the marker for "no diameter" is never sent as a real
        // diameter and result stays at 1.
        if (p.cutterDiameter != -1.0 && (result = NDwgChangeCutterDia(p.cutterDiameter)) != 1) return result;
        if ((result = replayEntities(p.entities)) != 1) return result;
        if ((result = NDwgClosedProfEnd()) != 1) return result;
    }
    return 1;
}

int replayGroups(const std::vector<geomTreeGroup>& groups, int kind)
{
    for (const geomTreeGroup& g : groups) {
        int result = replayProfiles(g.profiles, kind);
        if (result != 1) return result;
    }
    return 1;
}

int replayLeads(const std::vector<geomTreeLead>& leads)
{
    for (const geomTreeLead& lead : leads) {
        // A lead tied to an orientation opens its block with 4 and its angle; any other lead opens
        // with 3 and -1.0 in place of the angle.
        int result = lead.angleFlag ? NDwgLeadinsStart(4, lead.angle) : NDwgLeadinsStart(3, -1.0);
        if (result != 1) return result;
        if (lead.cutterDiameter != -1.0 && (result = NDwgChangeCutterDia(lead.cutterDiameter)) != 1) return result;
        if ((result = replayEntities(lead.entities)) != 1) return result;
        if ((result = NDwgLeadinsEnd()) != 1) return result;
    }
    return 1;
}

// The matching tolerance of chained loops: the connecting distance in the order state.
double loopTolerance()
{
    // Read from the current engine at each call. Outside the order state 1e-6 is left, so chained
    // ends must practically coincide.
    nestEngine& engine = nestCurrentEngine();
    return engine.state == nestStateOrder ? engine.order.params.ConnectingDistance : 1e-6;
}

bool within(double ax, double ay, double bx, double by, double t)
{
    // Tested per axis, not as a distance: with t = 0.1 an offset of (0.08, 0.08) matches although
    // the points are about 0.113 apart.
    return std::fabs(ax - bx) <= t && std::fabs(ay - by) <= t;
}
bool strictlyWithin(double ax, double ay, double bx, double by, double t)
{
    // A gap exactly as large as t fails here but passes within(). Line ends use the inclusive
    // test, arc and polyline ends this one.
    return std::fabs(ax - bx) < t && std::fabs(ay - by) < t;
}

} // namespace

int dwgReadGeometryFile(const geomTree& tree)
{
    if (NDwgGeomStart() != 1 || NDwgProfsStart(0) != 1) return 0;
    // The second argument is the profile kind handed to NDwgClosedProfStart: 1 for boundaries, 0
    // for holes, 2 for punches. Each later step runs only while the result is still 1.
    int result = replayGroups(tree.boundaryGroups, 1);
    if (result == 1) result = replayGroups(tree.holeGroups, 0);
    if (result == 1) result = replayGroups(tree.punchGroups, 2);
    for (const geomTreeGroup& g : tree.typedGroups) {
        if (result != 1) break;
        if (g.type < 0 || g.type > 5) return 0;
        // Type 0 shares kind 1 with the boundaries; types 1 to 5 become kinds 11 to 15, so type 3
        // opens its profiles with 13.
        result = replayProfiles(g.profiles, g.type == 0 ? 1 : 10 + g.type);
    }
    if (result != 1) return result;
    // The profiles block has to end before the lead blocks begin, since leads are opened by their
    // own start calls.
    if ((result = NDwgProfsEnd()) != 1) return result;
    for (const geomTreeLeadGroup& g : tree.leadGroups) {
        if ((result = replayLeads(g.leadIns)) != 1) return result;
        if ((result = replayLeads(g.leadOuts)) != 1) return result;
    }
    return NDwgGeomEnd();
}

int dwgFeedBulgeSegment(const dxfVertex& p1, const dxfVertex& p2, double bulge, int reversed)
{
    // A straight segment is handled first because a zero angle would make the tangent below zero
    // and the division by it meaningless.
    if (bulge == 0.0) return reversed ? NDwgAddLine(p2.x, p2.y, p1.x, p1.y) : NDwgAddLine(p1.x, p1.y, p2.x, p2.y);
    const double angle = 4.0 * std::atan(bulge); // signed: positive turns counter-clockwise
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    const double chord = std::hypot(dx, dy);
    // Coinciding ends give no chord direction, and the chord length is a divisor below.
    if (chord == 0.0) return 0;
    // From the chord's midpoint along its left normal; a turn beyond half puts the centre right.
    const double along = (chord / 2.0) / std::tan(angle / 2.0);
    // With p1 (0,0), p2 (2,0) and bulge tan(22.5°), about 0.414, the angle is 90 degrees, along is
    // 1 and the centre is (1,1). With bulge 1 the angle is a half turn, along is practically 0 and
    // the centre is the chord's midpoint.
    const double cx = (p1.x + p2.x) / 2.0 - dy / chord * along;
    const double cy = (p1.y + p2.y) / 2.0 + dx / chord * along;
    // Reversing keeps the centre, starts at p2 and negates the sweep, so the same curve is drawn
    // the other way.
    return reversed ? NDwgAddArc(cx, cy, p2.x, p2.y, -angle) : NDwgAddArc(cx, cy, p1.x, p1.y, angle);
}

int dwgFeedDxfPolyline(const dxfLoopEntity& polyline, int reversed)
{
    // Worked on as a copy, because closing the outline appends a vertex. Four vertices of a closed
    // polyline become five and give four segments.
    std::vector<dxfVertex> v = polyline.vertices;
    if (polyline.closed && v.size() > 1) v.push_back(v.front()); // the closing segment takes the last bulge
    int result = 1;
    const int n = static_cast<int>(v.size());
    if (!reversed) {
        for (int i = 0; i + 1 < n && result == 1; ++i) result = dwgFeedBulgeSegment(v[i], v[i + 1], v[i].bulge, 0);
    } else {
        // Segments run from last to first, yet each still takes the bulge of its own first vertex
        // v[i]; the reversed flag turns each segment round.
        for (int i = n - 2; i >= 0 && result == 1; --i) result = dwgFeedBulgeSegment(v[i], v[i + 1], v[i].bulge, 1);
    }
    return result;
}

int dwgFeedDxfLoop(const std::vector<dxfLoopEntity>& loop, int chained)
{
    const double t = loopTolerance();
    double endX = 0.0, endY = 0.0;
    bool first = true;
    int result = 1;
    for (const dxfLoopEntity& e : loop) {
        const double* v = e.v;
        if (e.type == 0) {
            // Without chaining an entity goes out in its stored direction. With chaining, endX and
            // endY hold where the last line or arc stopped, and the first one sets the direction.
            if (!chained) {
                result = NDwgAddLine(v[0], v[1], v[2], v[3]);
            } else if (first || within(v[0], v[1], endX, endY, t)) {
                result = NDwgAddLine(v[0], v[1], v[2], v[3]);
                endX = v[2];
                endY = v[3];
            } else if (within(v[2], v[3], endX, endY, t)) {
                result = NDwgAddLine(v[2], v[3], v[0], v[1]);
                endX = v[0];
                endY = v[1];
            } else {
                return 0;
            }
            first = false;
        } else if (e.type == 1) {
            result = NDwgAddCircle(v[0], v[1], v[2]);
        } else if (e.type == 2) {
            // An arc whose included angle is 360 degrees to within 1e-4 is sent as a circle and
            // leaves the chain's end where it was.
            if (std::fabs(v[5] - 360.0) <= 1e-4) {
                result = NDwgAddCircle(v[0], v[1], v[2]);
                continue;
            }
            // Both end points are worked out from degrees: centre (0,0), radius 10 and angles 0
            // and 90 give a start of (10,0) and an end of (0,10).
            const double sx = v[0] + v[2] * std::cos(v[3] * pi / 180.0);
            const double sy = v[1] + v[2] * std::sin(v[3] * pi / 180.0);
            const double ex = v[0] + v[2] * std::cos(v[4] * pi / 180.0);
            const double ey = v[1] + v[2] * std::sin(v[4] * pi / 180.0);
            const double sweep = v[5] * pi / 180.0;
            if (!chained) {
                result = NDwgAddArc(v[0], v[1], sx, sy, sweep);
            } else if (first || strictlyWithin(sx, sy, endX, endY, t)) {
                result = NDwgAddArc(v[0], v[1], sx, sy, sweep);
                endX = ex;
                endY = ey;
                first = false;
            } else if (strictlyWithin(ex, ey, endX, endY, t)) {
                // The arc is entered at its end point, so the sweep changes sign and the chain
                // moves on to the arc's start.
                result = NDwgAddArc(v[0], v[1], ex, ey, -sweep);
                endX = sx;
                endY = sy;
            } else {
                return 0;
            }
        } else if (e.type == 3 || e.type == 4) {
            int reversed = 0;
            // Only the end vertices decide the direction: when the last one meets the chain's end,
            // the polyline is fed backwards and the chain moves on to its first vertex.
            if (chained && !first && !e.vertices.empty()) {
                const dxfVertex& a = e.vertices.front();
                const dxfVertex& b = e.vertices.back();
                if (strictlyWithin(a.x, a.y, endX, endY, t)) {
                    endX = b.x;
                    endY = b.y;
                } else if (strictlyWithin(b.x, b.y, endX, endY, t)) {
                    reversed = 1;
                    endX = a.x;
                    endY = a.y;
                }
            }
            result = dwgFeedDxfPolyline(e, reversed);
            first = false;
        }
    }
    return result;
}

int dwgFeedDxfOuterLoops(const std::vector<dxfLoopEntity>& first, const std::vector<dxfLoopEntity>* second,
                         int partProfileType)
{
    int result = NDwgPrimsStart();
    if (result != 1) return result;
    // Part profile types 1 and 2 are passed on as they are; any other value, 3 for instance,
    // becomes 0.
    NDwgSetIfIntersecting(partProfileType == 1 ? 1 : partProfileType == 2 ? 2 : 0);
    auto feed = [](const std::vector<dxfLoopEntity>& loops) {
        // Fed unchained, so the entities of an outline keep their stored directions.
        int r = dwgFeedDxfLoop(loops, 0);
        // A lone open polyline is closed by a line back to its first vertex.
        if (loops.size() == 1 && (loops[0].type == 3 || loops[0].type == 4) && !loops[0].closed &&
            loops[0].vertices.size() > 1) {
            const dxfVertex& a = loops[0].vertices.back();
            const dxfVertex& b = loops[0].vertices.front();
            r = NDwgAddLine(a.x, a.y, b.x, b.y);
        }
        return r;
    };
    feed(first);
    if (second) feed(*second);
    return NDwgPrimsEnd();
}

} // namespace zorafit
