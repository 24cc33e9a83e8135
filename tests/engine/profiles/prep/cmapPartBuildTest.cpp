/*
 * Tests how a part's drawing becomes a work file with one cell map for each orientation, and how
 * the part record gets its measures on the way. The fixture holds the part, its drawing, the
 * parameters and a fake geometry, and points the work store at memory, so files can be read back
 * without a disk. Its tests change a few inputs, run the plain or the caching builder, then
 * compare angles, cell counts and reference points with numbers worked out by hand, mostly from a
 * 10 x 4 plate. Two tests without the fixture check helpers that filter profiles and entities.
 */
#include "engine/profiles/prep/cmapPartBuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/prep/cmapEngineServices.h"
#include "engine/profiles/prep/dwgPartUtilities.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;

namespace {

using cellMapTest::line;

// Gives a fresh drawing with one profile; tests append further profiles to it, or move this one
// out with at(0) to build larger drawings.
nestDrawing rectangleDrawing(double x, double y, double w, double h)
{
    nestDrawing drawing(10, 100);
    drawing.append(cellMapTest::rectangleProfile(x, y, w, h));
    return drawing;
}

// Grows the one rectangle of a drawing by the distance on every side.
class fakeGeometry final : public cmapPrepGeometry {
public:
    // Takes the start of entity 0 as the lower left corner and the end of entity 1 as the upper
    // right, so the first profile must be an unturned rectangle drawn in that order. For the 10 x
    // 4 plate at (0, 0) and a distance of 0.5 the grown rectangle is 11 x 5 at (-0.5, -0.5).
    bool offsetPartDrawing(const nestDrawing& drawing, double distance, int, nestDrawing& grown) override
    {
        lastDistance = distance;
        const profileEntityList& e = *drawing.at(0)->entities;
        double x0 = e.at(0)->lineStart().x, y0 = e.at(0)->lineStart().y, x1 = e.at(1)->lineEnd().x,
               y1 = e.at(1)->lineEnd().y;
        nestDrawing made =
            rectangleDrawing(x0 - distance, y0 - distance, x1 - x0 + 2 * distance, y1 - y0 + 2 * distance);
        grown.append(std::move(*made.at(0)));
        // the other profiles as they are
        std::unique_ptr<nestDrawing> rest = cmapCopyDrawing(drawing);
        // Starts at 1 because profile 0 is already in as its grown form. The profiles are moved
        // out of a copy, since the drawing itself is const and is still needed by the caller.
        for (int p = 1; p < rest->count; ++p) grown.append(std::move(*rest->at(p)));
        return true;
    }
    // The centroid of the 10 x 4 plate at the origin, given whatever the profile is; the centroid
    // figures in the tests start from this (5, 2).
    Dpoint2 profileCentroid(const nestPartProfile&) override { return {5.0, 2.0}; }
    // Stays at -1 until the first growth, then shows which distance the builder chose.
    double lastDistance = -1.0;
};

// Progress calls left until stopping asks for a stop. From -1 the countdown moves away from zero,
// so no stop comes. The tests of this file share it, so a test that needs a stop must set it
// first.
int stopAfter = -1;
// Counts down before it compares: with stopAfter at 2 the first call gives 1 and the second gives
// 0, which asks for the stop. Later calls give 1 again, so the request has to be remembered in
// stopRequested.
int stopping(int, const char*) { return --stopAfter == 0 ? 0 : 1; }

class CmapPartBuild : public engineTest::fixture {
protected:
    CmapPartBuild()
    {
        engine.callbacks.error = engineTest::recordError;
        params.workFolder = "/w";
        params.partOffset = 0.5;
        part.shortId = "p1";
        part.name = "Plate";
        cmapSetWorkStore(&memory);
    }
    // The work store pointer outlives the test while memory is a member of it. Clearing the
    // pointer in the destructor body happens before memory is destroyed, so the next user of the
    // store does not meet a dangling pointer.
    ~CmapPartBuild() override { cmapSetWorkStore(nullptr); }

    // Returns the builder's result: 1 for a complete run, 0 after a stop or a failed write. The
    // kind also picks the file extensions, so tests must look for .cmp and .ext after kind 1, but
    // .cmc and .exc after kind 2.
    int build(int kind = 1)
    {
        return cmapBuildPartWorkFile(part, drawing, params, geometry, 0.5, kind, 1, kind == 1 ? ".cmp" : ".cmc",
                                     kind == 1 ? ".ext" : ".exc");
    }

    // Returns the records really present, while count receives the number the file promises; the
    // two differ after a stop. A null count will do where only the records matter.
    std::vector<angularCmap> readAll(const std::string& path, std::int32_t* count)
    {
        EXPECT_TRUE(memory.exists(path)) << path;
        return cellMapTest::readAllMaps(memory, path, count);
    }

    cmapMemoryStore memory;
    fakeGeometry geometry;
    cmapPrepParams params;
    cmapPrepPart part;
    nestDrawing drawing = rectangleDrawing(0, 0, 10, 4);
};

TEST_F(CmapPartBuild, FourOrientationsGiveOneFileOfFourMaps)
{
    ASSERT_EQ(build(), 1);
    std::int32_t count = 0;
    std::vector<angularCmap> records = readAll("/w/p1.cmp", &count);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(memory.exists("/w/p1.ext"));
    EXPECT_FALSE(memory.exists("/w/p1.off"));
    EXPECT_EQ(part.perimeter, 28.0);

    // 0 degrees: the 11 x 5 grown rectangle, its corner 0.5 beyond the part's.
    const angularCmap& flat = records[0];
    // The grown box is 10 + 2 x 0.5 by 4 + 2 x 0.5 and a cell covers one unit here. boxLength and
    // boxWidth below stay those of the part before it was grown.
    EXPECT_EQ(flat.cmap->columns, 11);
    EXPECT_EQ(flat.cmap->rows, 5);
    EXPECT_EQ(flat.boxLength, 10.0);
    EXPECT_EQ(flat.boxWidth, 4.0);
    EXPECT_DOUBLE_EQ(flat.originX, 0.5);
    EXPECT_DOUBLE_EQ(flat.refX, 0.0);
    // Centroids are measured from the grown box's corner at (-0.5, -0.5), which gives 5 + 0.5 and
    // 2 + 0.5.
    EXPECT_DOUBLE_EQ(flat.centroidX, 5.5);
    EXPECT_DOUBLE_EQ(flat.centroidY, 2.5);
    EXPECT_EQ(flat.marker, 1);
    // 90 degrees: turned about the origin, so the part's box begins at x = -4.
    const angularCmap& turned = records[1];
    EXPECT_EQ(turned.angle, 90.0);
    EXPECT_EQ(turned.cmap->columns, 5);
    EXPECT_EQ(turned.cmap->rows, 11);
    EXPECT_EQ(turned.boxLength, 4.0);
    EXPECT_DOUBLE_EQ(turned.refX, 4.0);
    // The turn takes (x, y) to (-y, x): the centroid (5, 2) becomes (-2, 5), and the grown box's
    // corner lies at (-4.5, -0.5).
    EXPECT_DOUBLE_EQ(turned.centroidX, -2.0 + 4.5);
    EXPECT_DOUBLE_EQ(turned.centroidY, 5.0 + 0.5);
}

TEST_F(CmapPartBuild, ExactDistanceAddsBorderAndOutlineFiles)
{
    // With this switch kind 1 also writes the .ext and .off files, which are absent after a
    // default build.
    params.exactDistance = 1;
    ASSERT_EQ(build(), 1);
    std::int32_t count = 0;
    std::vector<angularCmap> main = readAll("/w/p1.cmp", &count);
    std::vector<angularCmap> border = readAll("/w/p1.ext", &count);
    ASSERT_EQ(border.size(), 4u);
    // The border map is two units longer than the main one: a box of 12 against 10, and 13 columns
    // against 11.
    EXPECT_EQ(border[0].boxLength, main[0].boxLength + 2.0);
    EXPECT_EQ(border[0].cmap->columns, main[0].cmap->columns + 2);
    const auto* outlines = memory.find("/w/p1.off");
    ASSERT_TRUE(outlines);
    // count, then per orientation 56 bytes of block header, 16 of profile header, 4 lines of 8 + 32
    EXPECT_EQ(outlines->size(), 4u + 4u * (56u + 16u + 4u * 40u));
}

TEST_F(CmapPartBuild, CommonCutMapsAlwaysWriteTheirCompanions)
{
    params.commonEdge = 1;
    params.cutterDiameter = 0.2;
    ASSERT_EQ(build(2), 1);
    // The distance is 0.3, so neither the 0.5 passed to the builder nor the same value in
    // params.partOffset decides the growth here.
    EXPECT_DOUBLE_EQ(geometry.lastDistance, 1.5 * 0.2); // no own offset on the profile: 1.5 x cutter + clearance
    std::int32_t count = 0;
    // exactDistance is not set in this test, yet kind 2 leaves its .exc and .org files.
    EXPECT_EQ(readAll("/w/p1.exc", &count).size(), 4u);
    EXPECT_TRUE(memory.exists("/w/p1.org"));
}

TEST_F(CmapPartBuild, GridPartsUseTheBoxCentre)
{
    part.orientation.fitType = 3;
    part.minimumQuantity = 2;
    ASSERT_EQ(build(), 1);
    std::int32_t count = 0;
    std::vector<angularCmap> records = readAll("/w/p1.cmp", &count);
    ASSERT_EQ(records.size(), 4u);
    // The grown plate turned by 90 degrees is 5 x 11, so its centre lies 2.5 and 5.5 from its
    // corner.
    EXPECT_DOUBLE_EQ(records[1].centroidX, 2.5);
    EXPECT_DOUBLE_EQ(records[1].centroidY, 5.5);
}

TEST_F(CmapPartBuild, MeasuresAreReadBackFromThePart)
{
    ASSERT_EQ(build(), 1);
    EXPECT_DOUBLE_EQ(part.netArea, 40.0);
    EXPECT_DOUBLE_EQ(part.perimeter, 28.0);
    EXPECT_DOUBLE_EQ(part.areaCentre.x, 5.0);
    EXPECT_DOUBLE_EQ(part.areaCentre.y, 2.0);
    const double measured[4] = {55.0, 55.0, 40.0, 28.0}; // the grown 11 x 5 rectangle, then the part's own
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(part.measures[i], measured[i]) << i;
    EXPECT_DOUBLE_EQ(part.clusterUtilisation, -1.0); // not a cluster

    partToBeNested record;
    record.cluster = std::make_unique<partClusterInfo>();
    // Hands the four measures to record.type and the utilisation to the cluster. The -1 is passed
    // on unchanged, so a reader must take it as no value and not as a percentage.
    cmapStoreMeasures(part, record);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(record.type.measures[i], measured[i]) << i;
    EXPECT_DOUBLE_EQ(record.cluster->utilisation, -1.0);
}

// A cluster's drawing holds all its copies (here 10 x 4 plates 20 apart along x): its area is the
// drawing's, never the member's scaled again, while the perimeter of its first copy is scaled.
TEST_F(CmapPartBuild, ClustersMeasureAllTheirCopiesAndCentreTwoPlacements)
{
    // One row for each cluster layout. The perimeter is a factor on the plate's 28, not a length,
    // and the centroid is the one expected in the first record.
    struct testCase {
        int kind;
        int uses;
        double step;
        int grid[2];
        int form;
        int copies;       // plates in the cluster's drawing
        double perimeter; // times the first plate's
        double centroidX; // of orientation 0: the centroid point less the grown box's corner (-0.5)
        double centroidY;
    };
    // A 2 x 3 grid gives a perimeter factor of 6, and form 3 doubles it to 12. In the first row c
    // + second - d is (5, 2) + (20, 0) - (5, 2) = (20, 0), half of it is (10, 0), and the grown
    // corner at -0.5 adds 0.5 to both values.
    const testCase cases[] = {
        // Two placements (0, 0) and (20, 0), the first profile's centroid (5, 2): d = (5, 2).
        {10, 2, 90.0, {0, 0}, 2, 2, 2.0, 10.5, 0.5},  // (c + second - d) / 2 = (10, 0)
        {10, 2, 360.0, {0, 0}, 2, 2, 2.0, 15.5, 2.5}, // (c + second + d) / 2 = (15, 2)
        {1, 2, 90.0, {0, 0}, 2, 2, 2.0, 10.5, 0.5},   // a pair side by side
        {4, 2, 90.0, {0, 0}, 2, 2, 1.0, 10.5, 0.5},   // a user cluster moves its centroid, its perimeter its own
        {10, 1, 90.0, {0, 0}, 2, 1, 2.0, 5.5, 2.5},   // one placement keeps the first profile's centroid
        {5, 1, 90.0, {2, 3}, 2, 6, 6.0, 5.5, 2.5},    // a grid of single copies
        {5, 1, 90.0, {2, 3}, 3, 12, 12.0, 5.5, 2.5},  // a grid of pairs
    };
    for (const testCase& c : cases) {
        // The passes share one part and one drawing, so the drawing starts again from one plate
        // and the row's fields are all set anew. Otherwise plates of earlier rows would pile up.
        drawing = rectangleDrawing(0, 0, 10, 4);
        for (int k = 1; k < c.copies; ++k) drawing.append(std::move(*rectangleDrawing(20.0 * k, 0, 10, 4).at(0)));
        part.clusterKind = c.kind;
        part.firstElementUses = c.uses;
        part.orientation.stepAngle = c.step;
        part.firstPlacement = {0.0, 0.0};
        part.secondPlacement = {20.0, 0.0};
        part.gridCounts[0] = c.grid[0];
        part.gridCounts[1] = c.grid[1];
        part.gridForm = c.form;
        part.measureClusterBox = 1;
        ASSERT_EQ(build(), 1) << c.kind;
        // Plates start 20 apart and the last one is 10 long: two reach 30, twelve reach 230. The
        // grown first plate begins at -0.5, which makes the cluster box 30.5 long for two plates.
        const double length = 20.0 * (c.copies - 1) + 10.0;
        EXPECT_DOUBLE_EQ(part.netArea, 40.0 * c.copies) << c.kind;
        EXPECT_DOUBLE_EQ(part.measures[2], 40.0 * c.copies) << c.kind;
        EXPECT_DOUBLE_EQ(part.perimeter, 28.0 * c.perimeter) << c.kind;
        // Plate area over the box before growth, in percent: two copies give 80 x 100 / (30 x 4),
        // about 66.7.
        EXPECT_DOUBLE_EQ(part.clusterUtilisation, 40.0 * c.copies * 100.0 / (length * 4.0)) << c.kind;
        // Only the first plate is grown here.
        EXPECT_DOUBLE_EQ(part.clusterBox[0], c.copies == 1 ? 11.0 : length + 0.5) << c.kind;
        EXPECT_DOUBLE_EQ(part.clusterBox[1], 5.0) << c.kind;
        std::vector<angularCmap> records = readAll("/w/p1.cmp", nullptr);
        ASSERT_FALSE(records.empty());
        EXPECT_DOUBLE_EQ(records[0].centroidX, c.centroidX) << c.kind << " " << c.step;
        EXPECT_DOUBLE_EQ(records[0].centroidY, c.centroidY) << c.kind << " " << c.step;
    }

    partToBeNested record;
    record.cluster = std::make_unique<partClusterInfo>();
    cmapStoreMeasures(part, record);
    // The part still carries the last row: twelve plates with an area of 480 in a box of 230 x 4,
    // about 52.2 percent.
    EXPECT_DOUBLE_EQ(record.cluster->utilisation, 480.0 * 100.0 / (230.0 * 4.0));
    EXPECT_DOUBLE_EQ(record.cluster->blockWidth, 230.5);
    EXPECT_DOUBLE_EQ(record.cluster->blockHeight, 5.0);
}

// The promised count is that of the planned orientations, 360 / 45 = 8, and stays so after a stop.
// The second progress call ends the build with two maps in the file, and the result 0 tells the
// caller that the file is incomplete.
TEST_F(CmapPartBuild, StopFromProgressEndsWithFewerMapsThanPromised)
{
    engine.callbacks.progress = stopping;
    stopAfter = 2;
    part.orientation.stepAngle = 45;
    EXPECT_EQ(build(), 0);
    EXPECT_EQ(engine.callbacks.stopRequested, 1);
    std::int32_t count = 0;
    EXPECT_EQ(readAll("/w/p1.cmp", &count).size(), 2u);
    EXPECT_EQ(count, 8);
}

TEST_F(CmapPartBuild, UnwritableFolderReports611)
{
    // Without a store the builder writes to the disk, and the subfolder named below is one the
    // test never makes, so the write fails.
    cmapSetWorkStore(nullptr);
    params.workFolder = (folder / "missing").string();
    EXPECT_EQ(build(), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Part : Plate. Can not write the results of analysis.");
}

TEST_F(CmapPartBuild, BothStoresWriteTheSameBytes)
{
    params.exactDistance = 1;
    part.orientation.stepAngle = 30;
    ASSERT_EQ(build(), 1);
    // Sends the second build to the disk, while memory keeps the bytes of the first for the
    // comparison. The step of 30 degrees puts twelve orientations in the files, not just quarter
    // turns.
    cmapSetWorkStore(nullptr);
    params.workFolder = folder.string();
    ASSERT_EQ(build(), 1);
    for (const char* extension : {".cmp", ".ext", ".off"}) {
        std::string disk = engineTest::readFile(folder / (std::string("p1") + extension));
        const auto* bytes = memory.find(std::string("/w/p1") + extension);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(disk, std::string(bytes->begin(), bytes->end())) << extension;
    }
}

TEST_F(CmapPartBuild, CachedMapsCountWholeDegreesFromTheBaseAngle)
{
    // stored lists the expected angles in file order; where it is empty, the row checks single
    // values of a longer run instead.
    struct row {
        double step;
        std::vector<double> own;
        double base;
        std::vector<double> stored;
    };
    // In the last row the own angles lead in their given order, then come 180 and 270, then the
    // quarter turns of 45. No angle is stored twice, and the list is not sorted.
    for (const row& c : {row{90, {}, 90, {0, 90, 180, 270}}, row{7.5, {}, 0, {}},
                         row{90, {0, 90, 45}, 0, {0, 90, 45, 180, 270, 135, 225, 315}}}) {
        part.orientation.stepAngle = c.step;
        part.orientation.ownAngles = c.own;
        // Along X from the lower left corner: a base angle of 90.
        engine.order.lastNestingDirection = c.base == 90 ? 1 : 2;
        // The base angle comes from the engine's order and not from an argument, so this makes
        // sure the setup is right before the maps are judged by it.
        ASSERT_EQ(nestCornerBaseAngle(), c.base);
        ASSERT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 1, 1, ".cmp", ".ext"), 1);
        std::int32_t count = 0;
        std::vector<angularCmap> records = readAll("/w/p1.cmp", &count);
        ASSERT_EQ(int(records.size()), count);
        if (c.stored.empty()) {
            // 360 / 7.5 gives 48 maps. Stored angles are cut to whole degrees: 7.5 becomes 7, and
            // 3 x 7.5 = 22.5 becomes 22.
            EXPECT_EQ(records.size(), 48u);
            EXPECT_EQ(records[1].angle, 7.0);
            EXPECT_EQ(records[3].angle, 22.0);
            EXPECT_EQ(part.quarterTurnFlag, 0);
        } else {
            std::vector<double> angles;
            for (const angularCmap& r : records) angles.push_back(r.angle);
            EXPECT_EQ(angles, c.stored);
        }
        EXPECT_FALSE(memory.exists("/w/p1.ext"));
    }
}

TEST_F(CmapPartBuild, AProfileBoundToAnOrientationJoinsOnlyItsMaps)
{
    // A 4 x 2 tab given for the part turned by 90 degrees, above the turned part's box corner.
    nestPartProfile tab = cellMapTest::rectangleProfile(0, 10, 4, 2);
    // With this input type leadAngle ties the profile to the one orientation 90 degrees from the
    // base angle; the other maps are built without it.
    tab.inputType = profileAngleLeads;
    tab.leadAngle = 90.0;
    drawing.append(std::move(tab));
    struct row {
        int direction;
        int corner;
        double withTab;
    };
    // Base 90: the tab's orientation (90 from the base) is stored as 180.
    for (const row& c : {row{2, 1, 90.0}, row{1, 1, 180.0}}) {
        engine.order.lastNestingDirection = c.direction;
        engine.order.lastReferenceCorner = c.corner;
        ASSERT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 1, 1, ".cmp", ".ext"), 1);
        std::int32_t count = 0;
        std::vector<angularCmap> records = readAll("/w/p1.cmp", &count);
        ASSERT_EQ(records.size(), 4u);
        for (const angularCmap& r : records) {
            bool tabbed = r.angle == c.withTab;
            // Turned by 90 or 270 the part's box is 4 x 10; the tab lengthens its long side to 12.
            double longSide = std::max(r.boxLength, r.boxWidth), shortSide = std::min(r.boxLength, r.boxWidth);
            EXPECT_DOUBLE_EQ(longSide, tabbed ? 12.0 : 10.0) << r.angle;
            EXPECT_DOUBLE_EQ(shortSide, 4.0) << r.angle;
            // Without the tab the long side has 11 cells, 10 + 2 x 0.5. More than that shows that
            // the tab is in the cells too, not only in the box.
            int cells = std::max<int>(r.cmap->rows, r.cmap->columns);
            EXPECT_EQ(cells > 11, tabbed) << r.angle << " " << cells;
        }
    }
}

TEST_F(CmapPartBuild, CachedMapsKeepTheBaseCornerAndTheSmallestGrownBox)
{
    drawing = rectangleDrawing(1, 2, 10, 4);
    ASSERT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 1, 1, ".cmp", ".ext"), 1);
    EXPECT_EQ(part.baseCorner[0], 1.0);
    EXPECT_EQ(part.baseCorner[1], 2.0);
    EXPECT_EQ(part.grownBox[0], 100.0); // the switch is on by default: nothing kept
    part.grownBoxSwitch = 0;
    ASSERT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 1, 1, ".cmp", ".ext"), 1);
    // 11 x 5 and 5 x 11 have the same smaller side: the later one (turned) wins.
    EXPECT_NEAR(part.grownBox[0], 5.0, 1e-9);
    EXPECT_NEAR(part.grownBox[1], 11.0, 1e-9);
}

// The caching builder returns 1 even after a stop, where the plain one returns 0, so its caller
// has to look at stopRequested. Both map files end with the same number of records.
TEST_F(CmapPartBuild, CachedMapsEndQuietlyOnAStop)
{
    engine.callbacks.progress = stopping;
    stopAfter = 3;
    params.exactDistance = 1;
    EXPECT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 1, 1, ".cmp", ".ext"), 1);
    EXPECT_EQ(engine.callbacks.stopRequested, 1);
    std::int32_t count = 0;
    EXPECT_EQ(readAll("/w/p1.cmp", &count).size(), 1u);
    EXPECT_EQ(readAll("/w/p1.ext", &count).size(), 1u);
    EXPECT_TRUE(memory.exists("/w/p1.off"));
}

using cellMapTest::rectangleProfile;

TEST(DwgPartInPartSet, KeepsWhatLiesInsideTheOuterBoundary)
{
    nestDrawing drawing(10, 100);
    drawing.append(rectangleProfile(5, 5, 1, 1, profileBoundary)); // inside the outer box
    drawing.at(0)->offset = 0.3;
    drawing.append(rectangleProfile(0, 0, 10, 8, profileBoundary)); // the outer boundary
    drawing.append(rectangleProfile(2, 2, 2, 2, profileHole));
    drawing.append(rectangleProfile(6, 2, 1, 1, profileHole));
    drawing.at(3)->punch = 1;
    drawing.append(rectangleProfile(-1, 0, 1, 0.1, profileLeads));
    drawing.append(rectangleProfile(20, 0, 1, 1, profileBoundary)); // outside the outer box
    nestDrawing set(10, 100);
    // Three of the six profiles go: the outer boundary itself, the boundary at x = 20 and one of
    // the two holes, which differ in punch. The lead stays although it lies left of the outer box,
    // between x = -1 and 0.
    dwgPartInPartSet(set, drawing);
    ASSERT_EQ(set.count, 3);
    EXPECT_EQ(set.at(0)->kind, profileBoundary);
    // The source profile has an offset of 0.3; in the set it is back at -1.
    EXPECT_EQ(set.at(0)->offset, -1.0);
    EXPECT_EQ(set.at(1)->kind, profileHole);
    EXPECT_EQ(set.at(2)->kind, profileLeads);
}

TEST_F(CmapPartBuild, PartInPartMapsAreOfThePartInPartSet)
{
    drawing.append(rectangleProfile(2, 1, 3, 2, profileHole));
    ASSERT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 4, 1, ".php", ".exp"), 1);
    std::int32_t count = 0;
    std::vector<angularCmap> records = readAll("/w/p1.php", &count);
    ASSERT_EQ(count, 4);
    ASSERT_EQ(int(records.size()), count);
    // The hole alone, without the outer boundary: its box, quarter-turned in every other map.
    EXPECT_EQ(records[0].cmap->columns, 3);
    EXPECT_EQ(records[0].cmap->rows, 2);
    EXPECT_EQ(records[1].cmap->columns, 2);
    EXPECT_DOUBLE_EQ(records[0].boxLength, 3.0);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(cellMapTest::runsOf(records[0].cmap->row(r)), (cellMapTest::runList{{1, 3}}));
    // Without holes the map is one empty cell.
    drawing = rectangleDrawing(0, 0, 10, 4);
    ASSERT_EQ(cmapBuildAndCachePartMaps(part, drawing, params, geometry, 0.5, 4, 1, ".php", ".exp"), 1);
    records = readAll("/w/p1.php", &count);
    ASSERT_EQ(int(records.size()), 4);
    // An empty set still gives a record for each orientation, so the count stays four and a reader
    // must cope with a row that has no runs.
    EXPECT_EQ(records[0].cmap->columns, 1);
    EXPECT_EQ(records[0].cmap->row(0).runCount, 0);
}

TEST(DwgDropDegenerateEntities, ShortLinesAndArcsGoCirclesStay)
{
    nestDrawing drawing(10, 10);
    nestPartProfile profile;
    profile.entities = std::make_unique<profileEntityList>(10, 10);
    profile.entities->append(line(0, 0, 0.00005, 0));
    profile.entities->append(line(0, 0, 1, 0));
    profileEntity arc;
    arc.kind = entityArc;
    arc.setRadius(1.0);
    arc.setSweep(0.001);
    profile.entities->append(arc);
    profileEntity circle;
    circle.kind = entityCircle;
    // The radius is below the length of the dropped line, yet the circle stays, so later steps can
    // still meet tiny circles.
    circle.setRadius(0.00001);
    profile.entities->append(circle);
    drawing.append(std::move(profile));
    dwgDropDegenerateEntities(drawing);
    ASSERT_EQ(drawing.at(0)->entities->count, 2);
    EXPECT_EQ(drawing.at(0)->entities->at(0)->lineEnd().x, 1.0);
    EXPECT_EQ(drawing.at(0)->entities->at(1)->kind, entityCircle);
}

} // namespace
