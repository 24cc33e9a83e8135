#pragma once

// Before a run, a grid-fit part of more than one copy is laid out for the grid fit: as a circle
// pattern when it is a circle, as a single copy at one orientation when pairing cannot help, or
// as a pair of its copies at the candidate orientation whose pair block is smallest (or, with
// two parts on one rectangular sheet, gives the most pairs on it). Either way it becomes a
// cluster of itself, and its cell-map work files are written.

#include "engine/placement/grid/gridPairChoice.h"
#include "engine/profiles/prep/cmapAnalysePart.h"
#include "engine/profiles/prep/prepPartCellMaps.h"

namespace zorafit {

// The sheet the pairs are counted on: the usable width and height (0 when there is no single
// rectangular sheet), and whether the sheet asks its parts to keep their orientation.
struct gridSheetFrame {
    double width = 0.0;
    double height = 0.0;
    bool rectangular = false;
    bool orientationFlag = false;
    bool taken = false; // the order has one sheet and the part no angle list
};

// What the preparation uses of the run.
struct gridPrepRun {
    cmapAnalysisParams params; // the pairing may switch the part-hole maps off
    cmapAnalysisServices& services;
    cmapPrepGeometry& geometry;
    prepPairSteps& steps;
    gridSheetFrame frame;
    int partsToNest = 0;    // the parts of the order with a minimum quantity
    int circleGridType = 1; // 1 staggered circles, 0 square
    int gridGenerationMethod = 0;
    gridRunSwitches switches; // out: what the pairing switched for the rest of the run
};

// The part prepared as above; 1, also after a stop asked for by the progress answer (then nothing
// is prepared), or 0 when its drawing cannot be had or its part maps cannot be built. With
// zeroOffsetAllowed a part with punch profiles keeps no offset when neither common punch nor
// common edge is on.
int runPrepareGridPart(partToBeNested& part, double stepAngle, gridPrepRun& run, bool zeroOffsetAllowed);

// The pair candidates tried and the best one built as the part's cluster, its quantities counted
// in pairs: 1, or 0 when a candidate after the first or the final build fails (the part is then
// as it was before the choice). Each candidate's copies are turned by its angles.
int gridChoosePairing(partToBeNested& part, double stepAngle, gridPrepRun& run);

// Pairs of two copies at one angle, every step up to a half turn: the best block area (1e12 when
// none was built), the part's cluster the best pair's and angle its angle. byCount ranks by the
// clusters on the frame first.
double gridBestSameAnglePair(partToBeNested& part, double stepAngle, gridPrepRun& run, bool byCount, double& angle);

// Twenty trials of the chosen pair at finer angles (mode 1 from 90 for the smallest block, mode 2
// from the part's first list angle for the most clusters at the best use of the frame); the
// part's cluster and angle list become the best trial's. 0 when mode 2 is asked and the part's
// clusters do not fill the frame, or no trial was built (the part is then as it was).
int gridRefinePairAngle(partToBeNested& part, double stepAngle, gridPrepRun& run, int mode, bool sameOrientation,
                        double& angle);

} // namespace zorafit
