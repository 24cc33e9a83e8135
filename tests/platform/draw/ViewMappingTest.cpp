/*
 * Checks the mapping between a drawing in inches and logical units in which y grows upwards and
 * the client lies below 0. Three tests start from the same fitted view and change its zoom by
 * steps, by a set scale or by a window, then compare with values worked out by hand. The others
 * cover a drawing without width and the text of a measured distance.
 */
#include "platform/draw/ViewMapping.h"

#include <gtest/gtest.h>

using tarnex::draw::CViewMapping;

namespace {

// A 10 by 5 inch drawing fitted into a client of 1020 by 520 units: base scale 50, zoom 1.
CViewMapping Fitted()
{
    CViewMapping view;
    view.SetDrawing(0, 0, 10, 5);
    // A margin of 10 on each side leaves 500 by 250 units, and 500 / 10 and 250 / 5 both give 50.
    view.FitToDrawing(520, 270);
    return view;
}

} // namespace

TEST(CViewMapping, FitsTheDrawingWithinTheMarginsWithYUp)
{
    const CViewMapping view = Fitted();
    EXPECT_DOUBLE_EQ(view.BaseScale(), 50);
    EXPECT_DOUBLE_EQ(view.Scale(), 50);
    EXPECT_DOUBLE_EQ(view.Zoom(), 1);
    EXPECT_EQ(view.LogicalWidth(), 500);
    EXPECT_EQ(view.LogicalHeight(), 250);
    // The origin sits a margin inside the left edge; the top edge of the drawing a margin below 0.
    EXPECT_EQ(view.ToLogical(0, 0), QPoint(10, -260));
    EXPECT_EQ(view.ToLogical(10, 5), QPoint(510, -10));
    double x = 0, y = 0;
    view.ToModel(QPoint(260, -135), x, y);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 2.5);
}

TEST(CViewMapping, ZoomStaysBetweenATenthAndSixtyFour)
{
    CViewMapping view = Fitted();
    int steps = 0;
    while (view.ZoomIn())
        ++steps;
    EXPECT_DOUBLE_EQ(view.Zoom(), 64);
    EXPECT_EQ(steps, 11); // 1.5^10 < 64 < 1.5^11
    // The eleventh step was cut to 64 and still counted as a change; at the limit itself nothing
    // changes.
    EXPECT_FALSE(view.ZoomIn());
    while (view.ZoomOut())
        ;
    EXPECT_DOUBLE_EQ(view.Zoom(), 0.1);
    EXPECT_DOUBLE_EQ(view.Scale(), 5);
    view.SetScale(1e9);
    EXPECT_DOUBLE_EQ(view.Zoom(), 64);
}

TEST(CViewMapping, ZoomWindowFourTimesSmallerZoomsByFourUnlessTheLimitCutsIt)
{
    CViewMapping view = Fitted();
    // A quarter of the client, around the drawing's centre (5, 2.5).
    const QPoint scroll = view.ZoomToRectangle(QPoint(195, -102), QPoint(325, -169), 520, 270);
    // The window is 130 by 67 units: 520 / 130 is 4 and 270 / 67 about 4.03. The smaller ratio is
    // taken, so the whole window stays in view.
    EXPECT_NEAR(view.Zoom(), 4, 1e-9);
    EXPECT_NEAR(view.Scale(), 200, 1e-9);
    EXPECT_EQ(scroll.x(), int(5 * 200.0) + view.OffsetX() - 260);

    view.SetScale(view.BaseScale() * 32);
    // A tenth of the client asks for 32 * 10 = 320 times, which is cut to 64.
    view.ZoomToRectangle(QPoint(0, 0), QPoint(52, -27), 520, 270);
    EXPECT_DOUBLE_EQ(view.Zoom(), 64);
    EXPECT_NEAR(view.Scale(), view.BaseScale() * 64, 1e-9);
}

TEST(CViewMapping, ZoomExtentsIgnoresADrawingOfNoSize)
{
    CViewMapping view;
    // Without a width there is no scale that fits, so the scale set by hand has to survive.
    view.SetDrawing(0, 0, 0, 3);
    view.SetScale(2);
    view.ZoomExtents(500, 500);
    EXPECT_DOUBLE_EQ(view.Scale(), 2);
}

TEST(MeasureText, ShowsTheDistanceAndItsComponentsInTheDisplayUnits)
{
    struct Case {
        double dx, dy;
        bool inch;
        const char* text;
    } cases[] = {
        {1, 0, false, "25.40 mm. [X:25.40 Y:0.00]"},
        {1, 0, true, "1.000 in. [X:1.000 Y:0.000]"},
        {3, -4, true, "5.000 in. [X:3.000 Y:-4.000]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tarnex::draw::MeasureText(c.dx, c.dy, c.inch).toStdString(), c.text);
}
