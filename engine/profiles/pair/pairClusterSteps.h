#pragma once

// The pair preparation's answers to what the cluster maps ask beyond the maps: the common cut of
// two copies, the steps of a grid of pair blocks, the angle at which the pair block is smallest
// and the angle of a single element.

#include "engine/profiles/pair/prepTryPairPlacement.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

class pairClusterSteps : public prepPairSteps {
public:
    // Without the geometry the best pair angle is never searched.
    explicit pairClusterSteps(const cmapPrepParams& params, cmapPrepGeometry* geometry = nullptr)
        : params_(params), geometry_(geometry)
    {}

    // How far the second copy's outline slides onto the first's (mode 1 along x, 2 along y) to
    // meet it in common cut lines; 0 when they meet in none.
    double commonCutOverlap(partToBeNested& part, const nestDrawing& first, const nestDrawing& second,
                            int mode) override;
    // The block steps measured on the pair's offset drawing; false keeps the steps given.
    bool computePairOffsets(partToBeNested& part, const nestDrawing& cluster, const nestDrawing& offsetCluster,
                            double& columnStep, double& rowStep) override;
    // The pair drawing turned to each of the part's angles: true when a best angle that is no
    // multiple of 90 took the part over.
    bool findBestPairAngle(partToBeNested& part, const nestDrawing& pairDrawing) override;
    // The first of a half-turn pair of list angles, or the one list angle.
    bool choosePairAngle(partToBeNested& part, const nestDrawing& member, double& angle) override;

private:
    const cmapPrepParams& params_;
    cmapPrepGeometry* geometry_;
};

// The common cut of the common-cut trial: how far the second copy moves onto the first and the
// length of the cut they then share.
class pairCommonCutFinder final : public prepCommonCutFinder {
public:
    prepCommonCut find(partToBeNested& part, const nestDrawing& first, const nestDrawing& second,
                       int arrangement) override;
};

} // namespace zorafit
