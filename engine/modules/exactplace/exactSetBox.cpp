#include "engine/modules/exactplace/exactPlaceModule.h"

namespace zorafit {

bool exactPlaceModule::exactSetBox(const partToBeNested& part, const partPosnOnSheet& placement,
                                   const placeParams& params, nestBox& box)
{
    const contourSet* own = readPartProfile(part, placement.angle);
    if (!own) return false;
    contourSet at;
    contourSetTranslateCopy(*own, {own->box.xmin, own->box.ymin}, {placement.x, placement.y}, at);
    at.kind = contourSetPart;
    at.angle = own->angle;
    // The set is tagged as the store would tag it: with the part's common-punch kind, and as
    // cut together with its neighbours in part-distance type 1.
    at.tag = own->tag;
    if (part.commonPunch) at.tag = part.commonPunchKind;
    if (params.partDistanceType == 1) at.tag = 1;
    toFrame(at);
    box = at.box;
    return true;
}

} // namespace zorafit
