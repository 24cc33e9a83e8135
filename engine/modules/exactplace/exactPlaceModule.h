#pragma once

// Modules 2 and 4 behind the placement's module interface: the sheet's exact outline is element 0
// of the placed list, and every copy the raster search finds with exact distance or part-distance
// type 1 is settled against the exact outlines of the sheet and of the parts already on it before
// it is stored.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/modules/exact/exactApplyFineFit.h"
#include "engine/modules/exact/exactSettle.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

// What a store needs beyond the interface's arguments: the run sets it before the sheet's
// placements.
struct exactPlaceContext {
    placeWorker* worker = nullptr;
    sheetRecord* sheet = nullptr;
    placeSheetMaps maps;
    placeParams* params = nullptr;
    placeSheetResult* result = nullptr;
};

// The part's exact-distance map of the angle (within 1e-4) from its ".ext" work file, mirrored in
// a mirrored frame, as a placement record; false when the file or the angle's map is missing.
// fileCode names another map family of the part (7: the part-in-part ".exp" maps).
bool fitModule2ScanWorkFile(const partToBeNested& part, double angle, const placeParams& params, placeEntry& out,
                            int fileCode = 2);
// With part-in-part on, the part's border map of the angle from the work file of fileCode (7 the
// hole maps' ".exp"; another family's border maps serve the same way) is kept in holes and becomes
// the worker's current map, whose gaps the store marks for the copy; true also with part-in-part
// off, false when the map is missing.
bool exactTakePartInPartMap(placeWorker& worker, const partToBeNested& part, double angle, const placeParams& params,
                            placeEntry& holes, int fileCode = 7);
// The slack between a width and the next whole number of cells (a part's right edge on a cell
// boundary of the x-mirrored frame).
double exactMirroredCellShift(double width, double cellSize);

class exactPlaceModule : public placeModules {
public:
    exactPlaceContext run;
    segTravelSettings settings; // the run's accurate-nesting and x-mirror flags; the frame is the x-mirror flag's

    bool exactFineFitStore(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column) override;
    // Accurate nesting: the copy is recorded for the shake with its outline at the raster cell,
    // its cells marked and the extents grown; it is stored when the shake has moved it. False
    // (not taken) with part-distance type 1 or without the part's exact outline.
    bool accurateStore(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column) override;
    // The shake after the sheet's placements: every recorded copy in the order recorded slides
    // down, left and down on the exact outlines of the sheet and of every other copy (those
    // shaken before it already moved), its outline is replaced by the moved one and the copy is
    // stored at the moved position. One pass; 1, or 0 before the run is set.
    int shakeRecordedParts();
    // The grid fit's steps on exact outlines: the free travel of copies moved together, by the
    // fine fit of module 2 (module 4 with part-distance type 1) within its window; and a copy
    // stored where its pattern put it, its outline joining the placed list.
    double gridFreeTravel(const partToBeNested& part, const std::vector<partPosnOnSheet>& origins,
                          int direction) override;
    int gridStoreAt(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column) override;
    bool beginTrial(const placeSheetMaps& maps, placeParams& params, placeSheetResult& result) override;
    void endTrial() override;
    // While a group's trial placements run, recorded copies get no outline.
    void setTrialGroupNesting(int flag) { trialGroup_ = flag; }
    int recordedParts() const { return static_cast<int>(records_.size()); }
    void initModule2() override { placed_.clear(); }
    void module2Sheet(const nestDrawing& sheet) override;
    void freeModule2ContourSets() override;
    void resetModule2List() override { placed_.clear(); }

    // Module 4's sheet side (part-distance type 1), which the run calls itself: a rectangular
    // sheet's outer and inner boxes as one drawing of two rectangles, or a drawn sheet's outline
    // with its box; the sheet's set (tag 1) becomes element 0 and the box the module's sheet box.
    void module4SheetRect(const geomBox& outer, const geomBox& inner);
    void module4SheetDrawn(const nestDrawing& sheet, const geomBox& box);

    // After a sheet nested with part-distance type 1: module 4's second list, the placed list and
    // the cached outlines go.
    void releaseVariantLists(const placeParams& params)
    {
        if (params.partDistanceType != 1) return;
        module4List_.reset();
        freeModule2ContourSets();
    }

    // Module 4's sheet box as its sheet side copied it (primary) and the copy its slide reads
    // (secondary); both the same box, empty before a module-4 sheet.
    const nestBox& module4Box() const { return sheetBoxes_[0]; }
    const nestBox& module4SecondBox() const { return sheetBoxes_[1]; }
    // Module 4's second list (32-bit entries, room for 500), there from its sheet side to the
    // release after the sheet; null otherwise.
    const std::vector<std::int32_t>* module4List() const { return module4List_ ? &*module4List_ : nullptr; }
    // The min and max corners of the part set read last (readPartProfile), in the file's frame;
    // false before any read.
    bool currentPartCorners(Dpoint2& min, Dpoint2& max) const;

    // The part's set of the angle from its ".off" file (".org" with drawn set), loaded once per part
    // and kept until the sets are freed, in the file's frame; null when the file cannot be read or
    // has no set of the angle.
    const contourSet* readPartProfile(const partToBeNested& part, double angle, bool drawn = false);

    // The shake's moved copy of element index written back: each entity's geometry and box, each
    // profile's box and the set's box; the element keeps everything else. 0, with message 2, for
    // an index outside the list.
    int updateRecord(const contourSet& moved, int index);
    // Drops the last n sets (trial placements); nothing when the list holds fewer.
    void dropRecords(int n);

    // 1 when the box overlaps no placed part's set box and, in mode 1, lies inside the sheet's set
    // box, each within just under 1e-4; else 0.
    int placedBoxIsFree(int mode, const nestBox& box) const override;
    // The box of the part's offset set of the placement's angle put with its min corner on the
    // placement's x and y, in the module's frame; the set is released again. False when the
    // part's set cannot be had.
    bool exactSetBox(const partToBeNested& part, const partPosnOnSheet& placement, const placeParams& params,
                     nestBox& box) override;

    // The sheet's set first, then every settled set in the order stored.
    const std::vector<contourSet>& placedSets() const { return placed_; }
    // The cells the placed copies take together: the box around their sets, its height and width
    // each in whole cells with the gap's whole cells on both sides. False, the counts unchanged,
    // while no copy is placed.
    struct cellExtent {
        std::uint16_t rows = 0, columns = 0;
    };
    bool placedPartsCellExtent(double cellSize, double gap, cellExtent& out) const;
    // With part-in-part maps on, the part-in-part map of the copy stored last; the worker's current
    // map while the module is installed.
    const placeEntry& partInPartMap() const { return partInPartMap_; }

private:
    // A copy recorded for the shake: its part (a working copy, as the list may move its records),
    // its ".ext" record with the orientation's box, its
    // position as placed and its outline's position, its cell, and its outline's index in the
    // placed list (-1: recorded during a group trial, no outline).
    struct shakeRecord {
        partToBeNested part;
        placeEntry entry;
        partPosnOnSheet positions[2];
        int row = 0, column = 0;
        int outline = -1;
    };

    bool ready() const;
    void storeSheet(const nestDrawing& sheet, std::int32_t tag);
    // Module 4's sheet side: both box copies and a new, empty second list.
    void module4Begin(const geomBox& box);
    bool readExactMap(const partToBeNested& part, const partPosnOnSheet& position, placeEntry& entry);
    // The part's outline with its min corner on the raster position (the cell's origin in the
    // sheet's frame), in the module's frame.
    void outlineAtCell(const partToBeNested& part, const contourSet& own, bool module4, const partPosnOnSheet& raster,
                       contourSet& out) const;
    // Module 2 at the caller's point (the search converted it into this copy's cell): the set moves
    // exactly onto the point instead of sliding.
    void settleOntoManualPoint(const contourSet& atRaster, const partPosnOnSheet (&pair)[2], contourSet& settled,
                               double& dx, double& dy) const;
    fineFitFrame frameOf(const contourSet& own, const placeEntry& entry) const;
    // The settle runs in the module's frame: in the x-mirrored run the outlines are mirrored about
    // the sheet set's max x, so that sliding left there slides right on the sheet.
    void toFrame(contourSet& set) const;
    // The settle's displacement (in the module's frame) carried into the stored placement and its
    // cell; before is the raster's cell origin in the sheet's frame.
    int applySettle(const fineFitFrame& frame, partPosnOnSheet& out, const partPosnOnSheet& before, double dx,
                    double dy, int& row, int& column, int module4) const;
    // Module 4's settle window, the orientation's smaller side, and the sheet box its slides read.
    static double window4(const placeEntry& entry) { return std::min(entry.header.boxLength, entry.header.boxWidth); }
    const nestBox& sheetBox4() const
    {
        return module4SecondBox().xmax > module4SecondBox().xmin ? module4SecondBox() : placed_.front().box;
    }
    // The part of a settle's move (dx, dy, in the module's frame) that the stored placement takes,
    // carried into out, row and column from placed (the copy as placed) and before. Each slide of
    // the settle starts where the one before it ended: when the cells cannot hold the whole move,
    // the slides after the first one down go with it, and the copy takes that first slide alone
    // (firstDown, asked for only then), or no move when the cells cannot hold that either.
    Dpoint2 heldMove(const fineFitFrame& frame, const partPosnOnSheet& placed, const partPosnOnSheet& before, double dx,
                     double dy, const std::function<double()>& firstDown, partPosnOnSheet& out, int& row, int& column,
                     int module4) const;

    std::vector<contourSet> placed_;
    nestBox sheetBoxes_[2]; // module 4's primary and secondary sheet box
    std::optional<std::vector<std::int32_t>> module4List_;
    const contourSet* current_ = nullptr; // the part set read last
    placeEntry partInPartMap_;
    double mirrorAxis_ = 0.0;                                     // the sheet set's max x, the mirrored frame's axis
    std::map<std::string, std::vector<contourSet>> orientations_; // by work file
    std::vector<shakeRecord> records_;
    int trialGroup_ = 0;
    // What a group's trial changes, kept from its start to its end.
    struct trialStart {
        placeSheetMaps maps;
        placeParams* params = nullptr;
        placeSheetResult* result = nullptr;
        std::size_t placed = 0, records = 0;
        placeEntry partInPartMap;
    };
    std::optional<trialStart> trial_;
};

// The sheet's outlines in the frame of its map, as the sheet preparation leaves them: the whole
// sheet's box, the usable box and, for an outline sheet, its usable drawing.
struct exactSheetOutline {
    geomBox outer;
    geomBox usable;
    const nestDrawing* drawing = nullptr;
};

// The module for one sheet's placements: installed in the worker when exact distance is on or the
// part-distance type is 1, with the sheet's exact outline as element 0 (module 4's rectangle or
// drawing for part-distance type 1, else the boxes or drawing of module 2), and taken out again
// when the scope ends; otherwise nothing.
class exactSheetModule {
public:
    exactSheetModule(placeWorker& worker, sheetRecord& sheet, const placeSheetMaps& maps, placeParams& params,
                     placeSheetResult& result, int accurateNest, int mirrored, const exactSheetOutline& outline);
    ~exactSheetModule();
    exactSheetModule(const exactSheetModule&) = delete;
    exactSheetModule& operator=(const exactSheetModule&) = delete;

    // After the placement's own release of the module data: module 4's lists.
    void release(const placeParams& params)
    {
        if (installed_) module_.releaseVariantLists(params);
    }
    // With accurate nesting, after the sheet's placements unless the run was stopped: the shake
    // moves and stores the recorded copies.
    void shake()
    {
        if (installed_ && module_.run.params->accurateNesting) module_.shakeRecordedParts();
    }
    bool installed() const { return installed_; }
    // Copies placed on the sheet but held for the shake, not yet in the sheet's result.
    bool recordsCopies() const { return installed_ && module_.recordedParts() > 0; }
    const exactPlaceModule& module() const { return module_; }

private:
    exactPlaceModule module_;
    placeWorker& worker_;
    placeModules* previous_ = nullptr;
    bool installed_ = false;
};

} // namespace zorafit
