/*
 * Checks how conflicting nesting options are settled before a run, by filling the engine's
 * parameter store and lists, running the reconciliation and reading back the message numbers and
 * the changed settings. The fixture gives each test an empty part list and an empty sheet list,
 * and its helpers hand out references into them. Table tests keep one engine for all their rows,
 * so each row first renews the state that the row before it could have changed.
 */
#include "engine/api/run/runReconcileOptions.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/profiles/parts/nestOrderLists.h"
#include "tests/engine/support/reportNumbers.h"

using namespace engineTest;
using namespace zorafit;

namespace {

class Reconcile : public fixture {
protected:
    void SetUp() override
    {
        engine.callbacks.error = recordError;
        nestListsOf(engine).parts = std::make_unique<nestPartList>(1000);
        nestListsOf(engine).sheets = std::make_unique<nestSheetList>();
    }
    nestParameters& store() { return engine.order.params; }
    nestPartList& parts() { return *nestPartListOf(engine); }
    nestSheetList& sheets() { return *nestSheetListOf(engine); }
    // Returns the entry looked up in the list, not the local p, so a test's later edits such as
    // add("E").commonEdge = 1 land on the record that the reconciliation reads.
    partToBeNested& add(const std::string& name, int fitType = 2)
    {
        partToBeNested p;
        nestSetText(p.type.name, name);
        nestSetText(p.type.parentName, "noParent");
        p.fitType = fitType;
        parts().append(p);
        return *parts().at(parts().count() - 1);
    }
    sheetRecord& addSheet(int shapeKind = partShapeRectangle)
    {
        sheetRecord s;
        s.shape.kind = shapeKind;
        sheets().append(s);
        return *sheets().at(sheets().count() - 1);
    }
    // Reconciles a copy of the store, as the run does.
    int reconcile()
    {
        // The copy is dropped on return, so a test that looks at store() sees only what was
        // written to the engine's own parameters.
        nestParameters copy = store();
        return orderReconcileOptions(copy);
    }
};

TEST_F(Reconcile, IslandFillingConflicts)
{
    struct row {
        const char* what;
        int prefHoleFill;
        int commonPunch;
        bool commonEdgePart;
        bool gridPart;
        std::vector<int> messages;
        int isleFillAfter;
        int commonEdgeAfter;
    };
    // A row with two conflicts need not give two messages: hole filling with a grid part reports
    // 8026 alone and leaves CommonEdge on, while common edge with a grid part reports 8022 alone
    // and clears both options.
    const row rows[] = {
        {"nothing conflicting", 0, 0, false, false, {}, 1, 1},
        {"hole filling and grid fit: the first only", 1, 0, false, true, {8026}, 0, 1},
        {"a common-edge part", 0, 0, true, false, {8025}, 1, 0},
        {"common edge and grid fit: grid fit named, both undone", 0, 0, true, true, {8022}, 0, 0},
        {"common punch keeps common edge on", 0, 1, true, false, {636, 8025}, 1, 1},
    };
    for (const row& r : rows) {
        // A leftover G from the fourth row would make the fifth a grid case as well.
        nestListsOf(engine).parts = std::make_unique<nestPartList>(1000);
        errors().clear();
        store().IfPrefIsleFill = 1;
        store().CommonEdge = 1;
        store().ExactDistance = 1;
        store().ExactDistance2 = 1;
        store().CommonPunch = r.commonPunch;
        if (r.commonEdgePart) add("E").commonEdge = 1;
        if (r.gridPart) add("G", 3);
        nestParameters copy = store();
        // Hole filling is set in the copy alone while the results are read from the store, so the
        // check has to take this option from its argument and write its changes to the engine.
        copy.PrefHoleFill = r.prefHoleFill;
        checkPrefIsleFillConflicts(copy, &parts(), &sheets());
        EXPECT_EQ(reportedNumbers(), r.messages) << r.what;
        EXPECT_EQ(store().IfPrefIsleFill, r.isleFillAfter) << r.what;
        EXPECT_EQ(store().CommonEdge, r.commonEdgeAfter) << r.what;
        // This follows the part's mark and not the CommonEdge option: with common punch the option
        // stays 1, yet ExactDistance still drops to 0 and the part loses its mark.
        EXPECT_EQ(store().ExactDistance, r.commonEdgePart ? 0 : 1) << r.what;
        if (r.commonEdgePart) {
            EXPECT_EQ(parts().at(0)->commonEdge, 0) << r.what;
        }
    }
}

TEST_F(Reconcile, HoleFillingIgnoresCommonEdge)
{
    store().PrefHoleFill = 1;
    store().CommonEdge = 1;
    store().ExactDistance = 1;
    add("A").commonEdge = 1;
    // The second part keeps this apart from the case of a single part on rectangles, where
    // PrefHoleFill itself is cleared.
    add("B");
    addSheet();
    EXPECT_EQ(reconcile(), 1);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{8001});
    EXPECT_EQ(parts().at(0)->commonEdge, 0);
    EXPECT_EQ(store().CommonEdge, 0);
    EXPECT_EQ(store().ExactDistance, 0);
}

// Both options are cleared without a message, unlike the conflicts in the other tests.
TEST_F(Reconcile, OnePartOnRectanglesNeedsNoPartInPart)
{
    store().FitPartInPart = 1;
    store().PrefHoleFill = 1;
    add("A");
    addSheet();
    reconcile();
    EXPECT_EQ(store().FitPartInPart, 0);
    EXPECT_EQ(store().PrefHoleFill, 0);
    EXPECT_TRUE(reportedNumbers().empty());
}

TEST_F(Reconcile, GuillotineKeepsQuarterTurnsOnly)
{
    struct row {
        std::vector<double> angles;
        std::vector<double> kept;
    };
    // One angle off the quarter turns replaces the whole list by 90: because of the 45, the first
    // row loses its 0 and 270 too. A list of quarter turns alone, such as 180, 90, 360, keeps its
    // values and order.
    const row rows[] = {{{0, 45, 90, 270}, {90}}, {{30, 60}, {90}}, {{180, 90, 360}, {180, 90, 360}}};
    for (const row& r : rows) {
        nestListsOf(engine).parts = std::make_unique<nestPartList>(1000);
        store().GuillotineCut = 1;
        add("A").angles = r.angles;
        // A stepped part is not refused: its step of 45 is raised to 90 and its fit type goes from
        // 3 to 2.
        partToBeNested& stepped = add("S", 3);
        stepped.stepAngle = 45.0;
        addSheet(partShapeNone);
        reconcile();
        EXPECT_EQ(parts().at(0)->angles, r.kept);
        EXPECT_EQ(parts().at(1)->stepAngle, 90.0);
        EXPECT_EQ(parts().at(1)->fitType, 2);
    }
}

// Each sheet takes the largest of its own four widths, 4 from 1, 2, 3, 4 and 5 from four equal
// ones, while the warning comes once for both sheets.
TEST_F(Reconcile, FourCollarWidthsBecomeTheLargestWithOneWarning)
{
    store().GuillotineCut = 1;
    add("A");
    add("B");
    sheetRecord& first = addSheet();
    first.collarKind = 1;
    first.collarBottom = 1;
    first.collarRight = 2;
    first.collarTop = 3;
    first.collarLeft = 4;
    sheetRecord& second = addSheet();
    second.collarKind = 1;
    second.collarBottom = second.collarRight = second.collarTop = second.collarLeft = 5;
    reconcile();
    EXPECT_EQ(reportedNumbers(), std::vector<int>{8031});
    EXPECT_EQ(sheets().at(0)->collarKind, 0);
    EXPECT_EQ(sheets().at(0)->collar, 4.0);
    EXPECT_EQ(sheets().at(1)->collar, 5.0);
}

TEST_F(Reconcile, FirstConflictNamesTheIgnoredOption)
{
    struct row {
        const char* what;
        void (*set)(nestParameters&);
        bool fourWidths;
        std::vector<int> messages;
    };
    // A collar conflict and a filler conflict are reported separately, so the third row expects
    // two numbers, whereas flat end and guillotine together against the filler give just one.
    const row rows[] = {
        {"filler with flat end and guillotine",
         [](nestParameters& p) {
             p.FillerWithMainQty = 1;
             p.FlatEndMethod = 1;
             p.GuillotineCut = 1;
         },
         false,
         {8044}},
        {"filler with master plate",
         [](nestParameters& p) {
             p.FillerWithMainQty = 1;
             p.MasterPlate = 1;
         },
         false,
         {8052}},
        {"collar and filler with master plate",
         [](nestParameters& p) {
             p.FillerWithMainQty = 1;
             p.MasterPlate = 1;
         },
         true,
         {8037, 8052}},
        {"collar with exact distance 2",
         [](nestParameters& p) {
             // This setter takes no parameter object, so the row's argument stays unused.
             prmSetExactDistance(2);
             (void)p;
         },
         true,
         {8038}},
        {"accurate with multiple corners",
         [](nestParameters& p) {
             p.AccuNest = 1;
             p.MultiCornerType1 = 1;
         },
         false,
         {8012}},
    };
    for (const row& r : rows) {
        // The whole store is reset before the row's setter runs, so options from an earlier row
        // cannot add a conflict.
        store() = nestParameters{};
        nestListsOf(engine).parts = std::make_unique<nestPartList>(1000);
        nestListsOf(engine).sheets = std::make_unique<nestSheetList>();
        errors().clear();
        r.set(store());
        add("A");
        add("B");
        sheetRecord& s = addSheet();
        if (r.fourWidths) {
            s.collarKind = 1;
            s.collarBottom = 2;
        }
        reconcile();
        EXPECT_EQ(reportedNumbers(), r.messages) << r.what;
    }
}

TEST_F(Reconcile, AccurateNestingAfterMultipleCornersWereDropped)
{
    store().AccuNest = 1;
    store().MultiCornerType1 = 1;
    add("A");
    // With two plain parts these options give 8012, as in the table test above; the part of fit
    // type 3 changes the message to 8016, and both options end up off.
    add("G", 3);
    addSheet();
    reconcile();
    EXPECT_EQ(reportedNumbers(), std::vector<int>{8016});
    EXPECT_EQ(store().MultiCornerType1, 0);
    EXPECT_EQ(store().AccuNest, 0);

    store() = nestParameters{};
    // Accurate nesting without multiple corners is no conflict: nothing is reported and
    // ExactDistance ends at 1.
    store().AccuNest = 1;
    errors().clear();
    nestListsOf(engine).parts = std::make_unique<nestPartList>(1000);
    add("A");
    add("B");
    reconcile();
    EXPECT_TRUE(reportedNumbers().empty());
    EXPECT_EQ(store().ExactDistance, 1);
}

TEST_F(Reconcile, UserSelectionWithAMirroredPartIsSwitchedOff)
{
    int allow = 1;
    store().IfAllowUserPart.Set(&allow);
    add("A");
    partToBeNested& twin = add("MirrorB");
    twin.type.mirrorOption = 1;
    // The message has to name the parent B; a text with the part's own name, "Part : MirrorB.",
    // would not match the search below. C is mirrored too, but one message is expected for the
    // whole list.
    nestSetText(twin.type.parentName, "B");
    add("C").type.mirrorOption = 2;
    addSheet();
    reconcile();
    ASSERT_EQ(reportedNumbers(), std::vector<int>{648});
    EXPECT_NE(errors()[0].text.find("Part : B."), std::string::npos);
    store().IfAllowUserPart.Get(&allow);
    EXPECT_EQ(allow, 0);
}

TEST_F(Reconcile, MissingListsStopTheReconciliation)
{
    nestListsOf(engine).sheets.reset();
    EXPECT_EQ(reconcile(), 0);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{507});
    // Both lists are gone by now, and only 504 is expected, so the missing part list is found
    // first and ends the check before the sheets are looked at.
    nestListsOf(engine).parts.reset();
    errors().clear();
    EXPECT_EQ(reconcile(), 0);
    EXPECT_EQ(reportedNumbers(), std::vector<int>{504});
}

} // namespace
