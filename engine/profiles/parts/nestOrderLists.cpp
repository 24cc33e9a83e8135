/*
 * Makes, finds and exchanges the lists an engine owns. The first nestListsOf call creates the
 * container, registers the cleanup and connects the drawing callbacks. The plain lookups create
 * nothing and give null until a list exists, whereas nestSetPartList creates the container if need
 * be.
 */
#include "engine/profiles/parts/nestOrderLists.h"

#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/parts/dwgPartListFacts.h"
#include "engine/profiles/parts/partDrawingList.h"
#include "engine/profiles/parts/runCleanup.h"

#include <string_view>

namespace zorafit {

namespace {

// Deleter for the engine's pointer: the local unique_ptr takes ownership and frees the container,
// with the lists it owns, on return.
void releaseLists(nestOrderLists* lists) { std::unique_ptr<nestOrderLists> owned(lists); }

} // namespace

nestOrderLists& nestListsOf(nestEngine& engine)
{
    if (!engine.order.lists) {
        engine.order.lists = nestOrderListsPtr(std::make_unique<nestOrderLists>().release(), releaseLists);
        engine.order.cleanup = [](nestEngine& e) {
            nestRunCleanup(e);
            // The cached part drawings go with the lists: a later order must not read them.
            dwgRemovePartDrawings(e);
        };
        // Once per container is enough, because the callbacks look the lists up anew on each call.
        dwgConnectPartList(engine);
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

int nestPartListCapacity(const nestEngine& engine) { return engine.order.totalPartListSize; }

int nestFindPartByName(nestEngine& engine, std::string_view name, int* index, partToBeNested* record)
{
    nestPartList* list = nestPartListOf(engine);
    // No list counts as not found; the caller's record is then left untouched.
    int at = list ? list->findNoCase(name) : -1;
    if (at < 0) {
        if (index) *index = list ? list->count() : 0;
        return 0;
    }
    if (index) *index = at;
    if (record) *record = *list->at(at);
    return 1;
}

int nestGetPartList(nestEngine& engine, nestPartList** out)
{
    nestPartList* list = nestPartListOf(engine);
    if (out) *out = list;
    return list ? 1 : 0;
}

std::unique_ptr<nestPartList> nestSetPartList(nestEngine& engine, std::unique_ptr<nestPartList> list)
{
    // The old list is moved out first, since the assignment below would otherwise destroy it.
    // Pointers into it stay valid only while the caller keeps the returned list.
    std::unique_ptr<nestPartList> previous = std::move(nestListsOf(engine).parts);
    nestListsOf(engine).parts = std::move(list);
    return previous;
}

int nestPartListRemove(nestEngine& engine, std::string_view name)
{
    nestPartList* list = nestPartListOf(engine);
    return list && list->remove(name) ? 1 : 0;
}

void nestFreeSheetList(nestEngine& engine)
{
    // Tests the container directly, so that freeing does not create one.
    if (engine.order.lists) engine.order.lists->sheets.reset();
}

} // namespace zorafit
