/*
 * Moves a document window onto the edges of its area as it is dragged: a move event has the
 * snapped rectangle worked out and, when its corner differs, moves the window there.
 */
#include "platform/ui/SnapWnd.h"

#include <QMdiArea>
#include <QMoveEvent>

#include <cstdlib>

namespace tarnex::ui {

QRect SnapToArea(const QRect& proposed, const QRect& area, int distance)
{
    QRect rect = proposed;
    // Right and bottom as one past the last pixel, as window rectangles count them.
    const int right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    const int areaRight = area.x() + area.width(), areaBottom = area.y() + area.height();
    // With an area 800 wide and a window 300 wide at x = 490, the right edge at 790 is 10 short,
    // so x becomes 500. A gap of exactly the distance does not snap.
    if (std::abs(rect.left() - area.left()) < distance)
        rect.moveLeft(area.left());
    else if (std::abs(areaRight - right) < distance)
        rect.moveLeft(areaRight - rect.width());
    if (std::abs(rect.top() - area.top()) < distance)
        rect.moveTop(area.top());
    else if (std::abs(areaBottom - bottom) < distance)
        rect.moveTop(areaBottom - rect.height());
    return rect;
}

CSnapWnd::CSnapWnd(bool allowMaximize, QWidget* parent) : QMdiSubWindow(parent)
{
    if (!allowMaximize)
        setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
}

void CSnapWnd::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    const QMdiArea* area = mdiArea();
    // A maximized or minimized window is placed by the area.
    if (!area || snapping_ || isMaximized() || isMinimized())
        return;
    const QRect snapped = SnapToArea(geometry(), area->viewport()->rect());
    if (snapped.topLeft() == pos())
        return;
    // The move can bring another move event before it returns; the flag ends that nested call
    // early.
    snapping_ = true;
    move(snapped.topLeft());
    snapping_ = false;
}

} // namespace tarnex::ui
