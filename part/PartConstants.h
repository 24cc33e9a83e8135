#pragma once

// The part model's angle constants. Its tolerances were tuned against values computed with these
// single-precision figures, so they are kept as they are rather than full-precision pi.
namespace tarnex::part {

inline constexpr float kPi = 3.14159f;
inline constexpr float kTwoPi = 6.28318f;
inline constexpr float kHalfPi = 1.570795f;
inline constexpr float kThreeHalfPi = 4.712385f;
inline constexpr double kDegreesPerRadian = 57.29577951;

} // namespace tarnex::part
