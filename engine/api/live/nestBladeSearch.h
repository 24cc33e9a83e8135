#pragma once

// The free place for the blade near a point of a finished layout: the blade's map fitted into
// the layout's free cells within a window around the point, the window growing until it covers
// the map.

#include <cstdint>

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

// The layout's free-cell map with its origin and cell size, and the blade's map (a circle of the
// blade width's radius) with the order its rows are tried in (null: top to bottom).
struct bladeSearchMaps {
    const cellMap& freeCells;
    const cellMap& blade;
    const std::uint16_t* rowOrder = nullptr;
    double originX = 0.0;
    double originY = 0.0;
    double cellSize = 1.0;
    double bladeWidth = 0.0;
};

// 1 with the place found nearest (x, y) in outX, outY (the blade's cell corner moved by the blade
// width); 0 with both as they were when the blade fits nowhere on the map.
int bladeFindFreePlace(const bladeSearchMaps& maps, double x, double y, double* outX, double* outY);

} // namespace zorafit
