/*
 * Keeps one shared pointer to the selected engine, where null means the default engine, built on
 * first use. Scopes save and restore it, so nested ones must end in reverse order.
 */
#include "engine/base/nestEngine.h"

#include <atomic>

namespace zorafit {

namespace {
nestEngine* current = nullptr;
}

std::size_t nestEngine::nextLayerId()
{
    static std::atomic<std::size_t> next{0};
    return next++;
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
