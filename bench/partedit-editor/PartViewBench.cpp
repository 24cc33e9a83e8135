// Drawing a generated part as the part window paints it: 5000 rectangular holes, each with a
// lead-in from its centre, a lead-out and two exact stops, inside an outline with a lead-in, into
// a 1920 x 1080 picture.

#include "GeneratedPart.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"
#include "partedit/editor/EditModes.h"
#include "partedit/editor/ModePens.h"
#include "partedit/editor/PartRenderer.h"
#include "platform/Transform2D.h"
#include "platform/draw/DrawRecord.h"
#include "platform/draw/DrawSurface.h"
#include "tests/support/GuiApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

using namespace tarnex::partedit;

namespace {

// Measures the renderer on one shared part in two modes, fitted and zoomed in eight times, and
// sets a bare QPainter replay of the same drawing beside it. Paint times the renderer without a
// display list, then draws once more with one to collect the counters and, when zoomed, checks
// them against a fitted paint. Replay records one paint of the renderer and times only the drawing
// of the recorded primitives. Both need the Qt platform and application in place before they touch
// a painter.
constexpr int kWidth = 1920, kHeight = 1080;
using partedit_bench::kColumns;
using partedit_bench::kRows;
using partedit_bench::Setup;

// Built on the first call and then shared by all the benchmarks in the process, so the 5000 holes
// are made once and outside the timed loops. A benchmark that changed the part would alter the
// results of those after it.
Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

// The drawing counter of one paint: the same whatever is culled.
int Counted(const CModePens& pens, const CRenderOptions& options, const CTransform2D& t, QImage& image)
{
    Setup& setup = TheSetup();
    QPainter painter(&image);
    tarnex::draw::CDrawSurface dc(painter);
    dc.SetMapping(1.0, 0, kHeight - 1, true);
    dc.SetTransform(t);
    CDisplayList list;
    CPartRenderer renderer(pens, setup.bridge->Services, options);
    // The counter is kept in the display list, so the list must be attached before Draw. What
    // lands in the image is of no interest here.
    renderer.SetDisplayList(&list);
    renderer.Draw(dc, *setup.part);
    return list.Counter;
}

// Paints the part in the mode as the view does: the background, then the part through the
// mapping of the view fitted to the part and zoomed by `zoom` about its centre.
void Paint(benchmark::State& state, int mode, double zoom)
{
    // The platform must be chosen before the application object exists, and a choice already made
    // in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnex::test::EnsureGuiApplication();
    Setup& setup = TheSetup();
    const CPart& part = *setup.part;
    const CModePens pens = BuildModePens(mode, setup.settings, 0, tarnex::draw::Rgb(255, 255, 255));
    const uint32_t back = pens.BackColour;
    // The colour holds red in its lowest byte, then green, then blue: 0xFF8000 gives red 0, green
    // 128 and blue 255. QColor takes them in the order red, green, blue.
    const QColor background(int(back & 0xFF), int(back >> 8 & 0xFF), int(back >> 16 & 0xFF));

    const double fit = 0.95 * std::min(kWidth / part.SizeX, kHeight / part.SizeY);
    // The fit is about 17.8 pixels per inch for this part. A zoom of 8 makes it about 142, so the
    // picture then shows only some 13.5 by 7.6 inches around the centre at (50.75, 26).
    const double scale = fit * zoom;
    const double cx = part.MinX + part.SizeX / 2, cy = part.MinY + part.SizeY / 2;
    CTransform2D t;
    // Dividing by the scale gives offsets in part units, and working them out from the zoomed
    // scale keeps the part's centre in the middle of the picture at any zoom.
    t.Set(scale, (kWidth / 2.0 - scale * cx) / scale, (kHeight / 2.0 - scale * cy) / scale, 0, 0);
    CRenderOptions options;
    // The renderer is told the zoom separately from the transform, so the two must be changed
    // together.
    options.Zoom = zoom;
    options.MachineType = setup.config.MachineType;
    options.FullFeatureControl = setup.config.IsFullFeatureControl();

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    CDisplayList list;
    int strokes = 0, markers = 0, counter = 0;
    for (auto _ : state) {
        image.fill(background);
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, kHeight - 1, true);
        dc.SetTransform(t);
        // No display list is attached here, so the timing holds the drawing alone and not the
        // collecting of strokes and markers.
        CPartRenderer renderer(pens, setup.bridge->Services, options);
        renderer.Draw(dc, part);
        benchmark::DoNotOptimize(image.constBits());
    }
    // One more paint with the display list, outside the timing, for the counters.
    {
        // Draws over the last timed picture without clearing it, as only the list is read
        // afterwards. The enclosing block ends this painter before Counted opens another on the
        // same image.
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, kHeight - 1, true);
        dc.SetTransform(t);
        CPartRenderer renderer(pens, setup.bridge->Services, options);
        renderer.SetDisplayList(&list);
        renderer.Draw(dc, part);
        strokes = int(list.Strokes.size());
        // Two separate lists of the display list are added into one figure.
        markers = int(list.Markers.size()) + int(list.Marks.size());
        counter = list.Counter;
    }
    // Zoomed in, most of the part is culled, but the counter runs on as if all were drawn.
    if (zoom > 1) {
        CTransform2D fitted;
        // The same centring as above, but from the unzoomed scale. The options copy must go back
        // to a zoom of 1 with it, or the transform and the options would disagree.
        fitted.Set(fit, (kWidth / 2.0 - fit * cx) / fit, (kHeight / 2.0 - fit * cy) / fit, 0, 0);
        CRenderOptions plain = options;
        plain.Zoom = 1;
        // The image serves as scratch space. A difference makes the benchmark report an error in
        // place of its result.
        if (Counted(pens, plain, fitted, image) != counter)
            state.SkipWithError("the counter differs between the fitted and the zoomed paint");
    }
    state.counters["strokes"] = strokes;
    state.counters["markers"] = markers;
    state.counters["counted"] = counter;
}

// Turns a pen of the drawing layer into a Qt pen for the replay, which bypasses that layer.
QPen ToQPen(const tarnex::draw::CPen& pen)
{
    // A null pen draws no line, so its colour and width don't matter.
    if (pen.Style == tarnex::draw::PenStyle::Null)
        return QPen(Qt::NoPen);
    QPen q(QColor(int(pen.Colour & 0xFF), int(pen.Colour >> 8 & 0xFF), int(pen.Colour >> 16 & 0xFF)));
    // Any style other than dash and dot becomes a solid line.
    q.setStyle(pen.Style == tarnex::draw::PenStyle::Dash  ? Qt::DashLine
               : pen.Style == tarnex::draw::PenStyle::Dot ? Qt::DotLine
                                                          : Qt::SolidLine);
    // A cosmetic pen keeps its width in device pixels whatever transform the painter has.
    q.setCosmetic(true);
    // A width of 0 is raised to 1, the thinnest line drawn here.
    q.setWidth(std::max(1, pen.Width));
    // Flat caps end a line at its end point instead of half a pen width beyond it.
    q.setCapStyle(Qt::FlatCap);
    return q;
}

// The floor: the same primitives as the fitted paint, recorded once and drawn straight through
// QPainter in device pixels, pens and brushes set only when they change.
void Replay(benchmark::State& state, int mode)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tarnex::test::EnsureGuiApplication();
    Setup& setup = TheSetup();
    const CPart& part = *setup.part;
    const CModePens pens = BuildModePens(mode, setup.settings, 0, tarnex::draw::Rgb(255, 255, 255));
    const double fit = 0.95 * std::min(kWidth / part.SizeX, kHeight / part.SizeY);
    const double cx = part.MinX + part.SizeX / 2, cy = part.MinY + part.SizeY / 2;
    CTransform2D t;
    t.Set(fit, (kWidth / 2.0 - fit * cx) / fit, (kHeight / 2.0 - fit * cy) / fit, 0, 0);
    CRenderOptions options;
    options.MachineType = setup.config.MachineType;
    options.FullFeatureControl = setup.config.IsFullFeatureControl();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    tarnex::draw::CDrawRecord record;
    {
        // One untimed paint fills the record. The block closes this painter before the loop opens
        // its own, since an image takes one painter at a time.
        QPainter painter(&image);
        tarnex::draw::CDrawSurface dc(painter);
        dc.SetMapping(1.0, 0, kHeight - 1, true);
        dc.SetTransform(t);
        // The recorder must be set before Draw, or the record stays empty and the loop has nothing
        // to replay.
        dc.SetRecorder(&record);
        CPartRenderer renderer(pens, setup.bridge->Services, options);
        renderer.Draw(dc, part);
    }
    // Kept across items and iterations: clear() leaves the capacity in place, so the vector soon
    // stops allocating within the timed loop.
    std::vector<QPoint> points;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        tarnex::draw::CPen pen{tarnex::draw::PenStyle::Null, 0, 1};
        tarnex::draw::CBrush brush{tarnex::draw::BrushStyle::Null, 1};
        for (const tarnex::draw::CDrawnPrimitive& item : record.Items) {
            // All three pen fields are compared, so a run of items with equal pens costs one
            // setPen: pens A, A, B, B make two calls, not four.
            if (item.Pen.Style != pen.Style || item.Pen.Colour != pen.Colour || item.Pen.Width != pen.Width) {
                pen = item.Pen;
                painter.setPen(ToQPen(pen));
            }
            if (item.Brush.Style != brush.Style || item.Brush.Colour != brush.Colour) {
                brush = item.Brush;
                painter.setBrush(brush.Style == tarnex::draw::BrushStyle::Null
                                     ? QBrush(Qt::NoBrush)
                                     : QBrush(QColor(int(brush.Colour & 0xFF), int(brush.Colour >> 8 & 0xFF),
                                                     int(brush.Colour >> 16 & 0xFF))));
            }
            points.clear();
            // Rounds to the nearest whole pixel, so 10.6 becomes 11; the replay draws with integer
            // coordinates only.
            for (const QPointF& d : item.Device)
                points.push_back(d.toPoint());
            // A line and a rectangle read the first two points unchecked, so such an item must
            // carry at least two. Items of any other kind are passed over.
            switch (item.Kind) {
            case tarnex::draw::DrawKind::Line:
                painter.drawLine(points[0], points[1]);
                break;
            case tarnex::draw::DrawKind::Polyline:
                painter.drawPolyline(points.data(), int(points.size()));
                break;
            case tarnex::draw::DrawKind::Rectangle:
                // The two corners may come in any order; normalized() swaps them where the width
                // or height would be negative.
                painter.drawRect(QRect(points[0], points[1]).normalized());
                break;
            default:
                break;
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    // Counts all recorded items, including kinds that the replay passes over.
    state.counters["primitives"] = double(record.Items.size());
}

// Fitted, zoomed and bare runs of one mode belong together: fitted less bare is roughly what the
// renderer and drawing layer add to QPainter.
void BM_LeadInsFitted(benchmark::State& state) { Paint(state, kModeLeadIn, 1); }
void BM_ExactStopsFitted(benchmark::State& state) { Paint(state, kModeExactStop, 1); }
void BM_LeadInsZoomed8(benchmark::State& state) { Paint(state, kModeLeadIn, 8); }
void BM_ExactStopsZoomed8(benchmark::State& state) { Paint(state, kModeExactStop, 8); }
void BM_LeadInsBareQPainter(benchmark::State& state) { Replay(state, kModeLeadIn); }
void BM_ExactStopsBareQPainter(benchmark::State& state) { Replay(state, kModeExactStop); }

} // namespace

BENCHMARK(BM_LeadInsFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactStopsFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeadInsZoomed8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactStopsZoomed8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeadInsBareQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactStopsBareQPainter)->Unit(benchmark::kMillisecond);
