#include "engine/modules/exactplace/exactPlaceModule.h"

#include <cmath>
#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/modules/exact/exactApplyFineFit.h"
#include "engine/modules/exact/profileWorkFile.h"
#include "engine/placement/place/placeMaps.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

namespace {

// The window of the fine fit, in cells.
constexpr double fineFitCells = 5.0;

const contourSet* setOfAngle(const std::vector<contourSet>& sets, double angle)
{
    for (const contourSet& s : sets)
        if (std::fabs(s.angle - angle) < 1e-4) return &s;
    return nullptr;
}

const placeEntry* entryOfAngle(const std::vector<placeEntry>& entries, double angle)
{
    for (const placeEntry& e : entries)
        if (std::fabs(e.header.angle - angle) < 1e-4) return &e;
    return nullptr;
}

// No part stands on the sheet without its exact outline.
bool refuse(const partToBeNested& part)
{
    nestReportMessage(nestMsgPartResultsRead, nestSeverity::warning, nestOutput::shown, std::string(part.nameView()));
    return false;
}

} // namespace

void exactPlaceModule::module2Sheet(const nestDrawing& sheet)
{
    placed_.clear();
    contourSet set;
    contourSetFromDrawing(sheet, set);
    set.kind = contourSetSheet;
    placed_.push_back(std::move(set));
}

bool exactPlaceModule::exactFineFitStore(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column)
{
    if (!run.worker || !run.sheet || !run.params || !run.result || !run.maps.maps[0]) return false;
    placeParams& params = *run.params;
    angularCmap& sheetMap = run.maps.plain();

    std::vector<placeEntry> entries;
    cmapLoadPartMaps(*run.worker, *run.sheet, run.maps, part, params, entries, 1);
    const placeEntry* entry = entryOfAngle(entries, pair[0].angle);
    if (!entry) return refuse(part);

    partPosnOnSheet position = pair[0];
    const bool settle = params.exactDistance && part.commonEdge != 1 && !placed_.empty();
    contourSet settled;
    if (settle) {
        std::vector<contourSet> sets;
        if (!profileWorkFileLoad(profileWorkFilePath(std::string(part.type.shortId.data()), ".off"), sets))
            return refuse(part);
        const contourSet* own = setOfAngle(sets, pair[0].angle);
        if (!own) return refuse(part);
        contourSet atRaster;
        contourSetTranslateCopy(*own, {0.0, 0.0}, {pair[0].x, pair[0].y}, atRaster);
        atRaster.kind = contourSetPart;
        contourSetList obstacles;
        for (const contourSet& s : placed_) obstacles.push_back(&s);
        double dx = 0.0, dy = 0.0;
        fitModule2Settle(atRaster, fineFitCells * params.cellSize, obstacles, settings, settled, dx, dy);

        fineFitFrame frame;
        frame.cellSize = params.cellSize;
        frame.mirrored = params.mirrored;
        frame.sheetOffset = {sheetMap.refX, sheetMap.refY};
        frame.sheetOrigin = {sheetMap.originX, sheetMap.originY};
        frame.sheetBox = placed_.front().box;
        frame.partOffset = {entry->header.originX, entry->header.originY};
        frame.reference = {-entry->header.refX, -entry->header.refY};
        frame.setWidth = atRaster.box.xmax - atRaster.box.xmin;
        partPosnOnSheet after = pair[1];
        after.x += dx;
        after.y += dy;
        fitModuleApplyFineFit(frame, position, pair[1], after, row, column);
        // A move the cells could not hold stays at the raster position: the set follows the stored one.
        if (!params.mirrored &&
            (std::fabs(position.x - pair[0].x - dx) > 1e-9 || std::fabs(position.y - pair[0].y - dy) > 1e-9))
            contourSetTranslateCopy(*own, {0.0, 0.0}, {position.x, position.y}, settled);
        settled.kind = contourSetPart;
    }
    placeStorePartPosition(*run.worker, part, sheetMap, *entry, position, part.type, row, column, 0, params,
                           *run.result);
    if (settle) {
        settled.instanceId = run.worker->instanceCounter;
        placed_.push_back(std::move(settled));
    }
    return true;
}

} // namespace zorafit
