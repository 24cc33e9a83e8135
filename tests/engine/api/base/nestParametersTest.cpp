/*
 * Exercises the engine's parameter store: what opening resets, how copies and the live pointer
 * relate, and how the setters treat bad or conflicting values. The tests write to the shared
 * engine.order state directly or through the prm functions, then read back the fields and the
 * errors the fixture recorded.
 */
#include "engine/api/base/nestParameters.h"

#include "engine/api/zorafit.h"
#include "tests/engine/support/openEngineFixture.h"

#include <cmath>

using namespace engineTest;
using namespace zorafit;

namespace {

class ParameterStore : public openFixture {
protected:
    // Closes and opens the engine on the same folder. References into engine.order stay usable
    // afterwards because the reset happens in place.
    void reopen()
    {
        NCloseZorafit();
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    }
};

TEST_F(ParameterStore, OpenResetsParametersButKeepsTheFieldsThatSurvive)
{
    nestParameters& p = engine.order.params;
    p.Clearance = 2.0;
    p.ProxAngle = 10.0;
    p.PartDistType = 1;
    p.MultiCornerType2 = 1;
    int five = 5;
    p.IfAllowUserPart.Set(&five);
    engine.order.settings.scr = {1, "scripts"};
    engine.order.settings.GuillotineCutSmallPartDistance = 0.3;
    engine.order.settings.LeatherNesting = 1;
    reopen();
    EXPECT_EQ(p.Clearance, 0.0);
    // The reset value is 361.0 here, not zero.
    EXPECT_EQ(p.ProxAngle, 361.0);
    EXPECT_EQ(p.PartDistType, 1);
    EXPECT_EQ(p.MultiCornerType2, 1);
    int allow = 0;
    p.IfAllowUserPart.Get(&allow);
    EXPECT_EQ(allow, 5);
    // The script settings are only partly reset: the flag goes back to 0 but the path survives.
    EXPECT_EQ(engine.order.settings.scr.ifGenerateSCR, 0);
    EXPECT_EQ(engine.order.settings.scr.SCRPath, "scripts");
    EXPECT_EQ(engine.order.settings.GuillotineCutSmallPartDistance, 0.3);
    EXPECT_EQ(engine.order.settings.LeatherNesting, 0);
}

// Sets only the inputs and expects the copy call to work out the offsets. With clearance 1.0 and
// cutter 0.2, half the clearance is 0.5 and half the cutter is 0.1.
TEST_F(ParameterStore, CopyRefreshesTheDerivedOffsets)
{
    nestParameters& p = engine.order.params;
    p.Clearance = 1.0;
    p.CutterDiameter = 0.2;
    nestParameters copy;
    ASSERT_EQ(nestCopyParameters(&copy), 1);
    EXPECT_NEAR(copy.PartOffsetDistance, 0.7, 1e-12);
    EXPECT_NEAR(copy.OuterOffsetDistance, 1.3, 1e-12);
    EXPECT_NEAR(copy.KerfOffset, 0.1, 1e-12);
    EXPECT_NEAR(copy.HalfClearance, 0.5, 1e-12);
    p.GuillotineCut = 1;
    nestParameters* live = nullptr;
    ASSERT_EQ(nestGetParameters(&live), 1);
    EXPECT_EQ(live, &p);
    // With guillotine cutting on, the part offset drops from 0.7 to 0.6, which shows that fetching
    // the live pointer recalculates it too.
    EXPECT_NEAR(live->PartOffsetDistance, 0.6, 1e-12);
    // A copy taken earlier does not follow later changes until it is restored.
    EXPECT_NEAR(copy.PartOffsetDistance, 0.7, 1e-12);
    // The copy was taken before GuillotineCut was set, so restoring it brings back 0.
    nestRestoreParameters(copy);
    EXPECT_EQ(p.GuillotineCut, 0);
}

TEST_F(ParameterStore, SheetOrientationFromDirectionAndCorner)
{
    struct row {
        int direction, corner, mirror;
        double angle;
    };
    // Direction 1 gives 90 or 270 degrees and direction 2 gives 0 or 180. The mirror is on when
    // direction plus corner is even: 1 + 3 = 4 gives 1, 2 + 3 = 5 gives 0.
    const row rows[] = {{1, 1, 1, 90.0}, {1, 2, 0, 270.0}, {1, 3, 1, 270.0}, {1, 4, 0, 90.0},
                        {2, 1, 0, 0.0},  {2, 2, 1, 0.0},   {2, 3, 0, 180.0}, {2, 4, 1, 180.0}};
    nestParameters p;
    for (const row& r : rows) {
        prmSetSheetOrientation(p, r.direction, r.corner);
        EXPECT_EQ(p.SheetMirror, r.mirror) << r.direction << r.corner;
        EXPECT_EQ(p.SheetRotationAngle, r.angle) << r.direction << r.corner;
    }
    // Direction 3 and corner 5 are out of range, so both calls must leave p as the last row, {2,
    // 4}, set it: mirror 1, angle 180.
    prmSetSheetOrientation(p, 3, 1);
    prmSetSheetOrientation(p, 1, 5);
    EXPECT_EQ(p.SheetMirror, 1);
    EXPECT_EQ(p.SheetRotationAngle, 180.0);
}

TEST_F(ParameterStore, CommonEdgeAndCommonPunchExcludeEachOther)
{
    // The part name appears in the error text checked below.
    engine.currentPartName = "A";
    EXPECT_EQ(prmCheckCommonPunchFlag(1), 1); // a part list never switches punching on
    EXPECT_EQ(engine.order.params.CommonPunch, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 635);
    EXPECT_EQ(errors()[0].severity, 1);
    EXPECT_EQ(errors()[0].text, "Part : A. The common punch flag specified is incorrect.");
    // Unlike the check function, the setter does switch punching on, and the common edge request
    // is then refused with 0 and error 636.
    prmSetCommonPunchFlag(1);
    EXPECT_EQ(prmSetCommonEdgeFlag(1), 0);
    EXPECT_EQ(engine.order.params.CommonEdge, 0);
    EXPECT_EQ(errors().back().number, 636);
    prmSetCommonPunchFlag(0);
    EXPECT_EQ(prmSetCommonEdgeFlag(1), 1);
    EXPECT_EQ(prmCheckCommonPunchFlag(0), 0);
    EXPECT_EQ(errors().back().number, 636);
    prmSetCommonEdgeFlag(0);
    engine.order.params.CommonPunch = 1;
    // Cleared so that errors()[0] is the message from the next call.
    errors().clear();
    // An invalid flag of 4 falls back to the stored value 1, and is reported with severity 2
    // instead of the 1 seen earlier.
    EXPECT_EQ(prmCheckCommonPunchFlag(4), 1);
    EXPECT_EQ(engine.order.params.CommonPunch, 1);
    EXPECT_EQ(errors()[0].severity, 2);
}

TEST_F(ParameterStore, ScriptFolderIsMadeOrRefused)
{
    std::string made = (folder / "scr").string();
    prmSetSCRGenerateParams(1, made.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(made));
    EXPECT_EQ(engine.order.settings.scr.SCRPath, made);
    prmSetSCRGenerateParams(0, nullptr);
    // A single 300-character folder name is longer than common file systems allow, so the folder
    // cannot be made.
    std::string tooLong = made + "/" + std::string(300, 'x');
    prmSetSCRGenerateParams(2, tooLong.c_str());
    nestScrSettings copy;
    prmCopySCRSettings(&copy);
    // After the refused call the flag is 0, not the requested 2, and the path is still the folder
    // made first; the null path did not clear it either.
    EXPECT_EQ(copy.ifGenerateSCR, 0);
    EXPECT_EQ(copy.SCRPath, made);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1].number, 1032);
}

} // namespace
