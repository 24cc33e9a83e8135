// The groups inside PARAMETERS read into their records: which name makes which record, and the
// groups whose keys follow rules of their own.

#include "engine/io/nip/nipParameters.h"

#include <gtest/gtest.h>

#include <string>

using namespace zorafit;

namespace {

// Feeds small PARAMETERS texts through the tree parser and then through the section's own parse,
// and checks the records that come out. The helper wraps the entries in the group, parses them
// into a local tree and hands over the tree's first child. That tree is gone when the helper
// returns, so the tests look only at the record. Fields that no entry sets keep a start value such
// as -9999, -1, "$" or "NO", and many checks rest on telling that from a value read.
void read(NipParametersSection& p, const std::string& entries)
{
    Section root;
    // ASSERT_TRUE leaves only this helper on failure; the calling test goes on with a record that
    // was never parsed.
    ASSERT_TRUE(root.parse("(PARAMETERS\n" + entries + ")\n").ok());
    p.parse(*root.children()->head());
}

TEST(NipParamGroups, NamesPickTheirRecord)
{
    struct row {
        const char* text;
        // A plain function pointer is enough because the lambdas capture nothing. Each one tests
        // the record's pointer first, so a group that made no record fails the row instead of
        // dereferencing null.
        bool (*made)(const NipParametersSection&);
    };
    const row rows[] = {
        {"(FLATEND\n(FIT YES)\n)\n",
         [](const NipParametersSection& p) { return p.flatEnd && p.flatEnd->fit == "YES"; }},
        {"(OPTIMIZER_2\n(OPTIMIZER_ENABLE 1)\n)\n",
         [](const NipParametersSection& p) { return p.optimizer && p.optimizer->enable == 1; }},
        {"(MASTER_PLATE\n(HONOR_PRIO YES)\n)\n",
         [](const NipParametersSection& p) { return p.masterPlate && p.masterPlate->honorPrio == "YES"; }},
        {"(SHEAR_PARAMS\n(TRIM_WIDTH 4)\n)\n",
         [](const NipParametersSection& p) { return p.shearParams && p.shearParams->trimWidth == 4.0; }},
        {"(CUTTER_PATH\n(START_TOOL_X 7)\n)\n",
         [](const NipParametersSection& p) { return p.cutterPathParams && p.cutterPathParams->startToolX == 7.0; }},
        {"(PARALLELOGRAM_PARAMS\n(PRLGM_NUM_ROWS 3)\n)\n",
         [](const NipParametersSection& p) { return p.prlgmParams && p.prlgmParams->numRows == 3; }},
        // The IF_ form of the guillotine group switches guillotine cuts on; the plain one does not.
        {"(IF_GUILLOTIN_CUT\n(GUILLOTIN_CUT_DISTANCE_RATIO 2)\n)\n",
         [](const NipParametersSection& p) { return p.guillotinParams && p.guillotinCut == "YES"; }},
        {"(GUILLOTIN_CUT\n(GUILLOTIN_CUT_DISTANCE_RATIO 2)\n)\n",
         [](const NipParametersSection& p) { return p.guillotinParams && p.guillotinCut == "$"; }},
        {"(IFM_PLAN\n(AUTO_SHT_SELECT YES)\n(MIN_LEN 100)\n)\n",
         [](const NipParametersSection& p) {
             // This YES arrives as the number 1, while FIT and HONOR_PRIO above keep their text.
             return p.sheetPlannerParams && p.sheetPlannerParams->autoShtSelect == 1 &&
                    p.sheetPlannerParams->minLen == 100.0;
         }},
        // A later group of a kind replaces the earlier record, start values and all.
        {"(STRIP_PARAMS\n(NUM_ROWS 2)\n)\n(STRIP_PARAMS\n(STRIP_METHOD METHOD3)\n)\n",
         [](const NipParametersSection& p) {
             // The first group set numRows to 2; finding -9999 after the second shows that the two
             // groups are not merged.
             return p.stripParams && p.stripParams->numRows == -9999 && p.stripParams->method == "METHOD3";
         }},
    };
    for (const row& r : rows) {
        // A fresh section for each row, so a record made by an earlier row cannot satisfy a later
        // one.
        NipParametersSection p;
        read(p, r.text);
        EXPECT_TRUE(r.made(p)) << r.text;
    }
}

TEST(NipParamGroups, KeysThatMustBeWhole)
{
    NipParametersSection p;
    read(p, "(OPTIMIZER\n(OPTIMIZER_BKTRACK_HT 5)\n(OPTIMIZER_BKTRACK_X 9)\n(OPTIMIZER_TRIALSET_PPR 1)\n)\n"
            "(STRIP_PARAMS\n(ROTATION_ANGLE_INCR 15)\n)\n(CUTTING_SEQUENCE\n(THERMAL_DISTANCE 2.5)\n)\n");
    ASSERT_TRUE(p.optimizer && p.stripParams && p.cutSeqParams);
    EXPECT_EQ(p.optimizer->bkTrackHt, 5.0);
    // OPTIMIZER_BKTRACK_X must set nothing, and OPTIMIZER_BKTRACK_HT must reach only bkTrackHt, so
    // bkTrack keeps its start value.
    EXPECT_EQ(p.optimizer->bkTrack, -9999);
    EXPECT_EQ(p.optimizer->trialSetPpr, 1);
    EXPECT_EQ(p.optimizer->userDefinedLen, -1.0);
    EXPECT_EQ(p.stripParams->rotationAngleIncr, 15.0);
    EXPECT_EQ(p.stripParams->rotationAngle, -9999.0);
    EXPECT_EQ(p.cutSeqParams->thermalDistance, 2.5);
    EXPECT_EQ(p.cutSeqParams->ifCutWithMultiTorchFirst, "NO");
}

TEST(NipParamGroups, RemnantSwitchesShapesAndLimits)
{
    struct row {
        const char* entries;
        // Integers rather than flags, since -9999 stands beside 0 and 1 for a key that is absent
        // or whose word is not known, such as maybe or ROUND.
        int ifRemnant, shape, widthAbsolute;
        double width;
    };
    const row rows[] = {
        {"(IF_REMNANT TRUE)\n(REMNANT_SHAPE STEPPED)\n(REMNANT_MIN_WIDTH 10PERCT)\n", 1, 2, 0, 10.0},
        {"(IF_REMNANT FALSE)\n(REMNANT_SHAPE TRUE_SHAPE)\n(REMNANT_MIN_WIDTH 10)\n", 0, 0, 1, 10.0},
        {"(IF_REMNANT maybe)\n(REMNANT_SHAPE ROUND)\n", -9999, -9999, -9999, -9999.0},
    };
    for (const row& r : rows) {
        NipParametersSection p;
        read(p, std::string("(REMNANT\n") + r.entries + ")\n");
        ASSERT_TRUE(p.remnantParams) << r.entries;
        EXPECT_EQ(p.remnantParams->ifRemnant, r.ifRemnant) << r.entries;
        EXPECT_EQ(p.remnantParams->remnantShape, r.shape) << r.entries;
        // The suffix decides this: 10PERCT gives 0 and a plain 10 gives 1, with the width 10.0 in
        // both.
        EXPECT_EQ(p.remnantParams->minWidthIsAbsolute, r.widthAbsolute) << r.entries;
        EXPECT_EQ(p.remnantParams->remnantMinWidth, r.width) << r.entries;
        // No row gives this ratio, so its start value of 50 must survive.
        EXPECT_EQ(p.remnantParams->remnantLtHtRatio, 50.0) << r.entries;
    }
}

} // namespace
