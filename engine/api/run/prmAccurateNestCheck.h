#pragma once

// Accurate nesting works only with plain part placement: before a run the check switches it off,
// naming the first option that stands in its way, or else switches exact distance on.

#include "engine/base/nestParameters.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

void prmCheckAccurateNestOptions(nestParameters parameters, const nestPartList* parts);

} // namespace zorafit
