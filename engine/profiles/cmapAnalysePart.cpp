/*
 * Takes one part from its drawing to its map files, reporting progress at both ends. The drawing
 * is fetched, mirrored for twins and measured, then passed to cmapBuildAndCachePartMaps up to
 * three times with different offsets and extensions. The engine's stop flag is tested after each
 * build. A stop returns 1, as success can, so a caller tells them apart by that flag.
 */
#include "engine/profiles/cmapAnalysePart.h"

#include <array>

#include "engine/api/base/nestCallbacks.h"
#include "engine/api/base/nestEngine.h"

namespace zorafit {

namespace {

constexpr int progressAnalysing = 6005;
constexpr int progressPartDone = 10;

// The offset of common-cut maps, from the first profile's own offset value.
double commonCutOffset(const cmapAnalysisPart& part, const nestDrawing& drawing, const cmapPrepParams& params)
{
    const nestPartProfile* first = drawing.count > 0 ? drawing.at(0) : nullptr;
    double v = first ? first->offset : -1.0;
    // With clearance 2 and offset 3, r is 2, giving 1 for a half offset and 1.5 * 2 + 2 = 5
    // otherwise. No profile, or an offset below half the clearance, makes r negative and selects
    // the cutter diameter instead.
    double r = v >= -1e-4 ? v - params.clearance / 2.0 : -1.0;
    if (part.halfOffset) return r >= -1e-4 ? r / 2.0 : params.cutterDiameter / 2.0;
    return r >= -1e-4 ? 1.5 * params.clearance + r : 1.5 * params.cutterDiameter + params.clearance;
}

// Progress with a stop: false when the answer was 0, which sets the engine's stop flag.
bool goesOn(int answer)
{
    nestEngine& engine = nestCurrentEngine();
    // Without a progress callback nobody can ask for a stop, so an answer of 0 does not count as
    // one.
    if (answer != 0 || !engine.callbacks.progress) return true;
    engine.callbacks.stopRequested = 1;
    return false;
}

} // namespace

int cmapAnalysePart(cmapAnalysisPart& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry)
{
    nestEngine& engine = nestCurrentEngine();
    const std::array<nestArg, 1> args{nestArg(part.fileName)};
    part.prep.progressText = engine.messages.format(progressAnalysing, args);
    if (!goesOn(nsIOCallShowProgressCB(0, part.prep.progressText.c_str()))) return 1;
    auto finish = [&] {
        int answer = nsIOCallShowProgressCB(progressPartDone, part.prep.name.c_str());
        // Never gives 0, which is kept for failure: a stop and a missing callback both become 1.
        return goesOn(answer) ? (engine.callbacks.progress ? answer : 1) : 1;
    };
    if (part.status == 1) return finish();

    bool twin = part.mirrorMode == 1 || part.mirrorMode == 2;
    nestDrawing drawing(100, 15000);
    if (!services.fetchDrawing(twin ? part.secondName : part.prep.name, drawing)) return 0;
    if (twin) {
        nestDrawing mirror(100, 15000);
        services.mirrorDrawing(drawing, mirror);
        drawing = std::move(mirror);
    }
    part.netArea = services.netArea(drawing);
    // A circle looks the same at every angle, so a full-turn step is enough. It is set before the
    // first build because all map families share part.prep.
    if (part.netArea > -1e-6 && part.singleCircleOption && services.isSingleCircle(drawing)) part.prep.orientation.stepAngle = 360.0;

    engine.currentPartName = twin ? part.secondName : part.prep.name;
    // Only this family is required; the results of the two optional builds below do not change the
    // return value.
    if (!cmapBuildAndCachePartMaps(part.prep, drawing, params.prep, geometry, params.prep.partOffset, 1, 1, ".cmp", ".ext", params.baseAngle))
        return 0;
    if (engine.callbacks.stopRequested) return 1;
    if (params.partInPartMaps)
        cmapBuildAndCachePartMaps(part.prep, drawing, params.prep, geometry, params.prep.partOffset, 4, 1, ".php", ".exp", params.baseAngle);
    if (engine.callbacks.stopRequested) return 1;
    if (params.commonTool == 1)
        cmapBuildAndCachePartMaps(part.prep, drawing, params.prep, geometry, commonCutOffset(part, drawing, params.prep), 2, 0, ".cmc",
                                  ".exc", params.baseAngle);
    if (engine.callbacks.stopRequested) return 1;
    return finish();
}

} // namespace zorafit
