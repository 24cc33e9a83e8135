#include "platform/draw/LineRaster.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace tarnex::draw {

namespace {

// Coordinates beyond this many pixels are held here before they become integers: no picture is
// that large, and the clip decides what is written.
constexpr double kFar = 1 << 28;

int FloorInt(double v)
{
    v = std::clamp(v, -kFar, kFar);
    const int i = int(v);
    return i > v ? i - 1 : i;
}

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
    // The closing side is known before the first is drawn, so that their corner joins.
    CStroke stroke;
    Stroke(stroke, points[count - 1], points[0], false);
    const QPoint last = Through(stroke, points, count, true);
    Stroke(stroke, last, points[0]);
}

void CLineRaster::PathFigure(const QPoint* points, size_t count)
{
    if (count < 2)
        return;
    CStroke stroke;
    if (points[0] == points[count - 1])
        Stroke(stroke, points[count - 2], points[count - 1], false);
    Through(stroke, points, count, false);
}

QPoint CLineRaster::Through(CStroke& stroke, const QPoint* points, size_t count, bool keepLit)
{
    // One stroke through every segment, so that the corners are lit once and none is left out.
    // With `keepLit` a segment that lights nothing and is under a pixel long starts the next from
    // its own start.
    QPoint from = points[0];
    for (size_t i = 1; i < count; ++i) {
        const bool drew = Stroke(stroke, from, points[i]);
        if (!keepLit || drew || i == 1 || i + 1 == count)
            from = points[i];
    }
    return from;
}

bool CLineRaster::Stroke(CStroke& stroke, QPoint a, QPoint b, bool draw)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Local(a, x0, y0);
    Local(b, x1, y1);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return false;
    bool drew = std::fabs(x1 - x0) + std::fabs(y1 - y0) >= 1.0;
    // The longer axis is stepped (u), the other (v) follows in 16.16 fixed point.
    int64_t u0 = Fixed(x0), v0 = Fixed(y0), u1 = Fixed(x1), v1 = Fixed(y1);
    const bool steep = std::llabs(u1 - u0) < std::llabs(v1 - v0);
    if (steep) {
        std::swap(u0, v0);
        std::swap(u1, v1);
    } else if (u1 == u0) {
        return true;
    }
    const bool reversed = u1 < u0;
    if (reversed) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const int forward = steep ? kDown : kRight;
    const int direction = reversed ? forward << 1 : forward;
    const int64_t step = ((v1 - v0) * 65536) / (u1 - u0);
    int64_t v = v0 * 1024;
    // A line that turns straight back starts half a pixel early, so that the turn is lit.
    const int axis = steep ? kVertical : kHorizontal;
    const bool turnsBack = draw && stroke.Direction && (stroke.Direction ^ axis) == direction;
    if (turnsBack) {
        if (reversed) {
            u1 += 32;
        } else {
            u0 -= 32;
            v -= step >> 1;
        }
    }
    int64_t first = (u0 + 32) >> 6, stop = (u1 + 32) >> 6;
    // Unless that makes it start a pixel before the one the last segment ended on.
    if (turnsBack && !reversed && stroke.HasLast && (steep ? stroke.Last.Y : stroke.Last.X) == first + 1)
        ++first;
    CPixel last = stroke.Last;
    if (first != stop) {
        const int64_t lean = step > 0 ? 32 : 0;
        v += (((first * 64) + lean - u0) * step) >> 6;
        // Where the run starts and ends in the order it is drawn, to join it to the last one:
        // a pixel the last run lit is left out, a gap at a turn is closed.
        const int64_t lastV = (v + (stop - first - 1) * step) >> 16;
        CPixel begin = steep ? CPixel{v >> 16, first} : CPixel{first, v >> 16};
        CPixel end = steep ? CPixel{lastV, stop - 1} : CPixel{stop - 1, lastV};
        if (reversed)
            std::swap(begin, end);
        last = end;
        const bool aligned = std::llabs(step) < (1 << 14);
        if (!draw) {
            // Only where the segment would end, for the next to join.
            stroke.Direction = direction;
            stroke.Aligned = aligned;
            stroke.Last = last;
            stroke.HasLast = true;
            return true;
        }
        if (stroke.HasLast) {
            const int64_t dx = stroke.Last.X - begin.X, dy = stroke.Last.Y - begin.Y;
            if (dx == 0 && dy == 0) {
                if (reversed) {
                    --stop;
                } else {
                    ++first;
                    v += step;
                }
            } else if (stroke.Direction != direction && ((aligned && stroke.Aligned && dx != 0 && dy != 0) ||
                                                         std::llabs(dx) > 1 || std::llabs(dy) > 1)) {
                if (reversed) {
                    ++stop;
                } else {
                    --first;
                    v -= step;
                }
            } else if (stroke.Direction == direction && std::llabs(dx) <= 1 && std::llabs(dy) > 1) {
                // Straight on but a row apart: the run moves half a step over.
                v += step >> 1;
                const int64_t moved = reversed ? v >> 16 : (v + (stop - first - 1) * step) >> 16;
                (steep ? last.X : last.Y) = moved;
            }
        }
        stroke.Direction = direction;
        stroke.Aligned = aligned;
        Run(stroke, first, stop, v, step, steep, reversed);
        drew = true;
    }
    if (!draw)
        return true;
    stroke.Last = last;
    stroke.HasLast = true;
    return drew;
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
                std::fill(origin + ptrdiff_t(r) * stride_ + from, origin + ptrdiff_t(r) * stride_ + to + 1, colour);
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
    for (int64_t c = from; c <= to; ++c) {
        if (dashLength_ > 0) {
            const int64_t at = (offset + (c - first) * 64) % dashLength_;
            const size_t index = size_t(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
            // Forwards the pattern starts with a dash, backwards with the gap before it.
            if (((index + (reversed ? 0 : 1)) & 1) == 0)
                continue;
        }
        const int64_t r = (v + (c - first) * step) >> 16;
        if (r < vLow || r > vHigh)
            continue;
        if (steep)
            Plot(int(r), int(c));
        else
            Plot(int(c), int(r));
    }
}

int64_t CLineRaster::Fixed(double v) { return int64_t(std::floor(std::clamp(v, -kFar, kFar) * 64)); }

void CLineRaster::FillDeviceRect(const QRect& device)
{
    const QRect r = device.translated(-shiftX_, -shiftY_)
                        .intersected(QRect(QPoint(clipLeft_, clipTop_), QPoint(clipRight_, clipBottom_)));
    if (r.isEmpty())
        return;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(bits_ + ptrdiff_t(y + shiftY_) * stride_ + (r.left() + shiftX_), r.width(), colour_);
}

} // namespace tarnex::draw
