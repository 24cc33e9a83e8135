#include "engine/placement/place/placeSheetModules.h"

#include <algorithm>

#include "engine/geometry/primitives/dwgProfileOps.h"

namespace zorafit {

std::vector<angularCmap> sheetMapRecordsCreate(int commonEdge, int alternateSheet)
{
    int n = alternateSheet ? commonEdge : commonEdge + 1;
    return std::vector<angularCmap>(static_cast<std::size_t>(std::max(n, 1)));
}

int moduleSheetFromBoxes(placeWorker& worker, const geomBox& usable, const geomBox& clipped, const placeParams& params)
{
    placeModules& modules = worker.module();
    if (params.exactDistance) {
        modules.initModule3();
        modules.initModule2();
    }
    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile(usable, sheet);
    dwgAddRectangleProfile(clipped, sheet);
    modules.module3Sheet(sheet);
    if (params.exactDistance) modules.module2Sheet(sheet);
    return 1;
}

int moduleSheetFromDrawing(placeWorker& worker, const nestDrawing& sheet, const placeParams& params)
{
    if (!params.exactDistance) return 1;
    placeModules& modules = worker.module();
    modules.initModule3();
    modules.initModule2();
    modules.module3Sheet(sheet);
    modules.module2Sheet(sheet);
    return 1;
}

int placeReleaseModuleData(placeWorker& worker, const placeParams& params)
{
    placeModules& modules = worker.module();
    if (!params.commonPunch) {
        if (params.commonEdge) {
            modules.freeEdgeModuleLists();
            modules.freeModule3ContourSets();
            modules.freeModule2ContourSets();
        } else if (params.exactDistance) {
            modules.resetModule2List();
            modules.freeModule3ContourSets();
        }
    }
    modules.releaseModule3Records();
    return 1;
}

} // namespace zorafit
