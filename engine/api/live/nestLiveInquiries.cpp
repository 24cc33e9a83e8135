// The in-run inquiries: what the run is doing at the moment the progress callback is called,
// read from the step values the run and the search write before each report. None changes
// anything.

#include "engine/api/zorafit.h"

#include <cmath>
#include <string>

#include "engine/api/live/nestLiveFrame.h"
#include "engine/api/order/nestResultFields.h"

using namespace zorafit;

namespace {

// A step inquiry: engine state 6 and one of its progress states, else an error and -1.
template <class Body> int stepInquiry(std::initializer_list<int> states, Body&& body)
{
    // The two tests run in this order because progress states mean something only while an order
    // runs. Both refusals are reported and answered with NRESULT_ERROR, and the body does not run,
    // so the caller's outputs stay untouched.
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        if (e.state != nestStateOrder) {
            nestReportMessage(nestMsgInquiryState, nestSeverity::error, nestOutput::hidden);
            return NRESULT_ERROR;
        }
        if (!liveProgressIn(e, states)) {
            nestReportMessage(nestMsgInquiryStep, nestSeverity::error, nestOutput::hidden);
            return NRESULT_ERROR;
        }
        return body(e);
    });
}

// Guards the inquiries that need an order but no particular progress step. Unlike stepInquiry it
// throws, so nothing after it in the calling body runs.
void requireOrder(const nestEngine& e)
{
    if (e.state != nestStateOrder)
        throw nestErrorGenBuild(nestMsgInquiryState, nestSeverity::fatal, nestOutput::hidden);
}

// The layout being nested once it holds a copy.
const nestSheetResult* layoutInHand(nestEngine& e)
{
    // The pointer is borrowed from the run state, which keeps ownership. A layout that exists but
    // holds no parts yet also gives null, so callers treat "not started" and "still empty" alike.
    runOrderState& run = runOrderStateOf(e);
    return run.result && run.result->holdsParts() ? run.result.get() : nullptr;
}

// Part types count from 1 in the inquiries and from 0 in the vector: index 1 is parts[0], while 0
// and size + 1 give null. A null result is accepted and gives null as well.
const partRunRecord* partTypeAt(const nestSheetResult* result, int index)
{
    if (!result || index < 1 || index > static_cast<int>(result->layout.parts.size())) return nullptr;
    return &result->layout.parts[static_cast<std::size_t>(index - 1)];
}

// Gathers the values so that both local area inquiries share one way of writing them out. A flag
// of -1 with an empty name and a zero box means there is no current sheet.
struct localArea {
    std::string name;
    int flag = -1;
    double box[4] = {0.0, 0.0, 0.0, 0.0};
};

// The current sheet's local area with its indicator, or with whether the area is its own.
localArea currentLocalArea(bool ownArea)
{
    localArea a;
    const sheetRecord* sheet = liveCurrentSheet();
    if (!sheet) return a;
    // The box is copied whatever the flag turns out to be, so a caller can get limits together
    // with a flag of 0.
    const sheetLocalArea& area = sheet->localArea;
    a.name = std::string(sheet->nameView());
    a.box[0] = area.minX, a.box[1] = area.minY, a.box[2] = area.maxX, a.box[3] = area.maxY;
    if (!ownArea) {
        // Any window flag other than 1 is reported as 0, which keeps -1 free for "no sheet".
        a.flag = area.windowFlag == 1 ? 1 : 0;
    } else {
        // Limits that reach 50000 or more on all four sides count as no limit at all. An area from
        // -50000 to 50000 both ways gives 0 even when present; pulling one side in to 49999 gives
        // 1.
        const bool everywhere =
            area.minX <= -50000.0 && area.minY <= -50000.0 && area.maxX >= 50000.0 && area.maxY >= 50000.0;
        a.flag = area.present && !everywhere ? 1 : 0;
    }
    return a;
}

int putLocalArea(nestEngine& e, const localArea& a, char* name, int* flag, double* xMin, double* yMin, double* xMax,
                 double* yMax)
{
    // Both callers end here, so their journal lines carry the same call name and differ only in
    // how the flag was found.
    nestCopyName(name, a.name);
    nestPut(flag, a.flag);
    nestPut(xMin, a.box[0]);
    nestPut(yMin, a.box[1]);
    nestPut(xMax, a.box[2]);
    nestPut(yMax, a.box[3]);
    e.journal.call(e.state, "\nNInqCurrentSheetLocalArea(%s, %d, %lf, %lf, %lf, %lf);", a.name.c_str(), a.flag,
                   a.box[0], a.box[1], a.box[2], a.box[3]);
    return NRESULT_DONE;
}

} // namespace

extern "C" int NInqPartBeingNested(char* name)
{
    // Allowed while an orientation is being tried (20) and when the part was not found a place
    // (17); the searched name is read in both states.
    return stepInquiry({liveStateTrying, liveStateNotFound}, [&](nestEngine& e) {
        const std::string& part = liveWorker(e).searchedName;
        nestCopyName(name, part);
        e.journal.call(e.state, "\nNInqPartBeingNested(%s);", part.c_str());
        return NRESULT_DONE;
    });
}

extern "C" int NInqOrientationBeingTried(char* name, double* angle)
{
    return stepInquiry({liveStateTrying}, [&](nestEngine& e) {
        const partTriedDetails& tried = liveWorker(e).tried;
        const std::string part(tried.nameView());
        // The angle is converted by nestSheetAngle before it is handed out, and the converted
        // value also goes to the journal.
        const double a = nestSheetAngle(tried.angle());
        nestCopyName(name, part);
        nestPut(angle, a);
        e.journal.call(e.state, "\nNInqOrientationBeingTried(%s, %lf);", part.c_str(), a);
        return NRESULT_DONE;
    });
}

extern "C" int NInqNestedPartOrientation(char* name, int* orientation, double* angle, double* xll, double* yll,
                                         double* xMatrix, double* yMatrix, double* boxLength, double* boxWidth,
                                         int* mirror)
{
    return stepInquiry({liveStateFound, liveStateBest}, [&](nestEngine& e) {
        const placeWorker& worker = liveWorker(e);
        const partPosnOnSheet& p = worker.candidate;
        // The orientation is the index the search published, not a position in a list worked out
        // here.
        const int index = worker.interaction.publishedIndex;
        nestCopyName(name, worker.searchedName);
        nestPut(orientation, index);
        // Fills the placement outputs in one go. The angle comes near the end of this helper's
        // arguments, although it is third in the inquiry's own. The null stands for the mirror,
        // which is written separately below from candidateMirror.
        nestPutPlacement(p, xll, yll, xMatrix, yMatrix, boxLength, boxWidth, angle, nullptr);
        nestPut(mirror, worker.candidateMirror);
        e.journal.call(e.state, "\nNInqNestedPartOrientation(%s, %d, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %d);",
                       worker.searchedName.c_str(), index, nestSheetAngle(p.angle), p.x, p.y, p.refX, p.refY,
                       p.boxLength, p.boxWidth, worker.candidateMirror);
        return NRESULT_DONE;
    });
}

extern "C" int NInqNextPartType(char* name)
{
    return stepInquiry({liveStateNextPart}, [&](nestEngine& e) {
        // The name comes from the live run state, where the selected part is kept, and not from
        // the worker that the other name inquiries read.
        const std::string& part = runLiveStateOf(e).selectedPart;
        nestCopyName(name, part);
        e.journal.call(e.state, "\nNInqNextPartType(%s);", part.c_str());
        return NRESULT_DONE;
    });
}

extern "C" int NInqPartNotNested(char* name)
{
    return stepInquiry({liveStateNoFit}, [&](nestEngine& e) {
        // Reads unplacedName, a different field from the searchedName used by NInqPartBeingNested,
        // so the two inquiries can name different parts.
        const std::string& part = liveWorker(e).unplacedName;
        nestCopyName(name, part);
        e.journal.call(e.state, "\nNInqPartNotNested(%s);", part.c_str());
        return NRESULT_DONE;
    });
}

extern "C" int NInqCurrentSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width,
                                double* collar, double* sheetArea, int* partTypes, double* partArea, double* cutArea,
                                double* nestedLength, double* nestedWidth)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        std::string sheetName;
        // These starting values are what the caller gets when there is no current sheet: an empty
        // name, -1 for number and rectangular, and 0 elsewhere. The answer is still NRESULT_DONE,
        // so the number is the thing to test.
        int number = -1, rect = -1, types = 0;
        double l = 0.0, w = 0.0, c = 0.0, area = 0.0, total = 0.0, cut = 0.0, along = 0.0, across = 0.0;
        if (const sheetRecord* sheet = liveCurrentSheet()) {
            sheetName = std::string(sheet->nameView());
            number = sheet->sheetNumber;
            rect = sheet->shape.kind == partShapeRectangle ? 1 : 0;
            // A rectangle is measured from its corners and the absolute value makes their order
            // irrelevant: x0 = 60 and x1 = 10 give a length of 50. Other shapes use the length and
            // width stored with the sheet. By now rect is 0 or 1, no longer -1.
            l = rect ? std::fabs(sheet->shape.x1 - sheet->shape.x0) : sheet->length;
            w = rect ? std::fabs(sheet->shape.y1 - sheet->shape.y0) : sheet->width;
            c = sheet->collar;
            area = sheet->area;
            // Until the layout holds a part, the sheet's own values are reported and the type
            // count, areas and nested extents stay 0.
            if (const nestSheetResult* result = layoutInHand(e)) {
                types = static_cast<int>(result->layout.parts.size());
                total = result->layout.nestedArea;
                cut = result->layout.secondTotal;
                nestLayoutExtents(result->layout, *sheet, &along, &across);
            }
        }
        nestCopyName(name, sheetName);
        nestPut(sheetNumber, number);
        nestPut(rectangular, rect);
        nestPut(length, l);
        nestPut(width, w);
        nestPut(collar, c);
        nestPut(sheetArea, area);
        nestPut(partTypes, types);
        nestPut(partArea, total);
        nestPut(cutArea, cut);
        nestPut(nestedLength, along);
        nestPut(nestedWidth, across);
        e.journal.call(e.state, "\nNInqCurrentSheet(%s, %d, %d, %lf, %lf, %lf, %lf, %d, %lf, %lf, %lf, %lf);",
                       sheetName.c_str(), number, rect, l, w, c, area, types, total, cut, along, across);
        return NRESULT_DONE;
    });
}

extern "C" int NInqCurrentSheetLocalArea(char* name, int* indicator, double* xMin, double* yMin, double* xMax,
                                         double* yMax)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // Checked before the sheet is read. NInqCurrentSheetLocalAreaNoCheck leaves this step out
        // and asks for the flag in its other meaning, whether the area is the sheet's own.
        requireOrder(e);
        return putLocalArea(e, currentLocalArea(false), name, indicator, xMin, yMin, xMax, yMax);
    });
}

extern "C" int NInqCurrentSheetLocalAreaNoCheck(char* name, int* explicitArea, double* xMin, double* yMin, double* xMax,
                                                double* yMax)
{
    // Outside the call frame and in any state: only the current sheet record is read.
    return putLocalArea(nestCurrentEngine(), currentLocalArea(true), name, explicitArea, xMin, yMin, xMax, yMax);
}

extern "C" int NInqCurrSheetRailDirection(int* direction)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const sheetRecord* sheet = liveCurrentSheet();
        // The direction goes out as a character code in an int: 88 for 'X', 89 for 'Y'. 0 covers
        // both a sheet without a rail direction and no sheet; the return value tells them apart.
        int code = 0;
        if (sheet && sheet->multiTorch.railDirection == 1) code = 'X';
        if (sheet && sheet->multiTorch.railDirection == 2) code = 'Y';
        nestPut(direction, code);
        e.journal.call(e.state, "\nNInqCurrSheetRailDirection(%d);", code);
        return sheet ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqPartOrientationAnalysed(char* name, double* angle)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        // Whole degrees modulo 360.
        double whole = std::fmod(std::trunc(e.angleBeingTried), 360.0);
        // fmod keeps the sign of its first argument, so a negative angle needs one more turn:
        // -90.7 is cut to -90 and becomes 270, while 725.9 is cut to 725 and becomes 5.
        if (whole < 0.0) whole += 360.0;
        nestCopyName(name, e.currentPartName);
        nestPut(angle, whole);
        e.journal.call(e.state, "\nNInqPartOrientationAnalysed(%s, %lf);", e.currentPartName.c_str(), whole);
        return NRESULT_DONE;
    });
}

namespace {

// Shared by the two inquiries below. The line is the journal format and must hold exactly two %d,
// for the type and then the instance. The kept flag chooses which pair of worker fields is read.
int lastPlaced(const char* line, bool kept, int* partIndex, int* instanceIndex)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        // Without a placed part there is nothing to report, so both outputs stay untouched and no
        // journal line is written.
        if (!layoutInHand(e)) return NRESULT_NOTHING;
        const placeWorker& worker = liveWorker(e);
        // Type and instance must come from the same pair, kept or last, or they would describe two
        // different placements.
        const int type = kept ? worker.keptPlacedType : worker.lastPlacedType;
        const int instance = kept ? worker.keptPlacedInstance : worker.lastPlacedInstance;
        nestPut(partIndex, type);
        nestPut(instanceIndex, instance);
        e.journal.call(e.state, line, type, instance);
        return NRESULT_DONE;
    });
}

} // namespace

extern "C" int NInqLastNestedPart(int* partIndex, int* instanceIndex)
{
    return lastPlaced("\nNInqLastNestedPart(%d, %d);", false, partIndex, instanceIndex);
}

extern "C" int NInqLastMultiTorchNestedPart(int* partIndex, int* instanceIndex)
{
    // Differs from NInqLastNestedPart only in reading the worker's kept pair.
    return lastPlaced("\nNInqLastMultiTorchNestedPart(%d, %d);", true, partIndex, instanceIndex);
}

extern "C" int NInqLastNestedPartType(int partIndex, char* name, int* instances)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const nestSheetResult* result = layoutInHand(e);
        if (!result) {
            // The count is set to 0 before the refusal, so it is defined even when the answer is
            // NRESULT_NOTHING; the name is left alone.
            nestPut(instances, 0);
            nestReportMessage(nestMsgInquiryState, nestSeverity::error, nestOutput::shown);
            return NRESULT_NOTHING;
        }
        std::string typeName;
        int count = 0;
        // An index outside the layout's part types is not refused: it gives an empty name, 0
        // instances and NRESULT_DONE. A type without a position list also counts 0 but keeps its
        // name.
        if (const partRunRecord* record = partTypeAt(result, partIndex)) {
            typeName = record->type.name.data();
            count = record->positions ? record->positions->count : 0;
        }
        nestCopyName(name, typeName);
        nestPut(instances, count);
        e.journal.call(e.state, "NInqLastNestedPartType(%d, %s, %d);", partIndex, typeName.c_str(), count);
        return NRESULT_DONE;
    });
}

extern "C" int NInqLastNestedInstance(int partIndex, int instanceIndex, double* xll, double* yll, double* xMatrix,
                                      double* yMatrix, double* boxLength, double* boxWidth, double* angle, int* mirror,
                                      int* torches, double* pitch)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const nestSheetResult* result = layoutInHand(e);
        if (!result) {
            nestReportMessage(nestMsgInquiryState, nestSeverity::error, nestOutput::shown);
            return NRESULT_NOTHING;
        }
        // Starts as a default placement, which is what the caller receives when either index is
        // out of range; the answer is then still NRESULT_DONE.
        partPosnOnSheet p;
        // Both indexes count from 1. With three positions, instances 1 to 3 read entries 0 to 2,
        // and 0 or 4 leaves the default in place.
        if (const partRunRecord* record = partTypeAt(result, partIndex))
            if (record->positions && instanceIndex >= 1 && instanceIndex <= record->positions->count)
                p = *record->positions->at(instanceIndex - 1);
        nestPutPlacement(p, xll, yll, xMatrix, yMatrix, boxLength, boxWidth, angle, mirror);
        // Each instance is reported as cut by one torch with no pitch, whatever the sheet's torch
        // settings are. The journal line repeats the same two constants, so they must change
        // together.
        nestPut(torches, 1);
        nestPut(pitch, 0.0);
        e.journal.call(e.state, "\nNInqLastNestedInstance(%d, %d, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %d, %d, %lf);",
                       partIndex, instanceIndex, p.x, p.y, p.refX, p.refY, p.boxLength, p.boxWidth,
                       nestSheetAngle(p.angle), nestMirrorValue(p.mirror), 1, 0.0);
        return NRESULT_DONE;
    });
}
