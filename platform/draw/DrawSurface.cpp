#include "platform/draw/DrawSurface.h"

#include "platform/draw/DrawRecord.h"
#include "platform/draw/TextStamps.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QLine>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarnex::draw {

namespace {

QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

Qt::BrushStyle ToQtStyle(BrushStyle s)
{
    switch (s) {
    case BrushStyle::Null:
        return Qt::NoBrush;
    case BrushStyle::Solid:
        return Qt::SolidPattern;
    case BrushStyle::Horizontal:
        return Qt::HorPattern;
    case BrushStyle::Vertical:
        return Qt::VerPattern;
    case BrushStyle::FallingDiagonal:
        return Qt::FDiagPattern;
    case BrushStyle::RisingDiagonal:
        return Qt::BDiagPattern;
    case BrushStyle::Cross:
        return Qt::CrossPattern;
    case BrushStyle::DiagonalCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

Qt::PenStyle ToQtStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Solid:
        return Qt::SolidLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::Null:
        return Qt::NoPen;
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::DashDot:
        return Qt::DashDotLine;
    }
    return Qt::SolidLine;
}

// The pens' patterns in pixels, on and off, as the painter draws them one pixel wide.
std::vector<int> DashesOf(PenStyle s)
{
    switch (s) {
    case PenStyle::Dot:
        return {1, 2};
    case PenStyle::Dash:
        return {4, 2};
    case PenStyle::DashDot:
        return {4, 2, 1, 2};
    default:
        return {};
    }
}

QPolygon ToPolygon(const QPoint* points, size_t count)
{
    QPolygon poly{int(count)};
    for (size_t i = 0; i < count; ++i)
        poly[int(i)] = points[i];
    return poly;
}

} // namespace

CDrawSurface::CDrawSurface(QPainter& painter) : painter_(painter)
{
    painter_.save();
    if (const QPaintDevice* device = painter_.device())
        visible_ = QRectF(0, 0, device->width(), device->height());
    SetMapping(1.0, 0.0, 0.0, false);
    SetAntialiasing(false);
    ApplyPen();
    SyncBrush();
}

CDrawSurface::~CDrawSurface()
{
    Flush();
    painter_.restore();
}

void CDrawSurface::Flush()
{
    LeaveTexts();
    FlushLines();
}

void CDrawSurface::FlushLines()
{
    // Lines written straight in end their batch wherever the painter's would have ended.
    if (raster_)
        raster_->EndLines();
    directLines_ = 0;
    if (batchLines_.empty() && batchDots_.empty())
        return;
    // Someone may have changed the painter since the lines were given: they are drawn as given.
    const bool same = painter_.pen() == batchPen_ && painter_.worldTransform() == batchTransform_ &&
                      painter_.testRenderHint(QPainter::Antialiasing) == batchAntialias_;
    if (!same) {
        painter_.save();
        painter_.setPen(batchPen_);
        painter_.setWorldTransform(batchTransform_);
        painter_.setRenderHint(QPainter::Antialiasing, batchAntialias_);
    }
    if (!batchLines_.empty())
        painter_.drawLines(batchLines_.data(), int(batchLines_.size()));
    if (!batchDots_.empty())
        painter_.drawPoints(batchDots_.data(), int(batchDots_.size()));
    if (!same)
        painter_.restore();
    batchLines_.clear();
    batchDots_.clear();
}

void CDrawSurface::SetMapping(double pixelsPerUnit, double originX, double originY, bool yUp)
{
    Flush();
    painter_.setWorldTransform(QTransform(pixelsPerUnit, 0, 0, yUp ? -pixelsPerUnit : pixelsPerUnit, originX, originY));
    UpdateRaster();
}

void CDrawSurface::SetRasterTarget(const CRasterTarget& target)
{
    Flush();
    rasterTarget_ = target;
    UpdateRaster();
}

void CDrawSurface::UpdateRaster()
{
    LeaveTexts();
    raster_.reset();
    if (!rasterTarget_.Valid())
        return;
    // The device mapping holds the picture's pixel ratio as well as the surface's mapping.
    const QTransform device = painter_.deviceTransform();
    raster_.emplace(rasterTarget_, device);
    // Texts are written as the painter draws them into an RGB32 picture of one pixel a device
    // unit.
    const auto* image = dynamic_cast<const QImage*>(painter_.device());
    stampTexts_ = image && image->format() == QImage::Format_RGB32 && image->devicePixelRatio() == 1 &&
                  image->constBits() == reinterpret_cast<const uchar*>(rasterTarget_.Bits);
    rasterPixelsX_ = std::hypot(device.m11(), device.m12());
    rasterPixelsY_ = std::hypot(device.m21(), device.m22());
    raster_->SetColour(pen_.Colour);
    raster_->SetDashes(DashesOf(pen_.Style));
}

void CDrawSurface::SetupBottomLeft(int height, int x, int y) { SetMapping(1.0, x, height - 1 - y, true); }

QPointF CDrawSurface::ToDevice(QPoint logical) const { return World().map(QPointF(logical)); }

const QTransform& CDrawSurface::World() const { return inTexts_ ? textsWorld_ : painter_.worldTransform(); }

QPoint CDrawSurface::ToLogical(double x, double y) const
{
    int32_t lx = 0, ly = 0;
    transform_.ApplyRounded(x, y, lx, ly);
    return QPoint(lx, ly);
}

void CDrawSurface::SetAntialiasing(bool on)
{
    Flush();
    antialias_ = on;
    painter_.setRenderHint(QPainter::Antialiasing, on);
    painter_.setRenderHint(QPainter::TextAntialiasing, on);
}

CPen CDrawSurface::SelectPen(const CPen& pen)
{
    const CPen old = pen_;
    if (pen == pen_)
        return old;
    // A pen that differs only in its colour from one whose lines go straight into the raster
    // keeps its pattern and width: a plot changes colour every few moves, and setting the
    // raster's pattern again costs more than a short run of lines.
    if (Direct() && pen.Style == pen_.Style && pen.Width == pen_.Width) {
        FlushForRaster();
        pen_.Colour = pen.Colour;
        raster_->SetColour(pen.Colour);
        painterPenStale_ = true;
        return old;
    }
    pen_ = pen;
    ApplyPen();
    return old;
}

CBrush CDrawSurface::SelectBrush(const CBrush& brush)
{
    const CBrush old = brush_;
    brush_ = brush;
    return old;
}

void CDrawSurface::SetPrintPenScale(double pixelsPerUnit)
{
    const QPaintEngine* engine = painter_.paintEngine();
    SetPenScale(engine && engine->type() == QPaintEngine::Picture ? 1 : pixelsPerUnit);
}

void CDrawSurface::ApplyPen()
{
    FlushForRaster();
    directPen_ = false;
    painterPenStale_ = false;
    if (pen_.Style == PenStyle::Null) {
        SetPainterPen(QPen(Qt::NoPen));
        return;
    }
    directPen_ = PenWidth() == 1;
    if (raster_) {
        raster_->SetColour(pen_.Colour);
        raster_->SetDashes(DashesOf(pen_.Style));
    }
    // Lines in it go straight into the picture: the painter is given the pen when it draws with
    // it. A plot changes pens every few moves, and setting the painter's pen costs more than a
    // move's lines.
    if (Direct()) {
        painterPenStale_ = true;
        return;
    }
    SetPainterPen(PainterPen());
}

int CDrawSurface::PenWidth() const
{
    // Widths are device pixels at every zoom, as a view's pens are.
    return std::max(1, int(std::lround((pen_.Width < 1 ? 1 : pen_.Width) * penScale_)));
}

QPen CDrawSurface::PainterPen() const
{
    QPen pen(ToQColor(pen_.Colour));
    pen.setStyle(ToQtStyle(pen_.Style));
    pen.setCosmetic(true);
    pen.setWidth(PenWidth());
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void CDrawSurface::SyncPainterPen()
{
    if (!painterPenStale_)
        return;
    painterPenStale_ = false;
    SetPainterPen(PainterPen());
}

void CDrawSurface::SetPainterPen(const QPen& pen)
{
    // While the painter is set for texts the pen waits for the painter's own state.
    if (inTexts_)
        textsPendingPen_ = pen;
    else
        painter_.setPen(pen);
}

void CDrawSurface::FlushForRaster()
{
    // Set for texts, no lines wait for the painter (they would have taken it back first).
    if (inTexts_)
        FlushLines();
    else
        Flush();
}

void CDrawSurface::SyncBrush()
{
    LeaveTexts();
    // Given to the painter only when the painter fills: fills written straight into a picture,
    // most of a layout's, need not set the painter up for each. The painter's own is compared,
    // as a caller may have restored the painter since.
    const QBrush& current = painter_.brush();
    const Qt::BrushStyle style = ToQtStyle(brush_.Style);
    const QColor colour = ToQColor(brush_.Colour);
    if (current.style() != style || current.color() != colour)
        painter_.setBrush(QBrush(colour, style));
}

void CDrawSurface::MoveTo(QPoint p)
{
    current_ = p;
    if (inPath_)
        path_.moveTo(p);
}

namespace {

// A layout of thousands of parts is mostly single lines: one call for a run of them.
constexpr size_t kBatchLimit = 4096;

} // namespace

void CDrawSurface::StrokeSegment(QPoint a, QPoint b)
{
    if (batchLines_.empty() && batchDots_.empty() && !Direct()) {
        LeaveTexts();
        SyncPainterPen();
        batchPen_ = painter_.pen();
        batchTransform_ = painter_.worldTransform();
        batchAntialias_ = painter_.testRenderHint(QPainter::Antialiasing);
    }
    if (Direct()) {
        if (!batchLines_.empty() || !batchDots_.empty() || directLines_ >= kBatchLimit)
            Flush();
        ++directLines_;
        raster_->Line(a, b);
        return;
    }
    if (a == b)
        batchDots_.push_back(a);
    else
        batchLines_.emplace_back(a, b);
    if (batchLines_.size() + batchDots_.size() >= kBatchLimit)
        Flush();
}

void CDrawSurface::LineTo(QPoint p)
{
    if (inPath_) {
        if (path_.elementCount() == 0)
            path_.moveTo(current_);
        path_.lineTo(p);
    } else if (capture_) {
        if (pen_.Style != PenStyle::Null)
            capture_->push_back({pen_, current_, p});
    } else {
        const QPoint ends[] = {current_, p};
        Record(DrawKind::Line, ends, 2);
        if (pen_.Style != PenStyle::Null)
            StrokeSegment(current_, p);
    }
    current_ = p;
}

void CDrawSurface::LinesTo(const QPoint* points, size_t count)
{
    if (inPath_ || capture_ || record_ || pen_.Style == PenStyle::Null || !Direct()) {
        for (size_t i = 0; i < count; ++i)
            LineTo(points[i]);
        return;
    }
    // Straight into the raster, in pieces that end where a batch of single lines would.
    if (!batchLines_.empty() || !batchDots_.empty())
        Flush();
    for (size_t i = 0; i < count;) {
        if (directLines_ >= kBatchLimit)
            Flush();
        const size_t n = std::min(count - i, kBatchLimit - directLines_);
        raster_->LinesFrom(current_, points + i, n);
        directLines_ += n;
        current_ = points[i + n - 1];
        i += n;
    }
}

void CDrawSurface::Polyline(const QPoint* points, size_t count)
{
    Flush();
    if (count < 2)
        return;
    if (record_)
        Record(DrawKind::Polyline, points, count);
    if (Direct()) {
        raster_->Polyline(points, count);
        return;
    }
    SyncPainterPen();
    painter_.drawPolyline(ToPolygon(points, count));
}

void CDrawSurface::PolylineAt(QPoint at, const QPoint* shape, size_t count)
{
    if (count < 2 || record_ || !Direct()) {
        shiftedFigure_.clear();
        for (size_t i = 0; i < count; ++i)
            shiftedFigure_.push_back(at + shape[i]);
        Polyline(shiftedFigure_.data(), count);
        return;
    }
    Flush();
    raster_->ShapeAt(at, shape, count, false);
}

void CDrawSurface::Lines(const QPoint* points, size_t count, bool apart)
{
    Flush();
    count -= count % 2;
    if (count == 0)
        return;
    if (record_)
        for (size_t i = 0; i < count; i += 2)
            Record(DrawKind::Line, points + i, 2);
    current_ = points[count - 1];
    if (pen_.Style == PenStyle::Null)
        return;
    if (Direct()) {
        if (apart) {
            raster_->LinesApart(points, count);
            return;
        }
        for (size_t i = 0; i < count; i += 2)
            raster_->Line(points[i], points[i + 1]);
        raster_->EndLines();
        return;
    }
    SyncPainterPen();
    if (apart) {
        for (size_t i = 0; i < count; i += 2) {
            const QLine line(points[i], points[i + 1]);
            if (points[i] == points[i + 1])
                painter_.drawPoints(points + i, 1);
            else
                painter_.drawLines(&line, 1);
        }
        return;
    }
    std::vector<QLine> lines;
    std::vector<QPoint> dots;
    lines.reserve(count / 2);
    for (size_t i = 0; i < count; i += 2) {
        if (points[i] == points[i + 1])
            dots.push_back(points[i]);
        else
            lines.emplace_back(points[i], points[i + 1]);
    }
    if (!lines.empty())
        painter_.drawLines(lines.data(), int(lines.size()));
    if (!dots.empty())
        painter_.drawPoints(dots.data(), int(dots.size()));
}

void CDrawSurface::Polylines(const CPolylineRuns& runs)
{
    Flush();
    batchDots_.clear();
    const QPoint* run = runs.Points.data();
    if (Direct()) {
        for (int count : runs.Counts) {
            if (record_) {
                const QPoint ends[] = {run[0], run[0]};
                if (count == 1)
                    Record(DrawKind::Line, ends, 2);
                else if (count > 1)
                    Record(DrawKind::Polyline, run, size_t(count));
            }
            if (count > 0)
                raster_->Polyline(run, size_t(count));
            run += count;
        }
        if (!runs.Points.empty())
            current_ = runs.Points.back();
        return;
    }
    SyncPainterPen();
    for (int count : runs.Counts) {
        if (count == 1) {
            const QPoint ends[] = {run[0], run[0]};
            Record(DrawKind::Line, ends, 2);
            batchDots_.push_back(run[0]);
        } else if (count > 1) {
            Record(DrawKind::Polyline, run, size_t(count));
            if (pen_.Style != PenStyle::Null)
                painter_.drawPolyline(run, count);
        }
        run += count;
    }
    if (!runs.Points.empty())
        current_ = runs.Points.back();
    if (!batchDots_.empty() && pen_.Style != PenStyle::Null)
        painter_.drawPoints(batchDots_.data(), int(batchDots_.size()));
    batchDots_.clear();
}

void CDrawSurface::Polygon(const QPoint* points, size_t count)
{
    Flush();
    if (count < 2)
        return;
    Record(DrawKind::Polygon, points, count);
    if (Direct()) {
        // The painter fills, the outline goes with the other lines.
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        path.addPolygon(ToPolygon(points, count));
        path.closeSubpath();
        Fill(path);
        raster_->PolygonOutline(points, count);
        return;
    }
    SyncBrush();
    SyncPainterPen();
    painter_.drawPolygon(ToPolygon(points, count), Qt::OddEvenFill);
}

void CDrawSurface::FillPolygon(const QPoint* points, size_t count)
{
    Flush();
    if (count < 3)
        return;
    Record(DrawKind::FillPolygon, points, count);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(ToPolygon(points, count));
    path.closeSubpath();
    Fill(path);
}

void CDrawSurface::Fill(const QPainterPath& path)
{
    LeaveTexts();
    if (brush_.Style == BrushStyle::Null)
        return;
    if (raster_ && !antialias_ && brush_.Style == BrushStyle::Solid && FillDirect(path))
        return;
    SyncBrush();
    const Qt::BrushStyle style = painter_.brush().style();
    if (!raster_ || style == Qt::SolidPattern) {
        painter_.fillPath(path, painter_.brush());
        return;
    }
    // A hatch is laid from the logical origin's pixel, so that a picture moved by whole pixels
    // and finished in strips shows it as a picture drawn whole does.
    const QTransform toDevice = painter_.worldTransform();
    painter_.save();
    painter_.resetTransform();
    painter_.setBrushOrigin(toDevice.map(QPointF(0, 0)));
    painter_.fillPath(toDevice.map(path), painter_.brush());
    painter_.restore();
}

bool CDrawSurface::FillDirect(const QPainterPath& path)
{
    // Figures of moves and lines from logical points, as every path here is made.
    fillPoints_.clear();
    fillCounts_.clear();
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isCurveTo())
            return false;
        if (e.isMoveTo() || fillCounts_.empty())
            fillCounts_.push_back(0);
        fillPoints_.emplace_back(qRound(e.x), qRound(e.y));
        ++fillCounts_.back();
    }
    FillFigures(fillPoints_.data(), fillCounts_.data(), fillCounts_.size());
    return true;
}

void CDrawSurface::FillFigures(const QPoint* points, const int* counts, size_t figures)
{
    raster_->SetColour(brush_.Colour);
    raster_->FillFigures(points, counts, figures);
    raster_->SetColour(pen_.Colour);
}

void CDrawSurface::Rectangle(QPoint a, QPoint b)
{
    Flush();
    const QPoint corners[] = {a, b};
    Record(DrawKind::Rectangle, corners, 2);
    if (raster_ && !antialias_ && pen_.Style == PenStyle::Null && brush_.Style == BrushStyle::Solid) {
        // The pixels whose middles lie inside, as the painter fills a rectangle without a pen.
        const QRectF d = painter_.deviceTransform().mapRect(QRectF(QRect(a, b).normalized()));
        const int x0 = int(std::ceil(d.left() - 0.5)), x1 = int(std::ceil(d.right() - 0.5));
        const int y0 = int(std::ceil(d.top() - 0.5)), y1 = int(std::ceil(d.bottom() - 0.5));
        raster_->SetColour(brush_.Colour);
        raster_->FillDeviceRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
        raster_->SetColour(pen_.Colour);
        return;
    }
    if (Direct() && (brush_.Style == BrushStyle::Solid || brush_.Style == BrushStyle::Null)) {
        // As the painter draws it: the pixels whose middles lie inside filled, then the outline
        // of the rectangle a unit wider and higher, as a polygon's.
        const QRect r = QRect(a, b).normalized();
        if (brush_.Style == BrushStyle::Solid) {
            const QRectF d = painter_.deviceTransform().mapRect(QRectF(r));
            const int x0 = int(std::ceil(d.left() - 0.5)), x1 = int(std::ceil(d.right() - 0.5));
            const int y0 = int(std::ceil(d.top() - 0.5)), y1 = int(std::ceil(d.bottom() - 0.5));
            raster_->SetColour(brush_.Colour);
            raster_->FillDeviceRect(QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)));
            raster_->SetColour(pen_.Colour);
        }
        raster_->RectangleOutline(r.topLeft(), r.bottomRight() + QPoint(1, 1));
        return;
    }
    if (raster_ && brush_.Style != BrushStyle::Solid && brush_.Style != BrushStyle::Null) {
        // A hatch laid as every fill of a picture lays it, then the outline over it.
        QPainterPath path;
        path.addRect(QRectF(QRect(a, b).normalized()));
        Fill(path);
        SyncBrush();
        SyncPainterPen();
        const QBrush brush = painter_.brush();
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(QRect(a, b).normalized());
        painter_.setBrush(brush);
        return;
    }
    SyncBrush();
    SyncPainterPen();
    painter_.drawRect(QRect(a, b).normalized());
}

void CDrawSurface::DrawPicture(const QImage& picture, QPointF deviceTopLeft)
{
    Flush();
    if (record_) {
        CDrawnPrimitive item;
        item.Kind = DrawKind::Rectangle;
        item.Pen = pen_;
        item.Brush = brush_;
        const QSizeF size = picture.deviceIndependentSize();
        item.Device = {deviceTopLeft, deviceTopLeft + QPointF(size.width(), size.height())};
        record_->Items.push_back(std::move(item));
    }
    painter_.save();
    painter_.resetTransform();
    painter_.drawImage(deviceTopLeft, picture);
    painter_.restore();
}

void CDrawSurface::TextOut(QPoint at, const QString& text)
{
    Flush();
    Record(DrawKind::Text, &at, 1, text);
    const QPointF device = ToDevice(at);
    painter_.save();
    painter_.resetTransform();
    painter_.setFont(font_);
    painter_.setPen(ToQColor(textColour_));
    painter_.drawStaticText(device, LaidOut(text));
    painter_.restore();
}

const QStaticText& CDrawSurface::LaidOut(const QString& text)
{
    auto it = texts_.find(text);
    if (it == texts_.end()) {
        // Labels are few; a surface that is handed ever new texts keeps a bounded list.
        if (texts_.size() >= 4096)
            texts_.clear();
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), font_);
        it = texts_.emplace(text, std::move(laid)).first;
    }
    return it->second;
}

void CDrawSurface::TextOutCentred(QPoint baseline, const QString& text)
{
    // No list made for one: a layout labels each part as it draws it.
    const std::pair<QPoint, QString> one{baseline, text};
    CentredTexts(&one, 1);
}

void CDrawSurface::EnterTexts()
{
    if (inTexts_) {
        if (!(textsFont_ == font_)) {
            textsFont_ = font_;
            painter_.setFont(font_);
        }
        if (textsColour_ != textColour_) {
            textsColour_ = textColour_;
            painter_.setPen(ToQColor(textColour_));
        }
        return;
    }
    textsWorld_ = painter_.worldTransform();
    painter_.save();
    painter_.resetTransform();
    painter_.setFont(font_);
    painter_.setPen(ToQColor(textColour_));
    painter_.setBackgroundMode(Qt::TransparentMode);
    textsFont_ = font_;
    textsColour_ = textColour_;
    inTexts_ = true;
}

void CDrawSurface::LeaveTexts()
{
    if (!inTexts_)
        return;
    inTexts_ = false;
    painter_.restore();
    if (textsPendingPen_) {
        painter_.setPen(*textsPendingPen_);
        textsPendingPen_.reset();
    }
}

void CDrawSurface::TextsOutCentred(const std::vector<std::pair<QPoint, QString>>& texts)
{
    CentredTexts(texts.data(), texts.size());
}

void CDrawSurface::CentredTexts(const std::pair<QPoint, QString>* texts, size_t count)
{
    // The painter's lines waiting go first, as Flush draws them; the painter stays set for
    // texts if it is.
    if (!batchLines_.empty() || !batchDots_.empty())
        Flush();
    else
        FlushLines();
    if (count == 0)
        return;
    for (size_t i = 0; i < count; ++i)
        Record(DrawKind::Text, &texts[i].first, 1, texts[i].second);
    // Into a picture of the raster target a text the painter's glyphs of are kept goes straight
    // into its pixels; the others share one painter state: a layout labels thousands of parts.
    const bool stamps = raster_ && stampTexts_ && painter_.opacity() == 1 &&
                        painter_.compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!stamps)
        EnterTexts();
    const QTransform toDevice = World();
    if (!ascent_)
        ascent_ = QFontMetricsF(font_).ascent();
    const double ascent = *ascent_;
    const QRgb colour = ToQColor(textColour_).rgb();
    for (size_t i = 0; i < count; ++i) {
        const auto& [baseline, text] = texts[i];
        // A laid-out text is placed by its top left corner; the point given is the middle of its baseline.
        const QPointF device = toDevice.map(QPointF(baseline));
        const QStaticText& laid = LaidOut(text);
        const QPointF topLeft(device.x() - laid.size().width() / 2, device.y() - ascent);
        if (stamps && CTextStamps::Draw(rasterTarget_, font_, painter_.renderHints(), text, topLeft, colour))
            continue;
        EnterTexts();
        painter_.drawStaticText(topLeft, laid);
    }
    if (!keepTexts_)
        LeaveTexts();
}

void CDrawSurface::TextOutDown(QPoint at, const QString& text)
{
    Flush();
    Record(DrawKind::Text, &at, 1, text);
    const QPointF device = ToDevice(at);
    painter_.save();
    painter_.resetTransform();
    painter_.translate(device);
    painter_.rotate(90);
    painter_.setFont(font_);
    painter_.setPen(ToQColor(textColour_));
    const QFontMetricsF metrics(font_);
    painter_.drawText(QPointF(0, metrics.ascent()), text);
    painter_.restore();
}

bool CDrawSurface::IsVisible(const QRect& logical) const
{
    // Compared side by side, so that a rectangle of no width or height still counts.
    const QRectF d = World().mapRect(QRectF(logical).normalized());
    return d.right() >= visible_.left() && d.left() <= visible_.right() && d.bottom() >= visible_.top() &&
           d.top() <= visible_.bottom();
}

void CDrawSurface::BeginPath()
{
    inPath_ = true;
    path_ = QPainterPath();
    path_.setFillRule(Qt::OddEvenFill);
    finished_ = QPainterPath();
}

void CDrawSurface::EndPath()
{
    inPath_ = false;
    finished_ = path_;
    path_ = QPainterPath();
}

void CDrawSurface::DrawCaptured(const CCapturedPath& path, QPoint shift)
{
    SelectPen(path.Pen);
    SelectBrush(path.Brush);
    if (record_ || !Direct() || pathCapture_) {
        finished_ = path.Path.translated(shift);
        if (path.Filled)
            StrokeAndFillPath();
        else
            StrokePath();
        return;
    }
    // As StrokeAndFillPath and StrokePath draw the path moved, from what was made of it once.
    FlushForRaster();
    // A small figure lights much the same pixels as its box, at many times the cost; a box
    // whose corners meet is a point.
    const auto small = [&](const QRect& box) {
        return path.Filled && (box.right() - box.left()) * rasterPixelsX_ < kBoxPixels &&
               (box.bottom() - box.top()) * rasterPixelsY_ < kBoxPixels;
    };
    const bool solid = path.Filled && !antialias_ && brush_.Style == BrushStyle::Solid;
    if (solid) {
        if (path.SmallAtX != rasterPixelsX_ || path.SmallAtY != rasterPixelsY_) {
            path.AnySmall = std::any_of(path.Boxes.begin(), path.Boxes.end(), small);
            path.SmallAtX = rasterPixelsX_;
            path.SmallAtY = rasterPixelsY_;
        }
        if (!path.AnySmall) {
            raster_->FillAndOutline(path.Points.data(), path.Counts.data(), path.Counts.size(), brush_.Colour, shift);
            return;
        }
    }
    shiftedFigure_.clear();
    fillCounts_.clear();
    boxPoints_.clear();
    for (size_t f = 0, at = 0; f < path.Counts.size(); at += size_t(path.Counts[f]), ++f) {
        const QRect& box = path.Boxes[f];
        if (!small(box)) {
            for (size_t i = at; i < at + size_t(path.Counts[f]); ++i)
                shiftedFigure_.push_back(path.Points[i] + shift);
            fillCounts_.push_back(path.Counts[f]);
            continue;
        }
        const QRect r = box.translated(shift);
        if (r.left() == r.right() && r.top() == r.bottom()) {
            boxPoints_.push_back(r.topLeft());
            continue;
        }
        for (const QPoint& corner :
             {r.topLeft(), QPoint(r.right(), r.top()), r.bottomRight(), QPoint(r.left(), r.bottom()), r.topLeft()})
            shiftedFigure_.push_back(corner);
        fillCounts_.push_back(5);
    }
    if (solid) {
        raster_->FillAndOutline(shiftedFigure_.data(), fillCounts_.data(), fillCounts_.size(), brush_.Colour);
    } else {
        if (path.Filled)
            Fill(path.Closed.translated(shift));
        const QPoint* figure = shiftedFigure_.data();
        for (const int count : fillCounts_) {
            raster_->PathFigure(figure, size_t(count));
            figure += count;
        }
    }
    for (const QPoint& p : boxPoints_)
        raster_->Point(p);
}

void CDrawSurface::Capture(bool filled)
{
    CCapturedPath kept{pen_, brush_, finished_, filled, {}, {}, {}, {}, -1, -1, false};
    if (filled)
        kept.Closed = ClosedFigures(finished_);
    for (int i = 0; i < finished_.elementCount(); ++i) {
        const QPainterPath::Element e = finished_.elementAt(i);
        const QPoint p(qRound(e.x), qRound(e.y));
        if (e.isMoveTo() || kept.Counts.empty()) {
            kept.Counts.push_back(0);
            kept.Boxes.emplace_back(p, p);
        }
        kept.Points.push_back(p);
        ++kept.Counts.back();
        QRect& box = kept.Boxes.back();
        box.setCoords(std::min(box.left(), p.x()), std::min(box.top(), p.y()), std::max(box.right(), p.x()),
                      std::max(box.bottom(), p.y()));
    }
    pathCapture_->push_back(std::move(kept));
    finished_ = QPainterPath();
}

QPainterPath CDrawSurface::ClosedFigures(const QPainterPath& path)
{
    QPainterPath closed;
    closed.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& figure : path.toSubpathPolygons())
        closed.addPolygon(figure);
    return closed;
}

void CDrawSurface::StrokePath()
{
    if (pathCapture_) {
        Capture(false);
        return;
    }
    Flush();
    RecordPath(DrawKind::StrokePath);
    if (Direct())
        StrokeDirect(finished_);
    else
        StrokeWithPainter(finished_);
    finished_ = QPainterPath();
}

void CDrawSurface::StrokeAndFillPath()
{
    if (pathCapture_) {
        Capture(true);
        return;
    }
    Flush();
    RecordPath(DrawKind::StrokeAndFillPath);
    // Every figure of the path is closed for the fill, as a filled path closes its figures.
    Fill(ClosedFigures(finished_));
    if (Direct())
        StrokeDirect(finished_);
    else
        StrokeWithPainter(finished_);
    finished_ = QPainterPath();
}

void CDrawSurface::StrokeWithPainter(const QPainterPath& path)
{
    SyncPainterPen();
    painter_.strokePath(path, painter_.pen());
}

void CDrawSurface::StrokeDirect(const QPainterPath& path)
{
    // The path is made of moves and lines from logical points.
    std::vector<QPoint> figure;
    const auto draw = [&] {
        raster_->PathFigure(figure.data(), figure.size());
        figure.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            draw();
        figure.emplace_back(qRound(e.x), qRound(e.y));
    }
    draw();
}

void CDrawSurface::Record(DrawKind kind, const QPoint* points, size_t count, const QString& text)
{
    if (!record_)
        return;
    CDrawnPrimitive item;
    item.Kind = kind;
    item.Pen = pen_;
    item.Brush = brush_;
    item.Text = text;
    for (size_t i = 0; i < count; ++i) {
        item.Points.push_back(points[i]);
        item.Device.push_back(ToDevice(points[i]));
    }
    record_->Items.push_back(std::move(item));
}

void CDrawSurface::RecordPath(DrawKind kind)
{
    if (!record_)
        return;
    // The path is built from logical points, so its elements are whole numbers.
    std::vector<QPoint> points;
    for (int i = 0; i < finished_.elementCount(); ++i) {
        const QPainterPath::Element e = finished_.elementAt(i);
        points.emplace_back(qRound(e.x), qRound(e.y));
    }
    Record(kind, points.data(), points.size());
}

} // namespace tarnex::draw
