/*
 * Draws the editor's graphs into small off-screen pictures and checks single pixels and colour
 * counts against positions worked out from the frame. Simple graphs take a page filled in by hand,
 * while the focus and DPC graphs need a document and a sheet, which the fixture opens for a laser
 * code. The surface maps one unit to one pixel, so the coordinates in the tests are picture
 * coordinates. Colours are compared exactly, and a change of margin, scale or colour in a drawing
 * function shows up here.
 */
#include "tests/process/editor/EditorFixtures.h"

#include "process/editor/FabricDpcPages.h"
#include "process/editor/FocusPages.h"
#include "process/editor/PiercePages.h"
#include "process/editor/ProcPrmSheetModel.h"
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
    // Drawing text with QPainter needs a running GUI application object, so it is made before the
    // first picture.
    tarnex::test::EnsureGuiApplication();
    QImage image(360, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        // The inner scope ends the surface before the painter it draws on is ended, and the
        // painter is ended before the image is returned.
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
    // Only exact matches count. Both sides carry a full alpha byte, as RGB32 pixels and qRgb do,
    // so the values can be compared directly.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// Whether a colour is drawn within a pixel of a point (a sloped line's rounding).
bool Near(const QImage& image, int x, int y, QRgb colour)
{
    // The point must lie at least one pixel inside the picture, because the neighbours are read
    // without a bounds check.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixel(x + dx, y + dy) == colour)
                return true;
    return false;
}

} // namespace

TEST(RapidPierceChart, BeamAndAirBlastOverTheTime)
{
    // The times add up to 1 s over 323 pixels. The beam is on for the first 0.4 s, about 129
    // pixels, and the air blast changes over at the same moment, so samples at 0.2, 0.25, 0.7 and
    // 0.75 s stay well clear of the edges.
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
    // Integer division gives 129 - 15 = 114 for the beam's base and 129 - 78 = 51 for the air
    // blast's. The order of the factors matters: 125 * 5 / 8 is 78, while 125 / 8 * 5 would be 75.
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
    // Half the picture's 54000 pixels in the background colour shows that the frame was still
    // painted.
    EXPECT_GT(Count(image, qRgb(236, 206, 206)), 360 * 150 / 2);
}

// Two steps up to 50 % and 100 % over 1 s each, then 1 s of cooling at zero.
TEST(StepRampGraph, PowerOfEachStepOverTheTime)
{
    // Steps[0] is the starting point, so two steps fill three entries. The total of 3 s over 319
    // pixels makes a second about 106 pixels wide, and 50 % is 63 pixels high, which puts the
    // first check at x = 136, y = 68.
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
    // Five sixths of the width is 2.5 s, the middle of the cooling second.
    EXPECT_EQ(image.pixel(x0 + 5 * w / 6, y0), qRgb(255, 0, 0)) << "cooling on the axis";
}

// A step table whose times are all zero: no scale, the axes alone.
TEST(StepRampGraph, NoTimeShowsTheAxesAlone)
{
    CRampRv20Page page;
    page.StepCount = 1;
    // The power is not zero here, so an empty trace can come only from the missing time.
    page.Steps[1] = {0.0f, 80};
    const QImage image = StepGraph(page);
    EXPECT_EQ(Count(image, qRgb(255, 0, 0)), 0);
    EXPECT_GT(Count(image, qRgb(128, 128, 128)), 300);
}

// The call takes the laser code, frequency, duty, minimum power and feed. For code 1 at feed 0, a
// minimum power of 50 % halves 1000 Hz to 500 and duty 50 to 25; the period is then 2 ms, on for
// 0.5 and off for 1.5. Code 2 keeps 1000 Hz, so its 1 ms splits into 0.25 and 0.75.
TEST(DpcPulseData, ZeroFeedScalesByTheMinimumPowerOnTheLasersThatPulseSo)
{
    struct Case {
        int code;
        int feed;
        int frequency, duty;
        double on, off;
    } const cases[] = {
        {1, 1, 1000, 50, 0.5, 0.5},                                 // at the DPC feed nothing is scaled
        {1, 0, 500, 25, 0.5, 1.5},                                  // codes 1, 8, 9, 11, 13, 14: frequency and duty
        {13, 0, 500, 25, 0.5, 1.5},   {2, 0, 1000, 25, 0.25, 0.75}, // codes 2, 3, 5: the duty alone
        {5, 0, 1000, 25, 0.25, 0.75}, {4, 0, 1000, 50, 0.5, 0.5},   // others: no scaling
    };
    for (const Case& c : cases) {
        const CPulseData p = DpcPulseData(c.code, 1000, 50, 50, c.feed);
        EXPECT_EQ(p.Frequency, c.frequency) << c.code << " feed " << c.feed;
        EXPECT_EQ(p.Duty, c.duty) << c.code << " feed " << c.feed;
        EXPECT_NEAR(p.OnTime, c.on, 1e-9) << c.code;
        EXPECT_NEAR(p.OffTime, c.off, 1e-9) << c.code;
    }
    // No frequency: no period to time.
    const CPulseData none = DpcPulseData(1, 0, 50, 50, 1);
    EXPECT_EQ(none.OnTime, 0);
    EXPECT_EQ(none.OffTime, 0);
    // A duty over 100 cannot give a negative off time.
    EXPECT_EQ(DpcPulseData(4, 1000, 150, 50, 1).OffTime, 0);
}

// Duty from 20 to 80 % and frequency from 500 to 1500 Hz over a ramp of 1 s, held 1 s.
TEST(TwoPointRampGraph, DutyAndFrequencyOverTheRampAndHold)
{
    CRampRv10Page page;
    page.StartDuty = 20;
    page.EndDuty = 80;
    page.StartFrequency = 500;
    page.EndFrequency = 1500;
    page.RampTime = 1;
    page.HoldTime = 1;
    const QImage image = Picture(page, DrawTwoPointRampGraph);
    // x0 = 25, y0 = 119, W = 315, H = 112: duty scale 0.48 px per %, frequency 0.028 px per Hz.
    const int x0 = 25, y0 = 119, w = 315, h = 112;
    EXPECT_EQ(image.pixel(3, 3), qRgb(236, 206, 206));
    // Ramp and hold last 1 s each, so the ramp ends in the middle, 157 pixels in. The checks sit
    // 40 pixels further on, where both traces are level.
    const int e = w / 2;
    EXPECT_EQ(image.pixel(x0 + e + 40, y0 - int(80 * 0.48)), qRgb(0, 0, 255)) << "duty held at its end value";
    // The frequency has the upper half of the graph to itself, its zero line being 56 pixels above
    // the axis: 119 - 56 - 42 = 21. The duty uses the lower half: 119 - 38 = 81.
    EXPECT_EQ(image.pixel(x0 + e + 40, y0 - h / 2 - int(1500 * 0.028)), qRgb(0, 128, 0)) << "frequency held";
    EXPECT_GT(Count(image, qRgb(0, 0, 255)), w - 20);
    CRampRv10Page none;
    none.EndDuty = 50;
    const QImage empty = Picture(none, DrawTwoPointRampGraph);
    EXPECT_EQ(Count(empty, qRgb(0, 0, 255)), 0) << "no time, no trace";
    EXPECT_GT(Count(empty, qRgb(128, 128, 128)), 300);
}

// The focus page's graph and the DPC graph are drawn from a library's pages.
class PageGraphs : public tarnex::process::test::LibraryTest {
protected:
    // The defaults go into the record before the sheet is built and its pages are loaded, so the
    // pages start from the values of that laser code. The returned reference is good until the
    // next call, which replaces the sheet.
    CProcPrmSheetModel& Open(int code)
    {
        doc = std::make_unique<CProcPrmDocument>(config, ui);
        doc->Record().SetDefaults(code);
        sheet = std::make_unique<CProcPrmSheetModel>(*doc, false);
        sheet->LoadPages();
        sheet->RebuildPages();
        return *sheet;
    }
    template <class Painter> QImage Draw(Painter draw)
    {
        tarnex::test::EnsureGuiApplication();
        QImage image(360, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        {
            tarnex::draw::CDrawSurface surface(painter);
            surface.SetMapping(1.0, 0, 0, false);
            draw(surface, QRect(0, 0, 360, 150));
        }
        painter.end();
        return image;
    }
    std::unique_ptr<CProcPrmDocument> doc;
    // Declared after the document it was built on, so it is destroyed first.
    std::unique_ptr<CProcPrmSheetModel> sheet;
};

TEST_F(PageGraphs, FocusGraphJoinsTheNearAndFarValuesOfItsView)
{
    CProcPrmSheetModel& s = Open(14);
    ASSERT_TRUE(CFocusPage::HasGraph(s));
    // This call also sets the chosen view back to 0, so a test that wants another view has to set
    // GraphView afterwards, as done further down.
    auto views = s.Focus.GraphViews(s);
    ASSERT_GE(views.size(), 2u);
    EXPECT_EQ(views[0].second, 0);
    EXPECT_EQ(views[1].second, 1);
    s.Focus.PierceNear = -0.375f;
    s.Focus.PierceFar = 0.375f;
    const QImage image = Draw(
        [&](tarnex::draw::CDrawSurface& surface, const QRect& frame) { DrawFocusGraph(surface, frame, s.Focus, s); });
    // x0 = 42, y0 = 131, W = 309, H = 121: -0.375 a quarter up, 0.375 three quarters up.
    const int x0 = 42, y0 = 131, w = 309, h = 121;
    // The line climbs about 60 pixels over 309, roughly one pixel up for five across, so its exact
    // row at the middle depends on rounding and a neighbouring pixel is accepted.
    EXPECT_TRUE(Near(image, x0 + w / 2, y0 - h / 2, qRgb(128, 0, 128))) << "the line's middle at zero";
    // A line joining both ends colours at least one pixel in each column it crosses, which is why
    // the count is compared with the width.
    EXPECT_GT(Count(image, qRgb(128, 0, 128)), w - 10);
    EXPECT_GT(Count(image, qRgb(0, 96, 0)), 5) << "the zero tick, far from both ends";
    EXPECT_GT(Count(image, qRgb(220, 164, 164)), 100) << "the far level's dotted line";

    // The pressure view: one line between the dynamic assist gas pressures.
    s.Focus.GraphView = 2;
    s.Focus.Pressure1Near = 100;
    s.Focus.Pressure1Far = 100;
    const QImage pressure = Draw(
        [&](tarnex::draw::CDrawSurface& surface, const QRect& frame) { DrawFocusGraph(surface, frame, s.Focus, s); });
    EXPECT_GT(Count(pressure, qRgb(128, 0, 128)), w - 10);
    EXPECT_EQ(Count(pressure, qRgb(220, 164, 164)), 0) << "equal ends: no far-level line";
    EXPECT_EQ(Count(pressure, qRgb(0, 96, 0)), 0) << "no zero tick for pressures";
}

TEST_F(PageGraphs, FocusGraphViewsFollowTheSheet)
{
    CProcPrmSheetModel& s = Open(14);
    // Dynamic assist gas adds the third view; its index 2 is the one used for the pressure graph.
    s.Cut.DynamicAssistGas = true;
    auto views = s.Focus.GraphViews(s);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[2].first, CString(u"Assist gas pressure"));
    EXPECT_EQ(s.Focus.GraphView, 0);
    s.Focus.GraphView = 2;
    s.Focus.GraphViews(s);
    EXPECT_EQ(s.Focus.GraphView, 0) << "each activation starts on the first view";
}

TEST_F(PageGraphs, DpcGraphShowsThePowerBurstOrTheSpeedFactor)
{
    CProcPrmSheetModel& s = Open(14);
    s.DynPower.MinPower = 40;
    s.Cut.BurstTime = 0;
    const auto dpc = [&] {
        return Draw([&](tarnex::draw::CDrawSurface& surface, const QRect& frame) { DrawDpcGraph(surface, frame, s); });
    };
    const QImage plain = dpc();
    EXPECT_GT(Count(plain, qRgb(128, 0, 0)), 250) << "power over the feed";
    EXPECT_EQ(Count(plain, qRgb(220, 164, 164)), 0) << "no burst, no burst area";
    s.Cut.BurstTime = 0.25f;
    const QImage burst = dpc();
    // The area is about 34 pixels wide and 100 high; half of those pixels is enough, leaving room
    // for whatever is drawn over it.
    EXPECT_GT(Count(burst, qRgb(220, 164, 164)), 34 * 100 / 2) << "the burst area up to x0 + 35";
    EXPECT_GT(Count(burst, qRgb(128, 0, 0)), 250);
    // This part runs only if the frequency rows are off at first and the head setting turns them
    // on. The burst time is still 0.25, so the missing burst area comes from the change of curve.
    // The sheet is not reopened, so the graph has to pick up the changed configuration as it
    // draws.
    if (!CDynPowerPage::HasFrequencyRows(config)) {
        config.VeviduvoHead = 1;
        if (CDynPowerPage::HasFrequencyRows(config)) {
            const QImage curve = dpc();
            EXPECT_EQ(Count(curve, qRgb(220, 164, 164)), 0) << "the speed-factor curve has no burst";
            EXPECT_GT(Count(curve, qRgb(128, 0, 0)), 200);
        }
    }
}

TEST(PulseGraph, OnePeriodOnForTheDutyShare)
{
    CPulseData pulse;
    // Half of the 184 pixels is 92, so the pulse is on from x = 8 to 100 and off after that; 50
    // and 150 fall inside the two halves.
    pulse.Duty = 50;
    tarnex::test::EnsureGuiApplication();
    QImage image(200, 60, QImage::Format_RGB32);
    QPainter painter(&image);
    {
        tarnex::draw::CDrawSurface surface(painter);
        surface.SetMapping(1.0, 0, 0, false);
        DrawPulseGraph(surface, QRect(0, 0, 200, 60), pulse);
    }
    painter.end();
    // left 3, bottom 53, W 194, H 47: on from 8 to 8 + 92 at the top.
    EXPECT_EQ(image.pixel(50, 53 - 47), qRgb(128, 0, 0)) << "on";
    EXPECT_EQ(image.pixel(150, 53), qRgb(128, 0, 0)) << "off";
    EXPECT_GT(Count(image, qRgb(128, 128, 128)), 20) << "the T labels";
}
