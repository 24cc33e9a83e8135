// The exact module's steps for the grid fit: the free travel of a pattern's copies on their exact
// outlines, and a copy stored where the pattern put it.

#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/modules/exactplace/exactPlaceModule.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

namespace {

// The fine fit's window, in cells, as for a settled copy.
constexpr double gridFineFitCells = 5.0;

} // namespace

double exactPlaceModule::gridFreeTravel(const partToBeNested& part, const std::vector<partPosnOnSheet>& origins,
                                        int direction)
{
    if (!ready() || placed_.empty() || origins.empty()) return 0.0;
    const bool module4 = run.params->partDistanceType == 1;
    // Every copy's outline at its cell origin, as one set that moves as a whole.
    contourSet together;
    together.kind = contourSetPart;
    std::vector<contourSet> copies(origins.size());
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const contourSet* own = readPartProfile(part, origins[i].angle);
        if (!own) return 0.0;
        outlineAtCell(part, *own, module4, origins[i], copies[i]);
        contourSetAppendProfiles(copies[i], together);
        if (i == 0) together.box = copies[i].box;
        else nestBoxUnion(copies[i].box, together.box);
        together.tag = copies[i].tag;
        together.angle = copies[i].angle;
    }
    contourSetList obstacles;
    for (const contourSet& s : placed_) obstacles.push_back(&s);
    const double window = gridFineFitCells * run.params->cellSize;
    travelRange range;
    if (module4) {
        const nestBox& sheetBox =
            module4SecondBox().xmax > module4SecondBox().xmin ? module4SecondBox() : placed_.front().box;
        fitModule4FineFit(together, window, direction, range, obstacles, settings, sheetBox);
    } else {
        fitModule2FineFit(together, window, direction, range, obstacles, settings);
    }
    const double t = direction == travelTowardsNegX ? range.negX : range.negY;
    return t > 0.0 ? 0.0 : t;
}

int exactPlaceModule::gridStoreAt(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column)
{
    if (!ready() || placed_.empty()) return -1;
    if (row >= exactMaxCellIndex || column >= exactMaxCellIndex) return 0;
    placeEntry entry;
    const contourSet* own = readExactMap(part, pair[0], entry) ? readPartProfile(part, pair[0].angle) : nullptr;
    if (!own) {
        // No copy stands on the sheet without its exact outline.
        nestReportMessage(nestMsgPartResultsRead, nestSeverity::warning, nestOutput::shown,
                          std::string(part.nameView()));
        return 0;
    }
    contourSet outline;
    outlineAtCell(part, *own, run.params->partDistanceType == 1, pair[1], outline);
    // The reference point as a settled copy reports it: from its outline's corner.
    partPosnOnSheet position = pair[0];
    const fineFitFrame frame = frameOf(*own, entry);
    position.refX = position.x - frame.reference.x;
    position.refY = position.y - frame.reference.y;
    placeStorePartPosition(*run.worker, part, run.maps.plain(), entry, position, part.type, row, column, 0, *run.params,
                           *run.result);
    outline.kind = contourSetPart;
    outline.instanceId = run.worker->instanceCounter;
    placed_.push_back(std::move(outline));
    return 1;
}

} // namespace zorafit
