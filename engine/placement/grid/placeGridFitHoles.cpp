#include "engine/placement/grid/placeGridFitHoles.h"

#include "engine/placement/grid/gridPattern.h"
#include "engine/placement/place/placeStore.h"
#include "engine/placement/place/placeWorkFileMap.h"
#include "engine/profiles/cellmap/cellMapFit.h"

namespace zorafit {

namespace {

constexpr int holeMapFileCode = 6;      // ".php"
constexpr int exactHoleMapFileCode = 7; // ".exp"

const std::uint16_t* rowOrderOf(const placeEntry& record)
{
    return record.rowOrder.empty() ? nullptr : record.rowOrder.data();
}

// The column from which the part's true shape fits at the row, searching from the column on; 0
// when it fits nowhere before the last column.
int fitFrom(const cellMap& map, const placeEntry& record, int row, int column, const placeCorner& last, int nestExtent)
{
    if (row < 1 || column < 1) return 0;
    int failing = 0, at = 0;
    return cmapFindFitInRowsOrdered(map, record.cmap(), rowOrderOf(record), &failing, row, column, last.column,
                                    nestExtent, last.row, &at)
               ? at
               : 0;
}

} // namespace

void gridNodeSetHoleMap(gridNodeList& nodes, int flag)
{
    if (!nodes.empty()) nodes.back().holeMap = flag;
}

angularCmap* runCurrentSheetMap(placeWorker& worker)
{
    return worker.partInPartMap && worker.partInPartMap->cmap ? worker.partInPartMap : nullptr;
}

int placeSetMarkMode(placeWorker& worker, int flag)
{
    worker.inHole = flag;
    return 1;
}

gridHoleFit::gridHoleFit(placeWorker& worker, const placeParams& params) : worker_(worker)
{
    if (params.partInPart) map_ = runCurrentSheetMap(worker);
}

gridHoleFit::~gridHoleFit()
{
    if (active()) placeSetMarkMode(worker_, 0);
}

bool gridHoleFit::firstCopy(const std::function<bool(angularCmap&)>& search, angularCmap& searchMap,
                            placeParams& params)
{
    const int count = params.fewRowsAbove;
    const int suppressed = worker_.suppressStartRowUpdate;
    params.fewRowsAbove = 0;
    placeSetMarkMode(worker_, 1);
    pass_ = true;
    // A search in the holes leaves the start rows of the sheet's search where they were.
    worker_.suppressStartRowUpdate = 1;
    bool found = search(*map_);
    worker_.suppressStartRowUpdate = suppressed;
    if (!found && !worker_.stopRequested) {
        placeSetMarkMode(worker_, 0);
        pass_ = false;
        params.fewRowsAbove = searchMap.cmap ? static_cast<int>((searchMap.cmap->rows + 1) * 0.2) : 0;
        found = search(searchMap);
    }
    params.fewRowsAbove = count;
    return found;
}

bool gridHoleFit::beginPattern()
{
    scratch_ = cellMapHolder{};
    if (!active() || !pass_) return true;
    scratch_ = cellMapHolder(cmapCopyTo(*map_->cmap, cmapKind::working));
    return static_cast<bool>(scratch_);
}

gridHoleFit::verdict gridHoleFit::fit(const cellMap& sheet, const placeEntry& record, int row, int column,
                                      const placeCorner& last, int nestExtent, bool exact, int columnStep,
                                      int lastFittedColumn)
{
    verdict v;
    const cellMap& map = record.cmap();
    if (pass_) {
        const cellMap& holes = scratch_ ? *scratch_ : *map_->cmap;
        const int at = fitFrom(holes, record, row, column, last, nestExtent);
        if (at == 0) {
            v.endsRow = exact;
            return v;
        }
        if (exact && lastFittedColumn > 0 && at > lastFittedColumn + columnStep) {
            v.endsRow = true;
            return v;
        }
        // The holes of the part-in-part map are free on the sheet too, unless a copy that lay
        // over a hole's edge took them there: the sheet has the last word.
        v.fits = (!exact || at == column) && fitsAt(sheet, map, rowOrderOf(record), row, at, last.row, last.column);
        v.column = at;
        v.holeMap = v.fits ? 1 : 0;
        return v;
    }
    const int at = fitFrom(sheet, record, row, column, last, nestExtent);
    if (at == 0) {
        v.endsRow = true;
        return v;
    }
    v.column = column;
    v.fits = at == column;
    if (v.fits) v.holeMap = holeMapAt(record, row, column, last);
    return v;
}

int gridHoleFit::holeMapAt(const placeEntry& record, int row, int column, const placeCorner& last) const
{
    if (!map_) return 0;
    // In the in-hole pass the copies taken so far are on the scratch map.
    const cellMap& holes = scratch_ ? *scratch_ : *map_->cmap;
    return fitsAt(holes, record.cmap(), rowOrderOf(record), row, column, last.row, last.column) ? 1 : 0;
}

bool gridHoleFit::accept(const placeEntry& record, int row, int column)
{
    return !scratch_ || cmapMarkPlacedPart(*scratch_, record.cmap(), row, column) == 1;
}

int gridHoleFit::store(const partToBeNested& part, const placeEntry& record, int holeMap, const placeParams& params,
                       const std::function<int()>& storeCopy)
{
    if (!active()) return storeCopy();
    placeSetMarkMode(worker_, holeMap);
    placeEntry source;
    const int code = params.exactStore() ? exactHoleMapFileCode : holeMapFileCode;
    // No map of the angle: no other part's map may stand in for it.
    worker_.currentMap = placeReadWorkFileMap(part, record.header.angle, params, code, source) ? source.map : nullptr;
    const int stored = storeCopy();
    if (worker_.currentMap == source.map) worker_.currentMap = nullptr;
    placeSetMarkMode(worker_, 0);
    return stored;
}

} // namespace zorafit
