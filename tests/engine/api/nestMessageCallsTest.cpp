/*
 * Checks reading and replacing rows of the message table, together with the journal lines these
 * calls leave. The tests run on an engine opened by the fixture, in state 2, and force another
 * state where a refusal is wanted. Inquiry and replacement both return NRESULT_DONE when nothing
 * was found or changed, so the tests read the values back to see the effect.
 */
#include "engine/api/zorafit.h"

#include "tests/engine/support/openEngineFixture.h"

#include <cstdlib>
#include <cstring>

using engineTest::recordError;

class MessageCallsTest : public engineTest::openFixture {};

TEST_F(MessageCallsTest, InquiryCopiesTextAndTypeAndJournalsWhatItReturns)
{
    int type = 99;
    char text[NMESSAGE_TEXT_SIZE] = "untouched";
    // The journal line holds 0 and the table's text, not the 99 and "untouched" passed in, so it
    // shows the values after the lookup.
    std::string line = journalAfter([&] { EXPECT_EQ(NInqMessage(6003, &type, text), NRESULT_DONE); });
    EXPECT_STREQ(text, "SHEET : \"%s\", INSTANCE : %d");
    EXPECT_EQ(type, 0);
    EXPECT_EQ(line, "\nState: 2\nNInqMessage(6003, 0, SHEET : \"%s\", INSTANCE : %d);");
}

TEST_F(MessageCallsTest, InquiryOfAMissingRowLeavesTheCallersValues)
{
    // The result is NRESULT_DONE for a missing row too; a caller can tell only by presetting its
    // variables.
    for (int number : {303, 8009, 22}) {
        int type = 99;
        char text[NMESSAGE_TEXT_SIZE] = "untouched";
        EXPECT_EQ(NInqMessage(number, &type, text), NRESULT_DONE);
        EXPECT_STREQ(text, "untouched") << number;
        EXPECT_EQ(type, 99) << number;
    }
}

TEST_F(MessageCallsTest, ReplacementKeepsTheArgumentsOrKeepsTheOldText)
{
    struct replaceCase {
        const char* text;
        const char* expected;
    };
    const char* original = "File : %s, Line : %d. Error while reading the input file.";
    const replaceCase cases[] = {
        {"Fichier : %s, ligne : %d. Erreur de lecture.", "Fichier : %s, ligne : %d. Erreur de lecture."},
        {"Ligne %d du fichier %s.", original},
        {"Fichier %s.", original},
        {"Fichier %s ligne %d colonne %d.", original},
        {"Fichier %s ligne %n.", original},
    };
    for (const replaceCase& c : cases) {
        // Puts the row back to its original text and type 0, so an accepted case can't leak into
        // the next one.
        NSetMessageText(202, 0, original);
        EXPECT_EQ(NSetMessageText(202, 7, c.text), NRESULT_DONE) << c.text;
        char text[NMESSAGE_TEXT_SIZE] = {};
        int type = -1;
        NInqMessage(202, &type, text);
        EXPECT_STREQ(text, c.expected) << c.text;
        // The type follows the text: 7 when the replacement is accepted, still 0 when its
        // placeholders differ in kind, order or number.
        EXPECT_EQ(type, std::strcmp(c.expected, original) == 0 ? 0 : 7) << c.text;
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(journalAfter([] { NSetMessageText(202, 0, "Datei %s, Zeile %d."); }), "")
        << "replacements write no journal";
}

TEST_F(MessageCallsTest, ReplacementOutsideState2IsRefusedWith1012AndWritesNoJournal)
{
    engine.state = zorafit::nestStateCallbacks;
    // The refusal comes from the state, not from the text.
    std::string line = journalAfter([] { EXPECT_EQ(NSetMessageText(202, 0, "x %s %d"), NRESULT_ERROR); });
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].number, 1012);
    EXPECT_EQ(errors()[0].text, "The message can't be set");
    EXPECT_EQ(line, "\nState: 3\nnsIOCallShowErrorCB(1012,3,1,The message can't be set);");
    engine.state = zorafit::nestStateOpen;
}
