/*
 * Resets an optimizer block by assigning a new one, so the defaults come from the member
 * initialisers.
 */
#include "engine/profiles/parts/optimizerParamBlock.h"

namespace zorafit {

void optimizerParamBlockInit(optimizerParamBlock& block) { block = optimizerParamBlock{}; }

} // namespace zorafit
