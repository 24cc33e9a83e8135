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
// lines as they lie, each id the one given plus the copy its profile belongs to (member number
// less 1, 0 without one). The number of records appended.
int prepCommonEdgesBetween(const nestDrawing& fixed, const nestDrawing& moving, double gap, double minimumLength,
                           int kind, int fixedId, int movingId, commonEdgeRecList& edges);

// The common edges between the two copies of element 0 at its placements (the member's drawing
// turned by each placement's angle and moved to its position), in the pair's own frame: the second
// copy moving (element number 2; copies are numbered from 1), the first fixed (1), kind 1. Earlier records of kind 1 go
// first, the others stay; without two placements none is added.
void prepPairCommonEdges(const nestDrawing& member, const clusterElement& element, double gap, double minimumLength,
                         commonEdgeRecList& edges);

// The common edges a grid of pair blocks shares between neighbouring blocks, the lines in the
// block's frame (the pair drawing as it lies, its neighbours at their steps): kind 3 against the
// block one column step to the right, kind 5 against each block of the row one row step up that
// reaches over it. The moving line is the block's own, its id the block's copy (numbered from 1);
// the fixed line the neighbour's, its id the neighbour's copy plus k x copies for the block k
// column steps along (k = 1 for kind 3). Earlier records of kinds 3 and 5 go first; those of
// kind 1 stay.
void prepBlockCommonEdges(const nestDrawing& pairDrawing, int copies, double columnStep, double rowStep,
                          double blockWidth, double gap, double minimumLength, commonEdgeRecList& edges);

// The lines of every record of kinds 3 and 5 turned about the origin by the angle (degrees).
void prepTurnBlockEdges(commonEdgeRecList& edges, double degrees);

} // namespace zorafit
