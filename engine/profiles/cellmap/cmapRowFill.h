#pragma once

// Row events to cell runs: each row's events of its two bounding scan lines become spans of
// cells, merged into the row's runs. Part maps (kind 2) receive the covered cells; sheet maps
// (kind 1) start wholly free and lose every cell that is not free. Part maps of modes 2 and 3
// also get the border map, the part map grown by one cell on every side.

#include <cstdint>
#include <vector>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/cellmap/cmapEvents.h"

namespace zorafit {

struct cmapSpan {
    std::uint16_t first = 0;
    std::uint16_t length = 0;
};

struct cmapMapSet {
    cellMapPtr map;
    cellMapPtr borderMap; // null unless made
};

// Fills the rows of the set's map (and border map) from the event lists; the lists are sorted.
// With part-distance type 1 only rows that receive a span are merged.
int cmapFillMapRows(cmapEventSet& events, cmapMapSet& maps, cmapKind kind, int mapMode, int partDistanceType);
// The spans of one scan line's events of a row side, appended to spans.
void cmapRowSpans(const std::vector<cmapEvent>& list, int rowSide, cmapKind kind, int columns,
                  std::vector<cmapSpan>& spans);
// Sorts the spans (first column, then longest first) and writes them into the row.
void cmapRowMergeSpans(cellMapRow& row, std::vector<cmapSpan>& spans, int columns, cmapKind kind);
// One border row from the part rows k-2, k-1 and k (those given non-null).
void cmapBuildBorderRow(cellMapRow& borderRow, const cellMapRow* previous, const cellMapRow* current,
                        const cellMapRow* next);
// The same with the caller's scratch buffer.
void cmapBuildBorderRow(cellMapRow& borderRow, const cellMapRow* previous, const cellMapRow* current,
                        const cellMapRow* next, std::vector<cmapSpan>& scratch);
// Sheet lists: events of defects lying before the sheet's first or after its last event (profile
// 1) are brought to that event's column, inside the sheet's stretch.
void cmapClampSheetList(std::vector<cmapEvent>& list);
// The repairs of one sorted list for one row side, within a window of columns: unmatched exits
// paired with later entries, events of profiles overlapping a void brought to its exit, and
// neighbouring events of different profiles put in nesting order.
void cmapRepairEvents(std::vector<cmapEvent>& list, int rowSide, int window);
// The window of the repairs: 2 x ceil(fix-up distance / cell) + 1 columns.
int cmapRepairWindow(double cellSize);
// The fix-up distance: set before each map, raised to the largest profile offset.
void cmapSetRowFixupDistance(double distance);
void cmapRaiseRowFixupDistance(double value);

// Holes become boundaries and boundaries holes, so that a sheet's outline is a void.
void profileListFlipOrientationFlag(nestDrawing& drawing);

} // namespace zorafit
