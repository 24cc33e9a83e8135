#pragma once

// The part-hole maps of the part in hand, handed from placement to the accurate-nesting store,
// which reads them when it records a placed part. The records stay the placement's: the store
// only borrows them while the part is placed.

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

struct shakeHoleMapState {
    const angularCmap* records = nullptr; // borrowed
    int count = 0;
    int inHoleSearch = 0; // 1 while a part-in-hole search is under way
};

// The current engine's hand-over, made on first use.
shakeHoleMapState& shakeHoleMaps();
void shakeSetHoleMaps(const angularCmap* records);
void shakeSetHoleMapCount(int count);
void shakeSetInHoleSearch(int flag);

} // namespace zorafit
