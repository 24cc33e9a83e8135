/*
 * Draws a ring of spokes whose darkened tail moves round by one spoke for each step. Changes to
 * the spoke count, colour or running state recompute the angle and colour tables; the other
 * setters only change what the next paint reads. No timer runs here: the owner turns the circle by
 * calling Step.
 */
#include "platform/ui/LoadingCircle.h"

#include <QPainter>
#include <QPalette>

#include <cmath>
#include <numbers>

namespace tarnex::ui {

namespace {

// Each of red, green and blue loses a tenth, in whole numbers; the colour stays opaque.
uint32_t Darker(uint32_t argb)
{
    // Whole-number division drops the fraction: 255 gives 255 - 25 = 230, and a channel below 10
    // stays as it is.
    auto channel = [argb](int shift) {
        const uint32_t c = argb >> shift & 0xFF;
        return (c - 10 * c / 100) << shift;
    };
    return 0xFF000000 | channel(16) | channel(8) | channel(0);
}

} // namespace

CLoadingCircle::CLoadingCircle(QWidget* parent) : QWidget(parent) { Rebuild(); }

void CLoadingCircle::Rebuild()
{
    // Both tables keep at least one entry, so Step and paintEvent never take a remainder by zero.
    const int n = spokes_ > 0 ? spokes_ : 1;
    angles_.assign(size_t(n), 0);
    colours_.assign(size_t(n), colour_);
    for (int i = 0; i < n; ++i)
        angles_[size_t(i)] = (i + 1) * (360 / n);
    // Each tail spoke darkens the one before it: of nine green spokes, 6, 7 and 8 get green 230,
    // 207 and 187.
    if (active_)
        for (int i = n - n / 3; i < n; ++i)
            if (i > 0)
                colours_[size_t(i)] = Darker(colours_[size_t(i - 1)]);
    update();
}

void CLoadingCircle::SetSpokeCount(int count)
{
    spokes_ = count;
    rotation_ = 0;
    Rebuild();
}

void CLoadingCircle::SetOuterRadius(int radius)
{
    outer_ = radius;
    updateGeometry();
    update();
}

void CLoadingCircle::SetInnerRadius(int radius)
{
    inner_ = radius;
    update();
}

void CLoadingCircle::SetSpokeThickness(int thickness)
{
    thickness_ = thickness;
    update();
}

void CLoadingCircle::SetColor(uint32_t colour)
{
    // Red and blue change places: 0x000000FF becomes 0xFFFF0000.
    colour_ = 0xFF000000 | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
    Rebuild();
}

void CLoadingCircle::SetActive(bool active)
{
    active_ = active;
    Rebuild();
}

void CLoadingCircle::Step()
{
    if (!active_)
        SetActive(true);
    rotation_ = (rotation_ + 1) % int(angles_.size());
    update();
}

QSize CLoadingCircle::sizeHint() const
{
    const int side = 2 * (outer_ + thickness_) + 2;
    return {side, side};
}

void CLoadingCircle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const int n = int(angles_.size());
    for (int i = 0; i < n; ++i) {
        // Colours stay with i while the angles shift by the rotation, which moves the tail; y
        // grows downwards, so it goes clockwise.
        const double a = angles_[size_t((rotation_ + i) % n)] * std::numbers::pi / 180.0;
        QPen pen{QColor::fromRgba(colours_[size_t(i)]), double(thickness_), Qt::SolidLine, Qt::RoundCap};
        painter.setPen(pen);
        const QPointF direction(std::cos(a), std::sin(a));
        painter.drawLine(centre + outer_ * direction, centre + inner_ * direction);
    }
}

} // namespace tarnex::ui
