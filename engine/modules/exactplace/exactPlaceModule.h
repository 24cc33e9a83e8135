#pragma once

// Module 2 behind the placement's module interface: the sheet's exact outline is element 0 of the
// placed list, and every exact-distance copy the raster search finds is settled against the exact
// outlines of the sheet and of the parts already on it before it is stored.

#include <vector>

#include "engine/modules/exact/exactSettle.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// What a store needs beyond the interface's arguments: the run sets it before the sheet's
// placements.
struct exactPlaceContext {
    placeWorker* worker = nullptr;
    sheetRecord* sheet = nullptr;
    placeSheetMaps maps;
    placeParams* params = nullptr;
    placeSheetResult* result = nullptr;
};

class exactPlaceModule : public placeModules {
public:
    exactPlaceContext run;
    segTravelSettings settings; // the run's accurate-nesting and x-mirror flags

    bool exactFineFitStore(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column) override;
    void initModule2() override { placed_.clear(); }
    void module2Sheet(const nestDrawing& sheet) override;
    void freeModule2ContourSets() override { placed_.clear(); }
    void resetModule2List() override { placed_.clear(); }

    // The sheet's set first, then every settled set in the order stored.
    const std::vector<contourSet>& placedSets() const { return placed_; }

private:
    std::vector<contourSet> placed_;
};

} // namespace zorafit
