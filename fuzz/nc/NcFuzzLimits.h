#pragma once

#include "nc/interpreter/CncParser.h"

#include <cstdint>

namespace tarnex::fuzz {

// Lines an NC fuzz input may run. A program without a loop or a repeated call runs each of its
// lines once, far fewer than this; an endless loop only repeats paths its first turns reached, and
// at a few microseconds a line under the sanitizers a longer limit spends nearly all of a run's
// time in such loops. 4,000 lines still carry a run many times round the state ring and a
// three-line loop that doubles a value past the largest double (1,024 turns).
inline constexpr int64_t kNcFuzzBlockLimit = 4000;
static_assert(kNcFuzzBlockLimit > 3 * 1024 && kNcFuzzBlockLimit > 10 * CCncParser::kRingSize);

} // namespace tarnex::fuzz
