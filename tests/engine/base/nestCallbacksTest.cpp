#include "engine/base/nestCallbacks.h"

#include "tests/engine/support/engineTestFixture.h"

#include <cstdlib>
#include <functional>

using namespace zorafit;

namespace {

// One string for all the callbacks; since it outlives the tests, it has to be cleared before each
// call that is checked.
std::string& lastCall()
{
    static std::string text;
    return text;
}

int progress(int code, const char* text)
{
    lastCall() = "progress " + std::to_string(code) + " " + text;
    return 5;
}
// Serves the part, cluster lead and sheet slots alike. It also notes whether the dispatcher passed
// on the error callback that is set in the block, because the caller of the dispatcher does not
// supply it.
int geometry(const char* name, nestErrorCB error)
{
    lastCall() = std::string("geometry ") + name + (error == &engineTest::recordError ? " with error callback" : "");
    return 6;
}
int nestedSheet(int copies)
{
    lastCall() = "sheet " + std::to_string(copies);
    return 7;
}
// This slot returns nothing, so its case in the table supplies a 0 of its own.
void sequence(int result) { lastCall() = "sequence " + std::to_string(result); }
int nestedOrder(int types, int sheets)
{
    lastCall() = "order " + std::to_string(types) + " " + std::to_string(sheets);
    return 8;
}
int addition()
{
    lastCall() = "addition";
    return 9;
}

} // namespace

// Sets the journal and the state before each test; the state appears in every journal record as
// the line State: 6.
class nestCallbacksTest : public engineTest::fixture {
protected:
    nestCallbacksTest()
    {
        engine.journal.on = 1;
        engine.journal.path = (folder / "journal.log").string();
        engine.state = nestStateOrder;
    }
};

TEST_F(nestCallbacksTest, DispatchersJournalThenCallTheSlotOrAnswer0)
{
    // One row for each dispatcher: fill puts a callback in its slot, dispatch makes the call, and
    // the rest is the expected answer, callback text and journal text.
    struct dispatchCase {
        std::function<void(nestCallbackBlock&)> fill;
        std::function<int()> dispatch;
        int answer;
        const char* call;
        const char* journal;
    };
    const dispatchCase cases[] = {
        {[](nestCallbackBlock& b) { b.progress = progress; }, [] { return nsIOCallShowProgressCB(3, "S"); }, 5,
         "progress 3 S", "\nState: 6\nnsIOCallShowProgressCB(3,S);"},
        {[](nestCallbackBlock& b) { b.newPartGeometry = geometry; }, [] { return nsIOCallGetNewPartGeomCB("P"); }, 6,
         "geometry P with error callback", "\nState: 6\nnsIOCallGetNewPartGeomCB(P);"},
        {[](nestCallbackBlock& b) { b.clusterLeadGeometry = geometry; },
         [] { return nsIOCallGetClusterLeadGeomCB("C"); }, 6, "geometry C with error callback",
         "\nState: 6\nnsIOCallGetClusterLeadGeomCB(C);"},
        {[](nestCallbackBlock& b) { b.newSheetGeometry = geometry; }, [] { return nsIOCallGetNewSheetGeomCB("S"); }, 6,
         "geometry S with error callback", "\nState: 6\nnsIOCallGetNewSheetGeomCB(S);"},
        {[](nestCallbackBlock& b) { b.nestedSheet = nestedSheet; }, [] { return nsIOCallShowNestedSheetCB(2); }, 7,
         "sheet 2", "\nState: 6\nnsIOCallShowNestedSheetCB(2);"},
        {[](nestCallbackBlock& b) { b.sequenceResult = sequence; },
         [] {
             nsIOCallShowSequenceResultCB(4);
             return 0;
         },
         0, "sequence 4", "\nState: 6\nnsIOCallShowSequenceResultCB(4);"},
        {[](nestCallbackBlock& b) { b.nestedOrder = nestedOrder; }, [] { return nsIOCallShowNestedOrderCB(1, 3); }, 8,
         "order 1 3", "\nState: 6\nnsIOCallShowNestedOrderCB(1,3);"},
        {[](nestCallbackBlock& b) { b.runtimePartAddition = addition; }, [] { return nsIOCallRuntimePartAdditionCB(); },
         9, "addition", "\nState: 6\nnsIOCallRuntimePartAdditionCB()"},
        {[](nestCallbackBlock& b) { b.runtimeSheetAddition = addition; },
         [] { return nsIOCallRuntimeSheetAdditionCB(); }, 9, "addition",
         "\nState: 6\nnsIOCallRuntimeSheetAdditionCB()"},
    };
    // Every case starts from an empty block, so a callback left by the case before cannot answer.
    // The error callback is set again each time, as the geometry dispatchers hand it on.
    for (const dispatchCase& c : cases) {
        engine.callbacks = nestCallbackBlock{};
        engine.callbacks.error = engineTest::recordError;
        lastCall().clear();
        // The call comes first with the slot still empty: it has to answer 0 and reach no
        // callback.
        EXPECT_EQ(c.dispatch(), 0) << c.journal << ": an empty slot answers 0";
        EXPECT_EQ(lastCall(), "");
        c.fill(engine.callbacks);
        // No callback here returns -1, so a dispatch that did not run would show.
        int answer = -1;
        EXPECT_EQ(journalAfter([&] { answer = c.dispatch(); }), c.journal);
        EXPECT_EQ(answer, c.answer) << c.journal;
        EXPECT_EQ(lastCall(), c.call);
    }
}

TEST_F(nestCallbacksTest, ErrorDispatcherJournalsTheReport)
{
    engine.callbacks.error = engineTest::recordError;
    // The four arguments are journalled in order, separated by commas without spaces, and the text
    // goes in unquoted. The report must still reach the error callback, which records number 609.
    EXPECT_EQ(journalAfter([] { nsIOCallShowErrorCB(609, 1, 3, "Part : P. Can not get the part drawing."); }),
              "\nState: 6\nnsIOCallShowErrorCB(609,1,3,Part : P. Can not get the part drawing.);");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 609);
}

TEST(nestResetCallbacksForOpen, EmptiesTheRunSlotsAndKeepsTheSequenceSlot)
{
    nestCallbackBlock block;
    // The block is filled with a pending stop and with callbacks in most slots, so that the reset
    // has something to remove.
    block.stopRequested = 1;
    block.progress = progress;
    block.newPartGeometry = geometry;
    block.nestedSheet = nestedSheet;
    block.nestedOrder = nestedOrder;
    block.sequenceResult = sequence;
    nestResetCallbacksForOpen(block, engineTest::recordError);
    EXPECT_EQ(block.stopRequested, 0);
    EXPECT_EQ(block.error, &engineTest::recordError);
    EXPECT_EQ(block.progress, nullptr);
    EXPECT_EQ(block.newPartGeometry, nullptr);
    EXPECT_EQ(block.nestedSheet, nullptr);
    EXPECT_EQ(block.nestedOrder, nullptr);
    // The sequence slot is the exception: what was set before opening stays.
    EXPECT_EQ(block.sequenceResult, &sequence);
    // The two addition slots are not left null but get a function that answers 0, so they can be
    // called directly after the reset.
    ASSERT_NE(block.runtimePartAddition, nullptr);
    EXPECT_EQ(block.runtimePartAddition(), 0);
    EXPECT_EQ(block.runtimeSheetAddition(), 0);
}
