// The result inquiries: the nested sheet, its parameters, part types and instances read from
// inside the nested-sheet callback, and the run totals read at any time in the order.

#include "engine/api/zorafit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/api/order/nestOrderFrame.h"
#include "engine/api/order/nestResultFields.h"
#include "engine/api/run/runOrderState.h"
#include "engine/api/run/runSheetServices.h"
#include "engine/placement/commonedge/commonEdgeSheet.h"
#include "engine/profiles/parts/gridClusterQuantities.h"

using namespace zorafit;

namespace {

void copyName(char* out, std::string_view name) { nestCopyName(out, name); }

template <class T> void put(T* out, T value) { nestPut(out, value); }

// Each inquiry that needs the order state calls this as its first step, so a call in another state
// throws before any output is written or any journal line is made here.
void requireOrder(const nestEngine& e)
{
    if (e.state != nestStateOrder)
        throw nestErrorGenBuild(nestMsgInquiryState, nestSeverity::fatal, nestOutput::hidden);
}

// The layout is read while the nested-sheet callback runs, and while a placed copy is reported.
bool layoutReadable(const runOrderState& run)
{
    // A result must exist in either case. The second test opens the layout when a copy has been
    // placed but resultsAvailable is not set.
    return run.result && (run.resultsAvailable || run.worker.lastPlacedType > 0);
}

// The layout being reported, or null after message 16 as a warning.
const nestSheetResult* layoutOrWarn(nestEngine& e)
{
    // The pointer handed back is borrowed from run.result, so it must not be freed and is good
    // only while the run state keeps that result.
    runOrderState& run = runOrderStateOf(e);
    if (layoutReadable(run)) return run.result.get();
    nestReportMessage(nestMsgInquiryState, nestSeverity::error, nestOutput::shown);
    return nullptr;
}

// Makes the same test as layoutOrWarn but sends no message. It suits inquiries that answer with
// zeros or a return code when there is no layout, and the identifier lookup, which sends the
// message itself.
const nestSheetResult* layoutOf(nestEngine& e)
{
    runOrderState& run = runOrderStateOf(e);
    return layoutReadable(run) ? run.result.get() : nullptr;
}

// The index counts from one, as callers pass it. With three part types, 1 to 3 map to vector
// places 0 to 2, while 0 and 4 give null.
const partRunRecord* partTypeAt(const nestSheetResult& result, int index)
{
    if (index < 1 || index > static_cast<int>(result.layout.parts.size())) return nullptr;
    return &result.layout.parts[static_cast<std::size_t>(index - 1)];
}

// Also counts from one. The positions pointer is tested first because a record can be without it,
// and the count is read through it.
const partPosnOnSheet* instanceAt(const partRunRecord& record, int index)
{
    if (!record.positions || index < 1 || index > record.positions->count) return nullptr;
    return record.positions->at(index - 1);
}

double sheetAngle(double angle) { return nestSheetAngle(angle); }

void putPlacement(const partPosnOnSheet& p, double* xll, double* yll, double* xMatrix, double* yMatrix,
                  double* boxLength, double* boxWidth, double* angle, int* mirror)
{
    nestPutPlacement(p, xll, yll, xMatrix, yMatrix, boxLength, boxWidth, angle, mirror);
}

// Records the run adds for itself: automatic cluster parts, grid and single-part-grid companions.
bool runOwnRecord(const partToBeNested& part) { return part.automaticFirst != 0 || part.singlePartGrid != 0; }

void nestedExtents(const nestSheetResult& result, const sheetRecord& sheet, double* length, double* width)
{
    nestLayoutExtents(result.layout, sheet, length, width);
}

} // namespace

// The sheet fields come from the current-sheet state and the totals from the layout, so a sheet
// can be reported with zero totals when no layout is readable. The call returns NRESULT_DONE even
// without a current sheet; a sheet number of -1 is how the caller can tell.
extern "C" int NInqNestedSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width,
                               double* collar, double* area, int* partTypes, double* partArea, double* cutArea,
                               double* nestedLength, double* nestedWidth)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const runCurrentSheet& current = runCurrentSheetState();
        sheetRecord sheet;
        std::string sheetName;
        // These values go out when there is no current sheet. The rectangular flag is otherwise 0
        // or 1, so -1 keeps "no sheet" apart from "not a rectangle".
        int number = -1, rect = -1;
        if (current.present) {
            sheet = current.sheet;
            sheetName = std::string(sheet.nameView());
            number = sheet.sheetNumber;
            rect = sheet.shape.kind == partShapeRectangle ? 1 : 0;
        } else {
            // These four fields are written out below whether or not a sheet is present, so they
            // need a defined value here.
            sheet.length = sheet.width = sheet.collar = sheet.area = 0.0;
        }
        int types = 0;
        double total = 0.0, cut = 0.0, along = 0.0, across = 0.0;
        // Both are needed, since the extents are worked out from the layout together with the
        // sheet record. If either is missing, the part type count, areas and extents stay zero.
        if (const nestSheetResult* result = layoutOf(e); result && current.present) {
            types = static_cast<int>(result->layout.parts.size());
            total = result->layout.nestedArea;
            cut = result->layout.secondTotal;
            nestedExtents(*result, sheet, &along, &across);
        }
        copyName(name, sheetName);
        put(sheetNumber, number);
        put(rectangular, rect);
        put(length, sheet.length);
        put(width, sheet.width);
        put(collar, sheet.collar);
        put(area, sheet.area);
        put(partTypes, types);
        put(partArea, total);
        put(cutArea, cut);
        put(nestedLength, along);
        put(nestedWidth, across);
        e.journal.call(e.state, "\nNInqNestedSheet(%s, %d, %d, %lf, %lf, %lf, %lf, %d, %lf, %lf, %lf, %lf);",
                       sheetName.c_str(), number, rect, sheet.length, sheet.width, sheet.collar, sheet.area, types,
                       total, cut, along, across);
        return NRESULT_DONE;
    });
}

// Writes none of its outputs and makes no state check. It only journals what the caller's
// variables hold on entry and answers NRESULT_NOTHING.
extern "C" int NInqNestedSheet2(char* name, int* sheetNumber, int* rectangular, double* length, double* width,
                                double* collar, double* area, int* partTypes, double* partArea, double* cutArea,
                                double* nestedLength, double* nestedWidth, int* spare)
{
    return nestCallFrame(NRESULT_NOTHING, [&](nestEngine& e) {
        // A null pointer is journalled as zero, but any other pointer is read, so the caller's
        // variables must hold values before the call.
        auto d = [](const double* v) { return v ? *v : 0.0; };
        auto i = [](const int* v) { return v ? *v : 0; };
        e.journal.call(e.state, "\nNInqNestedSheet2(%s, %d, %d, %lf, %lf, %lf, %lf, %d, %lf, %lf, %lf, %lf, %d);",
                       name ? name : "", i(sheetNumber), i(rectangular), d(length), d(width), d(collar), d(area),
                       i(partTypes), d(partArea), d(cutArea), d(nestedLength), d(nestedWidth), i(spare));
        return NRESULT_NOTHING;
    });
}

extern "C" int NInqNestedSheetCornerDirn(int* corner, int* direction)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        int c = -1, d = -1;
        // Both values are set back to -1 on failure, so a half-filled pair is never delivered. The
        // call still returns NRESULT_DONE.
        if (!currentSheetCornerDirection(&c, &d)) c = d = -1;
        put(corner, c);
        put(direction, d);
        e.journal.call(e.state, "\nNInqNestedSheetCornerDirn(%d, %d);", c, d);
        return NRESULT_DONE;
    });
}

extern "C" int NInqNestedParameters(double* resolution, double* cutterDiameter, double* clearance, double* partOffset,
                                    double* sheetOffset)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        // Without a current sheet the resolution is reported as 0 and the other four as -1.
        double v[5] = {0.0, -1.0, -1.0, -1.0, -1.0};
        const runCurrentSheet& current = runCurrentSheetState();
        if (current.present) {
            nestParameters p;
            // The first four values come from a fresh copy of the parameters, but the sheet offset
            // is taken from the current sheet's own record.
            nestCopyParameters(&p);
            v[0] = p.Resolution;
            v[1] = p.CutterDiameter;
            v[2] = p.Clearance;
            v[3] = p.PartOffsetDistance;
            v[4] = current.sheet.sheetOffset;
        }
        put(resolution, v[0]);
        put(cutterDiameter, v[1]);
        put(clearance, v[2]);
        put(partOffset, v[3]);
        put(sheetOffset, v[4]);
        e.journal.call(e.state, "\nNInqNestedParameters(%lf, %lf, %lf, %lf, %lf);", v[0], v[1], v[2], v[3], v[4]);
        // The return code follows the layout and not the sheet, so the five values can be filled
        // in although NRESULT_NOTHING comes back.
        return layoutOf(e) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqNestedPartType(int index, char* name, int* instances)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const nestSheetResult* result = layoutOrWarn(e);
        std::string typeName;
        int count = 0;
        // An index out of range on a readable layout gives an empty name and a count of zero, yet
        // still NRESULT_DONE. Only a missing layout gives NRESULT_NOTHING, so callers have to
        // check the name or count as well.
        if (result)
            if (const partRunRecord* record = partTypeAt(*result, index)) {
                typeName = record->type.name.data();
                // A part type without a position list counts as having no instances.
                count = record->positions ? record->positions->count : 0;
            }
        copyName(name, typeName);
        put(instances, count);
        e.journal.call(e.state, "\nNInqNestedPartType(%d, %s, %d);", index, typeName.c_str(), count);
        return result ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqNestedInstance(int partTypeIndex, int instanceIndex, double* xll, double* yll, double* xMatrix,
                                  double* yMatrix, double* boxLength, double* boxWidth, double* angle, int* mirror,
                                  int* identifier)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const nestSheetResult* result = layoutOrWarn(e);
        // This record is delivered as it stands when the layout, part type or instance is not
        // found, so the outputs are written in every case. Setting the instance to 0 makes the
        // identifier 0 then, while the return code depends only on whether a layout was readable.
        partPosnOnSheet p;
        p.instance = 0;
        if (result)
            if (const partRunRecord* record = partTypeAt(*result, partTypeIndex))
                if (const partPosnOnSheet* found = instanceAt(*record, instanceIndex)) p = *found;
        // The angle and mirror worked out here serve the journal line only; the caller's values
        // are written by putPlacement from the same record.
        const double a = sheetAngle(p.angle);
        // Values outside 1 to 3 are journalled as 0, so a stored 2 stays 2 and a stored 5 becomes
        // 0.
        const int m = p.mirror >= 1 && p.mirror <= 3 ? p.mirror : 0;
        const int id = p.instance;
        putPlacement(p, xll, yll, xMatrix, yMatrix, boxLength, boxWidth, angle, mirror);
        put(identifier, id);
        e.journal.call(e.state, "\nNInqNestedInstance(%d, %d, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %d, %d);",
                       partTypeIndex, instanceIndex, p.x, p.y, p.refX, p.refY, p.boxLength, p.boxWidth, a, m, id);
        return result ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

// Searches the part types in turn for the instance with this identifier. An unknown identifier and
// an unreadable layout end alike, with the same message, NRESULT_NOTHING, no output written and no
// journal line from here.
extern "C" int NInqIdentifierInstance(int identifier, char* name, int* torches, double* pitch, double* xll, double* yll,
                                      double* xMatrix, double* yMatrix, double* boxLength, double* boxWidth,
                                      double* angle, int* mirror)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const nestSheetResult* result = layoutOf(e);
        const partRunRecord* owner = nullptr;
        const partPosnOnSheet* found = nullptr;
        // The test on found is what ends this outer loop, because the break below leaves only the
        // inner one. Without a result the body is not entered at all.
        for (std::size_t t = 0; result && !found && t < result->layout.parts.size(); ++t) {
            const partRunRecord& record = result->layout.parts[t];
            for (int i = 0; record.positions && i < record.positions->count; ++i) {
                const partPosnOnSheet& p = *record.positions->at(i);
                // Stopping here relies on the instance numbers rising within each part type.
                // Looking for 5 among 2, 4 and 7, the scan stops at 7 and goes on to the next part
                // type; in an unsorted list a later 5 would be missed.
                if (p.instance > identifier) break;
                if (p.instance == identifier) {
                    owner = &record;
                    found = &p;
                    break;
                }
            }
        }
        if (!found) {
            nestReportMessage(nestMsgInquiryState, nestSeverity::error, nestOutput::shown);
            return NRESULT_NOTHING;
        }
        // The owner is set in the same step as found, so it cannot be null once the check above
        // has passed.
        const std::string typeName(owner->type.name.data());
        const double a = sheetAngle(found->angle);
        const int m = found->mirror >= 1 && found->mirror <= 3 ? found->mirror : 0;
        copyName(name, typeName);
        // The torch count and pitch are fixed at one torch and zero pitch, matching what
        // NInqLayGetNextTorch delivers.
        put(torches, 1);
        put(pitch, 0.0);
        putPlacement(*found, xll, yll, xMatrix, yMatrix, boxLength, boxWidth, angle, mirror);
        e.journal.call(e.state, "\nNInqIdentifierInstance(%d, %s, %d, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %d);",
                       identifier, typeName.c_str(), 1, 0.0, found->x, found->y, found->refX, found->refY,
                       found->boxLength, found->boxWidth, a, m);
        return NRESULT_DONE;
    });
}

// Looks the part up in the input list and not in the layout. The return code, however, tells
// whether a layout is readable, so an unknown part can still give NRESULT_DONE with a flag of 0.
extern "C" int NInqNestedPartShape(const char* partName, int* rectangular, double* length, double* width)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const char* given = nestName(partName);
        int flag = 0;
        nestPartList* parts = nestPartListOf(e);
        // The search result goes to at() unchecked, so this line relies on at() giving null for a
        // name that was not found.
        const partToBeNested* part = parts ? parts->at(parts->findNoCase(given)) : nullptr;
        // Both the shape kind and the part's own flag must say rectangle; either one alone is
        // reported as not rectangular.
        if (part && part->type.shape.kind == partShapeRectangle && part->rectangleFlag == 1) {
            flag = 1;
            // Length and width are written only for a rectangle. Otherwise the caller's variables
            // keep what they held, and the journal line below prints those values, so they should
            // be set before the call.
            put(length, part->rectangleWidth);
            put(width, part->rectangleHeight);
        }
        put(rectangular, flag);
        e.journal.call(e.state, "\nNInqNestedPartShape(%s, %d, %f, %f);", given, flag, length ? *length : 0.0,
                       width ? *width : 0.0);
        return layoutOf(e) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqLayGetNextTorch(int* torches, double* pitch, double* regionStart, double* regionEnd, int* partTypes)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        runOrderState& run = runOrderStateOf(e);
        const nestSheetResult* result = layoutOf(e);
        // One torch: one group of every part type, then the end, which starts the walk anew.
        int delivered = 0, types = 0;
        // The cursor switches between 0 and 1: the first call delivers the group and the second
        // delivers nothing and resets it. A call without a readable layout also resets it, so the
        // next walk begins with a delivery.
        if (result && run.torchCursor == 0) {
            delivered = 1;
            types = static_cast<int>(result->layout.parts.size());
            run.torchCursor = 1;
        } else {
            run.torchCursor = 0;
        }
        put(torches, delivered);
        put(pitch, 0.0);
        put(regionStart, 0.0);
        put(regionEnd, 0.0);
        put(partTypes, types);
        e.journal.call(e.state, "\nNInqLayGetNextTorch(%d, %lf, %lf, %lf, %d);", delivered, 0.0, 0.0, 0.0, types);
        return delivered ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

// Each call delivers one nested part and keeps its place in run.partCursor. NRESULT_NOTHING with
// an empty name marks the end of the list, and the call after that begins again at the first part.
extern "C" int NInqPartNested(char* name, int* nested)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        runOrderState& run = runOrderStateOf(e);
        nestPartList* parts = nestPartListOf(e);
        std::string deliveredName;
        int count = 0;
        bool delivered = false;
        while (parts && !delivered) {
            // The cursor rests on the part handled last, so it moves on before reading. After a
            // reset to -1 the first part read is number 0. Every continue below comes back to this
            // step, which is what keeps the loop from standing still.
            ++run.partCursor;
            const partToBeNested* part = parts->at(run.partCursor);
            if (!part) break;
            // Records the run made for itself and parts with nothing nested are passed over
            // without ending the walk.
            if (runOwnRecord(*part) || part->totalNested <= 0) continue;
            const int mirror = part->type.mirrorOption;
            const partToBeNested* parent = nullptr;
            // The parent is looked up by name only for mirror options 1 and 2. A part with another
            // option, with no parent in the list, or whose parent name leads back to itself is
            // delivered under its own name.
            if (mirror == 1 || mirror == 2) parent = parts->at(parts->findNoCase(part->parentView()));
            if (parent && parent != part) {
                // While the parent has nested copies this record is passed over. When the parent
                // has none it is delivered, under the parent's name for option 1 and under its own
                // for option 2.
                if (parent->totalNested > 0) continue;
                deliveredName = mirror == 1 ? std::string(part->parentView()) : std::string(part->nameView());
            } else {
                deliveredName = std::string(part->nameView());
            }
            // A grid cluster of the part itself is counted in copies, so 3 nested clusters of 4
            // copies give 12. For an ordinary part the copy count is 0, and the max turns that
            // into a factor of 1.
            count = part->totalNested * std::max(gridSelfClusterCopies(*part), 1);
            delivered = true;
        }
        // Both ways of running out, a missing list and the end of the list, put the cursor back
        // before the first part.
        if (!delivered) run.partCursor = -1;
        copyName(name, deliveredName);
        put(nested, count);
        e.journal.call(e.state, "\nNInqPartNested(%s, %d);", deliveredName.c_str(), count);
        return delivered ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

// Overloads the walking inquiry above, and C linkage allows only one function of a given name, so
// this one has C++ linkage. It looks up one part by name and leaves the walk's cursor alone. An
// unknown name gives two zeros and still NRESULT_DONE.
int NInqPartNested(const char* partName, int* onLayout, int* nested)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const char* given = nestName(partName);
        int here = 0, total = 0;
        if (nestPartList* parts = nestPartListOf(e))
            for (int i = 0; i < parts->count(); ++i) {
                const partToBeNested& part = *parts->at(i);
                // A grid-fit part nested as a cluster of itself is the part: its clusters count in
                // copies.
                const int selfCopies = gridSelfClusterCopies(part);
                // Cluster records are left out, except those the user defined and those that are
                // grid clusters of a single part, which stand for the part itself.
                const bool cluster = part.clusterFlag == 1 && selfCopies == 0 &&
                                     (!part.cluster || part.cluster->kind != clusterKindUser);
                if (cluster || runOwnRecord(part)) continue;
                std::string_view name = part.nameView();
                // Equal lengths are required first, which keeps the character loop below inside
                // both names.
                if (name.size() != std::strlen(given)) continue;
                bool same = true;
                // The casts to unsigned char are needed because tolower is undefined for negative
                // values, which a plain char can hold for characters beyond ASCII.
                for (std::size_t c = 0; same && c < name.size(); ++c)
                    same = std::tolower(static_cast<unsigned char>(name[c])) ==
                           std::tolower(static_cast<unsigned char>(given[c]));
                if (!same) continue;
                // With 2 clusters of 4 copies on the sheet and 5 in the whole run, this reports 8
                // here and 20 in total.
                here = part.nestedOnSheet * std::max(selfCopies, 1);
                total = part.totalNested * std::max(selfCopies, 1);
                // The first record that passes the tests decides the answer; later records of the
                // same name are not added up.
                break;
            }
        put(onLayout, here);
        put(nested, total);
        e.journal.call(e.state, "\nNInqPartNested(%s, %d);", given, total);
        return NRESULT_DONE;
    });
}

extern "C" int NInqSheetTotalNested(char* name, int* layouts)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        std::string_view found;
        int count = 0;
        nestSheetList* sheets = nestSheetListOf(e);
        // The sheet list keeps the place of the walk, so each call here asks for one step. A
        // missing list counts as the end of the walk.
        const bool delivered = sheets && sheets->walkNested(&found, &count);
        if (!delivered) {
            // Clears whatever the failed step may have left, so the end is reported as an empty
            // name and a count of zero.
            found = {};
            count = 0;
        }
        // The view need not end in a null character, so it is copied into a string before c_str is
        // handed to the journal.
        const std::string sheetName(found);
        copyName(name, sheetName);
        put(layouts, count);
        e.journal.call(e.state, "\nNInqSheetTotalNested(%s, %d);", sheetName.c_str(), count);
        return delivered ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqInputPartIndex(const char* partName, int* index)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const char* given = nestName(partName);
        nestPartList* parts = nestPartListOf(e);
        const int at = parts ? parts->findNoCase(given) : -1;
        // List place 0 is reported as index 1. For an unknown name the caller's variable is left
        // as it was, and the journal line then shows that old value.
        if (at >= 0) put(index, at + 1);
        e.journal.call(e.state, "\nNInqInputPartIndex(%s, %d);", given, index ? *index : 0);
        return at >= 0 ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

// The common edges of the sheet being reported, as the fine fit recorded them.
extern "C" int NInqCommonEdgeCount(int* count)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        int n = 0;
        // With the common-edge switch off the sheet is not asked and the count stays 0, which is
        // returned as NRESULT_DONE. With the switch on, the return code depends on what the
        // sheet's record answers.
        const int found = nestParams().CommonEdge ? sheetCommonEdgeCount(n) : 0;
        put(count, n);
        e.journal.call(e.state, "\nNInqCommonEdgeCount(%d);", n);
        if (!nestParams().CommonEdge) return NRESULT_DONE;
        return found ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqCommonEdge(int index, int* partId, double* x1, double* y1, double* x2, double* y2, int* commonPartId,
                              double* cx1, double* cy1, double* cx2, double* cy2)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        // With the switch off the call ends here, before any output or journal line, unlike the
        // count inquiry, which still delivers a zero.
        if (!nestParams().CommonEdge) return NRESULT_NOTHING;
        int moving = 0, fixed = 0;
        double v[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        const int found = sheetCommonEdgeGet(index, moving, v[0], v[1], v[2], v[3], fixed, v[4], v[5], v[6], v[7]);
        // The ten outputs are written together or not at all, so after NRESULT_NOTHING the
        // caller's variables keep their old values.
        if (found) {
            put(partId, moving);
            put(x1, v[0]);
            put(y1, v[1]);
            put(x2, v[2]);
            put(y2, v[3]);
            put(commonPartId, fixed);
            put(cx1, v[4]);
            put(cy1, v[5]);
            put(cx2, v[6]);
            put(cy2, v[7]);
        }
        e.journal.call(e.state, "\nNInqCommonEdge(%d, %d, %lf, %lf, %lf, %lf, %d, %lf, %lf, %lf, %lf);", index, moving,
                       v[0], v[1], v[2], v[3], fixed, v[4], v[5], v[6], v[7]);
        return found ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NInqGetGuillotineCut(int* on)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const int value = nestParams().GuillotineCut ? 1 : 0;
        put(on, value);
        e.journal.call(e.state, "\nNInqGetGuillotineCut(%d);", value);
        return NRESULT_DONE;
    });
}

// The guillotine cuts of the layout being reported; none without the switch or outside a pass.
const guillotineCutList* layoutCuts(nestEngine& e)
{
    // The list belongs to run.guillotine, so the pointer must not be kept beyond that object's
    // life.
    const runOrderState& run = runOrderStateOf(e);
    return nestParams().GuillotineCut && run.guillotine ? &run.guillotine->layoutCuts() : nullptr;
}

extern "C" int NInqGuillotineCutCount(int* count)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        const guillotineCutList* cuts = layoutCuts(e);
        // No list is reported as zero cuts, with NRESULT_DONE.
        const int value = cuts ? guillotineCutCount(*cuts) : 0;
        put(count, value);
        e.journal.call(e.state, "\nNInqGuillotineCutCount(%d);", value);
        return NRESULT_DONE;
    });
}

extern "C" int NInqGuillotineCutInfo(int index, double* x1, double* y1, double* x2, double* y2)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        requireOrder(e);
        double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
        int found = 0;
        if (!nestParams().GuillotineCut) {
            put(x1, 0.0), put(y1, 0.0), put(x2, 0.0), put(y2, 0.0);
        } else {
            // The list can be null here when the run has no guillotine object. The four
            // coordinates are written even if no cut is found, so only the return code tells a
            // missing cut from one at zero.
            found = guillotineInqCut(layoutCuts(e), index, &a, &b, &c, &d);
            put(x1, a), put(y1, b), put(x2, c), put(y2, d);
        }
        e.journal.call(e.state, "\nNInqGuillotineCutInfo(%d, %f, %f, %f, %f);", index, a, b, c, d);
        return found ? NRESULT_DONE : NRESULT_NOTHING;
    });
}
