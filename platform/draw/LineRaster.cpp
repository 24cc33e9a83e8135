#include "platform/draw/LineRaster.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <unordered_map>

namespace tarnex::draw {

namespace {

// Coordinates beyond this many pixels are held here before they become integers: no picture is
// that large, and the clip decides what is written.
constexpr double kFar = 1 << 28;

// A row of pixels in one colour; a long one by the C library's wide fill, which is vectorized,
// where wide characters are pixels' size.
inline void FillPixels(uint32_t* at, ptrdiff_t count, uint32_t colour)
{
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        if (count >= 32) {
            std::wmemset(reinterpret_cast<wchar_t*>(at), wchar_t(colour), size_t(count));
            return;
        }
    }
    // A filled part's rows are mostly short: four pixels a store, the last four overlapping.
    if (count >= 4) {
        const uint32_t four[4] = {colour, colour, colour, colour};
        for (ptrdiff_t i = 0; i + 4 < count; i += 4)
            std::memcpy(at + i, four, sizeof four);
        std::memcpy(at + count - 4, four, sizeof four);
        return;
    }
    std::fill_n(at, count, colour);
}

// A fill's crossing as one number that sorts by row, then by column.
constexpr int64_t kRowStep = int64_t(1) << 32, kColumnBias = int64_t(1) << 31;
int64_t ColumnOf(int64_t crossing) { return (crossing & (kRowStep - 1)) - kColumnBias; }

// The whole number at or below a finite value well within 64 bits: the library's floor is a call
// on processors without its own instruction, and the raster takes several for each line.
int64_t FloorFixed(double v)
{
    const auto i = int64_t(v);
    return double(i) > v ? i - 1 : i;
}

// The quotient, truncated, of a divisor above zero: none for a line along an axis, and in 32
// bits when both fit, as nearly every other line's slope does: the processor divides 32 bits
// several times faster than 64.
int64_t Quotient(int64_t dividend, int64_t divisor)
{
    if (dividend == 0)
        return 0;
    if (dividend >= INT32_MIN && dividend <= INT32_MAX && divisor <= INT32_MAX)
        return int32_t(dividend) / int32_t(divisor);
    return dividend / divisor;
}

// A shape drawn at a place, as ShapeAt keys it: its points in 26.6 from the whole pixel of its
// first point, how many, and whether it is an outline and one given closed.
struct CShapeKey {
    std::array<int16_t, 2 * CLineRaster::kShapePoints> At{};
    uint8_t Count = 0;
    uint8_t Kind = 0;
    bool operator==(const CShapeKey&) const = default;
};

struct CShapeKeyHash {
    size_t operator()(const CShapeKey& key) const
    {
        uint64_t h = key.Count * 0x100000001B3ull ^ key.Kind;
        for (size_t i = 0; i < 2 * size_t(key.Count); ++i)
            h = (h ^ uint16_t(key.At[i])) * 0x100000001B3ull;
        return size_t(h ^ (h >> 29));
    }
};

// The lit pixels of each shape's placement, as offsets packed x in the low half, and their box:
// a paint of thousands of marks meets a few hundred placements.
constexpr size_t kMostShapes = 4096;
using CShapePixels = std::unordered_map<CShapeKey, CLineRaster::CShapeLit, CShapeKeyHash>;
CShapePixels& ShapesMet()
{
    thread_local CShapePixels shapes;
    return shapes;
}

uint32_t PackOffset(int64_t x, int64_t y)
{
    return uint32_t(uint16_t(int16_t(x))) | uint32_t(uint16_t(int16_t(y))) << 16;
}

int FloorInt(double v)
{
    v = std::clamp(v, -kFar, kFar);
    const int i = int(v);
    return i > v ? i - 1 : i;
}

// Four 32-bit integers or doubles, worked on at once in the processor's vector registers.
typedef int32_t CInts __attribute__((vector_size(16)));
typedef double CDoubles __attribute__((vector_size(32)));
CInts Load(const int32_t* at)
{
    CInts v;
    std::memcpy(&v, at, sizeof v);
    return v;
}
void Store(int32_t* at, CInts v) { std::memcpy(at, &v, sizeof v); }
CInts Magnitude(CInts v) { return (v ^ (v >> 31)) - (v >> 31); }

} // namespace

CRasterTarget CRasterTarget::Of(QImage& image)
{
    CRasterTarget target;
    const QImage::Format f = image.format();
    if (image.isNull() ||
        (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied))
        return target;
    target.Bits = reinterpret_cast<uint32_t*>(image.bits());
    target.Stride = int(image.bytesPerLine() / 4);
    target.Width = image.width();
    target.Height = image.height();
    target.Clip = QRect(0, 0, target.Width, target.Height);
    return target;
}

CLineRaster::CLineRaster(const CRasterTarget& target, const QTransform& t)
    : bits_(target.Bits), stride_(target.Stride), m11_(t.m11()), m12_(t.m12()), m21_(t.m21()), m22_(t.m22())
{
    const double dx = std::clamp(t.dx(), -kFar, kFar), dy = std::clamp(t.dy(), -kFar, kFar);
    shiftX_ = FloorInt(dx);
    shiftY_ = FloorInt(dy);
    fracX_ = dx - shiftX_;
    fracY_ = dy - shiftY_;
    const QRect clip = target.Clip.intersected(QRect(0, 0, target.Width, target.Height));
    if (!bits_ || clip.isEmpty())
        return;
    clipLeft_ = clip.left() - shiftX_;
    clipRight_ = clip.right() - shiftX_;
    clipTop_ = clip.top() - shiftY_;
    clipBottom_ = clip.bottom() - shiftY_;
    if (m12_ != 0 || m21_ != 0 || !std::isfinite(m11_) || !std::isfinite(m22_) || std::fabs(m11_) < 0.25 ||
        std::fabs(m22_) < 0.25)
        return;
    // The logical coordinates that map within a margin of the clip, at most a few thousand.
    constexpr double kMargin = 64;
    constexpr int64_t kMostValues = 1 << 14;
    const auto range = [&](double low, double high, double scale, double frac, int64_t& first, int64_t& last) {
        const double a = (low - kMargin - frac) / scale, b = (high + kMargin - frac) / scale;
        first = int64_t(std::floor(std::min(a, b)));
        last = int64_t(std::ceil(std::max(a, b)));
        return last - first + 1;
    };
    const int64_t xCount = range(clipLeft_, clipRight_ + 1, m11_, fracX_, xFirst_, xLast_);
    const int64_t yCount = range(clipTop_, clipBottom_ + 1, m22_, fracY_, yFirst_, yLast_);
    if (xCount <= kMostValues && yCount <= kMostValues)
        tableCost_ = xCount + yCount;
}

void CLineRaster::MakeTables()
{
    const auto values = [this](CAxisTable& table, int64_t first, int64_t last, bool alongX) {
        table.First = first;
        table.Last = last;
        table.Values.resize(size_t(last - first + 1));
        for (int64_t v = first; v <= last; ++v) {
            // As End and FillFigures map a point, the other axis adding nothing.
            double x = 0, y = 0;
            Local(alongX ? QPoint(int(v), 0) : QPoint(0, int(v)), x, y);
            const double local = alongX ? x : y;
            table.Values[size_t(v - first)] = {local, Fixed(local),
                                               FloorFixed(std::clamp(local, -kFar, kFar) * 64 + 0.5)};
        }
    };
    values(xTable_, xFirst_, xLast_, true);
    values(yTable_, yFirst_, yLast_, false);
}

void CLineRaster::SetColour(uint32_t c)
{
    // 0x00BBGGRR as an opaque 0xAARRGGBB pixel.
    colour_ = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

void CLineRaster::Local(QPoint p, double& x, double& y) const
{
    // The fraction is added before anything else, so that the same logical point gives the same
    // local value whatever whole pixels the mapping is shifted by.
    x = m11_ * p.x() + m21_ * p.y() + fracX_;
    y = m12_ * p.x() + m22_ * p.y() + fracY_;
}

void CLineRaster::Point(QPoint p)
{
    if (clipRight_ < clipLeft_)
        return;
    double x = 0, y = 0;
    Local(p, x, y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    Plot(FloorInt(x + 0.5), FloorInt(y + 0.5));
}

void CLineRaster::SetDashes(std::vector<int> dashes)
{
    // Each dash's end and, for lines stepped backwards, each dash's end counted from the pattern's
    // end, in 26.6 fixed point.
    dashEnds_.clear();
    reverseEnds_.clear();
    dashLength_ = 0;
    for (int d : dashes) {
        dashLength_ += 64 * std::max(1, d);
        dashEnds_.push_back(dashLength_);
    }
    int length = 0;
    for (auto d = dashes.rbegin(); d != dashes.rend(); ++d) {
        length += 64 * std::max(1, *d);
        reverseEnds_.push_back(length);
    }
}

void CLineRaster::Line(QPoint a, QPoint b)
{
    if (a == b) {
        Point(a);
        return;
    }
    // Lines drawn one after another join nothing, but one that turns straight back from the line
    // before starts half a pixel early, as in the painter's batch of lines.
    lines_.HasLast = false;
    lines_.Pattern = 0;
    Stroke(lines_, a, b);
}

CLineRaster::CLogicalBox CLineRaster::BoxOf(QPoint from, const QPoint* points, size_t count)
{
    CLogicalBox box{from.x(), from.x(), from.y(), from.y()};
    for (size_t i = 0; i < count; ++i) {
        box.XLow = std::min(box.XLow, points[i].x()), box.XHigh = std::max(box.XHigh, points[i].x());
        box.YLow = std::min(box.YLow, points[i].y()), box.YHigh = std::max(box.YHigh, points[i].y());
    }
    return box;
}

bool CLineRaster::InTables(const CLogicalBox& box) const
{
    return xTable_.Find(box.XLow) && xTable_.Find(box.XHigh) && yTable_.Find(box.YLow) && yTable_.Find(box.YHigh);
}

bool CLineRaster::WellWithinClip(const CLogicalBox& box) const
{
    // Each axis maps one way, so a box's corners bound the 26.6 ends of every point in it. A
    // segment lights its columns between its ends' pixels, and its rows no more than a few pixels
    // beyond them (half a pixel each for the rounding, the lean and a turn's early start).
    constexpr int64_t kReach = 3;
    const auto within = [](int64_t a, int64_t b, int low, int high) {
        return (std::min(a, b) >> 6) - kReach >= low && (std::max(a, b) >> 6) + kReach <= high;
    };
    const CAxisValue* const xs = xTable_.Values.data();
    const CAxisValue* const ys = yTable_.Values.data();
    return within(xs[box.XLow - xTable_.First].Fixed, xs[box.XHigh - xTable_.First].Fixed, clipLeft_, clipRight_) &&
           within(ys[box.YLow - yTable_.First].Fixed, ys[box.YHigh - yTable_.First].Fixed, clipTop_, clipBottom_);
}

bool CLineRaster::SolidWithin(bool inTables, const CLogicalBox& box) const
{
    // The set-ups four segments at a time work in 32 bits from the clip's corner, which a clip
    // narrower than 2^24 pixels, as every picture's is, leaves room for.
    constexpr int kNarrow = 1 << 24;
    return inTables && dashLength_ == 0 && clipRight_ - clipLeft_ < kNarrow && clipBottom_ - clipTop_ < kNarrow &&
           WellWithinClip(box);
}

template <class TEndOf> [[gnu::always_inline]] inline auto CLineRaster::TableEnds(bool inTables, TEndOf&& through)
{
    // A run of points lies close together: when all of them are within the axes' tables, as at
    // nearly every scale a view draws at, each is looked up without tests of its own.
    if (inTables) {
        const CAxisValue* const xs = xTable_.Values.data();
        const CAxisValue* const ys = yTable_.Values.data();
        const int64_t xFirst = xTable_.First, yFirst = yTable_.First;
        return through([xs, ys, xFirst, yFirst](QPoint p) {
            const CAxisValue &x = xs[p.x() - xFirst], &y = ys[p.y() - yFirst];
            return CEnd{x.Local, y.Local, x.Fixed, y.Fixed, true};
        });
    }
    return through([this](QPoint p) { return End(p); });
}

void CLineRaster::LinesFrom(QPoint from, const QPoint* points, size_t count)
{
    const CLogicalBox box = BoxOf(from, points, count);
    const bool inTables = InTables(box);
    if (SolidWithin(inTables, box))
        return LinesWithin(from, points, count);
    TableEnds(inTables, [&](auto&& endOf) {
        CEnd fromEnd = endOf(from);
        for (size_t i = 0; i < count; ++i) {
            const CEnd to = endOf(points[i]);
            if (points[i] == from) {
                Point(from);
            } else {
                lines_.HasLast = false;
                lines_.Pattern = 0;
                Stroke(lines_, fromEnd, to);
            }
            from = points[i];
            fromEnd = to;
        }
    });
}

// What each of four segments is alone, as Stroke works one out with no last one to join, each
// choice by a mask: both as it starts plain and as it starts when it turns straight back. The
// stepped axis (u) from the lower end; the other (v) from the row of the lower end, in 16.16.
struct CLineRaster::CFourSegments {
    CInts Steep, Reversed, Span, Step, Row, First0, First1, Stop0, Stop1, V0, V1, Way, Back;
};

[[gnu::always_inline]] inline CLineRaster::CFourSegments CLineRaster::SetUpFour(const int32_t* u, const int32_t* v)
{
    CFourSegments f;
    const CInts aU = Load(u), aV = Load(v);
    const CInts dU = Load(u + 1) - aU, dV = Load(v + 1) - aV;
    f.Steep = Magnitude(dU) < Magnitude(dV);
    const CInts steep = f.Steep;
    const CInts du = dU ^ ((dU ^ dV) & steep), dv = dV ^ ((dU ^ dV) & steep);
    const CInts au = aU ^ ((aU ^ aV) & steep), av = aV ^ ((aU ^ aV) & steep);
    // Drawn from the lower end along the stepped axis; its slope's sign and truncation are the
    // same either way.
    f.Reversed = du >> 31;
    const CInts reversed = f.Reversed;
    f.Span = (du ^ reversed) - reversed;
    const CInts u0 = au + (du & reversed), u1 = u0 + f.Span;
    const CInts v0 = av + (dv & reversed);
    // The slope in 16.16, truncated, by a division of doubles: |dv| <= |du| keeps the quotient
    // within 2^16, where a double is off by under 2^-36, and one that is not whole lies 1/|du| or
    // more from a whole number, so that its truncation is the integer division's.
    const CDoubles dividend = __builtin_convertvector(dv, CDoubles) * 65536;
    f.Step = __builtin_convertvector(dividend / __builtin_convertvector(du - (du == 0), CDoubles), CInts);
    const CInts lean = 32 & (f.Step > 0);
    // Turning back, a segment drawn forwards starts half a pixel early, one drawn backwards ends
    // half a pixel late.
    f.First0 = (u0 + 32) >> 6;
    f.Stop0 = (u1 + 32) >> 6;
    f.First1 = f.First0 ^ ((f.First0 ^ (u0 >> 6)) & ~reversed);
    f.Stop1 = f.Stop0 ^ ((f.Stop0 ^ ((u1 + 64) >> 6)) & reversed);
    f.Row = v0 >> 6;
    const CInts fraction = (v0 & 63) * 1024;
    f.V0 = fraction + ((f.First0 * 64 + lean - u0) * f.Step >> 6);
    const CInts early = fraction - (f.Step >> 1) + ((f.First1 * 64 + lean - u0 + 32) * f.Step >> 6);
    f.V1 = f.V0 ^ ((f.V0 ^ early) & ~reversed);
    const CInts forward = int(kRight) ^ (int(kRight ^ kDown) & steep);
    f.Way = forward + (forward & reversed);
    // The direction of a segment before that this one turns straight back from.
    f.Back = f.Way ^ (int(kHorizontal) ^ (int(kHorizontal ^ kVertical) & steep));
    return f;
}

void CLineRaster::LinesWithin(QPoint from, const QPoint* points, size_t count)
{
    // Lines each of its own, as LinesFrom draws them, solid and wholly within the clip: each
    // lights the columns from its rounded lower end to its rounded upper, in one stroke's
    // direction, that the next carries on. A batch of lines is set up in three passes: what each
    // line is alone, both as it starts plain and as it starts when it turns straight back, four
    // lines at once in vectors, nothing carried from one line to the next; then which of the two
    // each is, by the direction the lines before it left, a few selects a line; then its pixels. A
    // line's columns then end where the processor already knows, and no set-up waits behind a
    // run's writes ending, a coin's toss.
    const CAxisValue* const xs = xTable_.Values.data();
    const CAxisValue* const ys = yTable_.Values.data();
    const int64_t xFirst = xTable_.First, yFirst = yTable_.First;
    // The ends in 26.6 from the clip's corner: every one lies within a few pixels of the clip,
    // which is narrower than 2^24 pixels, so they and all worked from them fit 32 bits.
    const int64_t uBase = int64_t(clipLeft_) * 64, vBase = int64_t(clipTop_) * 64;
    uint32_t* const origin = bits_ + ptrdiff_t(shiftY_ + clipTop_) * stride_ + (shiftX_ + clipLeft_);
    const ptrdiff_t stride = stride_;
    const uint32_t colour = colour_;
    int direction = lines_.Direction;
    constexpr size_t kBatch = 64;
    // Each line's set-up, plain (0) and turning back (1).
    struct CSetUps {
        int32_t U[kBatch + 1], V[kBatch + 1];
        int32_t Steep[kBatch], Row[kBatch], Step[kBatch], Way[kBatch], Back[kBatch];
        int32_t First0[kBatch], First1[kBatch], Count0[kBatch], Count1[kBatch], V0[kBatch], V1[kBatch];
    };
    CSetUps s;
    s.U[0] = int32_t(xs[from.x() - xFirst].Fixed - uBase);
    s.V[0] = int32_t(ys[from.y() - yFirst].Fixed - vBase);
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(count - done, kBatch);
        for (size_t k = 0; k < n; ++k) {
            const QPoint p = points[done + k];
            s.U[k + 1] = int32_t(xs[p.x() - xFirst].Fixed - uBase);
            s.V[k + 1] = int32_t(ys[p.y() - yFirst].Fixed - vBase);
        }
        // The last vector's lines past the batch's are its last end again: they light nothing.
        for (size_t k = n; k % 4 != 0; ++k) {
            s.U[k + 1] = s.U[n];
            s.V[k + 1] = s.V[n];
        }
        for (size_t k = 0; k < n; k += 4) {
            const CFourSegments f = SetUpFour(s.U + k, s.V + k);
            // Ends in the same 26.6 point span nothing and light nothing.
            const CInts lights = f.Span != 0;
            Store(s.Steep + k, f.Steep);
            Store(s.Row + k, f.Row);
            Store(s.Step + k, f.Step);
            Store(s.Way + k, f.Way);
            Store(s.Back + k, f.Back);
            Store(s.First0 + k, f.First0);
            Store(s.First1 + k, f.First1);
            Store(s.Count0 + k, (f.Stop0 - f.First0) & lights);
            Store(s.Count1 + k, (f.Stop1 - f.First1) & lights);
            Store(s.V0 + k, f.V0);
            Store(s.V1 + k, f.V1);
        }
        for (size_t k = 0; k < n; ++k) {
            if (points[done + k] == from)
                Point(from);
            from = points[done + k];
            // Few lines turn straight back: their set-ups are moved over the plain ones.
            if (direction == s.Back[k]) {
                s.First0[k] = s.First1[k];
                s.Count0[k] = s.Count1[k];
                s.V0[k] = s.V1[k];
            }
            direction ^= (direction ^ s.Way[k]) & -int32_t(s.Count0[k] != 0);
        }
        for (size_t k = 0; k < n; ++k) {
            const ptrdiff_t steep = s.Steep[k];
            const ptrdiff_t alongU = 1 ^ ((1 ^ stride) & steep), alongV = stride ^ ((stride ^ 1) & steep);
            uint32_t* at = origin + ptrdiff_t(s.First0[k]) * alongU + ptrdiff_t(s.Row[k]) * alongV;
            int64_t v = s.V0[k];
            const int64_t step = s.Step[k];
            for (int32_t c = 0, columns = s.Count0[k]; c < columns; ++c, at += alongU, v += step)
                at[ptrdiff_t(v >> 16) * alongV] = colour;
        }
        s.U[0] = s.U[n];
        s.V[0] = s.V[n];
        done += n;
    }
    lines_.Direction = direction;
}

void CLineRaster::LinesApart(const QPoint* points, size_t count)
{
    if (count < 2)
        return;
    TableEnds(InTables(BoxOf(points[0], points + 1, count - 1)), [&](auto&& endOf) {
        for (size_t i = 0; i + 1 < count; i += 2) {
            if (points[i] == points[i + 1]) {
                Point(points[i]);
                continue;
            }
            CStroke stroke;
            Stroke(stroke, endOf(points[i]), endOf(points[i + 1]));
        }
    });
    EndLines();
}

void CLineRaster::Polyline(const QPoint* points, size_t count)
{
    if (count == 1) {
        Point(points[0]);
        return;
    }
    CStroke stroke;
    Through(stroke, points, count, true);
}

void CLineRaster::PolygonOutline(const QPoint* points, size_t count)
{
    if (count < 2)
        return;
    // The closing side is known before the first is drawn, so that their corner joins. An
    // outline given closed (its last point its first, as a rectangle of no height or width
    // becomes) has its last side as the closing one, as the painter takes it.
    CStroke stroke;
    const size_t closing = count > 2 && points[count - 1] == points[0] ? count - 2 : count - 1;
    Through(stroke, points, count, true, closing, 0, true);
}

void CLineRaster::RectangleOutline(QPoint a, QPoint b)
{
    const QPoint corners[] = {a, QPoint(b.x(), a.y()), b, QPoint(a.x(), b.y())};
    if (m12_ != 0 || m21_ != 0 || dashLength_ != 0 || clipRight_ < clipLeft_)
        return PolygonOutline(corners, 4);
    const CEnd p = End(a), q = End(b);
    if (!p.Finite || !q.Finite)
        return PolygonOutline(corners, 4);
    const int64_t u0 = std::min(p.U, q.U), u1 = std::max(p.U, q.U), v0 = std::min(p.V, q.V), v1 = std::max(p.V, q.V);
    // Each side's run from its rounded first end up to its rounded last, left out, two pixels
    // or more: the corners then join into the border of the corners' pixels. A smaller one's
    // joins are the stroke's.
    if (((u1 + 32) >> 6) - ((u0 + 32) >> 6) < 2 || ((v1 + 32) >> 6) - ((v0 + 32) >> 6) < 2)
        return PolygonOutline(corners, 4);
    const int64_t left = u0 >> 6, right = u1 >> 6, top = v0 >> 6, bottom = v1 >> 6;
    // The rows and columns of the border within the clip (local pixels).
    const int64_t from = std::max<int64_t>(left, clipLeft_), to = std::min<int64_t>(right, clipRight_);
    uint32_t* const origin = bits_ + ptrdiff_t(shiftY_) * stride_ + shiftX_;
    for (const int64_t row : {top, bottom})
        if (from <= to && row >= clipTop_ && row <= clipBottom_)
            FillPixels(origin + ptrdiff_t(row) * stride_ + from, to + 1 - from, colour_);
    const int64_t first = std::max<int64_t>(top + 1, clipTop_), last = std::min<int64_t>(bottom - 1, clipBottom_);
    for (const int64_t column : {left, right})
        if (column >= clipLeft_ && column <= clipRight_)
            for (int64_t row = first; row <= last; ++row)
                origin[ptrdiff_t(row) * stride_ + column] = colour_;
}

void CLineRaster::PathFigure(const QPoint* points, size_t count)
{
    if (count < 2)
        return;
    CStroke stroke;
    Through(stroke, points, count, false, points[0] == points[count - 1] ? count - 2 : kNoSide, count - 1);
}

void CLineRaster::ShapeAt(QPoint at, const QPoint* shape, size_t count, bool closed)
{
    if (count == 0 || clipRight_ < clipLeft_)
        return;
    QPoint points[kShapePoints];
    const size_t held = std::min(count, kShapePoints);
    for (size_t i = 0; i < held; ++i)
        points[i] = at + shape[i];
    const auto asItStands = [&] {
        if (count > kShapePoints) {
            std::vector<QPoint> all(count);
            for (size_t i = 0; i < count; ++i)
                all[i] = at + shape[i];
            closed ? PolygonOutline(all.data(), count) : Polyline(all.data(), count);
            return;
        }
        closed ? PolygonOutline(points, count) : Polyline(points, count);
    };
    // A dash pattern runs on from shape to shape, and a point is no shape.
    if (count > kShapePoints || count < 2 || dashLength_ != 0)
        return asItStands();
    CEnd ends[kShapePoints];
    for (size_t i = 0; i < count; ++i) {
        ends[i] = End(points[i]);
        if (!ends[i].Finite)
            return asItStands();
    }
    const int64_t x = ends[0].U >> 6, y = ends[0].V >> 6;
    CShapeKey key;
    key.Count = uint8_t(count);
    key.Kind = uint8_t((closed ? 1 : 0) | (shape[count - 1] == shape[0] ? 2 : 0));
    int64_t reach = 0;
    for (size_t i = 0; i < count; ++i) {
        const int64_t u = ends[i].U - x * 64, v = ends[i].V - y * 64;
        if (std::llabs(u) > 8192 || std::llabs(v) > 8192)
            return asItStands();
        key.At[2 * i] = int16_t(u);
        key.At[2 * i + 1] = int16_t(v);
        reach = std::max<int64_t>({reach, std::llabs(u), std::llabs(v)});
        // Each side a pixel long or more whatever the fractions below the 26.6 point, so that
        // none is passed over as too short to light: which pixels light then follows from the
        // 26.6 points alone, the same at every whole pixel.
        if (i > 0 && std::llabs(u - key.At[2 * i - 2]) + std::llabs(v - key.At[2 * i - 1]) < 66)
            return asItStands();
    }
    CShapePixels& shapes = ShapesMet();
    auto found = shapes.find(key);
    if (found == shapes.end()) {
        if (shapes.size() >= kMostShapes)
            shapes.clear();
        found = shapes.emplace(key, ShapePixels(points, count, closed, x, y, reach / 64 + 3)).first;
    }
    const CShapeLit& lit = found->second;
    if (x + lit.Box.left() >= clipLeft_ && x + lit.Box.right() <= clipRight_ && y + lit.Box.top() >= clipTop_ &&
        y + lit.Box.bottom() <= clipBottom_) {
        // Within the clip, as nearly every mark is.
        uint32_t* const origin = bits_ + (y + shiftY_) * stride_ + (x + shiftX_);
        for (const uint32_t offset : lit.Offsets)
            origin[ptrdiff_t(int16_t(offset >> 16)) * stride_ + int16_t(offset & 0xFFFF)] = colour_;
        return;
    }
    for (const uint32_t offset : lit.Offsets)
        Plot(int(x + int16_t(offset & 0xFFFF)), int(y + int16_t(offset >> 16)));
}

CLineRaster::CShapeLit CLineRaster::ShapePixels(const QPoint* points, size_t count, bool closed, int64_t x, int64_t y,
                                                int64_t reach)
{
    // Drawn as it stands into a square of its own about (x, y), the clip that square: the pixels
    // a line lights depend on neither.
    const int side = int(2 * reach + 1);
    scratch_.assign(size_t(side) * size_t(side), 0);
    uint32_t* const bits = bits_;
    const int stride = stride_, shiftX = shiftX_, shiftY = shiftY_;
    const int left = clipLeft_, top = clipTop_, right = clipRight_, bottom = clipBottom_;
    bits_ = scratch_.data();
    stride_ = side;
    clipLeft_ = int(x - reach);
    clipTop_ = int(y - reach);
    clipRight_ = int(x + reach);
    clipBottom_ = int(y + reach);
    shiftX_ = -clipLeft_;
    shiftY_ = -clipTop_;
    closed ? PolygonOutline(points, count) : Polyline(points, count);
    bits_ = bits;
    stride_ = stride;
    shiftX_ = shiftX;
    shiftY_ = shiftY;
    clipLeft_ = left;
    clipTop_ = top;
    clipRight_ = right;
    clipBottom_ = bottom;
    CShapeLit lit;
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column)
            if (scratch_[size_t(row) * size_t(side) + size_t(column)] != 0) {
                lit.Offsets.push_back(PackOffset(column - reach, row - reach));
                lit.Box |= QRect(int(column - reach), int(row - reach), 1, 1);
            }
    return lit;
}

void CLineRaster::Through(CStroke& stroke, const QPoint* points, size_t count, bool keepLit, size_t joinFrom,
                          size_t joinTo, bool closed)
{
    // One stroke through every segment, so that the corners are lit once and none is left out.
    // With `keepLit` a segment that lights nothing and is under a pixel long starts the next from
    // its own start. The side joined first and the closing one are mapped as the rest are, a
    // polygon's both looked up in the tables with its points.
    const CLogicalBox box = BoxOf(points[0], points + 1, count - 1);
    const bool inTables = InTables(box);
    if (SolidWithin(inTables, box))
        return ThroughWithin(stroke, points, count, keepLit, joinFrom, joinTo, closed);
    TableEnds(inTables, [&](auto&& endOf) {
        CEnd fromEnd = endOf(points[0]);
        if (joinFrom != kNoSide)
            Stroke(stroke, endOf(points[joinFrom]), endOf(points[joinTo]), false);
        for (size_t i = 1; i < count; ++i) {
            const CEnd next = endOf(points[i]);
            const bool drew = Stroke(stroke, fromEnd, next);
            // The last segment's end always starts the closing side.
            if (!keepLit || drew || i == 1 || i + 1 == count)
                fromEnd = next;
        }
        if (closed)
            Stroke(stroke, fromEnd, endOf(points[0]));
    });
}

void CLineRaster::ThroughWithin(CStroke& stroke, const QPoint* points, size_t count, bool keepLit, size_t joinFrom,
                                size_t joinTo, bool closed)
{
    // Through's segments, solid and wholly within the clip, as LinesWithin sets its lines up: what
    // each segment is alone, both as it starts plain and as it starts when it turns straight back,
    // four segments at once in vectors; then, in order, which of the two each is, its early start
    // and its join to the one before, as Stroke has them, and its pixels. A segment after one kept
    // lit from its start (`keepLit`) starts elsewhere than its set-up, and is Stroke's.
    const CAxisValue* const xs = xTable_.Values.data();
    const CAxisValue* const ys = yTable_.Values.data();
    const int64_t xFirst = xTable_.First, yFirst = yTable_.First;
    const auto endOf = [xs, ys, xFirst, yFirst](QPoint p) {
        const CAxisValue &x = xs[p.x() - xFirst], &y = ys[p.y() - yFirst];
        return CEnd{x.Local, y.Local, x.Fixed, y.Fixed, true};
    };
    if (joinFrom != kNoSide)
        Stroke(stroke, endOf(points[joinFrom]), endOf(points[joinTo]), false);
    // The ends in 26.6 from the clip's corner, as LinesWithin has them.
    const int64_t uBase = int64_t(clipLeft_) * 64, vBase = int64_t(clipTop_) * 64;
    // The closing side is the segment to a point past the last, the first again.
    const size_t segments = count - 1 + (closed ? 1 : 0);
    const auto pointAt = [points, count](size_t i) { return points[i < count ? i : 0]; };
    constexpr size_t kBatch = 64;
    struct CSetUps {
        int32_t U[kBatch + 1], V[kBatch + 1];
        int32_t None[kBatch], Steep[kBatch], Reversed[kBatch], Row[kBatch], Step[kBatch], Way[kBatch], Back[kBatch];
        int32_t First0[kBatch], First1[kBatch], Stop0[kBatch], Stop1[kBatch], V0[kBatch], V1[kBatch];
    };
    CSetUps s;
    s.U[0] = int32_t(xs[points[0].x() - xFirst].Fixed - uBase);
    s.V[0] = int32_t(ys[points[0].y() - yFirst].Fixed - vBase);
    // The picture held here, where the pixels written cannot be it.
    uint32_t* const origin = bits_ + ptrdiff_t(shiftY_) * stride_ + shiftX_;
    const ptrdiff_t stride = stride_;
    const uint32_t colour = colour_;
    const int32_t left = clipLeft_, top = clipTop_;
    // The point the next segment starts from.
    size_t from = 0;
    for (size_t done = 0; done < segments;) {
        const size_t n = std::min(segments - done, kBatch);
        // The points this batch's segments end on, the closing side's the first point's.
        const size_t open = std::min(n, count - 1 - std::min(done, count - 1));
        for (size_t k = 0; k < open; ++k) {
            const QPoint p = points[done + k + 1];
            s.U[k + 1] = int32_t(xs[p.x() - xFirst].Fixed - uBase);
            s.V[k + 1] = int32_t(ys[p.y() - yFirst].Fixed - vBase);
        }
        if (open < n) {
            s.U[n] = int32_t(xs[points[0].x() - xFirst].Fixed - uBase);
            s.V[n] = int32_t(ys[points[0].y() - yFirst].Fixed - vBase);
        }
        for (size_t k = n; k % 4 != 0; ++k) {
            s.U[k + 1] = s.U[n];
            s.V[k + 1] = s.V[n];
        }
        for (size_t k = 0; k < n; k += 4) {
            const CFourSegments f = SetUpFour(s.U + k, s.V + k);
            // The columns and the row in local pixels, for the joins.
            const CInts uPixel = left ^ ((left ^ top) & f.Steep), vPixel = top ^ ((left ^ top) & f.Steep);
            // Ends in the same 26.6 point span nothing.
            Store(s.None + k, f.Span == 0);
            Store(s.Steep + k, f.Steep);
            Store(s.Reversed + k, f.Reversed);
            Store(s.Row + k, vPixel + f.Row);
            Store(s.Step + k, f.Step);
            Store(s.Way + k, f.Way);
            Store(s.Back + k, f.Back);
            Store(s.First0 + k, uPixel + f.First0);
            Store(s.First1 + k, uPixel + f.First1);
            Store(s.Stop0 + k, uPixel + f.Stop0);
            Store(s.Stop1 + k, uPixel + f.Stop1);
            Store(s.V0 + k, f.V0);
            Store(s.V1 + k, f.V1);
        }
        for (size_t k = 0; k < n; ++k) {
            const size_t to = done + k + 1;
            bool drew = true;
            if (from + 1 != to) {
                drew = Stroke(stroke, endOf(pointAt(from)), endOf(pointAt(to)));
            } else if (!s.None[k]) {
                const bool steep = s.Steep[k] != 0, reversed = s.Reversed[k] != 0;
                const bool turnsBack = stroke.Direction == s.Back[k];
                int64_t first = turnsBack ? s.First1[k] : s.First0[k];
                int64_t stop = turnsBack ? s.Stop1[k] : s.Stop0[k];
                int64_t v = int64_t(s.Row[k]) * 65536 + (turnsBack ? s.V1[k] : s.V0[k]);
                const int64_t step = s.Step[k];
                if (turnsBack && !reversed && stroke.HasLast && (steep ? stroke.Last.Y : stroke.Last.X) == first + 1) {
                    ++first;
                    v += step;
                }
                if (first == stop) {
                    stroke.HasLast = true;
                    const QPoint a = pointAt(from), b = pointAt(to);
                    drew = std::fabs(xs[b.x() - xFirst].Local - xs[a.x() - xFirst].Local) +
                               std::fabs(ys[b.y() - yFirst].Local - ys[a.y() - yFirst].Local) >=
                           1.0;
                } else {
                    Join(stroke, first, stop, v, step, steep, reversed, s.Way[k], true);
                    const ptrdiff_t alongU = steep ? stride : 1, alongV = steep ? 1 : stride;
                    uint32_t* at = origin + ptrdiff_t(first) * alongU;
                    const uint32_t* const end = at + ptrdiff_t(std::max<int64_t>(stop - first, 1)) * alongU;
                    do {
                        at[ptrdiff_t(v >> 16) * alongV] = colour;
                        at += alongU;
                        v += step;
                    } while (at != end);
                }
            }
            // The last segment's end always starts the closing side.
            if (!keepLit || drew || to == 1 || to + 1 >= count)
                from = to;
        }
        s.U[0] = s.U[n];
        s.V[0] = s.V[n];
        done += n;
    }
}

// End, Stroke and Solid are inlined into their callers: a picture's lines are mostly a few
// pixels long, and the calls cost as much as the pixels.
[[gnu::always_inline]] inline CLineRaster::CEnd CLineRaster::End(QPoint p)
{
    CEnd end;
    const CAxisValue* x = xTable_.Find(p.x());
    const CAxisValue* y = x ? yTable_.Find(p.y()) : nullptr;
    if (y) {
        end = {x->Local, y->Local, x->Fixed, y->Fixed, true};
        return end;
    }
    CountMapped();
    Local(p, end.X, end.Y);
    end.Finite = std::isfinite(end.X) && std::isfinite(end.Y);
    if (end.Finite) {
        end.U = Fixed(end.X);
        end.V = Fixed(end.Y);
    }
    return end;
}

[[gnu::always_inline]] inline bool CLineRaster::Stroke(CStroke& stroke, const CEnd& a, const CEnd& b, bool draw)
{
    if (!a.Finite || !b.Finite)
        return false;
    // The longer axis is stepped (u), the other (v) follows in 16.16 fixed point. The axes and
    // the ends are chosen by selects, not branches: which way a picture's lines go is a coin's
    // toss for the processor.
    const bool steep = std::llabs(b.U - a.U) < std::llabs(b.V - a.V);
    if (!steep && b.U == a.U)
        return true;
    const int64_t au = steep ? a.V : a.U, av = steep ? a.U : a.V;
    const int64_t bu = steep ? b.V : b.U, bv = steep ? b.U : b.V;
    const bool reversed = bu < au;
    int64_t u0 = reversed ? bu : au, u1 = reversed ? au : bu;
    const int64_t v0 = reversed ? bv : av, v1 = reversed ? av : bv;
    const int forward = steep ? kDown : kRight;
    const int direction = forward << int(reversed);
    // A line that turns straight back starts half a pixel early, so that the turn is lit.
    const int axis = steep ? kVertical : kHorizontal;
    const bool turnsBack = draw && stroke.Direction && (stroke.Direction ^ axis) == direction;
    const int64_t span = u1 - u0;
    const bool early = turnsBack && !reversed;
    u1 += turnsBack && reversed ? 32 : 0;
    u0 -= early ? 32 : 0;
    int64_t first = (u0 + 32) >> 6, stop = (u1 + 32) >> 6;
    // Unless that makes it start a pixel before the one the last segment ended on.
    if (early && stroke.HasLast && (steep ? stroke.Last.Y : stroke.Last.X) == first + 1)
        ++first;
    if (first == stop) {
        if (!draw)
            return true;
        stroke.HasLast = true;
        return std::fabs(b.X - a.X) + std::fabs(b.Y - a.Y) >= 1.0;
    }
    // The slope is worked out only for a run that lights a pixel.
    const int64_t step = Quotient((v1 - v0) * 65536, span);
    int64_t v = v0 * 1024 - (early ? step >> 1 : 0);
    const int64_t lean = step > 0 ? 32 : 0;
    v += (((first * 64) + lean - u0) * step) >> 6;
    Join(stroke, first, stop, v, step, steep, reversed, direction, draw);
    if (!draw)
        return true;
    // A run the joining left empty still lights its first pixel, as the painter's does.
    const int64_t to = std::max(stop, first + 1) - 1;
    if (dashLength_ != 0 || !Solid(first, to, v, step, steep))
        Run(stroke, first, stop, v, step, steep, reversed);
    return true;
}

[[gnu::always_inline]] inline void CLineRaster::Join(CStroke& stroke, int64_t& first, int64_t& stop, int64_t& v,
                                                     int64_t step, bool steep, bool reversed, int direction, bool draw)
{
    // Where the run starts and ends in the order it is drawn, to join it to the last one: a
    // pixel the last run lit is left out, a gap at a turn is closed.
    const int64_t firstV = v >> 16, lastV = (v + (stop - first - 1) * step) >> 16;
    const int64_t beginU = reversed ? stop - 1 : first, beginV = reversed ? lastV : firstV;
    const int64_t endU = reversed ? first : stop - 1, endV = reversed ? firstV : lastV;
    const CPixel begin{steep ? beginV : beginU, steep ? beginU : beginV};
    CPixel last{steep ? endV : endU, steep ? endU : endV};
    const bool aligned = std::llabs(step) < (1 << 14);
    if (!draw) {
        // Only where the segment would end, for the next to join.
        stroke.Direction = direction;
        stroke.Aligned = aligned;
        stroke.Last = last;
        stroke.HasLast = true;
        return;
    }
    if (stroke.HasLast) {
        const int64_t dx = stroke.Last.X - begin.X, dy = stroke.Last.Y - begin.Y;
        // The run's ends move by selects as well.
        const int64_t forwards = reversed ? 0 : 1;
        if (dx == 0 && dy == 0) {
            stop -= 1 - forwards;
            first += forwards;
            v += step & -forwards;
        } else if (stroke.Direction != direction &&
                   ((aligned && stroke.Aligned && dx != 0 && dy != 0) || std::llabs(dx) > 1 || std::llabs(dy) > 1)) {
            stop += 1 - forwards;
            first -= forwards;
            v -= step & -forwards;
        } else if (stroke.Direction == direction && std::llabs(dx) <= 1 && std::llabs(dy) > 1) {
            // Straight on but a row apart: the run moves half a step over.
            v += step >> 1;
            const int64_t moved = reversed ? v >> 16 : (v + (stop - first - 1) * step) >> 16;
            (steep ? last.X : last.Y) = moved;
        }
    }
    stroke.Direction = direction;
    stroke.Aligned = aligned;
    stroke.Last = last;
    stroke.HasLast = true;
}

[[gnu::always_inline]] inline bool CLineRaster::Solid(int64_t first, int64_t to, int64_t v, int64_t step, bool steep)
{
    // Nearly every line of a picture lies wholly within the clip: its columns, and its rows at
    // both ends, as they move one way along it. Those are written here, a pointer stepped a
    // column and the rows as they come; the rest is Run's.
    const int64_t uLow = steep ? clipTop_ : clipLeft_, uHigh = steep ? clipBottom_ : clipRight_;
    const int64_t vLow = steep ? clipLeft_ : clipTop_, vHigh = steep ? clipRight_ : clipBottom_;
    const int64_t r0 = v >> 16, r1 = (v + (to - first) * step) >> 16;
    if (first < uLow || to > uHigh || std::min(r0, r1) < vLow || std::max(r0, r1) > vHigh)
        return false;
    const ptrdiff_t alongU = steep ? stride_ : 1, alongV = steep ? 1 : stride_;
    uint32_t* at = bits_ + ptrdiff_t(shiftY_) * stride_ + shiftX_ + ptrdiff_t(first) * alongU;
    const uint32_t colour = colour_;
    int64_t row = v;
    for (int64_t c = first; c <= to; ++c, at += alongU, row += step)
        at[ptrdiff_t(row >> 16) * alongV] = colour;
    return true;
}

void CLineRaster::Run(CStroke& stroke, int64_t first, int64_t stop, int64_t v, int64_t step, bool steep, bool reversed)
{
    // Columns [first, stop) along u; in column c the other axis is (v + (c - first) * step) >> 16.
    const int uLow = steep ? clipTop_ : clipLeft_, uHigh = steep ? clipBottom_ : clipRight_;
    const int vLow = steep ? clipLeft_ : clipTop_, vHigh = steep ? clipRight_ : clipBottom_;
    // The dash pattern, sampled at each pixel's middle, from the first end of the line.
    const int64_t delta = (stop - first) * 64;
    int64_t offset = 0;
    if (dashLength_ > 0) {
        offset = reversed ? dashLength_ - stroke.Pattern - delta + 32 : stroke.Pattern + 32;
        offset %= dashLength_;
        if (offset < 0)
            offset += dashLength_;
        stroke.Pattern = (stroke.Pattern + delta) % dashLength_;
    }
    // A run the joining left empty still lights its first pixel, as the painter's does.
    int64_t from = std::max<int64_t>(first, uLow), to = std::min<int64_t>(std::max(stop, first + 1) - 1, uHigh);
    if (from > to)
        return;
    // The other axis moves one way along the run, so both ends within the clip's rows keep it all
    // within them, which is the case for nearly every line of a picture.
    bool inside = true;
    if (step != 0) {
        const int64_t r0 = (v + (from - first) * step) >> 16, r1 = (v + (to - first) * step) >> 16;
        inside = std::min(r0, r1) >= vLow && std::max(r0, r1) <= vHigh;
        if (!inside) {
            // Only the columns near where the line crosses the clip's rows can light a pixel.
            const double a = double(first) + (double(vLow) * 65536 - double(v)) / double(step);
            const double b = double(first) + ((double(vHigh) + 1) * 65536 - double(v)) / double(step);
            from = std::max<int64_t>(from, int64_t(std::floor(std::min(a, b))) - 1);
            to = std::min<int64_t>(to, int64_t(std::floor(std::max(a, b))) + 1);
            if (from > to)
                return;
        }
    } else if ((v >> 16) < vLow || (v >> 16) > vHigh) {
        return;
    }
    if (dashLength_ == 0) {
        // Solid: the columns are within the clip already, so at most the other axis is tested,
        // and a line along an axis is one fill. Most of a large drawing's time is spent here.
        uint32_t* const origin = bits_ + ptrdiff_t(shiftY_) * stride_ + shiftX_;
        const uint32_t colour = colour_;
        if (step == 0) {
            const int64_t r = v >> 16;
            if (!steep) {
                FillPixels(origin + ptrdiff_t(r) * stride_ + from, to + 1 - from, colour);
                return;
            }
            for (int64_t c = from; c <= to; ++c)
                origin[ptrdiff_t(c) * stride_ + r] = colour;
            return;
        }
        int64_t at = v + (from - first) * step;
        const ptrdiff_t alongU = steep ? stride_ : 1, alongV = steep ? 1 : stride_;
        if (inside) {
            for (int64_t c = from; c <= to; ++c, at += step)
                origin[ptrdiff_t(c) * alongU + ptrdiff_t(at >> 16) * alongV] = colour;
            return;
        }
        for (int64_t c = from; c <= to; ++c, at += step) {
            const int64_t r = at >> 16;
            if (r >= vLow && r <= vHigh)
                origin[ptrdiff_t(c) * alongU + ptrdiff_t(r) * alongV] = colour;
        }
        return;
    }
    const std::vector<int>& ends = reversed ? reverseEnds_ : dashEnds_;
    // Where the first pixel's middle falls in the pattern and the dash or gap it falls in (the
    // first end beyond it); then a dash or a gap at a time, a pixel being shorter than any pattern.
    int64_t at = (offset + (from - first) * 64) % dashLength_;
    size_t index = size_t(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
    for (int64_t c = from; c <= to;) {
        const int64_t n = std::min<int64_t>((ends[index] - at + 63) / 64, to - c + 1);
        // Forwards the pattern starts with a dash, backwards with the gap before it.
        if (((index + (reversed ? 0 : 1)) & 1) != 0) {
            for (int64_t k = c; k < c + n; ++k) {
                const int64_t r = (v + (k - first) * step) >> 16;
                if (r < vLow || r > vHigh)
                    continue;
                if (steep)
                    Plot(int(r), int(k));
                else
                    Plot(int(k), int(r));
            }
        }
        c += n;
        at += n * 64;
        if (at >= dashLength_) {
            at -= dashLength_;
            index = 0;
        }
        while (ends[index] <= at)
            ++index;
    }
}

int64_t CLineRaster::Fixed(double v) { return FloorFixed(std::clamp(v, -kFar, kFar) * 64); }

void CLineRaster::FillDeviceRect(const QRect& device)
{
    const QRect r = device.translated(-shiftX_, -shiftY_)
                        .intersected(QRect(QPoint(clipLeft_, clipTop_), QPoint(clipRight_, clipBottom_)));
    if (r.isEmpty())
        return;
    for (int y = r.top(); y <= r.bottom(); ++y)
        FillPixels(bits_ + ptrdiff_t(y + shiftY_) * stride_ + (r.left() + shiftX_), r.width(), colour_);
}

void CLineRaster::MapForFill(QPoint p, CEnd& end, CPixel& rounded)
{
    const CAxisValue* x = xTable_.Find(p.x());
    const CAxisValue* y = x ? yTable_.Find(p.y()) : nullptr;
    if (y) {
        end = {x->Local, y->Local, x->Fixed, y->Fixed, true};
        rounded = {x->Rounded, y->Rounded};
        return;
    }
    CountMapped();
    end = CEnd();
    Local(p, end.X, end.Y);
    end.Finite = std::isfinite(end.X) && std::isfinite(end.Y);
    if (!end.Finite)
        return;
    end.U = Fixed(end.X);
    end.V = Fixed(end.Y);
    rounded = {FloorFixed(std::clamp(end.X, -kFar, kFar) * 64 + 0.5),
               FloorFixed(std::clamp(end.Y, -kFar, kFar) * 64 + 0.5)};
}

void CLineRaster::FillFigures(const QPoint* points, const int* counts, size_t figures)
{
    if (!bits_ || clipRight_ < clipLeft_)
        return;
    // Each point mapped once, in 26.6 rounded as the painter's outlines are.
    fillEnds_.clear();
    figureFinite_.assign(figures, 1);
    CEnd end;
    for (size_t f = 0; f < figures; ++f)
        for (int i = 0; i < counts[f]; ++i) {
            fillEnds_.emplace_back();
            MapForFill(*points++, end, fillEnds_.back());
            if (!end.Finite)
                figureFinite_[f] = 0;
        }
    FillMapped(counts, figures);
}

void CLineRaster::FillAndOutline(const QPoint* points, const int* counts, size_t figures, uint32_t fillColour,
                                 QPoint shift)
{
    size_t total = 0;
    for (size_t f = 0; f < figures; ++f)
        total += size_t(std::max(0, counts[f]));
    fillEnds_.resize(total);
    outlineEnds_.resize(total);
    figureFinite_.assign(figures, 1);
    for (size_t f = 0, at = 0; f < figures; ++f)
        for (int i = 0; i < counts[f]; ++i, ++at) {
            MapForFill(points[at] + shift, outlineEnds_[at], fillEnds_[at]);
            if (!outlineEnds_[at].Finite)
                figureFinite_[f] = 0;
        }
    if (bits_ && clipRight_ >= clipLeft_) {
        const uint32_t pen = colour_;
        SetColour(fillColour);
        FillMapped(counts, figures);
        colour_ = pen;
    }
    // Each figure as PathFigure draws it.
    for (size_t f = 0, at = 0; f < figures; at += size_t(std::max(0, counts[f])), ++f) {
        const size_t n = size_t(std::max(0, counts[f]));
        if (n < 2)
            continue;
        const CEnd* e = outlineEnds_.data() + at;
        CStroke stroke;
        if (points[at] == points[at + n - 1])
            Stroke(stroke, e[n - 2], e[n - 1], false);
        for (size_t i = 1; i < n; ++i)
            Stroke(stroke, e[i - 1], e[i]);
    }
}

void CLineRaster::FillMapped(const int* counts, size_t figures)
{
    crossings_.clear();
    for (size_t f = 0, at = 0; f < figures; ++f) {
        const int n = counts[f];
        const CPixel* ends = fillEnds_.data() + at;
        at += size_t(std::max(0, n));
        if (!figureFinite_[f] || n < 2)
            continue;
        if (figures == 1 && FillMonotone(ends, size_t(n)))
            return;
        for (int i = 0; i + 1 < n; ++i)
            AddEdge(ends[i], ends[i + 1]);
        AddEdge(ends[n - 1], ends[0]);
    }
    // By row, then by column; in each row every other gap between crossings is inside.
    std::sort(crossings_.begin(), crossings_.end());
    uint32_t* const origin = bits_ + ptrdiff_t(shiftY_) * stride_ + shiftX_;
    for (size_t i = 0; i + 1 < crossings_.size(); i += 2) {
        const int64_t row = crossings_[i] >> 32;
        if ((crossings_[i + 1] >> 32) != row) {
            // An odd count in a row, which a closed figure does not give: the row starts again.
            --i;
            continue;
        }
        const int64_t from = std::max<int64_t>(ColumnOf(crossings_[i]), clipLeft_);
        const int64_t to = std::min<int64_t>(ColumnOf(crossings_[i + 1]), clipRight_ + int64_t(1));
        if (from < to)
            FillPixels(origin + row * stride_ + from, to - from, colour_);
    }
}

inline CLineRaster::CFillEdge CLineRaster::EdgeOf(const CPixel& a, const CPixel& b) const
{
    // From the top end down; a row is crossed when its middle lies between the ends.
    int64_t ax = a.X, ay = a.Y, bx = b.X, by = b.Y;
    if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int64_t top = (ay + 32) >> 6, bottom = (by - 32) >> 6;
    CFillEdge edge;
    edge.First = std::max<int64_t>(top, clipTop_);
    edge.Last = std::min<int64_t>(bottom, clipBottom_);
    if (edge.First > edge.Last)
        return edge;
    const int64_t start = 32768 + ax * 1024;
    edge.Slope = bx == ax ? 0 : int64_t(double(bx - ax) / double(by - ay) * 65536.0);
    const int64_t atTop = start + ((edge.Slope * (top * 65536 + 32768 - ay * 1024)) >> 16);
    edge.X = atTop + (edge.First - top) * edge.Slope;
    return edge;
}

void CLineRaster::AddEdge(const CPixel& a, const CPixel& b)
{
    const CFillEdge edge = EdgeOf(a, b);
    // Far outside, a column is held at the clip's edge: the crossings keep their order.
    const int64_t low = int64_t(clipLeft_ - 1) * 65536, high = int64_t(clipRight_ + 1) * 65536;
    int64_t x = edge.X;
    for (int64_t row = edge.First; row <= edge.Last; ++row, x += edge.Slope)
        crossings_.push_back(row * kRowStep + (std::clamp(x, low, high) >> 16) + kColumnBias);
}

bool CLineRaster::FillMonotone(const CPixel* ends, size_t n)
{
    // The turns between edges going down and edges going up, the figure closed: two when it goes
    // down once and up once. Level edges cross no row and turn nothing.
    int turns = 0, firstWay = 0, lastWay = 0;
    int64_t top = ends[0].Y, bottom = ends[0].Y;
    for (size_t i = 0; i < n; ++i) {
        const int64_t y = ends[i].Y, next = ends[i + 1 == n ? 0 : i + 1].Y;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        if (y == next)
            continue;
        const int way = next > y ? 1 : -1;
        if (lastWay != 0 && way != lastWay)
            ++turns;
        if (firstWay == 0)
            firstWay = way;
        lastWay = way;
    }
    if (lastWay != firstWay)
        ++turns;
    if (turns != 2)
        return false;
    // Every row whose middle lies within the figure is crossed once on the way down and once on
    // the way up, as the crossings of the rows from one end to the other follow one another.
    const int64_t first = std::max<int64_t>((top + 32) >> 6, clipTop_);
    const int64_t last = std::min<int64_t>((bottom - 32) >> 6, clipBottom_);
    if (first > last)
        return true;
    rowColumns_.resize(size_t(last - first + 1) * 2);
    int64_t* const columns = rowColumns_.data() - first * 2;
    // No column is held at the clip's edge here: each row's span is cut to the clip below.
    for (size_t i = 0; i < n; ++i) {
        const CPixel& a = ends[i];
        const CPixel& b = ends[i + 1 == n ? 0 : i + 1];
        const CFillEdge edge = EdgeOf(a, b);
        int64_t* at = columns + edge.First * 2 + (b.Y > a.Y ? 0 : 1);
        int64_t x = edge.X;
        for (int64_t row = edge.First; row <= edge.Last; ++row, x += edge.Slope, at += 2)
            *at = x >> 16;
    }
    uint32_t* line = bits_ + ptrdiff_t(first + shiftY_) * stride_ + shiftX_;
    for (int64_t row = first; row <= last; ++row, line += stride_) {
        const int64_t a = columns[row * 2], b = columns[row * 2 + 1];
        const int64_t from = std::max<int64_t>(std::min(a, b), clipLeft_);
        const int64_t to = std::min<int64_t>(std::max(a, b), clipRight_ + int64_t(1));
        if (from < to)
            FillPixels(line + from, to - from, colour_);
    }
    return true;
}

} // namespace tarnex::draw
