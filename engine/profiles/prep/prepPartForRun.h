#pragma once

// The run's entry for preparing one part of an order: progress for the part, then the
// preparation its cluster kind asks for. The preparations themselves belong to the pair, grid and
// cluster preparation and the map cache, which register them here.

#include <string>

namespace zorafit {

struct prepRunPart {
    std::string name;
    int clusterKind = 0;
    int gridCount1 = 0;
    int gridCount2 = 0;
};

class prepPartPreparers {
public:
    virtual ~prepPartPreparers() = default;
    // Pair clusters and the pair-like kinds.
    virtual int preparePart(prepRunPart& part, double angleStep, int flag) = 0;
    // User clusters, through the map cache.
    virtual int loadOrBuildPartMaps(prepRunPart& part, double angleStep) = 0;
    // A grid of one member.
    virtual int prepareGridCluster(prepRunPart& part, double angleStep) = 0;
};

// Reports the text with progress state 0; false when the answer asks to stop, which sets the
// engine's stop flag. Without a progress callback the run goes on.
bool cmapProgressGoesOn(const std::string& text);

// 1 when a stop was asked for (nothing prepared), else the preparation's result; kinds without a
// preparation give the progress answer.
int prepPreparePartForRun(prepRunPart& part, double angleStep, prepPartPreparers& preparers, int flag);

} // namespace zorafit
