#pragma once

// A pair cluster made ready for placement: the two copies of its member found on their cell maps
// in the arrangement the cluster's kind asks for, their placements recorded in element 0, and
// the pair's drawing written into its cell-map work files; or, for a grid part, the pair kind
// whose block is smallest chosen.

#include <array>
#include <optional>

#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

// 1 when the pair was prepared; 0 after 629 for an empty cluster or 628 for more than one
// element, when the member's drawing or offset cannot be had, or when no pair of the kind is
// found (a member that fills its box makes no overlapping pair).
// useGivenKind 1 builds the cluster's kind: 1, 2, 3, 7, 10 and 12 (kind 12 without an interlock
// is built as kind 1, kind 11 as kind 7). useGivenKind 0 chooses: when the part is worth pairing,
// kinds 3, 7, 10 and 12 are tried and the one with the smallest pair block stays in the cluster
// with its steps, and no work files are written (0 when the part is not worth pairing); a grid
// part of kind 11 with grouping on is built as kind 7. grouping also lets a kind 10 that finds no
// pair grid prepare the part as a single element. sameOrientation turns both copies the same way
// and builds kind 3. The second copy is turned by 180 unless the part's step angle is 360.
// copyAngles, when given, turns the first and the second copy instead (a grid part's candidate
// orientations).
int prepPreparePart(partToBeNested& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry, bool sameOrientation, int useGivenKind = 1, int grouping = 0,
                    std::optional<std::array<double, 2>> copyAngles = std::nullopt);

} // namespace zorafit
