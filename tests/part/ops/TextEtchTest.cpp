#include "part/Part.h"
#include "part/TextEtchData.h"
#include "part/ops/StrokeFont.h"

#include "../FakeServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct TextFixture : ::testing::Test {
    tarnex::part::CPartServices services;
    FakeMachine machine{&services};
    void SetUp() override { tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/../../data/fonts")); }
    void TearDown() override { tarnex::part::SetFontsFolder(CString()); }
};

TEST(CTextEtchData, CounterFormatsModuloItsDigits)
{
    struct Case {
        int digits, value;
        const char* text;
    } cases[] = {{3, 1234, "234"}, {4, 7, "0007"}, {1, 10, "0"}};
    for (const Case& c : cases) {
        CTextEtchData t;
        t.PartNumber = 1;
        t.NumDigits = c.digits;
        t.CurValue = c.value;
        t.FormatCounter();
        EXPECT_EQ(t.Text.ToUtf8(), c.text);
    }
}

TEST(CTextEtchData, CounterRepeatsStepsAndWraps)
{
    CTextEtchData t;
    t.PartNumber = 1;
    t.Start = 1;
    t.Increment = 2;
    t.End = 5;
    t.Repeat = 2;
    t.CurValue = 1;
    t.CurRepeat = 1;
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        t.AdvanceCounter();
        seen.push_back(t.CurValue);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 3, 5, 5, 1, 1, 3}));
    EXPECT_EQ(t.Text.ToUtf8(), "3");
}

TEST_F(TextFixture, StrokesFromTheShippedFontAreCentred)
{
    CPart part(services);
    CTextEtchData t;
    t.Text = CString("A1");
    t.Height = 0.5f;
    t.CenterX = 3;
    t.CenterY = 2;
    CPartFeature* f = part.AddTextFeature(t, 2);
    ASSERT_EQ(part.Features.GetHead(), f);
    EXPECT_EQ(f->Open, 1);
    EXPECT_EQ(f->Type, 2);
    EXPECT_TRUE(part.HasTextFeatures());
    // "A": two strokes, a move and the bar; "1": a move to it and its three strokes.
    int moves = 0;
    for (const CVector* v : f->VectorList)
        moves += v->G == kMoveElement;
    EXPECT_EQ(moves, 3);
    // The "A" starts at its lower left; the block of two advances is centred on (3, 2).
    EXPECT_NEAR(f->X, 3 - 0.8 * 0.5, 1e-5);
    EXPECT_NEAR(f->Y, 2 - 0.25, 1e-5);
    EXPECT_EQ(f->Lead.LeadInStartX, f->X);
    f->UpdateExtents(services, false, false);
    EXPECT_NEAR(f->Extents.MaxY, 2.25, 1e-5);

    // Turned by 90 degrees about the same centre.
    t.Angle = 90;
    CPartFeature* turned = part.AddTextFeature(t, 2);
    EXPECT_NEAR(turned->X, 3 + 0.25, 1e-5);
    EXPECT_NEAR(turned->Y, 2 - 0.4, 1e-5);
}

TEST_F(TextFixture, MissingCharactersAndFontsFallBack)
{
    CPartFeature f;
    CTextEtchData t;
    t.Text = CString(" a");
    t.Font = CString("NoSuchFont");
    f.MakeTextFeature(services, t, 0);
    // The unknown letter is drawn as "-", reached by a move; the leading space leaves its width.
    ASSERT_EQ(f.VectorList.GetCount(), 2);
    EXPECT_EQ(f.VectorList.GetHead()->G, kMoveElement);
    // No letter set the start: it is the origin, centred with the fallback font's advance of 0.7.
    EXPECT_NEAR(f.X, -0.7, 1e-5);

    tarnex::part::SetFontsFolder(CString(TARNEX_TEST_DATA "/nowhere"));
    f.SetText(services, CString("B"));
    EXPECT_EQ(f.VectorList.GetCount(), 2); // no font at all: the path stays
}

TEST_F(TextFixture, OrderNumberTextsAreSetOnceAndShiftedDownOnly)
{
    CPart part(services);
    CTextEtchData t;
    t.OrderNumber = 1;
    t.Angle = 90;
    t.Height = 1;
    t.CenterX = 5;
    t.CenterY = 5;
    t.SetOrderPlaceholder();
    EXPECT_EQ(t.Text.ToUtf8(), "**ORDER**");
    CPartFeature* f = part.AddTextFeature(t, 0);
    part.SetOrderNumber(CString("7"));
    EXPECT_EQ(f->EtchText->Text.ToUtf8(), "**ORDER**"); // the flag was not updated yet
    part.UpdateOrderTextFlag();
    EXPECT_EQ(part.HasOrderNumberText, 1);
    part.SetOrderNumber(CString());
    EXPECT_EQ(f->EtchText->Text.ToUtf8(), "-");
    // "-" starts at (0.15, 0.5) of its cell; turned by 90 and moved.
    EXPECT_NEAR(f->X, 5 - 0.5, 1e-4);
    EXPECT_NEAR(f->Y, 5 - 2.3325 - 0.5 + 0.15, 1e-4);
    f->VectorList.GetHead()->X = 99; // a rebuild would undo this
    part.SetOrderNumber(CString("-"));
    EXPECT_EQ(f->VectorList.GetHead()->X, 99);
}

TEST_F(TextFixture, ComplexTextIsNeverRenumbered)
{
    CPartFeature f;
    CTextEtchData t;
    t.PartNumber = 1;
    t.CurValue = 4;
    t.Text = CString("X");
    f.MakeTextFeature(services, t, 0);
    EXPECT_EQ(f.EtchText->Text.ToUtf8(), "4");
    f.EtchText->Complex = 1;
    f.RefreshTextCounter(services);
    f.RefreshTextCounter(services);
    EXPECT_EQ(f.EtchText->CurValue, 4);
    EXPECT_EQ(f.HasTextCounter(), 1);
    f.EtchText->Complex = 0;
    f.EtchText->Repeat = 1;
    f.RefreshTextCounter(services);
    EXPECT_EQ(f.EtchText->Text.ToUtf8(), "5");
}

} // namespace
