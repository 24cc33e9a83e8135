#include "nc/ui/PlotView.h"

#include "config/LaserReg.h"
#include "nc/editor/PlotWindowDoc.h"
#include "nc/interpreter/plot/PlotDoc.h"
#include "platform/Transform2D.h"
#include "platform/draw/ArcDraw.h"
#include "platform/draw/DrawSurface.h"
#include "platform/draw/LineRaster.h"
#include "tests/support/ui/WidgetApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using tarnex::nc::CMoveBlk;

// A sheet of seeded moves of every kind the plot draws, repositioned or not, so that the pens
// change every few moves: lines, moves of no length, and arcs both ways of every size from under
// a pixel to most of the picture, with sweeps up to nearly a whole turn, and now and then one far
// larger than the sheet, of more points than the view's run holds.
std::unique_ptr<tarnex::nc::CPlotDoc> SeededPlot(int count)
{
    auto plot = std::make_unique<tarnex::nc::CPlotDoc>();
    auto sheet = std::make_unique<tarnex::nc::CSheetData>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int kinds[] = {1, 2, 3, 12, 4, 5, 6, 7, 10, 11};
    double x = 5, y = 5;
    sheet->startX = float(x), sheet->startY = float(y);
    sheet->minX = sheet->minY = 0, sheet->maxX = sheet->maxY = 10;
    for (int n = 0; n < count; ++n) {
        int kind = kinds[size_t(unit(rng) * 10)];
        if (unit(rng) < 0.2)
            kind |= tarnex::nc::kMoveRepositioned;
        auto move = std::make_unique<CMoveBlk>();
        const int k = kind & 0xffff;
        if (k <= 3 || k == 12) {
            // Every eighth stays where it is.
            if (n % 8 != 7)
                x = 0.5 + 9 * unit(rng), y = 0.5 + 9 * unit(rng);
            move->Set(kind, float(x), float(y), 0, 0);
        } else {
            const double r = n % 500 == 499 ? 150 : std::pow(10.0, -2.5 + 3 * unit(rng));
            const double from = 2 * std::numbers::pi * unit(rng);
            const double sweep = (k == 4 || k == 5 || k == 10 || k == 11 ? 1 : -1) * 6.2 * unit(rng);
            const double cx = x - r * std::cos(from), cy = y - r * std::sin(from);
            x = cx + r * std::cos(from + sweep), y = cy + r * std::sin(from + sweep);
            move->Set(kind, float(x), float(y), float(cx), float(cy));
        }
        sheet->moves.push_back(std::move(move));
    }
    plot->sheets.push_back(std::move(sheet));
    plot->currentSheet = 1;
    return plot;
}

// Each move drawn on its own, in its kind's pen, from where the surface stands after the move
// before.
void DrawMoveByMove(const tarnex::nc::ui::CPlotView& view, const tarnex::nc::CSheetData& sheet,
                    tarnex::draw::CDrawSurface& surface)
{
    surface.MoveToModel(sheet.startX, sheet.startY);
    for (const auto& move : sheet.moves) {
        surface.SelectPen(view.ScreenPen(move->kind));
        const int k = move->Kind();
        if (k <= 3 || k == 12)
            surface.LineToModel(move->x1, move->y1);
        else
            tarnex::draw::CArcDraw::DrawArcFromCurrent(surface, move->x2, move->y2, move->x1, move->y1,
                                                       surface.Transform(), k == 4 || k == 5 || k == 10 || k == 11);
    }
}

CTransform2D Placement(double scale)
{
    CTransform2D t;
    t.Set(scale, 0, 0, 0, 0);
    return t;
}

// The settings of a plot view, in the default colours; made before the view, which reads them.
struct CDefaultColours {
    CDefaultColours()
    {
        tarnex::uitest::EnsureWidgetApplication();
        CLaserReg::SetDefaultColors(settings.ColorItems);
    }
    CLaserReg settings;
};

// A plot view over a sheet of seeded moves.
struct CSeededView : CDefaultColours {
    explicit CSeededView(int moves) : doc(SeededPlot(moves)), view(doc, settings) {}
    tarnex::nc::CPlotWindowDoc doc;
    tarnex::nc::ui::CPlotView view;
};

} // namespace

// The plot hands its moves' segments to the surface in runs: each segment is still the move's
// own, in its kind's pen, from the end of the move before, whether lines are captured or written
// straight into a picture.
TEST(CPlotView, APaintDrawsEachMoveInItsKindsPenFromTheEndOfTheMoveBefore)
{
    CSeededView seeded(3000);
    tarnex::nc::ui::CPlotView& view = seeded.view;
    const tarnex::nc::CSheetData& sheet = *seeded.doc.Plot().GetCurrentSheet();
    for (const double scale : {8.0, 61.0}) {
        QImage scratch(8, 8, QImage::Format_RGB32);
        std::vector<tarnex::draw::CCapturedLine> painted, expected;
        {
            QPainter painter(&scratch);
            tarnex::draw::CDrawSurface surface(painter);
            surface.SetTransform(Placement(scale));
            surface.SetVisibleArea(QRectF());
            surface.SetCapture(&painted);
            view.OnDraw(surface);
            surface.SetCapture(&expected);
            DrawMoveByMove(view, sheet, surface);
        }
        ASSERT_EQ(painted.size(), expected.size()) << scale;
        for (size_t i = 0; i < painted.size(); ++i) {
            ASSERT_EQ(painted[i].A, expected[i].A) << scale << " line " << i;
            ASSERT_EQ(painted[i].B, expected[i].B) << scale << " line " << i;
            ASSERT_EQ(painted[i].Pen, expected[i].Pen) << scale << " line " << i;
        }
        QImage pictures[2];
        for (int which = 0; which < 2; ++which) {
            QImage& image = pictures[which];
            image = QImage(640, 640, QImage::Format_RGB32);
            image.fill(Qt::white);
            const tarnex::draw::CRasterTarget target = tarnex::draw::CRasterTarget::Of(image);
            QPainter painter(&image);
            tarnex::draw::CDrawSurface surface(painter);
            surface.SetRasterTarget(target);
            surface.SetMapping(1.0, 0, 639, true);
            surface.SetTransform(Placement(scale));
            surface.SetVisibleArea(QRectF());
            if (which == 0)
                view.OnDraw(surface);
            else
                DrawMoveByMove(view, sheet, surface);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << scale;
    }
}

// The view's viewport is painted as opaque: the picture covers all of it, so that what shows is
// the picture alone, with nothing left of the widget's background or what was there before.
TEST(CPlotView, TheViewportShowsItsPictureOverAllOfIt)
{
    CSeededView seeded(200);
    tarnex::nc::ui::CPlotView& view = seeded.view;
    view.resize(320, 240);
    view.OnInitialUpdate();
    view.ZoomExtents();
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage rendered(view.viewport()->size(), QImage::Format_RGB32);
    rendered.fill(Qt::magenta);
    {
        QPainter painter(&rendered);
        view.Render(painter, rendered.rect());
    }
    ASSERT_EQ(shown.size(), rendered.size());
    EXPECT_TRUE(shown == rendered);
}
