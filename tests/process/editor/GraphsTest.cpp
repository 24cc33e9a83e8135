#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmGraphs.h"
#include "process/editor/RampPages.h"
#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace tarnex::process;

namespace {

// A graph drawn into a picture of its frame's size.
template <class Page, class Draw> QImage Picture(const Page& page, Draw draw)
{
    tarnex::test::EnsureGuiApplication();
    QImage image(360, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        tarnex::draw::CDrawSurface surface(painter);
        surface.SetMapping(1.0, 0, 0, false);
        draw(surface, QRect(0, 0, 360, 150), page);
    }
    painter.end();
    return image;
}

QImage Chart(const CRapidPiercePage& page) { return Picture(page, DrawRapidPierceChart); }
QImage StepGraph(const CRampRv20Page& page) { return Picture(page, DrawStepRampGraph); }

int Count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(RapidPierceChart, BeamAndAirBlastOverTheTime)
{
    CRapidPiercePage page;
    page.Time = 0.4f;
    page.CoolTime = 0.6f;
    page.BlastOffTime = 0.4f;
    page.BlastOnTime = 0.6f;
    const QImage image = Chart(page);
    // The frame: x0 = 25, y0 = 129, W = 323, H = 125; the beam's base 15 above the axis, the
    // air blast's 78 above it.
    EXPECT_EQ(image.pixel(3, 3), qRgb(236, 206, 206));
    const int x0 = 25, y0 = 129, w = 323;
    const int yb = y0 - 125 / 8, ya = y0 - 125 * 5 / 8;
    EXPECT_EQ(image.pixel(x0 + 1, yb - 10), qRgb(200, 80, 80)) << "the beam rises at the start";
    EXPECT_EQ(image.pixel(x0 + w / 4, yb - 20), qRgb(200, 80, 80)) << "the beam is on";
    EXPECT_EQ(image.pixel(x0 + w / 4, yb - 5), qRgb(220, 164, 164)) << "under the raised beam";
    EXPECT_EQ(image.pixel(x0 + w * 3 / 4, yb), qRgb(200, 80, 80)) << "the beam is off while it cools";
    EXPECT_EQ(image.pixel(x0 + w / 5, ya), qRgb(0, 128, 0)) << "the air blast is off first";
    EXPECT_EQ(image.pixel(x0 + w * 7 / 10, ya - 20), qRgb(0, 128, 0)) << "then on";
    EXPECT_EQ(image.pixel(x0, y0 - 60), qRgb(128, 128, 128)) << "the time axis' upright";
}

// No pierce and no cool time: the axes and "0.0" only, no trace and no division by zero.
TEST(RapidPierceChart, NoTimeShowsTheAxesAlone)
{
    const QImage image = Chart(CRapidPiercePage{});
    EXPECT_EQ(Count(image, qRgb(200, 80, 80)), 0);
    EXPECT_EQ(Count(image, qRgb(0, 128, 0)), 0);
    EXPECT_GT(Count(image, qRgb(128, 128, 128)), 300);
    EXPECT_GT(Count(image, qRgb(236, 206, 206)), 360 * 150 / 2);
}

// Two steps up to 50 % and 100 % over 1 s each, then 1 s of cooling at zero.
TEST(StepRampGraph, PowerOfEachStepOverTheTime)
{
    CRampRv20Page page;
    page.StepCount = 2;
    page.Steps[0] = {0, 0};
    page.Steps[1] = {1.0f, 50};
    page.Steps[2] = {1.0f, 100};
    page.CoolTime = 1.0f;
    const QImage image = StepGraph(page);
    // x0 = 30, y0 = 131, W = 319, H = 126.
    const int x0 = 30, y0 = 131, w = 319, h = 126;
    EXPECT_EQ(image.pixel(3, 3), qRgb(236, 206, 206));
    EXPECT_EQ(image.pixel(x0 + w / 3, y0 - h / 2), qRgb(255, 0, 0)) << "50 % after the first second";
    EXPECT_EQ(image.pixel(x0 + 2 * w / 3, y0 - h), qRgb(255, 0, 0)) << "100 % after the second";
    EXPECT_EQ(image.pixel(x0 + 2 * w / 3, y0 - h / 2), qRgb(255, 0, 0)) << "the drop to zero";
    EXPECT_EQ(image.pixel(x0 + 5 * w / 6, y0), qRgb(255, 0, 0)) << "cooling on the axis";
}

// A step table whose times are all zero: no scale, the axes alone.
TEST(StepRampGraph, NoTimeShowsTheAxesAlone)
{
    CRampRv20Page page;
    page.StepCount = 1;
    page.Steps[1] = {0.0f, 80};
    const QImage image = StepGraph(page);
    EXPECT_EQ(Count(image, qRgb(255, 0, 0)), 0);
    EXPECT_GT(Count(image, qRgb(128, 128, 128)), 300);
}
