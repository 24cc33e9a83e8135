#include "config/LaserReg.h"
#include "partedit/leads/LeadIn.h"
#include "platform/draw/DrawSurface.h"
#include "platform/Transform2D.h"
#include "tests/partedit/leads/LeadSegments.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

using tarnex::draw::CDrawSurface;

namespace {

using tarnex::test::Segment;

// 200 logical units an inch: a 0.05 in segment is 10 units. The lead's origin is the centre of a
// 200 by 200 image.
constexpr double kScale = 200;
constexpr int kSize = 200;

std::unique_ptr<CLeadIn> Lead(std::vector<CLeadInSegment> segments, int leadIn, float distance)
{
    auto lead = std::make_unique<CLeadIn>();
    lead->segments = std::move(segments);
    lead->leadInFlag = leadIn;
    lead->leadOutStartDistance = distance;
    lead->BuildPath();
    return lead;
}

QRgb ToQRgb(uint32_t bgr) { return qRgb(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF)); }

struct Sketch {
    CLaserReg settings;
    QImage image{kSize, kSize, QImage::Format_RGB32};
    QRgb element = ToQRgb(settings.GetColor(u"Custom Lead-ins", u"", 1));
    QRgb current = ToQRgb(settings.GetColor(u"Custom Lead-ins", u"Custom Lead-in Current", 0));
    QRgb pierce = ToQRgb(settings.GetColor(u"Custom Lead-ins", u"Custom Lead-in Pierce", 0));
    QRgb part = ToQRgb(settings.GetColor(u"Custom Lead-ins", u"Custom Lead-in Part", 0));
    QRgb grey = qRgb(128, 128, 128);
    QRgb white = qRgb(255, 255, 255);

    Sketch(const CLeadIn& lead, int currentSegment, int mirror = 0)
    {
        image.fill(Qt::white);
        QPainter painter(&image);
        CDrawSurface dc(painter);
        dc.SetupBottomLeft(kSize, kSize / 2, kSize / 2);
        CTransform2D t;
        t.Set(kScale, 0, 0, 0, mirror);
        lead.Draw(dc, currentSegment, t, settings);
    }

    QRgb At(int x, int y) const { return image.pixel(kSize / 2 + x, kSize / 2 - 1 - y) | 0xFF000000; }
    // The colour within a pixel of the logical point (aliased lines may fall either side of it).
    bool Near(int x, int y, QRgb colour) const
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (At(x + dx, y + dy) == colour)
                    return true;
        return false;
    }
    int Count(int x0, int y0, int x1, int y1, QRgb colour) const
    {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                n += At(x, y) == colour;
        return n;
    }
    std::string Name(QRgb c) const
    {
        return c == element   ? "element"
               : c == current ? "current"
               : c == pierce  ? "pierce"
               : c == part    ? "part"
               : c == grey    ? "grey"
               : c == white   ? "white"
                              : "other";
    }
};

struct Probe {
    int x, y;
    const char* colour; // the Sketch colour's name, checked within a pixel, or "white" exactly
};

void ExpectProbes(const Sketch& s, const std::vector<Probe>& probes)
{
    for (const Probe& p : probes) {
        if (std::string(p.colour) == "white") {
            EXPECT_EQ(s.Name(s.At(p.x, p.y)), "white") << p.x << "," << p.y;
            continue;
        }
        const QRgb want = p.colour == std::string("element")   ? s.element
                          : p.colour == std::string("current") ? s.current
                          : p.colour == std::string("pierce")  ? s.pierce
                                                               : s.part;
        EXPECT_TRUE(s.Near(p.x, p.y, want))
            << p.colour << " at " << p.x << "," << p.y << " is " << s.Name(s.At(p.x, p.y));
    }
}

} // namespace

TEST(LeadDrawing, TheSketchColoursAreApart)
{
    const Sketch s(CLeadIn(), -1);
    const std::vector<QRgb> colours{s.element, s.current, s.pierce, s.part, s.grey, s.white};
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j)
            EXPECT_NE(colours[i], colours[j]) << i << " " << j;
}

// The material is a hatch below the contour, the contour a broken line across it; above the
// contour only the lead is drawn.
TEST(LeadDrawing, MaterialBelowAndNothingAboveTheContour)
{
    const Sketch s(CLeadIn(), -1);
    const int hatch = s.Count(-90, -90, -60, -10, s.grey);
    EXPECT_GT(hatch, 0);
    EXPECT_GT(s.Count(-90, -90, -60, -10, s.white), 0) << "a hatch, not a fill";
    EXPECT_EQ(s.Count(-90, 10, -20, 90, s.white), 71 * 81) << "nothing above the contour on the left";
    EXPECT_EQ(s.Count(10, 15, 90, 90, s.white), 81 * 76) << "nothing above the arrow";
    // The contour on the left of the origin, where no thick line covers it: broken.
    EXPECT_GT(s.Count(-90, 0, -20, 0, s.part), 0);
    EXPECT_LT(s.Count(-90, 0, -20, 0, s.part), 71);
    EXPECT_EQ(s.Count(-90, 0, -20, 0, s.pierce) + s.Count(-90, 0, -20, 0, s.element), 0);
}

TEST(LeadDrawing, LeadInsAndOutsShowTheirSegmentsAndMarks)
{
    struct Case {
        const char* name;
        std::vector<CLeadInSegment> segments;
        int leadIn;
        float distance;
        int currentSegment;
        int mirror;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // One line of 0.05 in at 90 degrees: from (0, 10) down to the origin; the pierce mark at
        // its start; the arrow along +X.
        {"default lead-in",
         {CLeadInSegment()},
         1,
         0,
         -1,
         0,
         {{0, 5, "element"},
          {3, 12, "pierce"},
          {-3, 8, "pierce"},
          {0, 19, "white"},
          {25, 1, "part"},
          {46, 4, "part"},
          {46, -4, "part"},
          {55, 3, "white"},
          {40, 0, "part"}}},
        {"the current segment", {CLeadInSegment()}, 1, 0, 0, 0, {{0, 5, "current"}}},
        // Two straight lines from (-20, 0); only the second is current.
        {"two segments, the second current",
         {Segment(1, 90, 0, 0.05f), Segment(1, 90, 0, 0.05f)},
         1,
         0,
         1,
         0,
         {{-13, 0, "element"}, {-5, 0, "current"}, {-20, 0, "pierce"}}},
        // A quarter arc, centre (0, 10), from (-10, 10) to the origin: on the arc, not the chord.
        {"counter-clockwise arc",
         {Segment(3, 90, 0, 0.05f)},
         1,
         0,
         -1,
         0,
         {{-7, 3, "element"}, {-5, 5, "white"}, {0, 10, "white"}, {-10, 10, "pierce"}, {7, 3, "white"}}},
        // Mirrored, the arc runs on the other side of the centre.
        {"mirrored arc",
         {Segment(3, 90, 0, 0.05f)},
         1,
         0,
         -1,
         1,
         {{7, 3, "element"}, {5, 5, "white"}, {-7, 3, "white"}, {10, 10, "pierce"}}},
        // A lead-out leaving 0.1 in before the end: the line up at x -20, the cut part of the contour
        // thick up to it, the gap to the origin, the ring at the origin, no arrow and no pierce.
        {"lead-out",
         {CLeadInSegment()},
         0,
         0.1f,
         -1,
         0,
         {{-20, 6, "element"},
          {-50, 1, "part"},
          {-10, 2, "white"},
          {30, 1, "part"},
          {-2, -1, "part"},
          {1, -4, "part"},
          {46, 4, "white"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sketch s(*Lead(c.segments, c.leadIn, c.distance), c.currentSegment, c.mirror);
        ExpectProbes(s, c.probes);
        if (!c.leadIn) {
            EXPECT_EQ(s.Count(-100, -100, 99, 99, s.pierce), 0);
            // Between where the lead-out leaves and the origin only the broken contour runs.
            EXPECT_EQ(s.Count(-17, -2, -4, -1, s.part) + s.Count(-17, 1, -4, 2, s.part), 0);
        }
    }
}

TEST(LeadDrawing, TheCallersPenBrushAndTransformStay)
{
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    CDrawSurface dc(painter);
    CTransform2D before;
    before.Set(3, 1, 2, 0, 0);
    dc.SetTransform(before);
    dc.SelectPen({tarnex::draw::PenStyle::Dot, 2, 0x123456});
    dc.SelectBrush({tarnex::draw::BrushStyle::Cross, 0x654321});
    CTransform2D t;
    t.Set(kScale, 0, 0, 0, 0);
    CLaserReg settings;
    CLeadIn().Draw(dc, 0, t, settings);
    EXPECT_EQ(dc.Pen().Colour, 0x123456u);
    EXPECT_EQ(dc.Pen().Width, 2);
    EXPECT_EQ(dc.Brush().Style, tarnex::draw::BrushStyle::Cross);
    EXPECT_EQ(dc.Transform().Scale(), 3);
    EXPECT_EQ(dc.Transform().OffsetX(), 1);
}
