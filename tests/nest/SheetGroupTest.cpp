/*
 * Checks how sheets, groups and part lists are written, read back and refused. The sheet and group
 * tests work in a temporary folder: they save an object or write raw bytes, load them into a fresh
 * object and compare its contents or the status. Groups name their parts by path, so the part
 * files have to exist before a group is loaded, unless the test is about a missing member. Damaged
 * input must end in a definite status, and a refused group must stay empty. Part lists are parsed
 * straight from text, without a file.
 */
#include "nest/Group.h"
#include "nest/Nest.h"
#include "nest/NestStatus.h"
#include "nest/PartListFile.h"
#include "nest/Sheet.h"

#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/PartServices.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/StatusCodes.h"
#include "ReadOnlySave.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarnex::kStatusSuccess;
using namespace tarnex::nest;

const tarnex::part::CPartServices& Neutral() { return tarnex::part::NeutralPartServices(); }

// Shares the folder and the helpers among the sheet and group tests. Each test has its own `dir_`,
// so file names can be used again from test to test.
class FilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterNestClasses(); }
    CString PathOf(const std::string& name) const { return CString((dir_ / name).string().c_str()); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string Read(const std::string& name) const
    {
        std::string bytes;
        tarnex::ReadFileBytes((dir_ / name).string(), bytes);
        return bytes;
    }
    // A sample part copied into the folder, changed by `edit` before it is saved.
    template <class Edit> CString SamplePart(const std::string& name, Edit edit) const
    {
        // The checks here are EXPECT and not ASSERT, because GoogleTest's ASSERT macros return
        // without a value and do not compile in a function that returns one.
        CPart part;
        EXPECT_EQ(part.Load(CString(TARNEX_ROOT_DATA "/parts/plate.prt"), true).status, kStatusSuccess);
        edit(part);
        EXPECT_EQ(part.WriteXmlDocument(PathOf(name)), kStatusSuccess);
        return PathOf(name);
    }
    CString SamplePart(const std::string& name) const
    {
        // An edit that does nothing gives a plain copy of the sample.
        return SamplePart(name, [](CPart&) {});
    }

    tarnex::test::TempFolder dir_{"tarnex-nest-files"};
};

// --- sheets ---

TEST_F(FilesTest, SheetSavesAndLoadsItsOutlineAndVoids)
{
    CSheet sheet;
    sheet.SetRectangle(96, 48);
    // This void covers 1 × 48, which is the whole area of 48 expected below; the next one is only
    // 0.0005 wide and must add neither a void nor area.
    sheet.AddRectVoid(0, 0, 1, 48, 1, Neutral());
    sheet.AddRectVoid(5, 5, 5.0005f, 9, 1, Neutral()); // too narrow
    EXPECT_EQ(sheet.Voids.GetCount(), 1);
    EXPECT_DOUBLE_EQ(sheet.VoidArea, 48.0);
    sheet.Clearance = 0.25f;
    ASSERT_EQ(sheet.Save(PathOf("a.sht")), kStatusSuccess);
    // Needs xmllint on the machine. It checks only that the document is well formed, not what the
    // elements mean.
    EXPECT_EQ(std::system(("xmllint --noout '" + (dir_ / "a.sht").string() + "'").c_str()), 0);
    CSheet again;
    ASSERT_EQ(again.Load(PathOf("a.sht"), Neutral()).status, kStatusSuccess);
    EXPECT_EQ(again.Version, 1);
    EXPECT_EQ(again.MaxX, 96.0f);
    EXPECT_EQ(again.Clearance, 0.25f);
    EXPECT_EQ(again.Voids.GetCount(), 1);
    ASSERT_TRUE(again.Outline);
    EXPECT_EQ(again.Name, PathOf("a.sht"));
    // Comparing the whole text also covers the values that are not checked one by one above.
    EXPECT_EQ(again.XmlText(), sheet.XmlText());
}

TEST_F(FilesTest, SheetLoadStatuses)
{
    // The document element is left open here; the cases that use it add the closing tag.
    const std::string head = "<?xml version=\"1.0\" ?>\n<Document AppVersion=\"0.1\">";
    CSheet rect;
    rect.SetRectangle(2, 1);
    std::string good = rect.XmlText();
    struct Case {
        const char* what;
        std::string bytes;
        int status;
        int voids;
    };
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    std::string noMarker("\x01\0\0\0\x01\0\0\0", 8);
    // The marker fills the first four bytes and the version the next four: 1 here, and 0 in the
    // case that is refused for its version.
    std::string archive("\x97\x19\x23\x12\x01\0\0\0", 8); // a sheet file whose outline follows
    archive += std::string("\0", 1) + std::string(20, '\0') + std::string("\xFF\xFF", 2);
    const std::vector<Case> cases = {
        {"XML without voids", good, kStatusSuccess, 0},
        {"XML without outline", head + "<Sheet Version=\"1\"/></Document>", kSheetFileReadError, 0},
        {"XML without Sheet", head + "</Document>", kSheetFileReadError, 0},
        {"archive with another marker", noMarker, kSheetFileIncompatible, 0},
        {"archive of version 0", std::string("\x97\x19\x23\x12\0\0\0\0", 8), kSheetFileIncompatible, 0},
        {"archive sheet with its outline", archive, kSheetFileReadError, 0},
        {"two bytes", "ab", kSheetFileReadError, 0},
    };
    for (const Case& c : cases) {
        Write("s.sht", c.bytes);
        CSheet sheet;
        EXPECT_EQ(sheet.Load(PathOf("s.sht"), Neutral()).status, c.status) << c.what;
        EXPECT_EQ(sheet.Voids.GetCount(), c.voids) << c.what;
        // An XML sheet takes the name of its file even when reading it fails.
        if (c.bytes.find("<?xml") == 0) {
            EXPECT_EQ(sheet.Name, PathOf("s.sht")) << c.what;
        }
    }
    CSheet sheet;
    EXPECT_EQ(sheet.Load(PathOf("none.sht"), Neutral()).status, kSheetFileCannotOpen);
}

TEST_F(FilesTest, EveryTruncationOfASheetFileGivesAStatus)
{
    CSheet sheet;
    sheet.SetRectangle(10, 5);
    sheet.AddRectVoid(1, 1, 2, 2, 1, Neutral());
    const std::string good = sheet.XmlText();
    // Runs from the empty file to the text short of its last byte. Success is allowed as well, so
    // this asks for one of the known statuses and not for each cut to be refused.
    for (size_t n = 0; n < good.size(); ++n) {
        Write("t.sht", good.substr(0, n));
        CSheet s;
        const int status = s.Load(PathOf("t.sht"), Neutral()).status;
        EXPECT_TRUE(status == kSheetFileReadError || status == kSheetFileIncompatible || status == kStatusSuccess) << n;
    }
}

TEST_F(FilesTest, SheetMovesToTheMaximumCorner)
{
    CSheet sheet;
    sheet.SetRectangle(96, 48);
    sheet.AddRectVoid(0, 0, 1, 48, 1, Neutral());
    // The corner goes from (96, 48) to (120, 60), so everything shifts by 24 and 12, the void
    // included.
    sheet.MoveMaxCornerTo(120, 60, Neutral());
    EXPECT_EQ(sheet.MinX, 24.0f);
    EXPECT_EQ(sheet.MinY, 12.0f);
    double lo = 0, hi = 0;
    // After the move the void reaches from 12 to 60 in Y, so the level line at 30 crosses it, from
    // 24 to 25 in X.
    ASSERT_TRUE(sheet.Voids.GetHead()->LineCrossingInterval(0, 30, lo, hi));
    EXPECT_NEAR(lo, 24.0, 1e-5);
    EXPECT_NEAR(hi, 25.0, 1e-5);
}

// --- groups ---

TEST_F(FilesTest, GroupSavesAsVersionFiveAndLoadsItsParts)
{
    const CString plate = SamplePart("plate.prt");
    CGroup group;
    group.Structured = 1;
    group.RotationAngle = 45;
    group.Grain = 1;
    for (int i = 0; i < 2; ++i) {
        auto e = std::make_unique<CGroupEntry>();
        e->Name = plate;
        e->X = 10.0f * i;
        e->Angle = 90;
        e->Mirror = i;
        group.Entries.AddTail(std::move(e));
    }
    ASSERT_EQ(group.Save(PathOf("g.grp")), kStatusSuccess);
    // The file opens with its version as four bytes, the lowest first.
    EXPECT_EQ(Read("g.grp").substr(0, 4), std::string("\x05\0\0\0", 4));
    CGroup again;
    ASSERT_EQ(again.Load(PathOf("g.grp"), NeutralNestServices()).status, kStatusSuccess);
    EXPECT_EQ(again.Name, PathOf("g.grp"));
    EXPECT_EQ(again.RotationAngle, 45);
    EXPECT_EQ(again.Grain, 1);
    EXPECT_EQ(again.SpanSheets, 0); // a version 5 file keeps its own value
    ASSERT_EQ(again.Entries.GetCount(), 2);
    EXPECT_EQ(again.Entries.GetTail()->Mirror, 1);
    EXPECT_EQ(again.Parts.GetCount(), 1); // one model per part file
    EXPECT_EQ(again.GetPartCount(), 2);
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    again.GetExtents(minX, minY, maxX, maxY, NeutralNestServices());
    // The two copies of the plate stand 10 apart in X, so together they must span more than 10.
    EXPECT_GT(maxX - minX, 10.0f);
    again.Structured = 0;
    // The quantities count only in an unstructured group: 2 + 3 = 5. While the group was
    // structured, each entry counted as one placed part.
    again.Entries.GetHead()->Quantity = 2;
    again.Entries.GetTail()->Quantity = 3;
    EXPECT_EQ(again.GetPartCount(), 5);
}

TEST_F(FilesTest, GroupMembersThatCannotBeUsed)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*edit)(CPart&);
        int status;
    };
    // Saving does not look into the members; their faults come to light only on loading. The
    // usable row shows that the refusals come from the edits and not from the sample part.
    const Case cases[] = {
        {"outline excluded", [](CPart& p) { p.Outline->Opt |= FeatureFlag::Excluded; }, kGroupPartWithoutOutline},
        {"preprocessed features", [](CPart& p) { p.PreProcessed.AddTail(p.Outline->Clone()); }, kGroupPartPreprocessed},
        {"usable", [](CPart&) {}, kStatusSuccess},
    };
    for (const Case& c : cases) {
        // The same file is written anew for each case, so the group always names the part just
        // edited.
        const CString part = SamplePart("member.prt", c.edit);
        CGroup group;
        auto e = std::make_unique<CGroupEntry>();
        e->Name = part;
        group.Entries.AddTail(std::move(e));
        ASSERT_EQ(group.Save(PathOf("m.grp")), kStatusSuccess);
        CGroup again;
        EXPECT_EQ(again.Load(PathOf("m.grp"), NeutralNestServices()).status, c.status) << c.what;
    }
}

// Answers every file question with one path and counts the questions.
class FileAnswer : public tarnex::CHeadlessInteraction {
public:
    CString answer;
    int asked = 0;
    int files = 0;
    // Says yes whatever the default is, so that the search for a missing member goes on to
    // ChooseFile.
    bool AskYesNo(const CString&, bool) override
    {
        ++asked;
        return true;
    }
    CString ChooseFile(const CString&, const CString&, const CString&) override
    {
        ++files;
        return answer;
    }
};

TEST_F(FilesTest, MissingMemberIsLookedForOnce)
{
    // This file can be opened but holds no part. The read error expected below, in place of
    // "cannot open", thus proves that the answer was really tried.
    Write("broken.prt", "<?xml version=\"1.0\" ?><Document/>");
    FileAnswer ui;
    ui.answer = PathOf("broken.prt");
    CNestServices services;
    services.Interaction = &ui;
    CGroup group;
    auto e = std::make_unique<CGroupEntry>();
    e->Name = u"/nowhere/missing.prt";
    group.Entries.AddTail(std::move(e));
    ASSERT_EQ(group.Save(PathOf("l.grp")), kStatusSuccess);
    CGroup again;
    EXPECT_EQ(again.Load(PathOf("l.grp"), services).status, kPartFileReadError);
    // An answer that turns out to be unusable must not lead to a second question.
    EXPECT_EQ(ui.asked, 1);
    EXPECT_EQ(ui.files, 1);

    ui.answer = CString(); // nobody answers: the member stays missing
    EXPECT_EQ(again.Load(PathOf("l.grp"), services).status, kPartFileCannotOpen);
}

TEST_F(FilesTest, WindowsMemberPathIsFoundBesideTheGroup)
{
    // The name on disk differs from the member's in case as well as in folder, so the search has
    // to split the path at backslashes and compare names without regard to case.
    SamplePart("Plate.PRT");
    CGroup group;
    auto e = std::make_unique<CGroupEntry>();
    e->Name = u"C:\\Parts\\plate.prt";
    group.Entries.AddTail(std::move(e));
    ASSERT_EQ(group.Save(PathOf("w.grp")), kStatusSuccess);
    tarnex::CHeadlessInteraction ui;
    CNestServices services;
    services.Interaction = &ui;
    CGroup again;
    ASSERT_EQ(again.Load(PathOf("w.grp"), services).status, kStatusSuccess);
    // The entry takes over the path that was found, spelled as on disk.
    EXPECT_EQ(again.Entries.GetHead()->Name, PathOf("Plate.PRT"));
}

TEST_F(FilesTest, GroupSaveIntoReadOnlyFolderFailsAndKeepsTheOldFile)
{
    CGroup group;
    ASSERT_EQ(group.Save(PathOf("k.grp")), kStatusSuccess);
    const std::string before = Read("k.grp");
    // The added entry makes the new contents differ from the old; otherwise an overwritten file
    // would look the same as one that was kept.
    group.Entries.AddTail(std::make_unique<CGroupEntry>());
    const int status = SaveIntoReadOnlyFolder(dir_.path(), [&] { return group.Save(PathOf("k.grp")); });
    // Under root the save runs in a child process, and its exit code carries only the low eight
    // bits of the status.
    EXPECT_EQ(status, geteuid() == 0 ? kGroupFileWriteError & 0xFF : kGroupFileWriteError);
    EXPECT_EQ(Read("k.grp"), before);
}

TEST_F(FilesTest, EveryTruncationOfAGroupFileGivesAStatus)
{
    CGroup group;
    for (int i = 0; i < 3; ++i) {
        auto e = std::make_unique<CGroupEntry>();
        e->Name = u"/p/a.prt";
        group.Entries.AddTail(std::move(e));
    }
    const std::vector<uint8_t> bytes = group.ArchiveBytes();
    const std::string good(bytes.begin(), bytes.end());
    for (size_t n = 0; n < good.size(); ++n) {
        CGroup g;
        // Unlike a sheet, a group has no prefix that may pass: each cut, the empty one included,
        // must give a read error. Three entries let the cuts fall inside and between members.
        const int status = g.ReadArchive(good.substr(0, n));
        EXPECT_EQ(status, kGroupFileReadError) << n;
    }
    CGroup g;
    EXPECT_EQ(g.ReadArchive(good), kStatusSuccess);
}

// Bytes that are not a group file of this program are refused as such, with where reading
// stopped: a version it never wrote, or bytes after the group. An old file of version 1 is empty.
TEST_F(FilesTest, WhatIsNotAGroupFileIsRefused)
{
    CGroup group;
    group.Entries.AddTail(std::make_unique<CGroupEntry>());
    const std::vector<uint8_t> bytes = group.ArchiveBytes();
    const std::string good(bytes.begin(), bytes.end());
    // The four raw bytes of the number, in the machine's own order, to take the place of the
    // version at the start of a file.
    auto version = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The fixed seed gives the same noise in each run.
    std::mt19937 random(89);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = char(random());
    // The first four bytes are set to a negative version, so that the expected result does not
    // hang on what the generator happens to put there.
    noise.replace(0, 4, version(-123456789));
    // `stopped` is the offset reached: 4 when the version alone decides, and the full length of
    // the good bytes when only the extra "x" is left over.
    const struct {
        const char* what;
        std::string bytes;
        int status;
        int64_t stopped;
    } cases[] = {
        {"a negative version", version(-1) + good.substr(4), kGroupFileNotValid, 4},
        {"a version not yet written", version(6) + good.substr(4), kGroupFileNotValid, 4},
        {"random bytes", noise, kGroupFileNotValid, 4},
        {"bytes after the group", good + "x", kGroupFileNotValid, int64_t(good.size())},
        {"the old version 1, whatever follows", version(1) + "anything", kStatusSuccess, 4},
        {"the file as written", good, kStatusSuccess, int64_t(good.size())},
    };
    for (const auto& c : cases) {
        CGroup g;
        // The start value of -1 matches no case, so a position that was never reported would show.
        int64_t stopped = -1;
        EXPECT_EQ(g.ReadArchive(c.bytes, &stopped), c.status) << c.what;
        EXPECT_EQ(stopped, c.stopped) << c.what;
        // This matters most for the bytes after the group: its entry had been read by then and
        // must be dropped again.
        if (c.status != kStatusSuccess) {
            EXPECT_EQ(g.Entries.GetCount(), 0) << c.what;
        }
    }
}

// --- part lists ---

TEST(PartListFile, TextAndXmlForms)
{
    struct Case {
        const char* what;
        std::string text;
        int status;
        // The items expected even on failure: those read before the bad line stay in the list.
        std::vector<std::pair<std::string, int>> items;
    };
    // Blank lines, leading blanks, tabs and Windows line ends are accepted. In XML a part without
    // a quantity counts as one, and a part with an empty name is passed over.
    const std::vector<Case> cases = {
        {"plain lines", "a.prt 2\n\n  b.prt\t3\r\n", kStatusSuccess, {{"a.prt", 2}, {"b.prt", 3}}},
        {"quoted path with blanks", "\"/my parts/c.prt\" 4\n", kStatusSuccess, {{"/my parts/c.prt", 4}}},
        {"unquoted path with a blank", "a.prt 1\n/my parts/c.prt 4\n", kPartListImportFailed, {{"a.prt", 1}}},
        {"no quantity", "a.prt\n", kPartListImportFailed, {}},
        {"group file", "x.grp 1\n", kPartListImportFailed, {}},
        {"xml",
         "<?xml version=\"1.0\"?>\n<PartList><Part Name=\"a.prt\" Quantity=\"5\"/><Part Name=\"\"/><Part "
         "Name=\"b.prt\"/></PartList>",
         kStatusSuccess,
         {{"a.prt", 5}, {"b.prt", 1}}},
        {"broken xml", "<?xml version=\"1.0\"?>\n<PartList><Part", kPartListImportFailed, {}},
    };
    for (const Case& c : cases) {
        std::vector<CPartListItem> items;
        EXPECT_EQ(ParsePartList(c.text, items), c.status) << c.what;
        std::vector<std::pair<std::string, int>> got;
        for (const CPartListItem& i : items)
            got.emplace_back(i.Name.ToUtf8(), i.Quantity);
        EXPECT_EQ(got, c.items) << c.what;
    }
    std::string many;
    for (int i = 0; i < 120; ++i)
        many += "p" + std::to_string(i) + ".prt 1\n";
    std::vector<CPartListItem> items;
    EXPECT_EQ(ParsePartList(many, items), kStatusSuccess);
    // Of the 120 lines only 100 are kept by default, and this still counts as success.
    EXPECT_EQ(items.size(), 100u);
    // A group with members already has less room, and the members that did not fit are counted.
    items.clear();
    int leftOut = 0;
    // With room for 90, 120 - 90 = 30 are left out. The blank line added at the end must not be
    // counted among them.
    EXPECT_EQ(ParsePartList(many + "\n", items, &leftOut, 90), kStatusSuccess);
    EXPECT_EQ(items.size(), 90u);
    EXPECT_EQ(leftOut, 30);
}

} // namespace
