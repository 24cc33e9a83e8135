#pragma once

// A profile (one contour: its entities with its kind and bookkeeping values) and a drawing (a
// paged list of profiles). The drawing owns its profiles and each profile its entity list.

#include <cstdint>
#include <memory>

#include "engine/base/parray1.h"
#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

using profileEntityList = parray1<profileEntity>;

// Profile kinds.
inline constexpr std::int16_t profileChained = -1; // chained from loose primitives, not yet classified
inline constexpr std::int16_t profileHole = 0;
inline constexpr std::int16_t profileBoundary = 1;
inline constexpr std::int16_t profilePunch = 2;
inline constexpr std::int16_t profileLeads = 3;
inline constexpr std::int16_t profileAngleLeads = 4; // leads of the orientation in leadAngle

struct nestPartProfile {
    std::int16_t kind = profileChained;
    std::int16_t punch = 0; // 1 on a punch profile (stored as a boundary); the area sums skip it
    double offset = -1.0;   // own offset distance; -1.0 when none
    std::unique_ptr<profileEntityList> entities;
    std::int16_t inputType = -1;
    double leadAngle = -1.0;
    std::int32_t sourceIndex = 0;
    std::int32_t memberNo = 0;
    std::int32_t ordinal = 0;
    std::int32_t instanceNo = 0;
    std::int32_t elementIndex = 0;
    // 1 on an outline a drawing grown beforehand holds beside its drawn profiles; the area sums
    // skip it, so that the part's area stays the area drawn.
    std::int16_t grownCopy = 0;
};

using nestDrawing = parray1<nestPartProfile>;

} // namespace zorafit
