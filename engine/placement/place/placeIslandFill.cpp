#include "engine/placement/place/placeIslandFill.h"

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/cellmap/cmapRasterise.h"

namespace zorafit {

void islandFillMap::setSheetProfiles(const nestDrawing& sheet)
{
    profiles_ = std::make_unique<nestDrawing>(100, 15000);
    for (int i = 0; i < sheet.count; ++i) {
        const nestPartProfile* profile = sheet.at(i);
        if (!profile || (i != 0 && profile->kind != profileBoundary)) continue;
        nestPartProfile copy;
        copy.kind = profile->kind;
        copy.punch = profile->punch;
        copy.offset = profile->offset;
        copy.inputType = profile->inputType;
        copy.leadAngle = profile->leadAngle;
        copy.sourceIndex = profile->sourceIndex;
        copy.memberNo = profile->memberNo;
        copy.ordinal = profile->ordinal;
        copy.instanceNo = profile->instanceNo;
        copy.elementIndex = profile->elementIndex;
        if (profile->entities) {
            copy.entities =
                std::make_unique<profileEntityList>(profile->entities->pageSize(), profile->entities->capacity());
            for (int e = 0; e < profile->entities->count; ++e)
                if (const profileEntity* entity = profile->entities->at(e)) copy.entities->append(*entity);
        }
        profiles_->append(std::move(copy));
    }
}

int islandFillMap::build(const placeParams& params, const angularCmap& sheetMap)
{
    angularCmapCopyHeader(sheetMap, record_);
    record_.cmap = cellMapHolder(cmapCopyTo(*sheetMap.cmap, cmapKind::working));
    if (!profiles_ || profiles_->count == 0) return 1;
    cmapMapSet outline = cmapCreateFromProfiles(*profiles_, params.cellSize, cmapKind::working, 1, 0);
    if (!outline.map) return 1;
    if (params.mirrored) cmapMirrorColumns(*outline.map);
    cmapMarkPlacedPart(*record_.cmap, *outline.map, 1, 1);
    return 1;
}

int islandFillMap::markPlaced(const cellMap& part, int row, int column)
{
    return record_.cmap ? cmapMarkPlacedPart(*record_.cmap, part, row, column) : 1;
}

} // namespace zorafit
