#pragma once

// The pair preparation's answers to what the cluster maps ask beyond the maps: the steps of a
// grid of pair blocks and the angle of a single element. The common cut keeps its default (no
// move) until contour sets are built.

#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

class pairClusterSteps : public prepPairSteps {
public:
    explicit pairClusterSteps(const cmapPrepParams& params) : params_(params) {}

    // The block steps measured on the pair's offset drawing; false keeps the steps given.
    bool computePairOffsets(partToBeNested& part, const nestDrawing& cluster, const nestDrawing& offsetCluster,
                            double& columnStep, double& rowStep) override;
    // The first of a half-turn pair of list angles, or the one list angle.
    bool choosePairAngle(partToBeNested& part, double& angle) override;

private:
    const cmapPrepParams& params_;
};

} // namespace zorafit
