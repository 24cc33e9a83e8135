#pragma once

// The island-fill map of a sheet: the sheet map less the cells of its outline and its boundary
// profiles, so that only the islands (material inside the sheet's cut-outs) stay free. With
// preferential island filling the search tries it first; every placement is marked into it.

#include <memory>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

class islandFillMap {
public:
    islandFillMap() = default;
    islandFillMap(const islandFillMap&) = delete;
    islandFillMap& operator=(const islandFillMap&) = delete;

    // Keeps copies of the sheet drawing's first profile and of its boundary profiles.
    void setSheetProfiles(const nestDrawing& sheet);
    // The map from the sheet map record (its values copied); a plain copy without profiles or
    // when their map cannot be made. 1.
    int build(const placeParams& params, const angularCmap& sheetMap);
    cellMap* map() { return record_.cmap.get(); }
    // The map with the sheet map's values, for the searches.
    angularCmap& record() { return record_; }
    // cmapMarkPlacedPart into the map: 0 beyond the position limit.
    int markPlaced(const cellMap& part, int row, int column);
    // A trial's own map: a copy of the map as it stands, without the sheet's profiles.
    std::unique_ptr<islandFillMap> trialCopy() const;

private:
    angularCmap record_;
    std::unique_ptr<nestDrawing> profiles_;
};

} // namespace zorafit
