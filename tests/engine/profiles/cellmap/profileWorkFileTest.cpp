/*
 * Checks that profile work files keep two outlines, their boxes and their attributes intact, and
 * that damaged files load nothing at all. A sample drawing is written twice into one buffer, after
 * a leading record count, and those bytes are put into the current store for the loader to read.
 * Byte offsets in the tests follow from the record sizes, so a change to the layout or to the
 * sample drawing moves them.
 */
#include "engine/profiles/cellmap/profileWorkFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "tests/engine/support/engineTestFixture.h"
#include "tests/engine/support/entityBuilders.h"

using namespace zorafit;
using engineTest::arc;
using engineTest::circle;
using engineTest::line;

namespace {

using bytes = std::vector<std::uint8_t>;

// A 10 by 10 square whose right side is a half circle: the arc about (10, 5) runs from (10, 0)
// through (15, 5) to (10, 10), which puts the right edge of the box at 15.
nestDrawing sampleDrawing()
{
    nestDrawing d{10, 100};
    d.append(engineTest::profile(profileBoundary, engineTest::entities({line(0, 0, 10, 0), arc(10, 5, 5, -90, 180),
                                                                        line(10, 10, 0, 10), line(0, 10, 0, 0)})));
    nestPartProfile hole = engineTest::profile(profileHole, engineTest::entities({circle(5, 5, 2)}));
    hole.punch = -3; // a negative high half of the type word
    hole.memberNo = 7;
    d.append(std::move(hole));
    return d;
}

// The count must equal the blocks that follow. Each block takes 56 + 184 + 48 = 288 bytes, so the
// file has 580.
bytes sampleFile()
{
    cmapBufferSink sink;
    const nestDrawing d = sampleDrawing();
    const double box0[4] = {0, 0, 15, 10};
    // The first box turned by 90 degrees: (x, y) becomes (-y, x), so 15 by 10 turns into -10 to 0
    // by 0 to 15. The outlines are written unturned in both blocks.
    const double box1[4] = {-10, 0, 0, 15};
    cmapWriteProfileCount(sink, 2);
    cmapWriteProfileBlock(sink, d, box0, 0.0, 0.25, 1);
    cmapWriteProfileBlock(sink, d, box1, 90.0, 0.25, 1);
    return sink.bytes;
}

class ProfileWorkFile : public engineTest::fixture {
protected:
    ~ProfileWorkFile() override { cmapSetWorkStore(nullptr); }

    // Writes through whichever store is current. A failed assertion here leaves only this helper;
    // the calling test goes on.
    void store(const std::string& path, const bytes& content)
    {
        auto file = cmapCurrentWorkStore().create(path);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->write(content.data(), content.size()));
        ASSERT_TRUE(file->close());
    }
};

} // namespace

TEST_F(ProfileWorkFile, RecordAndBlockSizes)
{
    const double box[4] = {0, 0, 1, 1};
    // A block head takes 56 bytes and a profile head 16. An entity takes 8 bytes plus its doubles:
    // four for a line, three for a circle, five for an arc.
    const struct {
        std::initializer_list<profileEntity> entities;
        std::size_t size;
    } cases[] = {{{}, 56 + 16},
                 {{line(0, 0, 1, 1)}, 56 + 16 + 40},
                 {{circle(0, 0, 1)}, 56 + 16 + 32},
                 {{arc(0, 0, 1, 0, 90)}, 56 + 16 + 48}};
    nestDrawing empty{10, 100};
    cmapBufferSink sink;
    cmapWriteProfileBlock(sink, empty, box, 0, 0, 0);
    EXPECT_EQ(sink.bytes.size(), 56u);
    for (const auto& c : cases) {
        nestDrawing d{10, 100};
        d.append(engineTest::profile(profileBoundary, engineTest::entities(c.entities)));
        cmapBufferSink one;
        cmapWriteProfileBlock(one, d, box, 0, 0, 0);
        EXPECT_EQ(one.bytes.size(), c.size);
        // This reader takes a single block, so the buffer has no record count in front. A profile
        // without entities is valid too.
        cmapSpanSource source(one.bytes.data(), one.bytes.size());
        contourSet set;
        nestBox read;
        EXPECT_EQ(contourSetReadFromWorkFile(source, set, read), 1);
    }
}

TEST_F(ProfileWorkFile, ReadBackThroughBothStores)
{
    cmapMemoryStore memory;
    engine.workFolder = folder.string();
    for (cmapWorkStore* chosen : {static_cast<cmapWorkStore*>(&memory), static_cast<cmapWorkStore*>(nullptr)}) {
        cmapSetWorkStore(chosen);
        const std::string path = profileWorkFilePath("Q1", ".off");
        EXPECT_EQ(path, folder.string() + "/Q1.off");
        store(path, sampleFile());
        std::vector<contourSet> sets;
        ASSERT_EQ(profileWorkFileLoad(path, sets), 1);
        ASSERT_EQ(sets.size(), 2u);
        const contourSet& s = sets[1];
        EXPECT_EQ(s.tag, 1);
        EXPECT_EQ(s.angle, 90.0);
        EXPECT_EQ(s.halfGap, 0.25);
        EXPECT_EQ(s.box.xmin, -10);
        EXPECT_EQ(s.box.ymax, 15);
        ASSERT_EQ(s.profileCount(), 2);
        const contourProfile& outer = *s.profiles[0];
        const contourProfile& hole = *s.profiles[1];
        EXPECT_EQ(outer.type, profileBoundary);
        EXPECT_EQ(hole.type, profileHole);
        // Comes from the punch value of -3; its sign must survive the split of the shared type
        // word.
        EXPECT_EQ(hole.subType, -3);
        EXPECT_EQ(hole.aux, 7);
        EXPECT_EQ(hole.halfGap, 0.25);
        ASSERT_EQ(outer.entityCount(), 4);
        EXPECT_EQ(outer.entities[1].entity.kind, entityArc);
        EXPECT_EQ(outer.entities[1].entity.sweep(), 180);
        EXPECT_DOUBLE_EQ(outer.box.xmax, 15); // computed on reading, the arc's crossing included
        EXPECT_EQ(outer.entities[1].box.xmax, 15);
        EXPECT_EQ(hole.entities[0].entity.radius(), 2);
        EXPECT_EQ(hole.entities[0].box.xmin, 3);
        // The list still holds two sets from the load above; a failed load has to empty it.
        EXPECT_FALSE(profileWorkFileLoad(profileWorkFilePath("Q2", ".off"), sets));
        EXPECT_TRUE(sets.empty());
    }
}

TEST_F(ProfileWorkFile, EveryTruncationAndDamageFailsCleanly)
{
    cmapMemoryStore memory;
    cmapSetWorkStore(&memory);
    const bytes good = sampleFile();
    std::vector<contourSet> sets;
    // At 292 bytes the first record is complete and the second absent; the load must still fail
    // and keep nothing of the first.
    for (std::size_t n = 0; n < good.size(); ++n) {
        store("cut.off", bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
        EXPECT_EQ(profileWorkFileLoad("cut.off", sets), 0) << n << " bytes";
        EXPECT_TRUE(sets.empty());
    }

    // Each call starts from a fresh copy of the good bytes, so exactly one value is wrong at a
    // time. The first block begins at byte 4, its box at 12 and its first profile head at 60.
    auto damaged = [&](std::size_t at, const void* value, std::size_t size) {
        bytes b = good;
        std::memcpy(b.data() + at, value, size);
        store("bad.off", b);
        return profileWorkFileLoad("bad.off", sets);
    };
    const std::int32_t three = 3, negative = -1, huge = 0x7fffffff;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(damaged(0, &three, 4), 0);             // more records announced than held
    EXPECT_EQ(damaged(4, &negative, 4), 0);          // a negative profile count
    EXPECT_EQ(damaged(4, &huge, 4), 0);              // a profile count far beyond the bytes
    EXPECT_EQ(damaged(60, &huge, 4), 0);             // an entity count far beyond the bytes
    EXPECT_EQ(damaged(12, &nan, 8), 0);              // a box value that is not a number
    EXPECT_EQ(damaged(4 + 56 + 16 + 8, &nan, 8), 0); // a line coordinate
    // After all the failures the same list and store must still give a successful load.
    store("good.off", good);
    EXPECT_EQ(profileWorkFileLoad("good.off", sets), 1);
}
