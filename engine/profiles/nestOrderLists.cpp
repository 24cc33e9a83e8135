/*
 * Keeps the part and sheet lists on the engine: nestListsOf creates their holder on first use,
 * while the other functions accept that there may be none.
 */
#include "engine/profiles/nestOrderLists.h"

#include "engine/profiles/runCleanup.h"

namespace zorafit {

namespace {

void releaseLists(nestOrderLists* lists) { std::unique_ptr<nestOrderLists> owned(lists); }

} // namespace

nestOrderLists& nestListsOf(nestEngine& engine)
{
    if (!engine.order.lists) {
        // The holder carries its own deleter, and the cleanup hook is set in the same step, so
        // both exist from the first use on.
        engine.order.lists = nestOrderListsPtr(std::make_unique<nestOrderLists>().release(), releaseLists);
        engine.order.cleanup = [](nestEngine& e) { nestRunCleanup(e); };
    }
    return *engine.order.lists;
}

nestPartList* nestPartListOf(nestEngine& engine)
{
    return engine.order.lists ? engine.order.lists->parts.get() : nullptr;
}

nestSheetList* nestSheetListOf(nestEngine& engine)
{
    return engine.order.lists ? engine.order.lists->sheets.get() : nullptr;
}

void nestFreeSheetList(nestEngine& engine)
{
    if (engine.order.lists) engine.order.lists->sheets.reset();
}

} // namespace zorafit
