#pragma once

// Small operations the pair, grid and cluster preparations share: merging one drawing into
// another with the copies kept apart by their group numbers (a profile's instance number),
// tagging profiles with their cluster element, and the map record of one copy of a pair.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// Together more profiles than this do not fit a drawing.
inline constexpr int prepMergeLimit = 14999;

// Appends copies of the source's profiles (sharing nothing) after raising their group numbers
// past the target's; 0 with message 1107 and the target unchanged when they would not fit.
int prepMergeDrawings(nestDrawing& target, const nestDrawing& source);
// Adds the last group number of first plus one (0 when first is empty) to every group of second.
void profileListShiftGroups(const nestDrawing& first, nestDrawing& second);
void profileListClearGroups(nestDrawing& drawing);
// Every profile belongs to the cluster element of the value.
void profileListSetTag(nestDrawing& drawing, int value);

// The map record of one copy of a pair at its angle: the offset drawing rasterised, the margins
// (drawing box minimum minus offset box minimum), the translation (minus the drawing box
// minimum) and the reference point; the same margins, translation and angle become placement
// index of the part's cluster element 0, at position (0, 0). 1, or 0 when no map can be made.
int prepBuildCopyMapRecord(partToBeNested& part, const cmapPrepParams& params, int index, double angle,
                           double referenceX, double referenceY, const nestDrawing& drawing,
                           const nestDrawing& offsetDrawing, angularCmap& record, angularCmap* border = nullptr);
// Releases the maps of a copy's record (and its border record's with exact distance).
void prepFreeCopyMaps(angularCmap& record, angularCmap* border, const cmapPrepParams& params);

} // namespace zorafit
