#pragma once

// A common edge found between two copies: both lines in the moving copy's unmoved frame. The pair
// search records them, and a cluster keeps those between its own copies, so that the edges can be
// put on the sheet with every placed copy of the cluster.

#include <cstdint>
#include <vector>

namespace zorafit {

struct commonEdgeRec {
    // A cluster's records: 1 between its own copies, 3 with the block beside it in a grid of
    // blocks, 5 with the row of blocks above.
    std::int32_t kind = 1;
    // Of a cluster's records, the copies' element numbers, counted from 1 within a block and on
    // by the block's copies for each block along (negative to the left).
    std::int32_t movingId = 0;
    std::int32_t fixedId = 0;
    double movingEdge[4] = {0.0, 0.0, 0.0, 0.0}; // start x, y, end x, y
    double fixedEdge[4] = {0.0, 0.0, 0.0, 0.0};
    double extra = 0.0;

    bool operator==(const commonEdgeRec&) const = default;
};

// The common edges a search found, up to the list's capacity.
struct commonEdgeRecList {
    std::vector<commonEdgeRec> items;
    int capacity = 100;

    bool operator==(const commonEdgeRecList&) const = default;
};

} // namespace zorafit
