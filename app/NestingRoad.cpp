/*
 * Hands out one adapter, built on first use and then shared, that forwards nesting to the nest
 * itself.
 */
#include "app/NestingRoad.h"

#include "nest/Nest.h"

namespace tarnex::app {

namespace {

class CNestRunRoad final : public INestingRoad {
public:
    int RunNesting(CNest& nest, IInteraction& interaction) override { return nest.RunNesting(nullptr, &interaction); }
};

} // namespace

INestingRoad& NestingRunRoad()
{
    static CNestRunRoad road;
    return road;
}

} // namespace tarnex::app
