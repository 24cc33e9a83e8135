/*
 * Builds error records, throws them and reports them, then checks what arrives at the error
 * callback. The fixture installs a recording callback, so a report shows up as an entry in
 * errors() with its number, severity, output mode and text. An ordinary message goes to that
 * callback at once, while a fatal one is thrown as the record class of its area and reaches the
 * callback only if the catcher reports it.
 */
#include "engine/base/nestError.h"

#include "tests/engine/support/engineTestFixture.h"

#include <type_traits>

using namespace zorafit;

class nestErrorTest : public engineTest::fixture {
protected:
    // Tests that expect exactly one entry in errors() depend on the list being empty when they
    // start.
    nestErrorTest() { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(nestErrorTest, BuildKeepsSeverityAndOutputAndFillsTheText)
{
    nestErrorPrt record = nestErrorPrtBuild(nestMsgPartNotListed, nestSeverity::error, nestOutput::shown, "P1");
    EXPECT_EQ(record.messageNumber, 624);
    EXPECT_EQ(record.outputMode, nestOutput::shown);
    EXPECT_EQ(record.severity, nestSeverity::error);
    EXPECT_STREQ(record.text(), "Part : P1. The part does not exist in the input part list.");
}

TEST_F(nestErrorTest, TextIsCutAt999Characters)
{
    // The 2000-letter name alone passes the limit, so the text must be cut inside the argument.
    // The 999 counts characters without the terminator.
    nestErrorDwg record =
        nestErrorDwgBuild(nestMsgPartDrawing, nestSeverity::error, nestOutput::shown, std::string(2000, 'n'));
    EXPECT_EQ(std::string(record.text()).size(), 999u);
}

TEST_F(nestErrorTest, EachAreaHasItsOwnClass)
{
    // If two areas were aliases of one type, a handler for one would also catch the other.
    EXPECT_FALSE((std::is_same_v<nestErrorGen, nestErrorPrm>));
    EXPECT_THROW(throw nestErrorShtBuild(nestMsgSheetDuplicate, nestSeverity::error, nestOutput::shown, "S"),
                 nestErrorSht);
    // Catching through nestErrorRecord lets one handler serve a caller that does not care about
    // the area.
    EXPECT_THROW(throw nestErrorOrdBuild(503, nestSeverity::fatal, nestOutput::hidden), nestErrorRecord);
    try {
        // Handlers are tried in order, so the parameter handler stands first: it would take the
        // record if the two classes were related.
        throw nestErrorSeqBuild(7001, nestSeverity::fatal, nestOutput::hidden);
    } catch (const nestErrorPrm&) {
        ADD_FAILURE() << "a sequencing record is no parameter record";
    } catch (const nestErrorSeq& record) {
        // Catching alone reports nothing; this call makes the single entry, with fatal passed on
        // as 3 and hidden as 1.
        EXPECT_EQ(nestErrorReport(record), 1);
    }
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 7001);
    EXPECT_EQ(errors()[0].severity, 3);
    EXPECT_EQ(errors()[0].outputMode, 1);
}

TEST_F(nestErrorTest, ReportMessageHandsTheNumbersToTheCallbackAndWarnsAtOnce)
{
    EXPECT_EQ(nestReportMessage(nestMsgPartDrawing, nestSeverity::error, nestOutput::shown, "Bracket"), 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].severity, 1);
    EXPECT_EQ(errors()[0].outputMode, 3);
    EXPECT_EQ(errors()[0].text, "Part : Bracket. Can not get the part drawing.");
}

TEST_F(nestErrorTest, FatalMessageUnwindsInsteadOfBeingReportedOnTheSpot)
{
    try {
        nestReportMessage(nestMsgNoMemory, nestSeverity::fatal, nestOutput::shown);
        ADD_FAILURE() << "a fatal message must unwind";
    } catch (const nestErrorGen& record) {
        EXPECT_EQ(record.messageNumber, 3);
        EXPECT_EQ(record.severity, nestSeverity::fatal);
        EXPECT_EQ(record.outputMode, nestOutput::shown);
        EXPECT_STREQ(record.text(), "Can not allocate memory.");
    }
    EXPECT_TRUE(errors().empty()) << "the entry point that catches it reports it, once";
}

TEST_F(nestErrorTest, InternalErrorGoesStraightToTheCallback)
{
    EXPECT_EQ(nestInternalError("a.cpp", 12, "x > 0"), 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 2001);
    EXPECT_EQ(errors()[0].severity, 4);
    EXPECT_EQ(errors()[0].text, "File : a.cpp, Line : 12, Expr : x > 0. Internal error.");
    // Without a callback there is nobody to tell, and the result changes from 1 to 0.
    engine.callbacks.error = nullptr;
    EXPECT_EQ(nestInternalError("a.cpp", 12, "x > 0"), 0);
}

TEST_F(nestErrorTest, SeverityAndOutputReachTheCallbackAsTheirNumbers)
{
    struct reportCase {
        nestSeverity severity;
        nestOutput output;
        int severityNumber;
        int outputNumber;
    };
    // Only the last row has different numbers for severity and output, 4 and 3, so it alone would
    // expose the two being swapped.
    const reportCase cases[] = {
        {nestSeverity::error, nestOutput::hidden, 1, 1},
        {nestSeverity::warning, nestOutput::logged, 2, 2},
        {nestSeverity::fatal, nestOutput::shown, 3, 3},
        {nestSeverity::internal, nestOutput::shown, 4, 3},
    };
    for (const reportCase& c : cases) {
        errors().clear();
        // The fatal row returns 1 here too: dispatching hands the message over without unwinding,
        // unlike nestReportMessage.
        EXPECT_EQ(nestDispatchError(nestMsgNoMemory, c.severity, c.output, "text"), 1);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].severity, c.severityNumber);
        EXPECT_EQ(errors()[0].outputMode, c.outputNumber);
    }
}
