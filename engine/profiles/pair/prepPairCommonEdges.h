#pragma once

// The common edges between copies of one part laid out together: straight lines of the copies'
// own outlines (lead profiles left out) that lie one cutting gap apart, parallel and facing each
// other over at least the minimum common-edge length, so that one cut serves both copies. A pair
// kept together keeps them in its cluster record, and every placed copy of the cluster puts them
// on the sheet.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/parts/commonEdgeRec.h"
#include "engine/profiles/parts/partClusterInfo.h"

namespace zorafit {

// Appends, while the list has room, one record of the kind for every line of moving lying the gap
// (within 1e-6) from a parallel line of fixed and facing it over at least minimumLength: both
// lines as they lie, with the two ids. The number of records appended.
int prepCommonEdgesBetween(const nestDrawing& fixed, const nestDrawing& moving, double gap, double minimumLength,
                           int kind, int fixedId, int movingId, commonEdgeRecList& edges);

// The common edges between the two copies of element 0 at its placements (the member's drawing
// turned by each placement's angle and moved to its position), in the pair's own frame: the second
// copy moving (element number 1), the first fixed (0), kind 1. The list is cleared first; without
// two placements it stays empty.
void prepPairCommonEdges(const nestDrawing& member, const clusterElement& element, double gap, double minimumLength,
                         commonEdgeRecList& edges);

} // namespace zorafit
