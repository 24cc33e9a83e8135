/*
 * Feeds a parsed cluster definition into the engine in a fixed order: each placed copy with its
 * mirror flag, then the unified-geometry switch, then the lead geometry, stopping at the first
 * answer other than 1.
 */
#include "engine/io/batch/batchClusterFeed.h"

#include "engine/api/zorafit.h"
#include "engine/io/batch/nipApply.h"
#include "engine/io/geometry/partFiles.h"
#include "engine/io/text/ioPath.h"

namespace zorafit {

int batchApplyClusterDefinition(const clusterFile& cluster)
{
    if (cluster.members.empty() && cluster.leadBlocks.empty()) return 0;
    for (const clusterMember& member : cluster.members) {
        std::string name = member.name;
        // The name is tried as written first, then in the job's folders, where nipFindGeometryFile
        // rewrites it on success.
        if (auto found = ioFindFile(name)) name = *found;
        else if (nipFindGeometryFile(name) != 1) return 0;
        name = nipNormalizeName(name);
        for (const clusterPlacement& p : member.placements) {
            int result = NAddClusterElement(name.c_str(), 2, p.x, p.y, p.angle);
            if (result != 1) return result;
            if ((result = NSetIfMirrorElement(name.c_str(), static_cast<short>(p.mirror))) != 1) return result;
        }
    }
    int result = NSetClusterUnifiedGeometry(cluster.unifiedGeometry != 0 ? 1 : 0);
    // Without lead blocks the switch's answer is the result.
    if (result != 1 || cluster.leadBlocks.empty()) return result;
    if ((result = NDwgClusterGeomStart()) != 1) return result;
    if ((result = clusterFeedLeadBlocks(cluster.leadBlocks)) != 1) return result;
    return NDwgClusterGeomEnd();
}

} // namespace zorafit
