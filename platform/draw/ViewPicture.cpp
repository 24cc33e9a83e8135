#include "platform/draw/ViewPicture.h"

#include "platform/draw/LineRaster.h"
#include "platform/draw/PictureMemory.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnex::draw {

namespace {

QColor BackgroundColour(uint32_t c) { return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)); }

// A whole number of device pixels, when the widget pixels times the ratio make one.
bool Whole(double v) { return std::fabs(v - std::round(v)) < 1e-9; }

// Whether a picture of the key moved by the delta (widget pixels) still shows some of itself.
bool Movable(QPoint delta, const CPictureKey& key)
{
    return Whole(delta.x() * key.Ratio) && Whole(delta.y() * key.Ratio) && std::abs(delta.x()) < key.Size.width() &&
           std::abs(delta.y()) < key.Size.height();
}

// A new picture of the size. One as large as a screen lies on huge pages where the system gives
// them: a steep line steps a row a pixel, and on small pages nearly each of its pixels met a page
// of its own, so that the processor's page tables, not the pixels, set the pace of a full repaint.
// Its memory is kept for the next such picture when it is let go.
QImage NewPicture(QSize pixels)
{
    const qsizetype line = qsizetype(pixels.width()) * 4;
    const size_t used = size_t(line) * size_t(pixels.height());
    void* const data = used < CPictureMemory::kAlignment ? nullptr : CPictureMemory::Shared().Take(used);
    if (!data)
        return QImage(pixels, QImage::Format_RGB32);
    return QImage(
        static_cast<uchar*>(data), pixels.width(), pixels.height(), line, QImage::Format_RGB32,
        [](void* d) { CPictureMemory::Shared().Give(d); }, data);
}

} // namespace

void CViewPicture::SwapForKept(const CPictureKey& key, QPoint origin)
{
    // Those of what the view no longer shows (another state or size) are let go.
    const auto stale = [&](const CPictureKey& k) {
        return k.State != key.State || k.Size != key.Size || k.Ratio != key.Ratio;
    };
    std::erase_if(kept_, [&](const CKept& k) { return stale(k.Key); });
    CKept current{std::move(image_), key_, origin_, std::move(invalid_)};
    image_ = QImage();
    invalid_.clear();
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&](const CKept& k) { return k.Key == key && Movable(origin - k.Origin, key); });
    if (found != kept_.end()) {
        image_ = std::move(found->Image);
        key_ = found->Key;
        origin_ = found->Origin;
        invalid_ = std::move(found->Invalid);
        kept_.erase(found);
    }
    // The pixels of a picture that is not kept serve for the one drawn anew.
    if (stale(current.Key)) {
        if (image_.isNull())
            image_ = std::move(current.Image);
        return;
    }
    kept_.insert(kept_.begin(), std::move(current));
    if (kept_.size() > kKept) {
        if (image_.isNull())
            image_ = std::move(kept_.back().Image);
        kept_.pop_back();
    }
}

void CViewPicture::Update(const CPictureKey& key, QPoint origin, const Painter& paint)
{
    drawnWhole_ = false;
    pixelsDrawn_ = 0;
    const QSize pixels = (QSizeF(key.Size) * key.Ratio).toSize();
    if (pixels.isEmpty()) {
        image_ = QImage();
        kept_.clear();
        return;
    }
    // A picture kept of the new key (a zoom back to a scale shown before) serves as the current
    // one does.
    if (!image_.isNull() && !(key == key_ && Movable(origin - origin_, key)))
        SwapForKept(key, origin);
    const QRect all(QPoint(0, 0), key.Size);
    std::vector<QRect> pieces;
    const QPoint delta = origin - origin_;
    if (image_.isNull() || !(key == key_) || !Movable(delta, key)) {
        if (image_.isNull() || image_.size() != pixels) {
            image_ = NewPicture(pixels);
            image_.setDevicePixelRatio(key.Ratio);
        }
        key_ = key;
        origin_ = origin;
        invalid_.clear();
        drawnWhole_ = true;
        pieces.push_back(all);
    } else {
        if (!delta.isNull()) {
            Shift(delta);
            origin_ = origin;
            for (QRect& r : invalid_)
                r.translate(delta);
            const int w = key.Size.width(), h = key.Size.height();
            // The columns uncovered, then the rows uncovered above or below the rest.
            if (delta.x() > 0)
                pieces.emplace_back(0, 0, delta.x(), h);
            else if (delta.x() < 0)
                pieces.emplace_back(w + delta.x(), 0, -delta.x(), h);
            const int left = std::max(0, delta.x()), right = std::min(w, w + delta.x());
            if (delta.y() > 0)
                pieces.emplace_back(left, 0, right - left, delta.y());
            else if (delta.y() < 0)
                pieces.emplace_back(left, h + delta.y(), right - left, -delta.y());
        }
        for (const QRect& r : invalid_)
            if (const QRect piece = r.intersected(all); !piece.isEmpty())
                pieces.push_back(piece);
        invalid_.clear();
    }
    DrawPieces(pieces, paint, true);
}

void CViewPicture::Invalidate(const QRect& area)
{
    if (!image_.isNull() && !area.isEmpty())
        invalid_.push_back(area);
    // What changed there is not known of the pictures at other scales.
    kept_.clear();
}

void CViewPicture::DrawOver(uint64_t state, const QRect& area, const Painter& paint)
{
    if (image_.isNull())
        return;
    const QRect piece = area.intersected(QRect(QPoint(0, 0), key_.Size));
    if (!piece.isEmpty())
        DrawPieces({piece}, paint, false);
    key_.State = state;
    kept_.clear();
}

void CViewPicture::Shift(QPoint delta)
{
    // In the picture's own pixels; the rows are taken in the order that reads each before it is
    // written over.
    const int dx = int(std::lround(delta.x() * key_.Ratio)), dy = int(std::lround(delta.y() * key_.Ratio));
    const int w = image_.width(), h = image_.height();
    const size_t bytes = size_t(w - std::abs(dx)) * 4;
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const auto row = [&](int y) {
        const int from = y - dy;
        if (from < 0 || from >= h)
            return;
        std::memmove(bits + y * stride + std::max(0, dx) * 4, bits + from * stride + std::max(0, -dx) * 4, bytes);
    };
    if (dy > 0)
        for (int y = h - 1; y >= 0; --y)
            row(y);
    else
        for (int y = 0; y < h; ++y)
            row(y);
}

void CViewPicture::DrawPieces(const std::vector<QRect>& pieces, const Painter& paint, bool fill)
{
    if (pieces.empty())
        return;
    // Taken before the painter begins: the painter and the line raster share the pixels.
    const CRasterTarget whole = CRasterTarget::Of(image_);
    QPainter painter(&image_);
    const QColor background = BackgroundColour(key_.Background);
    for (const QRect& piece : pieces) {
        painter.save();
        painter.setClipRect(piece);
        if (fill)
            painter.fillRect(piece, background);
        {
            CDrawSurface surface(painter);
            CRasterTarget target = whole;
            target.Clip = QRectF(QPointF(piece.topLeft()) * key_.Ratio, QSizeF(piece.size()) * key_.Ratio).toRect();
            surface.SetRasterTarget(target);
            surface.SetMapping(key_.PixelsPerUnit, origin_.x(), origin_.y(), true);
            surface.SetVisibleArea(QRectF(piece));
            paint(surface);
        }
        painter.restore();
        pixelsDrawn_ += int64_t(piece.width()) * piece.height();
    }
}

} // namespace tarnex::draw
