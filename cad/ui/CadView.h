#pragma once

#include "cad/CadDocument.h"
#include "cad/CadEntityIndex.h"
#include "cad/CadPaneModel.h"
#include "cad/CadRender.h"
#include "cad/CadSelection.h"
#include "platform/ui/GraphView.h"

class CLaserReg;

namespace tarnex::cad::ui {

// The drawing of a drawing window: its entities and texts in the CAD colours, and selection with
// the mouse: a drag of at least 5 pixels both ways is a window that selects or deselects what lies
// wholly inside it, anything shorter a click that flips the nearest entity or the text under it.
// Zoom Extents fits the selection.
class CCadView : public tarnex::ui::CGraphView {
public:
    CCadView(CCadDocument& document, const CLaserReg& settings, QWidget* parent = nullptr);

    // The pane's values the drawing follows.
    CCadPaneModel& Pane() { return pane_; }

    void GetExtents(double& width, double& height, bool inInches) const override;
    void GetOrigin(double& x, double& y) const override;
    void GetFarCorner(double& x, double& y) const override;
    uint32_t GetBackColor() const override;
    // The pens the drawing is drawn with on the screen.
    CCadPens Pens() const { return CCadPens::Screen(settings_); }
    void ZoomExtents() override;
    void OnDraw(draw::CDrawSurface& surface) override;
    void OnDrawOver(draw::CDrawSurface& surface) override;
    // The colours, the pane's options and every entity's selection, layer switch and box.
    uint64_t PictureState() const override;

    // The drag rectangle while a window is dragged (overlay id), 0 otherwise.
    int DragItem() const { return dragItem_; }
    CCadSelection& Selection() { return selection_; }
    // Repaints where the box of the drawing is, with room for pens and markers.
    void InvalidateDrawingBox(const CDrawingBox& box);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool ToolActive() const { return ZoomWindowArmed() || Measuring(); }
    void DrawingPoint(QPoint device, double& x, double& y) const;

    CCadDocument& document_;
    CCadPaneModel pane_;
    const CLaserReg& settings_;
    CCadSelection selection_;
    bool buttonDown_ = false;
    bool dragging_ = false;
    QPoint down_;
    int dragItem_ = 0;
    // The entities by their boxes for the parts of the picture drawn. A paint asks for the state
    // (which follows the drawing) before it draws and ends with OnDrawOver, so the index has
    // followed the drawing for every piece drawn between; a draw outside a paint follows it first.
    mutable CCadEntityIndex index_;
    mutable bool indexFollowed_ = false;
};

} // namespace tarnex::cad::ui
