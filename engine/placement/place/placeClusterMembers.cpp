#include "engine/placement/place/placeClusterMembers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"
#include "engine/base/runHookTable.h"
#include "engine/geometry/primitives/geomAngle.h"
#include "engine/placement/place/placeStore.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/parts/gridClusterQuantities.h"
#include "engine/profiles/parts/nestOrderLists.h"
#include "engine/profiles/parts/nestPartList.h"

namespace zorafit {

namespace {

constexpr double degrees = std::numbers::pi / 180.0;
constexpr int progressInstance = 6003;

// The progress report of one stored member copy; false when the callback asked to stop.
bool reportCopy(placeWorker& worker, const placeParams& params, const placeSheetResult& result)
{
    nestEngine& engine = nestCurrentEngine();
    if (!engine.callbacks.progress) return true;
    const std::array<nestArg, 2> args{nestArg(result.sheetName), nestArg(result.sheetInstance)};
    // Trials and the plain pass of a corner comparison report their copies as not nested.
    int state = params.quiet || params.bestDirectionTrial || params.quietFollowUps ? 0 : 1;
    if (nsIOCallShowProgressCB(state, engine.messages.format(progressInstance, args).c_str()) != 0) return true;
    worker.stopRequested = 1;
    engine.callbacks.stopRequested = 1;
    return false;
}

// The member's drawing, fetched once per run; null when it cannot be had.
const nestDrawing* memberDrawing(placeWorker& worker, std::string_view name)
{
    auto found = worker.memberDrawings.find(name);
    if (found == worker.memberDrawings.end()) {
        const std::string key(name);
        std::string asked = key;
        std::unique_ptr<nestDrawing> fetched;
        if (dwgFetchDrawing(asked, dwgFetchPart, fetched) != 1) fetched.reset();
        found = worker.memberDrawings.emplace(key, std::move(fetched)).first;
    }
    return found->second.get();
}

// The box of the drawing, mirrored first when asked, turned by the angle.
bool turnedBox(const nestDrawing& drawing, bool mirrored, double angle, double box[4])
{
    std::unique_ptr<nestDrawing> mirror;
    const nestDrawing* source = &drawing;
    if (mirrored) {
        mirror = std::make_unique<nestDrawing>(drawing.pageSize(), drawing.capacity());
        cmapMirrorDrawing(drawing, *mirror);
        source = mirror.get();
    }
    return cmapProfilesBox(*cmapRotateDrawing(*source, angle), box) != 0;
}

void takeBox(const double box[4], partPosnOnSheet& placement)
{
    placement.x = placement.refX + box[0];
    placement.y = placement.refY + box[1];
    placement.boxLength = box[2] - box[0];
    placement.boxWidth = box[3] - box[1];
}

// clusterMemberBox through the worker's boxes: a cluster's copies repeat a few angles, and
// turning the drawing again for every copy cost more than all the rest of its store.
bool keptMemberBox(placeWorker& worker, const nestDrawing& drawing, bool mirrored, partPosnOnSheet& placement)
{
    auto same = [&](const placeWorker::memberBox& kept) {
        return kept.drawing == &drawing && kept.mirrored == mirrored && kept.angle == placement.angle;
    };
    auto kept = std::find_if(worker.memberBoxes.begin(), worker.memberBoxes.end(), same);
    if (kept == worker.memberBoxes.end()) {
        placeWorker::memberBox made{&drawing, mirrored, placement.angle, false, {0.0, 0.0, 0.0, 0.0}};
        made.made = turnedBox(drawing, mirrored, placement.angle, made.box);
        if (worker.memberBoxes.size() >= 16) worker.memberBoxes.erase(worker.memberBoxes.begin());
        worker.memberBoxes.push_back(made);
        kept = worker.memberBoxes.end() - 1;
    }
    if (kept->made) takeBox(kept->box, placement);
    return kept->made;
}

} // namespace

bool clusterMemberBox(const nestDrawing& drawing, bool mirrored, partPosnOnSheet& placement)
{
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    if (!turnedBox(drawing, mirrored, placement.angle, box)) return false;
    takeBox(box, placement);
    return true;
}

namespace {

// Hands each member copy of the cluster to visit in turn, as clusterMemberCopies lists them, until
// visit answers false; false then.
template <class Visit> bool forEachMemberCopy(const partClusterInfo& cluster, Visit&& visit)
{
    if (clusterIsAutomaticKind(cluster.kind)) {
        const clusterElement* first = cluster.members.find(0);
        if (!first) return true;
        for (int b = 0; b < std::min(first->positionCount(), 2); ++b) {
            const clusterElementPosn& at = first->positions[static_cast<std::size_t>(b)];
            if (!visit(clusterMemberCopy{0, at.x, at.y, at.angle, at.mirror})) return false;
        }
    } else if (cluster.kind == clusterKindUser) {
        for (int i = 0; i < cluster.memberCount; ++i) {
            const clusterElement* element = cluster.members.find(i);
            if (!element) continue;
            for (const clusterElementPosn& at : element->positions)
                if (!visit(clusterMemberCopy{i, at.marginX + at.x, at.marginY + at.y, at.angle, at.mirror}))
                    return false;
        }
    } else if (cluster.kind == clusterKindMatrix) {
        // The grid's drawing repeats its member, or its pair, at the steps kept in the third
        // placement, so each cell's copies are the cell's offset plus the copy's own position.
        const clusterElement* first = cluster.members.find(0);
        if (!first || first->positionCount() < 3) return true;
        const int perCell = first->kind == 3 ? 2 : 1;
        const double columnPitch = first->positions[2].x, rowPitch = first->positions[2].y;
        for (int j = 0; j < cluster.gridRows; ++j)
            for (int k = 0; k < cluster.gridColumns; ++k)
                for (int b = 0; b < perCell; ++b) {
                    const clusterElementPosn& at = first->positions[static_cast<std::size_t>(b)];
                    if (!visit(clusterMemberCopy{0, k * columnPitch + at.x, j * rowPitch + at.y, at.angle, at.mirror}))
                        return false;
                }
    }
    return true;
}

} // namespace

std::vector<clusterMemberCopy> clusterMemberCopies(const partClusterInfo& cluster)
{
    std::vector<clusterMemberCopy> copies;
    forEachMemberCopy(cluster, [&](const clusterMemberCopy& copy) {
        copies.push_back(copy);
        return true;
    });
    return copies;
}

partPosnOnSheet clusterMemberPlacement(const partPosnOnSheet& cluster, const clusterMemberCopy& copy)
{
    partPosnOnSheet out = cluster;
    const double t = cluster.angle * degrees;
    const double c = std::cos(t), s = std::sin(t);
    const double dx = c * copy.u - s * copy.v, dy = s * copy.u + c * copy.v;
    out.angle = cluster.angle + copy.angle;
    geomWrapAngle360(out.angle);
    out.x = cluster.x + dx;
    out.y = cluster.y + dy;
    out.refX = cluster.refX + dx;
    out.refY = cluster.refY + dy;
    out.copyCount = 1;
    return out;
}

int placeClusterElements(placeWorker& worker, const partToBeNested& clusterPart, const partPosnOnSheet& placement,
                         const placeParams& params, placeSheetResult& result)
{
    if (!clusterPart.cluster) return 1;
    const partClusterInfo& cluster = *clusterPart.cluster;
    nestEngine& engine = nestCurrentEngine();
    int lastElement = -1;
    // The members of a grid part's pattern stand in the frame of its pre-rotated drawing.
    const bool turnedMembers = gridSelfClusterCopies(clusterPart) > 0;
    // Only the member's type is read: its listed record is not copied whole for every cluster.
    partType memberType;
    bool found = false;
    // The copies are visited where they are listed, without a list made for every cluster.
    const bool done = forEachMemberCopy(cluster, [&](const clusterMemberCopy& copy) {
        const bool firstOfMember = copy.element != lastElement;
        if (firstOfMember) {
            lastElement = copy.element;
            const clusterElement* element = cluster.members.find(copy.element);
            int index = 0;
            found = element && nestFindPartByName(engine, element->nameView(), &index, nullptr) == 1;
            if (found) memberType = nestPartListOf(engine)->at(index)->type;
        }
        // A member no longer listed has no record to hold its copies.
        if (!found) return true;
        partPosnOnSheet stored = clusterMemberPlacement(placement, copy);
        if (turnedMembers) {
            stored.angle = runHookStoredAngle(stored.angle, clusterPart.preRotationAngle);
            geomWrapAngle360(stored.angle);
        }
        const bool mirrored = cluster.kind == clusterKindUser && copy.mirror == 1;
        stored.mirror = mirrored ? 1 : memberType.mirrorOption;
        auto append = [&](const partType& type) {
            // The copy's own box at its angle; without its drawing it keeps the cluster's, moved.
            if (const nestDrawing* drawing = memberDrawing(worker, type.name.data()))
                keptMemberBox(worker, *drawing, mirrored, stored);
            placeAppendPartRecord(worker, result, stored, type, firstOfMember ? 0 : 1);
        };
        if (mirrored && clusterPart.skip == 0) {
            // The mirrored copy is drawn from its own name.
            partType drawnFromItsName = memberType;
            nestSetText(drawnFromItsName.parentName, std::string_view(memberType.name.data()));
            append(drawnFromItsName);
        } else {
            append(memberType);
        }
        return reportCopy(worker, params, result);
    });
    return done ? 1 : 0;
}

bool nestIsClusterMember(const partToBeNested& clusterPart, const partToBeNested& part)
{
    if (clusterPart.clusterFlag == 0 || part.clusterFlag == 1 || !clusterPart.cluster) return false;
    const partClusterInfo& cluster = *clusterPart.cluster;
    for (int i = 0; i < cluster.members.count(); ++i) {
        const clusterElement* element = cluster.members.find(i);
        if (!element) continue;
        if (part.type.mirrorOption > 0 && nestNamesEqualNoCase(element->nameView(), part.parentView())) return true;
    }
    for (int i = 0; i < cluster.members.count(); ++i) {
        const clusterElement* element = cluster.members.find(i);
        if (element && nestNamesEqualNoCase(element->nameView(), part.nameView())) return true;
    }
    return false;
}

} // namespace zorafit
