/*
 * Derives from the sheet map a second map with the outline and boundary profiles taken out.
 * setSheetProfiles has to run before build, which otherwise yields a plain copy, and markPlaced
 * then keeps the result in step with the placements.
 */
#include "engine/placement/place/placeIslandFill.h"

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace zorafit {

void islandFillMap::setSheetProfiles(const nestDrawing& sheet)
{
    profiles_ = std::make_unique<nestDrawing>(100, 15000);
    std::unique_ptr<nestDrawing> copy = cmapCopyDrawing(sheet);
    for (int i = 0; i < copy->count; ++i) {
        nestPartProfile* profile = copy->at(i);
        // The first profile is kept whatever its kind.
        if (profile && (i == 0 || profile->kind == profileBoundary)) profiles_->append(std::move(*profile));
    }
}

int islandFillMap::build(const placeParams& params, const angularCmap& sheetMap)
{
    angularCmapCopyHeader(sheetMap, record_);
    record_.cmap = cellMapHolder(cmapCopyTo(*sheetMap.cmap, cmapKind::working));
    if (!profiles_ || profiles_->count == 0) return 1;
    cmapMapSet outline = cmapCreateFromProfiles(*profiles_, params.cellSize, cmapKind::working, 1, 0);
    if (!outline.map) return 1;
    // A mirrored direction counts columns from the far side, so the outline must be turned the
    // same way before it is marked.
    if (params.mirrored) cmapMirrorColumns(*outline.map);
    cmapMarkPlacedPart(*record_.cmap, *outline.map, 1, 1);
    return 1;
}

std::unique_ptr<islandFillMap> islandFillMap::trialCopy() const
{
    // Without profiles, calling build on this copy would give a plain sheet map.
    auto copy = std::make_unique<islandFillMap>();
    copy->record_ = record_;
    return copy;
}

int islandFillMap::markPlaced(const cellMap& part, int row, int column)
{
    return record_.cmap ? cmapMarkPlacedPart(*record_.cmap, part, row, column) : 1;
}

} // namespace zorafit
