#pragma once

// A part nested as a grid of clusters counts clusters, not copies: its quantities divided by the
// copies one cluster holds.

#include <string_view>

#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

struct gridClusterCounts {
    int minimum = 0;
    int maximum = 0;
    int copiesShort = 0; // copies of the minimum the whole clusters leave out
};

// The minimum and maximum copies as clusters of the given copies. A minimum that is no whole
// number of clusters is rounded up where the maximum has room for the extra copies; otherwise the
// copies left short are reported (warning 653, naming the part). Both counts stay within 32767;
// the copies of a minimum beyond that many clusters are short as well.
gridClusterCounts gridClusterQuantities(std::string_view part, int minimum, int maximum, int copiesPerCluster);

// The copies one cluster holds of a grid-fit part nested as a cluster of itself (its cluster's
// element is the part), else 0: its counts are clusters, and what it nested is that many times
// its count in copies.
int gridSelfClusterCopies(const partToBeNested& part);

} // namespace zorafit
