#include "engine/api/run/runCommonEdgeSheet.h"

#include <algorithm>
#include <cmath>

#include "engine/base/nestParameters.h"
#include "engine/geometry/offset/offDrawing.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/profiles/cellmap/cmapRowFill.h"
#include "engine/profiles/parts/gridClusterQuantities.h"
#include "engine/placement/commonedge/commonEdgeCheck.h"
#include "engine/placement/commonedge/commonEdgeFineFit.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "engine/placement/place/placeClusterMembers.h"
#include "engine/placement/place/placeMaps.h"
#include "engine/placement/place/placeSheetModules.h"
#include "engine/placement/place/placeStore.h"

namespace zorafit {

namespace {

// A cluster laid out as its member copies: each profile of its outline takes the number of the
// copy it belongs to, counted from 0 in the order the layout lists the copies, so that its id
// names that copy. The copies' outlines follow one another in the cluster's drawing, each with
// as many profiles. False when the part is no such cluster.
bool numberClusterMembers(const partToBeNested& part, contourSet& set)
{
    if (part.clusterFlag != 1 || !part.cluster || part.cluster->unifiedGeometry == 1) return false;
    const std::size_t copies = clusterMemberCopies(*part.cluster).size();
    const std::size_t profiles = set.profiles.size();
    if (copies < 2 || profiles % copies != 0) return false;
    const std::size_t each = profiles / copies;
    for (std::size_t i = 0; i < profiles; ++i) set.profiles[i]->aux = static_cast<std::int32_t>(i / each);
    return true;
}

// The part's drawn outline at the placement, its profiles numbered by member copy for a cluster.
bool loadPartSet(const partToBeNested& part, const partPosnOnSheet& at, contourSet& set, commonEdgePartKind& kind,
                 int reuseSets)
{
    if (!commonEdgeLoadPartSet(part, at, set, reuseSets, 1)) return false;
    kind.cluster = part.clusterFlag == 1;
    kind.clusterOwnIds = numberClusterMembers(part, set) || (kind.cluster && part.fitType != 3);
    return true;
}

// The plain offset of a part whose common-cut outline has this half gap: the offset its copies
// keep from the usable outline as the parts nested without common edges do. The half gap is the
// part's common-cut offset, its own cutter in the run's place: a grid part cut on its common
// edges is grown by half that cutter, another grid
// part by its plain offset itself, any other part by 1.5 cutters and the clearance. The plain
// offset takes the cutter once and half the clearance (half of both between guillotine cuts).
double commonEdgePlainOffset(const partToBeNested& part, double halfGap, const nestParameters& run)
{
    const bool grid = part.fitType == 3 || gridSelfClusterCopies(part) > 0;
    if (grid && part.commonEdge != 1) return halfGap;
    double cutter = 0.0;
    if (grid) cutter = 2.0 * halfGap;
    else if (halfGap > run.Clearance) cutter = (halfGap - run.Clearance) / 1.5;
    return run.GuillotineCut == 1 ? (cutter + run.Clearance) / 2.0 : cutter + run.Clearance / 2.0;
}

// How far the sheet's set lies outside the usable outline (inside it when below 0) for a part of
// this half gap and plain offset: the fit keeps twice the half gap to the sheet's profiles, which
// carry no gap of their own, so the copy keeps that less the growth from the usable outline.
double commonEdgeSheetGrowth(double halfGap, double plain, bool drawn)
{
    const double grow = 2.0 * halfGap - plain;
    // A drawn sheet's set is grown with sharp corners at the notches, which come nearer a copy
    // beside them than the growth: there the set is grown by no more than the half gap, so that
    // the copy keeps its half gap inside the usable outline (no less than its plain offset).
    return drawn ? std::min(grow, halfGap) : grow;
}

} // namespace

int runCommonEdgeModule::edgeCheck(partToBeNested& part, const partPosnOnSheet (&pair)[2], double reach, int)
{
    moveX_ = moveY_ = 0.0;
    commonEdgeModule& m = commonEdgeState();
    m.newInstanceId = worker ? placeNextInstanceNumber(*worker) : 1;
    partPosnOnSheet moved[2] = {pair[0], pair[1]};
    contourSet set;
    commonEdgePartKind kind;
    // Each fit reads the part's outlines afresh.
    if (!loadPartSet(part, pair[0], set, kind, 0) ||
        !sheetForHalfGap(set.halfGap, commonEdgePlainOffset(part, set.halfGap, nestParams())))
        return 0;
    // A part whose own cutter keeps it further apart than the run's parts looks as much further
    // for its contacts and checks: within the run's reach alone it would find no edge and could
    // stay closer than its gap to a neighbour it never compared.
    const nestParameters& run = nestParams();
    const double usual = 1.5 * run.CutterDiameter + run.Clearance;
    if (set.halfGap > usual + 1e-6) reach += 2.0 * (set.halfGap - usual);
    if (commonEdgeFineFitSet(std::move(set), moved, reach, nestParams(), kind) == 1) {
        moveX_ = moved[0].x - pair[0].x;
        moveY_ = moved[0].y - pair[0].y;
        return 1;
    }
    // No contact within reach: the copy is looked for again on the plain map, where it keeps the
    // plain distances.
    if (plainFallBack && !(params && placeGetFitType(part, *params) == 3)) return 0;
    return keepUnmoved(part, pair[0], reach);
}

int runCommonEdgeModule::keepUnmoved(const partToBeNested& part, const partPosnOnSheet& at, double reach)
{
    // The raster's common-cut maps let copies come closer than the gap, so the copy stays where
    // the raster put it only when it keeps the gap to every set there.
    commonEdgeModule& m = commonEdgeState();
    contourSet set;
    commonEdgePartKind kind;
    if (!loadPartSet(part, at, set, kind, 1)) return 0;
    commonEdgeAssignIds(set, kind.clusterOwnIds);
    commonEdgeLeadExtent(set);
    commonEdgeCandidate none;
    none.fixedId = -1; // no neighbour may be touched
    none.pushed = 1;   // and no proximity push offered
    const double proximity = m.proximity;
    m.proximity = 0.0;
    m.searchPhase = 0;
    double nearest = 1000000.0;
    const int clear = commonEdgeCheckPosition(m, set, reach, none, -1, nearest, 0);
    m.proximity = proximity;
    m.neighbours.clear();
    if (!clear) return 0;
    return commonEdgeAddPlacedSet(std::move(set), 1);
}

void runCommonEdgeModule::edgeReadPartProfile(const partToBeNested& part, const partPosnOnSheet (&pair)[2],
                                              Dpoint2& reference)
{
    // The fit moves copies on the sheet's own outlines; the placement reads the move in its frame.
    reference = {pair[1].x + (mirrored ? -moveX_ : moveX_), pair[1].y + moveY_};
    pendingPart_ = &part;
    pendingAt_ = pair[0];
    pendingAt_.x += moveX_;
    pendingAt_.y += moveY_;
    pendingLoaded_ = false;
}

void runCommonEdgeModule::edgeFreeRecord()
{
    // The fitted copy's set joined the sheet's with its fit: nothing is pending, nothing moves on.
    pendingPart_ = nullptr;
    pendingLoaded_ = false;
    pending_ = contourSet{};
    moveX_ = moveY_ = 0.0;
}

void runCommonEdgeModule::edgeStampRecord(int instance) { commonEdgeState().newInstanceId = instance; }

bool runCommonEdgeModule::loadPending()
{
    if (pendingLoaded_) return true;
    if (!pendingPart_ || !loadPartSet(*pendingPart_, pendingAt_, pending_, pendingKind_, 1)) return false;
    commonEdgeAssignIds(pending_, pendingKind_.clusterOwnIds);
    pendingLoaded_ = true;
    return true;
}

double runCommonEdgeModule::edgeLeadinAllowance()
{
    if (!loadPending()) return 0.0;
    commonEdgeLeadExtent(pending_);
    return pending_.aux;
}

bool runCommonEdgeModule::edgeAppendRecord(int commonEdgeMark, double leadinAllowance)
{
    const bool loaded = loadPending();
    if (loaded) {
        pending_.aux = leadinAllowance;
        commonEdgeAddPlacedSet(std::move(pending_), commonEdgeMark);
    }
    edgeFreeRecord();
    return loaded;
}

void runCommonEdgeModule::edgeRectangleSheet(const geomBox& box)
{
    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile(box, sheet);
    // The sheet's gap is the moving part's own, as for a drawn sheet.
    for (int i = 0; i < sheet.count; ++i) sheet.at(i)->offset = 0.0;
    // The outline is already in the frame of the raster's positions.
    commonEdgeReplaceSheetSet(commonEdgeSheetSetOf(sheet, cornerBox{}));
}

bool runCommonEdgeModule::edgeDrawnSheet(const nestDrawing& usable, double distance)
{
    nestDrawing source(usable.pageSize(), usable.capacity());
    nestDrawing grown(usable.pageSize(), usable.capacity());
    if (!dwgAppendProfiles(source, usable)) return false;
    // The usable defects carry the part offset they were grown by, which the offset would take
    // for a hole's own in place of the distance: every profile moves by the distance alone.
    for (int i = 0; i < source.count; ++i) source.at(i)->offset = -1.0;
    // The usable drawing is kept for the raster (the sheet's outline a hole in the material
    // around it); the set wants the sheet's own kinds, as a plate's rectangle has them. Grown,
    // its material spreads into the defects; shrunk, the defects spread into it, which is the
    // usable drawing's own material (the defects) grown with its outline as the hole around it.
    const bool shrunk = distance < 0.0;
    if (!shrunk) profileListFlipOrientationFlag(source);
    double other = std::fabs(distance), main = other;
    if (!offOffsetDrawing(source, other, main, offModeGrow, 1, 0, grown) || grown.count == 0) return false;
    if (shrunk) profileListFlipOrientationFlag(grown);
    // The sheet's gap is the moving part's own: its profiles carry none.
    for (int i = 0; i < grown.count; ++i) grown.at(i)->offset = 0.0;
    commonEdgeReplaceSheetSet(commonEdgeSheetSetOf(grown, cornerBox{}));
    return true;
}

void runCommonEdgeModule::keepUsableSheet(const geomBox& usable)
{
    usableBox_ = usable;
    usableDrawing_.reset();
}

bool runCommonEdgeModule::keepUsableSheet(const nestDrawing& usable)
{
    usableDrawing_ = std::make_unique<nestDrawing>(usable.pageSize(), usable.capacity());
    return dwgAppendProfiles(*usableDrawing_, usable) != 0;
}

bool runCommonEdgeModule::sheetForHalfGap(double halfGap, double plainOffset)
{
    // The sheet's set keeps in its half gap the half gap it was grown for.
    std::vector<contourSet>& sets = commonEdgeState().sheet.sets;
    const double grow = commonEdgeSheetGrowth(halfGap, plainOffset, usableDrawing_ != nullptr);
    if (!sets.empty() && sets.front().kind == contourSetSheet && std::fabs(sets.front().halfGap - halfGap) <= 1e-9 &&
        std::fabs(sheetGrowth_ - grow) <= 1e-9)
        return true;
    if (usableDrawing_) {
        if (!edgeDrawnSheet(*usableDrawing_, grow)) return false;
    } else {
        const geomBox& b = usableBox_;
        edgeRectangleSheet({b.xmin - grow, b.ymin - grow, b.xmax + grow, b.ymax + grow});
    }
    sets.front().halfGap = halfGap;
    sheetGrowth_ = grow;
    return true;
}

void runCommonEdgeModule::freeEdgeModuleLists()
{
    commonEdgeSheetSetsFree();
    commonEdgeNeighboursFree();
    commonEdgeFreeCandidateLists();
}

bool runCommonEdgeModule::beginTrial(const placeSheetMaps&, placeParams& trialParams, placeSheetResult&)
{
    if (beforeTrial_) return false;
    edgeFreeRecord();
    beforeTrial_ = commonEdgeSheetSave();
    paramsBeforeTrial_ = params;
    params = &trialParams;
    return true;
}

void runCommonEdgeModule::endTrial()
{
    if (!beforeTrial_) return;
    edgeFreeRecord();
    commonEdgeSheetRestore(*beforeTrial_);
    commonEdgeState().neighbours.clear();
    commonEdgeFreeCandidateLists();
    params = paramsBeforeTrial_;
    beforeTrial_.reset();
}

runCommonEdgeSheet::runCommonEdgeSheet(placeWorker& worker, const sheetRecord& sheet, placeSheetMaps& maps,
                                       placeParams& placement, int commonEdge, int mirrored, const geomBox& usable,
                                       const nestDrawing* drawing)
    : worker_(worker), maps_(maps)
{
    placement.commonEdge = 0;
    // The exact module, when in, stays behind this one: the fine fit moves the copies instead.
    if (commonEdge != 1) return;
    module_.worker = &worker;
    module_.mirrored = mirrored;
    module_.params = &placement;
    previous_ = worker.modules;
    worker.modules = &module_;
    installed_ = true;
    placement.commonEdge = 1;
    commonEdgeState().run = commonEdgeSettingsFromParameters();
    // The parts' outlines are read again for each sheet: a later order of the same open may
    // analyse its parts anew under the same names.
    commonEdgeState().loadedFiles.clear();
    commonEdgeSheetSetsCreate();
    commonEdgeNeighboursCreate();
    sheetCommonEdgesCreate();
    // The sheet's set is built from the usable box or drawing for the half gap of the part fitted,
    // first for the parts' usual common-cut offset.
    const double offset = 1.5 * placement.cutterDiameter + placement.clearance;
    bool kept = true;
    if (drawing) {
        kept = module_.keepUsableSheet(*drawing);
    } else {
        geomBox clipped = usable;
        clipBoxToLocalArea(sheet, placement.nestingAngle, clipped);
        module_.keepUsableSheet(clipped);
    }
    const double plain = placement.guillotine == 1 ? (placement.cutterDiameter + placement.clearance) / 2.0
                                                   : placement.cutterDiameter + placement.clearance / 2.0;
    if (!kept || !module_.sheetForHalfGap(offset, plain)) {
        // Without the sheet's set no copy could be checked against the sheet: none is fitted.
        module_.freeEdgeModuleLists();
        worker.modules = previous_;
        installed_ = false;
        placement.commonEdge = 0;
        return;
    }
    // The common-edge map shares the plain map's cells, origin and window: a copy stored on one
    // is marked into the other at the same cell.
    if (maps.maps[0] && maps.maps[0]->cmap && !placement.alternateSheet) {
        angularCmapCopy(*maps.maps[0], commonEdgeMap_);
        maps.maps[1] = &commonEdgeMap_;
        module_.plainFallBack = true;
    }
}

runCommonEdgeSheet::~runCommonEdgeSheet()
{
    if (!installed_) return;
    if (maps_.maps[1] == &commonEdgeMap_) maps_.maps[1] = nullptr;
    module_.freeEdgeModuleLists();
    commonEdgeState().loadedFiles.clear();
    worker_.modules = previous_;
}

void runCommonEdgeSheet::finish(double rotationDegrees)
{
    if (installed_) sheetCommonEdgesRotate(rotationDegrees);
}

} // namespace zorafit
