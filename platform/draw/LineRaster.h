#pragma once

#include <QPoint>
#include <QRect>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

namespace tarnex::draw {

// The pixels of a 32-bit picture (RGB32 or ARGB32, premultiplied or not) that lines are written
// into, and the part of it that may be written.
struct CRasterTarget {
    uint32_t* Bits = nullptr;
    // Pixels from one row to the next.
    int Stride = 0;
    int Width = 0, Height = 0;
    // Device pixels; only these are written.
    QRect Clip;

    // The whole picture; none (Bits null) for a picture of another format. Taken before a
    // painter begins on the picture, so that the painter and the lines share its pixels.
    static CRasterTarget Of(QImage& image);
    bool Valid() const { return Bits && Width > 0 && Height > 0; }
};

// Opaque one-pixel lines and points written straight into a picture's pixels, in logical units
// mapped to device pixels by an affine mapping, lit as the painter lights a cosmetic pen one pixel
// wide without anti-aliasing: along the longer axis one pixel a column from the rounded lower end
// up to the rounded upper end, which is left out, the other axis in fixed point, and a polyline's
// corners joined as the painter joins them. Unlike the painter's, which pixels
// a line lights depends neither on the clip nor on a shift of the mapping by whole pixels, so that
// a picture drawn in pieces, or moved and finished in strips, is the picture drawn whole.
class CLineRaster {
public:
    CLineRaster(const CRasterTarget& target, const QTransform& logicalToDevice);

    // 0x00BBGGRR.
    void SetColour(uint32_t colour);
    // Lengths in pixels along the longer axis, on and off in turn from each line's first end (a
    // polyline's from its first point); none draws solid lines.
    void SetDashes(std::vector<int> dashes);
    void Line(QPoint a, QPoint b);
    // Lines from `from` to the first point and from each point to the next, each as Line draws
    // it; each point is mapped once.
    void LinesFrom(QPoint from, const QPoint* points, size_t count);
    // Lines from points[2i] to points[2i + 1], each a batch of its own (as Line then EndLines draw
    // it); the points are mapped together.
    void LinesApart(const QPoint* points, size_t count);
    // The lines after this are a batch of their own (see Line).
    void EndLines() { lines_ = CStroke(); }
    void Point(QPoint p);
    void Polyline(const QPoint* points, size_t count);
    // The outline of a polygon, closed from the last point to the first.
    void PolygonOutline(const QPoint* points, size_t count);
    // The outline of the rectangle from the least corner `a` to the greatest `b`, as
    // PolygonOutline lights a, (b.x, a.y), b, (a.x, b.y): where the mapping runs along the axes
    // and each side lights two pixels or more, the border of the pixels the corners fall in.
    void RectangleOutline(QPoint a, QPoint b);
    // One figure of a path; it is closed when its last point is its first.
    void PathFigure(const QPoint* points, size_t count);
    // A small shape drawn at many places (marks, markers): the polyline through `at` plus each of
    // the shape's points or, `closed`, the polygon's outline, lit as Polyline or PolygonOutline
    // lights it. Where the points fall within their pixels alone decides which pixels light, so
    // each placement whose points fall alike copies the pixels of the first, kept for the thread.
    void ShapeAt(QPoint at, const QPoint* shape, size_t count, bool closed);
    // The most points ShapeAt copies; a longer shape is drawn as it stands.
    static constexpr size_t kShapePoints = 16;
    // The pixels a placement of a shape lights, as offsets from its first point's pixel, packed
    // x in the low half, and their box.
    struct CShapeLit {
        std::vector<uint32_t> Offsets;
        QRect Box;
    };
    // The pixels of a device rectangle within the clip, filled.
    void FillDeviceRect(const QRect& device);
    // Figures one after another, figure i the next counts[i] points and closed from its last point
    // to its first, filled by the alternate rule: in each row the pixels from an edge's crossing of
    // the row's middle to the next's, as the painter fills a path without anti-aliasing.
    void FillFigures(const QPoint* points, const int* counts, size_t figures);
    // The figures moved by `shift` filled in `fillColour` (0x00BBGGRR) as FillFigures fills them,
    // then each drawn over in the colour as PathFigure draws it, each point mapped once for both.
    void FillAndOutline(const QPoint* points, const int* counts, size_t figures, uint32_t fillColour,
                        QPoint shift = {});

private:
    // The painter's directions of a run, a bit each, and the two of each axis.
    enum : int { kDown = 1, kUp = 2, kRight = 4, kLeft = 8, kVertical = 3, kHorizontal = 12 };
    struct CPixel {
        int64_t X = 0, Y = 0;
    };
    // What a polyline's next segment needs of the last: the last pixel lit, the direction, whether
    // it ran along an axis, and how far into the dash pattern it ended (26.6).
    struct CStroke {
        bool HasLast = false;
        CPixel Last;
        int Direction = 0;
        bool Aligned = false;
        int64_t Pattern = 0;
    };

    // Device point without the mapping's whole-pixel shift.
    void Local(QPoint p, double& x, double& y) const;
    // A segment's end: its local point, and that in 26.6 when it is a number.
    struct CEnd {
        double X = 0, Y = 0;
        int64_t U = 0, V = 0;
        bool Finite = false;
    };
    CEnd End(QPoint p);
    // A mapping along the axes maps each axis alone: the values of the logical coordinates near
    // the clip are worked out once per axis, when a picture's many points ask for them, and
    // looked up after, the very numbers the mapping gives.
    struct CAxisValue {
        double Local = 0;
        int64_t Fixed = 0, Rounded = 0;
    };
    struct CAxisTable {
        int64_t First = 0, Last = -1;
        std::vector<CAxisValue> Values;
        const CAxisValue* Find(int v) const { return v >= First && v <= Last ? &Values[size_t(v - First)] : nullptr; }
    };
    void MakeTables();
    // Counts the points mapped one by one; the tables are made once they are as many as would
    // have made them.
    void CountMapped()
    {
        if (tableCost_ > 0 && --tableCost_ == 0)
            MakeTables();
    }
    void Plot(int x, int y)
    {
        if (x >= clipLeft_ && x <= clipRight_ && y >= clipTop_ && y <= clipBottom_)
            bits_[ptrdiff_t(y + shiftY_) * stride_ + (x + shiftX_)] = colour_;
    }
    // One segment of a stroke from a to b; whether it lit anything or is a pixel long or more.
    // Without `draw` only the stroke's state moves on, as if the segment had been drawn.
    bool Stroke(CStroke& stroke, const CEnd& a, const CEnd& b, bool draw = true);
    bool Stroke(CStroke& stroke, QPoint a, QPoint b, bool draw = true) { return Stroke(stroke, End(a), End(b), draw); }
    // A segment's run of columns [first, stop) of the stepped axis, one or more, v (16.16) at the
    // first and `step` more in each next, going `direction`: its ends moved to join the stroke's
    // last run, and the stroke moved on past it (without `draw` only the stroke moved on).
    static void Join(CStroke& stroke, int64_t& first, int64_t& stop, int64_t& v, int64_t step, bool steep,
                     bool reversed, int direction, bool draw);
    // The least and greatest logical coordinates of a run of points.
    struct CLogicalBox {
        int XLow, XHigh, YLow, YHigh;
    };
    static CLogicalBox BoxOf(QPoint from, const QPoint* points, size_t count);
    // Whether the box lies within the axes' tables.
    bool InTables(const CLogicalBox& box) const;
    // Whether every pixel a segment between points of a box within the tables lights lies
    // within the clip.
    bool WellWithinClip(const CLogicalBox& box) const;
    // Whether a run of points within the box is drawn solid, looked up in the tables and wholly
    // within the clip, as the set-ups four segments at a time take it.
    bool SolidWithin(bool inTables, const CLogicalBox& box) const;
    // `through` called with the way a run of points is mapped: looked up in the tables alone
    // where all lie within them (`inTables`), else each as End maps it.
    template <class TEndOf> auto TableEnds(bool inTables, TEndOf&& through);
    // Four segments from (u[k], v[k]) to (u[k + 1], v[k + 1]) in 26.6 set up at once.
    struct CFourSegments;
    static CFourSegments SetUpFour(const int32_t* u, const int32_t* v);
    // LinesFrom's lines for a solid pen, the points within the tables and well within the clip.
    void LinesWithin(QPoint from, const QPoint* points, size_t count);
    // The segments from point to point, joined first to the side from points[joinFrom] to
    // points[joinTo] (none when joinFrom is kNoSide) and, `closed`, closed from the last point to
    // the first.
    static constexpr size_t kNoSide = SIZE_MAX;
    void Through(CStroke& stroke, const QPoint* points, size_t count, bool keepLit, size_t joinFrom = kNoSide,
                 size_t joinTo = 0, bool closed = false);
    // Through for a solid pen, the points within the tables and well within the clip.
    void ThroughWithin(CStroke& stroke, const QPoint* points, size_t count, bool keepLit, size_t joinFrom,
                       size_t joinTo, bool closed);
    // Lights columns [first, stop) of the stepped axis, the other axis at v (16.16) in the first
    // and `step` more in each next; `steep` steps along y.
    void Run(CStroke& stroke, int64_t first, int64_t stop, int64_t v, int64_t step, bool steep, bool reversed);
    // A solid run's columns [first, to] written where they lie wholly within the clip; false,
    // writing nothing, where they do not.
    bool Solid(int64_t first, int64_t to, int64_t v, int64_t step, bool steep);
    static int64_t Fixed(double v);
    // An edge (26.6) over the rows it crosses within the clip: the column it crosses the first at
    // (16.16, half a pixel added, so that its whole part is the first pixel whose middle lies right
    // of the edge), stepped by `Slope` a row, until `Last`; none when it crosses no such row.
    struct CFillEdge {
        int64_t X = 0, Slope = 0;
        int64_t First = 0, Last = -1;
    };
    CFillEdge EdgeOf(const CPixel& a, const CPixel& b) const;
    // The rows an edge crosses, with the column it crosses each at, as crossings.
    void AddEdge(const CPixel& a, const CPixel& b);
    // The pixels the shape at `points` lights, as offsets from the local pixel (x, y), drawn
    // into a scratch picture of their own.
    CShapeLit ShapePixels(const QPoint* points, size_t count, bool closed, int64_t x, int64_t y, int64_t reach);
    // A figure that goes down once and up once in y (most of a drawing's): each row within it
    // crossed twice, filled between the two without sorting crossings. False for any other.
    bool FillMonotone(const CPixel* ends, size_t n);
    // A point mapped for an outline and, in 26.6 rounded as the painter's fills take it, for a
    // fill.
    void MapForFill(QPoint p, CEnd& end, CPixel& rounded);
    // Fills the figures whose points were mapped into fillEnds_, those of each in turn, but for
    // those with a point that is not a number (figureFinite_).
    void FillMapped(const int* counts, size_t figures);

    uint32_t* bits_;
    int stride_;
    double m11_, m12_, m21_, m22_;
    // The mapping's translation split into whole pixels and the fraction that stays.
    int shiftX_ = 0, shiftY_ = 0;
    double fracX_ = 0, fracY_ = 0;
    // The clip in local pixels (less the shift), inclusive.
    int clipLeft_ = 0, clipTop_ = 0, clipRight_ = -1, clipBottom_ = -1;
    uint32_t colour_ = 0xFF000000u;
    CStroke lines_;
    std::vector<int> dashEnds_, reverseEnds_;
    // A fill's crossings, the row above the whole column that starts or ends a span, kept from
    // one fill to the next.
    std::vector<int64_t> crossings_;
    std::vector<CPixel> fillEnds_;
    std::vector<CEnd> outlineEnds_;
    std::vector<char> figureFinite_;
    // A monotone figure's columns, the two of each row.
    std::vector<int64_t> rowColumns_;
    int dashLength_ = 0;
    // Logical ranges each table would hold; none (0 cost) when the mapping turns or the range
    // is too wide to be worth it.
    int64_t tableCost_ = 0;
    int64_t xFirst_ = 0, xLast_ = -1, yFirst_ = 0, yLast_ = -1;
    CAxisTable xTable_, yTable_;
    std::vector<uint32_t> scratch_;
};

} // namespace tarnex::draw
