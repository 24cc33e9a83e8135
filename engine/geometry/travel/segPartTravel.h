#pragma once

// Sliding travel of a part among placed parts: every contour of the moving set against every placed
// set whose box the slide can reach, broken down into entity pairs behind box filters, each pair
// through its kernel, the caller's record tightened with every pair that gives a result. The caller
// initialises the record and reads the slot of its direction (-1000000 or +1000000: nothing in the
// way).

#include <vector>

#include "engine/geometry/travel/contourSet.h"
#include "engine/geometry/travel/segTravelKernels.h"

namespace zorafit {

// The run settings the search reads: accurate nesting pairs every moving entity with the fixed
// contour whatever its swept box; the mirrored layout decides which side a line lying along
// another line blocks.
struct segTravelSettings {
    int accurateNest = 0;
    int mirroredLayout = 0;
};

using contourSetList = std::vector<const contourSet*>;

// One entity pair by kinds, with the moving entity first; 1 when the pair gave a result.
int segEntityPairDispatch(const profileEntity& m, const profileEntity& f, travelRange& range, int direction,
                          const segTravelSettings& settings);

int segTravelLineLineByDirection(const profileEntity& a, const profileEntity& b, travelRange& range, int direction,
                                 int mirrored);
int segTravelLineCircleByDirection(const profileEntity& a, const profileEntity& b, travelRange& range, int direction);
int segTravelLineArcByDirection(const profileEntity& a, const profileEntity& b, travelRange& range, int direction);
int segTravelCircleCircleByDirection(const profileEntity& a, const profileEntity& b, travelRange& range, int direction);
int segTravelArcCircleByDirection(const profileEntity& a, const profileEntity& b, travelRange& range, int direction);
int segTravelArcArcByDirection(const profileEntity& a, const profileEntity& b, travelRange& range, int direction);

// One contour pair; 1 when some entity pair gave a result. The All form runs every entity pair.
int segLoopPairTravel(const contourProfile& moving, const contourProfile& fixed, int direction, double distance,
                      travelRange& range, const segTravelSettings& settings);
int segLoopPairTravelAll(const contourProfile& moving, const contourProfile& fixed, int direction, double distance,
                         travelRange& range, const segTravelSettings& settings);
int segLoopTravelAgainstSet(const contourProfile& moving, const contourSet& placed, int direction, double distance,
                            const nestBox& swept, travelRange& range, const segTravelSettings& settings);
int segLoopTravelAgainstSetByClass(const contourProfile& moving, const contourSet& placed, int direction,
                                   double distance, const nestBox& swept, travelRange& range, int classFlag,
                                   const segTravelSettings& settings);

// The moving set slid towards direction (1 or 4) by up to distance among the placed sets. Returns 0.
int segPartTravel(const contourSet& moving, const contourSetList& placed, double distance, travelRange& range,
                  int direction, const segTravelSettings& settings);
// The same with the contour class filter of part-distance type 1.
int segPartTravelByClass(const contourSet& moving, const contourSetList& placed, double distance, travelRange& range,
                         int direction, int classFilter, const segTravelSettings& settings);

} // namespace zorafit
