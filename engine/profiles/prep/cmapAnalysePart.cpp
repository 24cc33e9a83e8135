/*
 * Takes one part from its drawing to its map files. The drawing is fetched or composed, mirrored
 * where asked, read for flags and area, optionally merged with its own outline, passed through the
 * steps before the maps, and then built family by family with a check for a stop in between. The
 * order matters: flags, net area and script are taken before the outline is added, and the
 * mirror's build values are copied from the part only after the earlier steps have changed them.
 * Results are left in the part for the caller to store.
 */
#include "engine/profiles/prep/cmapAnalysePart.h"

#include <array>
#include <cmath>

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"
#include "engine/base/nestParameters.h"
#include "engine/profiles/drawing/dwgDebugWriters.h"
#include "engine/geometry/primitives/dwgProfileOps.h"
#include "engine/profiles/cellmap/cmapRasterise.h"
#include "engine/profiles/prep/negCollar.h"
#include "engine/profiles/prep/prepCommonCutOffset.h"

namespace zorafit {

namespace {

constexpr int progressAnalysing = 6005;
constexpr int progressPartDone = 10;

// The offset of common-cut maps, from the first profile's own offset value: the own cutter takes
// the run's cutter's place in 1.5 cutters + clearance, as for every other part of the run.
double commonCutOffset(const cmapAnalysisPart& part, const nestDrawing& drawing, const cmapPrepParams& params)
{
    return prepCommonCutOffset(prepOwnCutter(drawing, params),
                               part.halfOffset ? commonCutRole::halfCut : commonCutRole::ordinary, params);
}

// With a clearance of 4 and a part offset of 3, own offsets rise by 2 and the outline is grown by
// 5. The lead offset of -1 counts as not set, so lead profiles are raised like the others.
bool preOffsetDrawing(nestDrawing& drawing, const cmapPrepParams& params, cmapPrepGeometry& geometry)
{
    return cmapPreOffsetDrawing(drawing, params.clearance / 2.0, params.clearance / 2.0 + params.partOffset, -1.0,
                                geometry);
}

// Progress with a stop: false when the answer was 0, which sets the engine's stop flag.
bool goesOn(int answer)
{
    // Without an installed progress callback an answer of 0 means nothing and the run goes on.
    nestEngine& engine = nestCurrentEngine();
    if (answer != 0 || !engine.callbacks.progress) return true;
    engine.callbacks.stopRequested = 1;
    return false;
}

// A step of 90 or 180 passes, 45 does not, and neither does 0.
bool quarterTurnStep(double step)
{
    for (double quarter : {90.0, 180.0, 270.0, 360.0})
        if (std::fabs(step - quarter) < 1e-4) return true;
    return false;
}

} // namespace

bool partPrepareProfileSets(cmapAnalysisPart& part, const nestDrawing& drawing)
{
    double box[4];
    // Without a box the size stays at -1, by which cmapStoreAnalysis knows to leave the record's
    // box alone.
    if (!cmapProfilesBox(drawing, box)) return false;
    part.clusterBoxOrigin[0] = box[0];
    part.clusterBoxOrigin[1] = box[1];
    part.clusterBoxSize[0] = box[2] - box[0];
    part.clusterBoxSize[1] = box[3] - box[1];
    return true;
}

bool cmapPreOffsetDrawing(nestDrawing& drawing, double raise, double distance, double leadOffset,
                          cmapPrepGeometry& geometry)
{
    for (int p = 0; p < drawing.count; ++p) {
        nestPartProfile* profile = drawing.at(p);
        if (!profile) continue;
        profile->offset += raise;
        if (leadOffset >= -1e-4 && (profile->kind == profileLeads || profile->kind == profileAngleLeads))
            profile->offset = leadOffset;
    }
    nestDrawing grown(drawing.pageSize(), drawing.capacity());
    // The raised offsets must be in place here, since the offsetter lets a profile's own offset
    // win; they are reset to -1 only after the grown copies are merged.
    if (!geometry.offsetPartDrawing(drawing, distance, 1, grown)) return false;
    for (int p = 0; p < grown.count; ++p)
        if (nestPartProfile* profile = grown.at(p)) profile->grownCopy = 1;
    if (!dwgAppendProfiles(drawing, grown)) return false;
    for (int p = 0; p < drawing.count; ++p)
        if (nestPartProfile* profile = drawing.at(p)) profile->offset = -1.0;
    return true;
}

int cmapAnalysePart(cmapAnalysisPart& part, const cmapAnalysisParams& params, cmapAnalysisServices& services,
                    cmapPrepGeometry& geometry)
{
    nestEngine& engine = nestCurrentEngine();
    const std::array<nestArg, 1> args{nestArg(part.fileName)};
    part.prep.progressText = engine.messages.format(progressAnalysing, args);
    if (!goesOn(nsIOCallShowProgressCB(0, part.prep.progressText.c_str()))) return 1;
    // Gives the callback's answer, or 1 when it asked to stop or none is installed.
    auto finish = [&] {
        int answer = nsIOCallShowProgressCB(progressPartDone, part.prep.name.c_str());
        return goesOn(answer) ? (engine.callbacks.progress ? answer : 1) : 1;
    };
    if (part.status == 1) return finish();

    bool twin = part.mirrorMode == 1 || part.mirrorMode == 2;
    bool both = part.mirrorMode == 4;
    nestDrawing drawing(100, 15000);
    if (part.userCluster) {
        if (!services.buildClusterDrawing(drawing) || drawing.count == 0) return 0;
    } else if (!services.fetchDrawing(twin ? part.secondName : part.prep.name, drawing)) {
        return 0;
    }
    nestDrawing mirror(100, 15000);
    if (twin || both) services.mirrorDrawing(drawing, mirror);
    if (twin) drawing = std::move(mirror);
    services.takeDrawingFlags(drawing, part);
    part.netArea = services.netArea(drawing);
    // With script generation on, the drawing as analysed can be looked at in a CAD program.
    std::string script = dwgScriptPathFor(part.fileName);
    if (!script.empty()) dwgWriteScriptFile(script, 1, drawing, 0);

    // A copy, so that the common punch set below leaves the caller's parameters as they were.
    cmapAnalysisParams run = params;
    if (params.prep.partDistanceType == 1) {
        if (!preOffsetDrawing(drawing, run.prep, geometry)) return 0;
        if (both && !preOffsetDrawing(mirror, run.prep, geometry)) return 0;
        part.prep.preOffset = 1;
        run.prep.commonPunch = 1;
        prmSetCommonPunchFlag(1);
    }
    // A grid of a user cluster at other angles than quarter turns, or at its own angles, takes
    // the maps of those angles, which the part maps below are built at.
    const cmapOrientationInput& turns = part.prep.orientation;
    // Measured with any pre-offset outline merged in, and before a step that may turn the drawing.
    if (part.userCluster && turns.fitType == 3 && quarterTurnStep(turns.stepAngle) && turns.ownAngles.empty())
        partPrepareProfileSets(part, drawing);
    if (part.netArea > -1e-6) {
        if (part.singleCircleOption && services.isSingleCircle(drawing)) part.prep.orientation.stepAngle = 360.0;
        negCollarSetMinOffset(drawing);
        // The mirror of mode 4 stays the mirror of what is nested.
        if (services.beforeMaps(drawing) && both) {
            nestDrawing turnedMirror(100, 15000);
            services.mirrorDrawing(drawing, turnedMirror);
            mirror = std::move(turnedMirror);
        }
    }

    engine.currentPartName = twin ? part.secondName : part.prep.name;
    // Mode 4: every family for the drawing, then for its mirror under the mirror's stem.
    cmapPrepPart mirrored = part.prep;
    mirrored.shortId = part.mirrorShortId.empty() ? part.prep.shortId + "M" : part.mirrorShortId;
    // The mirror is built only after the drawing succeeded without a stop, with the same offset
    // and extensions; its own stem keeps the files apart.
    auto build = [&](int family, double offset, int offsetFlag, const char* main, const char* border) {
        int result =
            cmapBuildAndCachePartMaps(part.prep, drawing, run.prep, geometry, offset, family, offsetFlag, main, border);
        if (!result || !both || engine.callbacks.stopRequested) return result;
        return cmapBuildAndCachePartMaps(mirrored, mirror, run.prep, geometry, offset, family, offsetFlag, main,
                                         border);
    };
    // A failure here fails the part, while the results of the two later families are not looked
    // at. A stopped build answers 1 as well, so a stop has to be read from the engine's flag.
    if (!build(1, run.prep.partOffset, 1, ".cmp", ".ext")) return 0;
    if (engine.callbacks.stopRequested) return 1;
    if (run.partInPartMaps) build(4, run.prep.partOffset, 1, ".php", ".exp");
    if (engine.callbacks.stopRequested) return 1;
    if (run.commonTool == 1) build(2, commonCutOffset(part, drawing, run.prep), 0, ".cmc", ".exc");
    if (engine.callbacks.stopRequested) return 1;
    // The mirror was built on a copy, so its flag has to be carried back.
    part.prep.quarterTurnFlag = part.prep.quarterTurnFlag || mirrored.quarterTurnFlag;
    return finish();
}

} // namespace zorafit
