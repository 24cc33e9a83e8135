#pragma once

// Program-wide constants.
namespace tarnex {

inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kKilopascalsPerPsi = 6.8948;

} // namespace tarnex
