/*
 * Settles which of the requested options stay on, across three sets of data: the caller's working
 * copy params, the store behind nestParams() and the prmSet functions, and the part and sheet
 * records. orderReconcileOptions goes through the checks from top to bottom, and later ones read
 * what earlier ones left, so moving a step can change which option gives way and which warning
 * appears. Some tests read params and others the store, so an option consulted on both sides has
 * to be switched off in both.
 */
#include "engine/api/run/runReconcileOptions.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/api/run/prmAccurateNestCheck.h"
#include "engine/base/nestEngine.h"
#include "engine/base/nestError.h"
#include "engine/base/nestMessageIds.h"
#include "engine/profiles/parts/nestOrderLists.h"

namespace zorafit {

namespace {

void warn(int message) { nestReportMessage(message, nestSeverity::warning, nestOutput::shown); }

template <class Visit> void forEachPart(nestPartList& parts, Visit visit)
{
    for (int i = 0; i < parts.count(); ++i) visit(*parts.at(i));
}

template <class Test> bool anyPart(const nestPartList& parts, Test test)
{
    for (int i = 0; i < parts.count(); ++i)
        if (test(*parts.at(i))) return true;
    return false;
}

template <class Visit> void forEachSheet(nestSheetList& sheets, Visit visit)
{
    for (int i = 0; i < sheets.count(); ++i) visit(*sheets.at(i));
}

bool isGridFit(const partToBeNested& p) { return p.fitType == 3; }

bool anyMultiCorner(const nestParameters& p)
{
    return p.MultiCornerType1 == 1 || p.MultiCornerType2 == 1 || p.MultiCornerType3 == 1;
}

// Clears both sides: the guillotine test in orderReconcileOptions reads the store, while the
// caller gets params back.
void switchGuillotineOff(nestParameters& params)
{
    prmSetGuillotineCut(0);
    params.GuillotineCut = 0;
}

// Switches the common-edge option off through the store's common-tool rule (which keeps it while
// common punch is on).
void switchCommonEdgeOff() { prmSetCommonEdgeFlag(0); }

// One row of a conflict table. The flag is worked out when the table is built, so a table does not
// follow setters that run afterwards.
struct conflict {
    bool on;
    int message;
};

// The first conflicting option of the table, or 0.
template <std::size_t N> int firstConflict(const std::array<conflict, N>& table)
{
    // Row order decides the message: with CommonEdge and GuillotineCut both on, the collar table
    // answers with the common-cut message.
    for (const conflict& c : table)
        if (c.on) return c.message;
    return 0;
}

// The options that neither four collar widths nor filler nesting can go with, as the store holds
// them now.
std::array<conflict, 12> collarConflicts(const nestParameters& p, bool gridFit)
{
    return {{{p.PartDistType == 1, nestMsgCollarMaxD1D2},
             {p.FlatEndMethod != 0, nestMsgCollarFlatEnd},
             {p.CommonEdge != 0, nestMsgCollarCommonCut},
             {p.FlatEndActive == 1, nestMsgCollarMultiPass},
             {p.GuillotineCut != 0, nestMsgCollarGuillotine},
             {p.SinglePartGridParams != 0, nestMsgCollarSingleGrid},
             {p.CommonPunch != 0, nestMsgCollarCommonPunch},
             {anyMultiCorner(p), nestMsgCollarMultiCorner},
             {p.MasterPlate != 0, nestMsgCollarMasterPlate},
             {p.ExactDistance != 0, nestMsgCollarExact},
             {p.AccuNest != 0, nestMsgCollarAccurate},
             {gridFit, nestMsgCollarGridFit}}};
}

// Has no rows for single-part grids and grid fit, unlike the collar table, so neither of these
// makes filler nesting give way.
std::array<conflict, 10> fillerConflicts(const nestParameters& p)
{
    return {{{p.PartDistType == 1, nestMsgFillerMaxD1D2},
             {p.FlatEndMethod != 0, nestMsgFillerFlatEnd},
             {p.CommonEdge != 0, nestMsgFillerCommonCut},
             {p.FlatEndActive == 1, nestMsgFillerMultiPass},
             {p.GuillotineCut != 0, nestMsgFillerGuillotine},
             {p.CommonPunch != 0, nestMsgFillerCommonPunch},
             {anyMultiCorner(p), nestMsgFillerMultiCorner},
             {p.MasterPlate != 0, nestMsgFillerMasterPlate},
             {p.ExactDistance != 0, nestMsgFillerExact},
             {p.AccuNest != 0, nestMsgFillerAccurate}}};
}

void checkCollars(nestSheetList& sheets, const nestPartList& parts)
{
    bool fourWidths = false;
    forEachSheet(sheets, [&](sheetRecord& s) { fourWidths = fourWidths || s.collarKind == 1; });
    if (!fourWidths) return;
    const int message = firstConflict(collarConflicts(nestParams(), anyPart(parts, isGridFit)));
    if (message == 0) return;
    forEachSheet(sheets, [](sheetRecord& s) {
        if (s.collarKind != 1) return;
        // The largest width stands in for all four, so no side gets less than it asked for: 5, 10,
        // 5 and 8 become one collar of 10.
        s.collar = std::max({s.collarBottom, s.collarRight, s.collarTop, s.collarLeft});
        s.collarKind = 0;
    });
    warn(message);
}

void checkFiller()
{
    if (nestParams().FillerWithMainQty == 0) return;
    const int message = firstConflict(fillerConflicts(nestParams()));
    if (message == 0) return;
    prmSetFillerWithMainQty(0);
    warn(message);
}

// The comparison is exact: 0 and 270 do not pass, nor does an angle a rounding error away from 90.
bool keptUnderGuillotine(double angle) { return angle == 90.0 || angle == 180.0 || angle == 360.0; }

// Guillotine cuts take parts only in quarter turns and without grid fit or hole filling.
void restrictToGuillotine(nestParameters& params, nestPartList& parts)
{
    forEachPart(parts, [](partToBeNested& p) {
        if (p.fitType == 3) {
            p.fitType = 2;
            p.fillByColumns = false;
        }
    });
    switchCommonEdgeOff();
    forEachPart(parts, [](partToBeNested& p) {
        // A part with an angle list is judged by the list alone, and its stepAngle stays
        // unchecked. A list of 45 and 90 keeps 90; a list of just 45 would end up empty, which
        // reads as having no list, so 90 is put in.
        if (!p.angles.empty()) {
            std::erase_if(p.angles, [](double a) { return !keptUnderGuillotine(a); });
            if (p.angles.empty()) p.angles.push_back(90.0);
        } else if (!keptUnderGuillotine(p.stepAngle)) {
            p.stepAngle = 90.0;
        }
    });
    params.FitPartInPart = 0;
    params.PrefHoleFill = 0;
}

// Multiple corners go with plain placement only.
void checkMultiCorners(nestParameters& params, nestPartList& parts, nestSheetList& sheets)
{
    const nestParameters& p = nestParams();
    if (!anyMultiCorner(p)) return;
    // Fit types are read as the earlier steps left them: part-distance type 1 has by then turned
    // fit type 1 into 2, which does not block.
    const bool blocked = p.FlatEndMethod != 0 || p.CommonEdge != 0 || p.GuillotineCut != 0 ||
                         p.SinglePartGridParams != 0 || p.CommonPunch != 0 || p.ExactDistance != 0 ||
                         anyPart(parts, [](const partToBeNested& q) { return q.fitType == 1 || q.fitType == 3; });
    if (!blocked) return;
    nestParameters& store = nestParams();
    // The corner types are held in the store, in params and in the records, so each is cleared.
    // With the store at 0, the collar and filler checks that follow no longer find a multi-corner
    // conflict.
    store.MultiCornerType1 = store.MultiCornerType2 = store.MultiCornerType3 = 0;
    params.MultiCornerType1 = params.MultiCornerType2 = params.MultiCornerType3 = 0;
    forEachPart(parts, [](partToBeNested& q) {
        q.multiCornerType = 0;
        q.multiCornerFlag = 0;
    });
    forEachSheet(sheets, [](sheetRecord& s) { s.multipleCornerType = 0; });
}

bool isSpecialForUserSelection(const partToBeNested& p)
{
    const int m = p.type.mirrorOption;
    return m == 1 || m == 2 || m == 3 || p.fitType == 3 || p.clusterFlag == 1 || p.groupMode == 1 ||
           p.groupMode == -1 || p.groupMode == -2;
}

void dispatchFatal(int message)
{
    const std::array<nestArg, 0> none{};
    nestDispatchError(message, nestSeverity::fatal, nestOutput::shown, nestFormatMessage(message, none).c_str());
}

} // namespace

// The parameters come by value, so the tests keep to the values at the time of the call while the
// setters change the store. The part list may be null; then only hole filling is tested.
void checkPrefIsleFillConflicts(nestParameters parameters, nestPartList* parts, nestSheetList*)
{
    bool holeFill = false;
    bool gridFit = false;
    bool commonEdgeCleared = false;
    if (parameters.PrefHoleFill == 1) {
        holeFill = true;
        prmSetIfPrefIsleFill(0);
    }
    if (parts) {
        forEachPart(*parts, [&](partToBeNested& p) {
            if (p.commonEdge == 1) {
                p.commonEdge = 0;
                commonEdgeCleared = true;
            }
        });
    }
    // Kept outside the loop so that the store is changed once, however many parts carried the
    // flag.
    if (commonEdgeCleared) {
        switchCommonEdgeOff();
        prmSetExactDistance(0);
    }
    if (parts && anyPart(*parts, isGridFit)) {
        gridFit = true;
        prmSetIfPrefIsleFill(0);
    }
    if (holeFill) warn(nestMsgIsleFillHoleFill);
    else if (gridFit) warn(nestMsgIsleFillGridFit);
    else if (commonEdgeCleared) warn(nestMsgIsleFillCommonCut);
}

int orderReconcileOptions(nestParameters& params)
{
    nestEngine& engine = nestCurrentEngine();
    nestPartList* partList = nestPartListOf(engine);
    if (!partList) {
        dispatchFatal(nestMsgNoPartList);
        return 0;
    }
    nestPartList& parts = *partList;
    // Has to come before the hole-filling step, which clears these flags: a part that arrives with
    // common edge takes guillotine cutting off even if it then loses the flag. The change stays
    // when the sheet list turns out to be missing.
    if (anyPart(parts, [](const partToBeNested& p) { return p.commonEdge == 1; })) switchGuillotineOff(params);

    nestSheetList* sheetList = nestSheetListOf(engine);
    if (!sheetList) {
        dispatchFatal(nestMsgNoSheetList);
        return 0;
    }
    nestSheetList& sheets = *sheetList;
    // Stays true for an empty sheet list, hence the separate test for at least one sheet below.
    bool allRectangles = true;
    forEachSheet(sheets, [&](sheetRecord& s) { allRectangles = allRectangles && s.shape.kind == partShapeRectangle; });
    // Counts list entries, not copies: a single entry with a quantity of 50 qualifies. Setting
    // params.PrefHoleFill to 0 also skips the next block, so the part keeps its common-edge flag
    // there.
    if (parts.count() == 1 && sheets.count() >= 1 && allRectangles) {
        prmSetFitPartInPart(0, 0);
        params.FitPartInPart = 0;
        params.PrefHoleFill = 0;
    }

    if (params.PrefHoleFill == 1) {
        bool flagCleared = false;
        forEachPart(parts, [&](partToBeNested& p) {
            // Not the last word on exact distance: a grid-fit part with common punch asks for it
            // again in the loop further down.
            if (p.fitType == 3) prmSetExactDistance(0);
            if (p.commonEdge == 1) {
                p.commonEdge = 0;
                flagCleared = true;
            }
        });
        // The store's setting counts too, so the warning can appear with no part flagged. The
        // working copy goes to 0 directly, even where common punch keeps the option on in the
        // store.
        if (flagCleared || nestParams().CommonEdge != 0) {
            switchCommonEdgeOff();
            prmSetExactDistance(0);
            params.CommonEdge = 0;
            warn(nestMsgHoleFillCommonEdge);
        }
    }

    forEachPart(parts, [&](partToBeNested& p) {
        if (p.commonPunch == 1 && p.fitType == 3) prmSetExactDistance(1);
        if (p.clusterFlag == 1 || p.commonEdge == 1 || p.commonPunch == 1) switchGuillotineOff(params);
    });

    if (!allRectangles) prmSetNestPartsAlongSheetWidth(0);

    bool edgeCleared = false;
    // On a part with both flags common punch wins. The result is collected first, so one warning
    // covers however many parts were changed.
    forEachPart(parts, [&](partToBeNested& p) {
        if (p.commonEdge == 1 && p.commonPunch == 1) {
            p.commonEdge = 0;
            edgeCleared = true;
        }
    });
    if (edgeCleared) {
        switchCommonEdgeOff();
        warn(nestMsgCommonEdgeCommonPunch);
    }

    // Must precede the guillotine test: with guillotine cutting off, the parts keep their angles
    // and grid fit instead of going through restrictToGuillotine.
    if (params.PartDistType == 1) {
        forEachPart(parts, [](partToBeNested& p) {
            if (p.fitType == 1) p.fitType = 2;
        });
        switchGuillotineOff(params);
    }

    if (nestParams().GuillotineCut != 0) restrictToGuillotine(params, parts);

    if (params.PartDistType == 1) {
        forEachPart(parts, [](partToBeNested& p) {
            p.commonEdge = 0;
            if (p.clusterFlag == 1 && p.cluster) p.cluster->preferCommonEdge = 0;
        });
        switchCommonEdgeOff();
        // With minimum and maximum both 0, prepOrderParts passes a matrix cluster over and builds
        // no maps for it.
        forEachPart(parts, [](partToBeNested& p) {
            if (p.clusterFlag == 1 && p.cluster && p.cluster->kind == clusterKindMatrix)
                p.minQuantity = p.maxQuantity = 0;
        });
    }

    checkMultiCorners(params, parts, sheets);
    if (nestParams().AccuNest == 1) prmCheckAccurateNestOptions(nestParams(), &parts);
    if (nestParams().IfPrefIsleFill == 1) checkPrefIsleFillConflicts(nestParams(), &parts, &sheets);
    // checkMultiCorners does not test the part-distance type, so the sheets may still carry a
    // corner type at this point.
    if (params.PartDistType == 1) forEachSheet(sheets, [](sheetRecord& s) { s.multipleCornerType = 0; });
    // The collar and filler checks follow the other switches, so an option already turned off in
    // the store no longer costs a sheet its four widths or the order its filler nesting.
    checkCollars(sheets, parts);
    checkFiller();

    int userSelection = 0;
    nestParams().IfAllowUserPart.Get(&userSelection);
    if (userSelection != 0) {
        for (int i = 0; i < parts.count(); ++i) {
            const partToBeNested& p = *parts.at(i);
            if (!isSpecialForUserSelection(p)) continue;
            // A part with a parent is reported under the parent's name; an empty parent or
            // "noParent" leaves the part's own name.
            std::string_view parent = p.parentView();
            prmSetIfAllowUserPart(0);
            nestReportMessage(nestMsgUserPartSpecial, nestSeverity::warning, nestOutput::shown,
                              parent.empty() || parent == "noParent" ? p.nameView() : parent);
            // One special part is enough to switch the option off, so stopping here also limits
            // the order to one warning.
            break;
        }
    }
    return 1;
}

} // namespace zorafit
