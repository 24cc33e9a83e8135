#pragma once

// Geometry read from files replayed through the drawing geometry calls, in the order a caller
// would use them: the tree of a profile-text file, and the loops of a DXF drawing.

#include <vector>

namespace zorafit {

// ---- The tree the profile-text reader builds.
struct geomTreeEntity {
    int type = 0;                       // 0 line, 1 arc, 2 circle
    double v[4] = {0.0, 0.0, 0.0, 0.0}; // line x1 y1 x2 y2; arc cx cy sx sy; circle cx cy r
    double sweep = 0.0;                 // arcs, radians
};
struct geomTreeProfile {
    double cutterDiameter = -1.0; // -1.0: none
    std::vector<geomTreeEntity> entities;
};
struct geomTreeGroup {
    int type = 0; // typed groups: 0 to 5
    std::vector<geomTreeProfile> profiles;
};
struct geomTreeLead {
    int angleFlag = 0; // 1: the lead belongs to the orientation in angle
    double cutterDiameter = -1.0;
    double angle = 0.0;
    std::vector<geomTreeEntity> entities;
};
struct geomTreeLeadGroup {
    std::vector<geomTreeLead> leadIns;
    std::vector<geomTreeLead> leadOuts;
};
struct geomTree {
    std::vector<geomTreeGroup> boundaryGroups;
    std::vector<geomTreeGroup> holeGroups;
    std::vector<geomTreeGroup> punchGroups;
    std::vector<geomTreeLeadGroup> leadGroups;
    std::vector<geomTreeGroup> typedGroups;
};

// Replays the tree: boundaries, holes, punches and typed profiles in one profiles block, then
// one lead block per lead. The first call that does not answer 1 ends it with that answer.
int dwgReadGeometryFile(const geomTree& tree);

// ---- DXF loop entities as the DXF loop reader hands them over.
struct dxfVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;
};
struct dxfLoopEntity {
    int type = 0; // 0 line, 1 circle, 2 arc, 3 lightweight polyline, 4 polyline
    // line x1 y1 x2 y2; circle cx cy r; arc cx cy r, start and end angle, included angle (degrees)
    double v[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    std::vector<dxfVertex> vertices;
    int closed = 0;
};

// One loop through the entity calls; with chaining each entity is turned to follow the last.
int dwgFeedDxfLoop(const std::vector<dxfLoopEntity>& loop, int chained);
// One bulge segment (DXF convention: included angle 4 atan |b|, counter-clockwise for b > 0).
int dwgFeedBulgeSegment(const dxfVertex& p1, const dxfVertex& p2, double bulge, int reversed);
int dwgFeedDxfPolyline(const dxfLoopEntity& polyline, int reversed);
// The outline loops (category 0, and 1 when it is not kept apart) as one primitives block.
int dwgFeedDxfOuterLoops(const std::vector<dxfLoopEntity>& first, const std::vector<dxfLoopEntity>* second,
                         int partProfileType);

} // namespace zorafit
