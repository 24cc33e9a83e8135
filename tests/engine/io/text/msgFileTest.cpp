// The message file through the keyword reader: texts of the selected language replace the
// catalogue's; damaged files get their fatal report with file and line.

#include "engine/io/text/msgFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/api/zorafit.h"
#include "engine/base/nestMessageIds.h"
#include "engine/io/text/kwReader.h"
#include "tests/engine/support/openEngineFixture.h"

using namespace zorafit;

namespace {

// Each test starts with ENGLISH selected and an empty report list, so a test of another language,
// or of none, must change msgLanguage() before it reads.
class MsgFile : public engineTest::openFixture {
protected:
    void SetUp() override
    {
        openFixture::SetUp();
        msgLanguage() = "ENGLISH";
        // Cleared last, so that nothing recorded during the base set-up counts in a test's exact
        // number of reports.
        engineTest::reports().clear();
    }
    void TearDown() override
    {
        // The selected language is reached through a reference and outlives the fixture object;
        // clearing it keeps one test's choice from the next.
        msgLanguage().clear();
        openFixture::TearDown();
    }
    // Reads the text as if it came from job.msg, the name the expected reports quote. The result
    // is 0 for damaged text as well, so a failure shows only in the recorded reports.
    int read(const std::string& text)
    {
        kwReader reader;
        reader.setReport(engineTest::recordError);
        reader.openText("job.msg", text);
        return msgReadText(reader);
    }
    static std::string message(int number)
    {
        int type = 0;
        // Zeroed, so that the text is an empty string should the inquiry write nothing.
        char text[NMESSAGE_TEXT_SIZE] = {};
        NInqMessage(number, &type, text);
        return text;
    }
};

TEST_F(MsgFile, SelectedLanguageReplacesTextsAndOthersAreDropped)
{
    msgLanguage() = "FRENCH";
    const std::string before3 = message(3);
    // The leading backquote is not stored, the brackets around vraie are, and the blanks before
    // the closing bracket are dropped. The group numbered -1 is passed over without a report.
    ASSERT_EQ(read("(MESSAGE (IDENTIFIER 3) (TYPE 1)\n"
                   "   (ENGLISH Memory is short.)\n"
                   "   (FRENCH  `Plus de (vraie) memoire.  )\n"
                   ")\n"
                   "(MESSAGE (IDENTIFIER -1) (FRENCH Rien.))\n"
                   "(MESSAGE (FRENCH Avant.) (IDENTIFIER 9))\n"),
              0);
    EXPECT_EQ(message(3), "Plus de (vraie) memoire.");
    EXPECT_NE(message(3), before3);
    EXPECT_EQ(message(9), "The input data gives rise to domain error."); // its text came before the number
    EXPECT_TRUE(engineTest::reports().empty());
}

TEST_F(MsgFile, TextsRunOnOverLinesAndTheLastLineNeedsNoLineEnd)
{
    // The line end and the blank after "not" come out as a single blank, while the tab inside the
    // text stays a tab.
    ASSERT_EQ(read("(LANGUAGE GERMAN)\n(MESSAGE (IDENTIFIER 3) (ENGLISH Can not\n allocate\tmemory.  \n)) trailing"),
              0);
    EXPECT_EQ(message(3), "Can not allocate\tmemory.");
    EXPECT_EQ(msgLanguage(), "ENGLISH"); // a language was selected already
    ASSERT_EQ(read("(MESSAGE (IDENTIFIER 3) (ENGLISH last line))"), 0);
    EXPECT_EQ(message(3), "last line");
}

TEST_F(MsgFile, ALanguageGroupSelectsWhenNoneIsSelected)
{
    // Undoes the choice made in SetUp; with ENGLISH still selected the LANGUAGE group would change
    // nothing, as in the test above.
    msgLanguage().clear();
    ASSERT_EQ(read("(LANGUAGE DUTCH)\n(MESSAGE (IDENTIFIER 3) (ENGLISH no) (DUTCH ja))\n"), 0);
    EXPECT_EQ(msgLanguage(), "DUTCH");
    EXPECT_EQ(message(3), "ja");
}

TEST_F(MsgFile, DamagedFilesGetTheirFatalReportWithFileAndLine)
{
    struct Case {
        const char* text;
        int number;
        const char* report;
    };
    // Each text goes wrong on its second line. In the last one the first line closes all its
    // groups, so the next bracket has nothing to close; two are left over, yet only one report is
    // expected.
    const Case cases[] = {
        {"(MESSAGE (IDENTIFIER 3)\n(LANGUAGE red))\n", nestMsgKeywordUnknown,
         "File : job.msg, Line : 2. Cannot Find Keyword."},
        {"(MESSAGE (IDENTIFIER 3) (ENGLISH open\nand open\n", nestMsgPrematureEnd,
         "File : job.msg, Line : 2. Premature End Of File."},
        {"(MESSAGE (IDENTIFIER 3))\n))\n", nestMsgCloseBracket, "File : job.msg, Line : 2. Close Bracket Error."},
    };
    for (const Case& c : cases) {
        engineTest::reports().clear();
        EXPECT_EQ(read(c.text), 0) << c.text;
        // An assertion that stops the test, because the lines below index the first report.
        ASSERT_EQ(engineTest::reports().size(), 1u) << c.text;
        EXPECT_EQ(engineTest::reports()[0].number, c.number);
        EXPECT_EQ(engineTest::reports()[0].severity, 3);
        EXPECT_EQ(engineTest::reports()[0].text, c.report);
    }
}

TEST_F(MsgFile, AMissingFileIsAWarningAndTheCatalogueKeepsItsTexts)
{
    const std::string before = message(3);
    EXPECT_EQ(msgReadFile((folder / "none.msg").string(), engineTest::recordError), 0);
    ASSERT_EQ(engineTest::reports().size(), 1u);
    EXPECT_EQ(engineTest::reports()[0].number, nestMsgInputFileOpen);
    // Severity 1 here, against 3 for a damaged file: the engine can go on with its own texts.
    EXPECT_EQ(engineTest::reports()[0].severity, 1);
    EXPECT_EQ(engineTest::reports()[0].text,
              "File : " + (folder / "none.msg").string() + ". Can not open the message file.");
    EXPECT_EQ(message(3), before);

    std::ofstream(folder / "ok.msg") << "(MESSAGE (IDENTIFIER 3) (ENGLISH From the file.))\n";
    EXPECT_EQ(msgReadFile((folder / "ok.msg").string(), engineTest::recordError), 0);
    EXPECT_EQ(message(3), "From the file.");
}

TEST_F(MsgFile, EveryTruncationReadsWithoutHarm)
{
    // Holds a bracketed text in a language that is not selected, a backquoted text over two lines
    // and a second message, so that the cuts fall inside each of these forms.
    const std::string good = "(LANGUAGE ENGLISH)\n(MESSAGE (IDENTIFIER 3) (TYPE 1) (FRENCH x (y))\n"
                             "  (ENGLISH `Short of (some)\n memory.))\n(MESSAGE (IDENTIFIER 9) (ENGLISH z))\n";
    // The bound is inclusive: the first round reads an empty text and the last the whole one.
    for (std::size_t n = 0; n <= good.size(); ++n) {
        engineTest::reports().clear();
        EXPECT_EQ(read(good.substr(0, n)), 0);
        // One report at most, since a cut must not set off a chain of further errors.
        EXPECT_LE(engineTest::reports().size(), 1u) << n;
    }
}

} // namespace
