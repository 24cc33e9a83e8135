#pragma once

// The run's side of the caller's live control: the sheet copy whose map a local area is set on,
// the part offered at each part choice with the caller's selection, and the layout start that
// drops the caller's skips and window of the layout before.

#include <string>

#include "engine/base/nestEngine.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

inline constexpr int runProgressNextPart = 19;
inline constexpr int runProgressBetweenSteps = 15;

struct runLiveState {
    angularCmap* sheetMap = nullptr; // the map record of the sheet copy being nested
    double nestingAngle = 0.0;       // the run's turn of the sheet frame
    int mirrored = 0;
    double cellSize = 1.0;
    std::string selectedPart; // the part offered at the part choice, or the caller's selection
};

runLiveState& runLiveStateOf(nestEngine& engine);

// While a sheet copy is nested, its map record is the one a local area is set on; at its start
// the skips and the window of the layout before are dropped, and at its end the progress state
// goes back to between steps.
class runLiveSheet {
public:
    runLiveSheet(nestEngine& engine, nestPartList& parts, angularCmap& sheetMap, double nestingAngle, int mirrored,
                 double cellSize);
    ~runLiveSheet();
    runLiveSheet(const runLiveSheet&) = delete;
    runLiveSheet& operator=(const runLiveSheet&) = delete;

private:
    nestEngine& engine_;
};

// The part choice before each part of a layout: the run's choice offered to the progress
// callback; the caller's selection when the caller may choose and named another part the pass
// nests; null when the run stops.
partToBeNested* runLiveChoosePart(nestEngine& engine, nestPartList& parts, partToBeNested& choice);

// The map window (first row, first column, last row, last column) of a sheet area on the map of
// the sheet copy being nested, each bound held to the map.
void runLiveAreaWindow(const runLiveState& live, double xMin, double yMin, double xMax, double yMax,
                       std::uint16_t window[4]);

} // namespace zorafit
