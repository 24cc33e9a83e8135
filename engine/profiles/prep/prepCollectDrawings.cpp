/*
 * Walks the order's parts, adds the names of the drawings they need to the engine's list, and
 * caches the drawings once the list is complete. The list is created anew at the start, so the
 * steps must run in this order.
 */
#include "engine/profiles/prep/prepCollectDrawings.h"

#include "engine/profiles/parts/partDrawingList.h"

namespace zorafit {

namespace {

// A grid-fit part that may be nested as more than one single copy.
bool gridOfMany(const partToBeNested& part)
{
    // Quantities 1 to 1 mean a single copy; 1 to 4 or 3 to 3 mean more.
    return part.fitType == 3 && (part.minQuantity > 1 || part.minQuantity != part.maxQuantity);
}

} // namespace

int prepCollectDrawings(nestEngine& engine, const nestPartList& parts)
{
    dwgPartDrawingListCreate(engine);
    for (int i = 0; i < parts.count(); ++i) {
        const partToBeNested& part = *parts.at(i);
        // Tested first, so a mirrored twin names its parent even when it is also a cluster or a
        // group.
        if (part.type.mirrorOption == 1) {
            dwgPartDrawingListAdd(engine, part.parentView());
            if (gridOfMany(part)) dwgPartDrawingListAdd(engine, part.parentView());
        } else if (part.clusterFlag == 1) {
            for (int m = 0; part.cluster && m < part.cluster->memberCount; ++m)
                if (const clusterElement* element = part.cluster->members.find(m))
                    dwgPartDrawingListAdd(engine, element->nameView());
        } else if (part.groupMode == 1) {
            if (part.group)
                for (const groupMember& member : part.group->members) dwgPartDrawingListAdd(engine, member.name);
        } else {
            dwgPartDrawingListAdd(engine, part.nameView());
            if (gridOfMany(part)) dwgPartDrawingListAdd(engine, part.nameView());
        }
    }
    return dwgCachePartDrawings(engine);
}

} // namespace zorafit
