#include "engine/api/run/runPrepareParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api/run/runHookSteps.h"
#include "engine/base/nestParameters.h"
#include "tests/engine/support/orderFixture.h"

using namespace engineTest;
using namespace zorafit;

namespace {

double ownCutter = -1.0; // the square's own cutter diameter; -1 for none

int drawSquare(const char*, nestErrorCB)
{
    NDwgGeomStart();
    NDwgProfsStart(0);
    NDwgClosedProfStart(1);
    if (ownCutter >= 0.0) NDwgChangeCutterDia(ownCutter);
    NDwgAddLine(0, 0, 10, 0);
    NDwgAddLine(10, 0, 10, 10);
    NDwgAddLine(10, 10, 0, 10);
    NDwgAddLine(0, 10, 0, 0);
    NDwgClosedProfEnd();
    NDwgProfsEnd();
    NDwgGeomEnd();
    return 1;
}

class PrepareParts : public orderFixture {
protected:
    void SetUp() override
    {
        orderFixture::SetUp();
        NStartSettingCallBacks();
        NSetNewPartGeomHandleCB(drawSquare);
        NEndSettingCallBacks();
    }
    // A fresh engine that draws every part as the square, with the progress callback when given.
    void reopen(int (*progress)(int, const char*) = nullptr)
    {
        NCloseZorafit();
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), NRESULT_DONE);
        installRunCallbacks();
        NStartSettingCallBacks();
        NSetNewPartGeomHandleCB(drawSquare);
        if (progress) NSetProgressFunctionCB(progress);
        NEndSettingCallBacks();
    }
};

TEST_F(PrepareParts, DistanceTypeOneFallsBackWithoutCutterOrOwnOffsets)
{
    struct distanceCase {
        double cutter;    // the run's cutter diameter
        double ownCutter; // the profile's own, -1 for none
        int expected;
    };
    const distanceCase cases[] = {
        {0.0, -1.0, 0},
        {0.5, -1.0, 1},
        {0.0, 0.8, 1},
    };
    for (const distanceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "cutter " << c.cutter << ", own " << c.ownCutter);
        ownCutter = c.ownCutter;
        reopen();
        NStartNewPartList();
        ASSERT_EQ(NAddPartInfo("square", 2, 2, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        NEndNewPartList();
        ASSERT_EQ(NStartNestOrder(), 1);
        nestParameters params;
        ASSERT_TRUE(nestCopyParameters(&params));
        params.PartDistType = 1;
        params.CutterDiameter = c.cutter;
        params.Clearance = 0.2;
        nestPartList& parts = *nestPartListOf(engine);
        runHookCollectDrawings(engine, parts);
        EXPECT_EQ(prepOrderParts(engine, parts, params), 1);
        EXPECT_EQ(params.PartDistType, c.expected);
        runHookEndOfRunCleanup(engine);
        runHookEndOfRunDrawings(engine);
    }
    ownCutter = -1.0;
}

std::vector<std::string> progressTexts;
bool stopAtCluster = false;

int recordProgress(int, const char* text)
{
    progressTexts.emplace_back(text);
    return stopAtCluster && progressTexts.back().starts_with("Cluster") ? 0 : 1;
}

// A pair kind goes through the per-part entry, which announces it as a cluster; an overlapping
// pair of a square gains nothing, so it stays unprepared; a grid of one member is left unprepared until its
// members can be placed, so its parts nest singly; a stop answered at the cluster's report ends
// the loop with the parts after it unprepared.
TEST_F(PrepareParts, ClustersGoThroughThePerPartEntry)
{
    struct clusterCase {
        bool stop;
        int squarePrepared, gridPrepared, pairPrepared, latePrepared;
        std::vector<std::string> clusterTexts;
    };
    const std::string gridText = "Cluster : 'grid'. Analysing the cluster.";
    const std::string pairText = "Cluster : 'pair'. Analysing the cluster.";
    // The grid is prepared (its members are placed with it); a stop at its report ends the run's
    // preparation before the pair.
    const clusterCase cases[] = {
        {false, 1, 1, 0, 1, {gridText, pairText}},
        {true, 1, 0, 0, 0, {gridText}},
    };
    for (const clusterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop " << c.stop);
        reopen(recordProgress);
        NStartNewPartList();
        ASSERT_EQ(NAddPartInfo("square", 6, 6, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        ASSERT_EQ(NStartCluster("grid", 5, 1, 0, 0), 1);
        ASSERT_EQ(NAddMatrixInfo("grid", 90.0, 0, 2, 0, 0, "square", 3, 2), 1);
        ASSERT_EQ(NEndCluster(), 1);
        ASSERT_EQ(NStartCluster("pair", 7, 1, 0, 0), 1);
        ASSERT_EQ(NAddClusterElement("square", 2, 0, 0, 0), 1);
        ASSERT_EQ(NEndCluster(), 1);
        ASSERT_EQ(NAddPartInfo("late", 1, 1, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
        NEndNewPartList();
        ASSERT_EQ(NStartNestOrder(), 1);
        nestParameters params;
        ASSERT_TRUE(nestCopyParameters(&params));
        nestPartList& parts = *nestPartListOf(engine);
        runHookCollectDrawings(engine, parts);
        progressTexts.clear();
        stopAtCluster = c.stop;
        EXPECT_EQ(prepOrderParts(engine, parts, params), 1);
        stopAtCluster = false;
        std::vector<std::string> clusterTexts;
        for (const std::string& text : progressTexts)
            if (text.starts_with("Cluster")) clusterTexts.push_back(text);
        EXPECT_EQ(clusterTexts, c.clusterTexts);
        auto prepared = [&](const char* name) { return parts.at(parts.findNoCase(name))->prepared; };
        EXPECT_EQ(prepared("square"), c.squarePrepared);
        EXPECT_EQ(prepared("grid"), c.gridPrepared);
        EXPECT_EQ(prepared("pair"), c.pairPrepared);
        EXPECT_EQ(prepared("late"), c.latePrepared);
        engine.callbacks.stopRequested = 0;
        runHookEndOfRunCleanup(engine);
        runHookEndOfRunDrawings(engine);
    }
}

} // namespace

namespace {

// A stacked pair of the square with a gap of 2 between copies (clearance 2, no cutter): the
// second copy, turned half round, stands on the first one square and the gap higher, flush
// with it at the side, and the pair is prepared.
TEST_F(PrepareParts, StackedPairOfTheSquareSitsOneSquareAndTheGapAbove)
{
    reopen();
    NStartNewPartList();
    ASSERT_EQ(NAddPartInfo("square", 4, 4, 0, 0, 0, 90.0, 'N', 0, 2, 0, 0), 1);
    ASSERT_EQ(NStartCluster("pair", 1, 1, 0, 0), 1);
    ASSERT_EQ(NAddClusterElement("square", 2, 0, 0, 0), 1);
    ASSERT_EQ(NEndCluster(), 1);
    NEndNewPartList();
    ASSERT_EQ(NStartNestOrder(), 1);
    nestParameters params;
    ASSERT_TRUE(nestCopyParameters(&params));
    params.CutterDiameter = 0.0;
    params.Clearance = 2.0;
    nestRefreshDerivedOffsets(params);
    nestPartList& parts = *nestPartListOf(engine);
    runHookCollectDrawings(engine, parts);
    EXPECT_EQ(prepOrderParts(engine, parts, params), 1);
    const partToBeNested& pair = *parts.at(parts.findNoCase("pair"));
    EXPECT_EQ(pair.prepared, 1);
    ASSERT_TRUE(pair.cluster);
    EXPECT_EQ(pair.cluster->kind, 1);
    const clusterElement& element = *pair.cluster->members.find(0);
    ASSERT_GE(element.positionCount(), 2);
    const clusterElementPosn& first = element.positions[0];
    const clusterElementPosn& second = element.positions[1];
    EXPECT_DOUBLE_EQ(first.angle, 0.0);
    EXPECT_DOUBLE_EQ(second.angle, 180.0);
    // The turned square reaches from its placement 10 back along both axes.
    const double cell = params.Resolution;
    EXPECT_NEAR(second.x - 10.0, first.x, 1e-9);
    EXPECT_GE(second.y - 10.0 - (first.y + 10.0), 2.0 - 1e-9);
    EXPECT_LE(second.y - 10.0 - (first.y + 10.0), 2.0 + cell + 1e-9);
    runHookEndOfRunCleanup(engine);
    runHookEndOfRunDrawings(engine);
}

} // namespace
