#pragma once

// The grid fit of a run that nests with common edges: the first copy of each pattern searched
// with the part's bounding rectangles on the grid working map of the common-edge sheet, the
// pattern laid at the part's own steps in length units, so that neighbouring copies lie one
// cutting gap apart, and each copy stored through the common-edge stores with the cluster's pair
// records turned into the records between that copy and its neighbours.

#include <vector>

#include "engine/placement/grid/gridNodes.h"
#include "engine/placement/place/placePartOnSheet.h"

namespace zorafit {

// The pair records of one pattern copy from the cluster's own: kind 1 (between the copy's own
// elements) named by the copy's number and the next, kinds 3 and 5 kept when the neighbour they
// name lies in the pattern (rewritten to it), other kinds dropped.
std::vector<commonEdgeRec> gridCopyPairRecords(const std::vector<commonEdgeRec>& own, const gridNodeList& nodes,
                                               const gridNode& node, bool mirrored, double angle, int elementStep);

// Places the part's remaining copies with both sheet maps of a common-edge run; 1, or 0 when a
// map could not be made or marked or a step is zero (the copies stored so far counted). With one
// sheet map the part takes the orientation search.
int gridFitPlaceCommonEdge(placeCall& call);

} // namespace zorafit
