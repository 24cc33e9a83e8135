#include "engine/modules/exactplace/exactPlaceModule.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/geometry/primitives/geomTolerance.h"
#include "engine/modules/exact/exactApplyFineFit.h"
#include "engine/modules/exact/exactManualPoint.h"
#include "engine/profiles/cellmap/profileWorkFile.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/placement/place/placeSheetModules.h"
#include "engine/placement/place/placeStore.h"
#include "engine/placement/place/placeWorkFileMap.h"

namespace zorafit {

namespace {

// The window of the fine fit, in cells.
constexpr double fineFitCells = 5.0;
constexpr std::size_t module4ListCapacity = 500;

const contourSet* setOfAngle(const std::vector<contourSet>& sets, double angle)
{
    for (const contourSet& s : sets)
        if (std::fabs(s.angle - angle) < 1e-4) return &s;
    return nullptr;
}

// A slide's travel as a move: none when nothing was met or the set already touches.
double slid(double travel)
{
    return std::fabs(travel + travelUnlimited) < geomRangeSlack || std::fabs(travel) < geomRangeSlack ? 0.0 : travel;
}

// No part stands on the sheet without its exact outline.
bool refuse(const partToBeNested& part)
{
    nestReportMessage(nestMsgPartResultsRead, nestSeverity::warning, nestOutput::shown, std::string(part.nameView()));
    return false;
}

} // namespace

bool fitModule2ScanWorkFile(const partToBeNested& part, double angle, const placeParams& params, placeEntry& out,
                            int fileCode)
{
    return placeReadWorkFileMap(part, angle, params, fileCode, out);
}

bool exactTakePartInPartMap(placeWorker& worker, const partToBeNested& part, double angle, const placeParams& params,
                            placeEntry& holes, int fileCode)
{
    if (!params.partInPart) return true;
    placeEntry found;
    if (!fitModule2ScanWorkFile(part, angle, params, found, fileCode)) return false;
    holes = std::move(found);
    worker.currentMap = holes.map;
    return true;
}

double exactMirroredCellShift(double width, double cellSize)
{
    return ceilTolerant(width / cellSize) * cellSize - width;
}

const contourSet* exactPlaceModule::readPartProfile(const partToBeNested& part, double angle, bool drawn)
{
    const std::string path = profileWorkFilePath(std::string(part.type.shortId.data()), drawn ? ".org" : ".off");
    auto it = orientations_.find(path);
    if (it == orientations_.end()) {
        std::vector<contourSet> sets;
        if (!profileWorkFileLoad(path, sets)) return nullptr;
        it = orientations_.emplace(path, std::move(sets)).first;
    }
    const contourSet* set = setOfAngle(it->second, angle);
    if (set) current_ = set;
    return set;
}

bool exactPlaceModule::currentPartCorners(Dpoint2& min, Dpoint2& max) const
{
    if (!current_) return false;
    min = {current_->box.xmin, current_->box.ymin};
    max = {current_->box.xmax, current_->box.ymax};
    return true;
}

void exactPlaceModule::freeModule2ContourSets()
{
    placed_.clear();
    orientations_.clear();
    current_ = nullptr;
}

void exactPlaceModule::storeSheet(const nestDrawing& sheet, std::int32_t tag)
{
    // The sheet's set is built once per sheet: a second call keeps the first.
    if (!placed_.empty()) return;
    contourSet set;
    contourSetFromDrawing(sheet, set);
    set.kind = contourSetSheet;
    set.tag = tag;
    mirrorAxis_ = set.box.xmax;
    toFrame(set);
    placed_.push_back(std::move(set));
}

void exactPlaceModule::module4Begin(const geomBox& box)
{
    sheetBoxes_[0] = sheetBoxes_[1] = box;
    module4List_.emplace();
    module4List_->reserve(module4ListCapacity);
}

void exactPlaceModule::module2Sheet(const nestDrawing& sheet) { storeSheet(sheet, 0); }

void exactPlaceModule::module4SheetRect(const geomBox& outer, const geomBox& inner)
{
    placed_.clear();
    nestDrawing sheet(2, 2);
    dwgAddRectangleProfile(outer, sheet);
    dwgAddRectangleProfile(inner, sheet);
    module4Begin(outer);
    storeSheet(sheet, 1);
}

void exactPlaceModule::module4SheetDrawn(const nestDrawing& sheet, const geomBox& box)
{
    placed_.clear();
    module4Begin(box);
    storeSheet(sheet, 1);
}

int exactPlaceModule::updateRecord(const contourSet& moved, int index)
{
    if (index < 0 || index >= static_cast<int>(placed_.size())) {
        nestReportMessage(nestMsgArrayLimit, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    contourSet& element = placed_[static_cast<std::size_t>(index)];
    const std::size_t profiles = std::min(element.profiles.size(), moved.profiles.size());
    for (std::size_t i = 0; i < profiles; ++i) {
        contourProfile& to = *element.profiles[i];
        const contourProfile& from = *moved.profiles[i];
        const std::size_t n = std::min(to.entities.size(), from.entities.size());
        for (std::size_t k = 0; k < n; ++k) to.entities[k] = from.entities[k];
        to.box = from.box;
    }
    element.box = moved.box;
    return 1;
}

void exactPlaceModule::dropRecords(int n)
{
    if (n < 0 || static_cast<std::size_t>(n) > placed_.size()) return;
    placed_.resize(placed_.size() - static_cast<std::size_t>(n));
}

bool exactPlaceModule::placedPartsCellExtent(double cellSize, double gap, cellExtent& out) const
{
    if (placed_.size() < 2 || !(cellSize > 0.0)) return false;
    nestBox box = placed_[1].box;
    for (std::size_t i = 2; i < placed_.size(); ++i) {
        const nestBox& p = placed_[i].box;
        box = {std::min(box.xmin, p.xmin), std::min(box.ymin, p.ymin), std::max(box.xmax, p.xmax),
               std::max(box.ymax, p.ymax)};
    }
    const double margin = 2.0 * ceilTolerant(gap / cellSize);
    auto cells = [&](double length) {
        return static_cast<std::uint16_t>(std::clamp(ceilTolerant(length / cellSize) + margin, 0.0, 65535.0));
    };
    out.rows = cells(box.ymax - box.ymin);
    out.columns = cells(box.xmax - box.xmin);
    return true;
}

int exactPlaceModule::placedBoxIsFree(int mode, const nestBox& box) const
{
    // The double one unit below 1e-4: a box that comes exactly 1e-4 into another still counts.
    const double tolerance = std::nextafter(1e-4, 0.0);
    if (mode == 1 && !placed_.empty()) {
        const nestBox& sheet = placed_.front().box;
        if (box.xmin < sheet.xmin - tolerance || box.ymin < sheet.ymin - tolerance ||
            box.xmax > sheet.xmax + tolerance || box.ymax > sheet.ymax + tolerance)
            return 0;
    }
    for (std::size_t i = 1; i < placed_.size(); ++i) {
        const nestBox& p = placed_[i].box;
        if (box.xmin < p.xmax - tolerance && p.xmin < box.xmax - tolerance && box.ymin < p.ymax - tolerance &&
            p.ymin < box.ymax - tolerance)
            return 0;
    }
    return 1;
}

bool exactPlaceModule::ready() const { return run.worker && run.sheet && run.params && run.result && run.maps.maps[0]; }

bool exactPlaceModule::readExactMap(const partToBeNested& part, const partPosnOnSheet& position, placeEntry& entry)
{
    if (!fitModule2ScanWorkFile(part, position.angle, *run.params, entry)) return false;
    if (!exactTakePartInPartMap(*run.worker, part, position.angle, *run.params, partInPartMap_)) return false;
    // The exact-distance map is wider than the part; the stored copy has the orientation's box.
    entry.header.boxLength = position.boxLength;
    entry.header.boxWidth = position.boxWidth;
    return true;
}

void exactPlaceModule::outlineAtCell(const partToBeNested& part, const contourSet& own, bool module4,
                                     const partPosnOnSheet& raster, contourSet& out) const
{
    // The set's min corner goes onto the cell's origin, where the raster put the map's.
    contourSetTranslateCopy(own, {own.box.xmin, own.box.ymin}, {raster.x, raster.y}, out);
    out.kind = contourSetPart;
    out.angle = own.angle;
    out.tag = own.tag;
    // Module 4 keeps the file's common-punch tag; module 2 tags a common-punch part that has
    // classed contours.
    if (!module4) {
        bool classed = false;
        for (const auto& p : out.profiles) classed = classed || p->subType != 0;
        out.tag = part.commonPunch && classed ? 1 : 0;
    }
    toFrame(out);
}

void exactPlaceModule::toFrame(contourSet& set) const
{
    if (settings.mirroredLayout) contourSetMirror(set, mirrorAxis_, 2);
}

int exactPlaceModule::applySettle(const fineFitFrame& frame, partPosnOnSheet& out, const partPosnOnSheet& before,
                                  double dx, double dy, int& row, int& column, int module4) const
{
    partPosnOnSheet after = before;
    // A slide left in the mirrored frame is one to the right on the sheet.
    after.x += settings.mirroredLayout ? -dx : dx;
    after.y += dy;
    if (settings.mirroredLayout) return fitModuleApplyMirroredFineFit(frame, out, before, after, row, column, module4);
    return fitModuleApplyFineFit(frame, out, before, after, row, column, module4);
}

void exactPlaceModule::settleOntoManualPoint(const contourSet& atRaster, const partPosnOnSheet (&pair)[2],
                                             contourSet& settled, double& dx, double& dy) const
{
    // The caller's point in the frame of the positions, as the search turned it into the cell.
    const placeInteraction& talk = run.worker->interaction;
    Dpoint2 point{talk.manualX, talk.manualY};
    placeTurnToMapFrame(run.params->nestingAngle, pair[0].boxLength, pair[0].boxWidth, point.x, point.y);
    // The positions are already in that frame: the travel of the first corner along y, from the
    // raster's cell origin by the orientation's offset onto the point.
    manualPointFrame frame;
    frame.corner = 1;
    frame.direction = 2;
    frame.partOffset = {pair[0].x - pair[1].x, pair[0].y - pair[1].y};
    const double sign = settings.mirroredLayout ? -1.0 : 1.0; // a move left in the mirrored frame is right on the sheet
    fitModule2SettleOntoPoint(
        atRaster,
        [&](int axis, double movedX, double movedY) {
            const Dpoint2 at{pair[1].x + sign * movedX, pair[1].y + movedY};
            const double t = fitModule2ManualPointTravel(point, axis, frame, at);
            return axis == manualPointHorizontal ? sign * t : t;
        },
        settled, dx, dy);
}

Dpoint2 exactPlaceModule::heldMove(const fineFitFrame& frame, const partPosnOnSheet& placed,
                                   const partPosnOnSheet& before, double dx, double dy,
                                   const std::function<double()>& firstDown, partPosnOnSheet& out, int& row,
                                   int& column, int module4) const
{
    const int row0 = row, column0 = column;
    auto holds = [&](double x, double y) {
        out = placed;
        row = row0;
        column = column0;
        applySettle(frame, out, before, x, y, row, column, module4);
        // A slide left in the mirrored frame is one to the right on the sheet.
        const double movedX = settings.mirroredLayout ? -x : x;
        return std::fabs(out.x - placed.x - movedX) <= 1e-9 && std::fabs(out.y - placed.y - y) <= 1e-9;
    };
    if (holds(dx, dy)) return {dx, dy};
    const double down = firstDown();
    if (holds(0.0, down)) return {0.0, down};
    holds(0.0, 0.0);
    return {0.0, 0.0};
}

fineFitFrame exactPlaceModule::frameOf(const contourSet& own, const placeEntry& entry) const
{
    const angularCmap& sheetMap = run.maps.plain();
    fineFitFrame frame;
    frame.cellSize = run.params->cellSize;
    // Positions stay in the sheet's own frame, also when the raster counts columns from its far side.
    frame.mirrored = 0;
    frame.sheetOffset = {sheetMap.refX, sheetMap.refY};
    frame.sheetOrigin = {sheetMap.originX, sheetMap.originY};
    frame.sheetBox = placed_.front().box;
    frame.partOffset = {entry.header.originX, entry.header.originY};
    // The reference corner: the cached set's min corner moved by the orientation's offset point.
    frame.reference = {own.box.xmin + entry.header.originX, own.box.ymin + entry.header.originY};
    frame.setWidth = own.box.xmax - own.box.xmin;
    return frame;
}

bool exactPlaceModule::exactFineFitStore(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column)
{
    if (!ready()) return false;
    placeParams& params = *run.params;
    angularCmap& sheetMap = run.maps.plain();

    placeEntry entry;
    if (!readExactMap(part, pair[0], entry)) return refuse(part);

    partPosnOnSheet position = pair[0];
    // Module 4 (part-distance type 1) settles every copy; module 2 only in exact-distance nesting.
    const bool module4 = params.partDistanceType == 1;
    const bool settle = !placed_.empty() && (module4 || (params.exactDistance && part.commonEdge != 1));
    contourSet settled;
    int aheadColumns = 0;
    if (settle) {
        const contourSet* own = readPartProfile(part, pair[0].angle);
        if (!own) return refuse(part);
        partPosnOnSheet raster = pair[1];
        contourSet atRaster;
        outlineAtCell(part, *own, module4, raster, atRaster);
        contourSetList obstacles;
        for (const contourSet& s : placed_) obstacles.push_back(&s);
        double dx = 0.0, dy = 0.0;
        if (module4) {
            fitModule4Settle(atRaster, window4(entry), obstacles, settings, sheetBox4(), settled, dx, dy);
        } else if (run.worker->interaction.manualUsed) {
            settleOntoManualPoint(atRaster, pair, settled, dx, dy);
        } else {
            // In the x-mirrored frame the copy first moves right by the slack between its width
            // and the next whole number of cells, but only where it travels that far free of the
            // sheet and every placed copy: the move alone would put it over a neighbour standing
            // in the slack.
            const double window = fineFitCells * params.cellSize;
            const double shift =
                settings.mirroredLayout
                    ? fitModule2ShiftClear(atRaster,
                                           exactMirroredCellShift(own->box.xmax - own->box.xmin, params.cellSize),
                                           obstacles, settings)
                    : 0.0;
            if (shift > 0.0) {
                fitModule2Settle(contourSetMoved(atRaster, shift, 0.0), window, obstacles, settings, settled, dx, dy);
                dx += shift;
            } else {
                fitModule2Settle(atRaster, window, obstacles, settings, settled, dx, dy);
            }
        }
        const bool manual = !module4 && run.worker->interaction.manualUsed;
        const auto firstDown = [&] {
            // The caller's point is reached by the whole move or not at all.
            if (manual) return 0.0;
            travelRange r{0.0, 0.0, 0.0, 0.0};
            if (module4)
                fitModule4FineFit(atRaster, window4(entry), travelTowardsNegY, r, obstacles, settings, sheetBox4());
            else fitModule2FineFit(atRaster, fineFitCells * params.cellSize, travelTowardsNegY, r, obstacles, settings);
            return slid(r.negY);
        };
        const int cellColumn = column;
        const Dpoint2 held =
            heldMove(frameOf(*own, entry), pair[0], raster, dx, dy, firstDown, position, row, column, module4 ? 1 : 0);
        // The mirrored map's part maps are the plain ones turned over, so at the first column a
        // copy still has its slack, and the sheet's remainder, before the start edge. No other
        // cell can take that room, but the gaps between the cells of a copy settled into it lie
        // out of line with its holes by the columns it went ahead.
        if (settings.mirroredLayout) {
            const double ahead = ((position.x - pair[0].x) - (cellColumn - 1) * params.cellSize) / params.cellSize;
            if (ahead > geomCoincidence) aheadColumns = static_cast<int>(std::ceil(ahead - geomCoincidence));
        }
        // The outline follows the stored copy.
        if (held.x != dx || held.y != dy) settled = contourSetMoved(atRaster, held.x, held.y);
        settled.kind = contourSetPart;
    }
    if (row >= exactMaxCellIndex || column >= exactMaxCellIndex) return false;
    run.worker->holesOutOfLine = aheadColumns;
    const int stored = placeStorePartPosition(*run.worker, part, sheetMap, entry, position, part.type, row, column, 0,
                                              params, *run.result);
    run.worker->holesOutOfLine = 0;
    if (!stored) return false;
    if (settle) {
        settled.instanceId = run.worker->instanceCounter;
        placed_.push_back(std::move(settled));
    }
    return true;
}

bool exactPlaceModule::beginTrial(const placeSheetMaps& maps, placeParams& params, placeSheetResult& result)
{
    if (!ready() || trial_) return false;
    trial_ = trialStart{run.maps, run.params, run.result, placed_.size(), records_.size(), partInPartMap_};
    run.maps = maps;
    run.params = &params;
    run.result = &result;
    return true;
}

void exactPlaceModule::endTrial()
{
    if (!trial_) return;
    placed_.resize(std::min(placed_.size(), trial_->placed));
    records_.resize(std::min(records_.size(), trial_->records));
    partInPartMap_ = std::move(trial_->partInPartMap);
    run.maps = trial_->maps;
    run.params = trial_->params;
    run.result = trial_->result;
    trial_.reset();
}

bool exactPlaceModule::accurateStore(partToBeNested& part, const partPosnOnSheet (&pair)[2], int row, int column)
{
    // Part-distance type 1 stores its copies as it places them; a copy without its exact outline
    // goes on to that store, which refuses it.
    if (!ready() || run.params->partDistanceType == 1 || placed_.empty()) return false;
    if (row >= exactMaxCellIndex || column >= exactMaxCellIndex) return false;
    shakeRecord record;
    if (!readExactMap(part, pair[0], record.entry)) return false;
    const contourSet* own = readPartProfile(part, pair[0].angle);
    if (!own) return false;
    record.part = part;
    record.positions[0] = pair[0];
    record.positions[1] = pair[1];
    record.row = row;
    record.column = column;
    // During a group's trial placements the copy gets no outline, so later parts are not blocked
    // by trial parts.
    if (!trialGroup_) {
        contourSet outline;
        outlineAtCell(part, *own, false, record.positions[1], outline);
        record.outline = static_cast<int>(placed_.size());
        placed_.push_back(std::move(outline));
    }
    if (!placeMarkStoredPart(*run.worker, part, run.maps.plain(), record.entry, row, column, *run.params, *run.result))
        return false;
    // Later copies are marked as the exact store marks them.
    run.worker->firstPlacementDone = 1;
    records_.push_back(std::move(record));
    return true;
}

int exactPlaceModule::shakeRecordedParts()
{
    if (!ready()) return 0;
    placeParams& params = *run.params;
    for (shakeRecord& record : records_) {
        // The list copies its records as it grows, and with them the map the entry owns: its
        // pointer is taken again from the record's own map.
        if (record.entry.header.cmap) record.entry.map = record.entry.header.cmap.get();
        partToBeNested& part = record.part;
        partPosnOnSheet position = record.positions[0];
        const int k = record.outline;
        const contourSet* own = readPartProfile(part, position.angle);
        if (k > 0 && k < static_cast<int>(placed_.size()) && own) {
            contourSetList obstacles;
            for (const contourSet& s : placed_) obstacles.push_back(&s);
            contourSet settled;
            double dx = 0.0, dy = 0.0;
            fitModule2Settle(placed_[static_cast<std::size_t>(k)], fineFitCells * params.cellSize, obstacles, settings,
                             settled, dx, dy, k);
            // The copy's cells stay where it was recorded: only its position follows the outline.
            int row = record.row, column = record.column;
            const contourSet& recorded = placed_[static_cast<std::size_t>(k)];
            const auto firstDown = [&] {
                travelRange r{0.0, 0.0, 0.0, 0.0};
                fitModule2FineFit(recorded, fineFitCells * params.cellSize, travelTowardsNegY, r, obstacles, settings,
                                  k);
                return slid(r.negY);
            };
            const Dpoint2 held = heldMove(frameOf(*own, record.entry), record.positions[0], record.positions[1], dx, dy,
                                          firstDown, position, row, column, 0);
            if (held.x != dx || held.y != dy) settled = contourSetMoved(recorded, held.x, held.y);
            settled.kind = contourSetPart;
            placed_[static_cast<std::size_t>(k)] = std::move(settled);
        }
        placeStoreMarkedPart(*run.worker, part, run.maps.plain(), record.entry, position, part.type, record.row,
                             record.column, params, *run.result);
        if (k > 0 && k < static_cast<int>(placed_.size()))
            placed_[static_cast<std::size_t>(k)].instanceId = run.worker->instanceCounter;
    }
    records_.clear();
    return 1;
}

exactSheetModule::exactSheetModule(placeWorker& worker, sheetRecord& sheet, const placeSheetMaps& maps,
                                   placeParams& params, placeSheetResult& result, int accurateNest, int mirrored,
                                   const exactSheetOutline& outline)
    : worker_(worker)
{
    if (!params.exactDistance && params.partDistanceType != 1) return;
    module_.run = {&worker, &sheet, maps, &params, &result};
    module_.settings = {accurateNest, mirrored};
    previous_ = worker.modules;
    worker.modules = &module_;
    installed_ = true;
    // The local area bounds every settle: a rectangle's inner box is cut to it, a drawing gets it
    // as one more profile.
    if (params.partDistanceType == 1 && outline.drawing) {
        nestDrawing bounded(outline.drawing->pageSize(), outline.drawing->capacity() + 1);
        dwgAppendProfiles(bounded, *outline.drawing);
        addLocalAreaProfile(sheet, params.nestingAngle, 0.0, bounded);
        module_.module4SheetDrawn(bounded, outline.usable);
    } else if (params.partDistanceType == 1) {
        geomBox clipped = outline.usable;
        clipBoxToLocalArea(sheet, params.nestingAngle, clipped);
        module_.module4SheetRect(outline.outer, clipped);
    } else if (outline.drawing) {
        moduleSheetFromDrawing(worker, *outline.drawing, params, &sheet);
    } else {
        geomBox clipped = outline.usable;
        clipBoxToLocalArea(sheet, params.nestingAngle, clipped);
        moduleSheetFromBoxes(worker, outline.usable, clipped, params);
    }
}

exactSheetModule::~exactSheetModule()
{
    if (!installed_) return;
    worker_.modules = previous_;
    if (worker_.currentMap == module_.partInPartMap().map) worker_.currentMap = nullptr;
}

} // namespace zorafit
