#pragma once

// Chaining of one category's DXF entities into closed loops and open chains: greedy, the first
// entity in list order that touches the current end (1e-4 on x and on y), found through an index
// of the entities' end points. Three or more ends (or a polyline vertex) at one junction make the
// drawing ambiguous.

#include <vector>

#include "engine/io/geometry/dxfFile.h"

namespace zorafit {

// Chains are copies of the entities in the order they were joined, not turned.
struct dxfLoops {
    std::vector<std::vector<dxfEntity>> closed;
    std::vector<std::vector<dxfEntity>> open;
};

enum dxfChainResult {
    dxfChained = 0,
    dxfAmbiguous = -1, // an ambiguous junction, or more chains than the tables hold
};

inline constexpr double dxfChainTolerance = 1e-4;
inline constexpr std::size_t dxfChainLimit = 10000; // closed loops, and open chains, per category

// Marks the entities it takes as used; loops is emptied on failure.
int dxfChainLoops(std::vector<dxfEntity>& entities, dxfLoops& loops);

// Within the chaining tolerance on x and on y.
inline bool dxfSamePoint(double ax, double ay, double bx, double by)
{
    const double dx = ax - bx, dy = ay - by;
    return dx <= dxfChainTolerance && dx >= -dxfChainTolerance && dy <= dxfChainTolerance && dy >= -dxfChainTolerance;
}

} // namespace zorafit

namespace zorafit {

// The area a chain encloses, each entity turned to follow the one before, arcs and bulges
// exact; positive counter-clockwise. An open chain is closed by the straight line back.
double dxfLoopArea(const std::vector<dxfEntity>& chain);

} // namespace zorafit
