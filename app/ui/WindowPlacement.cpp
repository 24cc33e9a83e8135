/*
 * Puts a window back where the settings say it stood, provided that spot is still on a screen. The
 * saved corner picks the screen, the rectangle is cut and shifted onto it, and the maximized flag
 * goes back to the caller to act on. Screens arrive as plain rectangles.
 */
#include "app/ui/WindowPlacement.h"

#include "config/LaserReg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tarnex::app {

bool PointOnScreen(const QPoint& point, const QList<QRect>& screens)
{
    for (const QRect& screen : screens)
        if (screen.contains(point))
            return true;
    return false;
}

bool RestorePlacement(QWidget& window, const CLaserReg& settings, const QList<QRect>& screens)
{
    const QPoint corner(settings.StartX, settings.StartY);
    if (!PointOnScreen(corner, screens))
        return false;
    // One size of zero or less discards both, and the window keeps its current size.
    const QSize size = settings.SizeX > 0 && settings.SizeY > 0 ? QSize(settings.SizeX, settings.SizeY) : window.size();
    // A placement saved on a larger screen, or grown past this one, is brought back onto it.
    for (const QRect& screen : screens)
        if (screen.contains(corner)) {
            window.setGeometry(FitIntoArea(QRect(corner, size), screen));
            break;
        }
    return settings.Maximized != 0;
}

QRect FitIntoArea(const QRect& window, const QRect& area)
{
    if (area.isEmpty() || area.contains(window))
        return window;
    const QSize size = window.size().boundedTo(area.size());
    // Cutting the size first keeps the upper bound from falling below the lower, as std::clamp
    // requires. In an area 1920 wide from 0, a window 800 wide at 1500 moves to 1120.
    const int x = std::clamp(window.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(window.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}

QList<QRect> ScreenGeometries()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    return screens;
}

} // namespace tarnex::app
