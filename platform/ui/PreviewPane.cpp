/*
 * Paints a caller's drawing or a picture over a plain background, on screen and into an image
 * through the same Paint. Setting one kind of content drops the other. An object's extents are
 * kept as its lower-left corner and size, from which the fit is computed anew for each target
 * size.
 */
#include "platform/ui/PreviewPane.h"
#include "platform/ui/Colours.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnex::ui {

namespace {} // namespace

CPreviewPane::CPreviewPane(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void CPreviewPane::SetColours(uint32_t background, uint32_t pen)
{
    background_ = background;
    pen_ = pen;
    update();
}

void CPreviewPane::SetObject(double minX, double minY, double maxX, double maxY, DrawFn draw)
{
    // The corners may come in either order: x from 10 to -5 gives minX_ -5 and width_ 15.
    minX_ = std::min(minX, maxX);
    minY_ = std::min(minY, maxY);
    width_ = std::fabs(maxX - minX);
    height_ = std::fabs(maxY - minY);
    draw_ = std::move(draw);
    picture_ = QImage();
    update();
}

void CPreviewPane::SetPicture(const QImage& picture)
{
    draw_ = nullptr;
    picture_ = picture;
    update();
}

void CPreviewPane::Clear()
{
    draw_ = nullptr;
    picture_ = QImage();
    update();
}

draw::CPreviewFit CPreviewPane::Fit() const { return FitAt(size()); }

draw::CPreviewFit CPreviewPane::FitAt(QSize size) const
{
    return fitMargin_ > 0 ? draw::FitInside(width_, height_, size.width(), size.height(), fitMargin_)
                          : draw::FitPreview(width_, height_, size.width(), size.height());
}

QImage CPreviewPane::Render(QSize size) const
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    Paint(painter, size);
    return image;
}

void CPreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

void CPreviewPane::Paint(QPainter& painter, QSize size) const
{
    // The widget is marked opaque, so Qt erases nothing beforehand, and Render's new QImage is
    // uninitialised: this fill has to cover the whole area.
    painter.fillRect(QRect(QPoint(0, 0), size), ToQColor(background_));
    if (!picture_.isNull()) {
        // A 200 by 100 picture in a 160 by 120 pane becomes 160 by 80, placed at (0, 20).
        const QSize fitted = picture_.size().scaled(size, Qt::KeepAspectRatio);
        const QRect target(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, picture_);
        return;
    }
    if (!draw_)
        return;
    const draw::CPreviewFit fit = FitAt(size);
    draw::CDrawSurface dc(painter);
    dc.SetupBottomLeft(size.height(), draw::kPreviewMargin, draw::kPreviewMargin);
    dc.SetTransform(fit.Transform(minX_, minY_));
    dc.SelectPen({draw::PenStyle::Solid, 1, pen_});
    // With the null brush, closed shapes are outlined but not filled unless draw_ selects another.
    dc.SelectBrush({draw::BrushStyle::Null, background_});
    dc.SetTextColour(pen_);
    draw_(dc, fit);
}

} // namespace tarnex::ui
