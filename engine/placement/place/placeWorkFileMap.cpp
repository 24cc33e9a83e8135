/*
 * Scans a part's work file record by record for the first map at the wanted angle and hands it
 * over as a map the entry owns; out is written only on success.
 */
#include "engine/placement/place/placeWorkFileMap.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/profiles/cellmap/cmapWorkFile.h"

namespace zorafit {

bool placeReadWorkFileMap(const partToBeNested& part, double angle, const placeParams& params, int fileCode,
                          placeEntry& out)
{
    const std::string shortId(part.type.shortId.data());
    std::int32_t count = 0;
    std::unique_ptr<cmapByteSource> file =
        cmapOpenWorkFile(shortId, params.cellSize, 2, &count, fileCode, std::string(part.nameView()));
    if (!file) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        angularCmap record;
        record.cmap = cmapReadFromFile(*file, record, cmapKind::compact);
        if (!record.cmap) return false;
        // Angles are compared as plain numbers with no wrap at a full turn: 90.00005 matches 90,
        // but 360 does not match 0.
        if (std::fabs(record.angle - angle) >= 1e-4) continue;
        if (params.mirrored) cmapMirrorColumns(*record.cmap);
        // Taken after the mirroring, so the statistics are computed on the columns as they finally
        // stand.
        cmapRowStatistics(*record.cmap);
        out.header = std::move(record);
        // Set after the move, so it points at the map out.header now owns and is valid only while
        // that header keeps it.
        out.map = out.header.cmap.get();
        return true;
    }
    return false;
}

} // namespace zorafit
