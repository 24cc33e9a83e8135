#pragma once

// Choosing how a grid-fit part is paired: the candidate orientations, their counts on the sheet
// and the rules that pick one candidate, one same-angle trial or one refined angle.

#include <vector>

namespace zorafit {

struct gridPairCandidate {
    double columnStep = 0.0;
    double rowStep = 0.0;
    double blockWidth = 0.0;
    double blockHeight = 0.0;
    double blockArea = 1e12;
    int count = 0;       // clusters on the sheet in its own orientation
    int countTurned = 0; // and with the sheet turned by a quarter
    bool chosen = false;
};

// 2 (both copies at one angle, the half turn), or one more per step up to a quarter turn when
// the step is at most 90 and the part has no angle list. The candidates are held in a table
// sized by this count, so a fine step makes a longer table instead of writing past a fixed one.
int gridCandidateCount(double stepAngle, bool hasAngleList);

// Whole blocks along one side: trunc((side - block) / step + 1), 0 when not even one fits.
int gridBlocksAlong(double side, double block, double step);

// Clusters on a width x height frame.
int gridClustersOnFrame(double width, double height, const gridPairCandidate& c);

// The counting frame for one candidate: a tall block on a part without angle list counts on
// the sheet turned; a two-angle list on a sheet marked for its orientation turns it (back).
void gridCountCandidate(gridPairCandidate& c, double width, double height, bool hasAngleList, bool twoAngleList,
                        bool sheetOrientationFlag);

// The chosen candidate's index: candidate 0 first; a later one whose block is below the best
// times the tolerance (1.01 with more than three candidates) takes over, and lowers the best
// only when it is really smaller. Marks the chosen flag.
int gridChooseCandidate(std::vector<gridPairCandidate>& candidates);

// What the part alone gives on the sheet, in the candidates' terms: its count and block area.
struct gridSingleMeasure {
    int count = 0;
    double measure = 1e12;
};

// With two parts on one rectangular sheet, by clusters on the sheet: the counts with the sheet
// turned take the place of all counts when their largest is larger; every count, the single
// one's too, is capped at half the minimum quantity; walking the candidates from the single
// part, one wins with a higher count, or an equal count and a block smaller by more than 1e-6.
// Candidates that were not built (block area 1e12) take no part. The chosen index, or -1 when
// none won (the part stays single). Marks the chosen flag.
int gridChooseByCount(std::vector<gridPairCandidate>& candidates, int minimumQuantity, gridSingleMeasure single = {});

// Same-angle trials: by count first on a rectangular sheet with two parts, else by area.
bool gridSameAngleBetter(bool byCount, int count, double area, int bestCount, double bestArea);

struct gridRefineStart {
    double angle = 0.0;
    double delta = 0.0;
};

// Mode 1 starts at 90, mode 2 at the part's first list angle; step / 20 at most 5 per trial,
// part-in-part starts 10 lower (when it can) and goes by 1.
gridRefineStart gridRefineStartOf(int mode, double stepAngle, double firstAngle, bool partInPart);

// Utilisation in percent of the used part of the frame by count copies of the outline area.
double gridUsedUtilisation(const gridPairCandidate& c, double width, double height, int count, double outerArea);

// Mode 1 keeps the smallest block, mode 2 the most clusters at the best utilisation.
bool gridRefineBetter(int mode, double area, double bestArea, int count, int bestCount, double utilisation,
                      double bestUtilisation);

// Whether the minimum quantity as clusters of placements copies fills the frame.
bool gridClustersFillQuantity(int minimum, int placements, double width, double height, const gridPairCandidate& c);

// Run-wide settings a grid part's pairing switches for the rest of the run. With two parts to
// nest the part-hole maps go (only when the part counts on the one sheet), the best nesting
// direction is tried per sheet and the flat end goes; a grid-generation method also takes the
// flat end away.
struct gridRunSwitches {
    bool partHoleMapsOff = false;
    bool bestDirectionPerSheet = false;
    bool flatEndOff = false;
    bool operator==(const gridRunSwitches&) const = default;
};
gridRunSwitches gridTwoPartSwitches(int partsToNest, bool frameTaken, int gridGenerationMethod);

// The pattern steps in cells the exact fit reads, 0 when it does not (no exact distance, or
// part-hole maps asked for); within 16 bits.
int gridCellSteps(double step, double cellSize, bool exactDistance, bool partHoleMaps);

} // namespace zorafit
