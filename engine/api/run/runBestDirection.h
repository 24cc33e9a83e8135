#pragma once

// The best nesting direction of a sheet: before each sheet copy is nested, it is nested on trial
// in both directions without reporting, and the direction that uses the material better is kept.

#include "engine/api/run/runOrderState.h"

namespace zorafit {

// The measures of one direction's trial.
struct dirTrialMeasure {
    double utilisation = 0.0; // the parts' area over the sheet's, percent
    double density = 0.0;     // the parts' area over their nested box, percent
};

// The direction (1 X, 2 Y) the two trials choose: the higher utilisation; on a tie the higher
// density; on a tie of both, keep.
int dirTrialChoose(const dirTrialMeasure& one, const dirTrialMeasure& two, int keep);

// The measures of a trial's layout on the sheet; zero for a layout that holds nothing.
dirTrialMeasure dirTrialMeasureOf(const nestSheetResult& result, const sheetRecord& sheet, double cellSize);

// True while a trial nests: the run's reports become plain progress reports and nothing the
// caller could steer is raised.
bool dirTrialRunning(const nestEngine& engine);

// Per sheet copy with the best-direction option on: the sheet is nested on trial in each
// direction from the same part counts, its direction set to the better one and the run's sheet
// frame with it. Nothing of the trials stays on the parts. After a stop the direction is chosen
// all the same and the caller finds the stop flag set.
void dirTrialRunSheet(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params);

} // namespace zorafit
