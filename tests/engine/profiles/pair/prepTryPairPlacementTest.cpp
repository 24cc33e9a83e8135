#include "engine/profiles/pair/prepTryPairPlacement.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/profiles/pair/scriptedCuts.h"

using namespace zorafit;
using pairTest::scriptedCuts;

namespace {

class TryPairPlacement : public ::testing::Test {
protected:
    TryPairPlacement()
    {
        part.cluster = std::make_unique<partClusterInfo>();
        clusterElement& element = *part.cluster->members.at(0);
        element.positions.assign(2, clusterElementPosn{});
        for (clusterElementPosn& at : element.positions) at.marginX = at.marginY = 0.5;
        offset.append(cellMapTest::rectangleProfile(0, 0, 4, 4));
        run.exactDistance = 1;
    }
    // The pair of one order: the second copy at (x, y), filling its box to the utilisation.
    static prepPairCutPass order(double x, double y, double utilisation)
    {
        prepPairCutPass pass;
        pass.x[1] = x;
        pass.y[1] = y;
        pass.utilisation = utilisation;
        return pass;
    }

    partToBeNested part;
    nestDrawing offset{10, 100};
    cmapPrepParams run;
};

TEST_F(TryPairPlacement, TheSecondCopyClosesUpOnItsCutAlongTheArrangement)
{
    for (int arrangement : {1, 2}) {
        scriptedCuts finder({{true, 0.3, 4.0}});
        prepPairCutPass pair = order(5.0, 5.0, 50.0), saved;
        int placed = 0;
        double best = 0.0;
        ASSERT_EQ(
            prepTryPairPlacement(part, run, offset, pair, placed, 0.0, 180.0, 0, saved, best, arrangement, finder), 1);
        EXPECT_EQ(placed, 1);
        EXPECT_DOUBLE_EQ(pair.x[0], 0.5); // raised by the margins
        EXPECT_DOUBLE_EQ(pair.x[1], arrangement == 1 ? 5.2 : 5.5);
        EXPECT_DOUBLE_EQ(pair.y[1], arrangement == 2 ? 5.2 : 5.5);
        EXPECT_DOUBLE_EQ(best, 4.0);
        EXPECT_DOUBLE_EQ(saved.x[1], pair.x[1]);
    }
    // Without exact distance or common punch no cut is looked for.
    run.exactDistance = 0;
    scriptedCuts finder({{true, 0.3, 4.0}});
    prepPairCutPass pair = order(5.0, 5.0, 50.0), saved;
    int placed = 0;
    double best = 0.0;
    prepTryPairPlacement(part, run, offset, pair, placed, 0.0, 180.0, 0, saved, best, 1, finder);
    EXPECT_EQ(finder.calls, 0u);
    EXPECT_EQ(placed, 1);
    EXPECT_DOUBLE_EQ(pair.x[1], 5.5);
}

// The second order stays with a longer cut, or an equal one that fills its box better; a
// shorter cut, none, or an equal one filling no better puts the first order's pair back.
TEST_F(TryPairPlacement, TheOrderWithTheLongerCutStays)
{
    struct row {
        double length, utilisation;
        bool secondStays;
        double best;
    };
    const row rows[] = {
        {5.0, 40.0, true, 5.0},  {3.0, 60.0, true, 3.0}, {3.0, 50.0, false, 3.0}, {3.0, 40.0, false, 3.0},
        {2.0, 90.0, false, 3.0}, {0.0, 90.0, false, 3.0}}; // no cut at all: the first order's cut is kept
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "length " << r.length << ", utilisation " << r.utilisation);
        scriptedCuts finder({{true, 0.0, 3.0}, {r.length > 0.0, 0.0, r.length}});
        prepPairCutPass first = order(6.0, 0.0, 50.0), saved;
        int placed = 0;
        double best = 0.0;
        prepTryPairPlacement(part, run, offset, first, placed, 0.0, 180.0, 0, saved, best, 1, finder);
        prepPairCutPass second = order(0.0, 6.0, r.utilisation);
        prepTryPairPlacement(part, run, offset, second, placed, 0.0, 180.0, 1, saved, best, 2, finder);
        EXPECT_DOUBLE_EQ(second.y[1], r.secondStays ? 6.5 : 0.5);
        EXPECT_DOUBLE_EQ(second.x[1], r.secondStays ? 0.5 : 6.5);
        EXPECT_DOUBLE_EQ(second.utilisation, r.secondStays ? r.utilisation : 50.0);
        EXPECT_DOUBLE_EQ(second.cut.length, r.secondStays ? r.length : 3.0);
        EXPECT_DOUBLE_EQ(best, r.best);
    }
}

// With no cut in either order the first order's pair comes back unless the second fills its
// box better by 1e-6; a kind-3 cluster lets the ratio decide when the utilisations agree.
TEST_F(TryPairPlacement, WithoutACutTheBetterFilledOrderStays)
{
    struct row {
        int kind;
        double utilisation0, ratio0, utilisation1, ratio1;
        bool secondStays;
    };
    const row rows[] = {
        {1, 60.0, 0.5, 50.0, 0.5, false}, // the first order fills its box better
        {1, 50.0, 0.5, 60.0, 0.5, true},  {1, 50.0, 0.5, 50.0 + 5e-7, 0.5, false},
        {1, 50.0, 0.5, 50.0, 0.9, false}, // only kind 3 looks at the ratio
        {2, 60.0, 0.5, 50.0, 0.9, false}, {3, 50.0, 0.5, 50.0 + 5e-7, 0.9, true},
        {3, 50.0, 0.9, 50.0, 0.5, false}, {3, 50.0, 0.5, 50.0, 0.5 + 5e-7, false},
        {3, 60.0, 0.5, 50.0, 0.9, false}, // utilisations apart: they decide
        {3, 50.0, 0.9, 60.0, 0.5, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << ", " << r.utilisation0 << " / " << r.ratio0
                                        << " against " << r.utilisation1 << " / " << r.ratio1);
        part.cluster->kind = r.kind;
        scriptedCuts finder({});
        prepPairCutPass first = order(6.0, 0.0, r.utilisation0), saved;
        first.ratio = r.ratio0;
        int placed = 0;
        double best = 0.0;
        prepTryPairPlacement(part, run, offset, first, placed, 0.0, 180.0, 0, saved, best, 1, finder);
        prepPairCutPass second = order(0.0, 6.0, r.utilisation1);
        second.ratio = r.ratio1;
        prepTryPairPlacement(part, run, offset, second, placed, 0.0, 180.0, 1, saved, best, 2, finder);
        EXPECT_EQ(finder.calls, 2u);
        EXPECT_DOUBLE_EQ(second.x[1], r.secondStays ? 0.5 : 6.5);
        EXPECT_DOUBLE_EQ(second.y[1], r.secondStays ? 6.5 : 0.5);
        EXPECT_DOUBLE_EQ(second.utilisation, r.secondStays ? r.utilisation1 : r.utilisation0);
        EXPECT_DOUBLE_EQ(second.ratio, r.secondStays ? r.ratio1 : r.ratio0);
        EXPECT_DOUBLE_EQ(best, 0.0);
    }
}

} // namespace
