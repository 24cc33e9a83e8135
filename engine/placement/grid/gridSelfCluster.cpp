/*
 * Turns a part into a cluster whose single element is its own drawing, and lays circular parts out
 * in rows. The default cluster has to exist before a layout is chosen, since the later steps fill
 * in its element. A circle found in both the drawn and the grown outline passes its centre, radius
 * and growth to the pattern, which replaces the default placements, has the cell maps built and
 * only then converts the part's quantities.
 */
#include "engine/placement/grid/gridSelfCluster.h"

#include <cmath>
#include <memory>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/profiles/parts/gridClusterQuantities.h"

namespace zorafit {

namespace {

// The profile of the largest area, or null in an empty drawing.
const nestPartProfile* largestProfile(const nestDrawing& drawing)
{
    const nestPartProfile* best = nullptr;
    // Starting below zero lets a profile of zero area still be chosen; on equal areas the earlier
    // one stays.
    double bestArea = -1.0;
    for (int p = 0; p < drawing.count; ++p) {
        const nestPartProfile* profile = drawing.at(p);
        if (!profile || !profile->entities) continue;
        const double area = std::fabs(geomProfileArea(*profile->entities, 0));
        if (area > bestArea) {
            bestArea = area;
            best = profile;
        }
    }
    return best;
}

bool holdsLeads(const nestDrawing& drawing)
{
    for (int p = 0; p < drawing.count; ++p)
        if (const nestPartProfile* profile = drawing.at(p); profile && profile->kind == profileLeads) return true;
    return false;
}

const profileEntity* onlyCircle(const nestDrawing& drawing)
{
    const nestPartProfile* profile = largestProfile(drawing);
    // Only the largest profile is tested, so a disc with holes still counts as a circle, while an
    // outline of two arcs does not. The entities pointer needs no check because largestProfile
    // skips profiles without one.
    if (!profile || profile->entities->count != 1) return nullptr;
    const profileEntity* e = profile->entities->at(0);
    return e && e->kind == entityCircle ? e : nullptr;
}

} // namespace

void gridMakeSelfCluster(partToBeNested& part, std::string_view name)
{
    part.clusterFlag = 1;
    // Any earlier cluster is destroyed here, so references into it must not be kept across this
    // call.
    part.cluster = std::make_unique<partClusterInfo>();
    partClusterInfo& cluster = *part.cluster;
    nestSetText(cluster.name, part.nameView());
    cluster.kind = clusterKindUser;
    cluster.cutoffUtil = -1.0;
    cluster.gridColumns = -1;
    cluster.gridRows = -1;
    cluster.memberCount = 1;
    clusterElement* element = cluster.members.at(0);
    // The element carries the drawing's name, which for a mirrored part can be its parent's, while
    // the cluster keeps the part's own.
    nestSetText(element->name, name);
    element->positions.assign(2, clusterElementPosn{});
}

bool dwgIsCirclePair(const nestDrawing& drawing, const nestDrawing& offsetDrawing, gridCircle& out)
{
    if (holdsLeads(drawing) || holdsLeads(offsetDrawing)) return false;
    const profileEntity* drawn = onlyCircle(drawing);
    const profileEntity* grown = onlyCircle(offsetDrawing);
    if (!drawn || !grown) return false;
    out.centre = grown->centre();
    out.radius = grown->radius();
    out.offset = std::fabs(grown->radius() - drawn->radius());
    return true;
}

void gridQuantitiesAsClusters(partToBeNested& part)
{
    // Needs the final placements in the element, and overwrites the part's counts, so a second
    // call would convert numbers already in clusters.
    const clusterElement* element = part.cluster ? part.cluster->members.find(0) : nullptr;
    const int copies = element ? element->copies() : 1;
    const gridClusterCounts counts = gridClusterQuantities(part.nameView(), part.minQuantity, part.maxQuantity, copies);
    part.minQuantity = counts.minimum;
    part.maxQuantity = counts.maximum;
}

int gridCirclePattern(partToBeNested& part, const cmapAnalysisParams& params, int gridType, const nestDrawing& drawing,
                      const nestDrawing& offsetDrawing, const gridCircle& circle, cmapPrepGeometry& geometry,
                      prepPairSteps& steps)
{
    if (!part.cluster) gridMakeSelfCluster(part, part.nameView());
    const double r = circle.radius, s = params.prep.resolution, b = circle.offset;
    const bool staggered = gridType == 1;
    // The second circle of a staggered cluster sits half a step along and one row of the
    // hexagonal lattice up. The cluster's steps are measured on its map like any pair block's:
    // steps of exactly the circles' pitch would let neighbouring maps share a cell, and the grid
    // fit would drop every other copy.
    const int m1 = staggered ? static_cast<int>(std::ceil(r / s)) : 0;
    // Rounding up keeps the circles apart: radius 10 at resolution 0.5 gives 20 and 35 cells,
    // centres about 20.16 apart where 20 is needed.
    const int m2 = staggered ? static_cast<int>(std::ceil(r * std::sqrt(3.0) / s)) : 0;
    clusterElement* element = part.cluster->members.at(0);
    clusterElementPosn first;
    first.marginX = first.marginY = b;
    // Moves the drawn circle's lower left box corner to the origin: centre x 30, radius 10 and
    // offset 0.5 give -20.5.
    first.translateX = -(circle.centre.x - (r - b));
    first.translateY = -(circle.centre.y - (r - b));
    // Both staggered placements start out equal; the shift between them goes to the map builder as
    // m2 and m1.
    element->positions.assign(staggered ? 2 : 1, first);
    prepBuildPartCellMaps(part, params, drawing, offsetDrawing, m2, m1, 0, 0, 1, geometry, steps);
    gridQuantitiesAsClusters(part);
    return part.prepared;
}

} // namespace zorafit
