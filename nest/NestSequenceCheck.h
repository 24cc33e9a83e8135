#pragma once

class CNest;

namespace tarnex::nest {

// "Cannot proceed, nest is not sequenced."
inline constexpr int kNotSequenced = 298;

// Makes sure the nest's layouts have their cutting order, through the sequencer of the nest's
// services: -1 when they had it, 1 when they have it now, 0 (after the warning 298) when the
// nest has no layout or no sequencer could give one.
int EnsureSequenced(CNest& nest);

} // namespace tarnex::nest
