#include "engine/base/nestError.h"

#include "tests/engine/support/engineTestFixture.h"

#include <type_traits>

using namespace zorafit;

class nestErrorTest : public engineTest::fixture {
protected:
    nestErrorTest() { engine.callbacks.error = engineTest::recordError; }
};

TEST_F(nestErrorTest, BuildTakesOutputModeBeforeSeverityAndFillsTheText)
{
    nestErrorPrt record = nestErrorPrtBuild(624, 3, 1, "P1");
    EXPECT_EQ(record.messageNumber, 624);
    EXPECT_EQ(record.outputMode, 3);
    EXPECT_EQ(record.severity, 1);
    EXPECT_STREQ(record.text(), "Part : P1. The part does not exist in the input part list.");
}

TEST_F(nestErrorTest, TextIsCutAt999Characters)
{
    nestErrorDwg record = nestErrorDwgBuild(609, 3, 1, std::string(2000, 'n'));
    EXPECT_EQ(std::string(record.text()).size(), 999u);
}

TEST_F(nestErrorTest, EachAreaHasItsOwnClass)
{
    EXPECT_FALSE((std::is_same_v<nestErrorGen, nestErrorPrm>));
    EXPECT_THROW(throw nestErrorShtBuild(711, 3, 1, "S"), nestErrorSht);
    EXPECT_THROW(throw nestErrorOrdBuild(503, 1, 3), nestErrorRecord);
    try {
        throw nestErrorSeqBuild(7001, 1, 3);
    } catch (const nestErrorPrm&) {
        ADD_FAILURE() << "a sequencing record is no parameter record";
    } catch (const nestErrorSeq& record) {
        EXPECT_EQ(nestErrorReport(record), 1);
    }
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 7001);
    EXPECT_EQ(errors()[0].severity, 3);
    EXPECT_EQ(errors()[0].outputMode, 1);
}

TEST_F(nestErrorTest, ReportMessageTakesSeverityBeforeOutputModeAndWarnsAtOnce)
{
    EXPECT_EQ(nestReportMessage(609, 1, 3, "Bracket"), 1);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].severity, 1);
    EXPECT_EQ(errors()[0].outputMode, 3);
    EXPECT_EQ(errors()[0].text, "Part : Bracket. Can not get the part drawing.");
}

TEST_F(nestErrorTest, FatalMessageUnwindsInsteadOfBeingReportedOnTheSpot)
{
    try {
        nestReportMessage(3, 3, 3);
        ADD_FAILURE() << "a fatal message must unwind";
    } catch (const nestErrorGen& record) {
        EXPECT_EQ(record.messageNumber, 3);
        EXPECT_EQ(record.severity, 3);
        EXPECT_EQ(record.outputMode, 3);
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
    engine.callbacks.error = nullptr;
    EXPECT_EQ(nestInternalError("a.cpp", 12, "x > 0"), 0);
}
