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

} // namespace tarnex::part
