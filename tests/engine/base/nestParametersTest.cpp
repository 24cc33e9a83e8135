/*
 * Checks the parameter store of an open engine: what opening resets, how derived offsets are
 * refreshed, which settings exclude each other and what the read routines return. Some tests write
 * fields of the live store directly and others go through the set routines, which may correct or
 * refuse a value. Messages about refused values are read from errors(). Several tests build on
 * state left by their own earlier steps, so the order of those steps matters.
 */
#include "engine/base/nestParameters.h"

#include "engine/api/zorafit.h"
#include "tests/engine/support/openEngineFixture.h"

#include <cmath>

using namespace engineTest;
using namespace zorafit;

namespace {

class ParameterStore : public openFixture {
protected:
    // Closes and opens the engine on the same folder. A failed assertion here leaves only this
    // helper, not the test that called it.
    void reopen()
    {
        NCloseZorafit();
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), 1);
    }
};

TEST_F(ParameterStore, OpenResetsParametersButKeepsTheFieldsThatSurvive)
{
    // The reference stays usable across the reopen because the store is reset in place.
    nestParameters& p = engine.order.params;
    p.Clearance = 2.0;
    p.ProxAngle = 10.0;
    p.PartDistType = 1;
    p.MultiCornerType2 = 1;
    int five = 5;
    p.IfAllowUserPart.Set(&five);
    // The flag and the path part ways at open: the flag returns to 0 while the path is kept.
    engine.order.settings.scr = {1, "scripts"};
    engine.order.settings.GuillotineCutSmallPartDistance = 0.3;
    engine.order.settings.LeatherNesting = 1;
    reopen();
    EXPECT_EQ(p.Clearance, 0.0);
    // This angle opens at 361, not at zero like the clearance.
    EXPECT_EQ(p.ProxAngle, 361.0);
    EXPECT_EQ(p.PartDistType, 1);
    EXPECT_EQ(p.MultiCornerType2, 1);
    int allow = 0;
    p.IfAllowUserPart.Get(&allow);
    EXPECT_EQ(allow, 5);
    EXPECT_EQ(engine.order.settings.scr.ifGenerateSCR, 0);
    EXPECT_EQ(engine.order.settings.scr.SCRPath, "scripts");
    EXPECT_EQ(engine.order.settings.GuillotineCutSmallPartDistance, 0.3);
    EXPECT_EQ(engine.order.settings.LeatherNesting, 0);
}

TEST_F(ParameterStore, CopyRefreshesTheDerivedOffsets)
{
    nestParameters& p = engine.order.params;
    p.Clearance = 1.0;
    p.CutterDiameter = 0.2;
    nestParameters copy;
    // The two fields were written directly, so the copy is right only if taking it recomputes the
    // offsets. Half of the clearance 1.0 gives 0.5 and half of the cutter diameter 0.2 gives 0.1.
    ASSERT_EQ(nestCopyParameters(&copy), 1);
    EXPECT_NEAR(copy.PartOffsetDistance, 0.7, 1e-12);
    EXPECT_NEAR(copy.OuterOffsetDistance, 1.3, 1e-12);
    EXPECT_NEAR(copy.KerfOffset, 0.1, 1e-12);
    EXPECT_NEAR(copy.HalfClearance, 0.5, 1e-12);
    // Guillotine cutting lowers the part offset from 0.7 to 0.6, and fetching the live store is
    // enough to bring it up to date.
    p.GuillotineCut = 1;
    nestParameters* live = nullptr;
    ASSERT_EQ(nestGetParameters(&live), 1);
    EXPECT_EQ(live, &p);
    EXPECT_NEAR(live->PartOffsetDistance, 0.6, 1e-12);
    // A copy taken earlier does not follow later changes until it is restored.
    EXPECT_NEAR(copy.PartOffsetDistance, 0.7, 1e-12);
    // The copy was taken before guillotine cutting was switched on, so restoring it switches that
    // off again.
    nestRestoreParameters(copy);
    EXPECT_EQ(p.GuillotineCut, 0);
}

TEST_F(ParameterStore, SheetOrientationFromDirectionAndCorner)
{
    struct row {
        int direction, corner, mirror;
        double angle;
    };
    // For direction 1 the odd corners mirror the sheet; for direction 2 the even corners do.
    const row rows[] = {{1, 1, 1, 90.0}, {1, 2, 0, 270.0}, {1, 3, 1, 270.0}, {1, 4, 0, 90.0},
                        {2, 1, 0, 0.0},  {2, 2, 1, 0.0},   {2, 3, 0, 180.0}, {2, 4, 1, 180.0}};
    nestParameters p;
    for (const row& r : rows) {
        prmSetSheetOrientation(p, r.direction, r.corner);
        EXPECT_EQ(p.SheetMirror, r.mirror) << r.direction << r.corner;
        EXPECT_EQ(p.SheetRotationAngle, r.angle) << r.direction << r.corner;
    }
    // Direction 3 and corner 5 are out of range and change nothing, so the values of the last row,
    // mirror 1 and 180 degrees, must still be there.
    prmSetSheetOrientation(p, 3, 1);
    prmSetSheetOrientation(p, 1, 5);
    EXPECT_EQ(p.SheetMirror, 1);
    EXPECT_EQ(p.SheetRotationAngle, 180.0);
}

TEST_F(ParameterStore, CommonEdgeAndCommonPunchExcludeEachOther)
{
    // The message text takes its part name from here.
    engine.currentPartName = "A";
    EXPECT_EQ(prmCheckCommonPunchFlag(1), 1); // a part list never switches punching on
    EXPECT_EQ(engine.order.params.CommonPunch, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 635);
    EXPECT_EQ(errors()[0].severity, 1);
    EXPECT_EQ(errors()[0].text, "Part : A. The common punch flag specified is incorrect.");
    // Punching has to be on first, so that the request for common edges is refused with message
    // 636.
    prmSetCommonPunchFlag(1);
    EXPECT_EQ(prmSetCommonEdgeFlag(1), 0);
    EXPECT_EQ(engine.order.params.CommonEdge, 0);
    EXPECT_EQ(errors().back().number, 636);
    prmSetCommonPunchFlag(0);
    EXPECT_EQ(prmSetCommonEdgeFlag(1), 1);
    EXPECT_EQ(prmCheckCommonPunchFlag(0), 0);
    EXPECT_EQ(errors().back().number, 636);
    // Common edges go off before punching is switched on through the field, which bypasses the
    // check in the set routine.
    prmSetCommonEdgeFlag(0);
    engine.order.params.CommonPunch = 1;
    errors().clear();
    // With punching already on, the bad value 4 brings only a warning, severity 2, and the stored
    // flag stays 1.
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
    // The added 300 letters make a path that is refused with message 1032; the folder from the
    // first call stays stored.
    std::string tooLong = made + "/" + std::string(300, 'x');
    prmSetSCRGenerateParams(2, tooLong.c_str());
    nestScrSettings copy;
    prmCopySCRSettings(&copy);
    EXPECT_EQ(copy.ifGenerateSCR, 0);
    EXPECT_EQ(copy.SCRPath, made);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[1].number, 1032);
}

TEST_F(ParameterStore, ReadRoutinesGiveTheDefaultsThenWhatWasStored)
{
    // The store members are plain function pointers, so the lambdas in the table must not capture
    // anything.
    struct realRead {
        void (*read)(double*);
        double atOpen;
        void (*store)();
        double stored;
    };
    // The value read back can differ from the one passed in: a clearance of 0.0005 reads as 0.0.
    const realRead reals[] = {
        {prmGetResolution, 1.0, [] { prmSetResolution(0.25); }, 0.25},
        {prmGetCutterDiameter, 0.0, [] { prmSetCutterDiameter(0.2); }, 0.2},
        {prmGetClearance, 0.0, [] { prmSetClearance(0.0005); }, 0.0},
        {prmGetConnectingDistance, 0.01, [] { prmSetConnectingDistance(0.5); }, 0.5},
        {prmGetComnEdgeProximity, 0.0, [] { prmSetComnEdgeProximity(2.0); }, 2.0},
        {prmGetMinComnEdgeLength, 0.0, [] { prmSetMinComnEdgeLength(3.0); }, 3.0},
        {prmGetFlatEndFraction, 10.0, [] { prmSetFlatEndFraction(20.0); }, 20.0},
        {prmGetGuillotineCutDistanceRatio, 1.0, [] { prmSetGuillotineCutDistanceRatio(2.0); }, 2.0},
    };
    for (const realRead& r : reals) {
        // No row expects -7, so a reader that writes nothing is noticed.
        double value = -7.0;
        r.read(&value);
        EXPECT_EQ(value, r.atOpen);
        r.store();
        r.read(&value);
        EXPECT_EQ(value, r.stored);
        // A null target must be tolerated.
        r.read(nullptr);
    }
    struct intRead {
        void (*read)(int*);
        int atOpen;
        void (*store)();
        int stored;
    };
    // The rows run in turn on one store without a reset, so earlier settings remain in force for
    // later rows. Some values are corrected: a jump step of 0 becomes 1, a cut-off of -3 becomes
    // 0, and the AccuNest value 5 reads as 0.
    const intRead ints[] = {
        {prmGetFitPartInPart, 1, [] { prmSetFitPartInPart(0, 0); }, 0},
        {prmGetFlatEndMethod, 0, [] { prmSetFlatEndMethod(1); }, 1},
        {prmGetPartSeqMethod, 1, [] { prmSetPartSeqMethod(2); }, 2},
        {prmGetGuillotineCut, 0, [] { prmSetGuillotineCut(1); }, 1},
        {prmGetAccuNest, 0, [] { nestParams().AccuNest = 5; }, 0},
        {prmGetCommonEdge, 0, [] { prmSetCommonEdgeFlag(1); }, 1},
        {prmGetOverlapPairJumpStep, 15, [] { prmSetOverlapPairJumpStep(0); }, 1},
        {prmGetOverlapPairCutOff, 10, [] { prmSetOverlapPairCutOffPercentValue(-3); }, 0},
        {prmGetHVPairCutOff, 2, [] { prmSetHVPairCutOffPercentValue(4); }, 4},
        {prmGetOverlapHVUtilDiffCutOff, 7, [] { prmSetOverlap_HV_Util_Diff_CutOffPercent(9); }, 9},
        {prmGetPartMaterialUtilCutOff, 85, [] { prmSetPart_Material_Util_CutOff(60); }, 60},
    };
    for (const intRead& r : ints) {
        int value = -7;
        r.read(&value);
        EXPECT_EQ(value, r.atOpen);
        r.store();
        r.read(&value);
        EXPECT_EQ(value, r.stored);
    }
    int type = -7;
    prmGetPartDistType(&type);
    // Opening gives this field no fixed default, so the reader is compared with the field itself.
    EXPECT_EQ(type, engine.order.params.PartDistType) << "not reset at open";
    EXPECT_EQ(prmGetBestDirectionMode(), 0);
    // The setting 2 is reported as mode 1, so the reader does not simply echo the stored number.
    prmSetApplyBestNestingDirection(2);
    EXPECT_EQ(prmGetBestDirectionMode(), 1);
}

} // namespace
