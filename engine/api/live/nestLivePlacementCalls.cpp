// The caller's steering of the placement from inside the progress callback: each call only
// records a request, a user placement, a selected part or a search window, which the run or the
// search acts on when the callback returns. A refused call changes nothing.

#include "engine/api/zorafit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/api/live/nestBladeSearch.h"
#include "engine/api/live/nestLiveFrame.h"
#include "engine/api/order/nestOrderFrame.h"
#include "engine/api/run/runCutterPathMaps.h"
#include "engine/api/run/runOrder.h"

using namespace zorafit;

namespace {

// The request types each step accepts.
bool typeAccepted(int state, int type)
{
    // Each step has its own set of types, and a step without a case accepts none. Type 5, for
    // instance, passes while the step is liveStateFound but is refused in liveStateBest.
    switch (state) {
    case liveStateTrying:
        return type == 3 || type == 6;
    case liveStateNotFound:
        return type == 3 || type == 5;
    case liveStateFound:
        return type == 0 || type == 3 || type == 4 || type == 5;
    case liveStateNoFit:
        return type == 2 || type == 4;
    case liveStateBest:
        // This is the only step that accepts type 1, so NCommitNestedOrientation can store a
        // committed index only here.
        return type >= 1 && type <= 4;
    default:
        return false;
    }
}

void journalSteering(const nestEngine& e) { e.journal.call(e.state, "\nProgress State: %d", e.order.progressState); }

} // namespace

// Snaps the caller's angle to the nearest one the part may take, then adds the turn of the sheet's
// corner and direction. The snap comes first because the allowed angles are compared with the
// caller's angle before any turn. With steps of 90, an angle of 100 becomes 90, and a turn of 90
// makes it 180.
double zorafit::liveUserAngle(double angle, const partToBeNested* part, int corner, int direction)
{
    // Only one full turn is taken off or added: 365 becomes 5 and -90 becomes 270, but 725 still
    // stands at 365. A value a hair below zero, within 1e-6, is left as it is.
    if (angle >= 359.999999) angle -= 360.0;
    else if (angle < -1e-6) angle += 360.0;
    // The part's own list of angles wins over its step. Without a part the step is 90, which gives
    // 0, 90, 180 and 270.
    std::vector<double> allowed;
    if (part && !part->angles.empty()) {
        allowed = part->angles;
    } else {
        // The step is cut to whole degrees and held to at least 1, since a step of 0 would keep
        // the loop below from ever ending.
        const int step = std::max(1, static_cast<int>(part ? part->stepAngle : 90.0));
        for (int a = 0; a < 360; a += step) allowed.push_back(a);
    }
    double nearest = angle, distance = std::numeric_limits<double>::infinity();
    for (double a : allowed)
        if (std::fabs(a - angle) < distance) {
            // The strict comparison keeps the earlier entry on a tie: with steps of 90, an angle
            // of 45 goes to 0 and not to 90.
            distance = std::fabs(a - angle);
            nearest = a;
        }
    // runSheetFrame fills both values, but only the turn matters for an angle.
    double turn = 0.0;
    int flip = 0;
    runSheetFrame(corner, direction, &turn, &flip);
    nearest += turn;
    // The added turn can reach a full circle, so 270 with a turn of 90 comes back as 0. The small
    // margin also catches sums that rounding leaves just short of 360.
    return nearest >= 359.999999 ? nearest - 360.0 : nearest;
}

// Leaves the caller's answer in the live worker's interaction record. The tests narrow down from
// the step to the torches to the type, and the first that fails decides which message is reported.
extern "C" int NCommitNestedOrientation(int type, int argument)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        journalSteering(e);
        e.journal.line("\nNCommitNestedOrientation(%d, %d);", type, argument);
        if (!liveAt(e, {liveStateFound, liveStateBest, liveStateNoFit, liveStateNotFound, liveStateTrying})) {
            liveRefuse(nestMsgCommitState, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        if (liveMultiTorch()) {
            liveRefuse(nestMsgLocalAreaTorches, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        if (!typeAccepted(e.order.progressState, type)) {
            liveRefuse(nestMsgCommitStep, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        placeInteraction& talk = liveWorker(e).interaction;
        // Reached only after every test has passed, so a refused call leaves an earlier answer
        // standing. A second accepted call overwrites the first.
        talk.answer = type;
        // For the other types the argument is only journaled, and the index of an earlier type 1
        // stays in the record.
        if (type == 1) talk.committedIndex = argument;
        return NRESULT_DONE;
    });
}

// Records a position of the caller's own for the part being placed. The mirror is only compared
// with the candidate's and is not stored, so a caller cannot turn the part over through this call.
extern "C" int NPlaceMyPart(double x, double y, double angle, int mirror)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        journalSteering(e);
        e.journal.line("\nNPlaceMyPart(%lf, %lf, %lf, %d);", x, y, angle, mirror);
        placeWorker& worker = liveWorker(e);
        // The mirror refusal below names the part, so the name is set ahead of the tests.
        e.currentPartName = worker.searchedName;
        const int candidateMirror = worker.candidateMirror;
        // Only a plain contradiction, 0 against 1 or 1 against 0, is refused, and as a warning.
        // Any other value on either side passes.
        if ((candidateMirror == 0 && mirror == 1) || (candidateMirror == 1 && mirror == 0)) {
            liveRefuse(nestMsgUserPlaceMirror, nestSeverity::warning, nestOutput::hidden, e.currentPartName);
            return NRESULT_NOTHING;
        }
        if (!liveAt(e, {liveStateFound, liveStateBest})) {
            liveRefuse(nestMsgUserPlaceState, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        if (liveMultiTorch()) {
            liveRefuse(nestMsgUserPlaceTorches, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        int corner = 1, direction = 2;
        currentSheetCornerDirection(&corner, &direction);
        placeInteraction& talk = worker.interaction;
        // The position is kept exactly as given, while the angle is snapped and turned, so the
        // stored angle can differ from the one passed in. The manualGiven mark is set once all
        // three values are in place.
        talk.manualX = x;
        talk.manualY = y;
        talk.manualAngle = liveUserAngle(angle, worker.currentPart, corner, direction);
        talk.manualGiven = 1;
        return NRESULT_DONE;
    });
}

// Picks the part by name for the run to take next. The two refusals differ for the caller: a wrong
// step returns NRESULT_ERROR, a name that is not listed NRESULT_NOTHING.
extern "C" int NSelectUserPart(const char* name)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        const std::string given(nestName(name));
        journalSteering(e);
        e.journal.line("\nNSelectUserPart(%s);", given.c_str());
        if (!liveAt(e, {liveStateNextPart})) {
            liveRefuse(nestMsgSelectPartState, nestSeverity::error, nestOutput::hidden, given);
            return NRESULT_ERROR;
        }
        nestPartList* parts = nestPartListOf(e);
        // A missing part list leaves the pointer null and so ends in the same refusal as an
        // unlisted name.
        const partToBeNested* part = parts ? parts->at(parts->findNoCase(given)) : nullptr;
        if (!part) {
            liveRefuse(nestMsgPartNotListed, nestSeverity::error, nestOutput::shown, given);
            return NRESULT_NOTHING;
        }
        // The list's own spelling is stored, not the caller's, because the two may differ in case.
        // It is a copy, so it does not depend on the part's storage.
        runLiveStateOf(e).selectedPart = std::string(part->nameView());
        return NRESULT_DONE;
    });
}

// Turns a rectangle in sheet coordinates into a window of map cells and puts that window in force
// for the sheet, the current interaction and the map.
extern "C" int NSetCurrentSheetLocalArea(double xMin, double yMin, double xMax, double yMax)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        journalSteering(e);
        e.journal.line("\nNSetCurrentSheetLocalArea(%lf, %lf, %lf, %lf);", xMin, yMin, xMax, yMax);
        runLiveState& live = runLiveStateOf(e);
        sheetRecord* sheet = liveCurrentSheet();
        // The map and the sheet are tested together with the step because both are dereferenced
        // below.
        if (!liveAt(e, {liveStateFound, liveStateBest, liveStateNoFit, liveStateNotFound, liveStateTrying}) ||
            !live.sheetMap || !live.sheetMap->cmap || !sheet) {
            liveRefuse(nestMsgLocalAreaState, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        if (liveMultiTorch()) {
            liveRefuse(nestMsgLocalAreaTorches, nestSeverity::error, nestOutput::hidden);
            return NRESULT_NOTHING;
        }
        // A corner off the sheet is told; the window is held to the sheet's map all the same.
        const double corners[2][2] = {{xMin, yMin}, {xMax, yMax}};
        // The loop does not return, so each corner outside gets its own message and the call still
        // goes on. On a sheet that starts at 0 and is 1000 long, an x of 1000.0000005 passes and
        // 1000.1 is reported.
        for (const auto& p : corners) {
            const double t = 1e-6;
            if (p[0] < sheet->extentMinX - t || p[0] > sheet->extentMinX + sheet->length + t ||
                p[1] < sheet->extentMinY - t || p[1] > sheet->extentMinY + sheet->width + t)
                liveRefuse(nestMsgLocalAreaOutside, nestSeverity::error, nestOutput::hidden, p[0], p[1]);
        }
        std::uint16_t window[4];
        runLiveAreaWindow(live, xMin, yMin, xMax, yMax, window);
        sheetLocalArea& area = sheet->localArea;
        // The sheet keeps the rectangle as the caller gave it, even where it reaches past the
        // edge, next to the cell window worked out from it.
        area.minX = xMin, area.minY = yMin, area.maxX = xMax, area.maxY = yMax;
        angularCmap& map = *live.sheetMap;
        placeInteraction& talk = liveWorker(e).interaction;
        // The window holds first row, first column, last row and last column, in that order. The
        // sheet, the interaction and the map must carry the same four values.
        for (int i = 0; i < 4; ++i) area.window[i] = talk.localArea[i] = window[i];
        // In force for the later parts of the layout too.
        map.windowFirstRow = window[0];
        map.windowFirstColumn = window[1];
        map.windowLastRow = window[2];
        map.windowLastColumn = window[3];
        talk.localAreaChanged = 1;
        talk.localAreaMode = 1;
        return NRESULT_DONE;
    });
}

// Looks for a free place for the blade near a given point. The two output values are also input to
// the search, so the caller should set them before the call.
extern "C" int NGetUnTwistPtsFromTwistPts(double x, double y, double* outX, double* outY)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // The maps are those of the layout last reported while cutter paths are on; without them
        // no place is found and the points stay as they were.
        const cutterPathMaps& maps = cutterPathMapsOf(e);
        int found = NRESULT_NOTHING;
        // The search works on these copies, with 0 standing in for a null pointer, so a failed
        // search cannot disturb the caller's values.
        double rx = outX ? *outX : 0.0, ry = outY ? *outY : 0.0;
        // Both maps are dereferenced to build the search record, so neither may be missing.
        if (maps.freeCells && maps.blade) {
            const bladeSearchMaps search{*maps.freeCells, *maps.blade,  maps.bladeRowOrder.data(),
                                         maps.originX,    maps.originY, maps.cellSize,
                                         maps.bladeWidth};
            found = bladeFindFreePlace(search, x, y, &rx, &ry);
        }
        if (found == NRESULT_DONE) {
            if (outX) *outX = rx;
            if (outY) *outY = ry;
        }
        e.journal.call(e.state, "\nNGetUnTwistPtsFromTwistPts(%lf, %lf, %lf, %lf);", x, y, rx, ry);
        return found;
    });
}
