#pragma once

#include <cstdint>

// The grain of a sheet, a part or a group, as the files store it. Here, below the part model, because
// parts, sheets, groups and the nesting run all read it.
namespace tarnex {

enum GrainDirection : int32_t {
    kGrainAlongX = 0,
    kGrainAlongY = 1,
    kGrainNone = 2,
};

// Whether a stored grain runs along an axis; a value outside the three counts as none here.
constexpr bool HasGrain(int32_t grain) { return grain == kGrainAlongX || grain == kGrainAlongY; }

} // namespace tarnex
