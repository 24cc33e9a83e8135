#pragma once

#include <cstdint>

namespace tarnex::partedit {

// The feature flags with which the user forces the head down or up for the rapid after a
// feature; setting one clears the other.
inline constexpr uint32_t kForcedHeadDown = 0x800000;
inline constexpr uint32_t kForcedHeadUp = 0x1000000;

} // namespace tarnex::partedit
