#pragma once

// The grid fit with part-in-part: a cycle's first copy is looked for in the holes of the parts on
// the sheet (the run's part-in-part map) before the sheet; while it came from there the pattern
// is fitted in those holes, otherwise on the sheet with each copy that also lies in a hole marked
// as found there; each copy is stored with its part's hole map of its angle as the source of the
// holes it brings to the sheet, and marked into the part-in-part map when it lies in a hole.

#include <functional>

#include "engine/placement/grid/gridNodes.h"
#include "engine/placement/place/placeSearch.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// The part-in-part map the run keeps for the sheet in hand, the holes of the placed parts free;
// null when it keeps none.
angularCmap* runCurrentSheetMap(placeWorker& worker);

// Sets the in-hole marking flag that the marking of a stored copy reads: 1 marks the copy's cells
// into the part-in-part map, 0 adds its holes there. 1.
int placeSetMarkMode(placeWorker& worker, int flag);

// The part-in-part side of one grid-fit call; inactive (every call a no-op) unless part-in-part
// is on and the run keeps a part-in-part map. The in-hole flags are cleared when it goes.
// The hole-map flag of the pattern's last copy.
void gridNodeSetHoleMap(gridNodeList& nodes, int flag);

class gridHoleFit {
public:
    gridHoleFit(placeWorker& worker, const placeParams& params);
    ~gridHoleFit();
    gridHoleFit(const gridHoleFit&) = delete;
    gridHoleFit& operator=(const gridHoleFit&) = delete;

    bool active() const { return map_ != nullptr; }
    // The cycle's first copy came from the part-in-part map.
    bool inHolePass() const { return pass_; }

    // The cycle's first copy: search (given the map to search) on the part-in-part map with the
    // in-hole flags set and no rows-above refinement, else with the flags cleared on the search
    // map, whose refinement reaches a fifth of its rows. The caller's refinement count is kept.
    bool firstCopy(const std::function<bool(angularCmap&)>& search, angularCmap& searchMap, placeParams& params);

    // A pattern starts: in the in-hole pass its copies are fitted on a scratch copy of the
    // part-in-part map on which each accepted copy is marked, so that copies moved along a row
    // never meet. False when the copy cannot be made.
    bool beginPattern();

    struct verdict {
        bool fits = false;    // the copy is taken
        bool endsRow = false; // no later position of the pattern row is tried
        int column = 0;       // where the copy goes
        int holeMap = 0;      // the copy lies in a hole: stored through the part-in-part map
    };
    // One pattern position, (row, column) on the tested sheet map. In the in-hole pass the part's
    // true shape is fitted on the part-in-part map from the column on and taken where it fits,
    // provided the sheet takes it at that cell too (in the exact modes only at the column, a fit
    // nowhere along the row or more than one column step past the last fitted column ending the
    // row). Otherwise it is taken where the sheet fits it at the column, a fit nowhere along the
    // row ending the row, and lies in a hole when the part-in-part map fits it at the same cell
    // (without a part-in-part map, in no hole).
    verdict fit(const cellMap& sheet, const placeEntry& record, int row, int column, const placeCorner& last,
                int nestExtent, bool exact, int columnStep, int lastFittedColumn);
    // Whether a copy taken at the cell otherwise (the cycle's first, or by the exact test) lies in
    // a hole: the part-in-part map fits it there.
    int holeMapAt(const placeEntry& record, int row, int column, const placeCorner& last) const;
    // An accepted copy of the in-hole pass is marked on the pattern's scratch map. False when the
    // mark fails.
    bool accept(const placeEntry& record, int row, int column);

    // Stores one copy through storeCopy: the in-hole marking flag from the copy, the part's hole
    // map of the record's angle (".exp" in the exact modes, else ".php") as the marking source,
    // both cleared after. The store's answer.
    int store(const partToBeNested& part, const placeEntry& record, int holeMap, const placeParams& params,
              const std::function<int()>& storeCopy);

private:
    placeWorker& worker_;
    angularCmap* map_ = nullptr;
    bool pass_ = false;
    cellMapHolder scratch_;
};

} // namespace zorafit
