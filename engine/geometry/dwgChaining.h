#pragma once

// Chaining loose primitives into loops: from each unused primitive in input order, the chain
// takes the next unused primitive that starts (or, reversed, ends) within the tolerance of its
// end, moving the new start onto that end, until it comes back to its own start (closed) or
// finds nothing more (open). Circles stand alone. Dangling primitives, whose ends meet nothing,
// are taken out first, so that a spike on a corner cannot lead a chain astray.

#include <memory>
#include <vector>

#include "engine/geometry/dwgInputState.h"

namespace zorafit {

struct dwgChain {
    std::unique_ptr<profileEntityList> entities; // null: a single primitive left as it was
    profileEntity single;
    int closed = 0;
};

// The chains of the primitives; the dangling ones go to leftovers in input order when given.
std::vector<dwgChain> dwgAssembleLoops(const dwgPrimitiveList& primitives, double tolerance,
                                       profileEntityList* leftovers = nullptr);

} // namespace zorafit
