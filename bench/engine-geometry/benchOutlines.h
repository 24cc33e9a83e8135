#pragma once

// The benchmark's part outlines: seeded random outlines of a few hundred entities, two in five of
// them arcs, and the distances they are offset by.

#include <memory>
#include <random>
#include <vector>

#include "tests/support/randomOutlines.h"

namespace offsetBench {

inline constexpr double growDistance = 0.25;
inline constexpr double shrinkDistance = 0.15;

inline std::vector<std::unique_ptr<zorafit::profileEntityList>> outlines()
{
    std::mt19937 random(20261216u);
    std::vector<std::unique_ptr<zorafit::profileEntityList>> all;
    for (int vertices : {120, 180, 240, 300, 360, 420, 200, 260})
        all.push_back(offsetTest::randomOutline(random, vertices, 0.4));
    return all;
}

} // namespace offsetBench
