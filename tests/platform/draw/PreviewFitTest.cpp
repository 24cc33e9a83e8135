#include "platform/draw/PreviewFit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnex::draw;

TEST(FitPreview, TheObjectFillsTheHeightOrTheWidthAndIsCentred)
{
    struct Case {
        double w, h;
        int clientW, clientH;
        double scale, ox, oy;
    } cases[] = {
        // Fits by height: (100 - 8) / 5 = 18.4, and 18.4 x 10 = 184 fits in 200.
        {10, 5, 200, 100, 18.4, (196 / 18.4 - 10) * 0.5, (96 / 18.4 - 5) * 0.5},
        // Too wide by height (92 x 10 > 100): by width, (100 - 8) / 10.
        {10, 1, 100, 100, 9.2, (96 / 9.2 - 10) * 0.5, (96 / 9.2 - 1) * 0.5},
        // Exactly as wide as the client by height: still by height.
        {92, 92, 100, 100, 1, 2, 2},
        // A horizontal line: only its width decides.
        {10, 0, 100, 60, 9.2, (96 / 9.2 - 10) * 0.5, (56 / 9.2) * 0.5},
        // A vertical line: only its height.
        {0, 4, 100, 60, 13, (96 / 13.0) * 0.5, (56 / 13.0 - 4) * 0.5},
        // A single point: scale 1, in the middle.
        {0, 0, 100, 60, 1, 48, 28},
        // Negative sizes count by their length.
        {-10, -5, 200, 100, 18.4, (196 / 18.4 - 10) * 0.5, (96 / 18.4 - 5) * 0.5},
    };
    for (const Case& c : cases) {
        const CPreviewFit fit = FitPreview(c.w, c.h, c.clientW, c.clientH);
        EXPECT_NEAR(fit.Scale, c.scale, 1e-12) << c.w << " x " << c.h;
        EXPECT_NEAR(fit.OffsetX, c.ox, 1e-12) << c.w << " x " << c.h;
        EXPECT_NEAR(fit.OffsetY, c.oy, 1e-12) << c.w << " x " << c.h;
    }
}

TEST(FitPreview, DegenerateInputGivesAFiniteFit)
{
    struct Case {
        double w, h;
        int clientW, clientH;
    } cases[] = {{10, 5, 0, 0}, {10, 5, 4, 8}, {1e-15, 1e-15, 100, 100}, {NAN, 5, 100, 100}, {10, INFINITY, 100, 100}};
    for (const Case& c : cases) {
        const CPreviewFit fit = FitPreview(c.w, c.h, c.clientW, c.clientH);
        EXPECT_TRUE(std::isfinite(fit.Scale) && fit.Scale > 0) << c.w << " x " << c.h << " in " << c.clientW;
        EXPECT_TRUE(std::isfinite(fit.OffsetX) && std::isfinite(fit.OffsetY)) << c.w << " x " << c.h;
    }
}

TEST(FitPreview, TheTransformPutsTheLowerLeftCornerAtTheOffsets)
{
    const CPreviewFit fit = FitPreview(10, 5, 200, 100);
    const CTransform2D t = fit.Transform(3, -2);
    double x = 0, y = 0;
    t.Apply(3, -2, x, y);
    EXPECT_NEAR(x, fit.OffsetX * fit.Scale, 1e-9);
    EXPECT_NEAR(y, fit.OffsetY * fit.Scale, 1e-9);
    t.Apply(13, 3, x, y);
    // The far corner lies as far from the usable area's far edges (196 x 96 pixels).
    EXPECT_NEAR(196 - x, fit.OffsetX * fit.Scale, 1e-9);
    EXPECT_NEAR(96 - y, fit.OffsetY * fit.Scale, 1e-9);
}

TEST(FitInside, TheObjectFitsBothWaysWithTheMarginClearAndIsCentred)
{
    struct Case {
        double w, h;
        int clientW, clientH, margin;
        double scale;
    } cases[] = {
        // 120 x 60 into 216 x 116 with 8 clear: min(200 / 120, 100 / 60) = 1.6667 (height limits too).
        {120, 60, 216, 116, 8, 100.0 / 60},
        // A tall object: the height decides.
        {10, 100, 216, 116, 8, 1.0},
        // A line: its length alone.
        {50, 0, 216, 116, 8, 4.0},
        // Nothing of any size: scale 1.
        {0, 0, 216, 116, 8, 1.0},
    };
    for (const Case& c : cases) {
        const CPreviewFit fit = FitInside(c.w, c.h, c.clientW, c.clientH, c.margin);
        EXPECT_NEAR(fit.Scale, c.scale, 1e-12) << c.w << " x " << c.h;
        // Centred in the pane less the logical origin's margin, as the other fit centres.
        EXPECT_NEAR(fit.OffsetX, ((c.clientW - 4) / fit.Scale - c.w) * 0.5, 1e-9) << c.w << " x " << c.h;
        EXPECT_NEAR(fit.OffsetY, ((c.clientH - 4) / fit.Scale - c.h) * 0.5, 1e-9) << c.w << " x " << c.h;
        // What is drawn keeps the margin on every side.
        EXPECT_LE(c.w * fit.Scale, c.clientW - 2 * c.margin + 1e-9);
        EXPECT_LE(c.h * fit.Scale, c.clientH - 2 * c.margin + 1e-9);
    }
}
