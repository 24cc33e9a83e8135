#pragma once

// The maps the cutter-path preparation keeps of the layout just nested: the free cells of the
// sheet with the layout's parts taken out (their holes free again), and the raster of the blade,
// a circle of the blade width's radius. The blade's free-place search reads them while the
// layout is reported; they live until the next layout or the end of the order run.

#include <cstdint>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/parts/partPosnOnSheet.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

struct cutterPathMaps {
    cellMapPtr freeCells; // the nested sheet's free cells, null when none
    cellMapPtr blade;     // part-map raster of the blade, null when none
    std::vector<std::uint16_t> bladeRowOrder;
    double originX = 0.0; // the sheet coordinates of the free-cell map's first cell corner
    double originY = 0.0;
    double cellSize = 1.0;
    double bladeWidth = 0.0;
};

// The engine's cutter-path maps (both null outside a reported layout).
cutterPathMaps& cutterPathMapsOf(nestEngine& engine);

// Builds both maps for the layout's placed parts on the sheet copy, after freeing the earlier
// ones; 0 when the sheet's drawing cannot be had or its map cannot be made (reported).
int cutterPathBuildMaps(nestEngine& engine, const sheetRecord& sheet, const nestParameters& params,
                        const std::vector<partRunRecord>& placed);

// Builds them when the run's parameters ask for cutter paths and the layout holds parts.
void cutterPathMapsForLayout(nestEngine& engine, const sheetRecord& sheet, const nestParameters& params,
                             const std::vector<partRunRecord>& placed);

void cutterPathFreeMaps(nestEngine& engine);

} // namespace zorafit
