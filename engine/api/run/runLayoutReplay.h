#pragma once

// The layouts a whole-order direction trial recorded, kept until the order run ends, and their
// replay through the caller's callbacks once the better direction is known.

#include <memory>
#include <vector>

#include "engine/api/run/runOrderState.h"
#include "engine/placement/commonedge/commonEdgeState.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

// One recorded layout: its identical copies, its summary with instance lists of its own, the
// sheet record as it stood when the layout was finished and the sheet's common edges.
struct storedLayout {
    int copies = 1;
    nestSheetResult result;
    sheetRecord sheet;
    commonEdgeSheetState commonEdges;
};

// A copy of the layout that shares no instance list with the original.
nestSheetResult storedLayoutCopy(const nestSheetResult& result);

// Raises the stored layouts as if they had just been nested: for each, progress 3, progress 1
// per instance, the nested-sheet callback with its copies; then the nested-order callback with
// the number of layouts and their copies; the common-edge inquiries answer each layout's own edges. The callbacks are called directly, without journal
// lines or timer brackets. A 0 answer ends the replay without the nested-order callback and
// leaves the engine's stop flag as it was. Each layout's nested count goes to the order's sheet
// of its name; the trial's part list is the current one while the replay runs.
void dirTrialReplay(nestEngine& engine, const std::vector<storedLayout>& layouts, nestSheetList& orderSheets,
                    std::unique_ptr<nestPartList>& trialParts);

} // namespace zorafit
