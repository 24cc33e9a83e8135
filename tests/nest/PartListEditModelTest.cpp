/*
 * Exercises the model behind a dialog that picks part and group files, without the dialog itself.
 * Begin sets the type, the material mode and the starting file; OnFileNameChange, OnTypeChange and
 * OnPreviewClicked then change the preview, which PreviewValid, Texts and SelectedMaterial report.
 * Finish writes the preview flag and the folders back to the settings. The model works on the
 * configuration and settings that the fixture hands over through CNestServices, so a test sets
 * those up first and reads the outcome from the same objects.
 */
#include "nest/PartListEditModel.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/NestModel.h"
#include "tests/nest/PreviewFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tarnex::nest::CPartListEditModel;
using tarnex::nest::PreviewSizeText;
using Type = CPartListEditModel::FileType;

CString Str(const std::filesystem::path& path) { return CString(path.string()); }

// Gives each test its own folder with two parts and two groups, and fresh settings. The services
// point at the members `config` and `settings`, so a test can change a setting under a living
// model.
class PartListEditModelTest : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first SetUp writes a group file.
    static void SetUpTestSuite() { RegisterNestClasses(); }
    void SetUp() override
    {
        services.Config = &config;
        services.Settings = &settings;
        tarnex::test::WriteRectanglePart(folder / "plate.prt", 10, 5, CString(u"SS 0.060"),
                                         {{0, u"P-100"}, {3, u"deburr"}});
        tarnex::test::WriteRectanglePart(folder / "tab.prt", 2, 1, CString(u"AL 0.090"));
        tarnex::test::WriteGroup(folder / "pair.grp", true, {{folder / "plate.prt", 0}, {folder / "tab.prt", 12}});
        tarnex::test::WriteGroup(folder / "loose.grp", false, {{folder / "plate.prt", 0}});
    }

    tarnex::test::TempFolder folder{"part-list-edit"};
    CConfigData config;
    CLaserReg settings;
    tarnex::nest::CNestServices services;
};

TEST(PreviewSizeText, InchesWithThreeDecimalsAndMillimetresWithTwo)
{
    // The sizes come in as inches, so 10 becomes 10 × 25.4 = 254.00 millimetres.
    EXPECT_EQ(PreviewSizeText(10, 5, false), CString(u"254.00 mm. x 127.00 mm."));
    EXPECT_EQ(PreviewSizeText(10, 5, true), CString(u"10.000 in. x 5.000 in."));
    // The third decimal is rounded, not cut off: 0.0626 gives 0.063.
    EXPECT_EQ(PreviewSizeText(0.0626, 120.5, true), CString(u"0.063 in. x 120.500 in."));
}

TEST_F(PartListEditModelTest, StartsInTheInitialPathsFolderElseInThePartFolder)
{
    settings.PartFilePath = u"/jobs/parts/";
    CPartListEditModel model(services);
    struct Case {
        const char16_t* initial;
        Type type;
        const char16_t* folder;
        int filter;
        bool skip;
    };
    // A bare name has no folder of its own and falls back to the part folder, yet it still skips
    // the first change; only the empty name does not. The filter index is 1 for parts and 2 for
    // groups.
    for (const Case& c :
         {Case{u"/work/a/b.prt", Type::parts, u"/work/a/", 1, true}, Case{u"", Type::groups, u"/jobs/parts/", 2, false},
          Case{u"b.prt", Type::parts, u"/jobs/parts/", 1, true}}) {
        const CPartListEditModel::CStart start = model.Begin(CString(c.initial), c.type, false, CString(), false);
        EXPECT_EQ(start.Folder, CString(c.folder)) << CString(c.initial);
        EXPECT_EQ(start.FilterIndex, c.filter);
        EXPECT_EQ(start.SkipFirstChange, c.skip);
        // The name comes back as it was given, with its folder.
        EXPECT_EQ(start.FileName, CString(c.initial));
    }
}

TEST(PartListEditModel, TheCurrentFileIsTheFirstQuotedNameInTheFolder)
{
    struct Case {
        bool multiple;
        const char16_t* box;
        const char16_t* expected;
    };
    // With several files allowed, the text of the box decides: a missing closing quote lets the
    // name run to the end, an empty box gives no file, and an absolute path is not put under the
    // folder. With a single file the box is ignored and the picked path counts.
    for (const Case& c : {Case{true, u"\"a.prt\" \"b.prt\"", u"/parts/a.prt"}, Case{true, u"c.prt", u"/parts/c.prt"},
                          Case{true, u"\"d e.prt", u"/parts/d e.prt"}, Case{true, u"", u""},
                          Case{true, u"/other/x.prt", u"/other/x.prt"}, Case{false, u"ignored", u"/picked/one.prt"}})
        EXPECT_EQ(CPartListEditModel::CurrentFile(c.multiple, CString(c.box), CString(u"/parts"),
                                                  CString(u"/picked/one.prt")),
                  CString(c.expected))
            << CString(c.box);
}

TEST_F(PartListEditModelTest, APartPreviewShowsItsSizeMaterialAndNotes)
{
    settings.PartPreviewFlag = 1;
    CPartListEditModel model(services);
    // The last argument asks for millimetres, the reverse of PreviewSizeText, where true means
    // inches.
    model.Begin(CString(), Type::parts, false, CString(), true);
    model.OnFileNameChange(Str(folder / "plate.prt"));
    ASSERT_TRUE(model.PreviewValid());
    const tarnex::nest::CPreviewTexts texts = model.Texts();
    EXPECT_EQ(texts.Size, CString(u"254.00 mm. x 127.00 mm."));
    EXPECT_EQ(texts.Material, CString(u"SS 0.060"));
    EXPECT_EQ(texts.Notes[0], CString(u"Part Number - P-100"));
    // Line 4 has no caption, and the empty lines are not shown.
    EXPECT_EQ(texts.Notes[3], CString(u" deburr"));
    EXPECT_TRUE(texts.Notes[1].IsEmpty());
    EXPECT_TRUE(texts.Extra.IsEmpty());

    // With blank notes printed, a captioned line shows its caption alone.
    settings.PrintBlankNotes = 1;
    // Texts reads the setting at each call, so the change shows without loading the part again.
    EXPECT_EQ(model.Texts().Notes[1], CString(u"Change Letter - "));
    EXPECT_TRUE(model.Texts().Notes[4].IsEmpty());
}

TEST_F(PartListEditModelTest, OnlyAFileOfTheTypesExtensionPreviewsOnAChangeButAClickLoadsAnyFile)
{
    settings.PartPreviewFlag = 1;
    // The copy holds a good part, so only its extension can keep it from being previewed on a
    // change.
    std::filesystem::copy_file(folder / "plate.prt", folder / "plate.bak");
    CPartListEditModel model(services);
    model.Begin(CString(), Type::parts, false, CString(), false);
    struct Case {
        const char* file;
        bool valid;
    };
    for (const Case& c :
         {Case{"plate.prt", true}, Case{"plate.bak", false}, Case{"missing.prt", false}, Case{"pair.grp", false}}) {
        model.OnFileNameChange(Str(folder / c.file));
        EXPECT_EQ(model.PreviewValid(), c.valid) << c.file;
    }
    // The click passes the new state of the preview along with the file, and the extension that
    // stopped the change above does not matter here.
    model.OnPreviewClicked(true, Str(folder / "plate.bak"));
    EXPECT_TRUE(model.PreviewValid());
    // Switching the preview off drops the file already loaded.
    model.OnPreviewClicked(false, Str(folder / "plate.bak"));
    EXPECT_FALSE(model.PreviewValid());
    // With the preview off a change loads nothing.
    model.OnFileNameChange(Str(folder / "plate.prt"));
    EXPECT_FALSE(model.PreviewValid());
}

TEST_F(PartListEditModelTest, OnlyAStructuredGroupPreviewsWithTheExtentsOfItsPlacedMembers)
{
    settings.PartPreviewFlag = 1;
    CPartListEditModel model(services);
    model.Begin(CString(), Type::parts, false, CString(), false);
    // The dialog's type index counts like the filter index: 2 is groups and 1 is parts.
    model.OnTypeChange(2);
    EXPECT_EQ(model.Type(), Type::groups);
    model.OnFileNameChange(Str(folder / "pair.grp"));
    ASSERT_TRUE(model.PreviewValid());
    // A loaded group leaves no part behind; only one of the two pointers is set.
    ASSERT_NE(model.PreviewGroup(), nullptr);
    EXPECT_EQ(model.PreviewPart(), nullptr);
    // The plate from 0 to 10, the tab from 12 to 14.
    EXPECT_EQ(model.Texts().Size, CString(u"14.000 in. x 5.000 in."));
    EXPECT_TRUE(model.Texts().Material.IsEmpty());
    // The members of loose.grp have no placement, so there are no extents to show, and the size of
    // the group before it must not linger.
    model.OnFileNameChange(Str(folder / "loose.grp"));
    EXPECT_FALSE(model.PreviewValid());
    EXPECT_TRUE(model.Texts().Size.IsEmpty());
    model.OnFileNameChange(Str(folder / "pair.grp"));
    // Changing the type alone discards the preview, before another file is named.
    model.OnTypeChange(1);
    EXPECT_FALSE(model.PreviewValid());
}

TEST_F(PartListEditModelTest, InMaterialModeTheFileGivenAtTheStartKeepsTheChosenMaterial)
{
    CPartListEditModel model(services);
    const auto start = model.Begin(Str(folder / "plate.prt"), Type::parts, true, CString(u"MS 0.250"), false);
    // The material mode previews whatever the setting says.
    EXPECT_TRUE(model.PreviewOn());
    // However often the dialog points at it, and by whatever path.
    for (const CString& same : {start.FileName, Str(folder / "." / "plate.prt")}) {
        // The second path has an extra "." in it, so the model has to recognise the same file and
        // not merely the same text.
        model.OnFileNameChange(same);
        EXPECT_TRUE(model.PreviewValid());
        EXPECT_EQ(model.SelectedMaterial(), CString(u"MS 0.250"));
        EXPECT_FALSE(model.TakeMaterialChanged());
    }
    model.OnFileNameChange(Str(folder / "tab.prt"));
    EXPECT_EQ(model.SelectedMaterial(), CString(u"AL 0.090"));
    EXPECT_TRUE(model.TakeMaterialChanged());
    // Taking the change also resets it, so a second call reports nothing new.
    EXPECT_FALSE(model.TakeMaterialChanged());
    // Back at the first file, its material is taken now.
    model.OnFileNameChange(start.FileName);
    // The starting file keeps the chosen material only until another file has been loaded; after
    // the tab it counts like the rest.
    EXPECT_EQ(model.SelectedMaterial(), CString(u"SS 0.060"));
    // The tab's AL 0.090 is selected first, so that SS 0.060 below can only have come from the
    // group.
    model.OnFileNameChange(Str(folder / "tab.prt"));
    // A group brings the material of its first member.
    model.OnTypeChange(2);
    model.OnFileNameChange(Str(folder / "pair.grp"));
    EXPECT_EQ(model.SelectedMaterial(), CString(u"SS 0.060"));
    const std::vector<CString> choices = model.MaterialChoices();
    EXPECT_NE(std::find(choices.begin(), choices.end(), CString(u"SS 0.060")), choices.end());
}

// The dialog used to store the folder above the chosen files when several were chosen, so that
// the next run opened one folder too high.
TEST_F(PartListEditModelTest, OKStoresThePreviewFlagAndTheChosenFilesOwnFolder)
{
    struct Case {
        std::vector<CString> chosen;
        bool oneFolder;
        const char16_t* partFolder;
        const char16_t* nestFolder;
    };
    // The folder stored is the one holding the first chosen file. With one folder for all, the
    // nest, CNC and CAD folders follow it; with nothing chosen, the folders stay as they were.
    const Case cases[] = {
        {{CString(u"/jobs/a/plate.prt")}, false, u"/jobs/a/", u"/nests/"},
        {{CString(u"/jobs/b/plate.prt"), CString(u"/jobs/b/tab.prt")}, false, u"/jobs/b/", u"/nests/"},
        {{CString(u"/jobs/c/plate.prt"), CString(u"/jobs/c/tab.prt")}, true, u"/jobs/c/", u"/jobs/c/"},
        {{}, false, u"/parts/", u"/nests/"},
    };
    for (const Case& c : cases) {
        // Finish writes into these settings, so they are put back for each case.
        settings.PartFilePath = u"/parts/";
        settings.NestFilePath = settings.CncFilePath = settings.CadFilePath = u"/nests/";
        settings.PartPreviewFlag = 1;
        config.OneFolderForAll = c.oneFolder ? 1 : 0;
        CPartListEditModel model(services);
        model.Begin(CString(), Type::parts, false, CString(), false);
        // The setting still says 1 here, so the 0 expected at the end must come from the model by
        // way of Finish.
        model.OnPreviewClicked(false, CString());
        model.Finish(c.chosen);
        EXPECT_EQ(settings.PartFilePath, CString(c.partFolder));
        EXPECT_EQ(settings.NestFilePath, CString(c.nestFolder));
        EXPECT_EQ(settings.CncFilePath, CString(c.nestFolder));
        EXPECT_EQ(settings.CadFilePath, CString(c.nestFolder));
        EXPECT_EQ(settings.PartPreviewFlag, 0);
    }
}

} // namespace
