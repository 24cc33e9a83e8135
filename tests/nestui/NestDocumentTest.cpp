/*
 * Exercises CNestDocument through adding parts, loading and saving, marking changes and carrying
 * parameters over to a new document, with one plain test for the helper that completes file names.
 * The fixture supplies the document, scripted answers, recorded messages and a folder to write in.
 * The tests act on the document and then read back the nest, the modified flag, the notices to
 * listeners or the files on disk. Order matters inside a test, since later steps start from the
 * part list, path and flags that earlier ones left.
 */
#include "nestui/NestDocument.h"

#include "NestFixture.h"
#include "nest/Nest.h"
#include "nestui/NestDefaults.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tarnex::nestui::CNestDocument;
namespace fs = std::filesystem;

const std::string kData = TARNEX_ROOT_DATA;

using DocumentFixture = NestDocFixture;

TEST(PartExtension, OnlyTheFileNameDecides)
{
    struct Case {
        const char16_t* path;
        bool group;
        const char16_t* expected;
    } cases[] = {
        {u"/home/a.b/plate", false, u"/home/a.b/plate.prt"},
        {u"C:\\jobs.v2\\pair", true, u"C:\\jobs.v2\\pair.grp"},
        {u"/parts/plate.prt", false, u"/parts/plate.prt"},
        {u"/parts/odd.name", true, u"/parts/odd.name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarnex::nestui::WithPartExtension(c.path, c.group), CString(c.expected)) << CString(c.path).ToUtf8();
}

TEST_F(DocumentFixture, FirstPartSetsMaterialAndDefaultProcessLaterOnesAsk)
{
    CPartEntry* plate = doc->AddPartFile(Part("plate"), false);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->Name, Part("plate.prt"));
    EXPECT_EQ(plate->ID, CString(u"1"));
    EXPECT_EQ(plate->Priority, 5);
    EXPECT_EQ(doc->Nest().Material, CString(u"Stainless"));
    EXPECT_EQ(doc->Nest().NestParms->SkeletonProc, doc->GetEntryProcessType(*plate));
    EXPECT_TRUE(doc->IsModified());
    // An empty nest has no material to clash with, so the first part must go in without a
    // question.
    EXPECT_TRUE(ui.Questions().empty());

    // Another material asks; Cancel leaves the list as it was, OK adds.
    ui.AnswerYesNo(false);
    // The question comes before the entry is added, so a refusal gives null and the count stays at
    // 1.
    EXPECT_EQ(doc->AddPartFile(Part("bracket.prt"), false), nullptr);
    ASSERT_EQ(ui.Questions().size(), 1u);
    EXPECT_NE(ui.Questions()[0].ToUtf8().find("uses material [Mild Steel] which does not match material for sheet "
                                              "[Stainless]"),
              std::string::npos);
    EXPECT_EQ(doc->Nest().PartList.GetCount(), 1);
    ui.AnswerYesNo(true);
    CPartEntry* bracket = doc->AddPartFile(Part("bracket.prt"), false);
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(doc->Nest().PartList.GetCount(), 2);
    EXPECT_EQ(doc->Nest().Material, CString(u"Stainless"));
}

TEST_F(DocumentFixture, MissingFileIsSaidWithItsPathAndAddsNothing)
{
    int added = 0;
    // The comparison adds 0 or 1, so other kinds of change cannot disturb the counter.
    auto sub = doc->Listen([&](const tarnex::CDocChange& c) { added += c.What == CNestDocument::kChangePartAdded; });
    const CString missing = Utf(folder.path().string() + "/a.b/none");
    EXPECT_EQ(doc->AddPartFile(missing, false), nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    const std::string text = ui.Messages()[0].Text.ToUtf8();
    EXPECT_NE(text.find(" [" + folder.path().string() + "/a.b/none.prt]"), std::string::npos) << text;
    EXPECT_TRUE(doc->Nest().PartList.IsEmpty());
    EXPECT_EQ(added, 0);
    ASSERT_NE(doc->AddPartFile(Part("plate.prt"), false), nullptr);
    EXPECT_EQ(added, 1);
}

TEST_F(DocumentFixture, LoadSaveAndARefusedPage)
{
    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(kData).parent_path()); // the sample names its parts from the repository root
    const int status = doc->Load(Utf(kData + "/nests/sample.nst"));
    // Put back before the ASSERT, which leaves the test at once on failure and would strand later
    // tests in the other folder.
    fs::current_path(cwd);
    ASSERT_EQ(status, tarnex::kStatusSuccess);
    EXPECT_EQ(doc->Name(), CString(u"sample"));
    EXPECT_EQ(doc->Nest().PartList.GetCount(), 3);
    EXPECT_FALSE(doc->IsModified());

    const CString target = Utf((folder / "job.nst").string());
    doc->MarkNestChanged(0);
    // A hook that returns false stops the save before the file exists, and the document must stay
    // modified because the work is still unsaved.
    doc->BeforeSave = [] { return false; };
    EXPECT_EQ(doc->Save(target), tarnex::nestui::kStatusPageRefused);
    EXPECT_FALSE(fs::exists(folder / "job.nst"));
    EXPECT_TRUE(doc->IsModified());
    doc->BeforeSave = {};
    EXPECT_EQ(doc->Save(target), tarnex::kStatusSuccess);
    EXPECT_TRUE(fs::exists(folder / "job.nst"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->Name(), CString(u"job"));

    // A damaged file is refused and the nest stays.
    std::ofstream(folder / "bad.nst") << "<?xml version=\"1.0\"?><Document><Nest";
    EXPECT_NE(doc->Load(Utf((folder / "bad.nst").string())), tarnex::kStatusSuccess);
    EXPECT_EQ(doc->Nest().PartList.GetCount(), 3);
    EXPECT_EQ(doc->Path(), target);
}

TEST_F(DocumentFixture, ChangeWithFlagOneInvalidatesTheResult)
{
    std::vector<int> kinds;
    auto sub = doc->Listen([&](const tarnex::CDocChange& c) { kinds.push_back(c.What); });
    doc->Nest().NestValid = 1;
    doc->MarkNestChanged(0);
    EXPECT_EQ(doc->Nest().NestValid, 1);
    doc->MarkNestChanged(1);
    EXPECT_EQ(doc->Nest().NestValid, 0);
    // Both calls together give three notices in this order. The modified notice comes once, since
    // the second call finds the document already modified.
    EXPECT_EQ(kinds, (std::vector<int>{tarnex::CDocumentBase::kChangeModified, CNestDocument::kChangeNest,
                                       CNestDocument::kChangeResult}));
}

TEST_F(DocumentFixture, ParametersRoundTripThroughTheSettings)
{
    CNest& nest = doc->Nest();
    nest.NestParms->Method = 2;
    nest.NestParms->Spacing = 0.25f;
    nest.NestParms->CommonLine = 0;
    nest.BestSize = 1;
    doc->SaveParametersAsDefaults();
    // The second document shares the services but not the nest, so the values have to come back
    // through the settings. 0.25 is exact in binary, which lets the float be compared for
    // equality.
    CNestDocument next(services);
    next.InitNew(u"Nest2");
    EXPECT_EQ(next.Nest().NestParms->Method, 2);
    EXPECT_EQ(next.Nest().NestParms->Spacing, 0.25f);
    EXPECT_EQ(next.Nest().NestParms->CommonLine, 0);
    EXPECT_EQ(next.Nest().BestSize, 1);
}

} // namespace
