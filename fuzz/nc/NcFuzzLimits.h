#pragma once

#include "nc/interpreter/CncParser.h"

#include <cstdint>

namespace tarnex::fuzz {

// Lines an NC fuzz input may run. A program without a loop or a repeated call runs each of its
// lines once, and the inputs stay far below this; an endless loop only repeats the paths its first
// turns reached, and at a few microseconds a line under the sanitizers a longer limit spends
// nearly all of a run's time in such loops. 1,000 lines still go five times round the state ring.
inline constexpr int64_t kNcFuzzBlockLimit = 1000;
static_assert(kNcFuzzBlockLimit >= 5 * CCncParser::kRingSize);

// The plot's move limit, below what the block limit lets a run plot: the plot counts a line it
// reads ahead twice and again when it runs it, so that a run can still be cut short at its moves.
inline constexpr int kNcFuzzMoveLimit = 200;
static_assert(3 * kNcFuzzMoveLimit < kNcFuzzBlockLimit);

} // namespace tarnex::fuzz
