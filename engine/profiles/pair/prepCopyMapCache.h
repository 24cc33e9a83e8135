#pragma once

// The copy maps of a pair searched at several angles: each turned copy is rasterised once per
// angle and kept, with the placement values it gave, until the search ends.

#include <memory>
#include <vector>

#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

class prepCopyMapCache {
public:
    struct node {
        double angle = 0.0; // within 0 .. 360
        angularCmap record;
        clusterElementPosn placement;
    };

    // The node of the angle (within 1e-4, a whole turn apart counting as the same); null when
    // there is none.
    node* find(double angle);
    node& add(double angle);
    int size() const { return static_cast<int>(nodes_.size()); }

private:
    std::vector<std::unique_ptr<node>> nodes_; // nodes keep their addresses while others are added
};

// The copy's map record at the angle, from the cache or built from the member's drawing and
// outline turned by the angle and then kept there; either way placement index of element 0
// takes the copy's margins and base position. Null when no map can be made.
const angularCmap* prepGetCopyMapRecord(partToBeNested& part, const cmapPrepParams& run, int index, double angle,
                                        const nestDrawing& drawing, const nestDrawing& offset,
                                        cmapPrepGeometry& geometry, prepCopyMapCache& cache);

} // namespace zorafit
