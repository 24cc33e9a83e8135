#include "engine/api/run/runPrepareParts.h"

#include <gtest/gtest.h>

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
        NCloseZorafit();
        ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, recordError), NRESULT_DONE);
        installRunCallbacks();
        NStartSettingCallBacks();
        NSetNewPartGeomHandleCB(drawSquare);
        NEndSettingCallBacks();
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

} // namespace
