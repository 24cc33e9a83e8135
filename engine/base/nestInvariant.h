#pragma once

// Invariant checks. A module writes its invariants as boolean functions in one place and names
// them with NEST_INVARIANT after every change. Debug and sanitizer builds (TARNEX_INVARIANTS)
// report a check that answers false as internal error 2001 with the place and the check, through
// the error callback, and go on; other builds compile the check but do not evaluate it.

#include "engine/base/nestError.h"

namespace zorafit {

#ifdef TARNEX_INVARIANTS
inline constexpr bool nestInvariantsChecked = true;
#else
inline constexpr bool nestInvariantsChecked = false;
#endif

} // namespace zorafit

#ifdef TARNEX_INVARIANTS
#define NEST_INVARIANT(check) ((check) ? void(0) : void(::zorafit::nestInternalError(__FILE__, __LINE__, #check)))
#else
// Compiled but never evaluated, so that a check cannot go stale in the builds that skip it.
#define NEST_INVARIANT(check) void(sizeof((check) ? 1 : 0))
#endif
