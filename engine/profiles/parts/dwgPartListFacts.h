#pragma once

// The drawing input's answers from the part list: which parts the engine draws as rectangles,
// which are its own mirrored twins, and which have a cutter diameter of their own.

#include "engine/base/nestEngine.h"

namespace zorafit {

// Lets the engine's drawing fetch ask its part list, its part-specific cutter diameters and the
// cache index of a part's drawing.
void dwgConnectPartList(nestEngine& engine);

} // namespace zorafit
