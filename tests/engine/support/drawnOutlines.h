#pragma once

// Outlines of whole-run tests as lines, arcs and circles: drawn through the drawing calls of the
// part-geometry callback, and written as JSON for the shapely checks of the layouts.

#include "engine/api/zorafit.h"

#include <ostream>
#include <utility>
#include <vector>

namespace engineTest {

// 'L' x0 y0 x1 y1, 'A' centre x, y, start x, y and sweep (counter-clockwise positive), 'C' centre
// and radius.
struct primitive {
    char kind;
    double v[5];
};
using profile = std::vector<primitive>;

inline profile polygon(const std::vector<std::pair<double, double>>& points)
{
    profile p;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i];
        const auto& [x1, y1] = points[(i + 1) % points.size()];
        p.push_back({'L', {x0, y0, x1, y1, 0.0}});
    }
    return p;
}

inline void drawEntities(const profile& p)
{
    for (const primitive& e : p) {
        if (e.kind == 'L') NDwgAddLine(e.v[0], e.v[1], e.v[2], e.v[3]);
        else if (e.kind == 'A') NDwgAddArc(e.v[0], e.v[1], e.v[2], e.v[3], e.v[4]);
        else NDwgAddCircle(e.v[0], e.v[1], e.v[2]);
    }
}

// The boundary first, then its holes; a lead-in of the boundary after them when given.
inline void drawProfiles(const std::vector<profile>& profiles, const profile& leadin = {})
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        NDwgClosedProfStart(i == 0 ? 1 : 0);
        drawEntities(profiles[i]);
        NDwgClosedProfEnd();
    }
    NDwgProfsEnd();
    if (!leadin.empty()) {
        NDwgLeadinsStart(3, 0.0);
        drawEntities(leadin);
        NDwgLeadinsEnd();
    }
    NDwgGeomEnd();
}

// The profiles as a JSON list of lists of [kind, five values].
inline void writeProfiles(std::ostream& f, const std::vector<profile>& list)
{
    f << "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        f << (i ? ", [" : "[");
        for (std::size_t k = 0; k < list[i].size(); ++k) {
            const primitive& p = list[i][k];
            f << (k ? ", " : "") << "[\"" << p.kind << "\"";
            for (double v : p.v) f << ", " << v;
            f << "]";
        }
        f << "]";
    }
    f << "]";
}

} // namespace engineTest
