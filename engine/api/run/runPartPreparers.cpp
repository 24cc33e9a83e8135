/*
 * Adapts the run's per-part preparation calls to the engine: each override ignores its arguments
 * and works on the part bound at construction, with analysis services made afresh for that call.
 */
#include "engine/api/run/runPartPreparers.h"

#include "engine/profiles/pair/pairClusterSteps.h"
#include "engine/profiles/pair/prepPreparePart.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

int runPartPreparers::preparePart(prepRunPart&, double, int)
{
    cmapEngineAnalysisServices services(&part_);
    return prepPreparePart(part_, params_, services, geometry_, false);
}

int runPartPreparers::loadOrBuildPartMaps(prepRunPart&, double)
{
    cmapEngineAnalysisServices services(&part_);
    cmapAnalysisPart analysed = cmapAnalysisPartOf(part_);
    if (cmapAnalysePart(analysed, params_, services, geometry_) == 0) return 0;
    // Storing comes after the failure return, so a failed analysis is not written to the record
    // here, nor is the part marked prepared.
    cmapStoreAnalysis(analysed, part_);
    part_.prepared = 1;
    return 1;
}

int runPartPreparers::prepareGridCluster(prepRunPart&, double)
{
    cmapEngineAnalysisServices services(&part_);
    pairClusterSteps steps(params_.prep);
    return prepPrepareGridCluster(part_, parts_, params_, services, geometry_, steps);
}

bool runPreparedAsCluster(const partToBeNested& part)
{
    // Must precede the kind test, which dereferences the cluster; a part flagged as a cluster but
    // holding none gives false.
    if (part.clusterFlag != 1 || !part.cluster) return false;
    return clusterIsAutomaticKind(part.cluster->kind) || part.cluster->kind == clusterKindMatrix;
}

} // namespace zorafit
