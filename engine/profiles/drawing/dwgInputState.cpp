/*
 * Gives access to an engine's drawing-input record, by default the current engine's.
 */
#include "engine/profiles/drawing/dwgInputState.h"

namespace zorafit {

dwgInputState& dwgInput(nestEngine& engine) { return engine.layerState<dwgInputState>(); }

dwgInputState& dwgInput() { return dwgInput(nestCurrentEngine()); }

} // namespace zorafit
