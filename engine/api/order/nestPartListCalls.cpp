// The part list: start and end of the block, angle lists, parts with their mirrored twins,
// part cutter diameters, the list's capacity and the change calls of the order.

#include "engine/api/zorafit.h"

#include "engine/profiles/drawing/dwgFetch.h"
#include "engine/api/order/nestOrderFrame.h"

#include <cstdio>

using namespace zorafit;

namespace {

// Both ends are included, and the test relies on the numeric order of the state values. changePart
// refuses its calls throughout this range.
bool isPartListBlockOrBefore(short state) { return state >= nestStateClosed && state <= nestStatePartList; }

// A name longer than the record keeps would be cut into another name; it is refused instead.
bool nameFits(std::string_view name, int mirror)
{
    std::size_t room = nestNameLimit;
    // Options 1 and 2 can create a twin whose name is six characters longer, so the part's own
    // name may then have 243 characters instead of 249. Option 3 creates no twin and keeps the
    // full room.
    if (mirror == 1 || mirror == 2) room -= nestTwinName("").size();
    return name.size() <= room;
}

// GCC 12 at -O3 reports -Wrestrict inside the std::string concatenations of the parts' short ids,
// for sizes no string can have (its bug 105329); the copies are the library's own and correct.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
// The steps of a part before it is stored; false when one refused the part (already reported).
bool definePart(nestEngine& e, nestOrderLists& lists, const char* name, int minQty, int maxQty, int isRectangle,
                double length, double width, double stepAngle, int grain, int priority, int fitType, int commonTool,
                int mirror)
{
    // Fills lists.partBeingDefined in place, from where commitPart takes the part. A refusal can
    // leave it half filled, which does no harm to the next part because the record is reset before
    // use. lists.parts must exist.
    nestPartList& list = *lists.parts;
    // Must come before the nestStore rules, which read this name for their warnings.
    e.currentPartName = name;
    // Case is ignored, so "PLATE" is refused after "Plate".
    if (list.findNoCase(name) >= 0) {
        nestWarn(nestMsgPartDuplicate, nestSeverity::error, e.currentPartName);
        return false;
    }
    if (!nameFits(name, mirror)) {
        nestWarn(nestMsgNameTooLong, nestSeverity::warning, e.currentPartName);
        return false;
    }
    partToBeNested& p = lists.partBeingDefined;
    p = partToBeNested();
    nestSetText(p.type.name, name);
    // The id is the index the part will get: p0 in an empty list, p1 after one part.
    nestSetText(p.type.shortId, "p" + std::to_string(list.count()));
    nestSetText(p.type.parentName, "");
    p.rectangleFlag = 0;
    p.rectangleWidth = 0.0;
    p.rectangleHeight = 0.0;
    p.sizeLimits[0] = p.sizeLimits[1] = partNoLimit;
    p.cluster = std::make_unique<partClusterInfo>();

    if (minQty < 0) {
        nestWarn(nestMsgPartMinCopies, nestSeverity::warning, e.currentPartName);
        return false;
    }
    p.minQuantity = minQty;
    if (p.maxQuantity < minQty) p.maxQuantity = minQty;
    // The maximum may equal the minimum: 5 and 5 pass, 5 and 4 refuse the part.
    if (maxQty < 0 || maxQty < p.minQuantity) {
        nestWarn(nestMsgPartMaxCopies, nestSeverity::warning, e.currentPartName);
        return false;
    }
    p.maxQuantity = maxQty;
    if (isRectangle != 0) {
        p.rectangleFlag = 1;
        p.rectangleWidth = length;
        p.rectangleHeight = width;
    }
    // From here to the fit type a refused value does not refuse the part. Angle, grain and fit
    // type keep the record's defaults, and a negative priority becomes 0.
    nestStoreStepAngle(p.stepAngle, stepAngle);
    nestStoreGrain(p.grain, grain);
    nestStorePriority(p.priority, priority, nestSeverity::error);
    // Fit type 5 is kept as type 3 with fillByColumns set, so code that reads fitType from a part
    // defined here must look at both fields.
    if (nestStoreFitType(p.fitType, fitType, nestSeverity::warning) && fitType == 5) {
        p.fitType = 3;
        p.fillByColumns = true;
    }
    switch (commonTool) {
    case 0:
        break;
    case 1:
        prmSetExactDistance(1);
        // The answer of prmSetCommonEdgeFlag decides, not the request. With PartDistType 1 the
        // flag is then withdrawn from the parameters and the part alike, and the part goes on
        // without a common edge.
        p.commonEdge = prmSetCommonEdgeFlag(1) == 1 ? 1 : 0;
        if (e.order.params.PartDistType == 1) {
            prmSetCommonEdgeFlag(0);
            p.commonEdge = 0;
            nestWarn(nestMsgCommonEdgeMaxDistance, nestSeverity::error);
        }
        break;
    case 2:
    case 21:
    case 31:
        // Codes 2, 21 and 31 give the punch kinds 0, 1 and 2. If the check does not answer 1, the
        // part is still added, without common punching.
        if (prmCheckCommonPunchFlag(1) == 1) {
            p.commonPunch = 1;
            p.commonPunchKind = commonTool == 21 ? 1 : commonTool == 31 ? 2 : 0;
        }
        break;
    // Unlike an unknown grain or fit type, an unknown tool code refuses the whole part.
    default:
        nestWarn(nestMsgCommonEdgeFlag, nestSeverity::warning, e.currentPartName);
        return false;
    }
    p.type.mirrorOption = mirror == 1 || mirror == 2 || mirror == 3 ? mirror : 0;
    // Provisional for option 2: commitPart clears it again when the quantities cannot be halved.
    p.halfCount = mirror == 2 ? 1 : 0;
    return true;
}

// Stores the part being defined and its twin; false when either could not be stored.
bool commitPart(nestEngine& e, nestOrderLists& lists)
{
    // Works in a fixed order: settle quantities and names on the original, append it, then copy it
    // as the twin. The twin therefore inherits whatever was changed on the original.
    nestPartList& list = *lists.parts;
    partToBeNested& p = lists.partBeingDefined;
    if (list.count() >= e.order.totalPartListSize) {
        nestReportFatalNow(nestMsgTooManyParts, nestOutput::shown);
        return false;
    }
    bool twin = false;
    // Kept aside because the original's mirrorOption is zeroed before it is stored, while the twin
    // needs the value at the end.
    int option = p.type.mirrorOption;
    // Option 1 leaves the quantities alone, so 4 to 6 pieces means 4 to 6 of the original and as
    // many of the twin.
    if (option == 1) {
        nestSetText(p.type.parentName, "noParent");
        p.type.mirrorOption = 0;
        twin = true;
    } else if (option == 2) {
        // Option 2 shares the quantities between original and twin, which needs both to be even. 4
        // and 10 become 2 and 5 for each; 4 and 7 stay as they are and no twin is made.
        if (p.minQuantity % 2 == 0 && p.maxQuantity % 2 == 0) {
            p.minQuantity /= 2;
            p.maxQuantity /= 2;
            nestSetText(p.type.parentName, "noParent");
            twin = true;
        } else {
            p.halfCount = 0;
        }
        p.type.mirrorOption = 0;
        // Applies to option 2 with or without a twin. Fit type 3 becomes 2, and the note remembers
        // the request: 1 for plain type 3, 2 for filling by columns. A requested fit type 5 thus
        // ends as type 2 with note 2.
        if (p.fitType == 3) {
            p.halfCountFitNote = p.fillByColumns ? 2 : 1;
            p.fitType = 2;
        }
    }
    p.angles = lists.pendingAngles;
    if (!list.append(p)) return false;
    // An angle list serves one part and its twin. It is cleared only after the append succeeds, so
    // after a refused part the angles still wait for the next one.
    lists.pendingAngles.clear();
    if (!twin) return true;

    partToBeNested mirrored(p);
    std::string baseName(p.nameView());
    nestSetText(mirrored.type.name, nestTwinName(baseName));
    // The original is already counted here, so the ids differ: p0 for the original, p1 for its
    // twin.
    nestSetText(mirrored.type.shortId, "p" + std::to_string(list.count()));
    nestSetText(mirrored.type.parentName, baseName);
    // With an angle list the twin's step angle is fixed at 90; without one it keeps the
    // original's.
    if (!mirrored.angles.empty()) mirrored.stepAngle = 90.0;
    mirrored.type.mirrorOption = option;
    // If this append fails, the original stays in the list although the call answers
    // NRESULT_NOTHING.
    return list.append(mirrored);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace

extern "C" int NStartNewPartList(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        e.journal.call(e.state, "\nNStartNewPartList();");
        if (!nestStateAcceptsBlockStart(e.state))
            throw nestErrorPrtBuild(nestMsgPartListStartState, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        // The list takes its size from totalPartListSize at this moment, so NSetTotalPartListSize
        // has to be called earlier. Parts of a previous block are dropped, as are its leftover
        // angles, group and cluster state.
        lists.parts = std::make_unique<nestPartList>(e.order.totalPartListSize);
        lists.pendingAngles.clear();
        lists.groupOpen = false;
        lists.groupRecord = partToBeNested();
        lists.clusterOpen = false;
        lists.clusterStarted = false;
        lists.storedCluster = -1;
        e.partListFlag = 1;
        e.state = nestStatePartList;
        return NRESULT_DONE;
    });
}

extern "C" int NDefineAngleList(int count, double* angles)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // A null array counts as no angles, whatever the count says; the journal still shows the
        // count as passed.
        int given = angles ? count : 0;
        std::string text;
        char line[96];
        for (int i = 0; i < given; ++i) {
            // The journal gets one assignment per angle ahead of the call, so two angles give
            // angList[0], angList[1] and then NDefineAngleList(2, angList).
            std::snprintf(line, sizeof line, "\nangList[%d] = %lf;", i, angles[i]);
            text += line;
        }
        std::snprintf(line, sizeof line, "\nNDefineAngleList(%d, angList);", count);
        e.journal.call(e.state, "%s%s", text.c_str(), line);
        if (e.state != nestStatePartList)
            throw nestErrorPrtBuild(nestMsgPartListState, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        // A new list replaces the waiting one and does not add to it; a count of zero or less just
        // clears it. The angles are copied, so the caller may free its array after the call.
        lists.pendingAngles.clear();
        if (given > 0) lists.pendingAngles.assign(angles, angles + given);
        return NRESULT_DONE;
    });
}

extern "C" int NAddPartInfo(const char* partName, int minQty, int maxQty, int isRectangle, double length, double width,
                            double stepAngle, int grain, int priority, int fitType, int commonTool, int mirror)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddPartInfo(%s, %d, %d, %d, %lf, %lf, %lf, %d, %d, %d, %d, %d);", name, minQty,
                       maxQty, isRectangle, length, width, stepAngle, grain, priority, fitType, commonTool, mirror);
        nestPartList* list = nestPartListOf(e);
        // Parts are normally added inside the part-list block. The one other case is a started
        // order whose inPartAddition flag is set.
        bool addingDuringRun = e.state == nestStateOrder && e.order.inPartAddition;
        if ((e.state != nestStatePartList && !addingDuringRun) || !list)
            throw nestErrorPrtBuild(nestMsgPartListState, nestSeverity::fatal, nestOutput::hidden);
        nestOrderLists& lists = nestListsOf(e);
        // Nothing reaches the list until definePart has accepted the part, so a refusal here
        // leaves the list unchanged.
        if (!definePart(e, lists, name, minQty, maxQty, isRectangle, length, width, stepAngle, grain, priority, fitType,
                        commonTool, mirror))
            return NRESULT_NOTHING;
        return commitPart(e, lists) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NAddPartCutterDia(const char* partName, double diameter)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNAddPartCutterDia(%lf);", diameter);
        nestOrderLists& lists = nestListsOf(e);
        // Created on first use, with totalPartListSize as it stands then. The name is not looked
        // up in the part list, so a diameter may be given before its part.
        if (!lists.cutterDiameters)
            lists.cutterDiameters =
                std::make_unique<parray1<partSpecificCutterDia>>(10, e.order.totalPartListSize, nestPartListError);
        partSpecificCutterDia entry;
        nestSetText(entry.name, name);
        entry.diameter = diameter;
        // The drawing fetch reads this list; the first entry of a name supplies the part's diameter.
        return lists.cutterDiameters->append(entry) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

extern "C" int NEndNewPartList(void)
{
    return nestCallFrame(NRESULT_ERROR, [](nestEngine& e) {
        e.journal.call(e.state, "\nNEndNewPartList();");
        if (e.state != nestStatePartList)
            throw nestErrorPrtBuild(nestMsgPartListEndState, nestSeverity::fatal, nestOutput::hidden);
        // Leaving the block changes the state alone; the parts stay in the order lists.
        e.state = nestStateOpen;
        return NRESULT_DONE;
    });
}

extern "C" int NSetTotalPartListSize(int size)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "\nNSetTotalPartListSize(%d);", size);
        if (e.state != nestStateParameters)
            throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
        // The default is the lower bound, so a smaller, zero or negative size gives the default.
        e.order.totalPartListSize = size > nestDefaultPartListSize ? size : nestDefaultPartListSize;
        return NRESULT_DONE;
    });
}

namespace {

// The frame of the change calls: the order's state, the part by name, then the rule.
template <class Rule> int changePart(const char* journalLine, const char* partName, Rule rule)
{
    const char* name = nestName(partName);
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        e.journal.call(e.state, "%s", journalLine);
        if (isPartListBlockOrBefore(e.state))
            throw nestErrorPrtBuild(nestMsgPartListState, nestSeverity::fatal, nestOutput::hidden);
        nestPartList* list = nestPartListOf(e);
        // A missing list and an unknown name both end as a null part and share one warning. The
        // rule then gets the stored part itself, so its changes take effect directly.
        partToBeNested* part = list ? list->at(list->findNoCase(name)) : nullptr;
        if (!part) {
            nestWarn(nestMsgPartNotListed, nestSeverity::error, name);
            return NRESULT_NOTHING;
        }
        return rule(*part) ? NRESULT_DONE : NRESULT_NOTHING;
    });
}

std::string changeLine(const char* call, const char* name, int value)
{
    char line[64 + 2 * nestNameLimit];
    // A null name selects the form without a name. Text beyond the buffer is cut, which affects
    // the journal line but not the part lookup.
    if (name) std::snprintf(line, sizeof line, "\n%s(%s, %d);", call, name, value);
    else std::snprintf(line, sizeof line, "\n%s(%d);", call, value);
    return line;
}

} // namespace

extern "C" int NChgPartMaxQty(const char* partName, int quantity)
{
    std::string line = changeLine("NChgPartMaxQty", nestName(partName), quantity);
    return changePart(line.c_str(), partName, [&](partToBeNested& p) {
        // A quantity below the minimum is raised to it, not refused: with a minimum of 4, a
        // request for 2 stores 4.
        p.maxQuantity = quantity < p.minQuantity ? p.minQuantity : quantity;
        return true;
    });
}

extern "C" int NChgPartMinQty(const char* partName, int quantity)
{
    std::string line = changeLine("NChgPartMinQty", nestName(partName), quantity);
    return changePart(line.c_str(), partName, [&](partToBeNested& p) {
        // Zero is accepted as a minimum; a negative quantity keeps the old one.
        if (quantity < 0) {
            nestWarn(nestMsgPartMinCopies, nestSeverity::warning, p.nameView());
            return false;
        }
        p.minQuantity = quantity;
        return true;
    });
}

extern "C" int NChgPartPriority(const char* partName, int priority)
{
    std::string line = changeLine("NChgPartPriority", nestName(partName), priority);
    return changePart(line.c_str(), partName, [&](partToBeNested& p) {
        // Here a negative priority keeps the old value, whereas nestStorePriority sets 0 when a
        // part is added.
        if (priority < 0) {
            nestWarn(nestMsgPriorityTooSmall, nestSeverity::error, p.nameView());
            return false;
        }
        p.priority = priority;
        return true;
    });
}

extern "C" int NChgPartTypeOfFit(const char* partName, int fitType)
{
    std::string line = changeLine("NChgPartTypeOfFit", nullptr, fitType);
    return changePart(line.c_str(), partName, [&](partToBeNested& p) {
        if (fitType < 1 || fitType > 5) {
            nestWarn(nestMsgFitType, nestSeverity::error, p.nameView());
            return false;
        }
        p.fitType = fitType;
        return true;
    });
}
