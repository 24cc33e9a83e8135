/*
 * Turns a cell map row into plain pairs of first column and length that compare directly with a
 * literal list, and builds line entities whose geometry holds x1, y1, x2, y2 in that order.
 */
#pragma once

// Small builders shared by the cell-map tests.

#include <utility>
#include <vector>

#include "engine/geometry/nestPartProfile.h"
#include "engine/profiles/cellMap.h"

namespace cellMapTest {

using runList = std::vector<std::pair<int, int>>;

inline runList runsOf(const zorafit::cellMapRow& row)
{
    runList out;
    for (int i = 0; i < row.runCount; ++i) out.emplace_back(row.runs[i].first, row.runs[i].length);
    return out;
}

inline zorafit::profileEntity line(double x1, double y1, double x2, double y2)
{
    zorafit::profileEntity e;
    e.kind = zorafit::entityLine;
    e.geometry[0] = x1;
    e.geometry[1] = y1;
    e.geometry[2] = x2;
    e.geometry[3] = y2;
    return e;
}

} // namespace cellMapTest
