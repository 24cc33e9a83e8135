/*
 * Drives the sequencing calls singly and as whole sheets, and checks their answers, error numbers,
 * journal lines and the state they leave. The calls form a chain: start, an optional parameter
 * section, layout input with a sheet and its parts, end of input, run, close. A call out of turn
 * answers -1 and reports a number, while a run that starts but makes no order answers 0. The order
 * can be read inside the result callback, during the run, and is gone afterwards. Tests look into
 * the shared block directly to see what a call stored.
 */
#include "engine/api/zorafit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/api/sequencing/sequencer/seqBlock.h"
#include "tests/engine/support/autoSeqSheets.h"
#include "tests/engine/support/openEngineFixture.h"
#include "tests/engine/support/reportNumbers.h"

using namespace zorafit;
using namespace autoSeqTest;

namespace {

// Starts each test with sequencing idle, the callbacks installed and two drawings known by name.
// Tests replace a drawing in shapes() when they need lead entities.
class AutoSeqCalls : public engineTest::openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        installSequencingCallbacks(engineTest::recordError);
        shapes().clear();
        shapes()["square"] = rectangle(20, 20);
        shapes()["ring"] = ring(100, 60);
        // Comes last, so that tests which compare the whole list of reported numbers see their own
        // reports alone.
        errors().clear();
    }
    void TearDown() override
    {
        // A test may stop in any sequencing state. Closing is accepted without a start too, so
        // this needs no check, and it runs before the base class takes its own things down.
        NCloseAutoSeq();
        openFixture::TearDown();
    }

    seqBlock& block() { return seqBlockOf(engine); }

    // Brings the block into a state from idle.
    void reach(short state)
    {
        // Closing leads back to idle from any state, so cases do not depend on the one before
        // them.
        NCloseAutoSeq();
        if (state == seqStateIdle) return;
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_EQ(NStartAutoSeq(), 1);
        // The other states are reached without a parameter section, which the chain allows to be
        // left out.
        if (state == seqStateParameters) NStartSetSeqParams();
        // Relies on the order of the state numbers: the journal shows 12 for open, 13 for
        // parameters, 14 for layout input and 15 for layout ended. Both later states thus get a
        // sheet and a part.
        if (state >= seqStateLayoutInput) {
            NStartLayoutInput();
            NAddNestedSheet("sheet", 1, 1000, 500);
            NAddPartToSequece("square", 7, 1, 0, 100, 100, 0);
        }
        if (state == seqStateLayoutEnded) NEndLayoutInput();
        ASSERT_EQ(block().state, state);
    }

    // Squares of side 20 with centres 30 apart leave gaps of 10, the default neighbour distance.
    // Ids rise from left to right, so the expected order is 11, 12, 13.
    static layout threeSquares()
    {
        layout l;
        l.parts = {{"square", 11, 50, 50}, {"square", 12, 80, 50}, {"square", 13, 110, 50}};
        return l;
    }
};

// A real function to pass, so that the refusal comes from the state and not from a null callback.
void ignoreResult(int) {}

} // namespace

TEST_F(AutoSeqCalls, EveryCallInAWrongStateIsRefusedWithItsMessageAndChangesNothing)
{
    // One call, the state it is made in, and the error number it must report.
    struct stateCase {
        const char* name;
        short state;
        std::function<int()> call;
        int message;
        const char* journalLine; // null: the call writes no line when refused
    };
    // A marker that the refused inquiries must leave as it is.
    int id = 5;
    const stateCase cases[] = {
        {"start twice", seqStateOpen, [] { return NStartAutoSeq(); }, 10,
         "\n-------------------- API BEGIN ----------------\nState: 12\nNStartAutoSeq()"},
        {"callback in parameters", seqStateParameters, [] { return NSetSequenceResultCB(ignoreResult); }, 13,
         "\nState: 13\nNSetSequenceResultCB"},
        {"parameters twice", seqStateParameters, [] { return NStartSetSeqParams(); }, 7001,
         "\nState: 13\nNStartSetSeqParams()"},
        {"distance", seqStateOpen, [] { return NSetMaxNeighborDistance(3); }, 7002,
         "\nState: 12\nNSetMaxNeighborDistance(3.000000);"},
        {"thermal", seqStateIdle, [] { return NSetThermalDistance(2.5); }, 7002,
         "\nState: 1\nNSetThermalDistance(2.500000);"},
        {"corner", seqStateOpen, [] { return NSetSequenceCorner(3); }, 7002, "\nState: 12\nNSetSequenceCorner(3);"},
        {"quick", seqStateLayoutInput, [] { return NSetQuickSeqGen(1); }, 7002, "\nState: 14\nNSetQuickSeqGen(1);"},
        {"leads", seqStateOpen, [] { return NSetSeqByLeadEnts(1); }, 7002, "\nState: 12\nNSetSeqByLeadEnts(1);"},
        {"direction", seqStateOpen, [] { return NSetSequenceDirection(2); }, 7002,
         "\nState: 12\nNSetSequenceDirection(2);"},
        {"style", seqStateOpen, [] { return NSetSequenceStyle(2); }, 7002, "\nState: 12\nNSetSequenceStyle(2);"},
        {"torches", seqStateOpen, [] { return NSetMultiTorchInfo(30, 1); }, 7002,
         "\nState: 12\nNSetMultiTorchInfo(30, 1);"},
        {"most torches", seqStateLayoutEnded, [] { return NSetCutWithMaxNoOfTorchesFirst(1); }, 7002,
         "\nState: 15\nNSetCutWithMaxNoOfTorchesFirst(1);"},
        {"end parameters", seqStateOpen, [] { return NEndSetSeqParams(); }, 7003, "\nState: 12\nNEndSetSeqParams();"},
        {"layout in parameters", seqStateParameters, [] { return NStartLayoutInput(); }, 7004,
         "\nState: 13\nNStartLayoutInput();"},
        {"sheet outside the input", seqStateOpen, [] { return NAddNestedSheet("s", 1, 10, 10); }, 7005,
         "\nState: 12\nNAddNestedSheet(s, 1, 10.000000, 10.000000);"},
        {"second sheet", seqStateLayoutInput, [] { return NAddNestedSheet("t", 1, 10, 10); }, 7005,
         "\nState: 14\nNAddNestedSheet(t, 1, 10.000000, 10.000000);"},
        {"part outside the input", seqStateLayoutEnded, [] { return NAddPartToSequece("p", 1, 1, 0, 1, 2, 90); }, 7005,
         "\nState: 15\nNAddPartToSequece(p, 1, 1, 0.000000, 1.000000, 2.000000, 90.000000);"},
        {"name too long", seqStateLayoutInput,
         [] { return NAddPartToSequece(std::string(512, 'n').c_str(), 1, 1, 0, 0, 0, 0); }, 7005,
         "\nState: 14\nNAddPartToSequece(nnnn"},
        {"mirror outside the input", seqStateOpen, [] { return NSetMirrorOptionForNestedPart(1); }, 7005,
         "\nState: 12\nNSetMirrorOptionForNestedPart(1);"},
        {"end input twice", seqStateLayoutEnded, [] { return NEndLayoutInput(); }, 7006,
         "\nState: 15\nNEndLayoutInput();"},
        {"run during the input", seqStateLayoutInput, [] { return NAutoSeqParts(); }, 7007, nullptr},
        {"inquiry before the input ended", seqStateLayoutInput, [&] { return NInqSequencedPart(&id); }, 7008, nullptr},
        {"last part outside a layout", seqStateOpen, [&] { return NInqLastSequencedPart(&id); }, 7008, nullptr},
    };
    for (const stateCase& c : cases) {
        SCOPED_TRACE(c.name);
        reach(c.state);
        // Cleared after reach, so the one number expected below belongs to the refused call.
        errors().clear();
        const short engineState = engine.state;
        // A copy, not a reference, since the block itself is compared with it after the call. The
        // count -1 stands for no layout at all.
        const seqParameters params = block().params;
        const int layoutCount = block().layout ? block().layout->count : -1;
        std::string written = journalAfter([&] { EXPECT_EQ(c.call(), -1); });
        ASSERT_EQ(engineTest::reportedNumbers(), std::vector<int>{c.message});
        EXPECT_EQ(errors()[0].severity, 3);
        EXPECT_EQ(errors()[0].outputMode, 1);
        if (c.journalLine) {
            // Compares the beginning alone, because the error report follows the call's line. It
            // also lets the case with 512 characters list just the first few.
            EXPECT_EQ(written.substr(0, std::string(c.journalLine).size()), c.journalLine);
        } else {
            // Refused before its line: the error report comes first.
            std::string report = "\nState: " + std::to_string(engineState) + "\nnsIOCallShowErrorCB(";
            // The report's line carries the engine's state, whereas the lines of the sequencing
            // calls carry the sequencing state.
            EXPECT_EQ(written.substr(0, report.size()), report);
        }
        EXPECT_EQ(block().state, c.state);
        EXPECT_EQ(engine.state, engineState);
        EXPECT_EQ(block().params.maxNeighborDistance, params.maxNeighborDistance);
        EXPECT_EQ(block().params.torchGroupCount, params.torchGroupCount);
        EXPECT_EQ(block().layout ? block().layout->count : -1, layoutCount);
        EXPECT_EQ(id, 5);
    }
    // errors() still holds the report of the last case in the table, so a case added after it
    // changes what is checked here.
    EXPECT_EQ(errors()[0].text, "Invalid state. Can not inquire sequencing result from library.");
}

TEST_F(AutoSeqCalls, StartSavesTheEngineStateAndCloseGivesItBack)
{
    // The engine's state before the start and while sequencing is open.
    struct engineCase {
        short before;
        short during;
    };
    // Starting from the order state shows that closing restores the saved state and does not
    // simply go to open.
    for (engineCase c : {engineCase{nestStateOpen, nestStateOrder}, engineCase{nestStateOrder, nestStateOrder}}) {
        SCOPED_TRACE(c.before);
        engine.state = c.before;
        std::string written = journalAfter([] { EXPECT_EQ(NStartAutoSeq(), 1); });
        // State 1 is the idle sequencing state; it is the same for both engine states.
        EXPECT_EQ(written, "\n-------------------- API BEGIN ----------------\nState: 1\nNStartAutoSeq()");
        EXPECT_EQ(engine.state, c.during);
        // A second start is refused and keeps the state saved by the first.
        EXPECT_EQ(NStartAutoSeq(), -1);
        // The last entry is taken because reports pile up over the two rounds.
        EXPECT_EQ(engineTest::reportedNumbers().back(), 10);
        // Had the refused start saved again, it would have stored the order state, and closing
        // would not return to open in the first round.
        EXPECT_EQ(block().savedEngineState, c.before);
        EXPECT_EQ(journalAfter([] { EXPECT_EQ(NCloseAutoSeq(), 1); }), "\nState: 12\nNCloseAutoSeq();");
        EXPECT_EQ(engine.state, c.before);
        EXPECT_EQ(block().state, seqStateIdle);
    }
    // Without a start there is no state to give back.
    engine.state = nestStateOpen;
    EXPECT_EQ(NCloseAutoSeq(), 1);
    EXPECT_EQ(engine.state, nestStateOpen);
}

TEST_F(AutoSeqCalls, StartNeedsAnOpenEngineAndItsCallbacks)
{
    // An engine in another state gives number 10, the same as a second start.
    engine.state = nestStatePartList;
    EXPECT_EQ(NStartAutoSeq(), -1);
    EXPECT_EQ(engineTest::reportedNumbers(), std::vector<int>{10});
    EXPECT_EQ(errors()[0].text, "Invalid state. Can not open the library in this state.");
    engine.state = nestStateOpen;
    // With the state right again, one missing callback is enough for a refusal, now with number
    // 18.
    engine.callbacks.newSheetGeometry = nullptr;
    errors().clear();
    EXPECT_EQ(NStartAutoSeq(), -1);
    EXPECT_EQ(engineTest::reportedNumbers(), std::vector<int>{18});
    // The refused start must not have moved the engine to the order state.
    EXPECT_EQ(engine.state, nestStateOpen);
    EXPECT_EQ(block().state, seqStateIdle);
}

TEST_F(AutoSeqCalls, ParameterBlockSetsDefaultsAndCarriesThreeSwitches)
{
    ASSERT_EQ(NStartAutoSeq(), 1);
    NStartSetSeqParams();
    // The values set here differ from the defaults checked below, so a value that was not reset
    // would show.
    NSetMaxNeighborDistance(3);
    NSetThermalDistance(4);
    NSetSequenceCorner(3);
    NSetSequenceDirection(2);
    NSetSequenceStyle(2);
    NSetSeqByLeadEnts(1);
    NSetCutWithMaxNoOfTorchesFirst(1);
    NSetQuickSeqGen(2);
    EXPECT_EQ(block().params.quickSeqGen, 0) << "only 1 means quick";
    NSetQuickSeqGen(1);
    // The second argument decides: with 0 the 30 groups are kept, with 1 the count becomes 1
    // whatever was passed.
    NSetMultiTorchInfo(30, 0);
    EXPECT_EQ(block().params.torchGroupCount, 30);
    NSetMultiTorchInfo(30, 1);
    EXPECT_EQ(block().params.torchGroupCount, 1) << "copies sequenced as parts are one group";
    EXPECT_EQ(block().params.torchCopiesAsParts, 1);
    // Ending the section goes back to open, from where a new one may begin.
    NEndSetSeqParams();
    EXPECT_EQ(block().state, seqStateOpen);

    // A new block starts from the defaults but for the three carried switches.
    NStartSetSeqParams();
    const seqParameters& p = block().params;
    EXPECT_EQ(p.maxNeighborDistance, 10.0);
    EXPECT_EQ(p.thermalDistance, 0.0);
    EXPECT_EQ(p.sequenceCorner, 1);
    EXPECT_EQ(p.sequenceDirection, 1);
    EXPECT_EQ(p.sequenceStyle, 1);
    EXPECT_EQ(p.quickSeqGen, 0);
    EXPECT_EQ(p.torchGroupCount, 1);
    // The three carried switches: torch copies as parts, sequencing by lead entities and most
    // torches first.
    EXPECT_EQ(p.torchCopiesAsParts, 1);
    EXPECT_EQ(p.seqByLeadEnts, 1);
    EXPECT_EQ(p.cutWithMaxTorchesFirst, 1);
}

TEST_F(AutoSeqCalls, ParametersSurviveARunWhoseBlockIsSkipped)
{
    layout l = threeSquares();
    l.byLeads = 1;
    // The square needs lead entities here. Without them the run would turn the switch off and the
    // checks below would fail for another reason.
    shapes()["square"] = withLeads(rectangle(20, 20), 10);
    EXPECT_EQ(sequence(l).result, 1);
    EXPECT_EQ(block().params.seqByLeadEnts, 1);
    layout skipped = threeSquares();
    // Leaves the parameter section out, so the run uses what the block still holds from the run
    // before.
    skipped.setParameters = false;
    EXPECT_EQ(sequence(skipped).result, 1);
    EXPECT_EQ(block().params.seqByLeadEnts, 1);
    // A new block keeps the switch too.
    ASSERT_EQ(NStartAutoSeq(), 1);
    NStartSetSeqParams();
    EXPECT_EQ(block().params.seqByLeadEnts, 1);
}

TEST_F(AutoSeqCalls, InstancesGroupByExactNameAndMakeTheirTorchCopies)
{
    ASSERT_EQ(NStartAutoSeq(), 1);
    NStartSetSeqParams();
    NSetMultiTorchInfo(30, 1);
    NEndSetSeqParams();
    NStartLayoutInput();
    NAddNestedSheet("sheet", 1, 1000, 1000);
    EXPECT_EQ(NAddPartToSequece("square", 1, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(NAddPartToSequece("Square", 2, 1, 0, 0, 0, 0), 1);
    EXPECT_EQ(NAddPartToSequece("square", 3, 3, 200, 10, 50, 45), 1);
    // 511 characters is the longest name accepted; the table of refused calls has 512.
    std::string journal = journalAfter([] { NAddPartToSequece(std::string(511, 'n').c_str(), 4, 1, 0, 0, 0, 0); });
    EXPECT_NE(journal.find("NAddPartToSequece(nnn"), std::string::npos) << "511 characters are taken";

    const seqLayoutList& list = *block().layout;
    // The sheet takes entry 0, followed by square, Square and the long name. Names differing in
    // case are separate parts.
    ASSERT_EQ(list.count, 4);
    const seqPartRecord& square = *list.at(1);
    EXPECT_EQ(square.name, "square");
    // Counts the calls made with this name, not the instances: two calls, but 1 + 3 = 4 instances,
    // since the second asked for three torches.
    EXPECT_EQ(square.instanceCount, 2);
    EXPECT_EQ(list.at(2)->name, "Square");
    ASSERT_EQ(square.instances->count, 4);
    struct copyCase {
        double y;
        int isCopy;
        int master;
    };
    // Copies lie 200 apart in y: 50, 250, 450. The master is a position counted from 1, so 2 means
    // the second instance, which is the original of id 3; the original itself has 0.
    const copyCase copies[] = {{50, 0, 0}, {250, 1, 2}, {450, 1, 2}};
    for (int k = 0; k < 3; ++k) {
        // The + 1 steps over the single instance of id 1.
        const seqInstanceRecord& inst = *square.instances->at(k + 1);
        EXPECT_EQ(inst.id, 3);
        EXPECT_EQ(inst.x, 10);
        EXPECT_EQ(inst.y, copies[k].y);
        EXPECT_EQ(inst.angle, 45);
        // Copies sequenced as parts stand for one torch each, so none keeps the count of 3.
        EXPECT_EQ(inst.torchCount, 1);
        EXPECT_EQ(inst.isTorchCopy, copies[k].isCopy);
        EXPECT_EQ(inst.masterIndex, copies[k].master);
    }
    // A new start is refused while sequencing is open.
    NCloseAutoSeq();

    // Without copies as parts one instance carries the torch count.
    ASSERT_EQ(NStartAutoSeq(), 1);
    NStartSetSeqParams();
    NSetMultiTorchInfo(30, 0);
    NEndSetSeqParams();
    NStartLayoutInput();
    NAddNestedSheet("sheet", 1, 1000, 1000);
    NAddPartToSequece("square", 3, 3, 200, 10, 50, 0);
    const seqPartRecord& single = *block().layout->at(1);
    ASSERT_EQ(single.instances->count, 1);
    // One instance at its own y stands for all three torches; no copies are made.
    EXPECT_EQ(single.instances->at(0)->torchCount, 3);
    EXPECT_EQ(single.instances->at(0)->y, 50);
}

TEST_F(AutoSeqCalls, MirrorOptionMarksTheNewestInstance)
{
    ASSERT_EQ(NStartAutoSeq(), 1);
    NStartLayoutInput();
    NAddNestedSheet("sheet", 1, 1000, 1000);
    EXPECT_EQ(NSetMirrorOptionForNestedPart(1), -1) << "no instance yet";
    EXPECT_EQ(engineTest::reportedNumbers(), std::vector<int>{7005});
    NAddPartToSequece("square", 1, 1, 0, 0, 0, 0);
    // The reference stays on the same instance, so the loop sees the calls change it in place.
    const seqInstanceRecord& inst = *block().layout->at(1)->instances->at(0);
    // Options 1 to 3 mirror, others do not, and out-of-range values are still accepted. The list
    // alternates the two, so the flag has to change with each call.
    for (auto [option, mirrored] :
         std::initializer_list<std::pair<int, int>>{{1, 1}, {4, 0}, {2, 1}, {0, 0}, {3, 1}, {-1, 0}}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(NSetMirrorOptionForNestedPart(option), 1);
        EXPECT_EQ(inst.mirrored, mirrored);
    }
}

TEST_F(AutoSeqCalls, ResultCursorCyclesAndTheOrderIsGoneAfterTheRun)
{
    // Static, because the callback captures nothing. They outlive the test body, hence the clear
    // below.
    static std::vector<int> reads;
    static int last = -1;
    reads.clear();
    ASSERT_EQ(NStartAutoSeq(), 1);
    sendLayout(threeSquares(), [](int count) {
        EXPECT_EQ(count, 3);
        int id = -7;
        // Five reads for three parts go past the end and around once.
        for (int k = 0; k < 5; ++k) {
            int answer = NInqSequencedPart(&id);
            // Stores the id on success, 0 at the end and 1 for a refused call, which no part here
            // has as its id.
            reads.push_back(answer == 1 ? id : -answer);
        }
        // Gives 13 even though the cursor has by then gone back to the first part.
        NInqLastSequencedPart(&last);
    });
    EXPECT_EQ(NAutoSeqParts(), 1);
    // Three parts, the end (0) once, then the first again.
    EXPECT_EQ(reads, (std::vector<int>{11, 12, 13, 0, 11}));
    EXPECT_EQ(last, 13);

    int id = 99;
    // After the run the inquiries are not refused but answer 0 for no result, and they leave id at
    // 99.
    EXPECT_EQ(NInqSequencedPart(&id), 0);
    EXPECT_EQ(NInqLastSequencedPart(&id), 0);
    EXPECT_EQ(id, 99);
    errors().clear();
    // Consuming the layout does not change the state, which stays at layout ended. The run is
    // refused because there is nothing left to compute.
    EXPECT_EQ(NAutoSeqParts(), -1) << "the layout was consumed";
    EXPECT_EQ(engineTest::reportedNumbers(), std::vector<int>{7007});
    EXPECT_EQ(block().state, seqStateLayoutEnded);
}

TEST_F(AutoSeqCalls, ALayoutWithoutASheetIsNotComputed)
{
    ASSERT_EQ(NStartAutoSeq(), 1);
    NStartLayoutInput();
    NAddPartToSequece("square", 1, 1, 0, 0, 0, 0);
    NEndLayoutInput();
    // Ending the input is not enough; with a part but no sheet the run is refused with the number
    // used for a run during the input.
    EXPECT_EQ(NAutoSeqParts(), -1);
    EXPECT_EQ(engineTest::reportedNumbers(), std::vector<int>{7007});
}

TEST_F(AutoSeqCalls, RunsThatMakeNoOrderReportNothing)
{
    // A change that keeps the run from making an order, and the number it reports.
    struct noOrderCase {
        const char* name;
        std::function<void(layout&)> change;
        int message; // 0: none
    };
    // How many times the callback below answers 1 before it answers 0 and so stops the run. With 0
    // the first call stops it, with 8 the ninth.
    static int answerAfter = 0;
    const noOrderCase cases[] = {
        {"part drawing missing", [](layout& l) { l.parts[1].part = "unknown"; }, 609},
        {"sheet drawing missing", [](layout& l) { l.sheetShape = 0; }, 710},
        {"stopped in the analysis", [](layout&) { answerAfter = 0; }, 0},
        {"stopped while ordering", [](layout&) { answerAfter = 8; }, 0},
    };
    for (const noOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before change is called, since two of the cases set their own value. 1000 is meant
        // to be out of reach for the others.
        answerAfter = 1000;
        layout l = threeSquares();
        c.change(l);
        installSequencingCallbacks(engineTest::recordError, [](int, const char*) { return answerAfter-- > 0 ? 1 : 0; });
        errors().clear();
        outcome o = sequence(l);
        // 0 says the run was allowed but made no order; a refused run answers -1.
        EXPECT_EQ(o.result, 0);
        // Stays at -1 here, whereas an empty sheet, which does have a result, gives a count of 0.
        EXPECT_EQ(o.callbackCount, -1);
        if (c.message) {
            EXPECT_EQ(engineTest::reportedNumbers(), std::vector<int>{c.message});
        }
    }
}

TEST_F(AutoSeqCalls, EmptyAndOneInstanceSheets)
{
    // No parts at all still counts as a successful run: the callback gets 0 and there is no last
    // part.
    layout empty;
    outcome none = sequence(empty);
    EXPECT_EQ(none.result, 1);
    EXPECT_EQ(none.callbackCount, 0);
    EXPECT_TRUE(none.order.empty());
    EXPECT_EQ(none.last, 0);

    layout one;
    one.parts = {{"ring", 42, 300, 200, 30}};
    outcome single = sequence(one);
    EXPECT_EQ(single.result, 1);
    EXPECT_EQ(single.order, std::vector<int>{42});
    EXPECT_EQ(single.last, 42);
}

TEST_F(AutoSeqCalls, AThermalDistanceOverTheTorchDistanceMakesNoOrder)
{
    // Counts the inquiries. The first answers two torches, later ones a single torch, so it has to
    // go back to 0 for each case.
    static int reads = 0;
    block().torchInquiry = [](int* torches, double* distance, double*, double*, int* instances) {
        *torches = reads++ == 0 ? 2 : 1;
        *distance = 15.0;
        *instances = 1;
        return 1;
    };
    // The torches are 15 apart. 20 is more than that and makes no order, 10 is less and passes,
    // and -15 passes as well, so the sign is not dropped.
    for (auto [thermal, result] : std::initializer_list<std::pair<double, int>>{{20.0, 0}, {10.0, 1}, {-15.0, 1}}) {
        SCOPED_TRACE(thermal);
        reads = 0;
        errors().clear();
        layout l = threeSquares();
        l.thermalDistance = thermal;
        outcome o = sequence(l);
        EXPECT_EQ(o.result, result);
        if (result == 0) {
            ASSERT_EQ(engineTest::reportedNumbers(), std::vector<int>{7010});
            // Severity 1 and output mode 3, where calls made in a wrong state report 3 and 1.
            EXPECT_EQ(errors()[0].severity, 1);
            EXPECT_EQ(errors()[0].outputMode, 3);
            EXPECT_EQ(o.callbackCount, -1);
        } else {
            EXPECT_EQ(o.order.size(), 3u);
        }
    }
}

TEST_F(AutoSeqCalls, APartWithoutLeadEntitiesTurnsLeadSequencingOff)
{
    shapes()["led"] = withLeads(rectangle(20, 20), 10);
    layout l = threeSquares();
    // One part with lead entities among three without them is not enough to keep lead sequencing
    // on.
    l.parts.push_back({"led", 14, 140, 50});
    l.byLeads = 1;
    l.style = 2;
    l.quick = 1;
    outcome o = sequence(l);
    EXPECT_EQ(o.result, 1);
    // One report, although three parts lack lead entities.
    ASSERT_EQ(engineTest::reportedNumbers(), std::vector<int>{7009});
    EXPECT_EQ(errors()[0].severity, 1);
    EXPECT_EQ(errors()[0].outputMode, 3);
    EXPECT_EQ(o.order, (std::vector<int>{11, 12, 13, 14})) << "ordered by centroids";
    // The switch is cleared in the block itself, so it does not come back with the next parameter
    // section.
    EXPECT_EQ(block().params.seqByLeadEnts, 0);
    EXPECT_EQ(block().params.quickSeqGen, 1) << "lead sequencing was refused before it changed anything";
}

TEST_F(AutoSeqCalls, LeadSequencingForcesStyleOneAndNormalGeneration)
{
    // With lead entities on all parts the switch stays on, and the run then overrides the style
    // and quick settings given below.
    shapes()["square"] = withLeads(rectangle(20, 20), 10);
    layout l = threeSquares();
    l.byLeads = 1;
    l.style = 2;
    l.quick = 1;
    outcome o = sequence(l);
    EXPECT_EQ(o.order, (std::vector<int>{11, 12, 13}));
    EXPECT_TRUE(errors().empty());
    // The forced values are written back to the block and replace what the caller set.
    EXPECT_EQ(block().params.sequenceStyle, 1);
    EXPECT_EQ(block().params.quickSeqGen, 0);
}

TEST_F(AutoSeqCalls, TheDiagnosticFileGetsOneRecordPerPart)
{
    // Turns on the file that the run writes into the engine's work folder.
    nestParams().DebugOutput = 1;
    layout l;
    l.parts = {{"square", 21, 50, 50}, {"square", 22, 80, 50}};
    ASSERT_EQ(sequence(l).result, 1);
    std::string file = engineTest::readFile(engine.workFolder + "/cutseq.clay");
    // A record holds 19 ints, the 6 letters of the name and 7 doubles. With 4-byte ints that is 76
    // + 6 + 56 = 138 bytes, so the file must be longer than 276.
    ASSERT_GT(file.size(), 2 * (19 * sizeof(int) + 6 + 7 * sizeof(double)));
    int ints[19];
    // Copied out because the bytes in the string need not be aligned for an int or a double.
    std::memcpy(ints, file.data(), sizeof ints);
    EXPECT_EQ(ints[0], 1) << "part index";
    EXPECT_EQ(ints[4], 21) << "id";
    EXPECT_EQ(ints[18], 6) << "name length";
    // The name follows the ints directly, with its length as the last of them, so the doubles
    // start right after 6 letters.
    EXPECT_EQ(file.substr(sizeof ints, 6), "square");
    double reals[7];
    std::memcpy(reals, file.data() + sizeof ints + 6, sizeof reals);
    // The square is centred on its position: 50 - 20 / 2 = 40.
    EXPECT_NEAR(reals[0], 40.0, 1e-9) << "box";
    EXPECT_NEAR(reals[5], 50.0, 1e-9) << "reference point";
    EXPECT_NEAR(reals[6], 50.0, 1e-9);
    // The search starts behind the first name, so a hit has to come from later in the file.
    EXPECT_NE(file.find("square", sizeof ints + 6), std::string::npos) << "the second record";
}

TEST_F(AutoSeqCalls, APartInAHoleComesRightBeforeThePartAroundIt)
{
    // The rule must hold for both quick and normal generation.
    for (int quick : {0, 1}) {
        SCOPED_TRACE(quick);
        layout l;
        l.quick = quick;
        l.parts = {
            {"square", 1, 225, 200}, {"square", 3, 300, 200, 45}, {"square", 4, 375, 200}, {"ring", 2, 300, 200}};
        outcome o = sequence(l);
        // From left to right the centres are at 225, 300 and 375. Square 3 shares the ring's
        // centre and comes before ring 2, with nothing between them, although the ring is last in
        // the input.
        EXPECT_EQ(o.order, (std::vector<int>{1, 3, 2, 4}));
    }
}
