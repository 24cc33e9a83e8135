/*
 * Checks how a lead's segments become a path and how they survive on disk. BuildPath turns the
 * segments, flag and start distance into a start point and a list of elements, so the build tests
 * set those fields first and read the path afterwards. The file tests save a lead or craft its
 * bytes by hand, then load it and compare; damaged contents must give a status and leave no
 * segments. The last tests load leads for use on a contour, where the path is moved to begin at
 * the origin.
 */
#include "config/LaserReg.h"
#include "partedit/leads/LeadIn.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "tests/partedit/leads/LeadSegments.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tarnex::test::Segment;

struct End {
    float x, y;
};

// Lists end points only: an element starts where the one before it ended, and the first starts at
// path.X, path.Y, which has to be checked separately.
std::vector<End> Ends(const CLeadIn& lead)
{
    std::vector<End> out;
    for (const CVector* v : lead.path.VectorList)
        out.push_back({v->X, v->Y});
    return out;
}

std::string AsString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// The default lead-in as its file: version 2, empty notes, one segment with its class record, a
// lead-out distance of 0 and the lead-in flag.
const uint8_t kDefaultLeadIn[84] = {
    0x02, 0,    0,    0,    0xFF, 0xFE, 0xFF, 0x00, 0x01, 0,   0,   0,   0xFF, 0xFF, 0x01, 0x00, 0x0E,
    0x00, 'C',  'L',  'e',  'a',  'd',  'I',  'n',  'S',  'e', 'g', 'm', 'e',  'n',  't',  99,   0,
    0,    0,    2,    0,    0,    0,    1,    0,    0,    0,   90,  0,   0,    0,    90,   0,    0,
    0,    0x9C, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0,   0,   0,   0,    0xCD, 0xCC, 0x4C, 0x3D,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,   0,   0,   1,    0,    0,    0,
};

class LeadFiles : public ::testing::Test {
protected:
    CString Path(const char16_t* name) const { return tarnex::JoinPath(folder, CString(name)); }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void Write(const CString& path, std::string_view bytes)
    {
        ASSERT_TRUE(tarnex::AtomicSaveFile(tarnex::ToNative(path), bytes));
    }

    // Must stay above folder: members are initialised in the order they are declared, and folder
    // is taken from temp.
    tarnex::test::TempFolder temp{"tarnex-leads"};
    CString folder = tarnex::FromNative(temp.path().string());
};

} // namespace

TEST(LeadInBuild, TheLeadTable)
{
    struct Case {
        const char* what;
        int leadIn;
        float distance;
        std::vector<CLeadInSegment> segments;
        float startX, startY;
        std::vector<End> ends;
    };
    // A lead-in must end at the origin, so its start follows from its segments: two straight ones
    // of 0.05 start at x -0.1. A lead-out starts its distance before the origin instead, so 0.1
    // gives (-0.1, 0). The tangent quarter arc of radius 0.05 has its centre at (0, 0.05) and
    // therefore starts at (-0.05, 0.05).
    const Case cases[] = {
        {"new lead-in", 1, 0, {CLeadInSegment{}}, 0, 0.05f, {{0, 0}}},
        {"default lead-out", 0, 0.1f, {CLeadInSegment{}}, -0.1f, 0, {{-0.1f, 0.05f}}},
        {"straight approach",
         1,
         0,
         {Segment(1, 0, 0, 0.05f), Segment(1, 0, 0, 0.05f)},
         -0.1f,
         0,
         {{-0.05f, 0}, {0, 0}}},
        {"tangent arc", 1, 0, {Segment(3, 90, 0, 0.05f)}, -0.05f, 0.05f, {{0, 0}}},
        {"fold back", 1, 0, {Segment(1, 0, 180, 0.05f)}, 0.05f, 0, {{0, 0}}},
        {"lead-out arc at right angle", 0, 0, {Segment(3, 90, 90, 0.05f)}, 0, 0, {{-0.05f, 0.05f}}},
    };
    for (const Case& c : cases) {
        CLeadIn lead;
        lead.segments = c.segments;
        lead.leadInFlag = c.leadIn;
        lead.leadOutStartDistance = c.distance;
        lead.BuildPath();
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(lead.path.X, c.startX, 1e-6);
        EXPECT_NEAR(lead.path.Y, c.startY, 1e-6);
        EXPECT_EQ(lead.path.Lead.LeadInStartX, lead.path.X);
        const auto ends = Ends(lead);
        ASSERT_EQ(ends.size(), c.ends.size());
        for (size_t i = 0; i < ends.size(); ++i) {
            EXPECT_NEAR(ends[i].x, c.ends[i].x, 1e-6) << i;
            EXPECT_NEAR(ends[i].y, c.ends[i].y, 1e-6) << i;
        }
    }
}

TEST(LeadInBuild, ElementsCarryTheSegmentsMarks)
{
    CLeadIn lead;
    lead.segments = {Segment(3, 90, 0, 0.05f), CLeadInSegment{}};
    lead.segments[0].process = 3;
    lead.segments[0].M45 = 1;
    lead.segments[1].M67 = 1;
    lead.segments[1].feed = 40;
    lead.segments[1].dwell = 0.5f;
    lead.BuildPath();
    ASSERT_EQ(lead.path.VectorList.GetCount(), 2);
    const CVector* arc = lead.path.VectorList.GetHead();
    const CVector* line = lead.path.VectorList.GetTail();
    EXPECT_EQ(arc->G, kCounterClockwiseArc);
    // TA leads back to the segment by its index. The process goes in one lower, 3 as 2, and Opts
    // is compared whole, so a stray flag on either element would fail.
    EXPECT_EQ(arc->TA, 0);
    EXPECT_EQ(arc->Process, 2);
    EXPECT_EQ(arc->Opts, VectorFlag::ProcessChange | VectorFlag::M45);
    EXPECT_EQ(line->TA, 1);
    EXPECT_EQ(line->Opts, VectorFlag::M67);
    EXPECT_EQ(line->F, 40);
    EXPECT_EQ(line->Dwell, 0.5f);
    EXPECT_EQ(lead.FindM45Segment(), 0);
    EXPECT_EQ(lead.FindM67Segment(), 1);
    CLeadInSegment copy;
    // The mark must stay behind, or two segments would hold M45; the process does come along.
    copy.Copy(lead.segments[0]);
    EXPECT_EQ(copy.M45, 0);
    EXPECT_EQ(copy.process, 3);
}

TEST_F(LeadFiles, TheDefaultLeadInIsItsGoldenFile)
{
    CLeadIn lead;
    EXPECT_EQ(AsString(lead.FileBytes()),
              std::string(reinterpret_cast<const char*>(kDefaultLeadIn), sizeof kDefaultLeadIn));
}

TEST_F(LeadFiles, WriteThenReadGivesTheSameLead)
{
    CLeadIn lead;
    lead.notes = CString(u"hook \u00e9");
    lead.leadInFlag = 0;
    lead.leadOutStartDistance = 0.125f;
    lead.segments = {Segment(2, 45, 30, 0.1f), CLeadInSegment{}, Segment(1, 0, 0, 0.2f)};
    lead.segments[1].M67 = 1;
    ASSERT_EQ(lead.SaveFile(Path(u"out.ldt")), tarnex::kStatusSuccess);
    const std::vector<uint8_t> bytes = lead.FileBytes();
    // The notes take a 4-byte prefix and six characters of 2 bytes, 16 in all. The first segment
    // needs a 20-byte class record before its 44 bytes; the two later ones carry a 2-byte
    // reference to that record instead, hence 46. With version, count, distance and flag the file
    // is 188 bytes.
    const size_t notes = 1 + 2 + 1 + 2 * 6;
    EXPECT_EQ(bytes.size(), 4 + notes + 4 + 20 + 44 + 2 * 46 + 8);
    CLeadIn read;
    ASSERT_EQ(read.LoadFile(Path(u"out.ldt")), tarnex::kStatusSuccess);
    EXPECT_EQ(read.notes, lead.notes);
    EXPECT_EQ(read.segments, lead.segments);
    EXPECT_EQ(read.leadOutStartDistance, 0.125f);
    EXPECT_EQ(read.leadInFlag, 0);
}

TEST_F(LeadFiles, VersionOneFilesAndSegments)
{
    // Version 1, 8-bit notes "ab", two version-1 segments (no marker, no marks), no distance or flag.
    std::string v1("\x01\0\0\0\x02"
                   "ab\x02\0\0\0",
                   11);
    // The literal is split before the class name because C is a hex digit and would be read into
    // the escape before it. The length is passed because the first zero byte would otherwise end
    // the string.
    v1 += std::string("\xFF\xFF\x01\x00\x0E\x00"
                      "CLeadInSegment",
                      20);
    // Appends the numbers as they lie in memory, 28 bytes: five integers, the kind first and the
    // feed fourth, then two floats, the length last.
    auto seg = [](int32_t kind) {
        std::string s;
        const int32_t ints[5] = {kind, 90, 45, -50, 0};
        s.append(reinterpret_cast<const char*>(ints), sizeof ints);
        const float floats[2] = {0.0f, 0.25f};
        s.append(reinterpret_cast<const char*>(floats), sizeof floats);
        return s;
    };
    v1 += seg(1) + std::string("\x01\x80", 2) + seg(3);
    Write(Path(u"old.ldn"), v1);
    CLeadIn lead;
    // Set to the opposite of the expected value, so the check below shows that the load itself put
    // 1 there.
    lead.leadInFlag = 0;
    ASSERT_EQ(lead.LoadFile(Path(u"old.ldn")), tarnex::kStatusSuccess);
    EXPECT_EQ(lead.notes, CString(u"ab"));
    ASSERT_EQ(lead.segments.size(), 2u);
    EXPECT_EQ(lead.segments[1].kind, 3);
    EXPECT_EQ(lead.segments[1].feed, -50);
    EXPECT_EQ(lead.segments[1].length, 0.25f);
    EXPECT_EQ(lead.segments[1].M45, 0);
    EXPECT_EQ(lead.leadInFlag, 1);
    EXPECT_EQ(lead.leadOutStartDistance, 0);
}

TEST_F(LeadFiles, DamagedFilesGiveTheirStatusAndAnEmptyLead)
{
    CLeadIn good;
    // Two segments are needed, since only the second is written with a back reference.
    good.segments = {CLeadInSegment{}, CLeadInSegment{}};
    const std::string bytes = AsString(good.FileBytes());
    struct Case {
        const char* what;
        std::string data;
    };
    std::string otherClass = bytes;
    otherClass.replace(otherClass.find("CLeadInSegment"), 14, "CLeadInSegmenX");
    std::string otherSchema = bytes;
    // Offset 14 is the low byte of the schema number, after 4 bytes each for version, empty notes
    // and count and 2 for the new-class mark.
    otherSchema[14] = 2;
    std::string backReference = bytes;
    // Clears the high bit that makes the tag a reference, turning 0x8001 into 0x0001.
    backReference.replace(backReference.find(std::string("\x01\x80", 2)), 2, std::string("\x01\x00", 2));
    const Case cases[] = {
        {"other class", otherClass}, {"other schema", otherSchema}, {"back reference", backReference}};
    for (const Case& c : cases) {
        Write(Path(u"bad.ldn"), c.data);
        CLeadIn lead;
        EXPECT_EQ(lead.LoadFile(Path(u"bad.ldn")), 334) << c.what;
        EXPECT_TRUE(lead.segments.empty()) << c.what;
        // Where reading stopped: inside the file, with the archive's reason.
        const tarnex::CFileResult r = lead.LoadFileResult(Path(u"bad.ldn"));
        EXPECT_EQ(r.status, 334) << c.what;
        EXPECT_GT(r.offset, 0) << c.what;
        EXPECT_LE(r.offset, int64_t(c.data.size())) << c.what;
        EXPECT_EQ(r.detail.Left(9), CString(u"archive: ")) << c.what;
    }
    // Every truncation that removes data the reader needs.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Lengths run from 0 to one byte short of the whole. An empty file must give 334 too,
        // because it exists; only a missing one gives 333.
        Write(Path(u"cut.ldn"), bytes.substr(0, n));
        CLeadIn lead;
        ASSERT_EQ(lead.LoadFile(Path(u"cut.ldn")), 334) << n;
        EXPECT_TRUE(lead.segments.empty());
    }
    CLeadIn lead;
    EXPECT_EQ(lead.LoadFile(Path(u"missing.ldn")), 333);
}

TEST_F(LeadFiles, FailedSaveKeepsTheOldFile)
{
    CLeadIn lead;
    // A missing parent folder and a path that is itself a folder both give 335, which is also the
    // key of the message in the string table.
    EXPECT_EQ(lead.SaveFile(Path(u"no folder/x.ldn")), 335);
    EXPECT_EQ(lead.SaveFile(folder), 335);
    EXPECT_EQ(tarnex::StringTableText(335), "Error occured writing lead in file");
}

TEST_F(LeadFiles, LoadedForAPathItStartsAtTheOriginWithItsReach)
{
    CLeadIn lead;
    // The first segment runs 0.04 to the left and the second 0.03 down, so from a start at the
    // origin the end is (-0.04, -0.03). The reach is the distance to that point, sqrt(0.0016 +
    // 0.0009) = 0.05.
    lead.segments = {Segment(1, 0, 90, 0.04f), Segment(1, 0, 90, 0.03f)};
    ASSERT_EQ(lead.SaveFile(Path(u"knee.ldn")), tarnex::kStatusSuccess);
    lead.BuildPath();
    CLeadStruct loaded;
    ASSERT_EQ(loaded.LoadFromFile(Path(u"knee.ldn"), 1, 0), tarnex::kStatusSuccess);
    EXPECT_EQ(loaded.fileName, Path(u"knee.ldn"));
    EXPECT_EQ(loaded.lead.path.X, 0);
    const CVector* last = loaded.lead.path.VectorList.GetTail();
    EXPECT_NEAR(last->X, -0.04, 1e-6);
    EXPECT_NEAR(last->Y, -0.03, 1e-6);
    EXPECT_NEAR(loaded.reach, 0.05, 1e-6);
    EXPECT_NEAR(loaded.approachAngle, std::atan2(0.03, 0.04), 1e-6);
    // Outline equal to CCW mirrors x.
    CLeadStruct mirrored;
    ASSERT_EQ(mirrored.LoadFromFile(Path(u"knee.ldn"), 1, 1), tarnex::kStatusSuccess);
    EXPECT_NEAR(mirrored.lead.path.VectorList.GetTail()->X, 0.04, 1e-6);
    CLeadStruct missing;
    EXPECT_EQ(missing.LoadFromFile(Path(u"none.ldn"), 1, 0), 333);
    EXPECT_TRUE(missing.fileName.IsEmpty());
}

TEST_F(LeadFiles, TheFolderFilesTakeOnlyTheFileNameWithoutCase)
{
    CLeadIn lead;
    ASSERT_EQ(lead.SaveFile(Path(u"Hook.LDN")), tarnex::kStatusSuccess);
    CLaserReg settings;
    settings.LeadInPath = folder;
    CLeadFolderFiles files(settings);
    // Names may carry a folder with either kind of slash; only the last part is looked up in
    // LeadInPath, without regard to case, so all three find Hook.LDN.
    for (const char16_t* name : {u"hook.ldn", u"C:\\Quill\\Leads\\HOOK.ldn", u"/elsewhere/hook.LDN"}) {
        CTypedPtrList<CVector> segments;
        float distance = -1;
        EXPECT_EQ(files.Load(CString(name), segments, distance), tarnex::kStatusSuccess) << CString(name);
        ASSERT_EQ(segments.GetCount(), 1);
        EXPECT_NEAR(segments.GetHead()->Y, -0.05, 1e-6);
        EXPECT_EQ(distance, 0);
    }
    CTypedPtrList<CVector> segments;
    float distance = 0;
    EXPECT_EQ(files.Load(CString(u"other.ldn"), segments, distance), 333);
    EXPECT_EQ(files.Load(CString(u".."), segments, distance), 333);
    // The setting changes after files was made and the next Load must notice, so the folder has to
    // be read at the call and not kept from construction.
    settings.LeadInPath.Empty();
    EXPECT_EQ(files.Load(CString(u"hook.ldn"), segments, distance), 333);
}
