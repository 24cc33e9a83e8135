/*
 * Tests the options that exclude accurate nesting in a fixed order. The first one found on
 * switches it off and is the only one reported; exact distance is set only when none is on.
 */
#include "engine/api/run/prmAccurateNestCheck.h"

#include "engine/base/nestError.h"

namespace zorafit {

namespace {

// A missing list counts as one without grid parts.
bool hasGridFitPart(const nestPartList* parts)
{
    for (int i = 0; parts && i < parts->count(); ++i)
        if (parts->at(i)->fitType == 3) return true;
    return false;
}

} // namespace

void prmCheckAccurateNestOptions(nestParameters p, const nestPartList* parts)
{
    // In the order they are named; the store keeps no multi-pass option, so its message never comes.
    struct blocker {
        bool on;
        int message;
    };
    // Every condition is worked out here, the scan of the parts included, before the first is
    // tested. The order of the entries decides which message the user sees when several options
    // are on.
    const blocker blockers[] = {
        {p.PartDistType == 1, nestMsgAccurateMaxD1D2},
        {p.FlatEndMethod == 1, nestMsgAccurateFlatEnd},
        {p.CommonEdge == 1, nestMsgAccurateCommonCut},
        {p.GuillotineCut == 1, nestMsgAccurateGuillotine},
        {p.SinglePartGridParams == 1, nestMsgAccurateSingleGrid},
        {p.CommonPunch == 1, nestMsgAccurateCommonPunch},
        {p.MultiCornerType1 == 1 || p.MultiCornerType2 == 1 || p.MultiCornerType3 == 1, nestMsgAccurateMultiCorner},
        {hasGridFitPart(parts), nestMsgAccurateGridFit},
    };
    for (const blocker& b : blockers) {
        if (b.on) {
            prmSetAccurateNest(0);
            nestReportMessage(b.message, nestSeverity::warning, nestOutput::shown);
            return;
        }
    }
    prmSetExactDistance(1);
}

} // namespace zorafit
