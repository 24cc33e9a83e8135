#pragma once

// The best nesting direction: per sheet copy, the copy is nested on trial in both directions
// without reporting; for the whole order, the order pass runs on copies in each direction, its
// layouts recorded, and the better direction's layouts are replayed to the caller.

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

// The whole-order choice: the higher utilisation; on a tie the higher density of the last
// layout, direction 1 when those tie too.
int dirTrialChooseOrder(const dirTrialMeasure& one, const dirTrialMeasure& two);

// True while a whole-order trial nests: its layouts are recorded in place of the nested-sheet
// callback, its end in place of the nested-order callback, and no run-time addition is offered.
bool dirTrialRecording(const nestEngine& engine);

// While a whole-order trial nests: with closing 0 the current layout of the copies is measured
// and stored; with closing 1 the trial's pass has ended and its utilisation is settled (all its
// layouts but the last, or its only one). Past 1000 layouts of a direction message 2 stops the run.
void dirTrialRecordLayout(nestEngine& engine, int copies, int closing);

// The whole order with the best-direction option in its first form: in place of the order's
// passes, one pass on copies in each direction; the better direction set on the order's sheets
// and its layouts replayed, after which the order's parts hold the totals reported. After a
// stop in a trial the direction is set all the same and nothing is replayed. 0: no further pass.
int dirTrialRunOrder(nestEngine& engine, nestSheetList& sheets, nestPartList& parts, nestParameters& params);

// True while a trial nests: the run's reports become plain progress reports and nothing the
// caller could steer is raised.
bool dirTrialRunning(const nestEngine& engine);

// Per sheet copy with the best-direction option on: the sheet is nested on trial in each
// direction from the same part counts, its direction set to the better one and the run's sheet
// frame with it. Nothing of the trials stays on the parts. After a stop the direction is chosen
// all the same and the caller finds the stop flag set.
void dirTrialRunSheet(nestEngine& engine, sheetRecord& sheet, nestPartList& parts, nestParameters& params);
// A per-sheet trial's layout kept for the given copies (master plates): summed into the
// direction's utilisation and density.
void dirTrialRecordSheet(nestEngine& engine, int copies);

} // namespace zorafit
