#include "platform/draw/LineRaster.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace tarnex::draw;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct CLine {
    QPoint A, B;
    uint32_t Colour;
};

// Lines of every slope and length, some far outside the picture, in logical units.
std::vector<CLine> RandomLines(unsigned seed, int count)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> near(-40, 360), far(-5000, 5000), colour(0, 0xFFFFFF);
    std::vector<CLine> lines;
    for (int i = 0; i < count; ++i) {
        auto& d = i % 5 == 0 ? far : near;
        const QPoint a(d(random), d(random));
        // Short ones too, and points.
        const QPoint b = i % 3 == 0 ? a + QPoint(near(random) % 7, near(random) % 7) : QPoint(d(random), d(random));
        lines.push_back({a, b, uint32_t(colour(random))});
    }
    return lines;
}

QImage Blank(int w = 300, int h = 200)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWhite);
    return image;
}

void Draw(QImage& image, const QTransform& t, const std::vector<CLine>& lines, const QRect& clip)
{
    CRasterTarget target = CRasterTarget::Of(image);
    target.Clip = clip;
    CLineRaster raster(target, t);
    for (const CLine& line : lines) {
        raster.SetColour(line.Colour);
        raster.Line(line.A, line.B);
    }
}

// A view's mapping: 0.96 pixels a logical unit, y up, the origin off the pixel grid.
const QTransform kMapping(0.96, 0, 0, -0.96, 3.3, 190.6);

std::vector<QPoint> Lit(const QImage& image)
{
    std::vector<QPoint> lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != kWhite)
                lit.emplace_back(x, y);
    return lit;
}

} // namespace

TEST(CLineRaster, APictureDrawnInPiecesIsThePictureDrawnWhole)
{
    const std::vector<CLine> lines = RandomLines(7, 400);
    QImage whole = Blank();
    Draw(whole, kMapping, lines, whole.rect());
    QImage pieces = Blank();
    // Uneven tiles, one and two pixels wide among them, each drawn with every line clipped to it.
    const int xs[] = {0, 37, 38, 150, 299, 300}, ys[] = {0, 1, 90, 92, 133, 200};
    for (size_t i = 0; i + 1 < std::size(xs); ++i)
        for (size_t j = 0; j + 1 < std::size(ys); ++j)
            Draw(pieces, kMapping, lines, QRect(QPoint(xs[i], ys[j]), QPoint(xs[i + 1] - 1, ys[j + 1] - 1)));
    EXPECT_EQ(pieces, whole);
}

TEST(CLineRaster, AMappingShiftedByWholePixelsShiftsThePicture)
{
    const std::vector<CLine> lines = RandomLines(11, 300);
    QImage before = Blank(), after = Blank();
    Draw(before, kMapping, lines, before.rect());
    const QPoint shift(17, -9);
    const QTransform moved(kMapping.m11(), 0, 0, kMapping.m22(), kMapping.dx() + shift.x(), kMapping.dy() + shift.y());
    Draw(after, moved, lines, after.rect());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const QPoint to(x + shift.x(), y + shift.y());
            if (after.rect().contains(to)) {
                ASSERT_EQ(after.pixel(to), before.pixel(x, y)) << x << ", " << y;
            }
        }
}

TEST(CLineRaster, EitherEndMayComeFirst)
{
    for (const CLine& line : RandomLines(3, 200)) {
        QImage forward = Blank(), backward = Blank();
        Draw(forward, kMapping, {line}, forward.rect());
        Draw(backward, kMapping, {{line.B, line.A, line.Colour}}, backward.rect());
        ASSERT_EQ(forward, backward) << line.A.x() << "," << line.A.y() << " " << line.B.x() << "," << line.B.y();
    }
}

TEST(CLineRaster, LightsWhatThePainterLightsForLinesWithinThePicture)
{
    tarnex::test::EnsureGuiApplication();
    // Whole pixels, a view's mapping below one pixel a unit and one above.
    const QTransform mappings[] = {QTransform(), kMapping, QTransform(1.44, 0, 0, -1.44, -7, 199)};
    std::mt19937 random(21);
    for (const QTransform& t : mappings) {
        const QRectF inside = t.inverted().mapRect(QRectF(2, 2, 290, 190));
        std::uniform_int_distribution<int> x(int(inside.left()) + 1, int(inside.right()) - 1);
        std::uniform_int_distribution<int> y(int(inside.top()) + 1, int(inside.bottom()) - 1);
        for (int i = 0; i < 400; ++i) {
            const QPoint a(x(random), y(random));
            const QPoint b = i % 3 == 0 ? a + QPoint(x(random) % 5, y(random) % 5) : QPoint(x(random), y(random));
            QImage painted = Blank();
            {
                QPainter painter(&painted);
                QPen pen(Qt::black);
                pen.setCosmetic(true);
                pen.setWidth(1);
                pen.setCapStyle(Qt::FlatCap);
                painter.setPen(pen);
                painter.setWorldTransform(t);
                if (a == b)
                    painter.drawPoint(a);
                else
                    painter.drawLine(a, b);
            }
            QImage rastered = Blank();
            Draw(rastered, t, {{a, b, 0}}, rastered.rect());
            ASSERT_EQ(Lit(rastered), Lit(painted)) << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
        }
    }
}

TEST(CLineRaster, ALineFromFarOutsideLightsItsRowAcrossThePicture)
{
    QImage image = Blank(8, 8);
    Draw(image, QTransform(), {{{-1000000000, 6}, {1000000000, 6}, 0}, {{-50, -50}, {-10, -3}, 0}}, image.rect());
    const std::vector<QPoint> row = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}};
    EXPECT_EQ(Lit(image), row);
}

TEST(CLineRaster, WritesNothingOutsideTheClipAndFillsRectanglesWithinIt)
{
    QImage image = Blank(10, 10);
    CRasterTarget target = CRasterTarget::Of(image);
    target.Clip = QRect(2, 2, 4, 4);
    CLineRaster raster(target, QTransform());
    raster.SetColour(0x0000FF);
    raster.Line({0, 0}, {9, 9});
    raster.FillDeviceRect(QRect(4, 0, 6, 10));
    for (const QPoint& p : Lit(image))
        EXPECT_TRUE(target.Clip.contains(p)) << p.x() << ", " << p.y();
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u) << "red, as 0x00BBGGRR gives it";
    EXPECT_EQ(image.pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(3, 2), kWhite);
    QImage indexed(4, 4, QImage::Format_Indexed8);
    EXPECT_FALSE(CRasterTarget::Of(indexed).Valid()) << "only 32-bit pictures";
}

TEST(CLineRaster, AShapeAtManyPlacesLightsWhatItsPointsDrawnAsTheyStandLight)
{
    // Marks and markers: a few shapes, polylines and outlines (one given closed, one with a side
    // too short to copy), each at hundreds of places, some across the clip's edge, through
    // mappings one after another that share the copied pixels. Each picture is the one the
    // shapes' points drawn as they stand make.
    const std::vector<QPoint> shapes[] = {{{0, 0},
                                           {3, 3},
                                           {0, 4},
                                           {-3, 3},
                                           {-4, 0},
                                           {-3, -3},
                                           {0, -4},
                                           {3, -3},
                                           {4, 0},
                                           {-4, 0},
                                           {-3, -3},
                                           {0, -4},
                                           {0, 4}},
                                          {{0, 0}, {9, 0}, {9, 9}, {0, 9}},
                                          {{0, 0}, {7, 0}, {7, 5}, {0, 5}, {0, 0}},
                                          {{0, 0}, {6, 2}, {6, 3}, {-2, 8}},
                                          {{0, 0}, {30, -11}}};
    const QTransform mappings[] = {kMapping, QTransform(), QTransform(1.44, 0, 0, -1.44, -7.25, 199.5),
                                   QTransform(0.96, 0, 0, -0.96, 3.71, 190.2)};
    std::mt19937 random(29);
    for (const QTransform& t : mappings) {
        const QRectF inside = t.inverted().mapRect(QRectF(-6, -6, 312, 212));
        std::uniform_int_distribution<int> x(int(inside.left()), int(inside.right()));
        std::uniform_int_distribution<int> y(int(inside.top()), int(inside.bottom()));
        for (size_t s = 0; s < std::size(shapes); ++s) {
            for (const bool closed : {false, true}) {
                QImage copied = Blank(), drawn = Blank();
                CRasterTarget copiedTarget = CRasterTarget::Of(copied), drawnTarget = CRasterTarget::Of(drawn);
                CLineRaster copying(copiedTarget, t), drawing(drawnTarget, t);
                for (int i = 0; i < 600; ++i) {
                    const QPoint at{x(random), y(random)};
                    const uint32_t colour = uint32_t(i) * 2654435761u & 0xFFFFFF;
                    copying.SetColour(colour);
                    drawing.SetColour(colour);
                    const std::vector<QPoint>& shape = shapes[s];
                    copying.ShapeAt(at, shape.data(), shape.size(), closed);
                    std::vector<QPoint> points;
                    for (const QPoint& p : shape)
                        points.push_back(at + p);
                    closed ? drawing.PolygonOutline(points.data(), points.size())
                           : drawing.Polyline(points.data(), points.size());
                }
                ASSERT_EQ(copied, drawn) << "shape " << s << (closed ? ", outline" : ", polyline") << " through "
                                         << t.m11() << ", " << t.dx() << ", " << t.dy();
            }
        }
    }
}

TEST(CLineRaster, ARectanglesOutlineLightsWhatItsFourCornersOutlinedLight)
{
    // Rectangles of every size from a point up, some across the clip's edge, through views'
    // mappings (y up and down, below and above a pixel a unit, off the pixel grid), a turned one
    // and a dashed pen: the pixels are those of the polygon through the four corners.
    const QTransform mappings[] = {kMapping,
                                   QTransform(),
                                   QTransform(1.44, 0, 0, -1.44, -7.25, 199.5),
                                   QTransform(0.51, 0, 0, 0.51, 0.37, 0.81),
                                   QTransform(2.93, 0, 0, -2.93, 5.5, 197.02),
                                   QTransform(0.7, 0.7, -0.7, 0.7, 120, 20)};
    std::mt19937 random(43);
    std::uniform_int_distribution<int> size(0, 30), dashed(0, 9);
    for (const QTransform& t : mappings) {
        const QRectF inside = t.inverted().mapRect(QRectF(-20, -20, 340, 240));
        std::uniform_int_distribution<int> x(int(inside.left()), int(inside.right()));
        std::uniform_int_distribution<int> y(int(inside.top()), int(inside.bottom()));
        QImage outlined = Blank(), polygons = Blank();
        CRasterTarget outlinedTarget = CRasterTarget::Of(outlined), polygonsTarget = CRasterTarget::Of(polygons);
        outlinedTarget.Clip = polygonsTarget.Clip = QRect(7, 5, 280, 183);
        CLineRaster outlining(outlinedTarget, t), drawing(polygonsTarget, t);
        for (int i = 0; i < 3000; ++i) {
            const QPoint a{x(random), y(random)};
            const int w = size(random), h = size(random);
            const QPoint b = a + QPoint(w, h);
            const uint32_t colour = uint32_t(i) * 2654435761u & 0xFFFFFF;
            const std::vector<int> dashes = dashed(random) == 0 ? std::vector<int>{4, 2} : std::vector<int>{};
            for (CLineRaster* raster : {&outlining, &drawing}) {
                raster->SetColour(colour);
                raster->SetDashes(dashes);
            }
            outlining.RectangleOutline(a, b);
            const QPoint corners[] = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
            drawing.PolygonOutline(corners, 4);
            ASSERT_EQ(outlined, polygons) << "rectangle " << i << " at " << a.x() << ", " << a.y() << ", " << w
                                          << " by " << h << " through " << t.m11() << ", " << t.dx() << ", " << t.dy();
        }
    }
}

TEST(CLineRaster, LinesFromLightWhatEachLineDrawnAloneLights)
{
    // Runs of lines a few pixels long each (arcs' chords, walks that turn straight back, lines
    // along an axis, ends a point apart or on one point) and some long ones, anywhere in the
    // picture and across each edge of the clip, through mappings whose ends fall anywhere within
    // a pixel: each run drawn at once lights what its lines drawn one after another light. Among
    // the mappings one shifted so far that its ends in 26.6 need more than 32 bits, and two onto
    // a picture wide enough for lines a thousand pixels long.
    struct CMapping {
        QTransform T;
        int Width, Height;
    };
    const CMapping mappings[] = {{QTransform(0.96, 0, 0, -0.96, 3.3, 190.6), 300, 200},
                                 {QTransform(1.44, 0, 0, 1.44, -7.25, 0.5), 300, 200},
                                 {QTransform(0.51, 0, 0, -0.51, 0.37, 199.81), 300, 200},
                                 {QTransform(2.7, 0, 0, 2.7, -0.02, -0.98), 300, 200},
                                 {QTransform(-1.1, 0, 0, 0.97, 301.6, 2.2), 300, 200},
                                 {QTransform(0.96, 0, 0, -0.96, -1.0e8 + 3.3, 1.0e8 + 190.6), 300, 200},
                                 {QTransform(1, 0, 0, 1.003, 0.37, 0.81), 1100, 60},
                                 {QTransform(0.999, 0, 0, -1, 0.5, 59.25), 1100, 60}};
    std::mt19937 random(71);
    const auto pick = [&random](int low, int high) { return low + int(random() % uint32_t(high - low + 1)); };
    for (const CMapping& mapping : mappings) {
        const QTransform& t = mapping.T;
        const QRect clip(7, 5, mapping.Width - 15, mapping.Height - 12);
        const QRectF area = t.inverted().mapRect(QRectF(clip).adjusted(-6, -6, 6, 6));
        const QRectF edge = t.inverted().mapRect(QRectF(0, 0, 12, 12));
        QImage together = Blank(mapping.Width, mapping.Height), alone = Blank(mapping.Width, mapping.Height);
        CRasterTarget targetTogether = CRasterTarget::Of(together), targetAlone = CRasterTarget::Of(alone);
        targetTogether.Clip = targetAlone.Clip = clip;
        CLineRaster runs(targetTogether, t), lines(targetAlone, t);
        for (int i = 0; i < 3000; ++i) {
            // Every fourth run starts near an edge of the clip.
            QPoint from(pick(int(area.left()), int(area.right())), pick(int(area.top()), int(area.bottom())));
            if (i % 4 == 0) {
                const QPointF corner = i % 8 == 0 ? area.topLeft() : area.bottomRight();
                (i % 16 < 8 ? from.rx() : from.ry()) =
                    int(i % 16 < 8 ? corner.x() : corner.y()) + pick(-int(edge.width()), int(edge.width()));
            }
            std::vector<QPoint> points;
            const int n = pick(1, 40), kind = pick(0, 5);
            const double r = pick(2, 60), start = pick(0, 628) / 100.0, turn = pick(5, 60) / 100.0;
            for (int k = 1; k <= n; ++k) {
                const QPoint last = points.empty() ? from : points.back();
                switch (kind) {
                case 0:
                    points.push_back(from + QPoint(int(std::lround(r * std::cos(start + k * turn))) - int(r),
                                                   int(std::lround(r * std::sin(start + k * turn)))));
                    break;
                case 1:
                    points.push_back(last + QPoint(pick(-6, 6), pick(-6, 6)));
                    break;
                case 2: {
                    const int d = pick(-4, 4);
                    points.push_back(last + (k % 2 ? QPoint(d, d * (i % 3 - 1)) : QPoint(-d, pick(-1, 1))));
                    break;
                }
                case 3:
                    points.push_back(last + (k % 2 ? QPoint(pick(-3, 3), 0) : QPoint(0, pick(-3, 3))));
                    break;
                case 4:
                    points.push_back(k % 3 ? last + QPoint(pick(-2, 2), pick(-2, 2))
                                           : QPoint(pick(int(area.left()), int(area.right())),
                                                    pick(int(area.top()), int(area.bottom()))));
                    break;
                default: {
                    // Across the clip and back, nearly level or a pixel up for a whole number along.
                    const int across = k % 2 ? int(area.right()) - pick(0, 9) : int(area.left()) + pick(0, 9);
                    const int rise = pick(0, 2) == 0 ? (across - last.x()) / pick(1, 40) : pick(-3, 3);
                    points.push_back(QPoint(across, std::clamp(last.y() + rise, int(area.top()), int(area.bottom()))));
                    break;
                }
                }
            }
            const uint32_t colour = random() & 0xFFFFFF;
            runs.SetColour(colour);
            lines.SetColour(colour);
            runs.LinesFrom(from, points.data(), points.size());
            for (const QPoint& p : points) {
                lines.Line(from, p);
                from = p;
            }
        }
        ASSERT_FALSE(Lit(alone).empty());
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                ASSERT_EQ(together.pixel(x, y), alone.pixel(x, y)) << t.m11() << " " << x << ", " << y;
            }
    }
}

TEST(CLineRaster, LinesFromAtASlopeJustShortOfAWholeStepLightWhatEachLineDrawnAloneLights)
{
    // Lines a thousand pixels long, 1007 pixels across for 1023 along, in each octant: their
    // slope is 1/1023 of a 16.16 step short of 64511 steps, which a quotient rounded to fewer
    // bits than a double's rounds up to the whole step, lighting some of the rows a pixel over.
    const QTransform t(1, 0, 0, 1, 0.25, 0.5);
    const QPoint spans[] = {{1023, 1007},   {1007, 1023},   {-1023, 1007}, {1007, -1023},
                            {-1023, -1007}, {-1007, -1023}, {1023, -1007}, {-1007, 1023}};
    QImage together = Blank(1100, 1100), alone = Blank(1100, 1100);
    CRasterTarget targetTogether = CRasterTarget::Of(together), targetAlone = CRasterTarget::Of(alone);
    targetTogether.Clip = targetAlone.Clip = QRect(7, 5, 1085, 1088);
    CLineRaster runs(targetTogether, t), lines(targetAlone, t);
    // Points mapped one by one until the raster looks them up in its tables, far from the clip.
    const std::vector<QPoint> far(3000, QPoint(-5000, -5000));
    runs.LinesFrom(QPoint(-5001, -5000), far.data(), far.size());
    uint32_t colour = 0x102030;
    for (const QPoint& span : spans) {
        // Back and forth from a corner of the clip, the near end moved a little each time.
        const QPoint corner(span.x() > 0 ? 12 : 1086, span.y() > 0 ? 10 : 1087);
        std::vector<QPoint> points;
        for (int i = 0; i < 20; ++i) {
            const QPoint near =
                corner + QPoint((span.x() > 0 ? 1 : -1) * (i * 7 % 23), (span.y() > 0 ? 1 : -1) * (i * 5 % 19));
            points.push_back(near + span);
            points.push_back(near);
        }
        colour += 0x050709;
        runs.SetColour(colour);
        lines.SetColour(colour);
        runs.LinesFrom(corner, points.data(), points.size());
        QPoint from = corner;
        for (const QPoint& p : points) {
            lines.Line(from, p);
            from = p;
        }
    }
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x) {
            ASSERT_EQ(together.pixel(x, y), alone.pixel(x, y)) << x << ", " << y;
        }
}

TEST(CLineRaster, StrokesThroughPointsInTheTablesLightWhatTheirPointsMappedOneByOneLight)
{
    // Polylines, polygon outlines and path figures, open and closed, of sides of none to a few
    // pixels (arcs' chords, sides under a pixel, walks that turn straight back, back and forth
    // along an axis, points repeated): drawn by a raster that looks their points up in its tables,
    // which sets wholly visible ones up four segments at a time, each lights what it lights drawn
    // by a raster of its own, which maps its points one by one. Some lie across the clip's edges.
    const QTransform mappings[] = {kMapping, QTransform(0.51, 0, 0, 0.51, 0.37, 0.81),
                                   QTransform(2.7, 0, 0, 2.7, -0.02, -0.98), QTransform(-1.1, 0, 0, 0.97, 301.6, 2.2),
                                   QTransform(0.23, 0, 0, -0.23, 0.6, 199.4)};
    std::mt19937 random(83);
    const auto pick = [&random](int low, int high) { return low + int(random() % uint32_t(high - low + 1)); };
    const QRect clip(7, 5, 285, 188);
    for (const QTransform& t : mappings) {
        QImage tabled = Blank(), alone = Blank();
        CRasterTarget targetTabled = CRasterTarget::Of(tabled), targetAlone = CRasterTarget::Of(alone);
        targetTabled.Clip = targetAlone.Clip = clip;
        CLineRaster tables(targetTabled, t);
        // Points mapped one by one until the raster looks them up in its tables, far from the clip.
        const std::vector<QPoint> far(6000, QPoint(-90000, -90000));
        tables.Polyline(far.data(), far.size());
        const QRectF inner = t.inverted().mapRect(QRectF(clip).adjusted(30, 30, -30, -30));
        const QRectF edges = t.inverted().mapRect(QRectF(clip).adjusted(-4, -4, 4, 4));
        const double unit = 1 / std::fabs(t.m11());
        for (int i = 0; i < 2000; ++i) {
            // Every eighth near an edge of the clip or across it.
            const QRectF& area = i % 8 == 0 ? edges : inner;
            const QPoint from(i % 16 == 0 ? int(area.left()) + pick(-3, 3) : pick(int(area.left()), int(area.right())),
                              i % 16 == 8 ? int(area.bottom()) + pick(-3, 3)
                                          : pick(int(area.top()), int(area.bottom())));
            std::vector<QPoint> points{from};
            const int n = pick(2, 40), kind = pick(0, 4);
            // In pixels.
            const double r = pick(1, 40) / 2.0, start = pick(0, 628) / 100.0, turn = pick(3, 80) / 100.0;
            const auto pixels = [unit](double x, double y) {
                return QPoint(int(std::lround(x * unit)), int(std::lround(y * unit)));
            };
            for (int k = 1; k < n; ++k) {
                const QPoint last = points.back();
                switch (kind) {
                case 0:
                    points.push_back(from + pixels(r * std::cos(start + k * turn) - r, r * std::sin(start + k * turn)));
                    break;
                case 1: {
                    const int dx = pick(-6, 6);
                    points.push_back(last + pixels(dx, pick(-6, 6)));
                    break;
                }
                case 2: {
                    // Straight back, or nearly.
                    const int d = pick(-4, 4);
                    points.push_back(last + (k % 2 ? pixels(d, d * (i % 3 - 1)) : pixels(-d, pick(-1, 1))));
                    break;
                }
                case 3:
                    points.push_back(last + (k % 2 ? pixels(pick(-3, 3), 0) : pixels(0, pick(-3, 3))));
                    break;
                default: {
                    // Logical steps, under a pixel where a unit is, and points repeated.
                    const int dx = pick(-2, 2);
                    points.push_back(last + QPoint(dx, pick(-2, 2)));
                    break;
                }
                }
            }
            if (i % 4 == 1)
                points.push_back(points[0]);
            const uint32_t colour = random() & 0xFFFFFF;
            CLineRaster one(targetAlone, t);
            for (CLineRaster* raster : {&tables, &one}) {
                raster->SetColour(colour);
                if (i % 3 == 0)
                    raster->Polyline(points.data(), points.size());
                else if (i % 3 == 1)
                    raster->PolygonOutline(points.data(), points.size());
                else
                    raster->PathFigure(points.data(), points.size());
            }
        }
        ASSERT_GT(Lit(alone).size(), 10000u);
        for (int y = 0; y < alone.height(); ++y)
            for (int x = 0; x < alone.width(); ++x) {
                ASSERT_EQ(tabled.pixel(x, y), alone.pixel(x, y)) << t.m11() << " " << x << ", " << y;
            }
    }
}

// Strokes of every kind drawn into four bands of one picture, each band through a mapping of its
// own and clipped a few pixels inside it: polylines of sides of none to a few pixels (small arcs'
// chords, walks that turn straight back, back and forth along an axis), lines in every octant of
// length 0, 1, 2 and more, lines across each edge of the clip, polygon outlines and path figures,
// solid and dashed, each in a colour of its own over the last. The numbers are the generator's own
// (a distribution's are the library's), so that every build draws the same strokes.
QImage ShortStrokes()
{
    QImage image = Blank(320, 480);
    std::mt19937 random(59);
    const auto pick = [&random](int low, int high) { return low + int(random() % uint32_t(high - low + 1)); };
    const QTransform mappings[] = {QTransform(), kMapping, QTransform(1.44, 0, 0, -1.44, -7.25, 119.5),
                                   QTransform(0.51, 0, 0, 0.51, 0.37, 0.81)};
    for (int band = 0; band < 4; ++band) {
        CRasterTarget target = CRasterTarget::Of(image);
        target.Clip = QRect(6, band * 120 + 5, 307, 111);
        const QTransform& m = mappings[band];
        const QTransform t(m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy() + band * 120);
        CLineRaster raster(target, t);
        const QRectF area = t.inverted().mapRect(QRectF(-4, band * 120 - 4, 328, 128));
        // Each number in a statement of its own: the order of a call's arguments is the compiler's,
        // and the reference was drawn with y picked before x.
        const auto at = [&] {
            const int y = pick(int(area.top()), int(area.bottom()));
            const int x = pick(int(area.left()), int(area.right()));
            return QPoint(x, y);
        };
        for (int i = 0; i < 400; ++i) {
            raster.SetColour(uint32_t(random()) & 0xFFFFFF);
            raster.SetDashes(i % 5 == 4 ? std::vector<int>{pick(1, 4), pick(1, 3)} : std::vector<int>{});
            std::vector<QPoint> points{at()};
            const int n = pick(2, 12), kind = pick(0, 6);
            const double r = pick(1, 24) / 2.0, start = pick(0, 628) / 100.0;
            for (int k = 1; k < n; ++k) {
                if (kind == 0) {
                    const double a = start + k * 0.6;
                    points.emplace_back(points[0] +
                                        QPoint(int(std::lround(r * std::cos(a))), int(std::lround(r * std::sin(a)))));
                } else if (kind == 1) {
                    const int dx = pick(-3, 3);
                    points.push_back(points.back() + QPoint(dx, pick(-3, 3)));
                } else if (kind == 2) {
                    const int d = pick(-3, 3);
                    points.push_back(points.back() + (k % 2 ? QPoint(d, d * (i % 3 - 1)) : QPoint(-d, 0)));
                }
            }
            switch (kind) {
            case 3: {
                // A line in any octant, from none to a few pixels long, or one across the clip.
                const int dx = pick(-3, 3), dy = pick(-3, 3);
                raster.Line(points[0], i % 20 == 3 ? at() : points[0] + QPoint(dx, dy));
                break;
            }
            case 4: {
                // Lines one after another, the second from the first's end.
                const int dx = pick(-3, 3), dy = pick(-3, 3);
                const std::vector<QPoint> ends{points[0] + QPoint(dx, dy), points[0] + QPoint(dy, pick(-3, 3))};
                raster.LinesFrom(points[0], ends.data(), ends.size());
                break;
            }
            case 5:
                raster.PolygonOutline(points.data(), points.size());
                break;
            case 6: {
                const QPoint a = points[0];
                const int dx = pick(-4, 4);
                const std::vector<QPoint> figure{a, a + QPoint(dx, pick(-4, 4)), a + QPoint(pick(-4, 4), 2), a};
                raster.PathFigure(figure.data(), figure.size());
                break;
            }
            default:
                raster.Polyline(points.data(), points.size());
                break;
            }
        }
    }
    return image;
}

TEST(CLineRaster, ShortStrokesLightTheReferencePicture)
{
    tarnex::test::EnsureGuiApplication();
    // The picture as the raster drew it when it was made: a changed pixel is a changed raster.
    const QImage drawn = ShortStrokes();
    const QImage reference =
        QImage(TARNEX_TEST_DATA "/platform/draw/short-strokes.png").convertToFormat(drawn.format());
    ASSERT_EQ(reference.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            ASSERT_EQ(drawn.pixel(x, y), reference.pixel(x, y)) << x << ", " << y;
        }
}
