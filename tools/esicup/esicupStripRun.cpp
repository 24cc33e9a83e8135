/*
 * Nests an instance on one strip with the zorafit engine and collects the placements.
 * nestStripOnce opens the engine, registers the callbacks, sets parameters, lists parts and the
 * sheet, starts the nest and closes. The callbacks draw the parts, answer progress checks and
 * store results through the shared pointer `current`, so one run at a time is possible. Lengths
 * given to and read from the engine are in scaled units, where the strip height becomes
 * stripRunWidth.
 */
#include "tools/esicup/esicupStripRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/api/zorafit.h"

namespace tarnex::esicup {
namespace {

// The engine's callbacks take no context: the run under way.
struct runState {
    const instance* job = nullptr;
    double scale = 1.0;
    const char* reporter = "";
    stripRunResult* result = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

// Points at a local of nestStripOnce and is null outside a run; the callbacks use it unchecked.
runState* current = nullptr;

// Messages below severity 3 are passed over. Others are printed and counted, and a single one
// makes nestStripOnce return false.
int onError(int, int severity, int, const char* text)
{
    if (severity >= 3) {
        std::fprintf(stderr, "%sthe engine reports: %s\n", current->reporter, text ? text : "");
        ++current->result->problems;
    }
    return 1;
}

// A run past its deadline is asked to stop: the engine ends it at its next step.
int onProgress(int, const char*)
{
    // With the default deadline, the clock's maximum, this holds throughout and the run is not cut
    // short.
    if (std::chrono::steady_clock::now() < current->deadline)
        return 1;
    current->result->stopped = true;
    return 0;
}

// The engine asks for a part by the name given in NAddPartInfo: "i1" is items[1], whatever that
// item's id. The prefix and numbering must match there, here and in onNestedSheet.
int onPartGeometry(const char* name, nestErrorCB)
{
    const item& part = current->job->items.at(static_cast<std::size_t>(std::atoi(name + 1)));
    const double s = current->scale;
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    const std::size_t n = part.polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto& a = part.polygon[i];
        // The polygon is stored unclosed, so the index wraps to draw the last edge: with four
        // points, i = 3 joins point 3 to point 0.
        const auto& b = part.polygon[(i + 1) % n];
        NDwgAddLine(a.first * s, a.second * s, b.first * s, b.second * s);
    }
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

// Draws nothing: the strip is described by the length and width in NAddSheetInfo.
int onSheetGeometry(const char*, nestErrorCB) { return 0; }

// Adds a reported layout to the result. Part types and their instances are numbered from 1 in the
// engine's inquiries, and the stored item is again the index in the instance, not the id.
int onNestedSheet(int)
{
    stripRunResult& out = *current->result;
    ++out.layouts;
    char sheet[256];
    int number, rectangular, types;
    double length, width, collar, area, partArea, cutArea, nestedLength, nestedWidth;
    NInqNestedSheet(sheet, &number, &rectangular, &length, &width, &collar, &area, &types, &partArea, &cutArea,
                    &nestedLength, &nestedWidth);
    for (int i = 1; i <= types; ++i) {
        char name[256];
        int instances = 0;
        NInqNestedPartType(i, name, &instances);
        for (int j = 1; j <= instances; ++j) {
            double xll, yll, x, y, boxLength, boxWidth, angle;
            int mirror, id;
            NInqNestedInstance(i, j, &xll, &yll, &x, &y, &boxLength, &boxWidth, &angle, &mirror, &id);
            out.placed.push_back({std::atoi(name + 1), angle, x, y});
            // Keeps the farthest end seen so far: pieces with xll 12 and length 5, then xll 10 and
            // length 9, give 17 and then 19.
            out.usedLength = std::max(out.usedLength, xll + boxLength);
        }
    }
    return 1;
}

int onNestedOrder(int, int) { return 0; }

} // namespace

// Needs a positive strip height, which readInstance enforces. A height of 10 gives stripRunWidth /
// 10.
double stripRunScale(const instance& instance) { return stripRunWidth / instance.stripHeight; }

// GCC 12 at -O3 reports -Wrestrict inside std::string's inlined copies here, for sizes no string
// can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
bool nestStripOnce(const instance& instance, const stripRunSettings& settings, const std::filesystem::path& folder,
                   const char* reporter, stripRunResult& out)
{
    out = stripRunResult{};
    runState state{&instance, stripRunScale(instance), reporter ? reporter : "", &out, settings.deadline};
    // Must be set before the engine is opened, because onError is handed over in that call and
    // reads it.
    current = &state;
    if (NOpenZorafit(folder.c_str(), 1, onError) != 1) {
        current = nullptr;
        return false;
    }
    NStartSettingCallBacks();
    NSetErrorHandlerCB(onError);
    NSetProgressFunctionCB(onProgress);
    NSetNewPartGeomHandleCB(onPartGeometry);
    NSetNewSheetGeomHandleCB(onSheetGeometry);
    NSetNestedSheetResultCB(onNestedSheet);
    NSetNestedOrderResultCB(onNestedOrder);
    NEndSettingCallBacks();
    NStartSetParams();
    // The strip's width is divided into cellsAcross steps; the length limit further down uses the
    // same step.
    NSetResolution(stripRunWidth / settings.cellsAcross);
    // Zero or unset options are not passed on. The diameter goes in as given, without the
    // instance's scale.
    if (settings.cutterDiameter > 0.0)
        NSetCutterDiameter(settings.cutterDiameter);
    if (settings.partOrder)
        NSetPartSeqMethod(settings.partOrder);
    if (settings.exactDistance)
        NSetExactDistance(settings.exactDistance);
    if (settings.accurate)
        NSetAccuNest(1);
    // The part-distance type outlives an open of the engine: every run sets its own.
    NSetPartDistType(settings.partDistanceType);
    if (settings.bestDirection)
        NSetApplyBestNestingDirection(settings.bestDirection);
    if (settings.flatEnd)
        NSetFlatEndParams(1, 10.0);
    NEndSetParam();
    NStartNewPartList();
    double longest = 0.0, total = 0.0;
    for (std::size_t i = 0; i < instance.items.size(); ++i) {
        const item& part = instance.items[i];
        // Skipped items still use up their index, so names keep matching positions: if item 0 has
        // no demand, the first part listed is "i1".
        if (part.demand <= 0)
            continue;
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& [x, y] : part.polygon) {
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        // The diagonal of the bounding box is at least as long as the piece in any rotation, which
        // makes it a safe length per piece.
        const double extent = std::hypot(x1 - x0, y1 - y0) * state.scale;
        longest = std::max(longest, extent);
        total += extent * part.demand;
        std::vector<double> angles = part.orientations;
        if (angles.empty())
            angles.push_back(0.0);
        if (settings.halfTurnsOnly) {
            // For a first angle of 270 the half turn is fmod(450, 360) = 90. It is added only if
            // the item allows it, so no new orientation is introduced.
            const double first = angles.front(), turned = std::fmod(first + 180.0, 360.0);
            const bool turns = std::any_of(angles.begin(), angles.end(),
                                           [&](double a) { return std::fabs(std::fmod(a, 360.0) - turned) < 1e-9; });
            angles = {first};
            if (turns)
                angles.push_back(turned);
        }
        NDefineAngleList(static_cast<int>(angles.size()), angles.data());
        const std::string name = "i" + std::to_string(i);
        NAddPartInfo(name.c_str(), part.demand, part.demand, 0, 0.0, 0.0, 360.0, 'N', 0, settings.fitType, 0, 0);
    }
    NEndNewPartList();
    NStartNestOrder();
    // Long enough for every item end to end, within the engine's map limits.
    const double length = std::min(total + longest, 50000.0 * stripRunWidth / settings.cellsAcross);
    NAddSheetInfo("strip", 1, 1, 1, length, stripRunWidth, 0, 0, 0, 0, 0, 4, 'X', 'N', 0, 0.0, 0, 0);
    if (settings.corners)
        NSetSheetApplyMultipleCorners("strip", settings.corners);
    const int result = NNestOrder();
    NCloseZorafit();
    // Cleared after closing, since the state it points to ends with this function.
    current = nullptr;
    // Reported problems or a stop fail the run even if the engine returns 1; `out` still holds
    // whatever was collected.
    return result == 1 && out.problems == 0 && !out.stopped;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace tarnex::esicup
