#pragma once

// The lattice search of the parallelogram grid on cell maps: a part's map and the map of its
// half-turned copy form a pair, and the pair repeats along a row vector (a copy beside it) and a
// column vector (a copy above it). Positions are whole cells; the exact pitches come later.

#include <vector>

#include "engine/profiles/cellmap/cellMap.h"

namespace zorafit {

// A cell offset: columns (x) and rows (y).
struct prlgmCell {
    int x = 0;
    int y = 0;
    bool operator==(const prlgmCell&) const = default;
};

// The best lattice found so far; every search only ever improves it.
struct prlgmBest {
    double utilisation = 0.0; // percent, from the cell vectors
    prlgmCell row;            // the pair's row vector
    prlgmCell column;         // the pair's column vector
    prlgmCell partner;        // the turned copy's map against the part's map
    double angle = 0.0;
    double ratio = 0.0;
    double cellSize = 0.0;
};

// What one search call works with: both maps at one angle, made by the caller.
struct prlgmSearchInput {
    const cellMap* part = nullptr;   // the grown part at the angle
    const cellMap* turned = nullptr; // the grown part at the angle + 180
    double area = 0.0;               // the part's own area
    double cellSize = 1.0;
    double angle = 0.0;
    double ratioFrom = 1.1, ratioTo = 1.9, ratioStep = 0.2;
    // 0: any better lattice up to 100 %; 1: at most 5 points better (a finer angle at the same
    // cells); 2: only vectors near the best one's, scaled to these cells (a finer cell size).
    int mode = 0;
};

// True when map b with its first cell at (offset) meets map a with its first cell at (0, 0).
bool prlgmMapsMeet(const cellMap& a, const cellMap& b, prlgmCell offset);
// The turned copy's offset: the lowest row shift from 0 at which it fits beside the part, pushed
// rightwards from the start column until it meets nothing.
prlgmCell prlgmPlacePartner(const cellMap& part, const cellMap& turned, int startColumn);
// The part's and the copy's cells in one map, the part at (0, 0); null when it cannot be made.
cellMapPtr prlgmPairMap(const cellMap& part, const cellMap& turned, prlgmCell partner);
// For every row shift, the least column shift that puts a copy wholly right of the map row by
// row; for every column shift, the least row shift that puts a copy wholly above it.
std::vector<prlgmCell> prlgmSideContacts(const cellMap& map);
std::vector<prlgmCell> prlgmTopContacts(const cellMap& map);
// True when no copy of the map at a small multiple of the two vectors meets the one at (0, 0).
bool prlgmLatticeClear(const cellMap& map, prlgmCell row, prlgmCell column);
// One angle's search over the partner ratios; 1, or 0 when a map cannot be made.
int prlgmSearchLattice(const prlgmSearchInput& in, prlgmBest& best);

} // namespace zorafit
