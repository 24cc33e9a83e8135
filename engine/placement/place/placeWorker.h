#pragma once

// The placement's records and its engine-wide state: the run values it reads, the sheet's
// result it fills, a part's loaded orientations with their search state, the interfaces of the
// modules that later stages plug in (each with the default that leaves the plain behaviour
// complete), and the worker that keeps everything that lives between two placements.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry/primitives/geomVector2.h"
#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/profiles/cellmap/cellMap.h"
#include "engine/profiles/parts/partPosnOnSheet.h"
#include "engine/profiles/parts/partToBeNested.h"
#include "engine/profiles/parts/partTriedDetails.h"
#include "engine/profiles/parts/sheetRecord.h"

namespace zorafit {

class islandFillMap;
struct placeCall;
class multiCornerMaps;

// The run values the placement reads; the nest extent is the one it also writes.
struct placeParams {
    double cellSize = 1.0;
    int exactDistance = 0;
    int commonPunch = 0;
    int partInPart = 0;
    int commonEdge = 0; // 1 when the run nests with common edges
    int runFitType = 0; // 52 during the flat-end pass
    int quiet = 0;
    // Master plates with quiet progress: cluster members, copies a corner trial restores and
    // copies settled after the sheet are reported as plain messages.
    int quietFollowUps = 0;
    int mirrored = 0;          // columns counted from the sheet's far side
    double nestingAngle = 0.0; // degrees
    int nestExtent = 0;        // the highest sheet row occupied so far
    int fewRowsAbove = 0;
    double fewRowsAboveWeight = 0.5;
    int guillotine = 0;
    int accurateNesting = 0;
    int multiCorner[3] = {0, 0, 0};
    int islandFill = 0;
    int turbo = 0;
    int disablePreCheck = 0;
    int alongSheetWidth = 0; // nesting along the sheet width
    int goodRowBound = 0;    // rows below it are low placements; 0: sheet rows + 1
    int alternateSheet = 0;
    int interactive = 0;   // the interactive progress protocol is on
    int noInteraction = 0; // the sheet's no-interaction flag
    int bestDirectionTrial = 0;
    int partDistanceType = 0;
    int fillersUpToHeight = 0;
    int fillerWithMainQty = 0;         // the filler option of the run
    int fillUpPass = 0;                // 1 while the run adds the optional copies to the sheet
    int removeLeadinsOnCommonEdge = 0; // flame lead-ins are dropped where parts share an edge
    int gridPartsInRun = 0;            // parts of fit type 3 in the run's order
    double clearance = 0.0;
    double cutterDiameter = 0.0;

    bool anyMultiCorner() const { return multiCorner[0] || multiCorner[1] || multiCorner[2]; }
    // Copies settled on exact outlines: stored by the exact module where they settled, their
    // exact-distance maps marked one cell down and left (in the mirrored map's own frame).
    bool exactStore() const { return exactDistance || commonPunch || partDistanceType == 1; }
};

// One part type of the sheet's placement list is a partRunRecord; the sheet's result holds them
// with the extents of the layout.
struct placeSheetResult {
    std::string sheetName;
    int sheetInstance = 0;
    int rowExtent = 0;
    int columnExtent = 0;
    std::vector<partRunRecord> parts;
    // Kept by the run: part types still to nest, the nested area and its second total.
    int typesToNest = 0;
    int secondValue = 0;
    double nestedArea = 0.0;
    double secondTotal = 0.0;
};

// A loaded orientation: its map record (the map either owned, when the load had to change it, or
// borrowed from the worker's decoded maps) and its search state.
struct placeEntry {
    angularCmap header; // the record's values; its own map only when owned
    const cellMap* map = nullptr;
    std::uint16_t startRow = 1;
    std::uint16_t startRowMirrored = 1;
    std::vector<std::uint16_t> rowOrder;
    std::int16_t searchState = 0;
    std::uint16_t lastRow = 0;
    std::uint16_t lastColumn = 0;
    int failingRow = 0;
    // Under guillotine cuts, the map's last row, which the cut takes, as a map of one row: it
    // still keeps the copy its distance from the sheet's edges, notches and defects.
    cellMapHolder cutRow;

    const cellMap& cmap() const { return *map; }
};

// The sheet maps of a placement: [0] plain, [1] common edge, [2] the alternate sheet mode's.
struct placeSheetMaps {
    angularCmap* maps[3] = {nullptr, nullptr, nullptr};
    angularCmap& plain() const { return *maps[0]; }
};

// The modules a placement hands a copy to in the exact, common-edge and accurate modes, and the
// maps of the multiple-corner and island-fill stages. The defaults do nothing and decline, so the
// plain path stays whole.
class placeModules {
public:
    virtual ~placeModules() = default;
    // Module 2's fine fit and store of an exact-distance copy; true when it stored the copy.
    virtual bool exactFineFitStore(partToBeNested&, const partPosnOnSheet (&)[2], int /*row*/, int /*column*/)
    {
        return false;
    }
    // The accurate-nesting store of a copy (as placed, and its cell's origin, as for the exact
    // store); true when it took the copy.
    virtual bool accurateStore(partToBeNested&, const partPosnOnSheet (&)[2], int /*row*/, int /*column*/)
    {
        return false;
    }
    // The grid fit's exact steps, on the part's outline with its lower-left corner at the cell
    // origin of a position (the second of a pair). The free travel of the outlines at the
    // positions, moved together, towards smaller x (direction 1) or y (4) of the module's frame:
    // at most 0, -1000000 when nothing lies in the way; by default 0, so nothing moves.
    virtual double gridFreeTravel(const partToBeNested&, const std::vector<partPosnOnSheet>& /*origins*/,
                                  int /*direction*/)
    {
        return 0.0;
    }
    // Stores a grid copy exactly at the pair, without a settle: 1 stored, 0 refused, -1 when
    // the module does not store grid copies.
    virtual int gridStoreAt(partToBeNested&, const partPosnOnSheet (&)[2], int /*row*/, int /*column*/) { return -1; }
    // The exact check of a candidate: the box of the part's offset set with its min corner on the
    // placement, in the module's frame (false when the set cannot be had, so no copy is taken
    // on it); and 1 when a box overlaps no placed part's set box and, in mode 1, lies inside the
    // sheet's. By default there is no set.
    virtual bool exactSetBox(const partToBeNested&, const partPosnOnSheet& /*placement*/, const placeParams&,
                             geomBox& /*box*/)
    {
        return false;
    }
    virtual int placedBoxIsFree(int /*mode*/, const geomBox& /*box*/) const { return 1; }
    // The guillotine service: the sheet row after a placed part's last row.
    virtual void guillotineRow(int /*row*/) {}

    // A group's trial on copies of the sheet maps: until endTrial the module stores into the
    // trial's maps and result with the trial's values, and endTrial forgets every copy the trial
    // stored, so the trial places as the sheet would. False: the module takes no part, and the
    // trial places without it.
    virtual bool beginTrial(const placeSheetMaps&, placeParams&, placeSheetResult&) { return false; }
    virtual void endTrial() {}

    // The sheet side of modules 2 and 3 and of the edge module: set up, the sheet outline they
    // fit against, and what is freed after a sheet.
    virtual void initModule3() {}
    virtual void initModule2() {}
    virtual void module3Sheet(const nestDrawing&) {}
    virtual void module2Sheet(const nestDrawing&) {}
    virtual void releaseModule3Records() {}
    virtual void freeModule3ContourSets() {}
    virtual void freeModule2ContourSets() {}
    virtual void resetModule2List() {}
    virtual void freeEdgeModuleLists() {}
    // The common-edge sheet for the edge module: the usable box of a rectangular sheet.
    virtual void edgeRectangleSheet(const geomBox&) {}
    // The common-edge sheet of a drawing sheet: its outline at the cutter's side, the local
    // area as one more profile, and the drawing's box.
    virtual void edgeDrawingSheet(const nestDrawing&, const geomBox&) {}

    // The edge module's steps of a common-edge store. The part's contour record at the pair's
    // positions (placed, cell origin), and its fine reference point (by default the cell's own,
    // so nothing moves).
    virtual void edgeReadPartProfile(const partToBeNested&, const partPosnOnSheet (&pair)[2], Dpoint2& reference)
    {
        reference = {pair[1].x, pair[1].y};
    }
    virtual void edgeFreeRecord() {}
    virtual void edgeStampRecord(int /*instance*/) {}
    // How far the record's box grows with its lead-ins.
    virtual double edgeLeadinAllowance() { return 0.0; }
    // False when the record could not be had: the copy is then not stored.
    virtual bool edgeAppendRecord(int /*commonEdgeMark*/, double /*leadinAllowance*/) { return true; }
    // The edge module's verdict on a common edge at the position; 1 accepts.
    virtual int edgeCheck(partToBeNested&, const partPosnOnSheet (&)[2], double /*distance*/, int /*count*/)
    {
        return 1;
    }
};

// The guillotine check of the run that nests with guillotine cuts, in the frame of the sheet map
// (cells from 1, the part's map box at its cell): the verdict on a found cell (1 accepted, 0
// refused, -1 a side crosses a cut) with the rows or columns to move by when refused, and the
// cells of the accepted part's leading cut blocked once its map is marked.
class placeGuillotine {
public:
    virtual ~placeGuillotine() = default;
    virtual int evaluate(const cellMap& sheet, const cellMap& part, int row, int column, int& rows, int& columns) = 0;
    virtual void blockCut(cellMap& sheet, int row) = 0;
    // Whether a part map of one row at (row, column) lies on cells that were free before the
    // sheet's first copy, so on none of its edges, notches or defects; false off the map.
    virtual bool clearOfEdges(const cellMap& partRow, int row, int column) const = 0;
    // A trial's own check: the cuts as they stand, which the trial's placements add to alone.
    virtual std::unique_ptr<placeGuillotine> clone() const = 0;
};

// What the progress protocol of the orientation search sets from outside (the live run's calls).
struct placeInteraction {
    int answer = 4;          // the caller's answer to the last state
    int state = 15;          // the last state raised; 15 after every answer
    int committedIndex = -1; // the orientation the caller committed
    int localAreaChanged = 0;
    int localAreaMode = 0;
    std::uint16_t localArea[4] = {0, 0, 0, 0}; // first row, first column, last row, last column
    int manualGiven = 0;
    double manualX = 0.0;
    double manualY = 0.0;
    double manualAngle = 0.0;
    int manualUsed = 0;
    int publishedIndex = -1;
    int localAreaApplied = 0; // set when a search took a changed local area
};

// The decoded maps of one work file, kept for every later placement of the part.
struct placeDecodedFile {
    double cellSize = 0.0;
    std::vector<angularCmap> records;
};

// One worker per engine: the state that lives between placements.
class placeWorker {
public:
    // Maps decoded once per work file and reused (true), or read from the store on every call.
    bool reuseMaps = true;
    placeModules* modules = nullptr;       // null: the defaults
    placeGuillotine* guillotine = nullptr; // the run's check while it nests with guillotine cuts
    // The drawing of a sheet given by its outline; empty: the drawing fetch, which asks the
    // caller's sheet-geometry callback.
    std::function<std::unique_ptr<nestDrawing>(const sheetRecord&)> sheetDrawing;
    // The engine's grid-cycle hook: told the copies a grid-fit cycle stored, when two or more, and
    // the part; empty: its default, which does nothing.
    std::function<void(int copies, const partToBeNested& part)> gridCycleHook;
    // The grid fit of fit type 3, on the sheet map alone and with both sheet maps of a common-edge
    // run, which the grid fit installs (gridFitInstall); 1, or 0 when a map could not be made or
    // marked. Empty: the part takes the orientation search.
    std::function<int(placeCall&)> gridFit;
    std::function<int(placeCall&)> gridFitCommonEdge;
    placeInteraction interaction;
    partTriedDetails tried;

    // The candidate position published for the progress callback.
    partPosnOnSheet candidate;
    int candidateMirror = 0;
    // The conversion values: origin and reference point of the sheet map being searched.
    double sheetOriginX = 0.0;
    double sheetOriginY = 0.0;
    double sheetRefX = 0.0;
    double sheetRefY = 0.0;

    int instanceCounter = 0;
    int searchCount = 0;
    int firstPlacementDone = 0;
    int stopRequested = 0;
    int inHole = 0;
    int suppressStartRowUpdate = 0;
    int lengthUnitMode = 0;
    int lastRecordIndex = -1; // the sheet list index of the part in hand
    std::string partName;     // message argument
    std::string unplacedName; // the part no orientation fitted
    // What the live run's inquiries read: the part being searched (the parent of a mirrored
    // twin), and the part-type and instance indices (from 1) of the copy stored last, set for the
    // report of that copy and cleared after it, and kept in a second pair.
    std::string searchedName;
    int lastPlacedType = 0;
    int lastPlacedInstance = 0;
    int keptPlacedType = 0;
    int keptPlacedInstance = 0;
    const partToBeNested* currentPart = nullptr;
    // The run's multiple-corner maps, when a corner type is on; the orientation search takes the
    // mirrored part maps while a corner search sets the mirror flags, and the part lists belong
    // to the part in hand while cornerListsCurrent is set.
    multiCornerMaps* corners = nullptr;
    int columnsMirrored = 0;
    int rowsMirrored = 0;
    int cornerListsCurrent = 0;
    // The sheet's island-fill map, when preferential island filling is on.
    islandFillMap* islandFill = nullptr;
    // The run's part-in-part map record and the hole maps of the part in hand.
    angularCmap* partInPartMap = nullptr;
    // Set while a group's trial places on its own copies of the part-in-part and island-fill
    // maps: its quiet placements are marked into them as the sheet's are into the sheet's maps.
    int trialOwnsMaps = 0;
    const std::vector<placeEntry>* holeMaps = nullptr;
    const cellMap* currentMap = nullptr;
    // Set while the copy being stored lies ahead of its cells (settled past the first column of a
    // mirrored map), by this many columns: the gaps between its cells keep only what stays in line.
    int holesOutOfLine = 0;

    // The placements of each sheet map since the counter was reset, kept only where the
    // invariant checks are evaluated: the map before the first mark and every mark.
    struct ledgerMark {
        cellMapHolder map;
        int row = 0;
        int column = 0;
    };
    struct sheetLedger {
        const cellMap* sheet = nullptr;
        cellMapHolder usable;
        std::vector<ledgerMark> marks;
        bool exact = true; // false once a mark took more than the part's cells (guillotine)
        // false in the exact modes, where a copy settled on its outline is marked one row and column
        // lower with its exact-distance map, and with common edges, where a moved copy lies closer
        // to its neighbours than its map: either map may share cells with its neighbours' maps
        bool disjoint = true;
    };
    std::vector<sheetLedger> ledgers;

    // The grid working map of the sheet in hand and the sheet map it was made from: the sheet's
    // occupancy plus the rectangle of every grid copy stored on it.
    angularCmap gridWorkArea;
    const cellMap* gridWorkSheet = nullptr;
    // The drawings of cluster members fetched for the boxes of their copies, by member name.
    std::map<std::string, std::unique_ptr<nestDrawing>, std::less<>> memberDrawings;
    // The boxes of those drawings at the angles their copies were stored at (a few per cluster).
    struct memberBox {
        const nestDrawing* drawing = nullptr;
        bool mirrored = false;
        double angle = 0.0;
        bool made = false;
        double box[4] = {0.0, 0.0, 0.0, 0.0};
    };
    std::vector<memberBox> memberBoxes;

    placeModules& module();
    // Forgets every decoded map and member drawing (a part prepared again, another run).
    void clearMaps()
    {
        decoded_.clear();
        memberDrawings.clear();
        memberBoxes.clear();
    }
    placeDecodedFile* decodedFile(const std::string& path);
    placeDecodedFile& decodedSlot(const std::string& path) { return decoded_[path]; }

private:
    std::map<std::string, placeDecodedFile> decoded_;
};

} // namespace zorafit
