#pragma once

#include "platform/draw/DrawSurface.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

namespace tarnex::draw {

// What a view's picture shows: when any of it changes the picture is drawn again whole.
struct CPictureKey {
    // The picture's size in pixels of the widget (device-independent) and their ratio to the
    // device's own.
    QSize Size;
    double Ratio = 1;
    // Widget pixels per logical unit.
    double PixelsPerUnit = 1;
    // The model to logical placement: logical units per model unit and the logical offsets.
    double Scale = 1;
    int OffsetX = 0, OffsetY = 0;
    uint32_t Background = 0;
    // What the view draws (its document, mode, colours, options), as the view sums it up.
    uint64_t State = 0;

    bool operator==(const CPictureKey&) const = default;
};

// The picture a view keeps of what does not change while the user pans and zooms, so that a
// repaint, an overlay or a pan costs a copy: drawn whole when its key changes, moved by a pan
// with only the strips it uncovers drawn, and drawn again where the view says that it changed.
// The last pictures of other keys of the same content (the scales zoomed from) are kept as well,
// so that a zoom back costs a pan.
// Every drawing of a piece goes through the same painter, clipped to the piece, with lines
// written straight into the pixels by the one-pixel line raster, so that the picture is the same
// however it was put together.
class CViewPicture {
public:
    // Draws the content on a surface mapped to logical units (y up) whose visible area is the
    // piece being drawn (widget pixels), the painter clipped to it, the background filled.
    using Painter = std::function<void(CDrawSurface& surface)>;

    // Makes the picture show the key's content with logical (0, 0) at `origin` (widget pixels,
    // whole, from the picture's top-left corner).
    void Update(const CPictureKey& key, QPoint origin, const Painter& paint);
    // The area (widget pixels) is drawn again at the next Update.
    void Invalidate(const QRect& area);
    void InvalidateAll()
    {
        image_ = QImage();
        kept_.clear();
    }
    // Draws over the picture as it stands, within the area (widget pixels) and without filling
    // the background, and takes `state` as what it now shows: a part placed during a nest run.
    // Nothing happens while the picture is not current.
    void DrawOver(uint64_t state, const QRect& area, const Painter& paint);

    bool Valid() const { return !image_.isNull(); }
    const QImage& Image() const { return image_; }
    const CPictureKey& Key() const { return key_; }
    QPoint Origin() const { return origin_; }
    // How the last Update made the picture, for the tests and benchmarks: whether it was drawn
    // whole, and the widget pixels it drew.
    bool DrawnWhole() const { return drawnWhole_; }
    int64_t PixelsDrawn() const { return pixelsDrawn_; }

    // Pictures kept besides the current one, for the tests.
    size_t KeptCount() const { return kept_.size(); }

private:
    // A picture of other keys besides the current one; each is as large as the view.
    static constexpr size_t kKept = 2;
    struct CKept {
        QImage Image;
        CPictureKey Key;
        QPoint Origin;
        std::vector<QRect> Invalid;
    };

    // The current picture goes among the kept ones, and a kept one of the key (its origin near
    // enough) becomes the current one; none leaves the current one empty or with pixels to reuse.
    void SwapForKept(const CPictureKey& key, QPoint origin);
    void Shift(QPoint delta);
    void DrawPieces(const std::vector<QRect>& pieces, const Painter& paint, bool fill);

    QImage image_;
    CPictureKey key_;
    QPoint origin_;
    std::vector<QRect> invalid_;
    // The latest first.
    std::vector<CKept> kept_;
    bool drawnWhole_ = false;
    int64_t pixelsDrawn_ = 0;
};

} // namespace tarnex::draw
