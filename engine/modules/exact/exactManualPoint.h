#pragma once

// The move that puts a part onto the point the caller gave for it, in the caller's sheet
// coordinates, from the run frame of the sheet's nesting corner and direction.

#include "engine/geometry/primitives/profileEntity.h"

namespace zorafit {

struct manualPointFrame {
    int corner = 1;    // the sheet's nesting corner, 1 to 4
    int direction = 2; // 1 along x, 2 along y
    Dpoint2 sheetMin;  // the sheet geometry's min corner (X0, Y0)
    double fullLength = 0.0;
    double fullWidth = 0.0;
    double usableLength = 0.0; // after the margins
    double usableWidth = 0.0;
    Dpoint2 partOffset;     // the orientation's offset point
    Dpoint2 sheetOffset;    // the sheet map's offset point
    double partWidth = 0.0; // the orientation's width and height
    double partHeight = 0.0;
    double setWidth = 0.0; // the width of the part set's box when the settle began
};

inline constexpr int manualPointVertical = 0;
inline constexpr int manualPointHorizontal = 1;

// The signed move along the axis (0 vertical, 1 horizontal) from the placement position to the
// point; another corner or direction moves as corner 1 along y does.
double fitModule2ManualPointTravel(const Dpoint2& point, int axis, const manualPointFrame& frame,
                                   const Dpoint2& position);

} // namespace zorafit
