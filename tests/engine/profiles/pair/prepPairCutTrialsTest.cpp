/*
 * Runs prepPairCutTrials on hand-set fits and scripted cut lengths, so the choice between stacked
 * and side by side depends on the table alone. Each row fills the fits of one order, hands the
 * finder two answers, and then checks the arrangement kept together with the utilisation, ratio
 * and shift reported for it. The answers are consumed in call order, so the stacked one has to be
 * listed first.
 */
#include "engine/profiles/pair/prepPairCutTrials.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/profiles/pair/scriptedCuts.h"

using namespace zorafit;

namespace {

// Of a kind-3 pair's stacked and side-by-side trials the longer cut stays, then the better fill,
// then the squarer box, with 1e-6 in each; a full tie stays stacked. Both copies are turned
// alike here, so each arrangement has one order and the finder answers stacked, then beside.
TEST(PairCutTrials, TheLongerCutThenTheFillThenTheSquarerBoxStays)
{
    struct row {
        const char* what;
        double stackedCut, stackedUtilisation, stackedRatio;
        double besideCut, besideUtilisation, besideRatio;
        int arrangement; // 2 stacked, 1 side by side
    };
    // Differences of 5e-7 sit below the tolerance. In the second row the stacked cut is longer by
    // that much, yet the choice passes on to the fill, where 60 beats 50 and side by side wins.
    const row rows[] = {
        {"the longer cut", 2.0, 80.0, 0.9, 3.0, 50.0, 0.5, 1},
        {"cuts within the tolerance, the better fill", 3.0 + 5e-7, 50.0, 0.9, 3.0, 60.0, 0.5, 1},
        {"no cuts, the better fill", 0.0, 60.0, 0.5, 0.0, 50.0, 0.9, 2},
        {"equal fill, the squarer box", 0.0, 50.0, 0.5, 0.0, 50.0, 0.8, 1},
        {"fill within the tolerance, the squarer box", 3.0, 50.0 + 5e-7, 0.5, 3.0, 50.0, 0.8, 1},
        {"equal fill, the stacked box squarer", 0.0, 50.0, 0.8, 0.0, 50.0, 0.5, 2},
        {"ratios within the tolerance", 0.0, 50.0, 0.5, 0.0, 50.0, 0.5 + 5e-7, 2},
        {"a full tie", 3.0, 50.0, 0.5, 3.0, 50.0, 0.5, 2},
    };
    cellMapPtr map = cellMapTest::mapOf({{true}}, 1);
    nestDrawing offset{10, 100};
    offset.append(cellMapTest::rectangleProfile(0, 0, 4, 4));
    cmapPrepParams run;
    run.exactDistance = 1;
    clusterElementPosn base[2];
    base[1].angle = 180.0;
    prepPairSearchValues values;
    values.sameOrientation = true;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        partToBeNested part;
        part.cluster = std::make_unique<partClusterInfo>();
        part.cluster->kind = 3;
        part.cluster->members.at(0)->positions.assign(2, clusterElementPosn{});
        prepPairOrders orders;
        // Only order 0 is filled, since copies of one orientation have no second order to try.
        orders.tried[0] = true;
        orders.stackedFound[0] = orders.besideFound[0] = true;
        // The offsets 4 and 5 differ so that the final shift shows which fit was used.
        orders.stacked[0] = cmapPairFit{r.stackedUtilisation, 4, r.stackedRatio};
        orders.beside[0] = cmapPairFit{r.besideUtilisation, 5, r.besideRatio};
        // A length of 0 in the table scripts a cut that was not found.
        pairTest::scriptedCuts finder({{r.stackedCut > 0.0, 0.0, r.stackedCut}, {r.besideCut > 0.0, 0.0, r.besideCut}});
        prepPairCutPass trial;
        int arrangement = 0;
        ASSERT_TRUE(
            prepPairCutTrials(3, part, run, offset, *map, *map, values, orders, base, finder, trial, arrangement));
        // Both arrangements are tried even when the first finds no cut.
        EXPECT_EQ(finder.calls, 2u);
        EXPECT_EQ(arrangement, r.arrangement);
        const bool stacked = r.arrangement == 2;
        // Side by side is tried last, so a stacked winner must still be reported with its own
        // values.
        EXPECT_DOUBLE_EQ(trial.utilisation, stacked ? r.stackedUtilisation : r.besideUtilisation);
        EXPECT_DOUBLE_EQ(trial.ratio, stacked ? r.stackedRatio : r.besideRatio);
        EXPECT_DOUBLE_EQ(trial.x[1], stacked ? 0.0 : 5.0);
        EXPECT_DOUBLE_EQ(trial.y[1], stacked ? 4.0 : 0.0);
    }
}

} // namespace
