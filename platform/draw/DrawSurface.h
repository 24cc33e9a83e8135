#pragma once

#include "platform/Transform2D.h"
#include "platform/draw/LineRaster.h"

#include <QFont>
#include <QLine>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QStaticText>
#include <QRect>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class QPainter;

class QImage;

namespace tarnex::draw {

class CDrawRecord;
enum class DrawKind;

// An item whose box spans fewer device pixels than this both ways is drawn as its box: at that
// size its own lines light much the same pixels, at many times the cost.
inline constexpr double kBoxPixels = 3;

// Colours are 0x00BBGGRR, the order the settings record keeps them in.
inline constexpr uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

// Dash and DashDot follow the first three, so that stored values of those keep their meaning.
enum class PenStyle { Solid, Dot, Null, Dash, DashDot };

struct CPen {
    PenStyle Style = PenStyle::Solid;
    int Width = 1;
    uint32_t Colour = 0;

    bool operator==(const CPen&) const = default;
};

// A single line as LineTo drew it, in logical units, with its pen; ends that are equal are a point.
struct CCapturedLine {
    CPen Pen;
    QPoint A, B;
};

// Polylines one after another in one pen: run i is the next Counts[i] points, and a run of one
// point is a point. Lines added end to start continue the last run.
struct CPolylineRuns {
    std::vector<QPoint> Points;
    std::vector<int> Counts;

    // A line of no length is a point of its own.
    void AddLine(QPoint a, QPoint b)
    {
        if (a != b && !Counts.empty() && Counts.back() > 1 && Points.back() == a) {
            Points.push_back(b);
            ++Counts.back();
            return;
        }
        Points.push_back(a);
        if (a == b) {
            Counts.push_back(1);
            return;
        }
        Points.push_back(b);
        Counts.push_back(2);
    }
    // The runs of `from`, shifted.
    void Append(const CPolylineRuns& from, QPoint shift)
    {
        for (const QPoint& q : from.Points)
            Points.push_back(q + shift);
        Counts.insert(Counts.end(), from.Counts.begin(), from.Counts.end());
    }
};

// Hatches in the order of the stock hatch brushes: horizontal, vertical, falling and rising
// diagonals, cross, diagonal cross.
enum class BrushStyle { Null, Solid, Horizontal, Vertical, FallingDiagonal, RisingDiagonal, Cross, DiagonalCross };

struct CBrush {
    BrushStyle Style = BrushStyle::Null;
    uint32_t Colour = 0xFFFFFF;
};

// A path as StrokePath or StrokeAndFillPath was about to draw it, in logical units, with its pen
// and brush, kept to be drawn again shifted.
struct CCapturedPath {
    CPen Pen;
    CBrush Brush;
    QPainterPath Path;
    bool Filled = false;
    // What drawing it needs, made once: the path with its figures closed, for the fill, and the
    // figures' points, for the outline, with each figure's box.
    QPainterPath Closed;
    std::vector<QPoint> Points;
    std::vector<int> Counts;
    std::vector<QRect> Boxes;
    // Whether a figure is drawn as its box, at the device pixels a logical unit it was last
    // drawn at: a layout draws each kept path thousands of times at one scale.
    mutable double SmallAtX = -1, SmallAtY = -1;
    mutable bool AnySmall = false;
};

// The one drawing surface of the program over a QPainter, for views, thumbnails, printing and PDF.
// Drawing is in logical units, integers with y up, which the mapping turns into device pixels;
// model coordinates (inches) reach logical units through the placement transform, rounded to the
// nearest unit, halves away from zero. The painter is borrowed and must outlive the surface.
// Single lines in one pen are gathered and drawn together, in the painter state they were given
// in, before anything else the surface draws; code that draws on the painter itself while the
// surface is alive calls Flush first, so that its drawing lies above the lines.
class CDrawSurface {
public:
    explicit CDrawSurface(QPainter& painter);
    ~CDrawSurface();
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;

    // Device pixel = origin + logical * pixelsPerUnit, with y counted upwards when yUp.
    void SetMapping(double pixelsPerUnit, double originX, double originY, bool yUp);
    // Logical (0, 0) `x` pixels right of the left edge and `y` above the bottom of a device
    // `height` pixels high; one unit per pixel.
    void SetupBottomLeft(int height, int x, int y);
    QPointF ToDevice(QPoint logical) const;

    void SetTransform(const CTransform2D& t) { transform_ = t; }
    const CTransform2D& Transform() const { return transform_; }
    QPoint ToLogical(double x, double y) const;

    // Every primitive drawn from now on is also kept in the record (none: no longer); the record
    // is borrowed.
    void SetRecorder(CDrawRecord* record) { record_ = record; }
    // While a list is set, single lines (LineTo outside a path) in a visible pen are kept there
    // instead of drawn or recorded, so that a drawing made of lines can be flattened once and
    // drawn again shifted (none: they are drawn again). The list is borrowed.
    void SetCapture(std::vector<CCapturedLine>* lines) { capture_ = lines; }
    // While a list is set, paths stroked (and filled) are kept there instead of drawn or recorded,
    // so that a part drawn as filled paths can be flattened once and drawn again shifted. The list
    // is borrowed.
    void SetPathCapture(std::vector<CCapturedPath>* paths) { pathCapture_ = paths; }
    // A kept path drawn as it would have been, moved by whole logical units, in its pen and brush;
    // into a raster target a filled figure whose box spans fewer than `kBoxPixels` device pixels
    // both ways is drawn as its box.
    void DrawCaptured(const CCapturedPath& path, QPoint shift);
    // Lines and points in a pen one pixel wide (its dots and dashes too) and solid fills, drawn
    // without anti-aliasing, are written straight into the target's pixels, which are those of the
    // picture the painter draws on, within the target's clip (the painter's own clip must be the
    // same): Qt spends most of a paint of many short lines and small filled paths on setting up
    // each one. An invalid target draws everything through the painter again.
    void SetRasterTarget(const CRasterTarget& target);

    // Pen widths are device pixels times this (1 on screens; a printer draws a pen of width 1 one
    // logical unit wide).
    void SetPenScale(double scale)
    {
        penScale_ = scale;
        ApplyPen();
    }
    // The pen scale of a printed page of `pixelsPerUnit` device pixels to the logical unit: a pen
    // of width 1 is one unit wide on paper. A print preview records the page and replays it shrunk
    // to the screen, where the printer's widths would stay as many screen pixels: there a pen keeps
    // its screen width.
    void SetPrintPenScale(double pixelsPerUnit);
    void SetAntialiasing(bool on);
    bool Antialiasing() const { return antialias_; }
    // Both return the previous pen or brush, for the caller to put back.
    CPen SelectPen(const CPen& pen);
    CBrush SelectBrush(const CBrush& brush);
    const CPen& Pen() const { return pen_; }
    const CBrush& Brush() const { return brush_; }
    void SetFont(const QFont& font)
    {
        if (font == font_)
            return;
        font_ = font;
        texts_.clear();
        ascent_.reset();
    }
    void SetTextColour(uint32_t colour) { textColour_ = colour; }

    // Logical coordinates.
    void MoveTo(QPoint p);
    void LineTo(QPoint p);
    QPoint CurrentPosition() const { return current_; }
    // LineTo each point in turn, for the short segments of a flattened curve.
    void LinesTo(const QPoint* points, size_t count);
    void Polyline(const QPoint* points, size_t count);
    // The polyline through `at` plus each point of `shape`, as Polyline draws it: for a mark drawn
    // at many places, which a raster target lights from the pixels of a placement alike.
    void PolylineAt(QPoint at, const QPoint* shape, size_t count);
    // Separate lines from points[2i] to points[2i + 1] (an odd last point is left out), drawn in
    // one call as LineTo draws each (a line of no length is a point) and recorded as lines; the
    // current position moves to the last end. `apart`: each drawn as a call of its own draws it,
    // joined to none of the others.
    void Lines(const QPoint* points, size_t count, bool apart = false);
    // Each run as Polyline draws it, or a point; recorded as polylines and lines of no length.
    void Polylines(const CPolylineRuns& runs);
    // Filled with the brush by the alternate rule, outlined with the pen.
    void Polygon(const QPoint* points, size_t count);
    void FillPolygon(const QPoint* points, size_t count);
    void Rectangle(QPoint a, QPoint b);
    // A picture drawn unscaled (at its own device pixel ratio) with its top-left corner at the
    // device point; the record keeps it as a rectangle of its device corners.
    void DrawPicture(const QImage& picture, QPointF deviceTopLeft);
    // Upright text whose top-left corner is at the point.
    void TextOut(QPoint at, const QString& text);
    // Upright text centred on the point, which is on its baseline; the background shows through.
    void TextOutCentred(QPoint baseline, const QString& text);
    // Many texts, each as TextOutCentred draws it.
    void TextsOutCentred(const std::vector<std::pair<QPoint, QString>>& texts);
    // Between BeginTexts and EndTexts texts drawn one at a time among other drawing (a layout
    // labels each part after drawing it) keep the painter set for texts until something draws
    // through the painter: setting it up and back for each text costs more than the text.
    // EndTexts hands the painter back as it was.
    void BeginTexts() { keepTexts_ = true; }
    void EndTexts()
    {
        keepTexts_ = false;
        LeaveTexts();
    }
    // Text turned a quarter clockwise, so that it reads downwards; the point is its first
    // character's top-left corner (upright, the top-right corner of the turned text's box).
    void TextOutDown(QPoint at, const QString& text);

    // The part of the device that is drawn on, in device pixels: the whole device unless a
    // paint asks for less (the window's damaged area).
    void SetVisibleArea(const QRectF& device) { visible_ = device; }
    QRectF VisibleArea() const { return visible_; }
    // Whether any of the rectangle (logical units) falls inside the visible area.
    bool IsVisible(const QRect& logical) const;

    // Model coordinates through the transform.
    void MoveToModel(double x, double y) { MoveTo(ToLogical(x, y)); }
    void LineToModel(double x, double y) { LineTo(ToLogical(x, y)); }

    // Draws the lines gathered so far.
    void Flush();

    // Moves and lines between BeginPath and EndPath build a path instead of drawing.
    void BeginPath();
    void EndPath();
    void StrokePath();
    void StrokeAndFillPath();

private:
    void ApplyPen();
    int PenWidth() const;
    QPen PainterPen() const;
    // Gives the painter the pen, which waits while the lines go straight into the raster.
    void SyncPainterPen();
    void SyncBrush();
    // Whether lines in the current pen go straight into the raster target.
    bool Direct() const { return raster_ && directPen_ && !antialias_; }
    void UpdateRaster();
    void StrokeDirect(const QPainterPath& path);
    void StrokeWithPainter(const QPainterPath& path);
    void Capture(bool filled);
    // The path with each figure closed, as a filled path closes its figures.
    static QPainterPath ClosedFigures(const QPainterPath& path);
    // Fills with the brush (the path in logical units).
    void Fill(const QPainterPath& path);
    // A solid fill written straight into the raster target; false for a path it cannot take.
    bool FillDirect(const QPainterPath& path);
    void FillFigures(const QPoint* points, const int* counts, size_t figures);
    void StrokeSegment(QPoint a, QPoint b);
    // The lines gathered, the painter left as it is.
    void FlushLines();
    // Flush before drawing into the raster target only: the painter may stay set for texts.
    void FlushForRaster();
    void SetPainterPen(const QPen& pen);
    void EnterTexts();
    // Texts each centred on its point, as TextsOutCentred draws them.
    void CentredTexts(const std::pair<QPoint, QString>* texts, size_t count);
    void LeaveTexts();
    // The logical-to-device mapping, also while the painter is set for texts.
    const QTransform& World() const;
    void Record(DrawKind kind, const QPoint* points, size_t count, const QString& text = {});
    void RecordPath(DrawKind kind);

    const QStaticText& LaidOut(const QString& text);

    QPainter& painter_;
    CTransform2D transform_;
    CPen pen_;
    CBrush brush_;
    QFont font_;
    // Laid-out texts of the current font: a layout draws the same few labels thousands of times,
    // and laying one out costs more than drawing it.
    std::unordered_map<QString, QStaticText> texts_;
    std::optional<double> ascent_;
    uint32_t textColour_ = 0;
    // The painter set for texts (its state saved, no mapping), and what it was set to.
    bool keepTexts_ = false, inTexts_ = false;
    QTransform textsWorld_;
    QFont textsFont_;
    uint32_t textsColour_ = 0;
    std::optional<QPen> textsPendingPen_;
    bool antialias_ = false;
    double penScale_ = 1.0;
    QPoint current_;
    QRectF visible_;
    bool inPath_ = false;
    QPainterPath path_;
    QPainterPath finished_;
    CDrawRecord* record_ = nullptr;
    std::vector<CCapturedLine>* capture_ = nullptr;
    std::vector<CCapturedPath>* pathCapture_ = nullptr;
    std::vector<QPoint> shiftedFigure_;
    std::vector<QPoint> fillPoints_;
    std::vector<int> fillCounts_;
    std::vector<QPoint> boxPoints_;
    CRasterTarget rasterTarget_;
    std::optional<CLineRaster> raster_;
    // Texts go straight into the raster target's pixels where the painter's glyphs are kept.
    bool stampTexts_ = false;
    // The pen is one device pixel wide.
    bool directPen_ = false;
    // The painter has not been given the pen yet.
    bool painterPenStale_ = false;
    // Device pixels a logical unit along each axis, while there is a raster target.
    double rasterPixelsX_ = 0, rasterPixelsY_ = 0;
    // Lines written straight in since the painter's batch would have begun.
    size_t directLines_ = 0;
    // The lines and points of no length waiting for Flush, and the painter state they belong to.
    std::vector<QLine> batchLines_;
    std::vector<QPoint> batchDots_;
    QPen batchPen_;
    QTransform batchTransform_;
    bool batchAntialias_ = false;
};

} // namespace tarnex::draw
