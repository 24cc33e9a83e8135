#pragma once

// Row events: where the outline of a profile crosses a horizontal scan line of the map's grid,
// or the stretch of a band that an outline piece covers. Scan line j is y = y0 + j * cell; map
// row i is the band between scan lines i and i + 1; grid line k is x = x0 + k * cell, and map
// column k is the cell between grid lines k - 1 and k.

#include <cstdint>
#include <vector>

namespace zorafit {

inline constexpr std::uint8_t cmapEnterMaterial = 1; // "EM"
inline constexpr std::uint8_t cmapLeaveMaterial = 2; // "XM"
inline constexpr std::uint8_t cmapEnterVoid = 3;     // "EV"
inline constexpr std::uint8_t cmapLeaveVoid = 4;     // "XV"

inline constexpr std::uint8_t cmapSideAbove = 1; // the row above the scan line only
inline constexpr std::uint8_t cmapSideBelow = 2; // the row below only
inline constexpr std::uint8_t cmapSideBoth = 3;

inline constexpr int cmapSheetEventCapacity = 1500;
inline constexpr int cmapPartEventCapacity = 7200;

struct cmapEvent {
    std::uint16_t column = 0; // grid line
    std::uint8_t rowSide = 0;
    std::uint8_t state = 0;
    std::uint16_t profileId = 0;
};

// One list per scan line (rows + 1 of them), each of a fixed capacity.
struct cmapEventSet {
    int capacity = 0;
    int columns = 0;
    double cellSize = 1.0; // the grid's cell
    std::vector<std::vector<cmapEvent>> lists;
};

// An empty set for a map of the given rows; null sizes outside 1..60000 are refused (false).
bool cmapEventSetInit(cmapEventSet& set, int rows, int columns, int capacity);
// Appends to scan line j; a full list fails with the array limit message.
void cmapEventAppend(cmapEventSet& set, int line, cmapEvent event);

// Sorts by column, then "EM", "XM", "EV", "XV".
void cmapSortEvents(std::vector<cmapEvent>& list);

// Diagnostic dumps, not used in normal runs. The set: every list, one line per event "state,
// profile id, column, row side" (tab-separated), only when on is non-zero. One list: a header
// line, then "state, column, low byte of the profile id, row side". False when the file fails.
bool cmapDumpEventSet(const char* fileName, int on, const cmapEventSet& set);
bool cmapDumpEventList(const std::vector<cmapEvent>& list, const char* fileName);

// The state text of a dump: "EM", "XM", "EV", "XV", "UK" for any other value.
const char* cmapEventStateText(int state);

} // namespace zorafit
