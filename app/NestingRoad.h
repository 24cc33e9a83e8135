#pragma once

#include "app/AutomationRoads.h"

namespace tarnex::app {

// CreateNest: the nest's own nesting run, without a layout view and with the automation
// interaction as its hidden wait dialog. It needs the nesting run and the engine linked.
INestingRoad& NestingRunRoad();

} // namespace tarnex::app
