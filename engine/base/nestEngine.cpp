#include "engine/base/nestEngine.h"

namespace zorafit {

namespace {
nestEngine* current = nullptr;
}

nestEngine& nestDefaultEngine()
{
    static nestEngine engine;
    return engine;
}

nestEngine& nestCurrentEngine() { return current ? *current : nestDefaultEngine(); }

nestEngineScope::nestEngineScope(nestEngine& engine) : previous_(current) { current = &engine; }

nestEngineScope::~nestEngineScope() { current = previous_; }

} // namespace zorafit
