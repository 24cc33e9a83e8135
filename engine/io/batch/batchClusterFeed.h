#pragma once

// A cluster definition read from a batch job's cluster file, fed into the open cluster: its
// elements' copies, the unified-geometry switch and, when it has any, its lead geometry.

#include "engine/io/geometry/clusterFile.h"

namespace zorafit {

// 1 when all was fed; 0 when the definition is empty or an element's drawing file is found
// neither as named nor in the job's folders; else the first failing call's answer.
int batchApplyClusterDefinition(const clusterFile& cluster);

} // namespace zorafit
