/*
 * Checks the binary layout of cell map records, the work files that hold them and the stores
 * behind those files, by writing known data and reading it back. One sample record runs through
 * most of the tests: it goes into a buffer sink or a work file, its bytes are compared or damaged,
 * and the reader must either rebuild the map or give none. The chosen store is shared state, so
 * the fixture resets it after each test. The closing tests cover debug plots and the per-engine
 * hand-over of hole maps.
 */
#include "engine/profiles/cellmap/cmapWorkFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/placement/shake/shakeHoleMaps.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

using bytes = std::vector<std::uint8_t>;

// A source that owns its bytes.
struct bufferSource {
    // The bytes must be in place before the reader takes their address, which works because data_
    // is declared ahead of reader_ and members are built in that order. A copied bufferSource
    // would still read from the first one's vector.
    explicit bufferSource(bytes data) : data_(std::move(data)), reader_(data_.data(), data_.size()) {}
    operator cmapByteSource&() { return reader_; }
    bytes data_;
    cmapSpanSource reader_;
};

angularCmap sampleRecord()
{
    angularCmap record;
    // Two rows by three columns. A new row starts as one run over its full width, so row 0 stays
    // {1, 3} and only row 1 has to be emptied.
    record.cmap = cmapCreate(2, 3, 30, 900);
    record.cmap->row(1).runCount = 0;
    record.boxLength = 2.5;
    record.boxWidth = 1.5;
    record.refX = -1.0;
    record.refY = -2.0;
    record.originX = 0.25;
    record.originY = 0.5;
    record.angle = 90.0;
    record.centroidX = 1.25;
    record.centroidY = 0.75;
    record.marker = 1;
    return record;
}

class CmapWorkFile : public engineTest::fixture {
protected:
    CmapWorkFile() { engine.callbacks.error = engineTest::recordError; }
    // Tests install memory stores that are their own locals; going back to null keeps the next
    // test from using a store that no longer exists.
    ~CmapWorkFile() override { cmapSetWorkStore(nullptr); }
};

TEST_F(CmapWorkFile, MapRecordHasTheFileLayout)
{
    cmapBufferSink sink;
    ASSERT_EQ(cmapWriteToFile(sampleRecord(), sink), 1);
    std::string expected =
        engineTest::readFile(std::filesystem::path(TARNEX_TEST_DATA) / "engine-cellmaps" / "map-3x2.bin");
    // Nine doubles take 72 bytes, then seven 16-bit values take 14: the marker, columns, rows, a
    // run count with one first/length pair, and a zero run count. An empty row still costs its
    // two-byte count.
    ASSERT_EQ(sink.bytes.size(), 86u);
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), expected);
    // columns, rows, row 1 (1 run: 1, 3), row 2 (no run)
    EXPECT_EQ(bytes(sink.bytes.begin() + 72, sink.bytes.end()), (bytes{1, 0, 3, 0, 2, 0, 1, 0, 1, 0, 3, 0, 0, 0}));
}

TEST_F(CmapWorkFile, RecordsReadBackWithTheirKind)
{
    angularCmap written = sampleRecord();
    // The two runs cover column 1 and columns 2 to 3. They touch but must come back as two, so
    // neither writing nor reading may merge them.
    written.cmap->row(0).runCount = 2;
    written.cmap->row(0).runs[0] = {1, 1};
    *written.cmap->row(0).runs.itemAt(1) = {2, 2}; // adjacent runs, as part rows keep them
    cmapBufferSink sink;
    ASSERT_EQ(cmapWriteToFile(written, sink), 1);
    for (cmapKind kind : {cmapKind::working, cmapKind::compact}) {
        bufferSource source(sink.bytes);
        angularCmap read;
        cellMapPtr map = cmapReadFromFile(source, read, kind);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->columns, 3);
        EXPECT_EQ(map->rows, 2);
        EXPECT_EQ(map->row(0).runCount, 2);
        EXPECT_EQ(map->row(0).runs[1].first, 2);
        // The run list is sized to the two runs in the file; the kind only changes the page size
        // by which the list is set up, 30 for working and 10 for compact. The longest run is left
        // at 0 by reading.
        EXPECT_EQ(map->row(0).runs.capacity(), 2);
        EXPECT_EQ(map->row(0).runs.pageSize(), kind == cmapKind::working ? 30 : 10);
        EXPECT_EQ(map->row(0).longestRun, 0);
        EXPECT_EQ(map->row(1).runCount, 0);
        EXPECT_EQ(read.angle, 90.0);
        EXPECT_EQ(read.refY, -2.0);
        EXPECT_EQ(read.centroidY, 0.75);
        EXPECT_EQ(read.marker, 1);
    }
}

TEST_F(CmapWorkFile, DamagedRecordsGiveNoMap)
{
    cmapBufferSink sink;
    ASSERT_EQ(cmapWriteToFile(sampleRecord(), sink), 1);
    // Cuts run from 0 to 85 bytes, so even a record that lacks just the last byte of its final run
    // count must be refused.
    for (std::size_t cut = 0; cut < sink.bytes.size(); ++cut) {
        bufferSource source(bytes(sink.bytes.begin(), sink.bytes.begin() + std::ptrdiff_t(cut)));
        angularCmap read;
        EXPECT_FALSE(cmapReadFromFile(source, read, cmapKind::compact)) << "cut at " << cut;
    }
    struct damage {
        std::size_t at;
        std::uint8_t value;
    };
    // With three columns, these give a run length of 0, a run reaching past column 3, a run
    // starting at column 0, four runs in the last row, and a column count whose high byte is 0xff.
    // Offsets count from the record start, where the row data begins at byte 78.
    for (damage d : {damage{82, 0}, damage{82, 4}, damage{80, 0}, damage{84, 4}, damage{75, 0xff}}) {
        bytes broken = sink.bytes;
        broken[d.at] = d.value;
        bufferSource source(broken);
        angularCmap read;
        EXPECT_FALSE(cmapReadFromFile(source, read, cmapKind::working)) << "byte " << d.at;
    }
}

TEST_F(CmapWorkFile, BothStoresHoldTheSameFiles)
{
    cmapMemoryStore memory;
    std::vector<bytes> contents;
    // Null selects files on disk, which is why that pass reads the result back through the file
    // system, while the other pass asks the memory store.
    for (cmapWorkStore* store : {static_cast<cmapWorkStore*>(nullptr), static_cast<cmapWorkStore*>(&memory)}) {
        cmapSetWorkStore(store);
        std::string path = cmapWorkFilePath(folder.string(), "p1", ".cmp");
        auto file = cmapCreateWorkFile(path, 1.0, 0.125, 0.0, 2);
        ASSERT_TRUE(file);
        ASSERT_EQ(cmapWriteToFile(sampleRecord(), *file), 1);
        ASSERT_EQ(cmapWriteToFile(sampleRecord(), *file), 1);
        ASSERT_TRUE(file->close());
        file.reset();
        if (store) {
            contents.push_back(*memory.find(path));
        } else {
            std::string text = engineTest::readFile(path);
            contents.emplace_back(text.begin(), text.end());
        }
        // The file head takes 28 bytes, which fits the three doubles and the 32-bit record count
        // given on creation, so the file has 200 bytes. The count is stated up front and has to
        // match the records written afterwards.
        EXPECT_EQ(contents.back().size(), 28u + 2 * 86u);

        engine.workFolder = folder.string();
        std::int32_t count = 0;
        auto source = cmapOpenWorkFile("p1", 1.0, 2, &count, 1, "P");
        ASSERT_TRUE(source);
        EXPECT_EQ(count, 2);
        // Records are read one after another from the same source; the third read finds no bytes
        // left and gives no map.
        angularCmap read;
        EXPECT_TRUE(cmapReadFromFile(*source, read, cmapKind::compact));
        EXPECT_TRUE(cmapReadFromFile(*source, read, cmapKind::compact));
        EXPECT_FALSE(cmapReadFromFile(*source, read, cmapKind::compact));
        EXPECT_FALSE(cmapOpenWorkFile("p1", 1.0, 2, &count, 4, "P")) << "no .cmc file";

        // Deleting takes the path without an extension and must also remove the numbered .cmp1
        // file, so one is created here first.
        cmapCurrentWorkStore().create(path + "1");
        cmapDeleteWorkFiles(folder.string() + "/p1");
        EXPECT_FALSE(cmapCurrentWorkStore().exists(path));
        EXPECT_FALSE(cmapCurrentWorkStore().exists(path + "1"));
    }
    EXPECT_EQ(contents[0], contents[1]);
}

TEST_F(CmapWorkFile, ResolutionMismatchWarnsAndStillOpens)
{
    cmapMemoryStore memory;
    cmapSetWorkStore(&memory);
    engine.workFolder = "/w";
    cmapCreateWorkFile("/w/p3.cmp", 1.0, 0.0, 0.0, 0)->close();
    struct row {
        double resolution;
        bool warned;
    };
    // The file was made with resolution 1.0. A difference of 0.00005 passes silently and one of
    // about 0.0001 warns, so the tolerance lies between them. The warning quotes the file's
    // resolution, not the requested one, and code 99 falls back to .cmp.
    for (row c : {row{1.0, false}, row{1.00005, false}, row{1.0001, true}, row{0.5, true}}) {
        errors().clear();
        // Starting at -1 shows that the 0 checked below was really read from the file.
        std::int32_t count = -1;
        EXPECT_TRUE(cmapOpenWorkFile("p3", c.resolution, 2, &count, 99, "Bracket"));
        EXPECT_EQ(count, 0);
        ASSERT_EQ(errors().size(), c.warned ? 1u : 0u) << c.resolution;
        if (c.warned) {
            EXPECT_EQ(errors()[0].number, 612);
            EXPECT_EQ(errors()[0].text, "Part Bracket was analyzed with different resolution of 1.000000.");
        }
    }
}

TEST_F(CmapWorkFile, FileCodesNameTheirExtensions)
{
    struct row {
        int code;
        const char* extension;
    };
    // Codes 10 to 16 map to .cmp1 to .cmp7, the digit being the code less 9. Codes outside the
    // known ones, such as 0 and 17, give plain .cmp.
    for (row c : {row{1, ".cmp"}, row{0, ".cmp"}, row{2, ".ext"}, row{3, ".pip"}, row{4, ".cmc"}, row{5, ".exc"},
                  row{6, ".php"}, row{7, ".exp"}, row{10, ".cmp1"}, row{16, ".cmp7"}, row{17, ".cmp"}})
        EXPECT_STREQ(cmapWorkFileExtension(c.code), c.extension) << c.code;
}

TEST_F(CmapWorkFile, ProfileBlockOfOneCircle)
{
    nestDrawing drawing(10, 10);
    nestPartProfile profile;
    profile.kind = profileBoundary;
    profile.entities = std::make_unique<profileEntityList>(10, 10);
    profileEntity circle;
    circle.kind = entityCircle;
    circle.setCentre({1.0, 0.0});
    circle.setRadius(2.0);
    profile.entities->append(circle);
    drawing.append(std::move(profile));
    double box[4] = {-1.0, -2.0, 3.0, 2.0};
    cmapBufferSink sink;
    ASSERT_EQ(cmapWriteProfileBlock(sink, drawing, box, 45.0, 0.1, 1), 1);
    // Profile count, tag, six doubles (box, angle, half gap), profile head, entity head, then
    // three doubles for the circle: 104 bytes. The entity head therefore starts at 4 + 4 + 48 + 16
    // = 72.
    EXPECT_EQ(sink.bytes.size(), 4u + 4u + 48u + 16u + 8u + 24u);
    EXPECT_EQ(bytes(sink.bytes.begin(), sink.bytes.begin() + 8), (bytes{1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(bytes(sink.bytes.begin() + 72, sink.bytes.begin() + 80), (bytes{5, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace

namespace {

TEST_F(CmapWorkFile, DebugPlotDrawsOneRectanglePerRunUnderItsNumberedName)
{
    cellMapPtr map = cmapCreate(2, 6, 10, 100);
    map->row(0).runCount = 0;
    // Takes columns 3 and 4 out of the full row, which splits it into the runs {1, 2} and {5, 2}.
    // Plotted, they span x 1 to 3 and 5 to 7, at y 2 to 3 for the second row.
    cmapMarkRange(map->row(1), 6, 3, 2);
    engine.workFolder = folder.string();
    // The name drops the folder and extension of the part path, and the angle is cut to 45, not
    // rounded to 46.
    std::string path = cmapPlotDebugNamed("C:\\jobs\\bracket.prt", 3, 45.7, *map);
    EXPECT_EQ(path, folder.string() + "/bracket---3_45");
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "line 1,2 3,2 3,3 1,3 c\nline 5,2 7,2 7,3 5,3 c\nzoom\ne\n");
    EXPECT_EQ(cmapPlotDebug(folder.string() + "/off", 0, *map), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "off"));
}

} // namespace

namespace {

TEST_F(CmapWorkFile, HoleMapsAreHandedToTheAccurateNestingStore)
{
    angularCmap records[2];
    // The store keeps the pointer itself, so it is set back to null below before this local array
    // goes away.
    shakeSetHoleMaps(records);
    shakeSetHoleMapCount(2);
    shakeSetInHoleSearch(1);
    EXPECT_EQ(shakeHoleMaps().records, records);
    EXPECT_EQ(shakeHoleMaps().count, 2);
    EXPECT_EQ(shakeHoleMaps().inHoleSearch, 1);
    // Each engine has its own hand-over.
    nestEngine other;
    {
        nestEngineScope scope(other);
        EXPECT_EQ(shakeHoleMaps().records, nullptr);
        EXPECT_EQ(shakeHoleMaps().count, 0);
    }
    shakeSetHoleMaps(nullptr);
    // A negative count is stored as 0.
    shakeSetHoleMapCount(-3);
    EXPECT_EQ(shakeHoleMaps().count, 0);
}

} // namespace
