// The drawing work file: the layout byte for byte against a sample made outside the engine, the
// read back, and files that come short.

#include "engine/profiles/drawing/dwgWorkFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/geometry/primitives/dwgDrawing.h"
#include "engine/profiles/drawing/dwgFetch.h"
#include "tests/engine/support/drawingFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;

namespace {

const std::filesystem::path sample = std::filesystem::path(TARNEX_TEST_DATA) / "engine-drawing" / "mixed.org";

// The drawing the sample holds, with the lead angle as it was given.
std::unique_ptr<nestDrawing> mixedDrawing()
{
    auto drawing = dwgNewDrawing();
    // The numbers below differ from one another, so two fields swapped in the file layout would
    // change the bytes. The lead angle is left unset here and has to come back as -1.
    nestPartProfile outline = dwgNewProfile();
    outline.kind = profileBoundary;
    outline.offset = 0.25;
    outline.inputType = 1;
    outline.memberNo = 2;
    outline.sourceIndex = 5;
    outline.instanceNo = 7;
    outline.ordinal = 9; // not stored
    // Runs from (4, 0) round to (4, 4) and so joins the two lines beside it. The dwell fields are
    // set on this entity alone.
    profileEntity marked = engineTest::arc(4, 2, 2, 270, 180);
    marked.dwellFlag = 1;
    marked.dwellX = 1;
    marked.dwellY = 2;
    marked.dwellValue = 3;
    outline.entities = engineTest::entities(
        {engineTest::line(0, 0, 4, 0), marked, engineTest::line(4, 4, 0, 4), engineTest::circle(1, 1, 0.5)});
    drawing->append(std::move(outline));

    nestPartProfile lead = dwgNewProfile();
    lead.kind = profileAngleLeads;
    lead.inputType = profileAngleLeads;
    lead.leadAngle = 37.9;
    profileEntity twisted = engineTest::line(-1, -1, 0, 0);
    twisted.twistFlag = 1;
    twisted.twistX = 5;
    twisted.twistY = 6;
    twisted.twistValue = 7;
    lead.entities = engineTest::entities({twisted});
    drawing->append(std::move(lead));

    nestPartProfile empty = dwgNewProfile();
    empty.kind = profileHole;
    // A profile without entities still gets a list, and reading has to give back an empty list
    // rather than none.
    empty.entities = dwgNewEntityListFor(0);
    drawing->append(std::move(empty));
    return drawing;
}

class DwgWorkFile : public engineTest::drawingFixture {};

TEST_F(DwgWorkFile, CacheFileIsWrittenByteForByteAndReadBack)
{
    auto mixed = mixedDrawing();
    ASSERT_EQ(dwgCachePartDrawing(3, *mixed), 1);
    // The cache index goes into the file name, so drawing 3 is pdwg3.org in the work folder.
    const std::filesystem::path written = std::filesystem::path(engine.workFolder) / "pdwg3.org";
    EXPECT_EQ(dwgInput().lastWorkFile, written.string());
    const std::string expected = engineTest::readFile(sample);
    ASSERT_EQ(engineTest::readFile(written), expected);

    std::unique_ptr<nestDrawing> back;
    ASSERT_EQ(dwgOpenDrawingWorkFile(engine, "pdwg3", ".org", back), 1);
    ASSERT_EQ(back->count, 3);
    // The angle is stored in whole degrees and cut, not rounded: 37.9 comes back as 37.
    EXPECT_EQ(back->at(1)->leadAngle, 37.0);
    EXPECT_EQ(back->at(0)->leadAngle, -1.0);
    EXPECT_EQ(back->at(0)->ordinal, 0);
    EXPECT_EQ(back->at(0)->instanceNo, 7);
    EXPECT_EQ(back->at(2)->entities->count, 0);
    const profileEntity& arc = *back->at(0)->entities->at(1);
    EXPECT_EQ(arc.kind, entityArc);
    EXPECT_EQ(arc.sweep(), 180.0);
    EXPECT_EQ(arc.dwellValue, 3.0);
    EXPECT_EQ(back->at(0)->entities->at(3)->radius(), 0.5);
    EXPECT_EQ(back->at(1)->entities->at(0)->twistValue, 7.0);

    // Written again, the read drawing gives the same bytes.
    ASSERT_EQ(dwgCachePartDrawing(4, *back), 1);
    EXPECT_EQ(engineTest::readFile(std::filesystem::path(engine.workFolder) / "pdwg4.org"), expected);
}

TEST_F(DwgWorkFile, EveryCutOfTheFileFailsToRead)
{
    const std::string bytes = engineTest::readFile(sample);
    const std::filesystem::path cut = std::filesystem::path(engine.workFolder) / "cut.org";
    // Tries lengths from 0 up to one byte short of the whole. As even the last of these must fail,
    // the reader may not treat the end of the file as optional, and it must leave no half-read
    // drawing behind.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        {
            // The inner block closes the stream, so the bytes are on disk before the read. Binary
            // mode keeps them from being translated on platforms that change line ends.
            std::ofstream out(cut, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(n));
        }
        std::unique_ptr<nestDrawing> back;
        ASSERT_EQ(dwgOpenDrawingWorkFile(engine, "cut", ".org", back), 0) << n;
        EXPECT_EQ(back, nullptr);
    }
    std::unique_ptr<nestDrawing> back;
    EXPECT_EQ(dwgOpenDrawingWorkFile(engine, "missing", ".org", back), 0);
}

TEST_F(DwgWorkFile, CountBeyondTheListsIsRefusedNotTruncated)
{
    std::string bytes = engineTest::readFile(sample);
    // One more than 15000, the limit other tests give their drawing lists.
    const std::int32_t huge = 15001;
    // Replaces four bytes at offset 56 in the byte order of the machine. memcpy is used since a
    // position inside a string need not be aligned for an integer.
    std::memcpy(bytes.data() + 56, &huge, sizeof huge);
    {
        std::ofstream out(std::filesystem::path(engine.workFolder) / "big.org", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::unique_ptr<nestDrawing> back;
    EXPECT_EQ(dwgOpenDrawingWorkFile(engine, "big", ".org", back), 0);
    // The refusal shows in the return value alone; no error is reported.
    EXPECT_TRUE(errors().empty());
}

TEST(NestPagedSizeForCount, FollowsTheSizingRule)
{
    // The rows fit a page of the root of the count divided by 4, rounded up, plus 1, and a
    // capacity of 16 times the page squared. For 100 that is 2.5, up to 3, plus 1 = 4, and 16 * 16
    // = 256.
    const int cases[][3] = {{0, 1, 16}, {1, 2, 64}, {100, 4, 256}, {40000, 51, 41616}};
    for (const auto& c : cases) {
        int page = 0, capacity = 0;
        nestPagedSizeForCount(c[0], page, capacity);
        EXPECT_EQ(page, c[1]) << c[0];
        EXPECT_EQ(capacity, c[2]) << c[0];
    }
    for (int n = 0; n < 5000; n += 7) {
        int page = 0, capacity = 0;
        nestPagedSizeForCount(n, page, capacity);
        // The capacity must be greater than the count, not equal. At 40000 a page of 50 would give
        // exactly 40000, so the rule goes on to 51.
        EXPECT_GT(capacity, n) << n;
    }
}

TEST(DwgProfileKindName, NamesTheKindsThatHaveOne)
{
    EXPECT_STREQ(dwgProfileKindName(0), "HOLES");
    EXPECT_STREQ(dwgProfileKindName(1), "BOUNDARIES");
    EXPECT_STREQ(dwgProfileKindName(2), "PUNCHES");
    EXPECT_STREQ(dwgProfileKindName(3), "LEADENTS");
    // Kinds 3 and 4 share a name, so the kind cannot be told from it. Kinds without a name give a
    // null pointer, which a caller has to check before printing.
    EXPECT_STREQ(dwgProfileKindName(4), "LEADENTS");
    EXPECT_EQ(dwgProfileKindName(10), nullptr);
    EXPECT_EQ(dwgProfileKindName(-1), nullptr);
}

} // namespace
