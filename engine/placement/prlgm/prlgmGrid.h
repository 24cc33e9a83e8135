#pragma once

// The densest parallelogram grid of one part: the part and its half-turned copy form a pair that
// repeats along two pitch vectors, every part keeping the separation from every other.

namespace zorafit {

// The eleven values of a grid, in the order the caller receives them.
struct prlgmResult {
    double firstAngle = 0.0, firstX = 0.0, firstY = 0.0;
    double secondAngle = 0.0, secondX = 0.0, secondY = 0.0;
    double rowX = 0.0, rowY = 0.0;       // the horizontal pitch vector
    double columnX = 0.0, columnY = 0.0; // the vertical pitch vector
    double utilisation = 0.0;            // percent: two parts per lattice cell
};

// 1 with the grid of the named part at the cell size; 0 when its drawing cannot be had (the fetch
// has reported it); -1 when the drawing has no outer outline or no lattice could be searched
// (reported as 607 under the part's name).
// The first part keeps its drawn angle, the second is turned by 180 degrees about the drawing
// origin; the first's grown outline has its lower-left corner at minus the separation.
int prlgmSolveGrid(const char* name, double separation, double cellSize, prlgmResult& out);

} // namespace zorafit
