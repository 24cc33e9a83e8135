#pragma once

// The lists of a job description as the engine context holds them: the part list with the record
// being defined, the part-specific cutter diameters, the open group and cluster, and the order's
// sheet list with the sheet being added.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/nestEngine.h"
#include "engine/profiles/parts/nestPartList.h"
#include "engine/profiles/parts/partDrawingList.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

struct nestOrderLists {
    std::unique_ptr<nestPartList> parts;
    partToBeNested partBeingDefined;
    std::vector<double> pendingAngles; // for the next part stored
    std::unique_ptr<parray1<partSpecificCutterDia>> cutterDiameters;

    partToBeNested groupRecord;
    bool groupOpen = false;

    partToBeNested clusterRecord;
    bool clusterOpen = false;    // started and not dropped or stored
    bool clusterStarted = false; // a cluster was started since the part list was made
    bool clusterInfoGiven = false;
    int storedCluster = -1; // the index the open cluster was stored at, while it is current

    std::unique_ptr<nestSheetList> sheets;
    sheetRecord pendingSheet;
    int partWalk = -1;

    std::unique_ptr<partDrawingList> drawings; // the run's part drawings
};

// The engine's lists, made on first use.
nestOrderLists& nestListsOf(nestEngine& engine);
// The engine's part list; null when none was started.
nestPartList* nestPartListOf(nestEngine& engine);
// The engine's sheet list; null when no order was started or the list was freed.
nestSheetList* nestSheetListOf(nestEngine& engine);
// The part list's capacity for lists made from now on.
int nestPartListCapacity(const nestEngine& engine);
// The first part of the name without regard to letter case: 1 with its index and a copy of it;
// else 0 with the index the list's count (0 without a list).
int nestFindPartByName(nestEngine& engine, std::string_view name, int* index, partToBeNested* record);
// The engine's part list; 0 with null when none was started.
int nestGetPartList(nestEngine& engine, nestPartList** out);
// Makes another list the engine's part list and hands back the one it replaces.
std::unique_ptr<nestPartList> nestSetPartList(nestEngine& engine, std::unique_ptr<nestPartList> list);
// Removes the first part of the name (exact comparison), later parts moving down; 0 when absent.
int nestPartListRemove(nestEngine& engine, std::string_view name);
// Releases the order's sheet list (after a run that was asked to stop); the order then has none
// until the next order start.
void nestFreeSheetList(nestEngine& engine);

} // namespace zorafit
