#pragma once

// Before the first sheet of an order: every part of the list gets its cell maps, grid-fit parts
// of more than one copy are laid out for the grid fit, and the order file records the number of
// parts.

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// Part-in-part nesting on, with copies settled on exact outlines (exact distance or part-distance
// type 1): the parts' hole maps and their border maps are written, and the exact store reads the
// border map of each copy's angle. Elsewhere the sheet map's free holes take parts in, and no
// step reads the hole maps.
bool runUsesPartHoleMaps(const nestParameters& params);

// The analysis values of the run's parameters.
struct cmapAnalysisParams;
cmapAnalysisParams runAnalysisParams(const nestEngine& engine, const nestParameters& params);

// Prepares the parts: 0 after message 652 for every part when no part has a quantity; else 1,
// also when a stop was asked for during the per-part loop (which then ends at once). Plain parts
// and user clusters take their maps from the map cache; a part whose maps cannot be built is
// reported (506) and stays in the list, placing nothing. Grids of one member and the pair kinds
// go through the per-part entry, which reports each with its progress text. A grid-fit part that
// may be nested more than once becomes a cluster of itself (single copies, a circle pattern or
// pairs; 506 when its maps cannot be built); one of a single copy is nested as fit type 2. Part
// distance type 1 falls back to 0 in params when no cutter diameter is set and no part drawing's
// profile has an own offset other than half the clearance.
int prepOrderParts(nestEngine& engine, nestPartList& parts, nestParameters& params);

} // namespace zorafit
