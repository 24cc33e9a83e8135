#pragma once

// A pair cluster nested as a grid of pair blocks: the block's column and row steps from the
// pair drawing at one angle, and the angle at which the block is smallest.

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/prep/prepPartCellMaps.h"
#include "engine/profiles/parts/partToBeNested.h"

namespace zorafit {

// The column step (the pair's map beside itself) and row step (under a row of itself at that
// pitch) of the pair drawing and its offset drawing at angle 0, in lengths; the cluster keeps
// them in cells. With exact distance or common punch the common cut shortens them (the column
// step unless the part is punched with the first tool kind), and the row step becomes that of the
// row above less its common cut. 0 when no map or step can be found; the
// outputs are then left as they were.
int cluComputePairOffsets(partToBeNested& part, const cmapPrepParams& params, const nestDrawing& drawing,
                          const nestDrawing& offsetDrawing, prepPairSteps& steps, double& columnStep, double& rowStep);

// The row step of a grid of pair blocks shortened by the cuts a block shares with the row above:
// the row of blocks above (the copies of the shifted drawings at the column step e along both
// sides, within the block width), at the given row step for a part cut on its common edge,
// otherwise at the block height with the block straight above among them. A part punched with
// the second tool kind shares no cut upwards. The row step becomes the given one (common edge)
// or the block height, less the reduction; without common edges no less than half the block
// height, so that the row two up stays clear. Result 1.
int cluChainPairCopies(partToBeNested& part, const nestDrawing& drawing, const nestDrawing& offsetDrawing,
                       const nestDrawing& shiftedDrawing, const nestDrawing& shiftedOffset, int commonEdge,
                       double blockWidth, double blockHeight, double columnStep, double& rowStep, prepPairSteps& steps);

// The orientations the block is compared at: the part's own list, or from its step angle (at
// least 5 degrees) when that is not a multiple of 90.
std::vector<double> cluPairAngles(const partToBeNested& part);

// The pair drawing turned to each of the part's orientations, offset, and measured: the angle of
// the smallest block (column step x row step). An angle whose offset or steps fail takes no part.
// At a multiple of 90 degrees, or when every angle failed, the part keeps steps of 90 degrees
// with its steps in cells reset, and the result is 0; otherwise the part is turned to that one
// angle, the cluster takes its steps and block, and the result is 1.
int cluFindBestPairAngle(partToBeNested& part, const nestDrawing& pairDrawing, const cmapPrepParams& params,
                         cmapPrepGeometry& geometry, prepPairSteps& steps);

} // namespace zorafit
