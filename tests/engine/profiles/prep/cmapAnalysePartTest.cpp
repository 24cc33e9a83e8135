/*
 * Runs the analysis of one part from drawing to stored cell maps, with fake drawing and geometry
 * services that record what they were asked to do. Maps go to a memory store, so results are read
 * back by path and no map files reach the disk. The part and parameter fields of the fixture
 * choose the course: plain part, mirrored twin, user cluster, common cut or pre-offset drawing.
 * Progress calls are recorded too, and can request a stop at a chosen call. Store, callbacks and
 * progress records are shared state that each fixture sets up anew.
 */
#include "engine/profiles/prep/cmapAnalysePart.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/nestParameters.h"
#include "engine/profiles/drawing/dwgDebugWriters.h"
#include "engine/profiles/cellmap/cmapWorkFile.h"
#include "engine/profiles/prep/negCollar.h"
#include "tests/engine/profiles/cellmap/cellMapTestSupport.h"
#include "tests/engine/support/engineTestFixture.h"

using namespace zorafit;
using cellMapTest::line;

namespace {

void addSquare(nestDrawing& drawing, double size) { drawing.append(cellMapTest::rectangleProfile(0, 0, size, size)); }

// Serves both interfaces, so the tests pass the same object twice. The public fields at the end
// are partly recordings and partly switches that a test sets before the call.
class fakeServices final : public cmapAnalysisServices, public cmapPrepGeometry {
public:
    bool fetchDrawing(const std::string& name, nestDrawing& drawing) override
    {
        // Recorded before the name is checked, so failed fetches appear in the list as well.
        fetched.push_back(name);
        if (name == "missing") return false;
        addSquare(drawing, 3.0);
        // The fixture's default of -1.0 stands for a profile without an offset of its own.
        drawing.at(0)->offset = ownOffset;
        return true;
    }
    bool buildClusterDrawing(nestDrawing& drawing) override
    {
        ++clusterDrawings;
        // With emptyCluster set, the call still reports success but adds no profile, so the
        // analysis has to notice the empty drawing itself.
        if (!emptyCluster) drawing.append(cellMapTest::rectangleProfile(clusterCorner[0], clusterCorner[1], 6.0, 4.0));
        return true;
    }
    void takeDrawingFlags(const nestDrawing& drawing, cmapAnalysisPart&) override
    {
        flagDrawings.push_back(drawing.count);
    }
    bool beforeMaps(nestDrawing&) override
    {
        ++hooks;
        return turns;
    }
    void mirrorDrawing(const nestDrawing&, nestDrawing& mirror) override
    {
        ++mirrors;
        // Returns a 2 x 2 square whatever it is given, so maps made from the mirror can be told
        // from those of the 3 x 3 part.
        addSquare(mirror, 2.0);
    }
    double netArea(const nestDrawing&) override { return area; }
    bool isSingleCircle(const nestDrawing&) override { return circle; }
    // Does not grow anything: it hands on a copy of the first profile and records the distance and
    // flag. Tests can therefore check the requested offsets exactly, but not the size of a grown
    // outline. The drawing must hold at least one profile.
    bool offsetPartDrawing(const nestDrawing& drawing, double distance, int flag, nestDrawing& grown) override
    {
        offsets.emplace_back(distance, flag);
        offsetsSeen.push_back(drawing.count > 0 ? drawing.at(0)->offset : -99.0);
        std::unique_ptr<nestDrawing> copy = cmapCopyDrawing(drawing);
        grown.append(std::move(*copy->at(0)));
        return true;
    }
    Dpoint2 profileCentroid(const nestPartProfile&) override { return {}; }

    std::vector<std::string> fetched;
    std::vector<std::pair<double, int>> offsets;
    std::vector<double> offsetsSeen; // the first profile's own offset at each call
    int mirrors = 0;
    bool circle = false;
    int clusterDrawings = 0;
    bool emptyCluster = false;
    double clusterCorner[2] = {0.0, 0.0}; // of the cluster's 6 x 4 drawing
    std::vector<int> flagDrawings;        // profile counts of the drawings the flags were taken from
    int hooks = 0;
    bool turns = false;
    double area = 9.0;
    double ownOffset = -1.0;
};

std::vector<std::pair<int, std::string>> progressCalls;
// Number of the progress call, counted from 1, that answers 0 and so asks for a stop; 0 matches no
// call, since the count is at least 1 by then.
int stopAt = 0;
int progress(int state, const char* text)
{
    progressCalls.emplace_back(state, text);
    // The 5 is an arbitrary nonzero answer that the tests expect back from cmapAnalysePart when an
    // analysis runs to its end.
    return int(progressCalls.size()) == stopAt ? 0 : 5;
}

class CmapAnalysePart : public engineTest::fixture {
protected:
    CmapAnalysePart()
    {
        engine.callbacks.error = engineTest::recordError;
        engine.callbacks.progress = progress;
        // These globals outlive a test, so stale calls would otherwise shift the count that stopAt
        // is compared with.
        progressCalls.clear();
        stopAt = 0;
        cmapSetWorkStore(&memory);
        params.prep.workFolder = "/w";
        part.prep.name = "Flange";
        part.prep.shortId = "p2";
        part.fileName = "flange.dxf";
        // A step of 45 degrees gives 360 / 45 = 8 orientations, the map count expected in most of
        // the tests below.
        part.prep.orientation.stepAngle = 45.0;
    }
    // The work store setting refers to a member of this fixture, so it is cleared before that
    // member is destroyed.
    ~CmapAnalysePart() override { cmapSetWorkStore(nullptr); }

    std::int32_t mapCount(const std::string& path) { return cellMapTest::mapCount(memory, path); }

    cmapMemoryStore memory;
    fakeServices services;
    cmapAnalysisParams params;
    cmapAnalysisPart part;
};

TEST_F(CmapAnalysePart, BuildsTheFamiliesItsOptionsAskFor)
{
    params.partInPartMaps = 1;
    params.commonTool = 1;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_EQ(mapCount("/w/p2.cmp"), 8);
    EXPECT_EQ(mapCount("/w/p2.php"), 8);
    EXPECT_EQ(mapCount("/w/p2.cmc"), 8);
    EXPECT_EQ(mapCount("/w/p2.exc"), 8);
    EXPECT_TRUE(memory.exists("/w/p2.org"));
    // Neither of the two options set here asks for this family, so its file must not appear.
    EXPECT_FALSE(memory.exists("/w/p2.ext"));
    EXPECT_EQ(part.netArea, 9.0);
    ASSERT_FALSE(progressCalls.empty());
    // The first message names the drawing file and the last one the part; between them the
    // orientations are announced one by one.
    EXPECT_EQ(progressCalls.front(), (std::pair<int, std::string>{0, "Part : 'flange.dxf'. Analysing the part."}));
    EXPECT_EQ(progressCalls.back(), (std::pair<int, std::string>{10, "Flange"}));
    EXPECT_EQ(progressCalls[1].first, 11);
    EXPECT_EQ(progressCalls[2].second, "Part : 'Flange'. Orientation :  0.00 Degrees.");
}

TEST_F(CmapAnalysePart, SingleCirclesNeedFourOrientations)
{
    services.circle = true;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_EQ(mapCount("/w/p2.cmp"), 4);
    part.singleCircleOption = 0;
    // Set again so that the second run starts from 45 degrees, whatever the first one left in the
    // part. With the circle option off, the same drawing gets 8 maps in place of 4.
    part.prep.orientation.stepAngle = 45.0;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_EQ(mapCount("/w/p2.cmp"), 8);
}

TEST_F(CmapAnalysePart, MirrorTwinsUseTheSecondNameMirrored)
{
    part.mirrorMode = 2;
    part.secondName = "Flange-R";
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    // The part's own name is not fetched at all: the second name supplies the drawing, which is
    // then mirrored once.
    EXPECT_EQ(services.fetched, (std::vector<std::string>{"Flange-R"}));
    EXPECT_EQ(services.mirrors, 1);
}

TEST_F(CmapAnalysePart, MirrorModeFourBuildsEveryFamilyForBothUnderTheirOwnStems)
{
    part.mirrorMode = 4;
    params.commonTool = 1;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    // One fetch and one hook call serve both parts, because the mirror is derived from the drawing
    // already in hand.
    EXPECT_EQ(services.fetched, (std::vector<std::string>{"Flange"}));
    EXPECT_EQ(services.mirrors, 1);
    EXPECT_EQ(services.hooks, 1);
    for (const char* stem : {"/w/p2", "/w/p2M"}) {
        EXPECT_EQ(mapCount(std::string(stem) + ".cmp"), 8) << stem;
        EXPECT_EQ(mapCount(std::string(stem) + ".cmc"), 8) << stem;
    }
    // The mirror's maps are its own: the fake mirror is a smaller square.
    auto source = memory.open("/w/p2M.cmp");
    ASSERT_TRUE(source);
    // The header comes before the map records, so it has to be read first for the next read to
    // start at a record.
    ASSERT_TRUE(cmapReadWorkHeader(*source, nullptr, nullptr, nullptr, nullptr));
    angularCmap record;
    cellMapPtr map = cmapReadFromFile(*source, record, cmapKind::compact);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->columns, 2);
    // A given mirror id replaces the stem made by adding M to the part's own id.
    part.mirrorShortId = "twin";
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_EQ(mapCount("/w/twin.cmp"), 8);
}

TEST_F(CmapAnalysePart, UserClustersAreDrawnFromTheirMembers)
{
    part.userCluster = 1;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_TRUE(services.fetched.empty());
    EXPECT_EQ(services.clusterDrawings, 1);
    // The flags were taken once, from the cluster's drawing with its single profile.
    EXPECT_EQ(services.flagDrawings, (std::vector<int>{1}));
    EXPECT_EQ(mapCount("/w/p2.cmp"), 8);
    // Drawing the cluster still succeeds, but without a profile there is nothing to map, and the
    // analysis fails with 0.
    services.emptyCluster = true;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 0);
}

// A user cluster nested as a grid in quarter turns keeps its drawing's box; at other angles, with
// an angle list or as another fit type it has its maps only.
TEST_F(CmapAnalysePart, AQuarterTurnGridClusterKeepsItsDrawingBox)
{
    struct boxCase {
        const char* name;
        int fitType;
        double step;
        std::vector<double> angles;
        bool measured;
    };
    const boxCase cases[] = {
        {"grid at quarter turns", 3, 90.0, {}, true}, {"grid at step 360", 3, 360.0, {}, true},
        {"grid at 45 degrees", 3, 45.0, {}, false},   {"grid with an angle list", 3, 90.0, {0.0, 90.0}, false},
        {"fit type 2", 2, 90.0, {}, false},
    };
    // A corner away from the origin shows that the box origin is measured and not left at zero.
    services.clusterCorner[0] = 2.5;
    services.clusterCorner[1] = -1.0;
    for (const boxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case works on a fresh copy, so a box measured in one case cannot be mistaken for a
        // result of the next.
        cmapAnalysisPart cluster = part;
        cluster.userCluster = 1;
        cluster.prep.orientation.fitType = c.fitType;
        cluster.prep.orientation.stepAngle = c.step;
        cluster.prep.orientation.ownAngles = c.angles;
        EXPECT_EQ(cmapAnalysePart(cluster, params, services, services), 5);
        EXPECT_GT(mapCount("/w/p2.cmp"), 0);
        if (c.measured) {
            EXPECT_DOUBLE_EQ(cluster.clusterBoxOrigin[0], 2.5);
            EXPECT_DOUBLE_EQ(cluster.clusterBoxOrigin[1], -1.0);
            EXPECT_DOUBLE_EQ(cluster.clusterBoxSize[0], 6.0);
            EXPECT_DOUBLE_EQ(cluster.clusterBoxSize[1], 4.0);
        } else {
            // A size of -1.0 marks a box that has not been measured.
            EXPECT_DOUBLE_EQ(cluster.clusterBoxSize[0], -1.0);
        }
    }
}

TEST_F(CmapAnalysePart, TurningStepsRemakeTheMirrorOfModeFour)
{
    part.mirrorMode = 4;
    services.turns = true;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    // The mirror is made once before the hook, and again because the hook reports that it turned
    // the drawing and the first mirror no longer matches.
    EXPECT_EQ(services.mirrors, 2);
    // A drawing of no area takes no steps.
    services.mirrors = 0;
    services.hooks = 0;
    services.area = -1.0;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_EQ(services.hooks, 0);
    EXPECT_EQ(services.mirrors, 1);
}

// The common-cut maps are grown by 1.5 cutters + clearance, the part's own cutter (its first
// profile's offset less half the clearance) in place of the run's, and without the profiles' own
// offsets; a part flagged for half offsets takes half the cutter. The own cutter differs from the
// clearance, so a formula that swaps the two is caught.
TEST_F(CmapAnalysePart, CommonCutMapsTakeThePartsOwnCutter)
{
    struct offsetCase {
        const char* what;
        double ownOffset; // -1: none
        int halfOffset;
        double distance;
    };
    // With clearance 0.2, an own offset of 0.4 means a cutter of 0.4 - 0.1 = 0.3 and a distance of
    // 0.65, or 0.15 at half offsets. An own offset of 0.1 means a cutter of 0, which still counts
    // as the part's own: the distance is 0.2, not the 1.7 that the run's cutter of 1.0 would give.
    const offsetCase cases[] = {
        {"own cutter 0.3", 0.4, 0, 1.5 * 0.3 + 0.2},   {"own cutter 0", 0.1, 0, 0.2},
        {"no own cutter", -1.0, 0, 1.5 * 1.0 + 0.2},   {"half offsets, own cutter 0.3", 0.4, 1, 0.15},
        {"half offsets, no own cutter", -1.0, 1, 0.5},
    };
    params.commonTool = 1;
    params.prep.clearance = 0.2;
    params.prep.cutterDiameter = 1.0;
    params.prep.partOffset = 1.1;
    for (const offsetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The recording grows with each analysis, so it is emptied to keep the count of two calls
        // per case valid.
        services.offsets.clear();
        services.ownOffset = c.ownOffset;
        part.halfOffset = c.halfOffset;
        EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
        ASSERT_EQ(services.offsets.size(), 2u);
        EXPECT_EQ(services.offsets.front(), (std::pair<double, int>{1.1, 1})); // the part maps
        EXPECT_NEAR(services.offsets.back().first, c.distance, 1e-12);
        EXPECT_EQ(services.offsets.back().second, 0);
    }
}

TEST_F(CmapAnalysePart, PartDrawingsFeedTheRunsNegativeCollar)
{
    params.prep.partDistanceType = 0;
    nestParams().Clearance = 0.1;
    nestParams().CutterDiameter = 0.2;
    // The collar exists from this call until negCollarEnd, and analyses made in between feed it.
    // Here the part's own offset of 0.05 becomes the minimum.
    negCollarBegin();
    services.ownOffset = 0.05;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    ASSERT_TRUE(negCollarCurrent());
    EXPECT_DOUBLE_EQ(negCollarCurrent()->minimumOffset, 0.05);
    negCollarEnd();
    EXPECT_EQ(negCollarCurrent(), nullptr);
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5); // no run collar: nothing to feed
}

TEST_F(CmapAnalysePart, PartDistanceTypeOneNestsThePreOffsetDrawingWithCommonPunch)
{
    params.prep.partDistanceType = 1;
    params.prep.clearance = 0.4;
    params.prep.partOffset = 0.25;
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    ASSERT_GE(services.offsets.size(), 2u);
    // Grown once by half the clearance plus the part offset, on top of own offsets raised by half
    // the clearance; then mapped without a further offset.
    EXPECT_EQ(services.offsets[0], (std::pair<double, int>{0.45, 1}));
    EXPECT_DOUBLE_EQ(services.offsetsSeen[0], -1.0 + 0.2);
    EXPECT_EQ(services.offsets[1], (std::pair<double, int>{0.0, 0}));
    // By the second call the offset reads -1.0 again, so the raise by half the clearance is not
    // carried into the mapping.
    EXPECT_EQ(services.offsetsSeen[1], -1.0);
    EXPECT_EQ(part.prep.preOffset, 1);
    // Choosing this distance type also changes the shared run parameters, not just the part.
    EXPECT_EQ(nestParams().CommonPunch, 1);
    EXPECT_EQ(mapCount("/w/p2.cmp"), 8);
    EXPECT_TRUE(memory.exists("/w/p2.ext")); // common punch asks for border maps
}

TEST_F(CmapAnalysePart, ScriptGenerationWritesTheAnalysedDrawing)
{
    ASSERT_EQ(dwgSetScriptGeneration(1, folder.string()), 1);
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    // The script is named after the drawing file with its dot replaced, so flange.dxf becomes
    // flange_dxf.scr. EXPECT lets the test go on after a failure and reach the line that turns
    // script generation off again.
    EXPECT_TRUE(std::filesystem::exists(folder / "flange_dxf.scr"));
    dwgSetScriptGeneration(0, folder.string());
}

TEST_F(CmapAnalysePart, StatusOneBuildsNothingAndMissingDrawingsFail)
{
    part.status = 1;
    // Status 1 counts as success: the normal result comes back, but nothing is fetched or written.
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 5);
    EXPECT_FALSE(memory.exists("/w/p2.cmp"));
    EXPECT_TRUE(services.fetched.empty());
    part.status = 0;
    part.prep.name = "missing";
    EXPECT_EQ(cmapAnalysePart(part, params, services, services), 0);
}

TEST_F(CmapAnalysePart, StopsQuietly)
{
    for (int at : {1, 4}) {
        progressCalls.clear();
        // The flag stays set after a stop, so it is cleared before the next round.
        engine.callbacks.stopRequested = 0;
        stopAt = at;
        // A requested stop gives 1, not the 0 of a failure. The call count equal to the stopping
        // call shows that no progress is reported after the stop, whether it comes at the start or
        // among the orientations.
        EXPECT_EQ(cmapAnalysePart(part, params, services, services), 1) << at;
        EXPECT_EQ(engine.callbacks.stopRequested, 1);
        EXPECT_EQ(int(progressCalls.size()), at);
    }
}

} // namespace
