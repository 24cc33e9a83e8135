// Drawing a large drawing as the drawing window paints it, and selecting with a window over it.
// The drawing: 100,000 entities on eight layers made from a fixed seed, as dxf_read_bench.py makes
// its file (a quarter each lines, arcs, circles and closed lightweight polylines with bulges, over
// 1000 x 1000 units), written as DXF text and read by the program's reader. The paint goes into a
// 1920 x 1080 picture through the view's mapping: logical units of a hundredth of a drawing unit,
// the background filled, the entities in the selected and unselected pens, culled against the
// visible area.

#include "bench/cad/GeneratedDrawing.h"
#include "cad/CadFile.h"
#include "cad/CadRender.h"
#include "cad/CadSelection.h"
#include "config/LaserReg.h"
#include "platform/Transform2D.h"
#include "platform/draw/DrawRecord.h"
#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using namespace tarnex::cad;

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kEntities = tarnex::bench::kDrawingEntities;
constexpr double kUnitsPerDrawingUnit = 100; // the view's logical units

struct Setup {
    CLaserReg settings;
    CCadFile drawing;
    bool read = false;

    Setup()
    {
        read = bool(drawing.ReadDxfBytes(tarnex::bench::GenerateDxf(7), {}));
        drawing.ComputeExtents();
    }
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

// The view's mapping with the drawing's box fitted (95 %) and zoomed by `zoom` about its centre.
struct CViewPlace {
    double Ppu = 1, OriginX = 0, OriginY = 0;
    QRect Visible;

    CViewPlace(const CCadFile& d, double zoom)
    {
        const double w = (d.MaxX - d.MinX) * kUnitsPerDrawingUnit, h = (d.MaxY - d.MinY) * kUnitsPerDrawingUnit;
        Ppu = 0.95 * std::min(kWidth / w, kHeight / h) * zoom;
        const double cx = (d.MinX + d.MaxX) / 2 * kUnitsPerDrawingUnit,
                     cy = (d.MinY + d.MaxY) / 2 * kUnitsPerDrawingUnit;
        OriginX = kWidth / 2.0 - Ppu * cx;
        OriginY = kHeight / 2.0 + Ppu * cy;
        Visible = QRect(QPoint(int(std::floor(-OriginX / Ppu)), int(std::floor((OriginY - kHeight) / Ppu))),
                        QPoint(int(std::ceil((kWidth - OriginX) / Ppu)), int(std::ceil(OriginY / Ppu))));
    }
};

// Paints as the drawing window does (`screen`: its picture written pixel by pixel) or through
// the painter, as printing and the previews do.
void Paint(benchmark::State& state, double zoom, bool endpoints, bool screen)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnex::test::EnsureGuiApplication();
    Setup& setup = TheSetup();
    if (!setup.read || setup.drawing.Entities.GetCount() < kEntities) {
        state.SkipWithError("the generated drawing did not read");
        return;
    }
    const CViewPlace place(setup.drawing, zoom);
    CTransform2D toLogical;
    toLogical.Set(kUnitsPerDrawingUnit, 0, 0, 0, 0);
    const CCadPens pens = CCadPens::Screen(setup.settings);
    const uint32_t back = CadBackground(setup.settings);
    const QColor background(int(back & 0xFF), int(back >> 8 & 0xFF), int(back >> 16 & 0xFF));
    CCadDrawOptions options;
    options.ShowEndpoints = endpoints;
    options.Visible = place.Visible;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const QTransform toPixels(place.Ppu, 0, 0, -place.Ppu, place.OriginX, place.OriginY);
    for (auto _ : state) {
        image.fill(background);
        if (screen) {
            RasteriseCadDrawing(image, toLogical, toPixels, setup.drawing, pens, options);
        } else {
            QPainter painter(&image);
            tarnex::draw::CDrawSurface dc(painter);
            dc.SetMapping(place.Ppu, place.OriginX, place.OriginY, true);
            dc.SetTransform(toLogical);
            DrawCadDrawing(dc, setup.drawing, pens, options);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    // The share of the picture drawn: the paint is not empty.
    int drawn = 0;
    for (int y = 0; y < kHeight; y += 4) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kWidth; x += 4)
            drawn += row[x] != background.rgb();
    }
    if (drawn == 0)
        state.SkipWithError("the paint left the picture empty");
    // One more paint, recorded, outside the timing: how many segments and pixels of line it draws.
    {
        tarnex::draw::CDrawRecord record;
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(place.Ppu, place.OriginX, place.OriginY, true);
        dc.SetTransform(toLogical);
        dc.SetRecorder(&record);
        DrawCadDrawing(dc, setup.drawing, pens, options);
        double segments = 0, pixels = 0;
        for (const tarnex::draw::CDrawnPrimitive& item : record.Items) {
            if (item.Kind != tarnex::draw::DrawKind::Line && item.Kind != tarnex::draw::DrawKind::Polyline)
                continue;
            for (size_t i = 1; i < item.Device.size(); ++i) {
                const QPointF d = item.Device[i] - item.Device[i - 1];
                ++segments;
                pixels += std::max(std::fabs(d.x()), std::fabs(d.y()));
            }
        }
        state.counters["segments"] = segments;
        state.counters["linePixels"] = pixels;
    }
    state.counters["entities"] = double(setup.drawing.Entities.GetCount());
    state.counters["sampledDrawn"] = drawn;
}

void BM_ScreenZoomExtents(benchmark::State& state) { Paint(state, 1, false, true); }
void BM_ScreenZoomExtentsEndpoints(benchmark::State& state) { Paint(state, 1, true, true); }
void BM_ScreenZoomed8(benchmark::State& state) { Paint(state, 8, false, true); }
void BM_PainterZoomExtents(benchmark::State& state) { Paint(state, 1, false, false); }
void BM_PainterZoomed8(benchmark::State& state) { Paint(state, 8, false, false); }

// A window over the middle ninth of the drawing, alternately deselecting and selecting what lies
// inside, as the window modes do.
void BM_WindowSelect(benchmark::State& state)
{
    Setup& setup = TheSetup();
    if (!setup.read) {
        state.SkipWithError("the generated drawing did not read");
        return;
    }
    CCadFile& d = setup.drawing;
    const double w = d.MaxX - d.MinX, h = d.MaxY - d.MinY;
    CCadSelection selection(d);
    int mode = CCadSelection::kWindowDeselect;
    for (auto _ : state) {
        const CDrawingBox changed =
            selection.Window(d.MinX + w / 3, d.MinY + h / 3, d.MinX + 2 * w / 3, d.MinY + 2 * h / 3, mode);
        benchmark::DoNotOptimize(changed);
        mode = 1 - mode;
    }
    // Everything back to selected, and the number the window holds.
    selection.Window(d.MinX - 1, d.MinY - 1, d.MaxX + 1, d.MaxY + 1, CCadSelection::kWindowSelect);
    selection.Window(d.MinX + w / 3, d.MinY + h / 3, d.MinX + 2 * w / 3, d.MinY + 2 * h / 3,
                     CCadSelection::kWindowDeselect);
    int inside = 0;
    for (const CEntityData* e : d.Entities)
        inside += e->Selected == 0;
    selection.Window(d.MinX - 1, d.MinY - 1, d.MaxX + 1, d.MaxY + 1, CCadSelection::kWindowSelect);
    if (inside == 0)
        state.SkipWithError("the window held no entity");
    state.counters["inside"] = inside;
}

BENCHMARK(BM_ScreenZoomExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenZoomExtentsEndpoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenZoomed8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterZoomExtents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PainterZoomed8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowSelect)->Unit(benchmark::kMillisecond);

} // namespace
