#include "partedit/editor/QuickCull.h"

#include "platform/draw/DrawSurface.h"

#include <algorithm>
#include <cmath>

namespace tarnex::partedit {

CQuickCull::CQuickCull(const draw::CDrawSurface& dc)
{
    // Only where the surface maps logical units along the axes and the transform scales and
    // shifts, as a view's do.
    const CTransform2D& t = dc.Transform();
    const QPointF o = dc.ToDevice(QPoint(0, 0)), u = dc.ToDevice(QPoint(1000, 0)), w = dc.ToDevice(QPoint(0, 1000));
    const double sx = (u.x() - o.x()) / 1000, sy = (w.y() - o.y()) / 1000;
    if (t.Angle() != 0 || t.Mirror() || !(t.Scale() > 0) || u.y() != o.y() || w.x() != o.x() || sx == 0 || sy == 0 ||
        !std::isfinite(sx) || !std::isfinite(sy))
        return;
    const QRectF v = dc.VisibleArea();
    const double x1 = (v.left() - o.x()) / sx, x2 = (v.right() - o.x()) / sx;
    const double y1 = (v.top() - o.y()) / sy, y2 = (v.bottom() - o.y()) / sy;
    logical_ = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    const double scale = t.Scale();
    model_ = {logical_.MinX / scale - t.OffsetX(), logical_.MinY / scale - t.OffsetY(),
              logical_.MaxX / scale - t.OffsetX(), logical_.MaxY / scale - t.OffsetY()};
    unit_ = 1 / scale;
    valid_ = std::isfinite(model_.MinX) && std::isfinite(model_.MaxX) && std::isfinite(model_.MinY) &&
             std::isfinite(model_.MaxY);
}

CQuickCull::Answer CQuickCull::Of(const CArea& area, double minX, double minY, double maxX, double maxY, double inside,
                                  double outside)
{
    // A box over the area drawn `inside` units smaller is visible, one off the area drawn
    // `outside` units larger is not.
    if (maxX >= area.MinX + inside && minX <= area.MaxX - inside && maxY >= area.MinY + inside &&
        minY <= area.MaxY - inside)
        return kVisible;
    if (maxX < area.MinX - outside || minX > area.MaxX + outside || maxY < area.MinY - outside ||
        minY > area.MaxY + outside)
        return kHidden;
    return kUnknown;
}

// The exact test takes a rectangle a unit wider and higher than its corners; a hundredth of a
// unit stands for the area's own rounding.
constexpr double kInside = 0.01, kOutside = 3;

CQuickCull::Answer CQuickCull::Logical(const QRect& r) const
{
    if (!valid_)
        return kUnknown;
    const QRect n = r.normalized();
    return Of(logical_, n.left(), n.top(), n.right(), n.bottom(), kInside, kOutside);
}

CQuickCull::Answer CQuickCull::Model(double minX, double minY, double maxX, double maxY, int margin) const
{
    // Making the corners logical units moves them by half a unit at most, which a margin of a
    // unit or more covers.
    if (!valid_)
        return kUnknown;
    margin = std::max(margin, 0);
    const double inside = margin >= 1 ? kInside : 0.5 + kInside;
    return Of(model_, std::min(minX, maxX), std::min(minY, maxY), std::max(minX, maxX), std::max(minY, maxY),
              inside * unit_, (margin + kOutside) * unit_);
}

} // namespace tarnex::partedit
