#include "engine/profiles/offset/offPartDrawing.h"

namespace zorafit {

namespace {

// A user cluster that keeps its members apart: neither the part nor its definition asks for
// one geometry.
bool walksMembers(const partToBeNested& part)
{
    const partClusterInfo* cluster = part.cluster.get();
    return cluster && cluster->kind == clusterKindUser && part.clusterFlag == 0 && cluster->unifiedGeometry == 0;
}

} // namespace

int offOffsetPartDrawing(nestDrawing& drawing, double& dOther, double& dMain, int mode, int holeMode, int useOwnOffset,
                         nestDrawing& output, const partToBeNested& part)
{
    if (walksMembers(part)) {
        const partClusterInfo& cluster = *part.cluster;
        // The last value of a member is its hole flag; a hole whose member index lies outside the
        // member list is not grown.
        std::function<bool(int)> offsetHoles = [&](int member) {
            const clusterElement* element = cluster.members.find(member);
            return holeMode != 0 && element && element->lastValue != 0;
        };
        return offOffsetMemberDrawing(drawing, dOther, dMain, mode, useOwnOffset, output, offsetHoles);
    }
    int holeSwitch = 0;
    switch (holeMode) {
    case 0:
        holeSwitch = 0;
        break;
    case 1:
        holeSwitch = part.drawingOffsetOption != 0 ? 1 : 0;
        break;
    case 2:
        holeSwitch = 1;
        break;
    default:
        return 1;
    }
    return offOffsetDrawing(drawing, dOther, dMain, mode, holeSwitch, useOwnOffset, output);
}

} // namespace zorafit
