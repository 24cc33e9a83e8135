#pragma once

// The cutting order of one torch group: the first item from the start corner, then always the
// best-scored uncut neighbour, stepping back along the order when the current item has none left
// and starting a new chain from the last cut position when the chain is exhausted. Items inside a
// hole are ordered the same way just before the item that holds them. Circular sheets are cut in
// vertical bands instead.

#include <vector>

#include "engine/api/sequencing/sequencer/seqRun.h"

namespace zorafit {

// The first item of a chain among the uncut items of the list: the nearest (box corner and
// reference point) of those touching the window, else the nearest of all; -1 when none is uncut.
int seqChooseStart(seqRunContext& run, seqGroup& group, const std::vector<int>& list, const Dpoint2& start,
                   const Dpoint2& far);
// The best-scored open candidate after the current item; 1 with it, 0 when there is none.
int seqScoreNext(seqRunContext& run, seqGroup& group, int current, int& next);
int seqScoreNextByLeads(seqRunContext& run, seqGroup& group, int current, int& next);
// The ordinary sequencing of the items of one host; 1, or 0 when stopped.
int seqChain(seqRunContext& run, seqGroup& group, const seqHost& host, const Dpoint2& start, const Dpoint2& far);
// The bands of a circular sheet for the items lying free on it; 1, or 0 when stopped.
int seqBands(seqRunContext& run, seqGroup& group);
// The start window of a hole of an item.
void seqHoleWindow(const seqRunContext& run, const seqItem& item, int hole, Dpoint2& start, Dpoint2& far);
// The diagnostic record and the progress report after an appended item; 0 when the caller stops.
int seqReportPart(seqRunContext& run, const seqGroup& group, const seqItem& item);
// A point in the start-corner frame.
Dpoint2 seqCornerMirror(const seqRunValues& v, const Dpoint2& p);

} // namespace zorafit
