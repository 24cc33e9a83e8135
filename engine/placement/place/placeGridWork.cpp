/*
 * Maintains worker.gridWorkArea, a working copy of the sheet map, and measures the steps of a grid
 * part from its first map. The copy is made on demand, then reduced by newly occupied sheet cells
 * or by whole rectangles, while gridWorkSheet remembers which sheet map it came from.
 * placeReleaseWorkArea has to run between sheets, because keepWorkArea accepts whatever copy is
 * already there.
 */
#include "engine/placement/place/placeGridWork.h"

#include <algorithm>

#include "engine/profiles/cellmap/cellMapFit.h"
#include "engine/profiles/pair/cmapGridPitches.h"

namespace zorafit {

bool updateWorkArea(placeWorker& worker, const angularCmap& sheetRecord)
{
    const cellMap& sheet = *sheetRecord.cmap;
    angularCmap& work = worker.gridWorkArea;
    // A later sheet map could get the same address and size as the earlier one, so this test
    // relies on the release between sheets.
    if (worker.gridWorkSheet == &sheet && work.cmap && work.cmap->rows == sheet.rows &&
        work.cmap->columns == sheet.columns) {
        cellMapHolder occupied(cmapCopyTo(sheet, cmapKind::working));
        if (!occupied) return false;
        cmapInvert(*occupied);
        return cmapMarkPlacedPart(*work.cmap, *occupied, 1, 1) == 1;
    }
    placeReleaseWorkArea(worker);
    angularCmapCopyHeader(sheetRecord, work);
    work.cmap = cellMapHolder(cmapCopyTo(sheet, cmapKind::working));
    if (!work.cmap) return false;
    worker.gridWorkSheet = &sheet;
    return true;
}

bool keepWorkArea(placeWorker& worker, const angularCmap& sheetRecord)
{
    if (worker.gridWorkArea.cmap) return true;
    return updateWorkArea(worker, sheetRecord);
}

bool markWorkRectangle(placeWorker& worker, const cellMap& part, int row, int column)
{
    cellMap* work = worker.gridWorkArea.cmap.get();
    if (!work) return true;
    // Rows and columns count from 1: on 100 work rows, a 30-row part at row 81 is clipped to 100 -
    // 81 + 1 = 20.
    const int rows = std::min(static_cast<int>(part.rows), work->rows - row + 1);
    const int columns = std::min(static_cast<int>(part.columns), work->columns - column + 1);
    if (rows < 1 || columns < 1) return true;
    return cmapMarkRectangle(*work, row, column, rows, columns) == 1;
}

void placeReleaseWorkArea(placeWorker& worker)
{
    worker.gridWorkArea = angularCmap{};
    worker.gridWorkSheet = nullptr;
}

bool gridPitchesOfLoadedMaps(partToBeNested& part, const std::vector<placeEntry>& records, const placeParams& params)
{
    if (part.fitType != 3 || part.commonEdge != 0 || records.empty()) return false;
    if (params.exactDistance != 0 && !params.partInPart) return false;
    const partClusterInfo* cluster = part.cluster.get();
    if (cluster && (cluster->columnStepCells != 0 || cluster->rowStepCells != 0)) return false;
    angularCmap first;
    angularCmapCopyHeader(records.front().header, first);
    // Measured on a copy, which leaves the loaded record as it is.
    first.cmap = cellMapHolder(cmapCopyTo(records.front().cmap(), cmapKind::working));
    if (!first.cmap) return false;
    if (cluster && cluster->kind == 12) return cmapGridPitchesPair(part, first, params.nestingAngle) == 1;
    return cmapGridPitchesSingle(part, first, params.nestingAngle) == 1;
}

} // namespace zorafit
