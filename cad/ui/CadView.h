#pragma once

#include "cad/CadDocument.h"
#include "cad/CadPaneModel.h"
#include "cad/CadRender.h"
#include "cad/CadSelection.h"
#include "platform/ui/GraphView.h"

#include <QImage>
#include <QTransform>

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

    // The drag rectangle while a window is dragged (overlay id), 0 otherwise.
    int DragItem() const { return dragItem_; }
    CCadSelection& Selection() { return selection_; }
    // Repaints where the box of the drawing is, with room for pens and markers.
    void InvalidateDrawingBox(const CDrawingBox& box);

protected:
    // The screen shows the drawing from a picture of its own, drawn again only when what it shows
    // changed (the place, the size, the options, the colours, a selection or a layer); printing
    // draws through the surface.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // What the picture was drawn for.
    struct CPictureKey {
        QTransform LogicalToDevice;
        double ModelToLogical[6] = {};
        QSize Pixels;
        double Ratio = 0;
        CCadDrawOptions Options;
        uint32_t Colours[5] = {};
        uint64_t State = 0;
        bool operator==(const CPictureKey& other) const;
    };
    CPictureKey PictureKey(const draw::CDrawSurface& surface, const CCadDrawOptions& options, QSize pixels,
                           double ratio) const;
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
    bool screenPaint_ = false;
    QImage picture_;
    CPictureKey pictureKey_;
};

} // namespace tarnex::cad::ui
