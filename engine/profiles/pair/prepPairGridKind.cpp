/*
 * Builds a pair from two angled copies when the grid search of their maps succeeds, and otherwise
 * falls back to marker steps and, if allowed, a single element. Mapping and searching work on a
 * scratch part, whose placements are carried over to the real one before the cell maps are built
 * from the grid's offsets and steps. The part must come with a cluster that has element 0.
 */
#include "engine/profiles/pair/prepPairGridKind.h"

#include "engine/base/nestParameters.h"
#include "engine/profiles/pair/cmapGridSteps.h"
#include "engine/profiles/pair/prepCopyMapCache.h"

namespace zorafit {

namespace {

// Written alike to the cluster's cell steps and its plain steps when no pair grid is found.
constexpr int noGridStep = 10000;

} // namespace

prepPairGridResult prepPairGridKind(partToBeNested& part, const cmapAnalysisParams& params, const nestDrawing& drawing,
                                    const nestDrawing& offset, double angle1, double angle2, bool writeFiles,
                                    bool grouping, cmapPrepGeometry& geometry, prepPairSteps& steps)
{
    const cmapPrepParams& run = params.prep;
    // With part-distance type 1 the copies keep no gap of their own: the outline is the drawing.
    nestDrawing bare(100, 15000);
    // The same outline serves the copy maps and the final build, so the pair is built from the
    // shape that was searched. If the bare outline cannot be made, the offset one stays in use.
    const nestDrawing* outline = &offset;
    if (run.partDistanceType == 1 && geometry.offsetPartDrawing(drawing, 0.0, 1, bare) && bare.count > 0)
        outline = &bare;

    // The search runs on a scratch copy so that the part's placements change only on success.
    partToBeNested scratch = part;
    prepCopyMapCache cache;
    const angularCmap* first = prepGetCopyMapRecord(scratch, run, 0, angle1, drawing, *outline, geometry, cache);
    const angularCmap* second = prepGetCopyMapRecord(scratch, run, 1, angle2, drawing, *outline, geometry, cache);
    cmapPairGrid grid;
    bool found = first && second && cmapFindPairGrid(*first->cmap, *second->cmap, grid) != 0;

    partClusterInfo& cluster = *part.cluster;
    if (found) {
        clusterElement& element = *cluster.members.at(0);
        const clusterElement& searched = *scratch.cluster->members.find(0);
        element.positions.resize(2);
        for (std::size_t i = 0; i < 2; ++i) element.positions[i] = searched.positions[i];
        // Set after the copy above, which overwrites the whole placement, angle included.
        element.positions[0].angle = angle1;
        element.positions[1].angle = angle2;
        prepBuildPartCellMaps(part, params, drawing, *outline, grid.rowOffset, grid.columnOffset, grid.columnPitch,
                              grid.rowStep, writeFiles ? 1 : 0, geometry, steps);
        return prepPairGridResult::pair;
    }

    // Set before the fallback, so these steps are already in place when the part is prepared as a
    // single element.
    cluster.columnStepCells = cluster.rowStepCells = noGridStep;
    cluster.columnStep = cluster.rowStep = noGridStep;
    if (grouping && nestParams().SinglePartGridParams == 0) {
        double distance = 0.0;
        int flag = 1;
        prepMemberOffset(part, run, drawing, distance, flag);
        if (partPrepareOffsetProfiles(part, drawing, part.stepAngle, distance, flag, params, geometry, steps))
            return prepPairGridResult::single;
    }
    return prepPairGridResult::none;
}

} // namespace zorafit
