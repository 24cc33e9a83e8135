/*
 * Checks what nestCallFrame does when an error is raised while the callable it runs is still
 * active. One test lets a progress callback fail in a nested call while the outer callable holds
 * two arrays, and expects the engine's close to wait until the outer call is over. The other
 * raises errors directly beneath the frame and expects a report plus the frame's first argument as
 * the result.
 */
#include "engine/api/nestCallFrame.h"

#include "engine/base/parray1.h"
#include "engine/api/zorafit.h"
#include "tests/engine/support/engineTestFixture.h"

#include <new>

using namespace zorafit;

class CallFrameTest : public engineTest::fixture {};

namespace {

// A progress callback that makes a wrong-state call from inside a running entry point.
int progressCallsWrongState(int, const char*) { return NEndSettingCallBacks(); }

} // namespace

TEST_F(CallFrameTest, FatalErrorInANestedCallLeavesTheOuterCallsMemoryAlone)
{
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, nestDefaultErrorHandler), NRESULT_DONE);
    engine.callbacks.progress = progressCallsWrongState;
    int inner = 0;
    int result = nestCallFrame(-1, [&](nestEngine& e) {
        parray1<double> values(10, 100);
        parray1RecPtr record =
            parray1Create(sizeof(int), 8, 64, nestMalloc, nestFree, parray1DefaultError, nestTagPagedArray);
        *values.setAt(5, 1.5) += 1.0;
        // The callback runs NEndSettingCallBacks while the engine is open rather than in a
        // callback block, so its NRESULT_ERROR comes back through this call into inner.
        inner = nsIOCallShowProgressCB(13, "");
        EXPECT_EQ(e.state, nestStateOpen) << "the close waits for the outer call";
        EXPECT_TRUE(e.closePending);
        // Both arrays are still ours to use after the nested failure.
        *values.setAt(99, 2.0) += *values.at(5);
        *static_cast<int*>(parray1ItemAt(record.get(), 63)) = 7;
        return 1;
    });
    // The callable's own 1 survives the nested failure. Its locals are destroyed when it returns,
    // and the postponed close has run by the time the frame answers, so the tracker counts are
    // zero here.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(inner, NRESULT_ERROR);
    EXPECT_EQ(engine.state, nestStateClosed);
    EXPECT_FALSE(engine.closePending);
    EXPECT_EQ(engine.tracker.openCount(), 0) << "everything was given back by its owner";
    EXPECT_EQ(engine.tracker.recordedCount(), 0);
}

TEST_F(CallFrameTest, RecordsRaisedBeneathAreReportedAndGiveTheFailureValue)
{
    ASSERT_EQ(NOpenZorafit(folder.c_str(), 0, engineTest::recordError), NRESULT_DONE);
    // Index 8 is one past the end of an array limited to 8 elements (0 to 7), so setAt raises, the
    // return 1 is not reached and the frame answers -7.
    int refused = nestCallFrame(-7, [](nestEngine&) {
        parray1<int> small(4, 8);
        small.setAt(8, 1);
        return 1;
    });
    EXPECT_EQ(refused, -7);
    int noMemory = nestCallFrame(-8, [](nestEngine&) -> int { throw std::bad_alloc(); });
    EXPECT_EQ(noMemory, -8);
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors()[0].number, 2);
    EXPECT_EQ(errors()[0].severity, 3);
    EXPECT_EQ(errors()[0].outputMode, 3);
    EXPECT_EQ(errors()[1].number, 3);
    EXPECT_EQ(errors()[1].text, "Can not allocate memory.");
    EXPECT_EQ(engine.state, nestStateOpen) << "with the caller's own callback the engine stays open";
    EXPECT_EQ(NStartSettingCallBacks(), NRESULT_DONE);
    NCloseZorafit();
}
