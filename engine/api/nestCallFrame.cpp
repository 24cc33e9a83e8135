/*
 * Counts the running entry calls in frameDepth and lets a requested close go ahead only when that
 * count is back at zero.
 */
#include "engine/api/nestCallFrame.h"

#include "engine/api/zorafit.h"

namespace zorafit {

namespace {

void closeNow(nestEngine& engine)
{
    // Cleared first: if NCloseZorafit runs in a frame of its own, that frame's guard would
    // otherwise find the close still pending and start it again.
    engine.closePending = false;
    nestEngineScope scope(engine);
    NCloseZorafit();
    nestErrorLogClose();
}

} // namespace

nestFrameGuard::nestFrameGuard(nestEngine& engine) : engine_(engine) { ++engine_.frameDepth; }

nestFrameGuard::~nestFrameGuard()
{
    if (--engine_.frameDepth == 0 && engine_.closePending) closeNow(engine_);
}

void nestRequestClose(nestEngine& engine)
{
    if (engine.frameDepth > 0) engine.closePending = true;
    else closeNow(engine);
}

bool nestStateAcceptsBlockStart(short state)
{
    return state != nestStateClosed && (state < nestStateCallbacks || state > nestStateOrder);
}

} // namespace zorafit
