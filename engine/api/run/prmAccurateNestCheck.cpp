#include "engine/api/run/prmAccurateNestCheck.h"

#include "engine/base/nestError.h"

namespace zorafit {

namespace {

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
    const blocker blockers[] = {
        {p.PartDistType == 1, 8019},
        {p.FlatEndMethod == 1, 8018},
        {p.CommonEdge == 1, 8020},
        {p.GuillotineCut == 1, 8009},
        {p.SinglePartGridParams == 1, 8010},
        {p.CommonPunch == 1, 8011},
        {p.MultiCornerType1 == 1 || p.MultiCornerType2 == 1 || p.MultiCornerType3 == 1, 8012},
        {hasGridFitPart(parts), 8016},
    };
    for (const blocker& b : blockers) {
        if (b.on) {
            prmSetAccurateNest(0);
            nestReportMessage(b.message, 2, 3);
            return;
        }
    }
    prmSetExactDistance(1);
}

} // namespace zorafit
