#pragma once

// The conversions between the metric and the inch systems that files and reports are written in.
namespace tarnex {

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kKgPerPound = 0.453592;

} // namespace tarnex
