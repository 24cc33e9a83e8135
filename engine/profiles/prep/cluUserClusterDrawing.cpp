/*
 * Composes one drawing from the drawings a cluster is made of, or takes a single fetched drawing
 * when the part has no cluster or unified geometry. Each element is fetched once, and its
 * placements turn, move and tag copies that are merged into the caller's drawing. On the way the
 * box offsets are written into the cluster's elements and placements. Leads answered by the caller
 * are merged last.
 */
#include "engine/profiles/prep/cluUserClusterDrawing.h"

#include <memory>
#include <string>

#include "engine/base/nestCallbacks.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/profiles/drawing/dwgInput.h"
#include "engine/profiles/prep/cmapPartBuild.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/prep/prepClusterDrawing.h"
#include "engine/profiles/prep/prepScanDrawingFlags.h"

namespace zorafit {

namespace {

bool fetchMember(const std::string& name, std::unique_ptr<nestDrawing>& out)
{
    std::string asked = name;
    return dwgFetchDrawing(asked, dwgFetchPart, out) == 1 && out;
}

std::unique_ptr<nestDrawing> mirrored(const nestDrawing& drawing)
{
    auto mirror = std::make_unique<nestDrawing>(drawing.pageSize(), drawing.capacity());
    cmapMirrorDrawing(drawing, *mirror);
    return mirror;
}

} // namespace

int cluBuildUserClusterDrawing(partToBeNested& part, nestDrawing& drawing)
{
    const std::string name(part.nameView());
    partClusterInfo* cluster = part.cluster.get();
    if (!cluster || cluster->unifiedGeometry == 1) {
        std::unique_ptr<nestDrawing> own;
        if (!fetchMember(name, own)) return 0;
        prepScanDrawingFlags(part, *own);
        prepMergeDrawings(drawing, *own);
    }

    for (int i = 0; cluster && cluster->unifiedGeometry != 1 && i < cluster->memberCount; ++i) {
        clusterElement* element = cluster->members.at(i);
        if (!element) break;
        std::unique_ptr<nestDrawing> member;
        // Emptying the drawing keeps a partly merged cluster from reaching the caller; offsets
        // already written into earlier elements stay.
        if (!fetchMember(std::string(element->nameView()), member)) {
            dwgEmptyDrawing(drawing);
            return 0;
        }
        double box[4] = {0, 0, 0, 0};
        cmapProfilesBox(*member, box);
        element->baseOffset[0] = -box[0];
        element->baseOffset[1] = -box[1];
        // A mirrored placement turns a mirror copy; the member itself stays as fetched.
        std::unique_ptr<nestDrawing> mirror;
        for (clusterElementPosn& placement : element->positions) {
            const nestDrawing* source = member.get();
            if (placement.mirror == 1) {
                // Made at the first mirrored placement and shared by the later ones of this
                // element.
                if (!mirror) mirror = mirrored(*member);
                source = mirror.get();
            }
            std::unique_ptr<nestDrawing> copy = cmapRotateDrawing(*source, placement.angle);
            double turned[4] = {0, 0, 0, 0};
            cmapProfilesBox(*copy, turned);
            placement.marginX = -turned[0];
            placement.marginY = -turned[1];
            // The turn is about the origin, so the copy's box minimum can land anywhere: with a
            // minimum of -50 and a placement x of 20 the copy moves by 70, which puts its left
            // edge on 20.
            cmapMoveDrawing(*copy, placement.x - turned[0], placement.y - turned[1]);
            profileListClearGroups(*copy);
            profileListSetTag(*copy, i);
            prepMergeDrawings(drawing, *copy); // a copy past the profile limit is left out (1107)
        }
    }

    // The cluster's own leads arrive through the drawing input into a drawing of their own.
    std::unique_ptr<nestDrawing> leads = dwgNewDrawing();
    dwgSetTargetDrawing(leads.get());
    int answer = nsIOCallGetClusterLeadGeomCB(name.c_str());
    // Detached before leads goes out of scope, so that later input cannot reach a drawing that is
    // gone.
    dwgSetTargetDrawing(nullptr);
    if (answer == 1 && leads->count > 0) prepMergeDrawings(drawing, *leads);
    return 1;
}

} // namespace zorafit
