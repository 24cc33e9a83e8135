/*
 * Checks the quick visibility answer of CQuickCull against the drawing surface's own exact test.
 * For each case a surface gets a mapping, a visible area and a transform, the cull is built from
 * it, and 4000 random model boxes and as many logical rectangles are strewn about the area's
 * corners. Where the cull says visible or hidden, IsVisible must say the same; a kUnknown is not
 * compared, just left out of the count. That count then shows whether the cull decides often
 * enough.
 */
#include "partedit/editor/QuickCull.h"

#include "platform/Transform2D.h"
#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <random>

using tarnex::partedit::CQuickCull;

TEST(CQuickCull, AnswersOnlyWhereTheExactTestAgreesAndLeavesTheEdgeToIt)
{
    tarnex::test::EnsureGuiApplication();
    // Views' mappings (below and above a pixel a unit, y up or down), a visible strip of a pan
    // and the whole picture, boxes and rectangles of every size strewn across the area's edges.
    struct Case {
        // A device position is origin + logical * pixelsPerUnit, with y subtracted when yUp is
        // set. In the first case logical y 400 lands on 396 - 0.96 * 400 = 12.
        double pixelsPerUnit, originX, originY;
        bool yUp;
        double scale, offsetX, offsetY, angle;
        QRectF visible;
    };
    const Case cases[] = {
        {0.96, 3, 396, true, 104, 0.2, -0.1, 0, QRectF(0, 0, 400, 400)},
        {0.96, 3, 396, true, 57.3, -1.3, 0.7, 0, QRectF(37, 0, 40, 400)},
        {1.44, -7.5, 12.25, false, 230, 0.05, 0.3, 0, QRectF(0, 120, 400, 24)},
        {1, 0, 399, true, 0.9, 100, 100, 0, QRectF(0, 0, 400, 400)},
        {0.96, 3, 396, true, 104, 0.2, -0.1, 90, QRectF(0, 0, 400, 400)},
    };
    // The seed is fixed, so a failure comes back on the next run with the same library.
    std::mt19937 random(41);
    for (const Case& c : cases) {
        QImage image(400, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(c.pixelsPerUnit, c.originX, c.originY, c.yUp);
        dc.SetVisibleArea(c.visible);
        CTransform2D t;
        t.Set(c.scale, c.offsetX, c.offsetY, c.angle, 0);
        dc.SetTransform(t);
        const CQuickCull quick(dc);
        // Model and logical points about the visible area's corners and a little beyond.
        const QPointF corners[] = {c.visible.topLeft(), c.visible.bottomRight()};
        // Sizes are drawn in logical units and divided by the scale below, so boxes stay a few
        // units wide whether the scale is 0.9 or 230.
        std::uniform_real_distribution<double> near(-12, 12), size(0, 9);
        std::uniform_int_distribution<int> corner(0, 1), margin(0, 5);
        int answered = 0, asked = 0;
        for (int i = 0; i < 4000; ++i) {
            // The x and the y each pick a corner on their own, so two stored corners reach all
            // four.
            const QPointF device(corners[corner(random)].x() + near(random),
                                 corners[corner(random)].y() + near(random));
            // The device point back to logical units, then to model inches.
            const double lx = (device.x() - c.originX) / c.pixelsPerUnit;
            const double ly = (device.y() - c.originY) / (c.yUp ? -c.pixelsPerUnit : c.pixelsPerUnit);
            const double mx = lx / c.scale - c.offsetX, my = ly / c.scale - c.offsetY;
            const double w = size(random) / c.scale, h = size(random) / c.scale;
            const int m = margin(random);
            const QRect exactBox =
                QRect(dc.ToLogical(mx, my), dc.ToLogical(mx + w, my + h)).normalized().adjusted(-m, -m, m, m);
            // The x corners go in swapped, larger first, so the cull has to order them itself, as
            // normalized() does for the exact box.
            const CQuickCull::Answer model = quick.Model(mx + w, my, mx, my + h, m);
            // Floor and not a plain cast: left of the origin a cast would round towards zero, -0.4
            // to 0 and not to -1.
            const QRect rect(QPoint(int(std::floor(lx)), int(std::floor(ly))),
                             QSize(1 + int(size(random)), 1 + int(size(random))));
            const CQuickCull::Answer inLogical = quick.Logical(rect);
            asked += 2;
            if (model != CQuickCull::kUnknown) {
                ++answered;
                ASSERT_EQ(model == CQuickCull::kVisible, dc.IsVisible(exactBox))
                    << "model box at " << mx << ", " << my << " margin " << m << " visible " << c.visible.x();
            }
            if (inLogical != CQuickCull::kUnknown) {
                ++answered;
                ASSERT_EQ(inLogical == CQuickCull::kVisible, dc.IsVisible(rect))
                    << "rectangle at " << rect.x() << ", " << rect.y() << " visible " << c.visible.x();
            }
        }
        if (c.angle != 0) {
            EXPECT_EQ(answered, 0) << "a turned transform is left to the exact test";
            continue;
        }
        // Near the edges most are still answered, and well inside and well off always.
        EXPECT_GT(answered, asked / 2);
        const QPointF middle = c.visible.center();
        const double lx = (middle.x() - c.originX) / c.pixelsPerUnit;
        const double ly = (middle.y() - c.originY) / (c.yUp ? -c.pixelsPerUnit : c.pixelsPerUnit);
        EXPECT_EQ(quick.Model(lx / c.scale - c.offsetX, ly / c.scale - c.offsetY, lx / c.scale - c.offsetX,
                              ly / c.scale - c.offsetY, 4),
                  CQuickCull::kVisible);
        // At 0.96 pixels a unit, 2000 units are 1920 pixels, far beyond a picture 400 wide.
        EXPECT_EQ(quick.Logical(QRect(int(lx) + 2000, int(ly), 3, 3)), CQuickCull::kHidden);
    }
}
