/*
 * Checks the logic behind saving an NC program: how the file name, start folder and filter follow
 * from the nest's path and the configuration, and how the two save models take, check and return
 * their values. A model starts from the settings, is changed through its public fields as a user
 * would change them, and answers from their present state. Apply then writes the values back to
 * the settings, from which the next model can start. The nests, settings and configurations are
 * built in memory.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nc/editor/CncSaveModel.h"
#include "nc/editor/CncSaveSingleModel.h"
#include "nc/editor/NcProgramNaming.h"
#include "nest/LayoutChoice.h"
#include "nest/Nest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace tarnex::nc;

// The default name is the nest's file name in capitals with only its last extension replaced, so
// a.b.nst gives A.B.cnc. With one folder for all, the program goes beside the nest, but a bare
// plate.nst has no folder and falls back to the settings' /nc. The sorter's folder comes before
// both, as the last row has both switches on.
TEST(NcProgramNaming, NameFilterAndFolder)
{
    struct Case {
        const char16_t* nest;
        int machineType;
        int sorter, oneFolder;
        const char16_t* name;
        const char16_t* folder;
    };
    const Case cases[] = {
        {u"/jobs/plate.nst", 5, 0, 0, u"PLATE.cnc", u"/nc"},
        {u"/jobs/plate.nst", 15, 0, 0, u"PLATE.nc", u"/nc"},
        {u"/jobs/a.b.nst", 5, 0, 1, u"A.B.cnc", u"/jobs"},
        {u"C:\\jobs\\Plate.nst", 5, 0, 1, u"PLATE.cnc", u"C:/jobs"},
        {u"plate.nst", 5, 0, 1, u"PLATE.cnc", u"/nc"},
        {u"/jobs/plate.nst", 5, 1, 1, u"PLATE.cnc", u"/sorter/nc"},
    };
    for (const Case& c : cases) {
        CConfigData config;
        config.MachineType = c.machineType;
        config.SorterInterface = c.sorter;
        config.OneFolderForAll = c.oneFolder;
        // Set for every row, so the rows without a sorter also show that this folder is then
        // ignored.
        config.SorterFolders[2] = u"/sorter/nc";
        CLaserReg settings;
        settings.CncFilePath = u"/nc";
        const auto naming = CNcProgramNaming::For(c.nest, config, settings);
        EXPECT_EQ(naming.DefaultName, CString(c.name)) << CString(c.nest);
        EXPECT_EQ(naming.InitialFolder, CString(c.folder)) << CString(c.nest);
        // The star and the closing parenthesis matter: "nc)" alone would also be found inside
        // "*.cnc)".
        EXPECT_NE(naming.Filter.Find(c.machineType == 15 ? u"*.nc)" : u"*.cnc)"), -1);
    }
}

// Gives a nest that owns n default layouts. They get no names here, so the "Layout 1" texts
// expected below come from their position.
std::unique_ptr<CNest> NestOfLayouts(int n)
{
    auto nest = std::make_unique<CNest>();
    for (int i = 0; i < n; ++i)
        nest->LayoutList.AddTail(std::make_unique<CNestLayout>());
    return nest;
}

TEST(CncSaveModel, LayoutsNumbersAndSettings)
{
    auto nest = NestOfLayouts(3);
    CLaserReg settings;
    settings.NcProgramNumber = 7;
    settings.NcSheetNumber = 200;
    settings.NcPartNumber = 2000;
    settings.ExtraComments = u"old";
    CCncSaveModel model(*nest, settings);
    EXPECT_EQ(model.LayoutNames(), (std::vector<CString>{u"Layout 1", u"Layout 2", u"Layout 3"}));
    EXPECT_EQ(model.UseLayouts, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(model.ProgramNumber, 7);
    // The starting numbers 7, 200 and 2000 are all in range, so the result converts to true.
    EXPECT_TRUE(model.Validate());

    struct Case {
        int program, sheet, part;
        int control;
    };
    // Each failing row misses a limit by one: program 0 and 100 lie outside 1 to 99, sheet 99 is
    // too low and part 8000 too high. Control names the field at fault and is 0 when there is
    // none.
    const Case cases[] = {
        {0, 100, 1000, CCncSaveModel::kProgramNumber},
        {100, 100, 1000, CCncSaveModel::kProgramNumber},
        {99, 99, 1000, CCncSaveModel::kSheetSubroutine},
        {1, 999, 8000, CCncSaveModel::kPartSubroutine},
        {1, 999, 7999, 0},
    };
    for (const Case& c : cases) {
        model.ProgramNumber = c.program, model.SheetSubroutine = c.sheet, model.PartSubroutine = c.part;
        EXPECT_EQ(model.Validate().Control, c.control) << c.program << " " << c.sheet << " " << c.part;
    }
    // Sheet 999 and part 7999 remain from the last row and are valid, so the message can only be
    // about the program number.
    model.ProgramNumber = 0;
    EXPECT_EQ(model.Validate().Message, CString(u"Enter an integer between 1 and 99."));

    model.ProgramNumber = 5;
    model.UseLayouts[1] = false;
    model.Comments = u"new";
    CConfigData config;
    model.Apply(settings, config, u"/out/nc/PLATE.cnc");
    // The layouts checked are the program's; the layouts keep their own use flags.
    std::vector<int> valid;
    std::vector<const CNestLayout*> layouts;
    for (CNestLayout* l : nest->LayoutList) {
        valid.push_back(l->IsValid);
        layouts.push_back(l);
    }
    EXPECT_EQ(valid, (std::vector<int>{1, 1, 1}));
    // The pointers are compared, so the choice has to hand out the nest's own layouts, here the
    // first and third, and not copies.
    EXPECT_EQ(tarnex::nest::CLayoutChoice::Flagged(*nest, model.UseLayouts).Layouts(),
              (std::vector<const CNestLayout*>{layouts[0], layouts[2]}));
    EXPECT_EQ(settings.NcProgramNumber, 5);
    EXPECT_EQ(settings.ExtraComments, CString(u"new"));
    // Apply is given the whole program path but keeps only its folder.
    EXPECT_EQ(settings.CncFilePath, CString(u"/out/nc"));
}

TEST(CncSaveModel, OverwritePromptAndNumbers)
{
    CConfigData config;
    config.SheetSubprograms = 1;
    config.OneFilePerSheet = 1;
    EXPECT_FALSE(CCncSaveModel::PromptsOverwrite(config));
    config.OneFilePerSheet = 0;
    EXPECT_TRUE(CCncSaveModel::PromptsOverwrite(config));
}

// One model is taken through a chain of states, and each expectation depends on the fields set
// above it, so the order of the lines matters.
TEST(CncSaveSingleModel, ControlRules)
{
    CConfigData config;
    config.MacroExecutor = 1;
    config.RapidPierce = 1;
    CLaserReg settings;
    CCncSaveSingleModel m(settings, config, false, false);
    using M = CCncSaveSingleModel;
    // Complete-first and plastic-coated shut each other out: setting either disables the other.
    // Raising the head becomes available only once complete-first is set.
    EXPECT_TRUE(m.Enabled(M::kCompleteFirst));
    EXPECT_FALSE(m.Enabled(M::kRaiseHead));
    m.PlasticCoated = true;
    EXPECT_FALSE(m.Enabled(M::kCompleteFirst));
    EXPECT_TRUE(m.Enabled(M::kPlasticSettings));
    m.PlasticCoated = false;
    m.CompleteFirst = true;
    EXPECT_FALSE(m.Enabled(M::kPlasticCoated));
    EXPECT_TRUE(m.Enabled(M::kRaiseHead));
    EXPECT_TRUE(m.Enabled(M::kRapidOnly));
    // The configuration still has RapidPierce on, so the rule has to follow the model's own field.
    m.RapidPierce = false;
    EXPECT_FALSE(m.Enabled(M::kRapidOnly));
    EXPECT_FALSE(m.Enabled(M::kSlugSettings));
    // Indexing fields only with an index mode; the count only when limited.
    EXPECT_FALSE(m.Shown(M::kSpacing));
    m.AutoIndex = 2;
    EXPECT_TRUE(m.Shown(M::kSpacing));
    m.Unlimited = true;
    EXPECT_FALSE(m.Enabled(M::kNumberOfParts));
    EXPECT_FALSE(m.Shown(M::kAlignHoles));
    // The last argument gives the reduced form: even with an index mode set, it shows neither
    // spacing nor program number.
    CCncSaveSingleModel limited(settings, config, false, true);
    limited.AutoIndex = 2;
    EXPECT_FALSE(limited.Shown(M::kProgramNumber));
    EXPECT_FALSE(limited.Shown(M::kSpacing));
    EXPECT_TRUE(limited.Shown(M::kComments));
}

TEST(CncSaveSingleModel, SpacingInTheDisplayUnitAndProgramNumber)
{
    CConfigData config;
    CLaserReg settings;
    // One above the highest number allowed, so the model starts from 1 instead.
    settings.NcSinglePartNumber = config.GetMaxProgramNumber() + 1;
    CCncSaveSingleModel metric(settings, config, true, false);
    EXPECT_EQ(metric.ProgramNumber, 1);
    EXPECT_EQ(metric.UnitText(), CString(u"mm."));
    // The text is in millimetres but Spacing is held in inches: 10 / 25.4 = 0.3937.
    ASSERT_TRUE(metric.SetSpacingText(u"10"));
    EXPECT_NEAR(metric.Spacing, 0.3937, 1e-4);
    metric.Apply(settings, u"/nc/P.cnc");
    EXPECT_NEAR(settings.SingleSpacing, 0.3937, 1e-4);
    CCncSaveSingleModel again(settings, config, true, false);
    EXPECT_EQ(again.SpacingText(), CString(u"10.00"));
    // The same stored spacing reads 10.00 in millimetres, with two decimals, and 0.394 in inches,
    // with three.
    CCncSaveSingleModel inch(settings, config, false, false);
    EXPECT_EQ(inch.SpacingText(), CString(u"0.394"));
    EXPECT_FALSE(inch.SetSpacingText(u"ten"));
    inch.ProgramNumber = 0;
    EXPECT_EQ(inch.Validate().Control, CCncSaveSingleModel::kProgramNumber);
}

} // namespace
