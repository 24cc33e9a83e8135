#include "platform/ui/PreviewPane.h"

#include "tests/platform/ui/TestApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

using namespace tarnex::ui;
using tarnex::draw::CDrawSurface;
using tarnex::draw::CPreviewFit;
using tarnex::draw::Rgb;
using tarnex::ui::test::EnsureApplication;

namespace {

constexpr uint32_t kBackground = Rgb(0, 0, 64);
constexpr uint32_t kPen = Rgb(255, 255, 0);

QRgb Q(uint32_t c) { return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// The smallest rectangle that holds every pixel of the colour; empty when there is none.
QRect BoundsOf(const QImage& image, QRgb colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Outlines the extents, as a part's outline would be drawn.
void Outline(CDrawSurface& dc, double x0, double y0, double x1, double y1)
{
    dc.MoveToModel(x0, y0);
    dc.LineToModel(x1, y0);
    dc.LineToModel(x1, y1);
    dc.LineToModel(x0, y1);
    dc.LineToModel(x0, y0);
}

} // namespace

TEST(CPreviewPane, AnObjectIsDrawnCentredAtTheFitInThePenColour)
{
    EnsureApplication();
    CPreviewPane pane;
    pane.resize(200, 100);
    pane.SetColours(kBackground, kPen);
    CPreviewFit seen;
    // A 10 x 5 inch part whose lower-left corner is at (3, -2).
    pane.SetObject(13, 3, 3, -2, [&](CDrawSurface& dc, const CPreviewFit& fit) {
        seen = fit;
        Outline(dc, 3, -2, 13, 3);
    });
    ASSERT_TRUE(pane.HasContent());
    const QImage image = pane.Render();
    EXPECT_NEAR(seen.Scale, 18.4, 1e-12);
    // Scale 18.4: the outline is 184 by 92 pixels; 2 pixels of margin, then centred in the
    // remaining 196 by 96 pixels (4 left and right, 2 above and below), y counted upwards.
    EXPECT_EQ(BoundsOf(image, Q(kPen)), QRect(QPoint(8, 3), QPoint(192, 95)));
    EXPECT_EQ(image.pixel(0, 0), Q(kBackground));
    EXPECT_EQ(image.pixel(100, 50), Q(kBackground));
    EXPECT_EQ(image.pixel(199, 99), Q(kBackground));
}

TEST(CPreviewPane, APointOrALineGetsAFiniteFit)
{
    EnsureApplication();
    CPreviewPane pane;
    pane.resize(100, 60);
    pane.SetColours(kBackground, kPen);
    // One point: scale 1, in the middle of the usable area.
    pane.SetObject(5, 5, 5, 5, [](CDrawSurface& dc, const CPreviewFit&) {
        dc.MoveToModel(5, 5);
        dc.LineToModel(5, 5);
    });
    EXPECT_EQ(BoundsOf(pane.Render(), Q(kPen)), QRect(50, 29, 1, 1));
    // A horizontal line of 10 inches spans the width less 4 pixels each side (from pixel 4 to 96,
    // a line leaving out its last pixel).
    pane.SetObject(0, 1, 10, 1, [](CDrawSurface& dc, const CPreviewFit&) {
        dc.MoveToModel(0, 1);
        dc.LineToModel(10, 1);
    });
    EXPECT_EQ(BoundsOf(pane.Render(), Q(kPen)), QRect(QPoint(4, 29), QPoint(95, 29)));
}

TEST(CPreviewPane, APictureKeepsItsProportionsAndNothingShowsTheBackground)
{
    EnsureApplication();
    CPreviewPane pane;
    pane.resize(200, 200);
    pane.SetColours(kBackground, kPen);
    EXPECT_FALSE(pane.HasContent());
    EXPECT_EQ(BoundsOf(pane.Render(), Q(kBackground)), QRect(0, 0, 200, 200));

    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    pane.SetPicture(picture);
    EXPECT_EQ(BoundsOf(pane.Render(), qRgb(255, 0, 0)), QRect(0, 50, 200, 100));

    pane.Clear();
    EXPECT_FALSE(pane.HasContent());
    EXPECT_EQ(BoundsOf(pane.Render(), Q(kBackground)), QRect(0, 0, 200, 200));
}

TEST(CPreviewPane, TheShownPanePaintsAsItRenders)
{
    EnsureApplication();
    CPreviewPane pane;
    pane.resize(120, 80);
    pane.SetColours(kBackground, kPen);
    pane.SetObject(0, 0, 2, 1, [](CDrawSurface& dc, const CPreviewFit&) { Outline(dc, 0, 0, 2, 1); });
    pane.show();
    const QImage grabbed = pane.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(grabbed, pane.Render());
    EXPECT_FALSE(BoundsOf(grabbed, Q(kPen)).isEmpty());
}
