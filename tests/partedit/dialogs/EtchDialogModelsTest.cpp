/*
 * Checks the models behind the etching dialogs, which can be tested without a window. A model is
 * built from a record, its values are edited in the unit the user sees, and Result gives the
 * edited record back in inches. The model for verifying numbers works on whole parts instead: it
 * keeps edits beside its rows until Apply writes them to the part files.
 */
#include "part/ops/StrokeFont.h"
#include "partedit/dialogs/PartNumberModel.h"
#include "partedit/dialogs/PvcEtchModel.h"
#include "partedit/dialogs/SheetIdEtchModel.h"
#include "partedit/dialogs/VerifyNumbersModel.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "tests/partedit/dialogs/CounterParts.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

using tarnex::partedit::CPartNumberModel;

TEST(PartNumberModel, SampleFollowsRepeatsIncrementEndAndDigits)
{
    struct Case {
        CPartNumberModel::CValues values; // digits, start, current, end, increment, repeats, current repeat
        const char16_t* sample;
    };
    // The current repeat says which showing of the value comes next. In the first case 5 is at its
    // second of two, so 005 appears once and 006 twice. In the last case the current repeat 2 is
    // already past the single repeat, so the sample starts with 0020 and not with 0010.
    const Case cases[] = {
        {{3, 1, 5, 999, 1, 2, 2}, u"005, 006, 006, 007, 007, 008, 008, 009, 009, 010"},
        // Two digits drop the hundreds.
        {{2, 1, 123, 999, 1, 1, 1}, u"23, 24, 25, 26, 27, 28, 29, 30, 31, 32"},
        // The end value is followed by the start once its repeats are used.
        {{1, 1, 9, 9, 1, 2, 1}, u"9, 9, 1, 1, 2, 2, 3, 3, 4, 4"},
        {{4, 10, 10, 40, 10, 1, 2}, u"0020, 0030, 0040, 0010, 0020, 0030, 0040, 0010, 0020, 0030"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.sample).ToUtf8());
        EXPECT_EQ(CPartNumberModel::Sample(c.values), CString(c.sample));
    }
}

TEST(PartNumberModel, RangesAreCheckedInOrderAgainstTheValuesBefore)
{
    using F = CPartNumberModel::Field;
    struct Case {
        CPartNumberModel::CValues values;
        // Empty when the values are all in range. The limits are then not looked at.
        std::optional<F> bad;
        int min, max;
    };
    // The limits depend on the other fields: the end may not lie below the start, the current
    // value lies between start and end, and the current repeat between 1 and the repeats. An end
    // of 10 with a start of 50 thus gives the range 50 to 99999999.
    const Case cases[] = {
        {{3, 1, 5, 999, 1, 2, 2}, std::nullopt, 0, 0},
        {{3, 50, 50, 10, 1, 2, 1}, F::end, 50, 99999999},
        {{3, 1, 1000, 999, 1, 2, 1}, F::current, 1, 999},
        {{3, 1, 1, 999, 1, 2, 3}, F::currentRepeat, 1, 2},
        // Repeats come before the end.
        {{3, 50, 50, 10, 1, 0, 1}, F::repeats, 1, 100},
        {{3, 1, 1, 999, 100001, 1, 1}, F::increment, 1, 100000},
    };
    for (const Case& c : cases) {
        const std::optional<F> bad = CPartNumberModel::FirstOutOfRange(c.values);
        EXPECT_EQ(bad, c.bad);
        if (bad) {
            const CPartNumberModel::CRange range = CPartNumberModel::RangeOf(c.values, *bad);
            EXPECT_EQ(range.Min, c.min);
            EXPECT_EQ(range.Max, c.max);
        }
    }
}

TEST(PartNumberModel, ResultCarriesTheEditedCounter)
{
    CTextEtchData etch;
    etch.Text = u"keep";
    CPartNumberModel model(etch);
    // The order is digits, start, current, end, increment, repeats, current repeat. Result copies
    // these and leaves the text as it was, here "keep".
    model.Values() = {3, 2, 4, 90, 2, 3, 1};
    const CTextEtchData out = model.Result();
    EXPECT_EQ(out.Text, CString(u"keep"));
    EXPECT_EQ(out.NumDigits, 3);
    EXPECT_EQ(out.Start, 2);
    EXPECT_EQ(out.CurValue, 4);
    EXPECT_EQ(out.End, 90);
    EXPECT_EQ(out.Increment, 2);
    EXPECT_EQ(out.Repeat, 3);
    EXPECT_EQ(out.CurRepeat, 1);
}

TEST(PvcEtchModel, WorksOnACopyWithTheDiameterInTheDisplayUnit)
{
    tarnex::partedit::CPvcEtchValues record;
    record.Diameter = 0.25f;
    // The flag is true for millimetres, the reverse of the inch flag that the auto tab and text
    // dialogs take. 0.25 in. shows as 6.35.
    tarnex::partedit::CPvcEtchModel model(record, true);
    EXPECT_NEAR(model.ShownDiameter(), 6.35, 1e-6);
    model.Values().Mode = 1;
    model.Values().Process = 4;
    EXPECT_TRUE(model.DiameterEnabled());
    EXPECT_FALSE(model.RaiseHeadEnabled());
    // ShownDiameter gives access to the model's own value. The record handed in stays unchanged,
    // and 12.7 becomes 0.5 in. when Result is asked for.
    model.ShownDiameter() = 12.7;
    EXPECT_EQ(record.Mode, 0);
    EXPECT_EQ(record.Process, 1);
    const tarnex::partedit::CPvcEtchValues out = model.Result();
    EXPECT_FLOAT_EQ(out.Diameter, 0.5f);
    EXPECT_EQ(out.RaiseHead, 1); // disabled, kept
}

TEST(SheetIdEtchModel, LengthsInTheDisplayUnitAndTextCheckedAgainstTheFont)
{
    // Set before CheckText, which compares the text with the characters of the font "Simple".
    tarnex::part::SetFontsFolder(CString(TARNEX_ROOT_DATA "/fonts"));
    SheetEtchIdSettings settings;
    settings.Height = 0.25f;
    settings.Width = 5;
    settings.Font = u"Simple";
    tarnex::partedit::CSheetIdEtchModel model(settings, true);
    EXPECT_FLOAT_EQ(model.Values().Height, 6.35f);
    EXPECT_FLOAT_EQ(model.Values().Width, 127);
    EXPECT_FLOAT_EQ(model.Result().Height, 0.25f);
    CString message;
    model.Values().Text = u"AB12";
    EXPECT_EQ(model.CheckText(message), tarnex::kStatusSuccess);
    model.Values().Text = u"A\u00a7B";
    // One unknown character between valid ones is enough to refuse the text. The message then also
    // lists the valid characters, of which "ABC" is looked for.
    EXPECT_EQ(model.CheckText(message), 373);
    EXPECT_NE(message.ToUtf8().find("illegal character"), std::string::npos);
    EXPECT_NE(message.ToUtf8().find("ABC"), std::string::npos) << message.ToUtf8();
}

TEST(VerifyNumbersModel, OneRowPerCounterPathTheLaterFirstAndOnlyOkSavesTheEdits)
{
    tarnex::test::TempFolder folder("tarnex-verify");
    const std::string first = (folder / "a.prt").string(), second = (folder / "b.prt").string();
    auto a = counter_test::CounterPart(first);
    auto b = counter_test::CounterPart(second);
    const std::string before = counter_test::FileText(first);
    // The model works with plain pointers, so a and b must outlive it. Each part has two counters
    // and a plain text that gets no row, which makes four rows.
    tarnex::partedit::CVerifyNumbersModel model({a.get(), b.get()});
    ASSERT_EQ(model.Rows().size(), 4u);
    EXPECT_EQ(model.Rows()[0].Part, b.get());
    EXPECT_EQ(model.RowTexts(0)[0], CString(u"b.prt"));
    // New text paths go to the head of a part's paths: the counter from 1 is b's later one.
    EXPECT_EQ(model.RowTexts(0)[2], CString(u"1"));
    EXPECT_EQ(model.RowTexts(1)[2], CString(u"100"));
    EXPECT_EQ(model.Rows()[3].Part, a.get());

    // Row 3 is the counter of part a that starts at 100. Counter hands out a value to change, and
    // nothing happens to the row until Edit puts it back.
    CTextEtchData edited = model.Counter(3);
    edited.CurValue = 107;
    model.Edit(3, edited);
    EXPECT_EQ(model.RowTexts(3)[4], CString(u"107"));
    EXPECT_EQ(counter_test::FileText(first), before) << "an edit is kept beside the row until OK";

    CString failed;
    ASSERT_EQ(model.Apply(failed), tarnex::kStatusSuccess);
    EXPECT_NE(counter_test::FileText(first), before);
    // Loading into a new part proves that the number and its text reached the file and not just
    // the part in memory.
    CPart reread;
    const tarnex::CFileResult read = reread.Load(CString(first));
    ASSERT_TRUE(read) << read.status;
    bool edited107 = false;
    for (const CPartFeature* f : reread.Features)
        edited107 |=
            f->HasTextCounter() && f->EtchText->CurValue == 107 && f->EtchText->Text == CString(u"7"); // one digit
    EXPECT_TRUE(edited107);
}

TEST(VerifyNumbersModel, AFailedSaveNamesThePart)
{
    tarnex::test::TempFolder folder("tarnex-verify");
    const std::string path = (folder / "a.prt").string();
    auto a = counter_test::CounterPart(path);
    tarnex::partedit::CVerifyNumbersModel model({a.get()});
    // Putting the counter back unchanged is enough here for Apply to try the save.
    model.Edit(0, model.Counter(0));
    // A folder stands where the file was: the save cannot replace it.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    CString failed;
    // The status of the failed save is passed on, and the path tells the user which of several
    // parts it was.
    EXPECT_EQ(model.Apply(failed), 750);
    EXPECT_EQ(failed, CString(path));
}
