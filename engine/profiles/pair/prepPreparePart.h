#pragma once

// A pair cluster made ready for placement: the two copies of its member found on their cell maps
// in the arrangement the cluster's kind asks for, their placements recorded in element 0, and
// the pair's drawing written into its cell-map work files.

#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

// 1 when the pair was prepared; 0 after 629 for an empty cluster or 628 for more than one
// element, when the member's drawing or offset cannot be had, or when no pair of the kind is
// found (a member that fills its box makes no overlapping pair). Kinds 1, 2, 3, 7 and 12 (kind
// 12 without an interlock is built as kind 1, kind 11 as kind 7); sameOrientation turns both
// copies the same way and builds kind 3. The second copy is turned by 180 unless the part's step
// angle is 360.
int prepPreparePart(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry, bool sameOrientation);

} // namespace zorafit
