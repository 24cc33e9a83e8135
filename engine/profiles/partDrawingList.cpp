/*
 * Keeps one list per engine of the drawings in use by name, with a count of how often each was
 * added. Adding creates the list on first need, then raises the count of a known name or appends a
 * new entry. Lookups compare names exactly and treat a missing list as an empty one.
 */
#include "engine/profiles/partDrawingList.h"

#include "engine/profiles/nestOrderLists.h"
#include "engine/profiles/partType.h"

namespace zorafit {

// An existing list is destroyed with its entries, so pointers taken from it earlier must not be
// used afterwards.
void dwgPartDrawingListCreate(nestEngine& engine)
{
    nestListsOf(engine).drawings = std::make_unique<partDrawingList>(10, engine.order.totalPartListSize, nestPartListError);
}

int dwgPartDrawingListAdd(nestEngine& engine, std::string_view name)
{
    nestOrderLists& lists = nestListsOf(engine);
    if (!lists.drawings) dwgPartDrawingListCreate(engine);
    int at = dwgPartDrawingIndex(engine, name);
    if (at >= 0) {
        ++lists.drawings->at(at)->useCount;
        return 1;
    }
    partDrawing drawing;
    nestSetText(drawing.name, name);
    drawing.useCount = 1;
    return lists.drawings->append(drawing) ? 1 : 0;
}

int dwgPartDrawingIndex(nestEngine& engine, std::string_view name)
{
    partDrawingList* list = nullptr;
    if (!nestGetPartDrawingList(engine, &list)) return -1;
    for (int i = 0; i < list->count; ++i)
        if (list->at(i)->nameView() == name) return i;
    return -1;
}

int dwgPartDrawingListIsSingle(nestEngine& engine)
{
    partDrawingList* list = nullptr;
    return nestGetPartDrawingList(engine, &list) && list->count == 1 ? 1 : 0;
}

void dwgFreePartDrawingList(nestEngine& engine)
{
    if (engine.order.lists) engine.order.lists->drawings.reset();
}

int nestGetPartDrawingList(nestEngine& engine, partDrawingList** out)
{
    // Null goes to out when there is no list, so a caller may test either that or the result.
    partDrawingList* list = engine.order.lists ? engine.order.lists->drawings.get() : nullptr;
    if (out) *out = list;
    return list ? 1 : 0;
}

} // namespace zorafit
