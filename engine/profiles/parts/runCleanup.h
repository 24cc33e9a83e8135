#pragma once

// Removes the work files a run leaves in the engine's work folder, so that closing the engine can
// remove the folder. Only files this engine made are removed.

#include <string>

#include "engine/base/nestEngine.h"

namespace zorafit {

// The work files of a stem (a path without extension in the work folder); 1.
int nestDeleteWorkFiles(nestEngine& engine, const std::string& stem);
// The work files of every listed part, the order file and the cut-sequence files; 1.
int nestRunCleanup(nestEngine& engine);

} // namespace zorafit
