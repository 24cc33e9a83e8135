/*
 * Keeps one entry per distinct drawing name, with a count of its uses, and a disk cache of those
 * drawings for the run. Adding makes the list if needed and looks the name up before appending.
 * Caching names each entry's file from its index and then marks the cache ready. Removal reads
 * those base names, so it deletes the files before it releases the list and clears the mark.
 */
#include "engine/profiles/parts/partDrawingList.h"

#include <string>

#include "engine/base/nestError.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/parts/partType.h"
#include "engine/profiles/parts/runCleanup.h"

namespace zorafit {

void dwgPartDrawingListCreate(nestEngine& engine)
{
    nestListsOf(engine).drawings =
        std::make_unique<partDrawingList>(10, engine.order.totalPartListSize, nestPartListError);
}

int dwgPartDrawingListAdd(nestEngine& engine, std::string_view name)
{
    nestOrderLists& lists = nestListsOf(engine);
    if (!lists.drawings) dwgPartDrawingListCreate(engine);
    int at = dwgPartDrawingIndex(engine, name);
    // Two parts cut from one drawing share an entry: the first add appends it with useCount 1, the
    // second raises that to 2.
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
    // Looks without creating: an order that has no lists yet yields null, which the loops here
    // treat like an empty list.
    partDrawingList* list = engine.order.lists ? engine.order.lists->drawings.get() : nullptr;
    if (out) *out = list;
    return list ? 1 : 0;
}

int dwgCachePartDrawings(nestEngine& engine)
{
    partDrawingList* list = nullptr;
    if (nestGetPartDrawingList(engine, &list)) {
        for (int i = 0; i < list->count; ++i) {
            partDrawing& drawing = *list->at(i);
            // Set before the fetch, so a drawing that is then skipped still has its base name;
            // index 3 gives pdwg3.
            nestSetText(drawing.cacheBaseName, "pdwg" + std::to_string(i));
            engine.dwgOwnerKind = nestOwnerPart;
            engine.currentPartName = std::string(drawing.nameView());
            std::string name = engine.currentPartName;
            std::unique_ptr<nestDrawing> fetched;
            if (!dwgFetchDrawing(name, dwgFetchPart, fetched)) continue;
            if (!dwgCachePartDrawing(i, *fetched))
                nestReportMessage(nestMsgPartResultsWrite, nestSeverity::error, nestOutput::shown,
                                  engine.currentPartName);
        }
    }
    // Reached even when there is no list or some drawings were skipped.
    dwgSetDrawingCacheReady(1);
    return 1;
}

int dwgRemovePartDrawings(nestEngine& engine)
{
    partDrawingList* list = nullptr;
    // An entry whose base name is still empty was never reached by the caching, so it has no work
    // files to delete.
    if (nestGetPartDrawingList(engine, &list))
        for (int i = 0; i < list->count; ++i)
            if (list->at(i)->cacheBaseName[0] != '\0')
                nestDeleteWorkFiles(engine, nestWorkPath(engine, list->at(i)->cacheBaseName.data()));
    dwgFreePartDrawingList(engine);
    dwgSetDrawingCacheReady(0);
    return 1;
}

} // namespace zorafit
