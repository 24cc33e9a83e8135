#include "platform/draw/DrawSurface.h"

#include "platform/draw/ArcDraw.h"
#include "tests/support/GuiApplication.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

using namespace tarnex::draw;

namespace {

constexpr uint32_t kRedPixel = Rgb(255, 0, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 255);

QImage White(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Is(const QImage& image, int x, int y, QRgb rgb) { return (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF); }

CTransform2D Scaled(double s)
{
    CTransform2D t;
    t.Set(s, 0, 0, 0, 0);
    return t;
}

// Draws with a surface whose logical origin is the image's bottom-left pixel.
template <class F> QImage Render(int w, int h, F&& draw)
{
    QImage image = White(w, h);
    {
        QPainter painter(&image);
        CDrawSurface dc(painter);
        dc.SetupBottomLeft(h, 0, 0);
        draw(dc);
    }
    return image;
}

// How many pixels of a size x size picture drawn into a raster target differ from the same
// drawing through the painter alone.
template <class F> int PixelsTheRasterLightsOtherwise(int size, F&& draw)
{
    QImage painted = White(size, size), rastered = White(size, size);
    {
        QPainter painter(&painted);
        CDrawSurface dc(painter);
        draw(dc);
    }
    {
        const CRasterTarget target = CRasterTarget::Of(rastered);
        QPainter painter(&rastered);
        CDrawSurface dc(painter);
        dc.SetRasterTarget(target);
        draw(dc);
    }
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            differing += rastered.pixel(x, y) != painted.pixel(x, y);
    return differing;
}

// Each figure as one path, filled with the brush and outlined with the pen, captured as the
// surface keeps it; the capture is off after.
CCapturedPath CapturedFigures(CDrawSurface& dc, const std::vector<std::vector<QPoint>>& figures)
{
    std::vector<CCapturedPath> paths;
    dc.SetPathCapture(&paths);
    dc.BeginPath();
    for (const std::vector<QPoint>& figure : figures) {
        dc.MoveTo(figure[0]);
        for (size_t k = 1; k < figure.size(); ++k)
            dc.LineTo(figure[k]);
    }
    dc.EndPath();
    dc.StrokeAndFillPath();
    dc.SetPathCapture(nullptr);
    return paths.at(0);
}

} // namespace

TEST(CDrawSurface, ModelInchesLandWithYUpThroughTheTransform)
{
    // A 2 by 1 inch rectangle at 10 pixels an inch, lifted 1 inch off the bottom.
    const QImage image = Render(40, 40, [](CDrawSurface& dc) {
        CTransform2D t;
        t.Set(10, 0, 1, 0, 0);
        dc.SetTransform(t);
        dc.SelectPen({PenStyle::Null, 1, 0});
        dc.SelectBrush({BrushStyle::Solid, kRedPixel});
        const QPoint box[] = {dc.ToLogical(0, 0), dc.ToLogical(2, 0), dc.ToLogical(2, 1), dc.ToLogical(0, 1)};
        dc.Polygon(box, 4);
    });
    EXPECT_TRUE(Is(image, 5, 39 - 15, qRgb(255, 0, 0)));      // inside, counted from the bottom
    EXPECT_TRUE(Is(image, 5, 39 - 5, qRgb(255, 255, 255)));   // below: the lift
    EXPECT_TRUE(Is(image, 25, 39 - 15, qRgb(255, 255, 255))); // right of the box
    EXPECT_TRUE(Is(image, 5, 5, qRgb(255, 255, 255)));        // the top stays clear
}

TEST(CDrawSurface, ModelPointsRoundHalvesAwayFromZero)
{
    CTransform2D t;
    t.Set(1, 0, 0, 0, 0);
    QImage image = White(1, 1);
    QPainter painter(&image);
    CDrawSurface dc(painter);
    dc.SetTransform(t);
    EXPECT_EQ(dc.ToLogical(2.5, -2.5), QPoint(3, -3));
    EXPECT_EQ(dc.ToLogical(2.49, -2.49), QPoint(2, -2));
}

TEST(CDrawSurface, PathsFillByTheAlternateRule)
{
    // Two nested squares in one path: the inner one is a hole. The polygon call fills the same
    // way: a square traced twice over itself keeps its middle empty where it overlaps an odd count.
    const QImage image = Render(40, 40, [](CDrawSurface& dc) {
        dc.SetTransform(Scaled(1));
        dc.SelectPen({PenStyle::Solid, 1, 0});
        dc.SelectBrush({BrushStyle::Solid, kBlue});
        dc.BeginPath();
        for (const int r : {18, 8}) {
            dc.MoveToModel(20 - r, 20 - r);
            dc.LineToModel(20 + r, 20 - r);
            dc.LineToModel(20 + r, 20 + r);
            dc.LineToModel(20 - r, 20 + r);
            dc.LineToModel(20 - r, 20 - r);
        }
        dc.EndPath();
        dc.StrokeAndFillPath();
    });
    EXPECT_TRUE(Is(image, 20, 20, qRgb(255, 255, 255)));
    EXPECT_TRUE(Is(image, 6, 20, qRgb(0, 0, 255)));
    EXPECT_TRUE(Is(image, 2, 20, qRgb(0, 0, 0))); // the outline's stroke
    EXPECT_TRUE(Is(image, 0, 0, qRgb(255, 255, 255)));

    const QImage star = Render(40, 40, [](CDrawSurface& dc) {
        dc.SelectPen({PenStyle::Null, 1, 0});
        dc.SelectBrush({BrushStyle::Solid, kBlue});
        // A five-pointed star drawn in one stroke: its pentagon in the middle is covered twice.
        const QPoint pts[] = {{20, 38}, {31, 4}, {2, 25}, {38, 25}, {9, 4}};
        dc.Polygon(pts, 5);
    });
    EXPECT_TRUE(Is(star, 20, 20, qRgb(255, 255, 255)));
    EXPECT_TRUE(Is(star, 20, 39 - 34, qRgb(0, 0, 255)));
}

TEST(CDrawSurface, PenAndBrushStyles)
{
    const QImage image = Render(60, 30, [](CDrawSurface& dc) {
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        dc.MoveTo({0, 2});
        dc.LineTo({59, 2});
        dc.SelectPen({PenStyle::Dot, 1, kRedPixel});
        dc.MoveTo({0, 5});
        dc.LineTo({59, 5});
        dc.SelectPen({PenStyle::Null, 1, 0});
        dc.SelectBrush({BrushStyle::Cross, kBlue});
        dc.Rectangle({0, 10}, {59, 29});
    });
    int solid = 0, dotted = 0, hatched = 0, hatchArea = 0;
    for (int x = 0; x < 59; ++x) {
        solid += Is(image, x, 29 - 2, qRgb(255, 0, 0));
        dotted += Is(image, x, 29 - 5, qRgb(255, 0, 0));
    }
    for (int y = 2; y < 18; ++y)
        for (int x = 2; x < 58; ++x, ++hatchArea)
            hatched += Is(image, x, y, qRgb(0, 0, 255));
    EXPECT_EQ(solid, 59);
    EXPECT_GT(dotted, 10);
    EXPECT_LT(dotted, 50);
    EXPECT_GT(hatched, hatchArea / 20);
    EXPECT_LT(hatched, hatchArea / 2);
}

TEST(CDrawSurface, AntialiasingBlendsEdgesOnlyWhenOn)
{
    auto greys = [](bool aa) {
        const QImage image = Render(40, 40, [aa](CDrawSurface& dc) {
            dc.SetAntialiasing(aa);
            dc.SelectPen({PenStyle::Solid, 1, 0});
            dc.MoveTo({0, 3});
            dc.LineTo({39, 30});
        });
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const int g = qGray(image.pixel(x, y));
                n += g > 10 && g < 245;
            }
        return n;
    };
    EXPECT_EQ(greys(false), 0);
    EXPECT_GT(greys(true), 20);
}

TEST(CDrawSurface, TextStandsUprightBelowItsAnchorWithYUp)
{
    tarnex::test::EnsureGuiApplication();
    const QImage image = Render(120, 60, [](CDrawSurface& dc) {
        QFont font;
        font.setPixelSize(20);
        dc.SetFont(font);
        dc.TextOut({10, 50}, QStringLiteral("TX"));
    });
    int above = 0, below = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                (y < 9 ? above : below)++;
    EXPECT_EQ(above, 0);
    EXPECT_GT(below, 20);
}

TEST(CDrawSurface, DrawsAnArcIntoAPdfPage)
{
    tarnex::test::EnsureGuiApplication();
    tarnex::test::TempFolder folder;
    const QString path = QString::fromStdString((folder / "arc.pdf").string());
    {
        QPdfWriter writer(path);
        QPainter painter(&writer);
        CDrawSurface dc(painter);
        dc.SetupBottomLeft(writer.height(), 0, 0);
        CTransform2D t;
        t.Set(writer.resolution(), 2, 2, 0, 0);
        CArcDraw::DrawArc(dc, 3, 2, 2, 2, 3, 2, t, 1, 0.0001);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
}

// Single lines are drawn together, each in the pen and painter state it was given in, below what
// the surface draws after them, also when the painter was changed behind the surface's back.
TEST(CDrawSurface, GatheredLinesKeepTheirPenPlaceAndOrder)
{
    const QImage image = Render(40, 40, [](CDrawSurface& dc) {
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        dc.MoveTo({0, 5});
        dc.LineTo({39, 5});
        dc.MoveTo({20, 30});
        dc.LineTo({20, 30}); // a point
        dc.SelectPen({PenStyle::Solid, 1, kBlue});
        dc.MoveTo({0, 10});
        dc.LineTo({39, 10});
        // A filled square over the blue line hides it where they cross.
        dc.SelectPen({PenStyle::Null, 1, 0});
        dc.SelectBrush({BrushStyle::Solid, kRedPixel});
        const QPoint square[] = {{30, 8}, {36, 8}, {36, 12}, {30, 12}};
        dc.FillPolygon(square, 4);
        dc.SelectPen({PenStyle::Solid, 1, kBlue});
        dc.MoveTo({5, 20});
        dc.LineTo({5, 25});
    });
    EXPECT_TRUE(Is(image, 10, 39 - 5, qRgb(255, 0, 0)));
    EXPECT_TRUE(Is(image, 20, 39 - 30, qRgb(255, 0, 0)));
    EXPECT_TRUE(Is(image, 10, 39 - 10, qRgb(0, 0, 255)));
    EXPECT_TRUE(Is(image, 33, 39 - 10, qRgb(255, 0, 0))) << "the square lies over the line before it";
    EXPECT_TRUE(Is(image, 5, 39 - 22, qRgb(0, 0, 255))) << "lines left at the end are drawn";

    // The painter's own pen and transform changed after the lines: they stay as given.
    QImage changed = White(40, 40);
    {
        QPainter painter(&changed);
        CDrawSurface dc(painter);
        dc.SetupBottomLeft(40, 0, 0);
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        dc.MoveTo({0, 5});
        dc.LineTo({39, 5});
        painter.resetTransform();
        painter.setPen(Qt::green);
    }
    EXPECT_TRUE(Is(changed, 10, 39 - 5, qRgb(255, 0, 0)));
    EXPECT_TRUE(Is(changed, 10, 5, qRgb(255, 255, 255)));
}

// Lines captured as a drawing makes them and drawn again as runs, shifted, give the picture of the
// same lines drawn one by one at the shifted place: joined where one ends at the next one's start,
// a line of no length a point, the pen's own.
TEST(CDrawSurface, CapturedLinesDrawnAsRunsMatchTheLinesDrawnOneByOne)
{
    const QPoint path[][2] = {{{2, 2}, {30, 2}},    {{30, 2}, {30, 20}}, {{30, 20}, {5, 28}}, {{12, 12}, {12, 12}},
                              {{12, 12}, {20, 14}}, {{40, 4}, {44, 30}}, {{44, 30}, {40, 4}}};
    const QPoint shift(7, 5);
    std::vector<CCapturedLine> captured;
    Render(64, 48, [&](CDrawSurface& dc) {
        dc.SetCapture(&captured);
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        for (const auto& line : path) {
            dc.MoveTo(line[0]);
            dc.LineTo(line[1]);
        }
        // A null pen draws nothing, so nothing is kept.
        dc.SelectPen({PenStyle::Null, 1, kRedPixel});
        dc.LineTo(QPoint(60, 40));
    });
    ASSERT_EQ(captured.size(), std::size(path));
    CPolylineRuns runs;
    for (const CCapturedLine& c : captured) {
        EXPECT_EQ(c.Pen, (CPen{PenStyle::Solid, 1, kRedPixel}));
        runs.AddLine(c.A, c.B);
    }
    // Three joined, a point, one alone, then two joined.
    EXPECT_EQ(runs.Counts, (std::vector<int>{4, 1, 2, 3}));
    CPolylineRuns shifted;
    shifted.Append(runs, shift);

    const QImage oneByOne = Render(64, 48, [&](CDrawSurface& dc) {
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        for (const auto& line : path) {
            dc.MoveTo(line[0] + shift);
            dc.LineTo(line[1] + shift);
        }
    });
    const QImage asRuns = Render(64, 48, [&](CDrawSurface& dc) {
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        dc.Polylines(shifted);
    });
    EXPECT_TRUE(Is(asRuns, 12 + shift.x(), 47 - 12 - shift.y(), qRgb(255, 0, 0)));
    // Every pixel of the single lines, and besides them only the corners where a run turns, which
    // single lines leave open.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const QPoint logical(x, 47 - y);
            if (oneByOne.pixel(x, y) == asRuns.pixel(x, y))
                continue;
            EXPECT_TRUE(Is(oneByOne, x, y, qRgb(255, 255, 255))) << "a pixel of the lines is missing at " << x;
            EXPECT_NE(std::find(shifted.Points.begin(), shifted.Points.end(), logical), shifted.Points.end())
                << "a pixel away from the runs' corners at " << logical.x() << ", " << logical.y();
        }
}

// Centred texts stand on their point, their middle over it, one by one or many in one call.
TEST(CDrawSurface, CentredTextsStandOnTheirPointsAloneOrMany)
{
    tarnex::test::EnsureGuiApplication();
    auto withFont = [](CDrawSurface& dc) {
        QFont font;
        font.setPixelSize(20);
        dc.SetFont(font);
    };
    const QPoint first(40, 20), second(120, 40);
    const QImage many = Render(160, 60, [&](CDrawSurface& dc) {
        withFont(dc);
        dc.TextsOutCentred({{first, QStringLiteral("TX")}, {second, QStringLiteral("8")}});
    });
    const QImage alone = Render(160, 60, [&](CDrawSurface& dc) {
        withFont(dc);
        dc.TextOutCentred(first, QStringLiteral("TX"));
        dc.TextOutCentred(second, QStringLiteral("8"));
    });
    EXPECT_EQ(many, alone);
    // The ink of the first text (no descenders): down to its baseline, its middle over the point.
    int left = 160, right = -1, bottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            if (qGray(many.pixel(x, y)) < 128)
                left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
    ASSERT_GE(right, left);
    EXPECT_NEAR(bottom, 59 - first.y(), 1);
    EXPECT_LE(std::abs((left + right) / 2 - first.x()), 2);
}

TEST(CDrawSurface, ARasterTargetTakesTheLinesThePainterWouldDraw)
{
    // Between whole pixels the raster lights what the painter lights, in the pen's colour and
    // pattern, and fills a rectangle without a pen as the painter does.
    const auto draw = [](CDrawSurface& dc) {
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        dc.MoveTo({2, 3});
        dc.LineTo({30, 3});
        dc.LineTo({30, 25});
        dc.MoveTo({5, 5});
        dc.LineTo({20, 20});
        dc.MoveTo({33, 33});
        dc.LineTo({33, 33});
        const QPoint square[] = {{8, 10}, {16, 10}, {16, 17}, {8, 17}, {8, 10}};
        dc.Polyline(square, 5);
        const QPoint zigzag[] = {{20, 30}, {26, 36}, {32, 30}, {38, 37}};
        dc.Polyline(zigzag, 4);
        dc.SelectPen({PenStyle::Dot, 1, kBlue});
        const QPoint dotted[] = {{2, 30}, {25, 30}};
        dc.Polyline(dotted, 2);
        dc.SelectPen({PenStyle::Null, 1, 0});
        dc.SelectBrush({BrushStyle::Solid, kBlue});
        dc.Rectangle({34, 2}, {38, 9});
    };
    const QImage painted = Render(40, 40, draw);
    QImage rastered = White(40, 40);
    {
        const CRasterTarget target = CRasterTarget::Of(rastered);
        QPainter painter(&rastered);
        CDrawSurface dc(painter);
        dc.SetRasterTarget(target);
        dc.SetupBottomLeft(40, 0, 0);
        draw(dc);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(rastered.pixel(x, y), painted.pixel(x, y)) << x << ", " << y;
}

TEST(CDrawSurface, LinesDrawnApartLightWhatEachDrawnAloneLights)
{
    // In one batch a line that turns straight back from the one before lights a pixel more; drawn
    // apart, each line lights what a call of its own lights, into a raster target and through the
    // painter alike. Lines steep and shallow, both ways, and a point; solid and dashed; and the same
    // lines beside one from far outside the picture, whose ends the raster maps another way.
    const std::vector<QPoint> near = {{5, 5},   {30, 12}, {30, 12}, {5, 5},  {8, 30},  {8, 30},  {34, 20},
                                      {12, 37}, {12, 37}, {34, 20}, {20, 2}, {23, 33}, {23, 33}, {20, 2}};
    std::vector<QPoint> far = near;
    far.insert(far.end(), {{-90000, 7}, {25, 18}});
    for (const auto& round :
         {std::pair{near, PenStyle::Solid}, std::pair{near, PenStyle::Dash}, std::pair{far, PenStyle::Solid}})
        for (bool raster : {true, false}) {
            const std::vector<QPoint>& ends = round.first;
            const PenStyle style = round.second;
            const auto draw = [&](bool apart) {
                QImage image = White(40, 40);
                {
                    const CRasterTarget target = CRasterTarget::Of(image);
                    QPainter painter(&image);
                    CDrawSurface dc(painter);
                    if (raster)
                        dc.SetRasterTarget(target);
                    dc.SetupBottomLeft(40, 0, 0);
                    dc.SelectPen({style, 1, kRedPixel});
                    if (apart) {
                        dc.Lines(ends.data(), ends.size(), true);
                    } else {
                        for (size_t i = 0; i < ends.size(); i += 2)
                            dc.Lines(&ends[i], 2);
                    }
                }
                return image;
            };
            EXPECT_EQ(draw(true), draw(false))
                << (raster ? "raster" : "painter") << " " << ends.size() << " ends, style " << int(style);
        }
}

TEST(CDrawSurface, ARasterTargetDrawsEveryKindOfLineAsThePainterDoes)
{
    tarnex::test::EnsureGuiApplication();
    // Seeded shapes inside the picture, through a view's mapping of 0.96 pixels a unit and
    // through whole pixels: runs of lines, lines one by one and in one call, polylines, polygon
    // outlines, rectangles and paths, solid, dotted, dashed and dash-dotted; filled paths of
    // two figures that may cross (the alternate rule), and filled polygons without a pen. Each
    // number is drawn in a statement or a braced list of its own, so that every compiler draws
    // the same shapes from the seed (the order of a call's arguments is the compiler's).
    std::mt19937 random(17);
    std::uniform_int_distribution<int> at(20, 260), near(-25, 25), kind(0, 7), style(0, 3);
    const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dot, PenStyle::Dash, PenStyle::DashDot};
    for (double ppu : {1.0, 0.96}) {
        for (int round = 0; round < 40; ++round) {
            const auto draw = [&, seed = random()](CDrawSurface& dc) {
                std::mt19937 r(seed);
                dc.SetMapping(ppu, 3, 290, true);
                for (int shape = 0; shape < 12; ++shape) {
                    const PenStyle pen = styles[size_t(style(r))];
                    const int red = at(r), green = at(r);
                    dc.SelectPen({pen, 1, Rgb(red, green, 0)});
                    std::vector<QPoint> points{{at(r), at(r)}};
                    // Within the picture: the painter clips a line that leaves it, and moves its
                    // pixels as it does.
                    for (int k = 0; k < 5; ++k) {
                        const QPoint next = points.back() + QPoint{near(r), near(r) % 3 == 0 ? 0 : near(r)};
                        points.emplace_back(std::clamp(next.x(), 5, 280), std::clamp(next.y(), 5, 280));
                    }
                    switch (kind(r)) {
                    case 0:
                        dc.Polyline(points.data(), points.size());
                        break;
                    case 1:
                        dc.MoveTo(points[0]);
                        for (size_t k = 1; k < points.size(); ++k)
                            dc.LineTo(points[k]);
                        break;
                    case 2:
                        dc.Lines(points.data(), points.size());
                        break;
                    case 3:
                        dc.SelectBrush({BrushStyle::Null, 0});
                        dc.Polygon(points.data(), points.size());
                        break;
                    case 4:
                        // Outlined over a fill or none, either corner first.
                        dc.SelectBrush({style(r) % 2 ? BrushStyle::Solid : BrushStyle::Null, Rgb(0, at(r), 200)});
                        dc.Rectangle(points[0], points[1]);
                        break;
                    case 5:
                        dc.BeginPath();
                        dc.MoveTo(points[0]);
                        for (size_t k = 1; k < points.size(); ++k)
                            dc.LineTo(points[k]);
                        dc.LineTo(points[0]);
                        dc.EndPath();
                        dc.StrokePath();
                        break;
                    case 6:
                        // The second figure left open: a fill closes it.
                        dc.SelectPen({PenStyle::Null, 1, 0});
                        dc.SelectBrush({BrushStyle::Solid, Rgb(0, at(r), 90)});
                        dc.BeginPath();
                        dc.MoveTo(points[0]);
                        for (size_t k = 1; k < 4; ++k)
                            dc.LineTo(points[k]);
                        dc.LineTo(points[0]);
                        dc.MoveTo(points[4]);
                        dc.LineTo(points[1]);
                        dc.LineTo(points[5]);
                        dc.EndPath();
                        dc.StrokeAndFillPath();
                        break;
                    default:
                        dc.SelectPen({PenStyle::Null, 1, 0});
                        dc.SelectBrush({BrushStyle::Solid, Rgb(200, at(r), 0)});
                        dc.FillPolygon(points.data(), points.size());
                        break;
                    }
                }
            };
            ASSERT_EQ(PixelsTheRasterLightsOtherwise(300, draw), 0)
                << "round " << round << " at " << ppu << " pixels a unit";
        }
    }
}

TEST(CDrawSurface, ARasterTargetDrawingMuchLightsWhatThePainterLights)
{
    tarnex::test::EnsureGuiApplication();
    // Hundreds of outlines and fills in one picture, as a view draws its work: the raster maps
    // the many points by the axes' values worked out once, and lights what the painter lights.
    for (double ppu : {0.96, 1.44}) {
        const auto draw = [ppu](CDrawSurface& dc) {
            std::mt19937 r(5);
            // Within the picture, where the painter does not clip.
            const int most = int(280 / ppu);
            std::uniform_int_distribution<int> at(5, most), near(-30, 30), kind(0, 2), colour(0, 255);
            dc.SetMapping(ppu, 5, 295, true);
            for (int shape = 0; shape < 300; ++shape) {
                std::vector<QPoint> points{{at(r), at(r)}};
                for (int k = 0; k < 5; ++k) {
                    const QPoint next = points.back() + QPoint{near(r), near(r)};
                    points.emplace_back(std::clamp(next.x(), 5, most), std::clamp(next.y(), 5, most));
                }
                const int c = colour(r);
                switch (kind(r)) {
                case 0:
                    dc.SelectPen({PenStyle::Solid, 1, Rgb(c, 0, 90)});
                    dc.Polyline(points.data(), points.size());
                    break;
                case 1:
                    dc.SelectPen({PenStyle::Dash, 1, Rgb(0, c, 0)});
                    dc.SelectBrush({BrushStyle::Null, 0});
                    dc.Polygon(points.data(), points.size());
                    break;
                default:
                    dc.SelectPen({PenStyle::Null, 1, 0});
                    dc.SelectBrush({BrushStyle::Solid, Rgb(200, c, 0)});
                    dc.FillPolygon(points.data(), points.size());
                    break;
                }
            }
        };
        EXPECT_EQ(PixelsTheRasterLightsOtherwise(300, draw), 0) << ppu << " pixels a unit";
    }
}

TEST(CDrawSurface, TextsKeptBetweenOtherDrawingComeOutAsTextsDrawnOneByOne)
{
    tarnex::test::EnsureGuiApplication();
    // Labels between fills and lines written straight into the picture, a pen, a font and a
    // colour changed among them, a hatch the painter fills, and lines the painter draws after
    // the texts end: with the painter kept set for texts the picture is the one drawn without.
    const auto draw = [](CDrawSurface& dc, bool keep, QPointF& seen) {
        dc.SetMapping(0.96, 3, 117, true);
        if (keep)
            dc.BeginTexts();
        QFont small;
        small.setPixelSize(11);
        QFont large = small;
        large.setPixelSize(15);
        const QPoint square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
        const QPoint triangle[] = {{30, 20}, {90, 40}, {40, 80}};
        dc.SelectPen({PenStyle::Solid, 1, kBlue});
        dc.SelectBrush({BrushStyle::Solid, Rgb(200, 220, 0)});
        dc.Polygon(square, 4);
        dc.SetFont(small);
        dc.SetTextColour(kRedPixel);
        dc.TextOutCentred({30, 30}, QStringLiteral("12"));
        seen = dc.ToDevice({30, 30});
        dc.SelectPen({PenStyle::Dash, 1, Rgb(0, 120, 0)});
        dc.SelectBrush({BrushStyle::Solid, Rgb(0, 200, 220)});
        dc.Polygon(triangle, 3);
        dc.SetFont(large);
        dc.SetTextColour(Rgb(90, 0, 90));
        dc.TextOutCentred({60, 45}, QStringLiteral("3"));
        dc.SelectPen({PenStyle::Null, 1, 0});
        dc.SelectBrush({BrushStyle::Horizontal, kBlue});
        dc.Rectangle({55, 5}, {110, 30});
        dc.SetFont(small);
        dc.TextOutCentred({80, 20}, QStringLiteral("45"));
        dc.SelectPen({PenStyle::Solid, 1, kRedPixel});
        if (keep)
            dc.EndTexts();
        // Through the painter: a pen two pixels wide.
        dc.SelectPen({PenStyle::Solid, 2, Rgb(0, 0, 0)});
        dc.MoveTo({5, 100});
        dc.LineTo({110, 60});
        dc.SelectPen({PenStyle::Solid, 1, Rgb(0, 0, 0)});
        dc.MoveTo({5, 110});
        dc.LineTo({110, 70});
    };
    QImage pictures[2] = {White(120, 120), White(120, 120)};
    QPointF seen[2];
    for (int keep = 0; keep < 2; ++keep) {
        const CRasterTarget target = CRasterTarget::Of(pictures[keep]);
        QPainter painter(&pictures[keep]);
        CDrawSurface dc(painter);
        dc.SetRasterTarget(target);
        draw(dc, keep == 1, seen[keep]);
    }
    EXPECT_EQ(seen[1], seen[0]);
    int differing = 0, drawn = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            differing += pictures[1].pixel(x, y) != pictures[0].pixel(x, y);
            drawn += pictures[0].pixel(x, y) != White(1, 1).pixel(0, 0);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 1000);
}

TEST(CDrawSurface, ARasterTargetJoinsAnOutlineGivenClosedAsThePainterDoes)
{
    tarnex::test::EnsureGuiApplication();
    // Outlines whose last point is their first: the painter joins the first side to the last
    // real one, not to the empty closing side. A rectangle of no height or width becomes such an
    // outline, there and back along one line.
    struct Case {
        const char* name;
        int kind; // 0 rectangle, 1 polygon
        std::vector<QPoint> points;
    };
    const Case cases[] = {
        {"no height, right to left", 0, {{16, 20}, {12, 19}}},
        {"no height, left to right", 0, {{12, 30}, {17, 31}}},
        {"no width", 0, {{30, 10}, {29, 16}}},
        {"square given closed", 1, {{20, 40}, {28, 40}, {28, 48}, {20, 48}, {20, 40}}},
        {"triangle given closed", 1, {{35, 25}, {50, 30}, {38, 44}, {35, 25}}},
    };
    for (const Case& c : cases)
        for (PenStyle style : {PenStyle::Solid, PenStyle::Dot, PenStyle::Dash, PenStyle::DashDot})
            for (double ppu : {1.0, 0.96}) {
                const auto draw = [&](CDrawSurface& dc) {
                    dc.SetMapping(ppu, 3, 57, true);
                    dc.SelectPen({style, 1, kRedPixel});
                    dc.SelectBrush({BrushStyle::Null, 0});
                    if (c.kind == 0)
                        dc.Rectangle(c.points[0], c.points[1]);
                    else
                        dc.Polygon(c.points.data(), c.points.size());
                };
                EXPECT_EQ(PixelsTheRasterLightsOtherwise(60, draw), 0)
                    << c.name << ", pen style " << int(style) << ", " << ppu << " pixels a unit";
            }
}

TEST(CDrawSurface, ARasterTargetFillsFiguresAcrossThePicturesEdgesAsThePainterDoes)
{
    tarnex::test::EnsureGuiApplication();
    // Figures that go down once and up once in y are filled between the two crossings of each
    // row, any other by its sorted crossings: each kind here crossing the picture's edges, with
    // level sides, points given twice and sides that lean past the row's middle.
    struct Case {
        const char* name;
        std::vector<QPoint> points;
    };
    const Case cases[] = {
        {"triangle over the top", {{10, 40}, {50, 70}, {30, 20}}},
        {"diamond over the bottom right", {{50, -10}, {70, 5}, {50, 20}, {35, 5}}},
        {"level top and bottom, past the left", {{-20, 10}, {30, 10}, {20, 45}, {-10, 45}}},
        {"level step on the way down, a point twice",
         {{5, 50}, {25, 50}, {25, 30}, {25, 30}, {40, 30}, {40, 5}, {5, 5}}},
        {"all of the picture and more", {{-30, -30}, {90, -20}, {80, 90}, {-20, 80}}},
        {"U over the top (down and up twice)", {{5, 70}, {15, 70}, {20, 20}, {30, 70}, {45, 70}, {25, 3}}},
        {"comb (down and up three times)", {{0, 0}, {50, 0}, {50, 40}, {40, 10}, {30, 40}, {20, 10}, {10, 40}}},
        {"a line of no area", {{10, 10}, {40, 30}}},
        {"beyond the picture", {{70, 10}, {90, 10}, {80, 30}}},
    };
    for (const Case& c : cases)
        for (double ppu : {1.0, 0.96, 1.37}) {
            const auto draw = [&](CDrawSurface& dc) {
                dc.SetMapping(ppu, 3, 57, true);
                dc.SelectPen({PenStyle::Null, 1, 0});
                dc.SelectBrush({BrushStyle::Solid, kRedPixel});
                dc.FillPolygon(c.points.data(), c.points.size());
            };
            EXPECT_EQ(PixelsTheRasterLightsOtherwise(60, draw), 0) << c.name << ", " << ppu << " pixels a unit";
        }
}

TEST(CDrawSurface, ACapturedPathDrawnMovedLightsWhatThePainterLightsThere)
{
    tarnex::test::EnsureGuiApplication();
    // A part's filled and outlined paths, made once and drawn at many places as a layout draws
    // them: into a raster target the fill and the outline come from one mapping of the points,
    // and light what the painter lights for the path drawn there.
    struct Case {
        const char* name;
        std::vector<std::vector<QPoint>> figures;
    };
    const Case cases[] = {
        {"triangle", {{{0, 0}, {30, 4}, {11, 25}, {0, 0}}}},
        {"U (down and up twice)", {{{0, 0}, {28, 0}, {28, 24}, {20, 24}, {19, 7}, {8, 8}, {8, 24}, {0, 24}, {0, 0}}}},
        {"square with a square hole",
         {{{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}, {{8, 8}, {20, 9}, {21, 22}, {8, 21}, {8, 8}}}},
        {"left open", {{{0, 0}, {25, 3}, {27, 26}, {2, 20}}}},
    };
    const QPoint shifts[] = {{4, 5}, {77, 13}, {141, 150}, {233, 91}, {12, 240}};
    for (const Case& c : cases)
        for (PenStyle pen : {PenStyle::Solid, PenStyle::Dash})
            for (double ppu : {1.0, 0.96}) {
                const auto draw = [&](CDrawSurface& dc) {
                    dc.SetMapping(ppu, 3, 290, true);
                    dc.SelectPen({pen, 1, kBlue});
                    dc.SelectBrush({BrushStyle::Solid, kRedPixel});
                    const CCapturedPath path = CapturedFigures(dc, c.figures);
                    for (const QPoint& shift : shifts)
                        dc.DrawCaptured(path, shift);
                };
                EXPECT_EQ(PixelsTheRasterLightsOtherwise(300, draw), 0)
                    << c.name << ", pen style " << int(pen) << ", " << ppu << " pixels a unit";
            }
}

TEST(CDrawSurface, AKeptPathDrawnAtAnotherScaleDrawsItsSmallFiguresAsThatScaleAsks)
{
    tarnex::test::EnsureGuiApplication();
    // A plate with a hole two units square: five pixels at 2.5 pixels a unit, drawn as it
    // stands; two pixels at 1, drawn as its box. The path drawn at the first scale and then at
    // the second lights what a copy of it never drawn before lights at the second.
    const std::vector<std::vector<QPoint>> figures = {{{0, 0}, {30, 0}, {30, 24}, {0, 24}, {0, 0}},
                                                      {{10, 10}, {12, 10}, {12, 12}, {10, 11}, {10, 10}}};
    QImage pictures[2] = {White(120, 120), White(120, 120)};
    for (int fresh = 0; fresh < 2; ++fresh) {
        const CRasterTarget target = CRasterTarget::Of(pictures[fresh]);
        QPainter painter(&pictures[fresh]);
        CDrawSurface dc(painter);
        dc.SetRasterTarget(target);
        dc.SelectPen({PenStyle::Solid, 1, kBlue});
        dc.SelectBrush({BrushStyle::Solid, kRedPixel});
        CCapturedPath path = CapturedFigures(dc, figures);
        const CCapturedPath unused = path;
        dc.SetMapping(2.5, 2, 118, true);
        dc.DrawCaptured(path, {4, 4});
        dc.SetMapping(1, 2, 118, true);
        dc.DrawCaptured(fresh ? unused : path, {70, 70});
    }
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            differing += pictures[0].pixel(x, y) != pictures[1].pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// The segments of a flattened curve handed over together light what LineTo to each lights, into a
// raster target and through the painter: across the end of a batch of single lines, where a
// segment turns straight back or has no length, solid and dashed.
TEST(CDrawSurface, LinesToEachPointLightWhatLineToEachLights)
{
    tarnex::test::EnsureGuiApplication();
    std::mt19937 random(5);
    std::uniform_int_distribution<int> step(-3, 3);
    std::vector<QPoint> points;
    QPoint at(150, 150);
    for (int i = 0; i < 4140; ++i) {
        // Across and back, each line turning back from the last, outside the picture until the
        // batch of single lines is nearly full and then within it, a row apart: the line to point
        // 4096 is the first of a new batch. Now and then one of no length.
        const int y = i < 4090 ? -50 : 60 + 4 * (i - 4090) + i % 2;
        at = i % 13 == 6 ? at : QPoint(i % 2 ? 200 + step(random) : 100 + step(random), y);
        points.push_back(at);
    }
    for (const PenStyle pen : {PenStyle::Solid, PenStyle::Dash}) {
        for (const bool raster : {true, false}) {
            QImage pictures[2] = {White(300, 300), White(300, 300)};
            for (int together = 0; together < 2; ++together) {
                const CRasterTarget target = CRasterTarget::Of(pictures[together]);
                QPainter painter(&pictures[together]);
                CDrawSurface dc(painter);
                dc.SetMapping(0.96, 3, 290, true);
                if (raster)
                    dc.SetRasterTarget(target);
                dc.SelectPen({pen, 1, Rgb(200, 0, 0)});
                dc.MoveTo({150, 150});
                if (together) {
                    dc.LinesTo(points.data(), 70);
                    dc.LinesTo(points.data() + 70, points.size() - 70);
                } else {
                    for (const QPoint& p : points)
                        dc.LineTo(p);
                }
                EXPECT_EQ(dc.CurrentPosition(), points.back());
            }
            EXPECT_EQ(pictures[0], pictures[1]) << int(pen) << " raster " << raster;
        }
    }
}

TEST(CDrawSurface, APenChangedInItsColourAloneDrawsInThatColourStraightInAndThroughThePainter)
{
    tarnex::test::EnsureGuiApplication();
    // A plot changes only the pen's colour every few moves: the lines written straight into the
    // picture and those the painter draws (smoothed, between them) come out in each new colour and
    // in the pattern kept, as the painter alone draws them.
    struct Case {
        PenStyle style;
        bool smoothedBetween;
    };
    for (const Case c : {Case{PenStyle::Solid, false}, Case{PenStyle::Solid, true}, Case{PenStyle::Dot, false},
                         Case{PenStyle::Dash, true}}) {
        const auto draw = [c](CDrawSurface& dc) {
            const uint32_t colours[] = {kRedPixel, kBlue, Rgb(0, 150, 0), kRedPixel};
            for (int k = 0; k < 4; ++k) {
                const int y = 3 + 9 * k;
                dc.SelectPen({c.style, 1, colours[k]});
                dc.MoveTo({2, y});
                dc.LineTo({36, y + 2});
                const QPoint run[] = {{38, y + 1}, {20, y + 5}};
                dc.LinesTo(run, 2);
                if (c.smoothedBetween) {
                    dc.SetAntialiasing(true);
                    dc.MoveTo({3, y + 6});
                    dc.LineTo({30, y + 8});
                    dc.SetAntialiasing(false);
                }
            }
        };
        EXPECT_EQ(PixelsTheRasterLightsOtherwise(40, draw), 0)
            << "style " << int(c.style) << (c.smoothedBetween ? ", smoothed lines between" : "");
    }
}
