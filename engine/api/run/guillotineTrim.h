#pragma once

// A sheet map trimmed before nesting so that its free area can be cut by guillotine cuts: no
// free cell left or right of what the rows above still hold, no gap between free runs with free
// cells under it, and a clean first row of the main free area.

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

void guillotineTrimSheetMap(cellMap& map);

} // namespace zorafit
