/*
 * Maps model coordinates to a view's logical pixels and back, and changes the scale for zooming.
 * scale_ is pixels per model unit, and zoom_ is the same scale relative to baseScale_, which
 * FitToDrawing sets. Whatever changes the scale, the margins or the drawing ends in UpdateOffsets,
 * on whose offsets both conversions rest.
 */
#include "platform/draw/ViewMapping.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarnex::draw {

void CViewMapping::SetDrawing(double minX, double minY, double width, double height)
{
    minX_ = minX;
    minY_ = minY;
    width_ = width;
    height_ = height;
    // The scale and logical size are still the earlier ones here; FitToDrawing or SetScale brings
    // them up to date.
    UpdateOffsets();
}

void CViewMapping::SetMargins(int x, int y)
{
    marginX_ = x;
    marginY_ = y;
    UpdateOffsets();
}

void CViewMapping::FitToDrawing(int clientWidth, int clientHeight)
{
    const double larger = std::max(width_, height_);
    // Zoom 1 is where the larger side takes initialViewSize_ pixels; the scale shown comes from
    // ZoomExtents.
    baseScale_ = larger > 0 ? initialViewSize_ / larger : 1.0;
    ZoomExtents(clientWidth, clientHeight);
}

void CViewMapping::SetScale(double s)
{
    // The limits apply to the zoom, and the scale is recomputed with it so that the two stay in
    // step.
    double z = s / baseScale_;
    if (z < kMinZoom) {
        s = baseScale_ * kMinZoom;
        z = kMinZoom;
    } else if (z > kMaxZoom) {
        s = baseScale_ * kMaxZoom;
        z = kMaxZoom;
    }
    zoom_ = z;
    scale_ = s;
    logicalWidth_ = int(s * width_);
    logicalHeight_ = int(s * height_);
    UpdateOffsets();
}

bool CViewMapping::ZoomIn()
{
    if (zoom_ >= kMaxZoom)
        return false;
    SetScale(scale_ * kZoomStep);
    return true;
}

bool CViewMapping::ZoomOut()
{
    if (zoom_ <= kMinZoom)
        return false;
    SetScale(scale_ / kZoomStep);
    return true;
}

void CViewMapping::ZoomExtents(int clientWidth, int clientHeight)
{
    const double availableW = clientWidth - 2.0 * marginX_, availableH = clientHeight - 2.0 * marginY_;
    // A drawing flat on either axis keeps its present scale.
    if (!(width_ > 0.001 && height_ > 0.001))
        return;
    const double sy = availableH / height_, sx = availableW / width_;
    // The smaller scale wins, so both sides fit: 200 x 100 units in 400 x 300 pixels give 2, not
    // 3.
    if (sy > sx) {
        scale_ = sx;
        logicalWidth_ = int(availableW);
        logicalHeight_ = int(availableW * height_ / width_);
    } else {
        scale_ = sy;
        logicalHeight_ = int(availableH);
        logicalWidth_ = int(availableH * width_ / height_);
    }
    zoom_ = scale_ / baseScale_;
    UpdateOffsets();
}

QPoint CViewMapping::ZoomToRectangle(QPoint a, QPoint b, int clientWidth, int clientHeight)
{
    const double rw = std::abs(b.x() - a.x()), rh = std::abs(b.y() - a.y());
    // The larger share of the client the rectangle takes: 200 x 100 in 800 x 600 gives 0.25, so
    // the zoom grows fourfold.
    double ratio = std::max(rh / clientHeight, rw / clientWidth);
    if (ratio <= 0)
        return QPoint(0, 0);
    double z = zoom_ / ratio;
    if (z < kMinZoom) {
        ratio = zoom_ / kMinZoom;
        z = kMinZoom;
    } else if (z > kMaxZoom) {
        ratio = zoom_ * 0.015625;
        z = kMaxZoom;
    }
    double cx = 0, cy = 0;
    // The centre must be read before the scale and offsets change below.
    ToModel(QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2), cx, cy);
    zoom_ = z;
    scale_ = scale_ / ratio;
    logicalWidth_ = int(scale_ * width_);
    logicalHeight_ = int(scale_ * height_);
    UpdateOffsets();
    // The client height counts downwards from the top in the view's scroll position.
    const int x = std::max(0, int(cx * scale_) + offsetX_ - clientWidth / 2);
    // Logical y is negative below the top, so half the client height is added to reach the view's
    // top edge, held at 0: a centre at -500 in a 600-pixel client gives -200.
    const int y = std::min(0, offsetY_ + int(cy * scale_) + clientHeight / 2);
    return QPoint(x, y);
}

QPoint CViewMapping::ToLogical(double x, double y) const
{
    return QPoint(int(scale_ * x) + offsetX_, int(scale_ * y) + offsetY_);
}

// Undoes ToLogical only to within a pixel, since that truncates.
void CViewMapping::ToModel(QPoint logical, double& x, double& y) const
{
    x = (logical.x() - offsetX_) / scale_;
    y = (logical.y() - offsetY_) / scale_;
}

void CViewMapping::UpdateOffsets()
{
    offsetX_ = marginX_ - int(scale_ * minX_);
    // Puts the drawing's top near -marginY_ and its bottom a logical height lower. With margin 10,
    // scale 2, minY_ 0 and height 50, y = 0 falls at -110 and y = 50 at -10.
    offsetY_ = -marginY_ - int(scale_ * minY_) - logicalHeight_;
}

QString MeasureText(double dx, double dy, bool inchUnits)
{
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The differences come in inches: 3 and 4 give a distance of 5, or 127 in millimetres.
    const double f = inchUnits ? 1.0 : 25.4;
    const int decimals = inchUnits ? 3 : 2;
    auto fixed = [decimals](double v) { return QString::fromStdString(FormatFixed(v, decimals)); };
    return QStringLiteral("%1 %2 [X:%3 Y:%4]")
        .arg(fixed(distance * f), inchUnits ? QStringLiteral("in.") : QStringLiteral("mm."), fixed(dx * f),
             fixed(dy * f));
}

} // namespace tarnex::draw
