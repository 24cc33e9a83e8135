/*
 * Checks the steps of a run that can be replaced through hook slots: turning a part before its
 * maps are made, converting a stored angle, and refining a found position. The public set calls
 * choose the routines, and a later call can put the defaults back into slots filled by an earlier
 * one. One helper installs a setting, another runs all three steps and collects what each did. The
 * remaining tests cover the choice of rotation measure, the part sort, the entry for placing a
 * sheet, and the passing on of the few-rows-above values.
 */
#include "engine/api/run/runHookSteps.h"

#include <map>

#include "engine/api/zorafit.h"
#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/geometry/primitives/geomExtents.h"
#include "engine/geometry/primitives/profileTransform.h"
#include "engine/profiles/prep/partMeasures.h"
#include "engine/profiles/prep/partPreRotation.h"
#include "engine/api/run/runNestSheet.h"
#include "engine/api/run/runPlaceSheetEntry.h"
#include "tests/engine/support/entityBuilders.h"
#include "tests/engine/support/openEngineFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

// A 100 x 50 rectangle turned by 30 degrees.
std::unique_ptr<nestDrawing> turnedRectangle()
{
    // The rectangle is first drawn upright and then rotated into a second drawing, so 30 degrees
    // is the exact angle a correct pre-rotation has to find.
    auto upright = dwgNewDrawing();
    upright->append(profile(profileBoundary, entities({line(0, 0, 100, 0), line(100, 0, 100, 50), line(100, 50, 0, 50),
                                                       line(0, 50, 0, 0)})));
    auto drawing = dwgNewDrawing();
    profileListRotate(*upright, Dpoint2{0, 0}, 30.0, *drawing);
    return drawing;
}

// The width tells the two positions apart: upright it is 100, turned by 30 degrees it is 100 cos
// 30 + 50 sin 30, about 111.6.
double boxWidth(const nestDrawing& drawing)
{
    geomBox box;
    dwgDrawingExtents(drawing, box);
    return box.xmax - box.xmin;
}

// Rows 11 and up fit from the first column; the rest nowhere.
class firstColumnAbove : public fewRowsAboveProbe {
public:
    // The column is written only on success, so a refused row leaves the caller's value alone.
    bool fitsAt(int row, int* column) override
    {
        if (row < 11) return false;
        *column = 1;
        return true;
    }
};

class RunHookSteps : public openFixture {
protected:
    // Set calls are made between the start and end calls, and all three must return 1. The call is
    // passed in as a function so that it runs inside that bracket.
    void install(const std::function<int()>& call)
    {
        ASSERT_EQ(NStartSetParams(), 1);
        ASSERT_EQ(call(), 1);
        ASSERT_EQ(NEndSetParam(), 1);
    }

    // What each of the three steps does with the current table.
    struct effects {
        double preRotation;
        double drawingWidth;
        double storedAngle;
        int refinedRow;
    };
    effects run()
    {
        auto drawing = turnedRectangle();
        partToBeNested part;
        // -1 marks an angle nobody has written, which shows whether the step touched the part
        // record.
        part.preRotationAngle = -1.0;
        EXPECT_EQ(runHookBeforePartMaps(*drawing, part), 1);
        fewRowsAboveInput in;
        in.found = 1;
        in.rows = 4;
        in.fraction = 0.9;
        in.rowLimit = 100;
        firstColumnAbove probe;
        // The search starts at row 10, just below the first row the probe accepts. A working
        // refinement therefore ends at 11, and the default stays at 10.
        int row = 10, column = 20;
        runHookRefinePosition(in, probe, row, column);
        return {part.preRotationAngle, boxWidth(*drawing), runHookStoredAngle(90.0, part.preRotationAngle), row};
    }
};

TEST_F(RunHookSteps, EachStepRunsTheRoutineItsSlotHolds)
{
    const double turnedWidth = boxWidth(*turnedRectangle());

    effects defaults = run();
    EXPECT_EQ(defaults.preRotation, -1.0) << "the default leaves the part record";
    EXPECT_NEAR(defaults.drawingWidth, turnedWidth, 1e-9);
    EXPECT_EQ(defaults.storedAngle, 90.0);
    EXPECT_EQ(defaults.refinedRow, 10);

    // Mode 0 turns the rectangle upright: the width falls to 100 and the angle of 30 is noted in
    // the part. A stored angle of 90 then becomes 90 - 30 = 60.
    install([] { return NSetPreRotation(0); });
    effects turned = run();
    EXPECT_NEAR(turned.preRotation, 30.0, 1e-9);
    EXPECT_NEAR(turned.drawingWidth, 100.0, 1e-6);
    EXPECT_NEAR(turned.storedAngle, 60.0, 1e-9);
    EXPECT_EQ(turned.refinedRow, 10);

    // The few-rows-above call puts the default back into the pre-rotation slots.
    install([] { return NSetFewRowsAbove(4, 0.9); });
    effects refined = run();
    EXPECT_EQ(refined.preRotation, -1.0);
    EXPECT_NEAR(refined.drawingWidth, turnedWidth, 1e-9);
    EXPECT_EQ(refined.storedAngle, 90.0);
    EXPECT_EQ(refined.refinedRow, 11);

    // And a later pre-rotation call removes the few-rows-above search again.
    install([] { return NSetPreRotation(2); });
    EXPECT_EQ(run().refinedRow, 10);
}

TEST_F(RunHookSteps, PreRotationModesPickTheirMeasure)
{
    // Built anew for each use, because the step may turn the drawing it is given. The longest edge
    // runs from (4, 7) to (-7, 2), about 12.1 long, and is not the one lying on the x axis.
    auto shape = [] {
        auto drawing = dwgNewDrawing();
        drawing->append(profile(profileBoundary,
                                entities({line(0, 0, 7, 0), line(7, 0, 4, 7), line(4, 7, -7, 2), line(-7, 2, 0, 0)})));
        return drawing;
    };
    const double rectangle = partMinRectangleAngle(*shape(), nullptr, nullptr);
    const double resting = partRestingEdgeAngle(*shape());
    const double longest = partLongestEdgeAngle(*shape());
    // The three angles must differ, otherwise a mode that picked the wrong measure would still
    // pass.
    ASSERT_NE(rectangle, resting);
    ASSERT_NE(rectangle, longest);
    ASSERT_NE(resting, longest);
    struct modeCase {
        unsigned short mode;
        double angle;
    };
    // Mode 7 is not one of the modes 0 to 2 and gives the same result as mode 1, the longest edge.
    for (modeCase c : {modeCase{0, rectangle}, modeCase{2, resting}, modeCase{1, longest}, modeCase{7, longest}}) {
        install([&] { return NSetPreRotation(c.mode); });
        auto drawing = shape();
        partToBeNested part;
        ASSERT_EQ(runHookBeforePartMaps(*drawing, part), 1);
        EXPECT_EQ(part.preRotationAngle, c.angle) << c.mode;
    }
}

TEST_F(RunHookSteps, PartSortMovesTheWinnerOfEachStepToTheEnd)
{
    nestPartList list(10);
    for (int priority : {3, 1, 4, 1, 5}) {
        partToBeNested part;
        part.priority = priority;
        // The name is the position at which the part was added, so the part of priority 5 is
        // called "4" and can be recognised after the sort.
        nestSetText(part.type.name, std::to_string(list.count()));
        list.append(part);
    }
    // The part comparator's form: 1 when a's priority is below b's, so higher priorities end first.
    auto byPriority = [](const partToBeNested& a, const partToBeNested& b) { return a.priority < b.priority ? 1 : -1; };
    runHookSortParts(list, 0, list.count(), byPriority);
    std::vector<int> order;
    for (int i = 0; i < list.count(); ++i) order.push_back(list.at(i)->priority);
    EXPECT_EQ(order, (std::vector<int>{5, 4, 3, 1, 1}));
    // Whole records move: names travel with their priorities.
    EXPECT_EQ(list.at(0)->nameView(), "4");
    // Five entries from position 3 would end at 8, past the five in the list.
    runHookSortParts(list, 3, 5, byPriority);
    EXPECT_EQ(list.at(0)->nameView(), "4") << "a range past the list changes nothing";
}

TEST(RunPlaceSheetEntry, AsksTheRunForThePlainMode)
{
    // Stands in for the real run and records its arguments, so the entry can be checked without
    // nesting anything.
    struct recordingRun : runSheetPlacement {
        int runPlaceSheet(int mode, sheetRecord& sheet, nestPartList& parts, const nestParameters& params,
                          nestSheetResult* result, int* count) override
        {
            seenMode = mode;
            seenSheet = &sheet;
            seenParts = &parts;
            seenParams = &params;
            seenResult = result;
            *count = 3;
            return 7;
        }
        int seenMode = -1;
        const sheetRecord* seenSheet = nullptr;
        const nestPartList* seenParts = nullptr;
        const nestParameters* seenParams = nullptr;
        // Starts as a non-null address that is only compared, never read through. Otherwise the
        // null result expected below would also be found if the call had never been made.
        const nestSheetResult* seenResult = reinterpret_cast<const nestSheetResult*>(this);
    } run;
    sheetRecord sheet;
    nestPartList parts(10);
    nestParameters params;
    int count = 0;
    // The return value 7 and the count 3 must both come back unchanged from the run.
    EXPECT_EQ(runPlaceSheetEntry(run, sheet, parts, params, nullptr, &count), 7);
    EXPECT_EQ(run.seenMode, 0);
    EXPECT_EQ(run.seenSheet, &sheet);
    EXPECT_EQ(run.seenParts, &parts);
    EXPECT_EQ(run.seenParams, &params);
    EXPECT_EQ(run.seenResult, nullptr);
    EXPECT_EQ(count, 3);
}

} // namespace

// The rows and weight given with NSetFewRowsAbove reach the searches of every sheet.
TEST_F(RunHookSteps, FewRowsAboveReachesThePlacement)
{
    install([] { return NSetFewRowsAbove(3, 0.25); });
    nestParameters* params = nullptr;
    ASSERT_EQ(nestGetParameters(&params), 1);
    // The placement parameters are built after the set call, from the parameters the engine now
    // holds, so the values pass through the same path as in a run.
    const placeParams placement = runPlaceParams(*params);
    EXPECT_EQ(placement.fewRowsAbove, 3);
    EXPECT_DOUBLE_EQ(placement.fewRowsAboveWeight, 0.25);
}
