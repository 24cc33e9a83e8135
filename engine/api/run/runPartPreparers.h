#pragma once

// The engine's preparations behind the run's per-part entry: the map cache for user clusters,
// the grid of one member, and the place where the pair preparation comes in.

#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/prep/cmapAnalysePart.h"
#include "engine/profiles/prep/prepPartForRun.h"

namespace zorafit {

class runPartPreparers final : public prepPartPreparers {
public:
    runPartPreparers(partToBeNested& part, const nestPartList& parts, const cmapAnalysisParams& params,
                     cmapPrepGeometry& geometry)
        : part_(part), parts_(parts), params_(params), geometry_(geometry)
    {}

    // A pair cluster: its two copies found on their cell maps and written as one part; 0 when
    // no pair is found, and the part places nothing.
    int preparePart(prepRunPart& part, double angleStep, int flag) override;
    // The part's maps from the map cache, its analysis stored in the record; 0 when the maps
    // cannot be built.
    int loadOrBuildPartMaps(prepRunPart& part, double angleStep) override;
    // The grid of the cluster's one member, with the pair block steps.
    int prepareGridCluster(prepRunPart& part, double angleStep) override;

private:
    partToBeNested& part_;
    const nestPartList& parts_;
    const cmapAnalysisParams& params_;
    cmapPrepGeometry& geometry_;
};

// The cluster kinds that the run prepares through its per-part entry rather than the map cache.
bool runPreparedAsCluster(const partToBeNested& part);

} // namespace zorafit
