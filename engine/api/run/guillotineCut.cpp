#include "engine/api/run/guillotineCut.h"

namespace zorafit {

namespace {
constexpr double negativeLengthSlack = 1e-4; // shorter negative lengths are rounding, not direction
constexpr std::int32_t cutListRoom = 200;
} // namespace

void guillotineCutLineClear(guillotineCutLine& line)
{
    line.length = 0.0;
    line.x0 = 0.0;
    line.y0 = 0.0;
    line.x1 = 0.0;
    line.y1 = 0.0;
}

void guillotineCutLineInit(guillotineCutLine& line, double x0, double y0, double x1, double y1, double length,
                           std::int32_t orientation, std::int32_t cutFlag, std::int32_t secondFlag)
{
    guillotineCutLineClear(line);
    line.x0 = x0;
    line.y0 = y0;
    line.x1 = x1;
    line.y1 = y1;
    line.length = length < -negativeLengthSlack ? -length : length;
    line.orientation = orientation;
    line.cutFlag = cutFlag;
    line.secondFlag = secondFlag;
    line.kind = 4;
    line.state = 0;
    line.initial[0] = x0;
    line.initial[1] = y0;
    line.initial[2] = x1;
    line.initial[3] = y1;
}

void guillotineSideRecordInit(guillotineCutLine& line)
{
    guillotineCutLineClear(line);
    line.orientation = 0;
    line.cutFlag = 0;
    line.secondFlag = 0;
    line.kind = 4;
    line.state = 0;
    for (double& v : line.initial) v = 0.0;
}

void guillotineCutListInit(guillotineCutList& list)
{
    list.capacity = cutListRoom;
    list.count = 0;
    list.lines.clear();
    list.lines.resize(cutListRoom);
}

void guillotineCheckerInit(guillotineChecker& checker)
{
    for (guillotineCutLine& side : checker.sides) guillotineSideRecordInit(side);
    for (std::int64_t& v : checker.header) v = 0;
    for (std::int64_t& v : checker.block) v = 0;
    checker.firstOption = 1;
    checker.secondOption = 2;
}

} // namespace zorafit
