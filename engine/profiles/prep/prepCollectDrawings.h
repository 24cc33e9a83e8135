#pragma once

// Before a run: the list of the drawings the order's parts are drawn from, each fetched once and
// written to its cache file.

#include "engine/base/nestEngine.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

// A twin names its parent's drawing, a cluster or a group its members', any other part its own;
// a grid-fit part (or a grid-fit twin) whose quantities let it be more than one single copy names
// its drawing once more. Then the drawings are cached. 1.
int prepCollectDrawings(nestEngine& engine, const nestPartList& parts);

} // namespace zorafit
