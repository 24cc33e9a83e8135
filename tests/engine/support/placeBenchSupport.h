#pragma once

// What the placement benches share: map building over drawings taken as they are (the "offset"
// drawing is a copy of the drawing, for parts whose offset is drawn in already, and the centroid
// is the profile's area centroid), and a fresh free sheet map for each round.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/geometry/primitives/geomMeasure.h"
#include "engine/placement/place/placePartOnSheet.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/prep/cmapPartBuild.h"

namespace engineTest {

class copyGeometry final : public zorafit::cmapPrepGeometry {
public:
    bool offsetPartDrawing(const zorafit::nestDrawing& drawing, double, int, zorafit::nestDrawing& grown) override
    {
        std::unique_ptr<zorafit::nestDrawing> copy = zorafit::cmapCopyDrawing(drawing);
        for (int p = 0; p < copy->count; ++p) grown.append(std::move(*copy->at(p)));
        return true;
    }
    zorafit::Dpoint2 profileCentroid(const zorafit::nestPartProfile& profile) override
    {
        double area = zorafit::geomProfileArea(*profile.entities, 0);
        zorafit::Dpoint2 c;
        zorafit::geomProfileCentroid(*profile.entities, area, c.x, c.y);
        return c;
    }
};

// The bench's work folder under TMPDIR (or /tmp), made, and the map building in it at the cell.
// The folder is the process's own, so two runs at once (a profiler beside the bench) do not
// share work files.
inline std::filesystem::path benchWorkFolder(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path folder =
        std::filesystem::path(tmp ? tmp : "/tmp") / (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}
inline zorafit::cmapPrepParams benchPrepParams(const std::filesystem::path& folder, double cell)
{
    zorafit::cmapPrepParams prep;
    prep.resolution = cell;
    prep.workFolder = folder.string();
    return prep;
}

// A free sheet map of the size as the only sheet map, its window the whole map; the placement
// values and the worker's counts reset, the result emptied.
inline void freshSheetMap(double length, double width, double cell, zorafit::angularCmap& sheetMap,
                          zorafit::placeSheetMaps& maps, zorafit::placeParams& params, zorafit::placeWorker& worker,
                          zorafit::placeSheetResult& result)
{
    sheetMap.cmap = zorafit::cellMapHolder(zorafit::cmapFromRectangle(length, width, cell, zorafit::cmapKind::working));
    sheetMap.windowFirstRow = 1;
    sheetMap.windowFirstColumn = 1;
    sheetMap.windowLastRow = sheetMap.cmap->rows;
    sheetMap.windowLastColumn = sheetMap.cmap->columns;
    maps.maps[0] = &sheetMap;
    params = zorafit::placeParams{};
    params.cellSize = cell;
    zorafit::placeResetCounter(worker);
    result = zorafit::placeSheetResult{};
}

} // namespace engineTest
