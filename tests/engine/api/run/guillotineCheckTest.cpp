/*
 * Checks how candidate parts are judged against the guillotine cuts already on a sheet. Each case
 * starts from a bordered sheet holding one part. A candidate scoring 1 adds cuts to the list,
 * while one scoring 0 or -1 leaves the count alone. The evaluation of a refused candidate then
 * goes to the shift function, which turns it into rows and columns to move on.
 */
#include "engine/api/run/guillotineCheck.h"

#include <gtest/gtest.h>

using namespace zorafit;

namespace {

// A sheet of 100 by 50 without kerf, with the part (0, 0, 30, 20) already accepted: cuts at y 20
// from x 0 to 30 and at x 30 from y 0 to 20.
struct sheetWithOnePart {
    guillotineCutList list;
    guillotineSetup setup;
    sheetWithOnePart()
    {
        guillotineCutListInit(list);
        guillotineSetBorder(list, 0, 0, 100, 50, 0.0);
        setup.minimumGap = 1.0;
        setup.smallGap = 5.0;
        setup.ratio = 0.05;
        guillotineEvaluation first;
        guillotineEvaluate(list, setup, 0, 0, 30, 20, first);
    }
};

TEST(guillotineEvaluate, TheFirstPartInTheCornerAddsItsTwoNewSides)
{
    sheetWithOnePart sheet;
    // Four border lines come first, so the part's own two sides are the entries 4 and 5.
    ASSERT_EQ(guillotineCutCount(sheet.list), 6);
    const guillotineCutLine& top = *guillotineCutAt(sheet.list, 4);
    const guillotineCutLine& right = *guillotineCutAt(sheet.list, 5);
    EXPECT_EQ(top.orientation, guillotineAlongX);
    EXPECT_EQ(top.y0, 20.0);
    // The top side runs from cut to cut: the whole sheet width.
    EXPECT_EQ(top.x0, 0.0);
    EXPECT_EQ(top.x1, 100.0);
    EXPECT_EQ(right.orientation, guillotineAlongY);
    EXPECT_EQ(right.x0, 30.0);
    EXPECT_EQ(right.state, guillotineSideAccepted);
}

TEST(guillotineEvaluate, CandidatesAndTheirShifts)
{
    struct row {
        const char* what;
        double x, y, w, h;
        int result;
        int rows;
        int columns;
    };
    const row rows[] = {
        {"beside the first part, on its cut", 30, 0, 20, 20, 1, 0, 0},
        {"a side crossing the first part's cut", 10, 10, 5, 30, -1, 1, 0},
        {"too close beside the cut: columns to the gap", 30.45, 0, 10, 10, 0, 0, 6},
        {"a thin strip against a wide gap: one row on", 0, 20, 30, 2, 0, 1, 0},
    };
    for (const row& r : rows) {
        // Each row needs its own sheet, because an accepted candidate adds cuts that would change
        // the next result.
        sheetWithOnePart sheet;
        const int before = guillotineCutCount(sheet.list);
        guillotineEvaluation e;
        EXPECT_EQ(guillotineEvaluate(sheet.list, sheet.setup, r.x, r.y, r.w, r.h, e), r.result) << r.what;
        if (r.result != 1) {
            EXPECT_EQ(guillotineCutCount(sheet.list), before) << r.what;
            int shiftRows = -1;
            int shiftColumns = -1;
            // At x 30.45 the part lies 0.45 past the cut at 30. The gap of 1.0 needs 0.55 more,
            // which in steps of 0.1 rounds up to 6 columns.
            guillotineShift(e, sheet.setup, 0.1, shiftRows, shiftColumns);
            EXPECT_EQ(shiftRows, r.rows) << r.what;
            EXPECT_EQ(shiftColumns, r.columns) << r.what;
        } else {
            EXPECT_GT(guillotineCutCount(sheet.list), before) << r.what;
        }
    }
}

} // namespace
