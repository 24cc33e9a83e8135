#pragma once

// The records of the guillotine check: a cut line, the list of cut lines, and the checker of one
// sheet with its four side lines.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zorafit {

inline constexpr std::int32_t guillotineAlongX = 1;
inline constexpr std::int32_t guillotineAlongY = 2;

struct guillotineCutLine {
    double length = 0.0;
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    std::int32_t orientation = 0;
    std::int32_t cutFlag = 0; // 1 when the line is a cut to be made
    std::int32_t secondFlag = 0;
    std::uint8_t kind = 4;
    std::uint8_t state = 0;
    double initial[4] = {0.0, 0.0, 0.0, 0.0}; // the end points as first given
};

void guillotineCutLineClear(guillotineCutLine& line);
// The length is stored as its magnitude when it is below -1e-4.
void guillotineCutLineInit(guillotineCutLine& line, double x0, double y0, double x1, double y1, double length,
                           std::int32_t orientation, std::int32_t cutFlag, std::int32_t secondFlag);
void guillotineSideRecordInit(guillotineCutLine& line);

struct guillotineCutList {
    std::int32_t capacity = 0;
    std::int32_t count = 0;
    std::vector<std::unique_ptr<guillotineCutLine>> lines;

    guillotineCutList() = default;
    // A copy holds copies of the lines in use, with the same room.
    guillotineCutList(const guillotineCutList& other);
    guillotineCutList& operator=(const guillotineCutList& other);
    guillotineCutList(guillotineCutList&&) = default;
    guillotineCutList& operator=(guillotineCutList&&) = default;
};

// Room for 200 cut lines, none in use.
void guillotineCutListInit(guillotineCutList& list);
// Appends a copy; a full list grows by half its room (rounded up).
void guillotineCutAppend(guillotineCutList& list, const guillotineCutLine& line);
// Drops every line and starts again with room for 200.
void guillotineCutReset(guillotineCutList& list);
int guillotineCutCount(const guillotineCutList& list);
// The line at the index from 0; null outside the list.
const guillotineCutLine* guillotineCutAt(const guillotineCutList& list, int index);

// A sheet's four border lines, a full kerf (twice the half kerf) outside its box, appended in
// the order bottom, top, left, right, each to be cut.
void guillotineSetBorder(guillotineCutList& list, double x0, double y0, double x1, double y1, double halfKerf);
// At a sheet's end the accepted cuts of the working list become the layout's cuts.
void guillotineAcceptCuts(const guillotineCutList& working, guillotineCutList& accepted);
// The layout's cut n, counted from 1: its ends and 1; outside the list message 1026 and 0. A
// missing list has no cuts.
int guillotineInqCut(const guillotineCutList* accepted, int n, double* x1, double* y1, double* x2, double* y2);

struct guillotineChecker {
    std::int64_t header[4] = {0, 0, 0, 0};
    std::array<guillotineCutLine, 4> sides;
    std::int64_t block[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t firstOption = 1;
    std::int32_t secondOption = 2;
};

void guillotineCheckerInit(guillotineChecker& checker);

} // namespace zorafit
