#include "engine/profiles/drawing/dwgInputState.h"

namespace zorafit {

dwgInputState& dwgInput(nestEngine& engine)
{
    if (!engine.drawingInput) engine.drawingInput = std::make_shared<dwgInputState>();
    return *static_cast<dwgInputState*>(engine.drawingInput.get());
}

dwgInputState& dwgInput() { return dwgInput(nestCurrentEngine()); }

} // namespace zorafit
