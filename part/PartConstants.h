#pragma once

#include "platform/RoundedPi.h"

// The part model's angle constants. Its tolerances were tuned against values computed with these
// single-precision figures, so they are kept as they are rather than full-precision pi.
namespace tarnex::part {

inline constexpr float kPi = kPiSingle;
inline constexpr float kTwoPi = kTwoPiSingle;
inline constexpr float kHalfPi = kHalfPiSingle;
inline constexpr float kThreeHalfPi = kThreeHalfPiSingle;
using tarnex::kDegreesPerRadian;

// The configuration's process slots. A feature type or process number past them names an auxiliary
// process of the slot it leaves modulo this count.
inline constexpr int kProcessSlotCount = 12;

} // namespace tarnex::part
