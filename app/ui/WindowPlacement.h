#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class CLaserReg;
class QWidget;

namespace tarnex::app {

// True when the point lies on one of the screens.
bool PointOnScreen(const QPoint& point, const QList<QRect>& screens);

// The saved placement of the main window: moved to "Start X", "Start Y" with "Size X", "Size Y"
// only when that corner lies on a screen, else the window keeps what the desktop gives it; a
// placement that reaches past that screen is moved and cut to lie on it.
// Answers whether the window is to be shown maximized.
bool RestorePlacement(QWidget& window, const CLaserReg& settings, const QList<QRect>& screens);

// Where a document window goes in the document area: where it stands when it fits; otherwise moved
// up and left until it does, and cut to the area's size only when it is larger than the area. The
// area's own placement puts a new window beside the last one, which can leave it half outside.
QRect FitIntoArea(const QRect& window, const QRect& area);

// The geometries of the screens the application has.
QList<QRect> ScreenGeometries();

} // namespace tarnex::app
