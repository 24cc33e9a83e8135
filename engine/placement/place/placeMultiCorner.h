#pragma once

// Multiple-corner nesting: mirror images of the sheet map (columns mirrored, rows flipped, both)
// kept in step with every placement, the part's orientation maps mirrored the same ways, and the
// corner search that runs the ordinary orientation search on a mirrored pair and takes the
// position found when, mirrored back, it lies nearer its own starting edge and fits the sheet.

#include <memory>
#include <vector>

#include "engine/placement/place/placeSearch.h"

namespace zorafit {

// One orientation's mirrored map.
struct cornerMapEntry {
    double angle = 0.0;
    cellMapPtr map;
    std::vector<std::uint16_t> rowOrder;
};

// The cell of a part of partColumns columns at column in a frame mirrored across sheetColumns
// columns (and back again): sheetColumns - partColumns - column + 2; rows likewise.
int multiCornerMirrorCell(int sheetCells, int partCells, int cell);

// At the start of each sheet entry: a part whose corner type was not set for itself takes the
// sheet's (0 when it has none), and the run's flag of that type goes on; the flags are never
// cleared here.
void multiCornerAssignType(const sheetRecord& sheet, partToBeNested& part, placeParams& params);

class multiCornerMaps {
public:
    enum frame { columnsMirrored = 0, rowsMirrored = 1, bothMirrored = 2 };

    void setSuspended(int flag) { suspended_ = flag; }
    int suspended() const { return suspended_; }

    // The mirrored sheet maps the run's corner-type flags ask for, from the sheet map record
    // (types 1 and 3: columns; 2 and 3: rows; 3: both).
    void prepareSheet(const placeParams& params, const angularCmap& sheetMap);
    void setSheetMap(frame kind, const angularCmap& sheetMap);
    // A trial's own maps: copies of the mirrored sheet maps as they stand; the part lists are built
    // again for the trial's parts.
    std::unique_ptr<multiCornerMaps> trialCopy() const;
    angularCmap* sheetMap(frame kind) { return sheets_[kind].cmap ? &sheets_[kind] : nullptr; }

    // The part lists of the records' maps for the flags that are on.
    void buildPartLists(const std::vector<placeEntry>& records, const placeParams& params);
    // The first entry of the list within 1e-6 of the angle; null when none.
    const cornerMapEntry* partMap(frame kind, double angle) const;
    // True when the lists were built from these records.
    bool listsOf(const std::vector<placeEntry>& records) const { return listOwner_ == &records; }

    // Marks a placement at (row, column) into the mirrored sheet maps with the stored maps of the
    // angle, or with mirrors of the given map made for the occasion; 0 when a mark failed.
    int markPlacedByAngle(const placeParams& params, double angle, int row, int column);
    int markPlacedMap(const placeParams& params, const cellMap& partMap, int row, int column);

    // The corner search after the normal search found (index, row, column) on the plain sheet:
    // the part's corner types are tried in order and a better position replaces the current one
    // when it fits the plain sheet. The placed count is the same before and after. 1.
    int searchCorners(placeWorker& worker, angularCmap& plainSheet, partToBeNested& part,
                      std::vector<placeEntry>& records, const placeParams& params, placeCorner first, placeCorner last,
                      int rowLimit, int sheetRowExtent, int& placedCount, int* index, int* row, int* column);

private:
    int marks(const placeParams& params, const cellMap* columns, const cellMap* rows, const cellMap* both, int row,
              int column);

    int suspended_ = 0;
    angularCmap sheets_[3];
    std::vector<cornerMapEntry> parts_[3];
    const std::vector<placeEntry>* listOwner_ = nullptr;
};

} // namespace zorafit
