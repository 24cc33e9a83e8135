#pragma once

// The edge module behind the placement's module interface while a sheet nests with common edges:
// every copy the raster search finds is moved by the common-edge fine fit on its exact outline,
// and the sheet's contour sets, neighbours and common edges live for the sheet's placements.

#include <memory>
#include <optional>

#include "engine/geometry/primitives/nestPartProfile.h"
#include "engine/placement/commonedge/commonEdgeFineFit.h"
#include "engine/placement/commonedge/commonEdgeState.h"
#include "engine/placement/place/placeWorker.h"

namespace zorafit {

class runCommonEdgeModule : public placeModules {
public:
    placeWorker* worker = nullptr;
    int mirrored = 0; // the raster counts columns from the sheet's far side
    // The placement looks for a copy the fit refuses on the plain sheet map (both sheet maps in),
    // except the grid fit, which leaves such a copy out.
    bool plainFallBack = false;
    const placeParams* params = nullptr; // the sheet's placement values

    // The fine fit of the copy at its raster position. A copy the fit moves keeps the move for
    // the store; one without a contact is refused (0) when the plain map can take it. Otherwise
    // (a single sheet map, a grid part) it stays where the raster put it when it keeps the gap to
    // every set there, its set joining the sheet's all the same, so that later fits see it. 0 when
    // it does not, or the part has no outline of the angle.
    int edgeCheck(partToBeNested& part, const partPosnOnSheet (&pair)[2], double reach, int count) override;
    // The move of the last fit, and the copy a plain store places: its set joins the sheet's at
    // that position, as is, when the store appends its record.
    void edgeReadPartProfile(const partToBeNested& part, const partPosnOnSheet (&pair)[2], Dpoint2& reference) override;
    void edgeFreeRecord() override;
    void edgeStampRecord(int instance) override;
    double edgeLeadinAllowance() override;
    bool edgeAppendRecord(int commonEdgeMark, double leadinAllowance) override;
    void edgeRectangleSheet(const geomBox& box) override;
    // A drawn sheet's usable outline, its material grown by distance (boundaries out, defects in):
    // the sheet's set. False when the offset fails.
    bool edgeDrawnSheet(const nestDrawing& usable, double distance);
    // The sheet's usable box or drawing, from which the set is built for each part fitted.
    void keepUsableSheet(const geomBox& usable);
    bool keepUsableSheet(const nestDrawing& usable);
    // The sheet's set for a part of this half gap and plain offset, built again when the set in
    // place was for another: the usable outline grown (or shrunk) so that the fit, keeping its gap
    // to the set, keeps the part's outline as far inside the usable sheet as the plain map keeps
    // it. False when a drawn sheet's offset fails.
    bool sheetForHalfGap(double halfGap, double plainOffset);
    // The sets and neighbours go; the common edges stay for the nested-sheet report.
    void freeEdgeModuleLists() override;
    // A group's trial fits its copies on the sheet's sets as the sheet would, and endTrial puts
    // the sheet's sets and common edges back as they were before it.
    bool beginTrial(const placeSheetMaps& maps, placeParams& params, placeSheetResult& result) override;
    void endTrial() override;

private:
    // The copy at its raster position when it keeps the gap there: 1 with its set added.
    int keepUnmoved(const partToBeNested& part, const partPosnOnSheet& at, double reach);
    // The pending record of a plain store; false when its outline could not be had.
    bool loadPending();

    double moveX_ = 0.0;
    double moveY_ = 0.0;
    const partToBeNested* pendingPart_ = nullptr;
    partPosnOnSheet pendingAt_;
    contourSet pending_;
    commonEdgePartKind pendingKind_;
    bool pendingLoaded_ = false;
    std::optional<commonEdgeSheetState> beforeTrial_;
    const placeParams* paramsBeforeTrial_ = nullptr;
    geomBox usableBox_;
    std::unique_ptr<nestDrawing> usableDrawing_; // null for a rectangular sheet
    double sheetGrowth_ = 0.0;                   // how far the sheet's set lies outside the usable outline
};

// The module for one sheet's placements: installed when the run nests with common edges, in front
// of the exact module when that is in, with the sheet's usable outline (box or drawing) grown by
// the parts' common-cut offset as the sheet's set, and taken out again when the scope ends;
// placement.commonEdge says whether it is in. While it is in, the sheet has its second map, the
// common-edge map, which starts as a copy of the prepared plain map.
class runCommonEdgeSheet {
public:
    runCommonEdgeSheet(placeWorker& worker, const sheetRecord& sheet, placeSheetMaps& maps, placeParams& placement,
                       int commonEdge, int mirrored, const geomBox& usable, const nestDrawing* drawing);
    ~runCommonEdgeSheet();
    runCommonEdgeSheet(const runCommonEdgeSheet&) = delete;
    runCommonEdgeSheet& operator=(const runCommonEdgeSheet&) = delete;

    // After the sheet's placements: the recorded edges turned into the sheet's frame.
    void finish(double rotationDegrees);
    bool installed() const { return installed_; }

private:
    runCommonEdgeModule module_;
    placeWorker& worker_;
    placeSheetMaps& maps_;
    angularCmap commonEdgeMap_;
    placeModules* previous_ = nullptr;
    bool installed_ = false;
};

} // namespace zorafit
