/*
 * Checks what happens when a file is chosen and previewed. Free functions are tried on plain paths
 * first: the extension a filter index supplies, the files a choice turns into, the folder settings
 * it updates and the kind an extension gives. The fixture tests then write real files, pass Show a
 * path, an on flag and an inches flag, and read back the preview's kind and texts. Show replaces
 * what the preview held before, so one preview can serve several files in a row.
 */
#include "app/FilePreview.h"

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "tests/nest/PreviewFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::app::CChosenFile;
using tarnex::app::CFilePreview;
using Kind = CFilePreview::Kind;

const fs::path kSamples = fs::path(TARNEX_TEST_DATA) / ".." / ".." / "data";

CString PathText(const fs::path& path) { return CString(path.string()); }

TEST(FileTypes, EachFilterIndexHasItsDefaultExtension)
{
    // The position in the table is the filter index, so 3 must give .nst. Indexes 0 and 11 have no
    // extension, and -1, outside the table, gives the same empty string.
    const char16_t* const expected[] = {u"",     u".prt", u".grp", u".nst", u".cnc", u".lib",
                                        u".ldn", u".ldt", u".rpt", u".grd", u".fxt", u""};
    for (int index = 0; index <= 11; ++index)
        EXPECT_EQ(tarnex::app::DefaultExtensionOfType(index), CString(expected[index])) << index;
    EXPECT_EQ(tarnex::app::DefaultExtensionOfType(-1), CString());
}

TEST(FileTypes, ANameWithoutExtensionTakesTheFiltersAndAPdfGoesToTheDesktop)
{
    struct Case {
        const char16_t* given;
        int filter;
        const char16_t* path;
        CChosenFile::Action how;
    };
    using A = CChosenFile::Action;
    // Only the last name of a path counts: the dot in /jobs/v1.2 belongs to a folder, so plate
    // still gets .prt. An extension that is given stays, even when filter 3 would supply .nst. The
    // final extension picks the action whatever its case, so x.PDF goes to the shell but x.pdf.rpt
    // opens as a document.
    const Case cases[] = {
        {u"/jobs/plate", 3, u"/jobs/plate.nst", A::document},
        {u"/jobs/v1.2/plate", 1, u"/jobs/v1.2/plate.prt", A::document},
        {u"/jobs/plate.prt", 3, u"/jobs/plate.prt", A::document},
        {u"/jobs/x.PDF", 1, u"/jobs/x.PDF", A::shell},
        {u"/jobs/x.pdf.rpt", 8, u"/jobs/x.pdf.rpt", A::document},
        {u"/jobs/plate", 11, u"/jobs/plate", A::document},
    };
    for (const Case& c : cases) {
        const std::vector<CChosenFile> chosen = tarnex::app::ChosenFiles({CString(c.given)}, c.filter);
        ASSERT_EQ(chosen.size(), 1u);
        EXPECT_EQ(chosen[0].Path, CString(c.path)) << CString(c.given);
        EXPECT_EQ(chosen[0].How, c.how) << CString(c.given);
    }
    const std::vector<CChosenFile> three =
        tarnex::app::ChosenFiles({CString(u"/a/c.nst"), CString(u"/a/a"), CString(u"/a/b.pdf")}, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].Path, CString(u"/a/c.nst"));
    EXPECT_EQ(three[1].Path, CString(u"/a/a.nst"));
    EXPECT_EQ(three[2].How, CChosenFile::Action::shell);
}

TEST(FileTypes, TheFolderOfTheFirstFileIsStoredForItsType)
{
    struct Case {
        int filter;
        bool oneFolder;
        const char16_t *part, *nest, *cnc, *cad, *library, *lead;
    };
    // Each row lists all six folders after the call, so one that must not move is checked like the
    // one that must. Filters 1 and 2 share the part folder. Filter 6 moves only the lead-in folder
    // even with one folder for all, and filter 0 moves none.
    const Case cases[] = {
        {1, false, u"/new/", u"/n", u"/c", u"/d", u"/l", u"/e"},
        {2, false, u"/new/", u"/n", u"/c", u"/d", u"/l", u"/e"},
        {3, false, u"/p", u"/new/", u"/c", u"/d", u"/l", u"/e"},
        {8, false, u"/p", u"/n", u"/new/", u"/d", u"/l", u"/e"},
        {5, false, u"/p", u"/n", u"/c", u"/d", u"/new/", u"/e"},
        {7, false, u"/p", u"/n", u"/c", u"/d", u"/l", u"/new/"},
        // One folder for all: a nest moves the CAD, part, nest and NC folders together.
        {3, true, u"/new/", u"/new/", u"/new/", u"/new/", u"/l", u"/e"},
        {6, true, u"/p", u"/n", u"/c", u"/d", u"/l", u"/new/"},
        {0, false, u"/p", u"/n", u"/c", u"/d", u"/l", u"/e"},
    };
    for (const Case& c : cases) {
        CLaserReg settings;
        CConfigData config;
        config.OneFolderForAll = c.oneFolder ? 1 : 0;
        settings.PartFilePath = u"/p";
        settings.NestFilePath = u"/n";
        settings.CncFilePath = u"/c";
        settings.CadFilePath = u"/d";
        settings.LibraryFilePath = u"/l";
        settings.LeadInPath = u"/e";
        // What gets stored is the folder of /new/first.x with its closing slash. The filter index
        // and the preview flag are stored too, even for filter 0.
        tarnex::app::RememberFileOpen(settings, config, c.filter, true, CString(u"/new/first.x"));
        EXPECT_EQ(settings.PartFilePath, CString(c.part)) << c.filter;
        EXPECT_EQ(settings.NestFilePath, CString(c.nest)) << c.filter;
        EXPECT_EQ(settings.CncFilePath, CString(c.cnc)) << c.filter;
        EXPECT_EQ(settings.CadFilePath, CString(c.cad)) << c.filter;
        EXPECT_EQ(settings.LibraryFilePath, CString(c.library)) << c.filter;
        EXPECT_EQ(settings.LeadInPath, CString(c.lead)) << c.filter;
        EXPECT_EQ(settings.LastFileType, c.filter);
        EXPECT_EQ(settings.PartPreviewFlag, 1);
        if (c.filter != 0) {
            EXPECT_EQ(tarnex::app::FolderOfType(settings, c.filter), CString(u"/new/"));
        }
    }
}

TEST(FilePreviewKind, TheKindIsTheFilesRealExtension)
{
    struct Case {
        const char16_t* path;
        Kind kind;
    };
    // The match needs the dot and the whole extension but ignores case: X.PRT is a part, while
    // xprt and x.sprt only end in the same letters. In /a.prt/x the dot is in a folder's name, so
    // the file itself has no extension.
    for (const Case& c : {Case{u"/a/x.prt", Kind::part}, Case{u"/a/X.PRT", Kind::part}, Case{u"/a/xprt", Kind::none},
                          Case{u"/a/x.sprt", Kind::none}, Case{u"/a/x.grp", Kind::group},
                          Case{u"/a/x.dxf", Kind::drawing}, Case{u"/a/x.IGS", Kind::drawing},
                          Case{u"/a/x.nst", Kind::nest}, Case{u"/a/x.grd", Kind::none}, Case{u"/a.prt/x", Kind::none}})
        EXPECT_EQ(CFilePreview::KindOfFile(CString(c.path)), c.kind) << CString(c.path);
}

// Gives each test a fresh folder of small files and the services a preview takes. Those services
// point at config and settings, so all three must outlive the preview; they do, because each test
// keeps its preview as a local.
class FilePreviewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterNestClasses(); }
    void SetUp() override
    {
        services.Config = &config;
        services.Settings = &settings;
        tarnex::test::WriteRectanglePart(folder / "plate.prt", 10, 5, CString(u"SS 0.060"), {{0, u"P-100"}});
        tarnex::test::WriteRectanglePart(folder / "tab.prt", 2, 1);
        tarnex::test::WriteGroup(folder / "pair.grp", true, {{folder / "plate.prt", 0}, {folder / "tab.prt", 12}});
        tarnex::test::WriteGroup(folder / "empty.grp", true, {});
        // The group names a part that is never written, so the group file is there but its part
        // cannot be loaded.
        tarnex::test::WriteGroup(folder / "lost.grp", true, {{folder / "gone.prt", 0}});
    }

    tarnex::test::TempFolder folder{"file-preview"};
    CConfigData config;
    CLaserReg settings;
    tarnex::nest::CNestServices services;
};

TEST_F(FilePreviewTest, APartShowsItsSizeInTheDisplayUnitsItsMaterialAndNotes)
{
    CFilePreview preview(services);
    preview.Show(PathText(folder / "plate.prt"), true, false);
    ASSERT_EQ(preview.PreviewKind(), Kind::part);
    // The part was written as 10 by 5 inches: 10 x 25.4 = 254.00 and 5 x 25.4 = 127.00. A false
    // last argument gives millimetres with two decimals, a true one inches with three.
    EXPECT_EQ(preview.Texts().Size, CString(u"254.00 mm. x 127.00 mm."));
    EXPECT_EQ(preview.Texts().Material, CString(u"SS 0.060"));
    EXPECT_EQ(preview.Texts().Notes[0], CString(u"Part Number - P-100"));
    preview.Show(PathText(folder / "plate.prt"), true, true);
    EXPECT_EQ(preview.Texts().Size, CString(u"10.000 in. x 5.000 in."));
}

TEST_F(FilePreviewTest, AGroupWithoutLoadedPartsShowsNoPreview)
{
    CFilePreview preview(services);
    preview.Show(PathText(folder / "pair.grp"), true, true);
    ASSERT_EQ(preview.PreviewKind(), Kind::group);
    EXPECT_EQ(preview.Texts().Material, CString(u"2 parts"));
    // The plate lies at 0 and is 10 long, the tab at 12 and is 2 long, so the group reaches 12 + 2
    // = 14. The plate's 5 is the larger width.
    EXPECT_EQ(preview.Texts().Size, CString(u"14.000 in. x 5.000 in."));
    for (const char* name : {"empty.grp", "lost.grp"}) {
        preview.Show(PathText(folder / name), true, true);
        EXPECT_EQ(preview.PreviewKind(), Kind::none) << name;
        EXPECT_TRUE(preview.Texts().Material.IsEmpty()) << name;
    }
}

TEST_F(FilePreviewTest, ANestShowsItsMaterialLayoutsSheetsAndFirstSheet)
{
    CNest nest;
    nest.Material = u"MS 0.250";
    // Copies of 3 and 2 make 5 sheets from 2 layouts, so the two counts cannot be mistaken for
    // each other. The move hands each layout to the list, so it must be filled in before AddTail.
    for (int copies : {3, 2}) {
        auto layout = std::make_unique<CNestLayout>();
        layout->SheetLength = 96;
        layout->SheetWidth = 48;
        layout->Copies = copies;
        nest.LayoutList.AddTail(std::move(layout));
    }
    ASSERT_EQ(nest.Save(PathText(folder / "job.nst")), tarnex::kStatusSuccess);
    CFilePreview preview(services);
    preview.Show(PathText(folder / "job.nst"), true, true);
    ASSERT_EQ(preview.PreviewKind(), Kind::nest);
    EXPECT_EQ(preview.Texts().Material, CString(u"MS 0.250"));
    EXPECT_EQ(preview.Texts().Extra, CString(u"2 layouts"));
    EXPECT_EQ(preview.Texts().Notes[0], CString(u"5 sheets"));
    EXPECT_EQ(preview.Texts().Size, CString(u"96.000 in. x 48.000 in."));
}

TEST_F(FilePreviewTest, ADrawingShowsItsExtentsInInches)
{
    CFilePreview preview(services);
    preview.Show(PathText(kSamples / "drawings" / "remnant-in.dxf"), true, true);
    ASSERT_EQ(preview.PreviewKind(), Kind::drawing);
    EXPECT_FALSE(preview.Texts().Size.IsEmpty());
    EXPECT_NE(preview.Texts().Size.Find(CString(u" in. x ")), -1);
}

TEST_F(FilePreviewTest, NothingShowsWithThePreviewOffOrForAFileThatDoesNotRead)
{
    fs::create_directories(folder / "folder.prt");
    std::ofstream(folder / "broken.prt") << "<?xml version=\"1.0\"?><Document><Part";
    std::ofstream(folder / "broken.nst") << "not a nest";
    CFilePreview preview(services);
    struct Case {
        fs::path path;
        bool on;
    };
    for (const Case& c :
         {Case{folder / "plate.prt", false}, Case{folder / "missing.prt", true}, Case{folder / "folder.prt", true},
          Case{folder / "broken.prt", true}, Case{folder / "broken.nst", true}, Case{fs::path(), true}}) {
        // A good part is shown first so that the kind and texts are filled. The second call must
        // then clear them, which a new, still empty preview could not prove.
        preview.Show(PathText(folder / "plate.prt"), true, true);
        preview.Show(PathText(c.path), c.on, true);
        EXPECT_EQ(preview.PreviewKind(), Kind::none) << c.path;
        EXPECT_TRUE(preview.Texts().Size.IsEmpty()) << c.path;
        EXPECT_TRUE(preview.Texts().Material.IsEmpty()) << c.path;
        EXPECT_TRUE(preview.Texts().Notes[0].IsEmpty()) << c.path;
    }
}

} // namespace
