/*
 * Keeps the hole-map hand-over in the current engine's layer state, so each setter writes to the
 * engine current at the call; negative counts become 0.
 */
#include "engine/placement/shake/shakeHoleMaps.h"

#include <memory>

#include "engine/base/nestEngine.h"

namespace zorafit {

shakeHoleMapState& shakeHoleMaps()
{
    nestEngine& engine = nestCurrentEngine();
    return engine.layerState<shakeHoleMapState>();
}

void shakeSetHoleMaps(const angularCmap* records) { shakeHoleMaps().records = records; }

void shakeSetHoleMapCount(int count) { shakeHoleMaps().count = count > 0 ? count : 0; }

void shakeSetInHoleSearch(int flag) { shakeHoleMaps().inHoleSearch = flag == 1 ? 1 : 0; }

} // namespace zorafit
