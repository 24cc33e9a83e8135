#include "part/ops/StrokeFont.h"
#include "partedit/dialogs/PartNumberModel.h"
#include "partedit/dialogs/PvcEtchModel.h"
#include "partedit/dialogs/SheetIdEtchModel.h"

#include <gtest/gtest.h>

using tarnex::partedit::CPartNumberModel;

TEST(PartNumberModel, SampleFollowsRepeatsIncrementEndAndDigits)
{
    struct Case {
        CPartNumberModel::CValues values; // digits, start, current, end, increment, repeats, current repeat
        const char16_t* sample;
    };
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
        std::optional<F> bad;
        int min, max;
    };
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
    tarnex::partedit::CPvcEtchModel model(record, true);
    EXPECT_NEAR(model.ShownDiameter(), 6.35, 1e-6);
    model.Values().Mode = 1;
    model.Values().Process = 4;
    EXPECT_TRUE(model.DiameterEnabled());
    EXPECT_FALSE(model.RaiseHeadEnabled());
    model.ShownDiameter() = 12.7;
    EXPECT_EQ(record.Mode, 0);
    EXPECT_EQ(record.Process, 1);
    const tarnex::partedit::CPvcEtchValues out = model.Result();
    EXPECT_FLOAT_EQ(out.Diameter, 0.5f);
    EXPECT_EQ(out.RaiseHead, 1); // disabled, kept
}

TEST(SheetIdEtchModel, LengthsInTheDisplayUnitAndTextCheckedAgainstTheFont)
{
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
    EXPECT_EQ(model.CheckText(message), 318);
    model.Values().Text = u"A\u00a7B";
    EXPECT_EQ(model.CheckText(message), 373);
    EXPECT_NE(message.ToUtf8().find("illegal character"), std::string::npos);
    EXPECT_NE(message.ToUtf8().find("ABC"), std::string::npos) << message.ToUtf8();
}
