/*
 * Merges drawings while keeping their copies distinguishable, and builds the map record of one
 * copy. Merging works on copies of the source, raises their group numbers past the target's last
 * one, and then moves them into the target. The record builder derives margins and translation
 * from the boxes of the plain and the grown drawing and repeats them in the part's cluster element
 * 0, where the later placing of the copies reads them.
 */
#include "engine/profiles/prep/prepClusterDrawing.h"

#include <memory>

#include "engine/base/nestError.h"
#include "engine/profiles/cellmap/cmapRasterise.h"

namespace zorafit {

void profileListShiftGroups(const nestDrawing& first, nestDrawing& second)
{
    const nestPartProfile* last = first.count > 0 ? first.at(first.count - 1) : nullptr;
    // Only the target's last profile is read, so its groups must not run higher earlier in the
    // list. A last group of 1 gives a shift of 2, and source groups 0 and 1 become 2 and 3.
    int shift = (last ? last->instanceNo : -1) + 1;
    for (int p = 0; p < second.count; ++p)
        if (nestPartProfile* profile = second.at(p)) profile->instanceNo += shift;
}

void profileListClearGroups(nestDrawing& drawing)
{
    for (int p = 0; p < drawing.count; ++p)
        if (nestPartProfile* profile = drawing.at(p)) profile->instanceNo = 0;
}

void profileListSetTag(nestDrawing& drawing, int value)
{
    for (int p = 0; p < drawing.count; ++p)
        if (nestPartProfile* profile = drawing.at(p)) profile->elementIndex = value;
}

int prepMergeDrawings(nestDrawing& target, const nestDrawing& source)
{
    // Checked before anything is appended, so a refused merge leaves no partial result.
    if (target.count + source.count > prepMergeLimit || target.count + source.count > target.capacity()) {
        nestReportMessage(nestMsgTooManyProfiles, nestSeverity::error, nestOutput::shown);
        return 0;
    }
    // The copies carry the raised groups; the caller's source stays as it was.
    std::unique_ptr<nestDrawing> copies = cmapCopyDrawing(source);
    // The shift must come before the loop, because appending changes the last profile it is taken
    // from.
    profileListShiftGroups(target, *copies);
    for (int p = 0; p < copies->count; ++p)
        if (nestPartProfile* profile = copies->at(p)) target.append(std::move(*profile));
    return 1;
}

int prepBuildCopyMapRecord(partToBeNested& part, const cmapPrepParams& params, int index, double angle,
                           double referenceX, double referenceY, const nestDrawing& drawing,
                           const nestDrawing& offsetDrawing, angularCmap& record, angularCmap* border)
{
    double d[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
    cmapProfilesBox(drawing, d);
    cmapProfilesBox(offsetDrawing, e);
    record.boxLength = d[2] - d[0];
    record.boxWidth = d[3] - d[1];
    record.angle = angle;
    // With a drawing minimum of 10 and an offset minimum of 8, the margin is 2 and the translation
    // -10; their sum of -8 brings the grown outline's minimum to 0.
    record.originX = d[0] - e[0];
    record.originY = d[1] - e[1];
    record.refX = -d[0];
    record.refY = -d[1];
    record.centroidX = referenceX;
    record.centroidY = referenceY;
    record.marker = 1;
    int built =
        cmapBuildMapRecord(offsetDrawing, params.resolution, params.exactDistance, params.commonPunch, record, border);
    if (!part.cluster) part.cluster = std::make_unique<partClusterInfo>();
    clusterElement* element = part.cluster->members.at(0);
    // An index outside the range still gets its record but no placement. The list only grows, so
    // placements at other indexes keep their values.
    if (element && index >= 0 && index < clusterMaxPositions) {
        if (static_cast<int>(element->positions.size()) <= index)
            element->positions.resize(static_cast<std::size_t>(index) + 1);
        clusterElementPosn& placement = element->positions[static_cast<std::size_t>(index)];
        placement.marginX = record.originX;
        placement.marginY = record.originY;
        placement.translateX = record.refX;
        placement.translateY = record.refY;
        placement.x = 0.0;
        placement.y = 0.0;
        placement.angle = angle;
    }
    return built;
}

void prepFreeCopyMaps(angularCmap& record, angularCmap* border, const cmapPrepParams& params)
{
    record.cmap.reset();
    if (border && params.exactDistance == 1) border->cmap.reset();
}

} // namespace zorafit
