// The choice of the best nesting direction from the two trials' measures, and the measures of a
// trial's layout.

#include "engine/api/run/runBestDirection.h"

#include <gtest/gtest.h>

namespace {

using namespace zorafit;

TEST(DirTrialChoose, HigherUtilisationWinsThenDensityThenTheSheetsOwn)
{
    struct row {
        dirTrialMeasure one, two;
        int keep, chosen;
    };
    const row rows[] = {
        {{60.0, 80.0}, {70.0, 10.0}, 1, 2}, // utilisation decides
        {{70.0, 10.0}, {60.0, 80.0}, 2, 1},
        {{60.0, 70.0}, {60.0 + 5e-7, 80.0}, 1, 2}, // utilisations tie: density decides
        {{60.0, 90.0}, {60.0, 80.0}, 2, 1},
        {{60.0, 80.0}, {60.0, 80.0 + 5e-7}, 2, 2}, // both tie: the sheet keeps its direction
        {{60.0, 80.0}, {60.0, 80.0}, 1, 1},
        {{0.0, 0.0}, {0.0, 0.0}, 2, 2}, // neither trial placed a part
    };
    for (const row& r : rows)
        EXPECT_EQ(dirTrialChoose(r.one, r.two, r.keep), r.chosen)
            << r.one.utilisation << " " << r.two.utilisation << " " << r.one.density << " " << r.two.density;
}

// The whole order has no direction of its own to keep: density ties go to direction 1.
TEST(DirTrialChooseOrder, HigherUtilisationWinsThenLastLayoutDensityThenDirectionOne)
{
    struct row {
        dirTrialMeasure one, two;
        int chosen;
    };
    const row rows[] = {
        {{60.0, 80.0}, {70.0, 10.0}, 2},
        {{70.0, 10.0}, {60.0, 80.0}, 1},
        {{60.0, 70.0}, {60.0 + 5e-7, 80.0}, 2}, // utilisations tie: density decides
        {{60.0, 90.0}, {60.0, 80.0}, 1},
        {{60.0, 80.0}, {60.0, 80.0 + 5e-7}, 2}, // a density a hair higher still wins
        {{60.0, 80.0}, {60.0, 80.0}, 1},
        {{0.0, 0.0}, {0.0, 0.0}, 1}, // neither direction recorded a layout
        {{0.0, 0.0}, {1.0, 5.0}, 2},
    };
    for (const row& r : rows)
        EXPECT_EQ(dirTrialChooseOrder(r.one, r.two), r.chosen)
            << r.one.utilisation << " " << r.two.utilisation << " " << r.one.density << " " << r.two.density;
}

TEST(DirTrialMeasureOf, EmptyLayoutOrEmptyBoxCountsZero)
{
    sheetRecord sheet;
    sheet.area = 200.0;
    nestSheetResult empty;
    EXPECT_EQ(dirTrialMeasureOf(empty, sheet, 0.5).utilisation, 0.0);
    EXPECT_EQ(dirTrialMeasureOf(empty, sheet, 0.5).density, 0.0);

    nestSheetResult held;
    held.layout.parts.emplace_back();
    held.layout.nestedArea = 50.0;
    held.layout.rowExtent = 20;    // 10 long
    held.layout.columnExtent = 10; // 5 wide
    const dirTrialMeasure m = dirTrialMeasureOf(held, sheet, 0.5);
    EXPECT_DOUBLE_EQ(m.utilisation, 25.0);
    EXPECT_DOUBLE_EQ(m.density, 100.0);
    sheet.area = 0.0;
    held.layout.rowExtent = 0;
    EXPECT_EQ(dirTrialMeasureOf(held, sheet, 0.5).utilisation, 0.0);
    EXPECT_EQ(dirTrialMeasureOf(held, sheet, 0.5).density, 0.0);
}

} // namespace
