// The final sheet nested with and without the corner search: which layout stays.

#include "engine/placement/place/placeCornerTrial.h"

#include "tests/engine/placement/place/placeTestSupport.h"

using namespace zorafit;

namespace {

// A result of one part type with the given number of copies, area and extent.
placeSheetResult resultOf(const char* name, int copies, double area, int rows, int columns)
{
    placeSheetResult result;
    result.sheetName = "S";
    partRunRecord record;
    nestSetText(record.type.name, name);
    // The copies get default positions, as the expected outcomes depend on area and extent, not on
    // where copies lie. The total is kept equal to the number of positions.
    for (int i = 0; i < copies; ++i) record.positionList().append(partPosnOnSheet{});
    record.copyTotal = copies;
    result.parts.push_back(record);
    result.nestedArea = area;
    result.rowExtent = rows;
    result.columnExtent = columns;
    return result;
}

// The name is the key by which the trial finds a part again, and the quantity still to nest is the
// counter it saves and puts back.
partToBeNested partNamed(const char* name, int stillToNest)
{
    partToBeNested part;
    nestSetText(part.type.name, name);
    part.stillToNest = stillToNest;
    return part;
}

class MultiCornerTrial : public placeTest::fixture {
protected:
    // The corner trial applies only to a sheet with a corner type; a later test sets it to 0 and
    // gets the layout reported at once.
    MultiCornerTrial() { sheet.multipleCornerType = 1; }

    // The corner pass of the last sheet: stored, not reported, nest again.
    void cornerPass(const placeSheetResult& layout, int stillToNest)
    {
        // The order matters: the start quantities are saved by beginSheet before the pass lowers
        // them, and the layout is compared before they are restored. Switching the corner search
        // off and marking the plain pass then prepares the next compareSheet call to choose
        // between the two layouts.
        params.multiCorner[0] = 1;
        trial.beginSheet(sheet, runParts, 1, 0);
        placeSheetResult corner = layout;
        runParts[0].stillToNest = stillToNest;
        int state = cornerPassNext, report = 1;
        trial.compareSheet(params, sheet, corner, runParts, lastSheet, state, report);
        EXPECT_EQ(state, cornerPassAgain);
        EXPECT_EQ(report, 0);
        trial.restoreStartCounters(runParts);
        // Callers must therefore enter with a quantity of 10.
        EXPECT_EQ(runParts[0].stillToNest, 10); // the start quantities again
        params.multiCorner[0] = 0;
        trial.setPlainPass(1);
    }

    multiCornerTrial trial;
    std::vector<partToBeNested> runParts{partNamed("a", 10)};
    cornerSheetFacts lastSheet{0, 0, 1, 0, 1}; // this copy is the last the sheet has
};

// Area decides first and density, area over rows times columns, only when the areas agree within
// 1e-6. So 51 on 12 x 10 wins although its density is 0.425, and 49 on 5 x 10 loses in spite of
// 0.98. With 50.0000005 on 9 x 10 the areas count as equal and about 0.556 beats 0.5.
TEST_F(MultiCornerTrial, ThePlainPassWinsOnlyWithMoreAreaOrAClearlyDenserLayout)
{
    struct testCase {
        const char* what;
        double plainArea;
        int plainRows;
        bool plainWins;
    };
    // The corner pass: area 50 on 10 x 10 cells (density 0.5).
    const testCase cases[] = {
        {"equal area and density: the corner layout stays", 50.0, 10, false},
        {"more area wins", 51.0, 12, true},
        {"less area loses", 49.0, 5, false},
        {"equal area within 1e-6 but denser wins", 50.0 + 5e-7, 9, true},
        {"equal area, denser by no more than 1e-6, loses", 50.0, 10, false},
    };
    for (const testCase& c : cases) {
        multiCornerTrial fresh;
        // A new trial drops the layout and counters held from the previous case, and the quantity
        // goes back to the 10 that cornerPass expects.
        trial = std::move(fresh);
        runParts = {partNamed("a", 10)};
        cornerPass(resultOf("corner", 5, 50.0, 10, 10), 5);
        // The two passes leave different quantities, 5 and 3, so the counter at the end shows
        // whose result was kept.
        runParts[0].stillToNest = 3; // what the plain pass left
        placeSheetResult plain = resultOf("plain", 7, c.plainArea, c.plainRows, 10);
        int state = cornerPassNext, report = 0;
        // When the corner layout wins, this call replaces the plain result with the stored one and
        // puts its counter back to 5. A plain win leaves the result and the 3 as they are.
        trial.compareSheet(params, sheet, plain, runParts, lastSheet, state, report);
        EXPECT_EQ(report, 1) << c.what;
        ASSERT_EQ(plain.parts.size(), 1u) << c.what;
        EXPECT_EQ(std::string(plain.parts[0].type.name.data()), c.plainWins ? "plain" : "corner") << c.what;
        EXPECT_EQ(state, c.plainWins ? cornerPassNext : cornerPassNothing) << c.what;
        EXPECT_EQ(runParts[0].stillToNest, c.plainWins ? 3 : 5) << c.what;
        EXPECT_EQ(trial.isPlainPass(), 1);
    }
}

// A second pass is asked for, and the report held back, only where the sheet's last copy is being
// nested. Otherwise the corner layout is final after one pass.
TEST_F(MultiCornerTrial, SheetsThatAreNotTheLastKeepTheirCornerLayout)
{
    struct testCase {
        const char* what;
        int cornerType;
        int masterPlate;
        cornerSheetFacts facts;
        int expectedState;
        int expectedReport;
    };
    const testCase cases[] = {
        {"more copies of the sheet left", 1, 0, {0, 0, 3, 0, 5}, cornerPassNext, 1},
        {"the last copy of the last entry", 1, 0, {0, 0, 1, 0, 1}, cornerPassAgain, 0},
        {"copies capped by the sheet's quantity", 1, 0, {0, 0, 4, 2, 3}, cornerPassAgain, 0},
        {"the run stopped nesting", 1, 0, {0, 1, 1, 0, 1}, cornerPassNext, 1},
        {"no corner type", 0, 0, {0, 0, 1, 0, 1}, cornerPassNext, 1},
        {"master plate", 1, 1, {1, 0, 1, 0, 1}, cornerPassNext, 1},
    };
    for (const testCase& c : cases) {
        multiCornerTrial fresh;
        sheet.multipleCornerType = c.cornerType;
        params.multiCorner[0] = 1;
        fresh.beginSheet(sheet, runParts, 1, 0);
        placeSheetResult layout = resultOf("corner", 5, 50.0, 10, 10);
        // Both start at the values expected when no second pass follows, so just the cases asking
        // for one must change them.
        int state = cornerPassNext, report = 1;
        fresh.compareSheet(params, sheet, layout, runParts, c.facts, state, report);
        EXPECT_EQ(state, c.expectedState) << c.what;
        EXPECT_EQ(report, c.expectedReport) << c.what;
        EXPECT_EQ(layout.parts.size(), 1u) << c.what;
    }
}

// The lists differ in order and length: matching by place would give "b" the 4 of "a", and "a" the
// 9 of "gone". The saved quantity of "gone" is passed over.
TEST_F(MultiCornerTrial, StartCountersSkipPartsNoLongerInTheList)
{
    std::vector<partToBeNested> start{partNamed("a", 4), partNamed("gone", 9), partNamed("b", 6)};
    trial.saveStartParts(start);
    std::vector<partToBeNested> now{partNamed("b", 1), partNamed("a", 2)};
    trial.restoreStartCounters(now);
    EXPECT_EQ(now[0].stillToNest, 6); // found by name, not by place
    EXPECT_EQ(now[1].stillToNest, 4);
}

} // namespace
