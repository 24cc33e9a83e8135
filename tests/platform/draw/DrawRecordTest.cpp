/*
 * Draws on small in-memory images through a surface wrapped around a QPainter, then checks the
 * result in two ways: by the pixels that were lit and by the list of primitives a recorder kept. A
 * recorder sees only what is drawn between being set and being cleared, and it stores each
 * primitive with the pen, the logical points and the device points. Where pixels are checked,
 * surface and painter live in an inner scope, so both are destroyed, surface first, before the
 * image is read.
 */
#include "platform/draw/DrawRecord.h"

#include "tests/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <set>
#include <vector>

using namespace tarnex::draw;

namespace {

constexpr uint32_t kRed = Rgb(255, 0, 0);

// The lengths of the pen's runs along row y, leaving out the first and last run, which the ends
// of the line may cut short.
std::vector<int> InnerRuns(const QImage& image, int y)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        // The mask drops the top byte, which holds no colour in Format_RGB32, so only pure red
        // counts as pen.
        const bool on = (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        if (on) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // A run that reaches the right edge has no gap after it to close it inside the loop.
    if (run > 0)
        runs.push_back(run);
    // One or two runs come back whole, so a solid line still yields its single run of 120 instead
    // of an empty list.
    if (runs.size() <= 2)
        return runs;
    return std::vector<int>(runs.begin() + 1, runs.end() - 1);
}

} // namespace

TEST(CDrawSurface, DashedPensDrawTheirPatterns)
{
    tarnex::test::EnsureGuiApplication();
    struct Case {
        PenStyle style;
        std::set<int> runs; // the lengths of the drawn pieces
        size_t atLeast;     // pieces along the line
    } cases[] = {
        {PenStyle::Solid, {120}, 1},
        {PenStyle::Dot, {1}, 30},
        {PenStyle::Dash, {4}, 15},
        {PenStyle::DashDot, {4, 1}, 10},
    };
    for (const Case& c : cases) {
        QImage image(120, 5, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            CDrawSurface dc(painter);
            dc.SetupBottomLeft(5, 0, 0);
            dc.SelectPen({c.style, 1, kRed});
            dc.MoveTo({0, 2});
            // The end lies one past the last column (119), so the solid run fills the whole row
            // whether or not the end pixel is lit.
            dc.LineTo({120, 2});
        }
        const std::vector<int> runs = InnerRuns(image, 2);
        if (c.style == PenStyle::Solid) {
            EXPECT_EQ(runs, std::vector<int>{120});
            continue;
        }
        // The set below ignores how often a length occurs, so a single correct piece would satisfy
        // it; this count shows that the pattern repeats along the line.
        EXPECT_GE(runs.size(), c.atLeast) << int(c.style);
        EXPECT_EQ(std::set<int>(runs.begin(), runs.end()), c.runs) << int(c.style);
        // Dash-dot alternates its long and short pieces.
        if (c.style == PenStyle::DashDot) {
            for (size_t i = 1; i < runs.size(); ++i) {
                EXPECT_NE(runs[i], runs[i - 1]) << i;
            }
        }
    }
}

TEST(CDrawRecord, EveryPrimitiveIsKeptWithItsPenPointsAndDevicePixels)
{
    tarnex::test::EnsureGuiApplication();
    QImage image(100, 50, QImage::Format_RGB32);
    QPainter painter(&image);
    CDrawSurface dc(painter);
    CDrawRecord record;
    // Logical (0, 0) is 10 pixels right of the left edge and 5 above the bottom of 50 rows.
    dc.SetupBottomLeft(50, 10, 5);
    CTransform2D t;
    // Ten logical units per model unit: 3 becomes 30, and 1.25 becomes 12.5, which rounds to 13.
    t.Set(10, 0, 0, 0, 0);
    dc.SetTransform(t);
    dc.SetRecorder(&record);

    dc.SelectPen({PenStyle::Dash, 2, kRed});
    dc.MoveToModel(1, 1);
    dc.LineToModel(3, 1.25); // (10, 10) to (30, 13), halves away from zero
    dc.SelectPen({PenStyle::DashDot, 1, 0x00FF00});
    dc.SelectBrush({BrushStyle::Solid, 0x0000FF});
    const QPoint square[] = {{0, 0}, {4, 0}, {4, 4}};
    dc.Polygon(square, 3);
    dc.Polyline(square, 1); // one point draws nothing
    dc.Rectangle({5, 6}, {1, 2});
    dc.TextOut({2, 3}, QStringLiteral("P1"));
    dc.BeginPath();
    dc.MoveTo({0, 0});
    dc.LineTo({2, 0}); // inside a path: no line of its own
    dc.LineTo({2, 2});
    dc.EndPath();
    dc.StrokePath();
    // Cleared before the last LineTo, so that line must not appear among the five items.
    dc.SetRecorder(nullptr);
    dc.LineTo({9, 9});

    // Stops the test here on a wrong count, since the checks below index up to Items[4].
    ASSERT_EQ(record.Items.size(), 5u);
    const CDrawnPrimitive& line = record.Items[0];
    EXPECT_EQ(line.Kind, DrawKind::Line);
    EXPECT_EQ(line.Pen.Style, PenStyle::Dash);
    EXPECT_EQ(line.Pen.Width, 2);
    EXPECT_EQ(line.Points, (std::vector<QPoint>{{10, 10}, {30, 13}}));
    // Device x = 10 + logical x; device y = 50 - 1 - 5 - logical y.
    EXPECT_EQ(line.Device, (std::vector<QPointF>{{20, 34}, {40, 31}}));

    const CDrawnPrimitive& polygon = record.Items[1];
    EXPECT_EQ(polygon.Kind, DrawKind::Polygon);
    EXPECT_EQ(polygon.Pen.Style, PenStyle::DashDot);
    EXPECT_EQ(polygon.Brush.Style, BrushStyle::Solid);
    EXPECT_EQ(polygon.Brush.Colour, 0x0000FFu);
    EXPECT_EQ(polygon.Points.size(), 3u);

    EXPECT_EQ(record.Items[2].Kind, DrawKind::Rectangle);
    // The corners stay in the order given, not sorted into lowest and highest.
    EXPECT_EQ(record.Items[2].Points, (std::vector<QPoint>{{5, 6}, {1, 2}}));
    EXPECT_EQ(record.Items[3].Kind, DrawKind::Text);
    EXPECT_EQ(record.Items[3].Text, "P1");
    // Device x is 10 + 2 = 12 and y is 44 - 3 = 41.
    EXPECT_EQ(record.Items[3].Device, std::vector<QPointF>{QPointF(12, 41)});
    EXPECT_EQ(record.Items[4].Kind, DrawKind::StrokePath);
    EXPECT_EQ(record.Items[4].Points, (std::vector<QPoint>{{0, 0}, {2, 0}, {2, 2}}));

    EXPECT_EQ(record.OfKind(DrawKind::Line).size(), 1u);
    // Everything after the second SelectPen counts: polygon, rectangle, text and stroked path. The
    // text is included because it too is kept with the pen selected at the time.
    EXPECT_EQ(record.WithPen(PenStyle::DashDot).size(), 4u);
}

// Lines in one call draw and record as LineTo would, one by one; a picture lands unscaled at its
// device corner whatever the mapping.
TEST(CDrawSurface, LinesInOneCallAndPicturesAtTheirDeviceCorner)
{
    tarnex::test::EnsureGuiApplication();
    QImage batched(40, 40, QImage::Format_RGB32), single(40, 40, QImage::Format_RGB32);
    const QPoint ends[] = {{2, 2}, {30, 2}, {5, 5}, {5, 30}, {20, 20}, {20, 20}, {9, 9}};
    CDrawRecord record;
    for (QImage* image : {&batched, &single}) {
        image->fill(Qt::white);
        QPainter painter(image);
        CDrawSurface dc(painter);
        dc.SetupBottomLeft(40, 0, 0);
        dc.SelectPen({PenStyle::Solid, 1, kRed});
        if (image == &batched) {
            dc.SetRecorder(&record);
            dc.Lines(ends, 7); // the odd last point is left out
            // The position is the end of the last whole pair, not the unused (9, 9).
            EXPECT_EQ(dc.CurrentPosition(), QPoint(20, 20));
            dc.SetRecorder(nullptr);
        } else {
            for (int i = 0; i < 6; i += 2) {
                dc.MoveTo(ends[i]);
                dc.LineTo(ends[i + 1]);
            }
        }
    }
    EXPECT_EQ(batched, single);
    ASSERT_EQ(record.Items.size(), 3u);
    for (const CDrawnPrimitive& item : record.Items)
        EXPECT_EQ(item.Kind, DrawKind::Line);
    EXPECT_EQ(record.Items[2].Points, (std::vector<QPoint>{{20, 20}, {20, 20}}));
    EXPECT_EQ(batched.pixel(20, 40 - 1 - 20) & 0xFFFFFF, 0xFF0000u) << "a line of no length is a point";

    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter painter(&target);
        CDrawSurface dc(painter);
        // At this scale a picture that followed the mapping would shrink to almost nothing, so the
        // pixel count below tells the two apart.
        dc.SetMapping(0.01, 3, 17, true);
        // The record still holds the three lines from above; the picture is appended, hence back()
        // below.
        dc.SetRecorder(&record);
        dc.DrawPicture(picture, QPointF(5, 6));
    }
    int blue = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            blue += target.pixelColor(x, y) == QColor(Qt::blue);
    // 4 by 3 pixels, so the size is unchanged.
    EXPECT_EQ(blue, 12);
    EXPECT_EQ(target.pixelColor(5, 6), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(8, 8), QColor(Qt::blue));
    // The second corner is exclusive: 5 + 4 and 6 + 3 give (9, 9), while the last lit pixel is (8,
    // 8).
    EXPECT_EQ(record.Items.back().Device, (std::vector<QPointF>{{5, 6}, {9, 9}}));
}
