#include "engine/profiles/pair/prepPreparePart.h"

#include <cmath>

#include "engine/profiles/pair/prepOverlapPair.h"
#include "engine/profiles/pair/prepPairSearch.h"

namespace zorafit {

namespace {

// One copy's map at its angle; its margins and base position go to placement index.
bool copyMap(partToBeNested& part, const cmapPrepParams& run, int index, double angle, const nestDrawing& drawing,
             const nestDrawing& offset, cmapPrepGeometry& geometry, angularCmap& record)
{
    return prepTurnedCopyMap(part, run, index, angle, drawing, offset, geometry, record) != 0 && record.cmap;
}

// The kind's search on the two maps: the kind built, or 0 without a pair.
int searchPair(int kind, const partClusterInfo& cluster, const cmapAnalysisParams& params, const cellMap& first,
               const cellMap& second, double pairArea, bool sameOrientation, prepPairPlacement& placement)
{
    const prepPairOrders none;
    const double cutOff = cluster.cutoffUtil > 0.0 ? cluster.cutoffUtil : 0.0;
    if (kind == 7) {
        prepOverlapPairValues values;
        values.pairArea = pairArea;
        values.cutOff = cutOff;
        values.searchShifts = true;
        values.sameOrientation = sameOrientation;
        return prepOverlapPair(first, second, values, none, placement) ? 7 : 0;
    }
    prepPairSearchValues values;
    values.cellSize = params.prep.resolution;
    values.pairArea = pairArea;
    values.cutOff = cutOff;
    values.sameOrientation = sameOrientation;
    int pitch = 0;
    int built = prepPairSearch(kind, first, second, values, none, placement, &pitch);
    (void)pitch;
    return built;
}

} // namespace

int prepPreparePart(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry, bool sameOrientation)
{
    clusterElement* element = prepOnlyElement(part);
    if (!element) return 0;
    partClusterInfo& cluster = *part.cluster;
    const std::string member(element->nameView());
    const cmapPrepParams& run = params.prep;
    const double c = run.resolution;

    nestDrawing drawing(100, 15000), offset(100, 15000);
    if (!prepMemberOutlines(part, member, run, services, geometry, drawing, offset)) return 0;
    const double pairArea = 2.0 * services.netArea(offset);

    int kind = cluster.kind == 11 ? 7 : cluster.kind;
    if (sameOrientation) kind = 3;
    if (kind != 1 && kind != 2 && kind != 3 && kind != 7 && kind != 12) return 0;
    const double second = sameOrientation || std::fabs(part.stepAngle - 360.0) <= 1e-6 ? 0.0 : 180.0;

    angularCmap maps[2];
    if (!copyMap(part, run, 0, 0.0, drawing, offset, geometry, maps[0])) return 0;
    if (sameOrientation) {
        angularCmapCopy(maps[0], maps[1]);
        element = cluster.members.at(0);
        element->positions.resize(2);
        element->positions[1] = element->positions[0];
    } else if (!copyMap(part, run, 1, second, drawing, offset, geometry, maps[1])) {
        return 0;
    }

    prepPairPlacement placement;
    int built = searchPair(kind, cluster, params, *maps[0].cmap, *maps[1].cmap, pairArea, sameOrientation, placement);
    if (built == 0) return 0;
    cluster.kind = built;

    // Each copy from its base position, the searched one moved by the shift, then raised by its
    // margins so that the offset outlines start at the pair's origin.
    element = cluster.members.at(0);
    for (int i = 0; i < 2; ++i) {
        clusterElementPosn& at = element->positions[static_cast<std::size_t>(i)];
        at.x = at.translateX + at.marginX;
        at.y = at.translateY + at.marginY;
        if (i == placement.moved) {
            at.x += placement.columnShift * c;
            at.y += placement.rowShift * c;
        }
    }
    part.prepared = prepPreparePairCluster(part, params, services, geometry);
    return part.prepared;
}

} // namespace zorafit
