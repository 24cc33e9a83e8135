/*
 * Holds the arithmetic and the comparison rules for choosing a grid pairing; apart from the
 * candidates it marks or counts, it keeps no state. Block counts along one side are the base:
 * cluster counts, utilisation and the quantity test are built on them. A candidate needs its steps
 * and block size before counting, and its counts before the choice by count, while the choice by
 * area reads the block area alone. Comparisons of areas carry a 1e-6 margin, and its sign decides
 * whether a tie goes to the earlier or the later trial.
 */
#include "engine/placement/grid/gridPairChoice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zorafit {

int gridCandidateCount(double stepAngle, bool hasAngleList)
{
    // The negated test also catches a step that is not a number. A step of 15 gives 90 / 15 + 1 =
    // 7 candidates, a step of 90 gives 2.
    if (hasAngleList || stepAngle > 90.000001 || !(stepAngle > 0.0)) return 2;
    return static_cast<int>(std::trunc(90.0 / stepAngle)) + 1;
}

int gridBlocksAlong(double side, double block, double step)
{
    if (!(step > 0.0)) return 0;
    // The first block takes its full size, each further one only a step: side 1000, block 300,
    // step 250 gives 3.8, so 3 blocks covering 800.
    const double n = (side - block) / step + 1.0;
    // Below one block there is none: two negative counts must not multiply to a positive one.
    return n < 1.0 ? 0 : static_cast<int>(std::trunc(n));
}

int gridClustersOnFrame(double width, double height, const gridPairCandidate& c)
{
    return gridBlocksAlong(width, c.blockWidth, c.columnStep) * gridBlocksAlong(height, c.blockHeight, c.rowStep);
}

void gridCountCandidate(gridPairCandidate& c, double width, double height, bool hasAngleList, bool twoAngleList,
                        bool sheetOrientationFlag)
{
    // Only the frame is turned, not the block; a square block counts as tall because of the
    // margin. If both conditions hold, the two swaps cancel out. The turned count is relative to
    // the frame left after them.
    if (c.blockHeight > c.blockWidth - 1e-6 && !hasAngleList) std::swap(width, height);
    if (twoAngleList && sheetOrientationFlag) std::swap(width, height);
    c.count = gridClustersOnFrame(width, height, c);
    c.countTurned = gridClustersOnFrame(height, width, c);
}

int gridChooseCandidate(std::vector<gridPairCandidate>& candidates)
{
    if (candidates.empty()) return -1;
    const double t = candidates.size() > 3 ? 1.01 : 1.0;
    int chosen = 0;
    double best = candidates[0].blockArea;
    for (std::size_t u = 1; u < candidates.size(); ++u) {
        const double area = candidates[u].blockArea;
        // The two tests together ask for an area more than 1e-6 below the limit, so an exact tie
        // keeps the earlier candidate.
        if (area < best * t + 1e-6 && std::fabs(area - best * t) > 1e-6) {
            chosen = static_cast<int>(u);
            // The tolerance is measured from the smallest area, so it cannot creep up from one
            // candidate to the next. Areas 100, 100.5, 99, 99.8 choose the last: 100.5 wins but
            // leaves the best at 100, 99 lowers it, and 99.8 is below 99.99.
            if (area < best + 1e-6) best = area;
        }
    }
    for (std::size_t u = 0; u < candidates.size(); ++u) candidates[u].chosen = static_cast<int>(u) == chosen;
    return chosen;
}

int gridChooseByCount(std::vector<gridPairCandidate>& candidates, int minimumQuantity, gridSingleMeasure single)
{
    int largest = 0, largestTurned = 0;
    for (const gridPairCandidate& c : candidates) {
        if (c.blockArea >= 1e12) continue;
        largest = std::max(largest, c.count);
        largestTurned = std::max(largestTurned, c.countTurned);
    }
    // Decided once for all candidates, so that counts from different sheet orientations are never
    // compared with each other.
    const bool turned = largestTurned > largest;
    // A cluster holds two parts, so more than half the quantity brings nothing. For 10 parts,
    // counts of 7 and 6 both become 5 and the smaller block decides; for 1 part the cap is 0 and
    // area alone decides.
    const int cap = std::max(minimumQuantity / 2, 0);
    int chosen = -1, bestCount = std::min(single.count, cap);
    double bestArea = single.measure;
    for (std::size_t u = 0; u < candidates.size(); ++u) {
        const gridPairCandidate& c = candidates[u];
        if (c.blockArea >= 1e12) continue;
        const int count = std::min(turned ? c.countTurned : c.count, cap);
        if (count > bestCount || (count == bestCount && c.blockArea < bestArea - 1e-6)) {
            chosen = static_cast<int>(u);
            bestCount = count;
            bestArea = c.blockArea;
        }
    }
    for (std::size_t u = 0; u < candidates.size(); ++u) candidates[u].chosen = static_cast<int>(u) == chosen;
    return chosen;
}

bool gridSameAngleBetter(bool byCount, int count, double area, int bestCount, double bestArea)
{
    if (byCount) return count > bestCount || (count == bestCount && area < bestArea - 1e-6);
    // Here a tie within 1e-6 goes to the new trial, whereas by count it stays with the earlier
    // one.
    return area < bestArea + 1e-6;
}

gridRefineStart gridRefineStartOf(int mode, double stepAngle, double firstAngle, bool partInPart)
{
    // A step of 15 gives trials of 0.75 degrees; a step of 180 would give 9 and is held at 5.
    gridRefineStart s{mode == 2 ? firstAngle : 90.0, std::min(stepAngle / 20.0, 5.0)};
    if (partInPart && s.angle >= 10.0) {
        s.angle -= 10.0;
        s.delta = 1.0;
    }
    return s;
}

double gridUsedUtilisation(const gridPairCandidate& c, double width, double height, int count, double outerArea)
{
    const int nx = gridBlocksAlong(width, c.blockWidth, c.columnStep);
    const int ny = gridBlocksAlong(height, c.blockHeight, c.rowStep);
    // The margin left beside the last block does not count as used. With 3 blocks of 300 at step
    // 250 and 2 of 200 at step 200, the used part is 800 x 400, and 12 copies of area 20000 fill
    // 75 percent.
    const double usedWidth = (nx - 1) * c.columnStep + c.blockWidth;
    const double usedHeight = (ny - 1) * c.rowStep + c.blockHeight;
    if (nx == 0 || ny == 0 || !(usedWidth * usedHeight > 0.0)) return 0.0;
    return count * outerArea * 100.0 / (usedWidth * usedHeight);
}

bool gridRefineBetter(int mode, double area, double bestArea, int count, int bestCount, double utilisation,
                      double bestUtilisation)
{
    // Both must hold: a higher count at a lower utilisation is refused, and equal values let the
    // later trial win.
    if (mode == 2) return count > bestCount - 1e-6 && utilisation > bestUtilisation - 1e-6;
    return area < bestArea + 1e-6;
}

bool gridClustersFillQuantity(int minimum, int placements, double width, double height, const gridPairCandidate& c)
{
    if (placements <= 0) return false;
    // Integer division drops an incomplete cluster: 25 parts in clusters of 4 make 6, which fill a
    // frame holding at most 6.
    return minimum / placements >= gridClustersOnFrame(width, height, c);
}

int gridCellSteps(double step, double cellSize, bool exactDistance, bool partHoleMaps)
{
    if (!exactDistance || partHoleMaps || !(cellSize > 0.0)) return 0;
    // The result spans more than the step: 100 over cells of 8 gives 13 cells, and so does an
    // exact 96. The limit is applied before the cast, so a huge quotient cannot overflow the
    // integer.
    return static_cast<int>(std::min(std::trunc(step / cellSize + 1.0), 32767.0));
}

gridRunSwitches gridTwoPartSwitches(int partsToNest, bool frameTaken, int gridGenerationMethod)
{
    gridRunSwitches out;
    if (partsToNest == 2) {
        out.partHoleMapsOff = frameTaken;
        out.bestDirectionPerSheet = true;
        out.flatEndOff = true;
    }
    if (gridGenerationMethod != 0) out.flatEndOff = true;
    return out;
}

} // namespace zorafit
