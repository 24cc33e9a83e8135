#include "platform/ui/ColorButton.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <vector>

using namespace tarnex::ui;
using tarnex::ui::test::EnsureApplication;

namespace {

std::vector<int> Ranks()
{
    std::vector<int> ranks;
    for (int i = 0; i < CColorPalette::kSize; ++i)
        ranks.push_back(CColorPalette::Instance().Rank(i));
    return ranks;
}

class ColorButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        CColorPalette::Instance().Reset();
    }
    void TearDown() override { CColorPalette::Instance().Reset(); }
};

} // namespace

TEST_F(ColorButtonTest, ChoosingACellMakesItTheMostRecent)
{
    CColorPalette& palette = CColorPalette::Instance();
    // Cell 10 was used longest ago (rank 20): every other colour moves back one rank.
    palette.Use(10);
    const std::vector<int> once = Ranks();
    EXPECT_EQ(once, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 1, 19, 17, 15, 13, 11, 9, 7, 5, 3}));
    palette.Use(10);
    EXPECT_EQ(Ranks(), once) << "a second choice of the same cell changes no other rank";
    // A middle rank: only the colours used since move back.
    palette.Use(3); // rank 8
    EXPECT_EQ(palette.Rank(3), 1);
    EXPECT_EQ(palette.Rank(10), 2);
    EXPECT_EQ(palette.Rank(4), 10) << "older than cell 3: unchanged";
}

TEST_F(ColorButtonTest, ACustomColourReplacesTheLeastRecentlyUsed)
{
    CColorPalette& palette = CColorPalette::Instance();
    // Rank 20 is cell 10 at the start, not the first cell.
    EXPECT_EQ(palette.UseCustom(0x123456), 10);
    EXPECT_EQ(palette.Colour(10), 0x123456u);
    EXPECT_EQ(palette.Colour(0), 0u);
    EXPECT_EQ(palette.Rank(10), 1);
    // Now rank 20 is cell 9; a colour already there only moves up.
    EXPECT_EQ(palette.UseCustom(0xFF00FF), 17);
    EXPECT_EQ(palette.Colour(9), 0xF0CAA6u);
    EXPECT_EQ(palette.Rank(17), 1);
}

TEST_F(ColorButtonTest, TheButtonTakesTheChosenCell)
{
    CColorBtn button;
    button.resize(80, 24);
    button.show();
    button.SetColour(0xFFFFFF);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* popup = dynamic_cast<CColorBtnDlg*>(w); popup && popup->isVisible())
                popup->Cell(13)->click();
    });
    button.OpenPalette();
    EXPECT_EQ(button.Colour(), 0xFFu);
    EXPECT_EQ(CColorPalette::Instance().Rank(13), 1);
    const QImage face = button.grab().toImage();
    EXPECT_EQ(face.pixelColor(20, 12), QColor(255, 0, 0)) << "the swatch";
}
