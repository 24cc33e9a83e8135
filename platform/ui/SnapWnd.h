#pragma once

#include <QMdiSubWindow>
#include <QRect>

namespace tarnex::ui {

// The distance in pixels within which a dragged document window snaps to the document area.
inline constexpr int kSnapDistance = 15;

// Where a window dragged to `proposed` lands in an area: an edge closer than the distance to the
// area's edge goes onto it, the left before the right and the top before the bottom; the size
// stays.
QRect SnapToArea(const QRect& proposed, const QRect& area, int distance = kSnapDistance);

// The base of the document windows: dragged near the edges of the document area they snap onto
// them, and they have no maximize button unless the configuration allows maximizing.
class CSnapWnd : public QMdiSubWindow {
public:
    explicit CSnapWnd(bool allowMaximize, QWidget* parent = nullptr);

protected:
    void moveEvent(QMoveEvent* event) override;

private:
    bool snapping_ = false;
};

} // namespace tarnex::ui
