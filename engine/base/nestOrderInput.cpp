/*
 * Prepares an engine's job input when it opens and releases it when it closes. Opening restores
 * defaults and drops old lists; closing runs the registered clean-up and then frees the lists.
 */
#include "engine/base/nestOrderInput.h"

#include "engine/base/nestEngine.h"

namespace zorafit {

void nestOrderInputOpen(nestEngine& engine)
{
    // Must come first: nestSetDefaultParameters takes no engine and writes to the current one.
    nestEngineScope scope(engine);
    nestSetDefaultParameters();
    runHookTable defaults;
    runHooksDefaults(&defaults);
    runHooksInstall(defaults);
    engine.order.settings.LeatherNesting = 0;
    engine.order.unifiedGeometrySwitch = 0;
    engine.order.progressState = 15;
    engine.order.lists.reset();
}

void nestOrderInputClose(nestEngine& engine)
{
    // Runs before the lists are released, so the clean-up still finds them in the engine.
    if (engine.order.cleanup) engine.order.cleanup(engine);
    engine.order.lists.reset();
    engine.order.settings.LeatherNesting = 0;
}

} // namespace zorafit
