/*
 * Two copies of a small cell map are paired beside each other and then stacked, and the offset,
 * side ratio and utilisation of the joint box are compared with hand-worked values. One fit object
 * is reused, so each group of expectations belongs to the call just before it.
 */
#include "engine/profiles/cellmap/cmapPairSteps.h"

#include <gtest/gtest.h>

#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::dense;
using cellMapTest::mapOf;

namespace {

class CmapPairSteps : public engineTest::fixture {};

dense full(int rows, int columns) { return dense(std::size_t(rows), std::vector<bool>(std::size_t(columns), true)); }

TEST_F(CmapPairSteps, SquaresSitEdgeToEdge)
{
    cellMapPtr square = mapOf(full(10, 10), 10);
    cmapPairFit fit;
    ASSERT_EQ(cmapPairSideBySide(*square, *square, 1.0, 200.0, 0.0, fit), 1);
    EXPECT_EQ(fit.offset, 10);
    EXPECT_DOUBLE_EQ(fit.ratio, 0.5);
    EXPECT_DOUBLE_EQ(fit.utilisation, 100.0);
    ASSERT_EQ(cmapPairStacked(*square, *square, 1.0, 200.0, 0.0, fit), 1);
    EXPECT_EQ(fit.offset, 10);
    // Stacked, the joint box is 10 wide and 20 high and the ratio is still 0.5: it is the shorter
    // side over the longer.
    EXPECT_DOUBLE_EQ(fit.ratio, 0.5);
}

TEST_F(CmapPairSteps, SteppedShapesInterlockAndTheCutOffRejectsAThinPair)
{
    // XX.
    // .XX
    cellMapPtr step = mapOf({{true, true, false}, {false, true, true}}, 3);
    cmapPairFit fit;
    ASSERT_EQ(cmapPairSideBySide(*step, *step, 2.0, 16.0, 0.0, fit), 1);
    EXPECT_EQ(fit.offset, 2); // beside, the second copy slides into the first one's free corner
    // The joint box is 2 rows by 5 columns of size 2.0, so 4 by 10: ratio 4 / 10, utilisation 16 /
    // 40 = 40 per cent.
    EXPECT_DOUBLE_EQ(fit.ratio, 0.4);
    EXPECT_DOUBLE_EQ(fit.utilisation, 16.0 / (2 * 2.0 * 5 * 2.0) * 100.0);
    ASSERT_EQ(cmapPairStacked(*step, *step, 2.0, 16.0, 0.0, fit), 1);
    EXPECT_EQ(fit.offset, 2); // stacked they cannot share a row
    // The same pair gave 1 with a cut-off of 0; its 40 per cent is below 50, so it now gives 0.
    EXPECT_EQ(cmapPairSideBySide(*step, *step, 2.0, 16.0, 50.0, fit), 0);
    EXPECT_LT(fit.utilisation, 50.0);
}

} // namespace
